#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/render/Label.h"
#include "shell/MainScreen.h"
#include "tests/game/shell/BaseScreenTestKit.h"

namespace {

// The main menu with an application registered, as in the app: the privacy label hands its
// address to the application, which opens the system browser.
class PrivacyLinkTest : public sh2::ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        eng::Application::resetOpenURL();
        eng::Application::setOpenURLListener(
            [this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        eng::Application::resetOpenURL();
        ScreenFixture::TearDown();
    }

    eng::Application app;
    std::vector<std::string> opened;
};

TEST_F(PrivacyLinkTest, TheLabelOpensThePageThroughTheApplicationOncePerTap) {
    runScene(MainScreen::createScene());
    MainScreen* s = screen<MainScreen>();
    ASSERT_NE(s, nullptr);
    advance(2.0);
    audio()->clearEvents();
    clearCalls();

    tapNode(s->getPrivacyLabel());
    ASSERT_EQ(opened, std::vector<std::string>{MainScreen::kPrivacyPolicyUrl});
    EXPECT_EQ(eng::Application::getLastOpenedURL(), MainScreen::kPrivacyPolicyUrl);
    EXPECT_EQ(std::string(MainScreen::kPrivacyPolicyUrl).rfind("https://", 0), 0u);

    // Nothing else: no sound, no Java call, no busy time, no scene change.
    EXPECT_TRUE(events(eng::AudioEvent::Kind::PlayEffect).empty());
    EXPECT_TRUE(javaCalls().empty());
    EXPECT_EQ(s->getBackground()->getNumberOfRunningActions(), 0u);
    frames(1);
    EXPECT_EQ(director()->getNextScene(), nullptr);
    EXPECT_EQ(screen<MainScreen>(), s);

    // Each tap asks again; a tap beside the label does not.
    tapNode(s->getPrivacyLabel());
    tap(700, 100);
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
