#pragma once

#include "shell/BaseScreen.h"

class MoreAppBTNCommon;

// The level select: twelve level buttons on three pages of four, page arrows, home and
// the cross-promotion button. Listener lock family; the back key returns to the main menu.
class Level_screen : public BaseScreen {
public:
    BASESCREEN_FACTORY(Level_screen)

    static constexpr int kLevels = 12;
    static constexpr int kPerPage = 4;
    // Arrow opacities: only 255 takes taps.
    static constexpr int kArrowActive = 255;
    static constexpr int kArrowInactive = 150;
    static constexpr int kArrowReachedLast = 155;

    bool init() override;
    // 1 s after entry: the banner.
    void Start_Vocal(float dt = 0) override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // The page shown, 1 to 3.
    int getPage() const { return page; }
    // Level buttons 1 to 12; null outside. Children of the layer.
    eng::Sprite* getLevelButton(int level) const;
    eng::Sprite* getNextArrow() const { return nextArrow; }
    eng::Sprite* getPrevArrow() const { return prevArrow; }
    eng::Sprite* getHomeButton() const { return homeBtn; }
    eng::Sprite* getBackground() const { return background; }

protected:
    Level_screen() = default;

private:
    bool isIdle() const;
    void showPage(int newPage, bool animate);
    void turnPage(bool forward);
    void pickLevel(int level);
    void goHome();

    eng::Sprite* background = nullptr;
    eng::Sprite* panel = nullptr;
    eng::Sprite* levelButtons[kLevels + 1] = {};  // index 1 to 12
    eng::Sprite* nextArrow = nullptr;
    eng::Sprite* prevArrow = nullptr;
    eng::Sprite* homeBtn = nullptr;
    MoreAppBTNCommon* moreApp = nullptr;
    int page = 1;
};
