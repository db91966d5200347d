#pragma once

#include <string>

// The name of a numbered asset ("ph1_part1_cottoncon_onstick_%d.png") from a format of the
// game's own with one or two %d fields. Bounded: a longer result is cut at 255 characters.
// Never pass text from outside as the format.
std::string assetName(const char* format, int n);
std::string assetName(const char* format, int a, int b);
