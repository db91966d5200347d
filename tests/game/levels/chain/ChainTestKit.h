#pragma once

// What the tests of the cooking chains share: the screen fixture with the shell's pictures,
// the wait for a scene's fade, and the writable folder's files.

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/TransitionFade.h"
#include "tests/game/shell/IntroFixture.h"

namespace chain {

class ChainFixture : public sh3::IntroFixture {
protected:
    // Steps until a fade runs: the fade, or null after `limit` s.
    eng::TransitionFade* untilFade(double limit) {
        stepUntil([this] { return runningIs<eng::TransitionFade>(); }, limit);
        return dynamic_cast<eng::TransitionFade*>(running());
    }
    // The scene fades into a `Next` screen: the fade starts `after` s past t0 and lasts
    // `duration` s; nothing of the left scene is alive afterwards.
    template <class Next>
    void expectFadeInto(double t0, double after, double duration) {
        eng::TransitionFade* fade = untilFade(after + 1.0);
        ASSERT_NE(fade, nullptr);
        EXPECT_NEAR(now() - t0, after, 3 * frame());
        EXPECT_DOUBLE_EQ(fade->getDuration(), duration);
        ASSERT_TRUE(settle());
        EXPECT_NE(screen<Next>(), nullptr);
        expectOnlyRunningSceneAlive();
    }
    std::string written(const std::string& name) const { return writableDir() + name; }
};

}  // namespace chain
