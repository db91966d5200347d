#pragma once

// The engine harness: a clean engine per test, a temporary asset folder and writable
// folder, a director with a view, the virtual clock stepped frame by frame, and input
// injected at view points or at nodes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioEvent.h"

namespace eng {
class Director;
class GLView;
class Node;
class Scene;
class SimpleAudioEngine;
}  // namespace eng

class EngineFixture : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 20240601;

    // Fresh folders, search path = assetDir(), writable path = writableDir(), log capture,
    // random seed kSeed, and a view of 768 x 1024 (design 768 x 1024, exact fit, 1/60 s).
    void SetUp() override;
    // Ends every scene, destroys every singleton, drains the pool, removes the folders,
    // and checks that no node is left alive (release any node a test holds before it).
    void TearDown() override;

    // Both end with '/'.
    const std::string& assetDir() const { return assetDir_; }
    const std::string& writableDir() const { return writableDir_; }
    // Writes a file under assetDir() (folders made as needed); returns its full path.
    std::string writeFile(const std::string& relPath, const std::string& bytes);
    std::string writeFile(const std::string& relPath, const std::vector<uint8_t>& bytes);

    // A new frame size for the view; the design resolution stays 768 x 1024, exact fit.
    void setUpView(float frameWidth, float frameHeight);
    eng::Director* director() const;
    eng::GLView* view() const;

    // Runs round(seconds / interval) frames: the frames at now() ... now() + seconds - dt.
    // Something due at exactly now() + seconds happens in the frame after (frames(1)).
    void advance(double seconds);
    void frames(int n);
    // The director's frame interval.
    double frame() const;
    // The virtual clock.
    double now() const;
    // runWithScene (or replaceScene) and one frame, so the scene is running.
    void runScene(eng::Scene* scene);

    // Touches at view points (frame pixels, origin top-left), delivered between frames.
    void touchBegin(int id, float viewX, float viewY);
    void touchMove(int id, float viewX, float viewY);
    void touchEnd(int id, float viewX, float viewY);
    void touchCancel(int id, float viewX, float viewY);
    // Begin and end at one point, touch id 0.
    void tap(float viewX, float viewY);
    // The view point of a node's content centre (its world point converted to the view).
    eng::Vec2 viewPointOf(const eng::Node* node) const;
    // A touch begun at the node's centre (id 0); tapNode ends it there too.
    void touchNode(const eng::Node* node, int id = 0);
    void tapNode(const eng::Node* node, int id = 0);
    // Back key pressed and released.
    void backKey();
    // One tilt sample, time-stamped with now().
    void tilt(double x, double y, double z);
    // Through the registered application, if there is one.
    void enterBackground();
    void enterForeground();

    // Every log line written since SetUp (or clearLog()).
    const std::vector<eng::LogLine>& logLines() const { return logLines_; }
    void clearLog() { logLines_.clear(); }
    // Lines whose text contains `part`.
    size_t logCount(const std::string& part) const;
    // The recording audio player.
    eng::SimpleAudioEngine* audio() const;
    // Its record: the events of a kind, the plays of sound effects and their files, in order.
    std::vector<eng::AudioEvent> events(eng::AudioEvent::Kind kind) const;
    std::vector<eng::AudioEvent> plays() const;
    std::vector<std::string> playedFiles() const;
    // The time of the first stop of `id` that met a playing sound; -1 when none.
    double stopTimeOf(unsigned id) const;

private:
    static void resetEngine();

    std::string root_;
    std::string assetDir_;
    std::string writableDir_;
    std::vector<eng::LogLine> logLines_;
};
