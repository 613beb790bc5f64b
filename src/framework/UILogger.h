// An on-screen log: the last 11 lines in the text widget of the child "text".
#pragma once

#include <deque>
#include <string>

#include "platform/component.h"
#include "platform/ui.h"

namespace rf {

class UILogger : public Behaviour {
  public:
    std::deque<std::string> _textList;  // oldest first, at most kMaxLines
    Handle<Text> _text;                 // the child "text"'s widget; empty when there is none

    static constexpr size_t kMaxLines = 11;

    // Takes the child "text"'s widget and empties it.
    void awake() override;
    void appendText(const std::string& text);
    // Replaces every line with this one.
    void setText(const std::string& text);

  private:
    // Shows the lines, each followed by "\n"; a hidden or missing widget, or an empty list,
    // leaves the widget as it is.
    void redraw();
};

}  // namespace rf
