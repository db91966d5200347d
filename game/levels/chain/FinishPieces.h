#pragma once

// Pieces of a cooking level's end that the chain finish and the single-scene levels share.

namespace eng {
class Label;
class Node;
class Scene;
}  // namespace eng

namespace finish {

// Where the end's items wait until they are needed.
constexpr float kParked = 100000.0f;

// "Tap To Eat.....", system font "Arial Rounded MT Bold" 50, white with a black outline of 5,
// scaled (RX, RY), added to `parent` at `z` at the parking point. Owned by the parent.
eng::Label* addEatLabel(eng::Node* parent, int z);

// An end-popup button comes into view: scale 1 at once, then up by 500 in 2 s.
void riseIntoView(eng::Node* button);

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
