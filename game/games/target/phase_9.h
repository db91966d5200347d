#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Node.h"
#include "shell/BaseScreen.h"

namespace eng {
class Label;
class ParticleSystem;
class ProgressTimer;
}  // namespace eng
namespace skel {
class SkeletonAnimation;
}

// Level 12, hammer the mouse: four mice pop up in an order of the round's table, then the
// player taps them in that order, each correct tap bringing the big hammer onto that
// mouse. Five sets of three rounds; three wrong taps in a set open the game's own failure
// popup (replay restarts the set, menu leaves); the fifth set ends with a celebration and
// the player leaves by the level button. One scene from the start to the level select.
//
// Every timer is a one-shot or repeating timer on the layer keyed by the member it calls;
// arming a pending member restarts it, and each round start cancels them all. There is no
// touch lock: a tap is refused only while the big hammer moves. The mice are numbered 1 to
// 4 in the order they are built; sets 1 to 5.
//
// The members are split by subject: phase_9.cpp (the build), phase_9_Animations.cpp (what
// the rules call), phase_9_Rounds.cpp (sets, rounds, replay), phase_9_Taps.cpp (the tap
// handler, hits, misses, lives, the popup's buttons); the values are in phase_9_Tables.h.
class phase_9 : public BaseScreen {
  public:
    BASESCREEN_FACTORY(phase_9)

    static constexpr int kMice = 4;
    static constexpr int kSets = 5;
    static constexpr int kRounds = 3;
    static constexpr int kLives = 3;
    // An order number that matches no step: a mouse missed in the current step.
    static constexpr int32_t kMissMark = 5;
    // popupState values.
    static constexpr int32_t kPopupHidden = 1;
    static constexpr int32_t kPopupShown = 2;
    // roundCounters value of a finished set.
    static constexpr int32_t kSetFinished = 4;

    // What a tap on a mouse with order number `order` does while step `step` (1 to 4, or 0
    // with no step flag set) waits for its mouse.
    enum class TapOutcome { Hit, Miss, Nothing };
    static TapOutcome judgeTap(int32_t step, int32_t order);

    // Builds the scene and arms the start of set 1 one second later.
    bool init() override;
    // The tap handler: the hammer busy test, the level button, the popup, the tap rule.
    // Always claims the touch.
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;

    // --- what the timers and the rules call ------------------------------------------
    // Mouse 1, 2, 3, 4 pops up: track 1 plays "Up_Down" once.
    void car1_animation_up(float dt = 0);
    void car1_animation_up1(float dt = 0);
    void car1_animation_up2(float dt = 0);
    void car1_animation_up3(float dt = 0);
    // All four mice idle: "Down_to_UpIdeal", at once replaced by "Idle_EB" looping.
    void ideal_animation(float dt = 0);
    // Mouse 1, 2, 3, 4 is struck: "Hammer_on_Head" once, its pop-up 1 s later.
    void car1_hammser_animation(float dt = 0);
    void car2_hammser_animation(float dt = 0);
    void car3_hammser_animation(float dt = 0);
    void car4_hammser_animation(float dt = 0);
    // The big hammer strikes mouse 1, 2, 3, 4: two "hammer hit.mp3" and the swing; taps
    // are refused while it swings (1.4 s on mouse 1, 1.2 s on the others).
    void hammer_move_go(float dt = 0);
    void hammer_move_go1(float dt = 0);
    void hammer_move_go2(float dt = 0);
    void hammer_move_go3(float dt = 0);
    // A squeak, one of three at random; the four are the same.
    void carerter_partical1(float dt = 0);
    void carerter_partical2(float dt = 0);
    void carerter_partical3(float dt = 0);
    void carerter_partical4(float dt = 0);
    // Arms the tap targets (scale 1.7 R) / disarms them (scale 0: they can't be hit).
    void exter_img_scale1(float dt = 0);
    void exter_img_scale(float dt = 0);
    // The bar one quarter up (the fourth empties it 1.5 s later) / the bar empty.
    void Progress_method(float dt = 0);
    void progressbareset(float dt = 0);
    // The sparkle and sound of a wrong tap.
    void hammer_partical(float dt = 0);
    // The layer's own touch flag off, touchture 2 s later / the flag on, particleOnce 0,
    // the level button shown. The flag gates no tap.
    void touchfalse(float dt = 0);
    void touchture(float dt = 0);
    // Shows the failure popup and disarms the targets.
    void poupup(float dt = 0);
    // The end of the game: the win celebration and "levelNoSeq" raised to 9.
    void complitionpatical(float dt = 0);
    // Armed 5 s after the win; does nothing.
    void navigate_levelScreen(float dt = 0);

    // --- sets and rounds (K = 1 to 5 left to right) ------------------------------------
    // Set starts; init arms scalecomplet, the replay the one of its set.
    void scalecomplet(float dt = 0);
    void scalecomplet1(float dt = 0);
    void scalecomplet2(float dt = 0);
    void scalecomplet3(float dt = 0);
    void scalecomplet4(float dt = 0);
    // Round starts: every pending timer cancelled, the set's next round armed.
    void work_one(float dt = 0);
    void work_one1(float dt = 0);
    void work_one2(float dt = 0);
    void work_one3(float dt = 0);
    void work_one4(float dt = 0);
    // Set-complete celebration of sets 1 to 4, every 0.5 s until the next round start;
    // only the first call after a set end makes its particle.
    void pahse9_partical(float dt = 0);
    void pahse9_partical1(float dt = 0);
    void pahse9_partical2(float dt = 0);
    void pahse9_partical3(float dt = 0);
    // Passage from set 1, 2, 3, 4 to the next.
    void touchflase1(float dt = 0);
    void touchflase2(float dt = 0);
    void touchflase3(float dt = 0);
    void touchflase4(float dt = 0);
    // Parks setCompleteParticle off the screen.
    void careater3move(float dt = 0);

    // --- state read by tests -----------------------------------------------------------
    // mouse, step and set numbers are 1-based; out of range gives 0.
    int32_t getOrderNumber(int mouse) const {
        return inRange(mouse, kMice) ? orderNumbers[mouse - 1] : 0;
    }
    int32_t getStepFlag(int step) const { return inRange(step, kMice) ? stepFlags[step - 1] : 0; }
    int32_t getRoundCounter(int set) const {
        return inRange(set, kSets) ? roundCounters[set - 1] : 0;
    }
    int32_t getMissCount() const { return missCount; }
    int32_t getPopupState() const { return popupState; }
    int32_t getProgressStep() const { return progressStep; }
    int32_t getParticleOnce() const { return particleOnce; }
    bool isLayerTouchEnabled() const { return layerTouchEnabled; }
    // The set whose counter lies between 1 and 3 (the first such), or 0.
    int currentSet() const;
    // The step whose flag is 1, or 0.
    int32_t currentStep() const;

    // Children of the layer (the bar a child of its frame); valid while the screen lives.
    eng::Sprite* getBackground() const { return background; }
    eng::Sprite* getHammer() const { return hammer; }
    eng::Sprite* getTapTarget(int mouse) const { return pick(tapTargets, mouse); }
    skel::SkeletonAnimation* getMouse(int mouse) const { return pick(mice, mouse); }
    eng::Sprite* getTree(int mouse) const { return pick(trees, mouse); }
    eng::Sprite* getTreeFront(int mouse) const { return pick(treeFronts, mouse); }
    eng::Sprite* getGrass(int mouse) const { return pick(grass, mouse); }
    // In the order built: x 950, 900, 850.
    eng::Sprite* getLifeHammer(int i) const { return pick(lifeHammers, i); }
    eng::Label* getSetLabel(int set) const { return pick(setLabels, set); }
    eng::Sprite* getProgressFrame() const { return progressFrame; }
    eng::ProgressTimer* getProgressBar() const { return progressBar; }
    eng::Sprite* getPopupPicture() const { return popupPicture; }
    eng::Sprite* getPopupBackground() const { return popupBackground; }
    eng::Sprite* getReplayButton() const { return replayButton; }
    eng::Sprite* getMenuButton() const { return menuButton; }
    eng::Label* getFailLabel() const { return failLabel; }
    // The particle systems made last; null before the first.
    eng::ParticleSystem* getSetCompleteParticle() const { return setCompleteParticle; }
    eng::ParticleSystem* getMissParticle() const { return missParticle; }
    eng::ParticleSystem* getWinParticle() const { return winParticle; }

  protected:
    phase_9() = default;

  private:
    using Member = void (phase_9::*)(float);
    // The timer members of one set and of one mouse, by duty. Sets 1 to 4 have a
    // celebration and a passage; set 5 has neither (null).
    struct SetMembers {
        Member start, round, celebration, passage;
    };
    struct MouseMembers {
        Member popUp, squeak, headHit, strike;
    };
    static const SetMembers& membersOf(int set);
    static const MouseMembers& membersOfMouse(int mouse);
    static bool inRange(int n, int count) { return n >= 1 && n <= count; }
    template <class T, size_t N>
    static T pick(const std::array<T, N>& items, int n) {
        return inRange(n, static_cast<int>(N)) ? items[n - 1] : nullptr;
    }

    // Build steps.
    void buildPlaces();
    void buildPopup();
    void buildProgress();
    void dressMice();

    // Taps (phase_9_Taps.cpp).
    // The mouse whose armed target holds touchPoint (the lowest number if two do), or 0.
    int tappedMouse() const;
    void tapMouse(int mouse);
    void hit(int mouse, int32_t step);
    void miss(int mouse, int32_t step);
    // A tap during the popup: true when the popup took it.
    bool tapPopup();
    // The popup's parts to scale 0 / and the level button back (scale 1.26 R, shown).
    void hidePopup();
    void closePopup();

    // Animation helpers (phase_9_Animations.cpp).
    void popUp(int mouse);
    void headHit(int mouse);
    void strike(int mouse);
    void squeak();
    eng::ParticleSystem* addParticle(const char* file, const eng::Vec2& position, int z);
    void showLives();

    // Sets and rounds (phase_9_Rounds.cpp).
    void startSet(int set);
    void roundStart(int set);
    void roundEnd(int set);
    void setEnd(int set);
    void celebrateSet(int set);
    void passageFrom(int set);
    void replayRestart();

    // A one-shot timer keyed by the member: re-arming restarts it.
    void arm(Member member, double delay);

    // Game state.
    std::array<int32_t, kMice> orderNumbers{};
    int32_t missCount = 0;
    int32_t popupState = kPopupHidden;
    int32_t progressStep = 1;
    int32_t particleOnce = 0;
    std::array<int32_t, kSets> roundCounters{};
    std::array<int32_t, kMice> stepFlags{};
    // The layer's own touch handling; its taps come through the listener, so it gates none.
    bool layerTouchEnabled = false;

    // Children of the layer; the level button is BaseScreen's levelBtn.
    eng::Sprite* background = nullptr;
    std::array<eng::Sprite*, kMice> trees{};       // behind each mouse, by mouse
    std::array<eng::Sprite*, kMice> treeFronts{};  // in front of each mouse, by mouse
    std::array<eng::Sprite*, kMice> grass{};       // by mouse
    eng::Sprite* hammer = nullptr;
    std::array<eng::Sprite*, kLives> lifeHammers{};
    std::array<eng::Sprite*, kMice> tapTargets{};  // invisible; their boxes are the tap areas
    std::array<skel::SkeletonAnimation*, kMice> mice{};
    eng::Sprite* progressFrame = nullptr;
    eng::ProgressTimer* progressBar = nullptr;  // child of progressFrame
    std::array<eng::Label*, kSets> setLabels{};
    eng::Sprite* popupPicture = nullptr;
    eng::Sprite* popupBackground = nullptr;
    eng::Sprite* replayButton = nullptr;
    eng::Sprite* menuButton = nullptr;
    eng::Label* failLabel = nullptr;
    // The last ones made; earlier ones stay in the layer until the scene goes.
    eng::ParticleSystem* setCompleteParticle = nullptr;
    eng::ParticleSystem* missParticle = nullptr;
    eng::ParticleSystem* winParticle = nullptr;
};
