#pragma once

// The running scene as the monkey sees it on the screen: which pictures are where, which
// node classes are there. Reads the engine's scene graph only (the game's classes are known
// by their type names).

#include <string>

namespace monkey {

// A sprite's box in view pixels (y down).
struct ViewBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float centreX() const { return (x0 + x1) / 2; }
    float centreY() const { return (y0 + y1) / 2; }
};

class SceneView {
public:
    // The topmost sprite of the running scene that shows the picture (its file name) with a
    // box that is not empty and whose centre lies on the screen. `visibleOnly` also asks its
    // node and every ancestor to be visible (a hidden sprite may still be hit-tested).
    static bool findPicture(const std::string& picture, ViewBox& box, bool visibleOnly);
    // Whether a node of that class is in the running scene.
    static bool hasNodeOfClass(const std::string& className);
    // The file name of a path, without its folders.
    static std::string fileName(const std::string& path);

    SceneView() = delete;
};

}  // namespace monkey
