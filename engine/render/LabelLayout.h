#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

// What a label does with text that does not fit its dimensions.
enum class LabelOverflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };

// The deterministic text metrics of headless labels: every character (UTF-8 code point,
// spaces included) is kGlyphWidth × font size wide, every line kLineHeight × font size
// high, lines are split on '\n'. With a width to fit, lines wrap at spaces (runs of
// spaces collapse there) and a word wider than the line is broken between characters.
class LabelLayout {
public:
    static constexpr float kGlyphWidth = 0.6f;
    static constexpr float kLineHeight = 1.2f;

    struct Result {
        std::vector<std::string> lines;
        float fontSize = 0;  // the size used (smaller than asked after a shrink)
        Size textSize;       // extent of the laid-out lines
        Size contentSize;    // the label's content size
        bool fits = true;    // the text fits the dimensions (always true without any)
    };

    // Width of one line of text at `fontSize`.
    static float lineWidth(const std::string& line, float fontSize);
    // Lines of `text`; `maxWidth` <= 0 splits on '\n' only. `wordBroken` (optional) is set
    // when a word had to be broken between characters.
    static std::vector<std::string> wrap(const std::string& text, float fontSize, float maxWidth,
                                         bool* wordBroken = nullptr);
    // Lays out `text` at `fontSize` in `dimensions` (zero width or height: that side follows
    // the text). SHRINK lowers the size in whole steps (the first try keeps a fractional
    // size) down to 1 until the text fits without breaking words.
    static Result layout(const std::string& text, float fontSize, const Size& dimensions,
                         LabelOverflow overflow);
};

}  // namespace eng
