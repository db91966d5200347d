#pragma once

#include <string>

#include "shell/BaseScreen.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

// The narrated story of the level in RunningLevel: a panel with the text, the level's voices
// one after another and an OK button that pulses once when the narration is over; then, or
// at a tap on OK, the level-select page is stored in lvl_next and the level's first scene
// comes in through the iris wipe. Listener lock family. A level outside 1 to 12 has no
// story: the screen goes back to the level select.
class IntroductionScreen : public BaseScreen {
public:
    BASESCREEN_FACTORY(IntroductionScreen)

    // Levels that have a story.
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 12;
    // Z-order of the OK button.
    static constexpr int kOkButtonZ = 5;

    // Background and listeners; the level's part comes 1.0 s later. Callers set
    // RunningLevel before creating the screen.
    bool init() override;
    // The panel, text, OK button and narration of RunningLevel (once, 1.0 s after entry).
    void Create_PlayArea(float dt = 0);
    // Moves on without the click sound (the end of the OK pulse, or a caller's request).
    void level_transfer();
    // A tap on OK moves on and returns false; any other touch is claimed and ignored.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;

    // The first scene of `level` (1 to 12), new; null for any other level.
    static eng::Scene* firstSceneOf(int level);
    // The page flags (lvl_next elements 1 and 2) that moving on stores for `level`; false,
    // false for levels without a story.
    static void pageFlagsOf(int level, bool& element1, bool& element2);

    // Null until Create_PlayArea has run. Children of the layer.
    eng::Sprite* getPanel() const { return panel; }
    eng::Sprite* getOkButton() const { return okButton; }
    eng::Label* getStoryLabel() const { return storyLabel; }
    eng::Sprite* getBackground() const { return background; }
    // The story text and the wait before the OK pulse; empty and 0 before Create_PlayArea.
    const std::string& getStoryText() const { return storyText; }
    float getWait() const { return waitTime; }

protected:
    IntroductionScreen() = default;

private:
    // The way out shared by the tap and level_transfer.
    void moveOn(bool tapped);
    // RunningLevel has no story: log and fade back to the level select.
    void leaveUnknownLevel();

    eng::Sprite* background = nullptr;
    eng::Sprite* panel = nullptr;
    eng::Sprite* okButton = nullptr;
    eng::Label* storyLabel = nullptr;
    std::string storyText;
    float waitTime = 0;
};
