#pragma once

// Pieces of a cooking level's end that the chain finish and the single-scene levels share.

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Label;
class Node;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace eng

namespace finish {

// Where the end's items wait until they are needed.
constexpr float kParked = 100000.0f;

// "Tap To Eat.....", system font "Arial Rounded MT Bold" 50, white with a black outline of 5,
// scaled (RX, RY), added to `parent` at `z` at the parking point. Owned by the parent.
eng::Label* addEatLabel(eng::Node* parent, int z);

// An end-popup button comes into view: scale 1 at once, then up by 500 in 2 s.
void riseIntoView(eng::Node* button);

// Cuts the mask's area out of `full`, a picture of the whole screen: the picture, upright, is
// laid so that the screen area under the mask (at its position, its content size) falls on a
// texture of the mask's size, scaled by `scale` about its centre and moved by `shift`, copied
// in ({ONE, ZERO}) and multiplied by the mask ({DST_COLOR, ZERO}) at unit scene scale. Saved as
// `file` in the writable folder; returns whether it was written. The mask is moved for the cut
// and put back; neither it nor `full` needs to be in a scene. Null does nothing (false).
bool cutAlongMask(eng::RenderTexture* full, eng::Sprite* mask, const std::string& file,
                  float scale = 1.0f, const eng::Vec2& shift = eng::Vec2());

// Copies a picture of the writable folder under another name there, dropping the copy's cached
// texture; false (logged by the file utilities) when it cannot be read or written.
bool copyWritablePicture(const std::string& from, const std::string& to);

// Sets the running scene's vertical scale to 1 for a capture and puts it back after. Nothing
// when no scene runs.
class UnitSceneScale {
public:
    UnitSceneScale();
    ~UnitSceneScale();
    UnitSceneScale(const UnitSceneScale&) = delete;
    UnitSceneScale& operator=(const UnitSceneScale&) = delete;

private:
    eng::Scene* scene_;  // not owned; the running scene lives through the capture
    float saved_ = 1.0f;
};

}  // namespace finish
