// A label formatted whenever its object becomes active: the fixed text set in the scene, with an
// optional replacement for "XXX", optional upper case and an optional random colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace rf {

// A colour ramp over [0, 1]: keys sorted by time, linear between them, held flat before the
// first and after the last. Without keys it is white.
struct Gradient {
    struct Key {
        float time = 0.0f;
        Color color = Color::white();
    };
    std::vector<Key> keys;

    Color evaluate(float t) const;
};

class LocalizedText : public Behaviour {
  public:
    std::string textID;  // the label text
    std::string XXX;     // replaces every "XXX" when not empty
    bool capitalized = false;
    bool randomColor = false;
    Gradient colorRange;  // where the random colour is drawn from

    void onEnable() override { UpdateText(); }
    // Formats the text widget on this object; without one there is nothing to format.
    void UpdateText();
};

// Upper case of UTF-8 text, letter by letter: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic
// letters get their single capital; "ß" and letters without a one-letter capital stay, as does
// every other character (CJK, symbols) and any byte that is not valid UTF-8.
std::string upperCaseUtf8(std::string_view text);

}  // namespace rf
