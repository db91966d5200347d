#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// A decoded picture: RGBA8 premultiplied in memory, row 0 at the top. Reads any PNG
// colour type and bit depth; writes PNG with straight (un-premultiplied) alpha. Bad input
// of any kind gives an empty image and one log line, never a partial result.
class Image : public Ref {
public:
    // Pictures wider or higher than this are refused.
    static constexpr int kMaxSide = 8192;

    // Autoreleased, empty.
    static Image* create();

    // Decodes PNG bytes; false (empty, one log line) on any failure.
    bool initWithImageData(const uint8_t* data, size_t size);
    // Reads a file through FileUtils (relative names via the search paths) and decodes it.
    bool initWithImageFile(const std::string& path);
    // Copies premultiplied pixels; false (empty) for bad sizes.
    bool initWithRawData(const uint8_t* premultipliedRgba, int w, int h);

    // Size in pixels; 0 × 0 when empty.
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0; }
    // Owned by the image; nullptr when empty.
    const uint8_t* getData() const { return isEmpty() ? nullptr : data_.data(); }
    size_t getDataLen() const { return data_.size(); }
    // Hands the pixels over; the image is empty afterwards.
    std::vector<uint8_t> takeData();

    // Writes a PNG (RGBA, or RGB composited over black when isRGBA is false) atomically:
    // complete when it returns true; on false nothing partial is left. A relative path is
    // taken under the writable folder. A cached texture of that path is dropped from the
    // texture cache, so the next load shows the new file.
    bool saveToFile(const std::string& path, bool isRGBA = true) const;
    // The same for premultiplied pixels given by the caller (row 0 at the top).
    static bool savePng(const uint8_t* premultipliedRgba, int w, int h, bool isRGBA,
                        const std::string& path);

    // Pure codec entry points. On failure they return false, leave the outputs empty and
    // put a reason in *error (when given); they never log.
    static bool decodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& premultipliedRgba,
                          int& w, int& h, std::string* error);
    static bool encodePng(const uint8_t* premultipliedRgba, int w, int h, bool isRGBA,
                          std::vector<uint8_t>& png, std::string* error);

    ~Image() override;

private:
    Image() = default;

    std::vector<uint8_t> data_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace eng
