/*
 * Draws a labelled square for a picture name and keeps it as a texture. textureFor looks in
 * textures_ first and on a miss has draw paint the pixels, using colourFor for a colour that
 * depends only on the name and label for the text. Everything is painted through fill, which clips
 * to the square, so later layers simply cover earlier ones: border, background, damage cross, text
 * band, glyphs.
 */
#include "host/PlaceholderArt.h"

#include <algorithm>
#include <cctype>

namespace {

// 3 x 5 glyphs, rows top to bottom, '#' lit.
struct Glyph {
    char c;
    const char* rows;  // 15 cells
};

// Each string is five rows of three cells: A reads .#. then #.# then ### then #.# then #.#. The
// entry for ? must stay, because cellsOf falls back to it by calling itself and would not end
// without it.
const Glyph kFont[] = {
    {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"},
    {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
    {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
    {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
    {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."},
    {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
    {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
    {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
    {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"},
    {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."},
    {'4', "#.##.####..#..#"}, {'5', "####..##...###."}, {'6', ".###..####.####"},
    {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
    {'_', "............###"}, {'-', "......###......"}, {'.', ".............#."},
    {' ', "..............."}, {'?', "##...#.#.....#."},
};

// Letters are looked up in upper case, so a and A look the same.
const char* cellsOf(char c) {
    const char up = char(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kFont) {
        if (g.c == up) return g.rows;
    }
    return cellsOf('?');
}

constexpr int kScale = 2;                      // glyph cells are 2 x 2 pixels
constexpr int kAdvance = 4 * kScale;           // 3 cells and a gap
constexpr int kLineHeight = 6 * kScale;        // 5 cells and a gap
constexpr int kMargin = 6;
// The last glyph of a line needs no gap, hence the added kScale: six glyphs take 6 * 8 - 2 = 46
// pixels, and (46 + 2) / 8 gives 6 again.
constexpr int kPerLine = (PlaceholderArt::kSide - 2 * kMargin + kScale) / kAdvance;
constexpr int kMaxLines = 5;
constexpr int kDamageBorder = 5;

// 32-bit FNV-1a, with the product wrapping at 32 bits. The same name gives the same value in every
// run, which std::hash does not promise.
uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Parts outside the square are skipped, so callers may pass negative corners. px must already hold
// kSide * kSide pixels of four bytes, row by row.
void fill(std::vector<uint8_t>& px, int x0, int y0, int w, int h, eng::Color3B c) {
    const int side = PlaceholderArt::kSide;
    for (int y = std::max(0, y0); y < std::min(side, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(side, x0 + w); ++x) {
            uint8_t* p = &px[size_t(y * side + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
}

// percent is the share kept, not the share removed: 200 at 45 gives 90.
eng::Color3B darker(eng::Color3B c, int percent) {
    return eng::Color3B(uint8_t(c.r * percent / 100), uint8_t(c.g * percent / 100),
                        uint8_t(c.b * percent / 100));
}

}  // namespace

eng::RefPtr<eng::Texture2D> PlaceholderArt::textureFor(const std::string& name, bool damaged) {
    // The flag is part of the key, so one name can have both a plain and a damaged texture.
    const auto key = std::make_pair(name, damaged);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    eng::RefPtr<eng::Texture2D> texture(
        eng::Texture2D::createWithData(draw(name, damaged), kSide, kSide));
    texture->setPath(name);
    textures_[key] = texture;
    return texture;
}

// Seven bits from each of three hash bytes keep every channel within 90 to 217. The band at 55
// percent then stays within 49 to 119, dark enough for white text.
eng::Color3B PlaceholderArt::colourFor(const std::string& name) {
    const uint32_t h = fnv1a(name);
    // Mid tones, so that both the white text and the darker band read on them.
    return eng::Color3B(uint8_t(90 + (h & 0x7F)), uint8_t(90 + ((h >> 8) & 0x7F)),
                        uint8_t(90 + ((h >> 16) & 0x7F)));
}

// The folder goes first, so that its dots don't count: v1.2/icon gives icon. Only the last
// extension is cut, so a.b.png gives a.b, and a leading dot is kept, so .png stays whole.
std::string PlaceholderArt::label(const std::string& name) {
    std::string base = name;
    const size_t slash = base.find_last_of('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    return base;
}

std::vector<uint8_t> PlaceholderArt::draw(const std::string& name, bool damaged) {
    std::vector<uint8_t> px(size_t(kSide) * kSide * 4);
    const eng::Color3B colour = colourFor(name);
    // Paints the whole square, which also makes every pixel opaque; the next fill leaves only the
    // rim of it showing.
    fill(px, 0, 0, kSide, kSide, damaged ? damageColour() : darker(colour, 45));  // the border
    const int border = damaged ? kDamageBorder : 2;
    fill(px, border, border, kSide - 2 * border, kSide - 2 * border, colour);
    if (damaged) {
        // A 3 x 3 brush follows both diagonals, and fill clips it at the corners. The band is
        // painted later, so the cross does not run through the text.
        for (int i = 0; i < kSide; ++i) {
            fill(px, i - 1, i - 1, 3, 3, damageColour());
            fill(px, kSide - 2 - i, i - 1, 3, 3, damageColour());
        }
    }

    const std::string text = label(name);
    // Rounds up to whole lines: with 10 per line, 11 characters need (11 + 9) / 10 = 2. An empty
    // label still gets a band of one line.
    const int lines = std::max(1, std::min(kMaxLines, int((text.size() + kPerLine - 1) / kPerLine)));
    // One line makes 12 + 4 = 16 pixels; its glyphs start 4 down and are 10 tall.
    const int bandHeight = lines * kLineHeight + kScale * 2;
    const int bandTop = (kSide - bandHeight) / 2;
    fill(px, border, bandTop, kSide - 2 * border, bandHeight, darker(colour, 55));

    const eng::Color3B ink(255, 255, 255);
    for (size_t i = 0; i < text.size() && int(i) < lines * kPerLine; ++i) {
        const int line = int(i) / kPerLine;
        const int col = int(i) % kPerLine;
        const int x0 = kMargin + col * kAdvance;
        const int y0 = bandTop + kScale * 2 + line * kLineHeight;
        // Works byte by byte, so a two-byte UTF-8 letter shows as two question marks.
        const char* cells = cellsOf(text[i]);
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (cells[r * 3 + c] == '#') fill(px, x0 + c * kScale, y0 + r * kScale, kScale, kScale, ink);
            }
        }
    }
    return px;
}
