#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"
#include "engine/render/LabelLayout.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// The font of a TTF label.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    int outlineSize = 0;
    TTFConfig() = default;
    TTFConfig(const std::string& file, float size, int outline = 0)
        : fontFilePath(file), fontSize(size), outlineSize(outline) {}
};

// Text on a node. Headless: glyphs are measured by LabelLayout's model (0.6 × size per
// character, 1.2 × size per line) and nothing is drawn, not even into render textures.
// Content size = the dimensions when given, else the text's extent. A TTF label and a
// system-font label share one font size: setSystemFontSize and setTTFConfig both change
// the size the label uses.
class Label : public Node {
public:
    // Label::Overflow::SHRINK and friends.
    using Overflow = LabelOverflow;

    // Autoreleased, empty, system font at size 12.
    static Label* create();
    // Autoreleased. A font file that cannot be found is logged once; the label still works.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // Autoreleased; maxLineWidth > 0 wraps at that width.
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Autoreleased; the system font needs no file.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);

    // Lays the text out again (content size follows unless dimensions are set).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters (UTF-8 code points) of the text.
    size_t getStringLength() const;
    // Lines after wrapping; 0 for an empty text.
    size_t getStringNumLines() const { return layout_.lines.size(); }
    // The laid-out lines.
    const std::vector<std::string>& getLines() const { return layout_.lines; }

    // Kept for callers; nothing is drawn.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    // outlineSize <= 0 turns the outline off.
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    // Bold glyphs; kept for callers (the size model does not change).
    void enableBold() { bold_ = true; }
    bool isBold() const { return bold_; }
    // Turns outline, shadow and bold off.
    void disableEffect();
    bool isOutlineEnabled() const { return outlineSize_ > 0; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineSize() const { return outlineSize_; }
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }

    // Alignment is recorded; it does not change the size model.
    void setAlignment(TextHAlignment hAlign) { hAlign_ = hAlign; }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { hAlign_ = hAlign; }
    void setVerticalAlignment(TextVAlignment vAlign) { vAlign_ = vAlign; }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // A zero side follows the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // Same as setDimensions(width, 0).
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }
    // SHRINK lowers the rendering size until the text fits the dimensions.
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return overflow_; }

    // The font size the label uses (TTF or system font alike).
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    void setSystemFontName(const std::string& font) { systemFont_ = font; }
    const std::string& getSystemFontName() const { return systemFont_; }
    // Switches to the config's font file (logged once when it cannot be found) and size.
    bool setTTFConfig(const TTFConfig& config);
    // The font file and the size in use.
    TTFConfig getTTFConfig() const;
    // The size the text is laid out at: the font size, or less after a shrink.
    float getRenderingFontSize() const { return layout_.fontSize; }
    // The full path of the TTF file in use; "" for the system font or a missing file.
    const std::string& getFontFullPath() const { return fontFullPath_; }

    // Labels draw nothing.
    void draw(Renderer& renderer, const AffineTransform& nodeToTarget) override;

protected:
    Label();
    bool initWith(const std::string& text, float fontSize, const Size& dimensions,
                  TextHAlignment hAlign, TextVAlignment vAlign);

private:
    void useFontFile(const std::string& file);
    void relayout();

    std::string text_;
    std::string fontFile_;
    std::string fontFullPath_;
    std::string systemFont_;
    float fontSize_ = 12;
    int ttfOutlineSize_ = 0;
    Size dimensions_;
    Overflow overflow_ = Overflow::NONE;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_;
    int outlineSize_ = 0;
    bool shadowEnabled_ = false;
    bool bold_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    int shadowBlur_ = 0;
    LabelLayout::Result layout_;
};

}  // namespace eng
