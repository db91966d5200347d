// The PNG reader on arbitrary bytes: it must refuse or decode, never crash, and what it
// decodes must be consistent and survive a save and a reload exactly.

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/image/Image.h"

namespace {

// A few small well-formed files of different layouts, so that fuzzing starts past the
// signature and the chunk checksums.
std::vector<uint8_t> seedPng(int w, int h, int colorType, int depth, int interlace) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Eight bytes a pixel fits the widest layout, 16-bit RGBA, with 8 to spare: width 3 gives 32
    // bytes and needs 24. Narrower layouts read only the start of each row.
    std::vector<std::vector<uint8_t>> rows(size_t(h), std::vector<uint8_t>(size_t(w) * 8 + 8));
    std::vector<png_bytep> pointers;
    for (size_t y = 0; y < rows.size(); ++y) {
        // The cast wraps modulo 256, so row 6, byte 5 is 222 + 55 = 277, stored as 21.
        for (size_t i = 0; i < rows[y].size(); ++i) rows[y][i] = uint8_t(y * 37 + i * 11);
        pointers.push_back(rows[y].data());
    }
    // A libpng error in the calls below jumps back here. The vectors are built before this point,
    // so the jump skips none of their destructors. The empty result still becomes a seed file, of
    // zero bytes.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colorType, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // Four entries match the palette seed's 2-bit depth, so any index its pixel bits form is
        // valid. The alpha list covers entries 0 and 1 (clear and half clear); the other two stay
        // opaque.
        png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        png_byte alpha[2] = {0, 128};
        png_set_PLTE(png, info, palette, 4);
        png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    png_write_info(png, info);
    // Runs all the interlace passes itself, so the Adam7 seed needs no loop of its own.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void writeSeeds(const std::string& dir) {
    struct Seed {
        int w, h, type, depth, interlace;
    } seeds[] = {
        {4, 3, PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_NONE},
        {5, 2, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE},
        {3, 3, PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE},
        {2, 4, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE},
        {6, 6, PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE},
        {3, 2, PNG_COLOR_TYPE_RGBA, 16, PNG_INTERLACE_NONE},
        {9, 9, PNG_COLOR_TYPE_RGBA, 8, PNG_INTERLACE_ADAM7},
    };
    int n = 0;
    for (const Seed& s : seeds) {
        std::vector<uint8_t> bytes = seedPng(s.w, s.h, s.type, s.depth, s.interlace);
        std::ofstream f(dir + "/seed-" + std::to_string(n++) + ".png", std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSink([](const eng::LogLine&) {});
    if (const char* dir = std::getenv("PG_FUZZ_SEED_DIR")) writeSeeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> pixels;
    // Started at -1 so that the check after a failed decode can tell sizes set to 0 from sizes
    // left untouched.
    int w = -1, h = -1;
    std::string error;
    if (!eng::Image::decodePng(data, size, pixels, w, h, &error)) {
        // A refusal must leave no pixels, zero sizes and a message; a partial result counts as a
        // failure too.
        if (!pixels.empty() || w != 0 || h != 0 || error.empty()) __builtin_trap();
        return 0;
    }
    // The signs are checked before the product below, where a negative side would turn into a huge
    // size_t.
    if (w <= 0 || h <= 0 || w > eng::Image::kMaxSide || h > eng::Image::kMaxSide) __builtin_trap();
    if (pixels.size() != size_t(w) * size_t(h) * 4) __builtin_trap();
    // The size check above makes the length a multiple of 4, so i + 3 stays inside. With alpha
    // 128, a colour byte may be 128 at most.
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (pixels[i + size_t(c)] > pixels[i + 3]) __builtin_trap();  // premultiplied

    // Only images up to 16384 pixels (128 x 128, say) make the round trip, which bounds the cost
    // of an input. The reload must match byte for byte, premultiplied colours included.
    if (pixels.size() <= 64 * 1024) {
        std::vector<uint8_t> png, back;
        int bw = 0, bh = 0;
        if (!eng::Image::encodePng(pixels.data(), w, h, true, png, nullptr)) __builtin_trap();
        if (!eng::Image::decodePng(png.data(), png.size(), back, bw, bh, nullptr)) __builtin_trap();
        if (bw != w || bh != h || back != pixels) __builtin_trap();
    }
    return 0;
}
