// The hell stage list: one cell per stage of the hell table, each with its number, name,
// description and best percentage, in a list that scrolls by dragging when the cells do not fit.
// A tap on a cell starts that stage through the play control.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/templates.h"
#include "platform/ui.h"

namespace rf {

class StageCell : public Behaviour {
  public:
    int id = 0;         // stage number: data row of the hell table
    Handle<Text> rate;  // best percentage, "40%"
    Handle<Text> name;
    Handle<Text> desc;
    Handle<Text> number;    // the stage number as drawn on the cell's badge
    Handle<Image> rateBar;  // filled to the best percentage (may be empty)
};

class HellStage : public Behaviour {
  public:
    Handle<GameObject> itemList;  // parent of the cells; its rectangle is the visible window
    Template itemCell;            // the cell: a RectTransform root carrying a StageCell
    float cellHeight = 150.0f;    // reference pixels per row of cells, spacing included
    int columns = 2;              // cells side by side in a row
    float columnPitch = 430.0f;   // reference pixels between the centres of neighbouring columns

    void awake() override { UpdateCells(); }
    void onEnable() override;
    void update() override;

    // Rebuilds the list from the hell table and the stored records.
    void UpdateCells();
    // Starts the stage of `thiscell` through the play control "mainstart".
    void onClickCell(StageCell* thiscell);

    // Scrolling, in reference pixels from the top of the list (0 = first cell at the top).
    float scroll() const { return scroll_; }
    float maxScroll() const;
    void setScroll(float s);
    const std::vector<Handle<StageCell>>& cells() const { return cells_; }

  private:
    void layout();
    StageCell* cellAt(Vec2 screen) const;
    bool insideList(Vec2 screen) const;

    std::vector<Handle<StageCell>> cells_;
    float scroll_ = 0.0f;
    bool dragging_ = false;
    bool moved_ = false;
    Vec2 pressAt_{0.0f};
    float scrollAtPress_ = 0.0f;
};

// The cell's own press handler in the scene: forwards to the HellStage on the object "HellStage".
class SkinStageCheck : public Behaviour {
  public:
    void onClickStageCess(StageCell* thiscell);
};

}  // namespace rf
