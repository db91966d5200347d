#pragma once

#include "shell/BaseScreen.h"

namespace eng {
class Label;
}
namespace skel {
class SkeletonAnimation;
}
class MoreAppBTNCommon;

// The title menu: music, spoken title, animated title and character, the music and voice
// switches, the play button to the level select, the privacy-policy link and the
// cross-promotion button. Listener lock family; the back key goes to the Java side.
class MainScreen : public BaseScreen {
public:
    BASESCREEN_FACTORY(MainScreen)

    // Where the privacy-policy label leads (opened in the system browser).
    static const char* const kPrivacyPolicyUrl;

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    // Every 2.5 s: the switches and the play button pulse, one of them late.
    void Button_Effects(float dt = 0);

    // Children of the layer; valid while the screen lives.
    eng::Sprite* getBackground() const { return background; }
    eng::Sprite* getTitle() const { return title; }
    eng::Sprite* getPlayButton() const { return playBtn; }
    eng::Sprite* getVoiceSwitch() const { return vocalBtn; }
    eng::Sprite* getMusicSwitch() const { return soundBtn; }
    eng::Label* getPrivacyLabel() const { return privacyLabel; }
    skel::SkeletonAnimation* getCharacter() const { return character; }

protected:
    MainScreen() = default;

private:
    void toggleMusic();
    void toggleVoice();
    void tapTitle();
    void tapPlay();
    void leaveForLevelScreen();

    eng::Sprite* background = nullptr;
    eng::Sprite* curtain = nullptr;
    eng::Sprite* table = nullptr;
    eng::Sprite* machine = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* playBtn = nullptr;
    eng::Sprite* vocalBtn = nullptr;
    eng::Sprite* soundBtn = nullptr;
    skel::SkeletonAnimation* character = nullptr;
    eng::Label* privacyLabel = nullptr;
    MoreAppBTNCommon* moreApp = nullptr;
};
