/*
 * Keeps a bounded queue of lines and rebuilds the widget's whole text from it after each change.
 */
#include "framework/UILogger.h"

#include "platform/game_object.h"

namespace rf {

void UILogger::awake() {
    Transform* child = transform().find("text");
    Text* text = child ? child->gameObject()->getComponent<Text>() : nullptr;
    _text = Handle<Text>(text);
    if (text) text->text.clear();
}

void UILogger::appendText(const std::string& text) {
    // With 11 lines held, 11 > 10 drops the oldest before the new one goes in.
    if (_textList.size() > kMaxLines - 1) _textList.pop_front();
    _textList.push_back(text);
    redraw();
}

void UILogger::setText(const std::string& text) {
    _textList.clear();
    _textList.push_back(text);
    redraw();
}

void UILogger::redraw() {
    Text* text = _text.get();
    // Lines that arrive while the widget is hidden stay queued and appear with the next change
    // made when it is visible.
    if (!text || !text->gameObject()->activeInHierarchy() || _textList.empty()) return;
    std::string shown;
    for (const std::string& line : _textList) {
        shown += line;
        shown += '\n';
    }
    text->text = std::move(shown);
}

}  // namespace rf
