/*
 * Keeps a picture's pixels with their size, passing the old buffer to PixelBuffers whenever the
 * pixels are replaced or the texture dies.
 */
#include "engine/image/Texture2D.h"

#include "engine/base/PixelBuffers.h"

namespace eng {

Texture2D::~Texture2D() { PixelBuffers::giveBack(data_); }

Texture2D* Texture2D::createWithData(std::vector<uint8_t> premultipliedRgba, int w, int h) {
    Texture2D* t = newWithData(std::move(premultipliedRgba), w, h);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::newWithData(std::vector<uint8_t> premultipliedRgba, int w, int h) {
    auto* t = new Texture2D();
    t->setData(std::move(premultipliedRgba), w, h);
    return t;
}

Texture2D* Texture2D::createEmpty(const std::string& path) {
    auto* t = new Texture2D();
    t->path_ = path;
    t->autorelease();
    return t;
}

void Texture2D::setData(std::vector<uint8_t> premultipliedRgba, int w, int h) {
    // The old pixels go even when the new ones are refused; path_ and bottomUp_ stay as they were.
    PixelBuffers::giveBack(data_);
    // Signs are tested before the casts: -1 by -1 would wrap to 1 pixel and match a 4-byte buffer.
    if (w <= 0 || h <= 0 || premultipliedRgba.size() != size_t(w) * size_t(h) * 4) {
        width_ = height_ = 0;
        return;
    }
    data_ = std::move(premultipliedRgba);
    width_ = w;
    height_ = h;
}

Color4B Texture2D::getPixel(int x, int rowFromTop) const {
    if (x < 0 || rowFromTop < 0 || x >= width_ || rowFromTop >= height_) return Color4B();
    // Stored bottom up with height 4, row 0 from the top is memory row 3.
    const int row = bottomUp_ ? height_ - 1 - rowFromTop : rowFromTop;
    const uint8_t* p = data_.data() + (size_t(row) * size_t(width_) + size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace eng
