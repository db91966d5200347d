#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Texture2D;

// A list of picture frames shown one after another at a fixed delay. Frames keep their
// textures alive, so emptying the texture cache does not take them away.
class Animation : public Ref {
public:
    struct Frame {
        RefPtr<Texture2D> texture;
        Rect rect;  // in pixels of the texture
    };

    // Autoreleased, no frames, delay 0, one loop, original frame not restored.
    static Animation* create();
    // Autoreleased, a frame per file, with the given delay per frame.
    static Animation* createWithFiles(const std::vector<std::string>& files, double delayPerUnit,
                                      unsigned loops = 1);

    // Loads the picture through the texture cache now; a missing picture still counts as a
    // frame (it shows nothing), the cache logs it.
    void addSpriteFrameWithFile(const std::string& file);
    // A null texture is ignored. The frame holds its own reference.
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    void addSpriteFrameWithTexture(Texture2D* texture);

    // Seconds each frame shows; negative is taken as 0.
    void setDelayPerUnit(double delay) { delayPerUnit_ = delay > 0 ? delay : 0; }
    double getDelayPerUnit() const { return delayPerUnit_; }
    // How many times the frames play in one run of the animate action; 0 is taken as 1.
    void setLoops(unsigned loops) { loops_ = loops ? loops : 1; }
    unsigned getLoops() const { return loops_; }
    // When set, the sprite gets its picture back when the animate action completes.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    const std::vector<Frame>& getFrames() const { return frames_; }
    size_t getFrameCount() const { return frames_.size(); }
    // One loop: frames × delay.
    double getDuration() const { return delayPerUnit_ * double(frames_.size()); }

    // Autoreleased copy sharing the textures.
    Animation* clone() const;

    ~Animation() override;

private:
    Animation() = default;

    std::vector<Frame> frames_;
    double delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace eng
