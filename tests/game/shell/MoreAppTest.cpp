#include <cstdio>
#include <string>

#include "IntroFixture.h"
#include "app/BridgeState.h"
#include "engine/core/Sprite.h"
#include "shell/MoreAppBTNCommon.h"

namespace {

using sh3::HostLayer;

class MoreAppTest : public sh3::IntroFixture {
protected:
    // A screen that adds the button layer at z 1 and places the button, as the menus do.
    MoreAppBTNCommon* addButtonLayer() {
        host = runHost();
        MoreAppBTNCommon* layer = MoreAppBTNCommon::create();
        EXPECT_NE(layer, nullptr);
        host->addChild(layer, 1);
        layer->setButtonPosition(kSpot);
        frames(1);
        return layer;
    }
    // A tap where the owner placed the button.
    void tapSpot() {
        const eng::Vec2 v = director()->convertToUI(kSpot);
        tap(v.x, v.y);
    }
    size_t clicks() const { return callsOf("MoreAppBTNOnClickListenerF").size(); }
    // A picture in the writable folder, as the Java side stores them.
    std::string javaPicture(const std::string& name, int w, int h) {
        const std::string path = writableDir() + name;
        EXPECT_TRUE(writePng(path, w, h, eng::Color4B(10, 200, 10, 255)));
        return path;
    }

    static inline const eng::Vec2 kSpot{703, 170};
    HostLayer* host = nullptr;
};

TEST_F(MoreAppTest, StartsHiddenWithThePromotionPopupOff) {
    MoreAppBTNCommon* layer = addButtonLayer();
    eng::Sprite* button = layer->getButton();
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(button->getContentSize(), eng::Size(0, 0));
    EXPECT_EQ(button->getLocalZOrder(), MoreAppBTNCommon::kButtonZ);
    EXPECT_EQ(callsOf("mainScreenFalse").size(), 1u);
    EXPECT_TRUE(callsOf("mainScreenTrue").empty());
}

// Until the Java side has allowed the button and its picture exists, the button has no
// picture and zero-size bounds, so taps on its place never reach the Java side.
TEST_F(MoreAppTest, StaysHiddenUntilBothGlobalsAreSetAndTheFileExists) {
    struct Case {
        const char* name;
        bool allowed;
        bool pathGiven;
        bool fileExists;
    };
    const Case cases[] = {
        {"picture there, not allowed", false, true, true},
        {"allowed, no path", true, false, false},
        {"allowed, path to a missing file", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetBridgeState();
        clearCalls();
        const std::string path = writableDir() + "more_hidden.png";
        if (c.fileExists) javaPicture("more_hidden.png", 120, 90);
        isMoreAppShowFromService = c.allowed;
        if (c.pathGiven) MoreAppPath = path;
        MoreAppBTNCommon* layer = addButtonLayer();
        frames(30);
        EXPECT_FALSE(layer->getButton()->isVisible());
        EXPECT_EQ(layer->getButton()->getContentSize(), eng::Size(0, 0));
        tapSpot();
        EXPECT_EQ(clicks(), 0u);
        EXPECT_EQ(host->touches, 1);  // the screen's own listener still gets it
        std::remove(path.c_str());
    }
}

TEST_F(MoreAppTest, AppearsOnTheFirstFrameAfterThePictureExistsAndThenStopsPolling) {
    MoreAppBTNCommon* layer = addButtonLayer();
    isMoreAppShowFromService = true;  // the flag comes before the path
    frames(5);
    MoreAppPath = writableDir() + "more_btn.png";
    frames(5);
    EXPECT_FALSE(layer->getButton()->isVisible());

    javaPicture("more_btn.png", 120, 90);
    frames(1);
    eng::Sprite* button = layer->getButton();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getContentSize(), eng::Size(120, 90));
    EXPECT_EQ(button->getPosition(), kSpot);

    // Shown for good: a new picture, or the switch going off, changes nothing.
    MoreAppPath = javaPicture("other_btn.png", 60, 60);
    frames(5);
    EXPECT_EQ(button->getContentSize(), eng::Size(120, 90));
    isMoreAppShowFromService = false;
    frames(5);
    EXPECT_TRUE(button->isVisible());
}

TEST_F(MoreAppTest, EachTapOnTheShownButtonReportsOneClickAndReachesTheScreenToo) {
    MoreAppBTNCommon* layer = addButtonLayer();
    isMoreAppShowFromService = true;
    MoreAppPath = javaPicture("more_btn.png", 120, 90);
    frames(1);
    ASSERT_TRUE(layer->getButton()->isVisible());
    clearCalls();

    tapSpot();
    frames(1);
    tapSpot();
    const auto c = callsOf("MoreAppBTNOnClickListenerF");
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].classPath, "org/ludora/game/AppActivity");
    EXPECT_EQ(logCount("imgMoreAppBTN Touch"), 2u);
    EXPECT_EQ(logCount("703.000000,170.000000"), 2u);  // the end of each tap
    EXPECT_EQ(host->touches, 2);

    // Beside the button: nothing for the Java side.
    const eng::Vec2 v = director()->convertToUI(kSpot + eng::Vec2(-100, 0));
    tap(v.x, v.y);
    EXPECT_EQ(clicks(), 2u);
}

}  // namespace
