#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// A picture in memory: premultiplied RGBA8, row 0 at the top, 4 × w × h bytes.
// Points equal pixels. An empty texture (a picture that could not be loaded) has size 0.
class Texture2D : public Ref {
public:
    // An autoreleased texture over the given pixels; sizes that do not match the data,
    // or negative, give an empty texture.
    static Texture2D* createWithData(std::vector<uint8_t> premultipliedRgba, int w, int h);
    // As createWithData, not autoreleased: the caller owns the one reference.
    static Texture2D* newWithData(std::vector<uint8_t> premultipliedRgba, int w, int h);
    // An autoreleased empty texture, remembering the path it was asked for.
    static Texture2D* createEmpty(const std::string& path = "");

    // Size in pixels; 0 × 0 when empty.
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Size in points, which are pixels here.
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    // True when there are no pixels (a picture that could not be loaded).
    bool isEmpty() const { return width_ == 0 || height_ == 0; }

    // The full path the texture was loaded from ("" when made from data).
    const std::string& getPath() const { return path_; }
    // For the texture cache, which names what it loaded.
    void setPath(const std::string& path) { path_ = path; }

    // Owned by the texture; nullptr when empty. Valid until the texture changes size. The
    // rows lie top row first, or bottom row first when isStoredBottomUp().
    const uint8_t* getData() const { return isEmpty() ? nullptr : data_.data(); }
    // For the owner of a drawing target only (a render texture); nullptr when empty.
    uint8_t* getMutableData() { return isEmpty() ? nullptr : data_.data(); }
    // The pixels' own vector, for a drawing target that draws straight into the texture
    // (a render texture's); its size must not be changed.
    std::vector<uint8_t>& drawingStore() { return data_; }
    // Replaces the pixels; a mismatched size leaves the texture empty.
    void setData(std::vector<uint8_t> premultipliedRgba, int w, int h);

    // Whether the rows lie in memory bottom row first: a drawing target's upright picture
    // seen as a texture, whose top row is the drawing's bottom one. False by default.
    bool isStoredBottomUp() const { return bottomUp_; }
    void setStoredBottomUp(bool bottomUp) { bottomUp_ = bottomUp; }

    // Premultiplied pixel at (x, row from the top); transparent outside the picture.
    Color4B getPixel(int x, int rowFromTop) const;

    ~Texture2D() override;

private:
    Texture2D() = default;

    std::vector<uint8_t> data_;
    int width_ = 0;
    int height_ = 0;
    bool bottomUp_ = false;
    std::string path_;
};

}  // namespace eng
