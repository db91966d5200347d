#pragma once

#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

// The engine harness, with pictures addressed by name in its asset folder.
class ImageFixture : public EngineFixture {
protected:
    std::string asset(const std::string& name) const { return assetDir() + name; }
};
