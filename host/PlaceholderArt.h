#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/image/Texture2D.h"

// The host's stand-in for a picture missing from the asset folder: an opaque box of a
// fixed size in a colour taken from the name, with a darker band that carries the name in a
// tiny built-in font, so that screens can be seen and tapped without the game's art. A
// picture that is there but cannot be decoded gets the same box marked as damaged: a red
// frame and a red cross behind the band.
class PlaceholderArt {
public:
    static constexpr int kSide = 100;

    // One texture per name and kind, made on first use and kept until clear().
    eng::RefPtr<eng::Texture2D> textureFor(const std::string& name, bool damaged = false);
    void clear() { textures_.clear(); }
    size_t size() const { return textures_.size(); }

    // The box's colour for a name (the same name always gives the same colour).
    static eng::Color3B colourFor(const std::string& name);
    // The box's pixels (premultiplied RGBA, row 0 at the top, kSide x kSide).
    static std::vector<uint8_t> draw(const std::string& name, bool damaged = false);
    // The colour of the damage marks.
    static eng::Color3B damageColour() { return eng::Color3B(220, 20, 20); }
    // What the box shows: the file name without its folders and its extension.
    static std::string label(const std::string& name);

private:
    std::map<std::pair<std::string, bool>, eng::RefPtr<eng::Texture2D>> textures_;
};
