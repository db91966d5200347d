// Feeds arbitrary bytes to the skeleton JSON reader (and the atlas reader), then plays
// every animation that a successful read gives for a few steps.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // A static local is initialised on the first call only, so the empty log sink is installed
    // once and not for each input.
    static const bool quiet = [] {
        eng::setLogSink([](const eng::LogLine&) {});
        return true;
    }();
    (void)quiet;

    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    (void)skel::Atlas::parse(text, &error);

    skel::SkeletonJson reader;
    reader.setScale(0.5f);
    skel::SkeletonData* data = reader.readSkeletonData(text);
    if (!data) return 0;

    {
        // The skeleton, the mixes and the state are built on data, so the inner block destroys
        // them before data is released below.
        skel::Skeleton skeleton(*data);
        skel::AnimationStateData mixes(*data);
        mixes.setDefaultMix(0.05f);
        skel::AnimationState state(mixes);
        int i = 0;
        for (const auto& animation : data->getAnimations()) {
            if (i == 8) break;
            // At most eight animations share tracks 0 to 2. Number 4 goes on track 1, looping,
            // with a follow-up at delay 0; number 3 goes on track 0, not looping, with delay 0.1.
            state.setAnimation(i % 3, *animation, i % 2 == 0);
            state.addAnimation(i % 3, *animation, false, i % 2 == 0 ? 0.0f : 0.1f);
            ++i;
        }
        // Each skin is set in turn; the last one stays for the steps below.
        for (const auto& skin : data->getSkins()) skeleton.setSkin(skin.get());
        for (int step = 0; step < 12; ++step) {
            // Twelve steps make 0.6 s. Time advances first, then the pose is applied, and the
            // world transforms are computed from that pose.
            state.update(0.05f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        eng::Rect bounds;
        (void)skeleton.getSetupBounds(bounds);
        (void)skeleton.getBounds(bounds);
        skeleton.setToSetupPose();
        state.clearTracks();
    }
    data->release();
    return 0;
}
