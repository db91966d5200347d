#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/MenuItem.h"
#include "shell/BaseScreen.h"

namespace eng {
class Label;
class Layer;
class MenuItemImage;
class Node;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace eng
class ParticleSetup;

// The frame of the carnival games: the hidden "level failed" popup with its levels and replay
// items, the countdown face, the vertical progress bar, the level button's way out and the win
// celebration. Not a base class and no state: each game builds the pieces it uses from its
// initialiser, keeps the nodes it gets back in its own members, and answers the popup in its
// own `level_Fail_Bg`, handing every tag but its replay to onFailPopupItem.
class MiniGameShell {
public:
    // --- fail popup ------------------------------------------------------------------
    static constexpr int kFailPopupZ = 100000;
    static constexpr int kBackgroundTag = 1;  // the touch shield; choosing it does nothing
    static constexpr int kLevelsTag = 2;
    static constexpr int kReplayTag = 3;

    // What differs between the games' popups.
    struct FailPopupLook {
        const char* background =
            "PopUp_Bg.png";   // the shield's picture (skeet: "Complete_PopupBg.png")
        float textSize = 50;  // of "level failed"
    };
    // The popup's nodes; the layer is a child of the game layer and owns the rest.
    struct FailPopup {
        eng::Layer* layer = nullptr;
        eng::MenuItemImage* background = nullptr;  // tag 1, in a menu at (384 RX, 512 RY)
        eng::Sprite* picture = nullptr;            // "Common_Level_Fail_popup.png"
        eng::Label* text = nullptr;                // "level failed"
        eng::MenuItemImage* levels = nullptr;      // tag 2, in a menu at (220 RX + 70, 404 RY)
        eng::MenuItemImage* replay = nullptr;      // tag 3, in a menu at (400 RX + 70, 404 RY)
    };
    // Builds the popup hidden (scale 0, parked at (100000, 100000)) as a child of `game` at
    // z 100000. Each item calls `handler` with itself as the sender. Hidden, its items
    // cannot be hit. A null game builds nothing (logged) and gives an empty record.
    static FailPopup addFailPopup(eng::Node* game, const eng::MenuCallback& handler,
                                  const FailPopupLook& look);
    // With the default look ("PopUp_Bg.png", text size 50).
    static FailPopup addFailPopup(eng::Node* game, const eng::MenuCallback& handler);
    // Moves the popup to the game layer's origin and brings it to scale 1, at once or by a
    // 0.5 s scale action. Nothing hides it again. A shown popup or a null one: nothing.
    static void showFailPopup(eng::Node* popup, bool animated);
    // Whether showFailPopup has been called on it (it stands at the origin).
    static bool isFailPopupShown(const eng::Node* popup);
    // The popup items that are the same in every game, by the sender's tag: 2 (levels) plays
    // the click cue, shows the interstitial and fades in 0.1 s to the level select; 1 (the
    // shield) and any other tag do nothing. Reads nothing but the tag, so any scene's popup
    // may bind it as its items' callback. Nothing while a scene change is pending.
    static void onFailPopupItem(eng::Ref* sender);

    // --- countdown face --------------------------------------------------------------
    struct CountdownLook {
        int faceZ;         // in the game layer
        const char* font;  // of the seconds, size 30, black
        int textZ;         // in the face
    };
    struct Countdown {
        eng::Sprite* face = nullptr;  // "Common_Timer.png", child of the game layer
        eng::Label* text = nullptr;   // child of the face, centred on it
    };
    // The face at (52.544006 RX, 862.4245 RY), scale (RX, RY), showing `seconds`.
    static Countdown addCountdown(eng::Node* game, const CountdownLook& look, int seconds);
    // The text set to the count with "%d". Null: nothing.
    static void showSeconds(eng::Label* text, int seconds);

    // --- progress bar ----------------------------------------------------------------
    struct BarLook {
        int z;               // of the frame in the game layer and of the fill in the frame
        eng::Vec2 midpoint;  // of the fill: (0, 0) in darts, (1, 0) in skeet
    };
    struct ProgressBar {
        eng::Sprite* frame = nullptr;  // "common_progress-bar.png", child of the game layer
        eng::ProgressTimer* fill =
            nullptr;  // over "common_progress-bar-in.png", child of the frame
    };
    // The frame at (50 RX, 512 RY), scale (RX, RY); the fill a bar growing from the bottom
    // up, centred in the frame, at 0 %.
    static ProgressBar addProgressBar(eng::Node* game, const BarLook& look);
    // A score gain: a progress-from-to of `duration` s from the fill's percentage now to
    // that plus `gain` (the timer stops at 100). Null: nothing.
    static void raiseBar(eng::ProgressTimer* fill, float gain, double duration);

    // --- level button, win, progress ---------------------------------------------------
    // How the games' level button leaves (with BaseScreen::tryLevelButton): timers off, the
    // tap cue and effect, the dispatcher off, 0.3 s later the interstitial and a 0.1 s fade
    // to the level select. Sounds and the keyboard listener are left alone.
    static BaseScreen::LevelExit levelExit();
    // The phase-complete burst at the window centre now, and the level button's endless
    // pulse, which invites the player back to the level select. Nulls are skipped.
    static void celebrateWin(ParticleSetup* celebration, eng::Node* levelButton);
    // The games' progress "levelNoSeq" raised to `value` when it holds less (a stored text
    // that is not a number reads as 0), then the store flushed either way.
    static void raiseLevelNoSeq(int value);
    // A scene switch has been asked for and not yet made: touches then do nothing.
    static bool sceneChangePending();

    MiniGameShell() = delete;
};
