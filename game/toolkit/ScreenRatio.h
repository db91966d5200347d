#pragma once

// The factors by which design sizes (768 x 1024 portrait) become window sizes. Nothing is
// cached: every call reads the director's window size, so a changed design resolution
// takes effect at once.
class ScreenRatio {
public:
    // Window width / (width < height ? 768 : 1024). Needs a director with a view.
    static float RX();
    // Window height / (width > height ? 768 : 1024). Needs a director with a view.
    static float RY();
    // (RX + RY) / 2.
    static float R();

    ScreenRatio() = delete;
};
