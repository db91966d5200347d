/*
 * Turns RGBA8 pixels into PNG bytes or files and reads PNG files back into RGBA8. Both writePng()
 * forms lead to encodePng(), where buildRows() arranges the pixels for the chosen layout and
 * libpng sends its output to a vector through appendBytes(). Reading uses libpng's simplified
 * interface, which converts to RGBA8 whatever the file holds. Failures come back as values, an
 * empty vector, false or an ok flag that was not set, so callers have to check them.
 */
#include "tests/support/PngFixture.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// libpng calls this many times for one image, so each piece is appended. The pointer it hands back
// is the vector given to png_set_write_fn().
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// A vector needs no flushing, but passing null would make libpng use its default flush, which
// treats the output pointer as a FILE.
void noFlush(png_structp) {}

// The pointers lead into the rows in data, so the rows must not grow or be replaced once the
// pointers are filled in.
struct Rows {
    std::vector<std::vector<uint8_t>> data;
    std::vector<png_bytep> pointers;
};

// Converts straight RGBA8 into the rows of the given layout; fills the palette when asked.
bool buildRows(int w, int h, const std::vector<uint8_t>& rgba, PngLayout layout, Rows& rows,
               std::vector<png_color>& palette, std::vector<png_byte>& alphas) {
    std::map<uint32_t, int> index;
    rows.data.assign(size_t(h), {});
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t>& row = rows.data[size_t(y)];
        for (int x = 0; x < w; ++x) {
            // Rows are packed without padding, four bytes to a pixel. In an image 4 wide, x = 1
            // and y = 2 start at byte (2 * 4 + 1) * 4 = 36.
            const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            switch (layout) {
                case PngLayout::Rgba8:
                // Interlaced images use the same plain rows, as png_write_image() makes the passes
                // itself.
                case PngLayout::Rgba8Interlaced: row.insert(row.end(), p, p + 4); break;
                case PngLayout::Rgb8: row.insert(row.end(), p, p + 3); break;
                // Grey is taken from the red channel alone, so green and blue are lost if the
                // input is not grey already.
                case PngLayout::Gray8: row.push_back(p[0]); break;
                case PngLayout::GrayAlpha8:
                    row.push_back(p[0]);
                    row.push_back(p[3]);
                    break;
                case PngLayout::Rgba16:
                    for (int c = 0; c < 4; ++c) {
                        // 0xAB becomes 0xABAB, and with both bytes equal the byte order of 16-bit
                        // samples makes no difference.
                        row.push_back(p[c]);  // v * 257 is the byte twice
                        row.push_back(p[c]);
                    }
                    break;
                case PngLayout::Palette8: {
                    // Alpha is part of the key, so one colour with two alphas takes two entries.
                    // This keeps palette and alphas the same length, with matching positions.
                    uint32_t key = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
                    auto it = index.find(key);
                    if (it == index.end()) {
                        // Pixels are stored as one-byte indexes, so a 257th distinct colour can't
                        // be expressed and the whole encoding fails.
                        if (palette.size() == 256) return false;
                        it = index.emplace(key, int(palette.size())).first;
                        palette.push_back(png_color{p[0], p[1], p[2]});
                        alphas.push_back(p[3]);
                    }
                    row.push_back(uint8_t(it->second));
                    break;
                }
                case PngLayout::Gray1: {
                    // Eight pixels share a byte, the leftmost in the highest bit. For x = 10 the
                    // second byte is current and the bit is 0x80 >> 2 = 0x20, set when red is 128
                    // or more.
                    if (x % 8 == 0) row.push_back(0);
                    if (p[0] >= 128) row.back() |= uint8_t(0x80 >> (x % 8));
                    break;
                }
            }
        }
    }
    // Done only when every row is complete, because appending to a row can move its storage.
    for (auto& row : rows.data) rows.pointers.push_back(row.data());
    return true;
}

}  // namespace

eng::Color4B PngPixels::at(int x, int rowFromTop) const {
    // A failed read or a point outside the picture gives a default colour, so no index is computed
    // from bad coordinates.
    if (!ok || x < 0 || rowFromTop < 0 || x >= width || rowFromTop >= height) return {};
    const uint8_t* p = &rgba[(size_t(rowFromTop) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> solidPixels(int w, int h, eng::Color4B c) {
    std::vector<uint8_t> px;
    // A negative side is taken as 0 here, since converting it to size_t would ask for an enormous
    // reservation.
    px.reserve(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0) * 4);
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return px;
}

std::vector<uint8_t> encodePng(int w, int h, const std::vector<uint8_t>& rgba, PngLayout layout) {
    std::vector<uint8_t> out;
    // The buffer must fit the size exactly: 2 by 3 pixels need 24 bytes. Anything else gives an
    // empty result, which writePng() reports as false.
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return out;
    Rows rows;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (!buildRows(w, h, rgba, layout, rows, palette, alphas)) return out;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point. The partial output is then dropped, so
    // callers get a whole PNG or nothing. The vectors are declared above it, so the jump does not
    // skip their destructors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    // These starting values are right for Rgba8 and Rgba8Interlaced, which therefore take the
    // default branch.
    int type = PNG_COLOR_TYPE_RGBA, depth = 8;
    switch (layout) {
        case PngLayout::Rgb8: type = PNG_COLOR_TYPE_RGB; break;
        case PngLayout::Gray8: type = PNG_COLOR_TYPE_GRAY; break;
        case PngLayout::GrayAlpha8: type = PNG_COLOR_TYPE_GRAY_ALPHA; break;
        case PngLayout::Palette8: type = PNG_COLOR_TYPE_PALETTE; break;
        case PngLayout::Gray1: type = PNG_COLOR_TYPE_GRAY; depth = 1; break;
        case PngLayout::Rgba16: depth = 16; break;
        default: break;
    }
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, type,
                 layout == PngLayout::Rgba8Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout == PngLayout::Palette8) {
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
        // Gives one alpha for each palette entry, which is how a palette image keeps its
        // transparency.
        png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows.pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that can't be opened gives the same empty result as an empty file.
    if (!f) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
              PngLayout layout) {
    std::vector<uint8_t> bytes = encodePng(w, h, rgba, layout);
    return !bytes.empty() && writeBytes(path, bytes);
}

bool writePng(const std::string& path, int w, int h, eng::Color4B color) {
    return writePng(path, w, h, solidPixels(w, h, color));
}

PngPixels readPng(const std::string& path) {
    PngPixels result;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
    // The format has to be set before the buffer is made, because PNG_IMAGE_SIZE computes the byte
    // count from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks libpng for tightly packed rows from the top down, the arrangement
    // PngPixels::at() relies on.
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&image);
        return result;
    }
    result.ok = true;
    result.width = int(image.width);
    result.height = int(image.height);
    result.rgba = std::move(buffer);
    return result;
}
