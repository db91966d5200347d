/*
 * Measures and wraps text with fixed per-character and per-line factors, so results depend on no
 * font. layout runs wrap at a given size, measures the lines with lineWidth and, for SHRINK,
 * repeats this at smaller sizes until the text fits. Lengths are counted in UTF-8 code points,
 * while cutting is done at byte offsets that advance places on code point boundaries.
 */
#include "engine/render/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += isContinuation(c) ? 0 : 1;
    return n;
}

// Byte offset just past the first `count` code points of `s` from `from`.
size_t advance(const std::string& s, size_t from, size_t count) {
    size_t i = from;
    while (i < s.size() && count > 0) {
        ++i;
        while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
        --count;
    }
    return i;
}

// With keepEmpty, "a\n\nb" gives three parts, so blank lines survive; without it, runs of
// separators collapse. An empty input gives one empty part or none, accordingly.
std::vector<std::string> split(const std::string& s, char sep, bool keepEmpty) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(sep, start);
        std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (keepEmpty || !part.empty()) out.push_back(std::move(part));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace

float LabelLayout::lineWidth(const std::string& line, float fontSize) {
    return static_cast<float>(codePoints(line)) * kGlyphWidth * fontSize;
}

std::vector<std::string> LabelLayout::wrap(const std::string& text, float fontSize, float maxWidth,
                                           bool* wordBroken) {
    if (wordBroken) *wordBroken = false;
    if (text.empty()) return {};
    std::vector<std::string> paragraphs = split(text, '\n', true);
    if (maxWidth <= 0) return paragraphs;

    const float glyph = kGlyphWidth * fontSize;
    // How many characters fit on one line; a small tolerance absorbs float rounding.
    double fit = glyph > 0 ? std::floor(static_cast<double>(maxWidth) / glyph + 1e-4) : 1e18;
    // Width 60 at size 10 gives 60 / 6 = 10 characters. A zero font size has no glyph width and so
    // no limit; SIZE_MAX stands for that and avoids converting an out-of-range double.
    size_t perLine = fit >= 1e18 ? SIZE_MAX : static_cast<size_t>(fit);
    std::vector<std::string> lines;
    for (const std::string& para : paragraphs) {
        std::vector<std::string> words = split(para, ' ', false);
        if (words.empty()) {
            // A paragraph that is empty or only spaces still takes up one line of height.
            lines.emplace_back();
            continue;
        }
        std::string line;
        size_t lineChars = 0;
        for (const std::string& word : words) {
            size_t wordChars = codePoints(word);
            // The extra 1 is the joining space: with 5 per line, "ab" and "cd" fit exactly, as 2 +
            // 1 + 2.
            if (!line.empty() && lineChars + 1 + wordChars <= perLine) {
                line += ' ';
                line += word;
                lineChars += 1 + wordChars;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(std::move(line));
                // A moved-from string has unspecified content, so it is cleared before reuse.
                line.clear();
                lineChars = 0;
            }
            if (wordChars <= perLine) {
                line = word;
                lineChars = wordChars;
                continue;
            }
            if (wordBroken) *wordBroken = true;
            // At least one character per piece, or the loop below would never advance when the
            // width is narrower than a glyph.
            size_t chunk = std::max<size_t>(1, perLine);
            size_t pos = 0;
            while (pos < word.size()) {
                size_t next = advance(word, pos, chunk);
                std::string piece = word.substr(pos, next - pos);
                pos = next;
                if (pos < word.size()) {
                    lines.push_back(std::move(piece));
                } else {
                    // The tail stays open so following words can join it: with 5 per line,
                    // "abcdefg hi" becomes "abcde" and "fg hi".
                    line = std::move(piece);
                    lineChars = codePoints(line);
                }
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

LabelLayout::Result LabelLayout::layout(const std::string& text, float fontSize, const Size& dimensions,
                                        LabelOverflow overflow) {
    Result r;
    bool broken = false;
    // Each call overwrites the whole earlier attempt, and wrap resets broken, so r describes the
    // last size tried. For "ab cd" at size 10 and width 20, 3 characters fit per line, giving two
    // lines and an extent of 12 by 24.
    auto place = [&](float size) {
        r.fontSize = size;
        r.lines = wrap(text, size, dimensions.width, &broken);
        float widest = 0;
        for (const std::string& l : r.lines) widest = std::max(widest, lineWidth(l, size));
        r.textSize = Size(widest, static_cast<float>(r.lines.size()) * kLineHeight * size);
        // The slight tolerance keeps float rounding from rejecting text that fills the height
        // exactly.
        bool tallEnough = dimensions.height <= 0 || r.textSize.height <= dimensions.height * (1 + 1e-5f);
        r.fits = !broken && tallEnough;
    };

    place(fontSize);
    const bool boxed = dimensions.width > 0 || dimensions.height > 0;
    if (overflow == LabelOverflow::SHRINK && boxed && !r.fits) {
        // Size 12.5 is followed by 12, 11 and so on; a whole 12 has just been tried, so it goes on
        // with 11.
        float size = std::floor(fontSize);
        if (size == fontSize) size -= 1;
        for (; size >= 1 && !r.fits; size -= 1) place(size);
        if (!r.fits && r.fontSize > 1) place(1);
    }
    // A given side wins even when the text overflows it, except that RESIZE_HEIGHT takes the
    // height from the text.
    float w = dimensions.width > 0 ? dimensions.width : r.textSize.width;
    float h = dimensions.height > 0 && overflow != LabelOverflow::RESIZE_HEIGHT ? dimensions.height
                                                                                 : r.textSize.height;
    r.contentSize = Size(w, h);
    return r;
}

}  // namespace eng
