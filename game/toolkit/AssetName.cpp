/*
 * Fills the format through a fixed stack buffer; snprintf cuts and terminates the text, so a long
 * name can't overrun it.
 */
#include "toolkit/AssetName.h"

#include <cstdio>

namespace {
constexpr size_t kLongest = 256;
}

std::string assetName(const char* format, int n) {
    char name[kLongest];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

std::string assetName(const char* format, int a, int b) {
    char name[kLongest];
    std::snprintf(name, sizeof name, format, a, b);
    return name;
}
