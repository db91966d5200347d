/*
 * Holds a label's text, font choice and style, and keeps the node's content size in step with the
 * measured text. The factories set the font, then go through initWith, which stores the inputs and
 * lays out once. Later changes to text, size, dimensions or overflow end in relayout, the one
 * place where layout_ and the content size are refreshed. Font file, alignment and effects are
 * stored without a new layout because the measurement does not take them as input.
 */
#include "engine/render/Label.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {
const char* const kTag = "Label";
}

Label::Label() = default;

Label* Label::create() {
    return createWithSystemFont("", "", 12);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = new Label();
    label->useFontFile(fontFile);
    label->initWith(text, fontSize, dimensions, hAlign, vAlign);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign,
                            int maxLineWidth) {
    Label* label = createWithTTF(text, config.fontFilePath, config.fontSize,
                                 Size(static_cast<float>(maxLineWidth > 0 ? maxLineWidth : 0), 0), hAlign);
    // Can be set after the layout has run, since the outline size plays no part in measuring.
    label->ttfOutlineSize_ = config.outlineSize;
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = new Label();
    label->systemFont_ = font;
    label->initWith(text, fontSize, dimensions, hAlign, vAlign);
    label->autorelease();
    return label;
}

bool Label::initWith(const std::string& text, float fontSize, const Size& dimensions, TextHAlignment hAlign,
                     TextVAlignment vAlign) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    // The comparison also turns NaN into 0, so the layout gets a size that is zero or positive.
    fontSize_ = fontSize > 0 ? fontSize : 0;
    dimensions_ = Size(dimensions.width > 0 ? dimensions.width : 0, dimensions.height > 0 ? dimensions.height : 0);
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
    return true;
}

void Label::useFontFile(const std::string& file) {
    // Setting the same file again skips the lookup and its warning; an empty name still goes
    // through both.
    if (file == fontFile_ && !file.empty()) return;
    fontFile_ = file;
    fontFullPath_ = FileUtils::getInstance()->fullPathForFilename(file);
    // Logged once per font change, not per text change; the label lays out the same way.
    if (fontFullPath_.empty()) logWrite(LogPriority::Warn, kTag, "font file not found: " + file);
}

// Call after changing text_, fontSize_, dimensions_ or overflow_; otherwise getLines,
// getRenderingFontSize and the content size stay stale.
void Label::relayout() {
    layout_ = LabelLayout::layout(text_, fontSize_, dimensions_, overflow_);
    Node::setContentSize(layout_.contentSize);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

size_t Label::getStringLength() const {
    size_t n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped: "é" is C3 A9, and only C3
    // counts, giving 1.
    for (unsigned char c : text_) n += (c & 0xC0) == 0x80 ? 0 : 1;
    return n;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    outlineColor_ = color;
    outlineSize_ = outlineSize > 0 ? outlineSize : 0;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    shadowEnabled_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blurRadius;
}

// Colours, shadow offset and blur keep their values; only the switches that turn the effects on
// are reset.
void Label::disableEffect() {
    outlineSize_ = 0;
    shadowEnabled_ = false;
    bold_ = false;
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    hAlign_ = hAlign;
    vAlign_ = vAlign;
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    relayout();
}

void Label::setOverflow(Overflow overflow) {
    overflow_ = overflow;
    relayout();
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size > 0 ? size : 0;
    relayout();
}

// The size and outline are taken over even when the file is not found; the result reports only
// whether the font path was resolved.
bool Label::setTTFConfig(const TTFConfig& config) {
    useFontFile(config.fontFilePath);
    ttfOutlineSize_ = config.outlineSize;
    setSystemFontSize(config.fontSize);
    return !fontFullPath_.empty();
}

// Gives the requested size, which can be larger than getRenderingFontSize after a shrink.
TTFConfig Label::getTTFConfig() const { return TTFConfig(fontFile_, fontSize_, ttfOutlineSize_); }

void Label::draw(Renderer&, const AffineTransform&) {}

}  // namespace eng
