#include "engine/image/Image.h"

#include <png.h>

#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"
#include "engine/base/PixelBuffers.h"
#include "engine/image/PngWriter.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

const char* const kTag = "Image";

// Everything that must survive a longjmp out of libpng lives here, in the caller's frame:
// the functions that call setjmp keep no C++ objects of their own.
struct Codec {
    const uint8_t* in = nullptr;
    size_t inSize = 0;
    size_t inPos = 0;
    std::vector<uint8_t>* out = nullptr;
    std::vector<png_bytep> rows;
    char error[200] = {0};
};

void onError(png_structp png, png_const_charp message) {
    auto* codec = static_cast<Codec*>(png_get_error_ptr(png));
    std::snprintf(codec->error, sizeof codec->error, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep dest, png_size_t length) {
    auto* codec = static_cast<Codec*>(png_get_io_ptr(png));
    if (codec->inSize - codec->inPos < length) png_error(png, "truncated data");
    std::memcpy(dest, codec->in + codec->inPos, length);
    codec->inPos += length;
}

inline uint8_t premultiply(unsigned c, unsigned a) { return uint8_t((c * a + 127) / 255); }

// Straight pixels to premultiplied ones, in place. Art is mostly opaque (left as it is),
// clear (zeros) or one colour repeated (the last pixel worked out), four pixels at a time.
void premultiplyPixels(uint8_t* p, size_t n) {
    uint32_t lastIn = 0, lastOut = 0;
    auto one = [&](uint8_t* q) {
        const unsigned a = q[3];
        if (a == 255) return;
        uint32_t in;
        std::memcpy(&in, q, 4);
        if (in != lastIn) {
            const uint8_t v[4] = {premultiply(q[0], a), premultiply(q[1], a), premultiply(q[2], a),
                                  uint8_t(a)};
            std::memcpy(&lastOut, v, 4);
            lastIn = in;
        }
        std::memcpy(q, &lastOut, 4);
    };
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i* q = reinterpret_cast<__m128i*>(p + i * 4);
        const __m128i v = _mm_loadu_si128(q);
        const __m128i alpha = _mm_and_si128(v, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(alpha, alphaBytes)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_set1_epi32(int(lastIn)))) == 0xFFFF)
            _mm_storeu_si128(q, _mm_set1_epi32(int(lastOut)));
        else if (_mm_movemask_epi8(_mm_cmpeq_epi8(alpha, zero)) == 0xFFFF)
            _mm_storeu_si128(q, zero);
        else
            for (int k = 0; k < 4; ++k) one(p + (i + size_t(k)) * 4);
    }
#endif
    for (; i < n; ++i) one(p + i * 4);
}

// Room for the decoded rows, kept out of the function that calls setjmp.
void reserveRows(std::vector<uint8_t>& pixels, size_t bytes) {
    if (pixels.capacity() < bytes) pixels = PixelBuffers::reserve(bytes);
}

bool decodeWith(png_structp png, png_infop info, Codec& codec, int& outW, int& outH) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_read_fn(png, &codec, readBytes);
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    if (w == 0 || h == 0) png_error(png, "zero size");
    if (w > png_uint_32(Image::kMaxSide) || h > png_uint_32(Image::kMaxSide))
        png_error(png, "picture larger than 8192 x 8192");

    // Deflate packs at most 1032 bytes into one, so input too short to hold the pixels
    // is refused before any buffer is claimed for them.
    const double pixelBytes = double(w) * double(h) * png_get_channels(png, info) * depth / 8.0;
    if (double(codec.inSize - codec.inPos) * 1032.0 < pixelBytes) png_error(png, "truncated data");

    png_set_expand(png);  // palette and low-depth grey to 8 bits; tRNS to alpha
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected pixel layout");

    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t>& pixels = *codec.out;
    if (passes > 1) {
        pixels.assign(stride * h, 0);
        codec.rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) codec.rows[y] = pixels.data() + stride * y;
        png_read_image(png, codec.rows.data());
    } else {
        // Row by row: a stream that ends early fails before the whole buffer is touched. Its
        // room is reserved at once, from a buffer a gone picture gave back when there is one.
        reserveRows(pixels, stride * h);
        for (png_uint_32 y = 0; y < h; ++y) {
            pixels.resize(stride * (y + 1));
            png_read_row(png, pixels.data() + stride * y, nullptr);
        }
    }
    png_read_end(png, nullptr);
    outW = int(w);
    outH = int(h);
    return true;
}

}  // namespace

Image::~Image() = default;

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

bool Image::decodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& premultipliedRgba,
                      int& w, int& h, std::string* error) {
    premultipliedRgba.clear();
    w = h = 0;
    auto fail = [&](const char* why) {
        premultipliedRgba.clear();
        premultipliedRgba.shrink_to_fit();
        w = h = 0;
        if (error) *error = why;
        return false;
    };
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return fail("not a PNG file");

    Codec codec;
    codec.in = data;
    codec.inSize = size;
    codec.out = &premultipliedRgba;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &codec, onError, onWarning);
    if (!png) return fail("out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("out of memory");
    }
    int dw = 0, dh = 0;
    bool ok = decodeWith(png, info, codec, dw, dh);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return fail(codec.error[0] ? codec.error : "corrupt PNG data");

    premultiplyPixels(premultipliedRgba.data(), size_t(dw) * size_t(dh));
    w = dw;
    h = dh;
    return true;
}

bool Image::encodePng(const uint8_t* premultipliedRgba, int w, int h, bool isRGBA,
                      std::vector<uint8_t>& png, std::string* error) {
    png.clear();
    auto fail = [&](const char* why) {
        png.clear();
        if (error) *error = why;
        return false;
    };
    if (!premultipliedRgba || w <= 0 || h <= 0) return fail("nothing to save");
    if (w > kMaxSide || h > kMaxSide) return fail("picture larger than 8192 x 8192");

    try {
        PngWriter::encode(premultipliedRgba, w, h, isRGBA, png);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    std::string error;
    if (!decodePng(data, size, data_, width_, height_, &error)) {
        logWrite(LogPriority::Error, kTag, "cannot decode picture: " + error);
        return false;
    }
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    data_.clear();
    width_ = height_ = 0;
    if (!FileUtils::getInstance()->readFile(path, bytes)) {
        logWrite(LogPriority::Error, kTag, "cannot read picture " + path);
        return false;
    }
    std::string error;
    if (!decodePng(bytes.data(), bytes.size(), data_, width_, height_, &error)) {
        logWrite(LogPriority::Error, kTag, "cannot decode picture " + path + ": " + error);
        return false;
    }
    return true;
}

bool Image::initWithRawData(const uint8_t* premultipliedRgba, int w, int h) {
    data_.clear();
    width_ = height_ = 0;
    if (!premultipliedRgba || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    data_.assign(premultipliedRgba, premultipliedRgba + size_t(w) * size_t(h) * 4);
    width_ = w;
    height_ = h;
    return true;
}

std::vector<uint8_t> Image::takeData() {
    std::vector<uint8_t> out = std::move(data_);
    data_.clear();
    width_ = height_ = 0;
    return out;
}

bool Image::saveToFile(const std::string& path, bool isRGBA) const {
    return savePng(getData(), width_, height_, isRGBA, path);
}

bool Image::savePng(const uint8_t* premultipliedRgba, int w, int h, bool isRGBA,
                    const std::string& path) {
    // Kept with the thread for the next save, like the writer's own buffers.
    thread_local std::vector<uint8_t> png;
    std::string error;
    if (!encodePng(premultipliedRgba, w, h, isRGBA, png, &error)) {
        logWrite(LogPriority::Error, kTag, "cannot save " + path + ": " + error);
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = FileUtils::isAbsolutePath(path) ? path : files->getWritablePath() + path;
    // FileUtils logs its own failures and leaves nothing partial behind.
    if (!files->writeDataToFile(png, fullPath)) return false;
    // A photo saved over a picture loaded earlier must not be shown from the old copy.
    TextureCache::getInstance()->removeTextureForKey(fullPath);
    return true;
}

}  // namespace eng
