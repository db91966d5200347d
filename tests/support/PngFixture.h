#pragma once

// PNG pictures for tests, written and read with libpng directly (not through the engine),
// so that the engine's own reader and writer can be checked against them.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// Straight (un-premultiplied) RGBA8 pixels, row 0 at the top.
struct PngPixels {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Transparent outside the picture.
    eng::Color4B at(int x, int rowFromTop) const;
};

// How a picture is stored in the file; the pixels given are always straight RGBA8.
enum class PngLayout {
    Rgba8,
    Rgb8,             // alpha dropped
    Gray8,            // the red channel as grey, alpha dropped
    GrayAlpha8,       // red as grey, with alpha
    Palette8,         // up to 256 distinct colours, alpha through tRNS
    Gray1,            // red >= 128 is white
    Rgba16,           // each byte v stored as v * 257
    Rgba8Interlaced,  // Adam7
};

// A solid picture of w × h; false when the file cannot be written.
bool writePng(const std::string& path, int w, int h, eng::Color4B color);
// From straight RGBA8 pixels (4 × w × h bytes, row 0 at the top).
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
              PngLayout layout = PngLayout::Rgba8);
// The PNG bytes of a picture; empty on a bad size.
std::vector<uint8_t> encodePng(int w, int h, const std::vector<uint8_t>& rgba,
                               PngLayout layout = PngLayout::Rgba8);
// Decodes any PNG into straight RGBA8; ok is false when libpng refuses the file.
PngPixels readPng(const std::string& path);

// Plain byte files (truncated or corrupt pictures).
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const std::string& path);
// Solid straight RGBA8 pixels.
std::vector<uint8_t> solidPixels(int w, int h, eng::Color4B color);
