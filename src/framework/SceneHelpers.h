// One-line helpers for code that switches scene objects and widgets through handles that may
// read empty (a missing scene object is skipped, never a crash).
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/game_object.h"

namespace rf {

inline void show(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.get()) o->setActive(on);
}
inline bool shown(const Handle<GameObject>& h) {
    GameObject* o = h.get();
    return o && o->activeSelf();
}
template <class W>
void showWidget(const Handle<W>& h, bool on) {
    if (W* w = h.get()) w->gameObject()->setActive(on);
}
inline void play(const Handle<AudioSource>& h) {
    if (AudioSource* a = h.get()) a->play();
}

// Splits at every `sep`; "a##b" gives three fields, "" gives one empty field.
inline std::vector<std::string> splitText(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

}  // namespace rf
