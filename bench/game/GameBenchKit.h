#pragma once

// What the level benchmarks share: a clean engine with a 768 x 1024 view at 1/60 s, fresh
// asset and writable folders, the launch's program-wide state, and the frame stepped by hand.
// No JVM: calls to the Java side are no-ops without one.

#include <string>

namespace eng {
class Scene;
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

private:
    std::string root_;
    std::string assetDir_;
    std::string writableDir_;
};
