/*
 * Scales each axis by the design length for the window's orientation: 1536 x 2048 gives 2 for both
 * factors.
 */
#include "toolkit/ScreenRatio.h"

#include "engine/core/Director.h"

namespace {

eng::Size windowSize() { return eng::Director::getInstance()->getWinSize(); }

}  // namespace

float ScreenRatio::RX() {
    const eng::Size w = windowSize();
    return w.width / (w.width < w.height ? 768.0f : 1024.0f);
}

float ScreenRatio::RY() {
    const eng::Size w = windowSize();
    // A square window divides by 1024 here and in RX.
    return w.height / (w.width > w.height ? 768.0f : 1024.0f);
}

float ScreenRatio::R() { return (RX() + RY()) / 2.0f; }
