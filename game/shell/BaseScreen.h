#pragma once

#include <new>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/input/KeyCode.h"

namespace eng {
class Event;
class EventListenerAcceleration;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Sprite;
class Touch;
struct Acceleration;
}  // namespace eng

class ParticleSetup;

// Gives a screen class its factories: `create()` (the layer or null), `createScene()` and
// `scene()` (a new scene holding one new layer; empty, with a logged error, when `init`
// fails). Put it in the public part of every class derived from BaseScreen. `createScene`
// is kept in the library even where no screen opens the class, so that a desktop run can
// start on any screen (it is not exported).
#define BASESCREEN_FACTORY(Type)                                                   \
    static Type* create() { return BaseScreen::adoptLayer(new (std::nothrow) Type(), #Type); } \
    __attribute__((used)) static ::eng::Scene* createScene() { return BaseScreen::wrapInScene(create()); } \
    static ::eng::Scene* scene() { return createScene(); }

// The skeleton of every screen: factory, listeners, the touch point, the two touch-lock
// families, the level button back to the level select, the once-per-slot voice and the
// rub sound. A screen's init calls the step helpers below in the order its own build needs.
//
// Inside a derived class the members playVocal and playRubSFX hide the toolkit's voice
// channel of the same names: call that one as ::playVocal(node, file).
class BaseScreen : public eng::Layer {
public:
    // Which switch a touch lock turns off.
    enum class TouchLock {
        Listener,    // the screen's own touch listener (EnableTouch / DisableTouch)
        Dispatcher,  // the engine's whole event dispatcher (Touch_Enable / Touch_Disable)
    };

    // What happens to sound when the level button leaves: the screen skeleton stops every
    // effect; the target games leave that to the level select; the party games keep theirs;
    // some scenes stop only their own ids.
    enum class ExitSounds {
        StopAll,   // every effect stopped before the tap cue
        Keep,      // nothing stopped
        StopIds,   // only LevelExit::stopIds stopped (0 and finished ids are harmless)
    };
    // How a screen's level button leaves for the level select. The defaults are the screen
    // skeleton's own way out; each level states where it departs from it.
    struct LevelExit {
        ExitSounds sounds = ExitSounds::StopAll;
        std::vector<unsigned int> stopIds;  // read with ExitSounds::StopIds only
        bool keyListenerOff = true;         // switch the keyboard listener off at the tap
        bool bannerFirst = false;           // the banner is shown before the interstitial
    };
    // Whether a cancelled touch reaches the screen. The engine's default drops it (the claim
    // ends with nothing called); the cooking chains and the can toss take it as a lift.
    enum class CancelledTouch {
        Dropped,
        AsEnded,  // bound to onTouchesEnded
    };

    // Once-flags of playVocal: slots 1 to kVoiceSlots - 1 are guarded, 0 never is.
    static constexpr int kVoiceSlots = 100;
    // Default placement of the level button: (60, 950 + 2.6 * I5_Height), z 100.
    static constexpr float kLevelButtonX = 60.0f;
    static constexpr int kLevelButtonZ = 100;

    ~BaseScreen() override;

    // --- factory ---------------------------------------------------------------------
    // Runs init on a freshly allocated layer: returns it autoreleased, or null (logged,
    // the layer cleaned up and freed) when allocation or init fails.
    template <class T>
    static T* adoptLayer(T* fresh, const char* className) {
        return static_cast<T*>(adopt(fresh, className));
    }
    // A new autoreleased scene holding `layer`; empty when `layer` is null.
    static eng::Scene* wrapInScene(eng::Layer* layer);

    // --- virtual slots ---------------------------------------------------------------
    // Initialises the layer only; screens override it, call it first, then build.
    bool init() override;
    // Tilt handler; bound only by addTiltListener.
    virtual void onAcceleration(eng::Acceleration* acc, eng::Event* event);
    // Does nothing; the main menu and the level select override it.
    virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);
    // Default: reads the touch, handles the level button; always claims.
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    // Default: reads the touch.
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);
    // The opening voice, scheduled by scheduleStartVocal; the default plays nothing.
    virtual void Start_Vocal(float dt = 0);

    // --- listener lock ---------------------------------------------------------------
    // Switch the touch listener on / off; nothing without one.
    void EnableTouch(float dt = 0);
    void DisableTouch();
    // Switch the keyboard listener on / off; nothing without one.
    void EnableKeyBack(float dt = 0);
    void DisableKeyBack();

    // --- dispatcher lock -------------------------------------------------------------
    // Switch the engine's event dispatcher on / off.
    void Touch_Enable(float dt = 0);
    void Touch_Disable();
    // Creates, binds and adds the keyboard listener (once; later calls only enable it).
    void EnabledKeyBack(float dt = 0);

    // --- both families ---------------------------------------------------------------
    // Locks touch for t s through the family's switch; replaces a pending re-enable.
    void Touch_Method(float t);
    // A dragged item let go in the wrong place: lock 0.5 s, ease home in 0.45 s, z 1.
    // A null sprite only locks.
    void Touch_End_MovingSprite(eng::Sprite* sprite, const eng::Vec2& home);
    // Hide / show the level button (and, in overrides, the screen's other top buttons).
    virtual void hideUI();
    virtual void showUI();
    // A voice played at most once per non-zero slot; each accepted call cuts the previous
    // voice. A slot outside 0..kVoiceSlots-1 plays unguarded (logged).
    void playVocal(const std::string& file, int slot);
    // A rub sound at most once per 0.5 s; each accepted call cuts the previous one.
    void playRubSFX(const std::string& file);
    // Opens the rub gate again.
    void reSetIsRub(float dt = 0);

    // --- touches ---------------------------------------------------------------------
    // View point -> GL -> this layer's space; stored as touchPoint and returned.
    eng::Vec2 readTouch(eng::Touch* touch);
    // Whether the item's bounding box (in its parent's space) contains touchPoint. Meant
    // for direct children of the layer. False for null.
    bool isTouched(const eng::Node* item) const;

    // --- level button ----------------------------------------------------------------
    // "level_btn.png", plain sprite (no ratio scaling), added at `position` and `z`.
    // Replaces an earlier one. Owned by the layer.
    eng::Sprite* addLevelButton(const eng::Vec2& position, int z = kLevelButtonZ);
    // At the default position (60, 950 + 2.6 * I5_Height).
    eng::Sprite* addLevelButton();
    // When touchPoint lies on the level button: leaves for the level select (below) and
    // returns true. False without a button.
    bool tryLevelButton();
    bool tryLevelButton(const LevelExit& exit);
    // The level button's way out, taken once: timers off, sound as `exit` says, tap cue and
    // effect on the button, key listener (unless kept) and dispatcher off, and 0.3 s later
    // the banner when asked, the interstitial and a 0.1 s fade to the level select.
    void levelButtonAction();
    void levelButtonAction(const LevelExit& exit);
    // Whether the level button's way out has been taken.
    bool isLeaving() const { return leaving_; }

    // --- state read by screens and tests ---------------------------------------------
    TouchLock getTouchLock() const { return touchLock_; }
    // Null until created. Owned by the dispatcher.
    eng::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }
    eng::EventListenerKeyboard* getKeyListener() const { return keyListener; }
    eng::Sprite* getLevelButton() const { return levelBtn; }
    ParticleSetup* getCelebration() const { return celebration; }
    const eng::Vec2& getTouchPoint() const { return touchPoint; }

protected:
    explicit BaseScreen(TouchLock family = TouchLock::Listener);

    // --- init steps, in the order of a screen's build --------------------------------
    // GoogleAnalytics::sendScreen with the screen's name.
    void reportScreen(const std::string& name);
    // Home-screen promotion off, then the (inert) more-button hide.
    void hidePromotion();
    // Listener family: keyboard listener bound to onKeyReleased, added switched off,
    // EnableKeyBack scheduled once after `enableAfter` s.
    void addKeyListener(double enableAfter = 1.0);
    // Dispatcher family: EnabledKeyBack scheduled once after `delay` s.
    void scheduleEnabledKeyBack(double delay = 3.0);
    // Acceleration listener bound to onAcceleration; the accelerometer switched off.
    void addTiltListener();
    // One-by-one touch listener bound to the three handlers; not swallowing by default.
    // With CancelledTouch::AsEnded a cancelled touch calls onTouchesEnded.
    void addTouchListener(bool swallow = false, CancelledTouch cancelled = CancelledTouch::Dropped);
    // A new ParticleSetup added at `z` (stored in celebration); null if it fails.
    ParticleSetup* addCelebrationLayer(int z = 100);
    // Start_Vocal once after `delay` s.
    void scheduleStartVocal(double delay = 1.0);
    // With isIphone5: the layer's vertical scale 0.8, the background's `backgroundScaleY`.
    void applyTallScreenFit(eng::Node* background, float backgroundScaleY = 1.25f);

    eng::EventListenerKeyboard* keyListener = nullptr;           // owned by the dispatcher
    eng::EventListenerTouchOneByOne* touchListener = nullptr;    // owned by the dispatcher
    eng::EventListenerAcceleration* accelListener = nullptr;     // owned by the dispatcher
    ParticleSetup* celebration = nullptr;                        // child of the layer
    eng::Sprite* levelBtn = nullptr;                             // child of the layer
    eng::Vec2 touchPoint;
    unsigned int vocalId = 0;
    bool vocalPlayed[kVoiceSlots] = {};
    bool rubGate = false;  // true while closed
    unsigned int rubSoundId = 0;

private:
    static eng::Layer* adopt(BaseScreen* fresh, const char* className);

    TouchLock touchLock_;
    bool leaving_ = false;  // the level button has started the one way out
};
