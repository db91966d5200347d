#pragma once

// What the level benchmarks share: a clean engine with a 768 x 1024 view at 1/60 s, fresh
// asset and writable folders, the launch's program-wide state, and the frame stepped by hand.
// No JVM: calls to the Java side are no-ops without one.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace eng {
class Node;
}

class GameBench {
public:
    // Starts the engine with a seed and the tall-screen flags that launch sets.
    explicit GameBench(unsigned long long seed = 1);
    // Ends every scene and singleton and removes the folders. With PG_BENCH_KEEP set, the
    // writable folder is first copied to $PG_BENCH_KEEP/<n>, n counting the benches of the run,
    // so that the files two builds write can be compared byte for byte.
    ~GameBench();
    GameBench(const GameBench&) = delete;
    GameBench& operator=(const GameBench&) = delete;

    // Both end with '/'.
    const std::string& assetDir() const { return assetDir_; }
    const std::string& writableDir() const { return writableDir_; }
    // A solid PNG of w x h under assetDir().
    void picture(const std::string& name, int w, int h) const;
    // The same under writableDir(): a photo the game saved earlier.
    void writablePicture(const std::string& name, int w, int h) const;
    // A text file under assetDir() (skeleton files, plists).
    void writeFile(const std::string& name, const std::string& text) const;

    // runWithScene, the scene hook installed, and one frame.
    void run(eng::Scene* scene);
    // One frame; n frames.
    void frame();
    void frames(int n);
    void advance(double seconds);
    // What a frame's end does to what a step made and let go: the autorelease pool drained.
    // A benchmark of one call that makes pictures calls it after each call, as the frame
    // after the tap would.
    void drain();
    // Touches at view points, delivered between frames.
    void touchBegin(float x, float y);
    void touchMove(float x, float y);
    void touchEnd(float x, float y);
    // A touch begun and ended at one view point; at a design point under the tall-screen
    // fit; at a point of `space`; at a node's centre.
    void tap(float x, float y);
    void tapFitted(float x, float y);
    void tapAt(const eng::Node* space, const eng::Vec2& p);
    void tapNode(const eng::Node* node);

    // The running scene's first child as T (the screen layer); null when it is none.
    template <class T>
    static T* layer() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty()
                   ? dynamic_cast<T*>(scene->getChildren().front())
                   : nullptr;
    }
    // A design y under the tall-screen fit (0.8 about the middle) as a view y; a design
    // point as a view point.
    static float fittedY(float y) { return 1024 - (512 + (y - 512) * 0.8f); }
    static eng::Vec2 fitted(float x, float y) { return {x, fittedY(y)}; }
    // A point of `space` as a view point; a node's content centre as a view point.
    static eng::Vec2 viewOf(const eng::Node* space, const eng::Vec2& p);
    static eng::Vec2 viewPointOf(const eng::Node* node);

private:
    std::string root_;
    std::string assetDir_;
    std::string writableDir_;
};
