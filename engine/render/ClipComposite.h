#pragma once

#include <cstring>
#include <vector>

#include "engine/core/draw/Renderer.h"

namespace eng {

// Clipping on the software target: remember the pixels, let a subtree draw as usual
// (so it blends with what is really below it), then put back the remembered pixels
// wherever the mask says the subtree must not show.
class ClipComposite {
public:
    // Remembers `target`'s pixels.
    explicit ClipComposite(const Renderer& target) : before_(target.pixels()) {}

    // Restores the remembered pixel wherever keep(x, rowFromTop) is false. The target must
    // be the one given to the constructor.
    template <class Keep>
    void restoreOutside(Renderer& target, Keep&& keep) const {
        uint8_t* px = target.getMutableData();
        if (!px || before_.size() != target.pixels().size()) return;
        const int w = target.width();
        const int h = target.height();
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                if (keep(x, row)) continue;
                size_t i = (static_cast<size_t>(row) * w + x) * 4;
                std::memcpy(px + i, before_.data() + i, 4);
            }
        }
    }

private:
    std::vector<uint8_t> before_;
};

}  // namespace eng
