// The seven-day sign-in panel: the login table (seven day rows and the weekly loop row) and the
// day cells that show which days were received, which one is today and which are to come. The
// panel is a view of Base::rewardsTimes; the daily grant itself is M_7dayShowCheck.
#pragma once

#include <string>
#include <vector>

#include "frontend/GiftShop.h"
#include "platform/component.h"

namespace rf {

// The login table, a scene singleton loaded when it is created.
class Activity7dayConfig : public Behaviour {
  public:
    static constexpr const char* kDefaultTable = "Login7Day.csv";
    static constexpr int kDays = 7;  // entries 0..6 are days 1..7, entry 7 the weekly loop

    std::string text = kDefaultTable;  // packaged resource holding the table
    std::vector<GiftItem> _7dayConfig;

    void awake() override;
    void onDestroy() override;
    void load();

    // The scene's table; reloaded when its list is empty. Null when the scene has none.
    static Activity7dayConfig* instance();
    static void resetStatics();

  private:
    inline static Handle<Activity7dayConfig> _instance;
};

// One day cell. Its day number is the name of its parent object.
class Acitivity7DayInit : public Behaviour {
  public:
    // Grey of the panel's button while the weekly loop reward was taken today: 137/255.
    static constexpr float kTakenGrey = 0.5372549f;

    void start() override { init(); }
    void init();
    void refreshUI() { init(); }
    int getDayNum() const;
};

// The panel itself ("7day"): opened by the daily grant on the first menu of a new day and by
// the menu's button; every open redraws the cells.
class SevenDayPanel : public Behaviour {
  public:
    void Open();
    void Close();
    // The panel of the loaded scene, or null.
    static SevenDayPanel* find();
};

}  // namespace rf
