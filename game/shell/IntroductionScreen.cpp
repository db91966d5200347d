/*
 * Tells the story of the level in RunningLevel, as text and narration, and then opens that level's
 * first scene. A table holds what differs between levels, and hasStory has to approve a level
 * before the table is read. The backdrop and the listeners are set up at once; the panel, text, OK
 * button and narration follow a second later. A tap on OK and the end of the waiting time both
 * lead to moveOn, which stops sound, actions and timers before it starts the delayed scene change.
 * A level without a story returns to the level select.
 */
#include "shell/IntroductionScreen.h"

#include <vector>

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Label.h"
#include "engine_ext/RoundFadeTransition.h"
#include "games/party/Boat_collectView_inside.h"
#include "games/party/phase_2.h"
#include "games/target/Phase10_ShootView.h"
#include "games/target/Phase2_Can_Shooting_InsideView.h"
#include "games/target/phase6_hitview.h"
#include "games/target/phase_9.h"
#include "levels/cotton_candy/Phase1_Part1.h"
#include "levels/donut/Phase2_Part1.h"
#include "levels/milkshake/Phase3_Part1.h"
#include "levels/popcorn_cupcake/CupCakeView.h"
#include "levels/popcorn_cupcake/PopCorn_View.h"
#include "levels/snow_cone/Phase4_Part1.h"
#include "shell/Level_screen.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"

namespace {

constexpr const char* kTag = "IntroductionScreen";
constexpr const char* kScreenName = "OrchardLanternGala : IntroductionScreen";
constexpr const char* kFont = "Cleopatr_0.ttf";
constexpr double kPlayAreaDelay = 1.0;
constexpr double kMoveOnDelay = 0.3;
constexpr float kWipeTime = 1.0f;
constexpr double kBackFade = 0.1;
// Repeat takes a count, and at 0.6 s a pulse this one would last some 80 years.
constexpr unsigned kPulseForever = 0xFFFFFFFFu;

// One recording and its playing time in seconds.
struct Voice {
    const char* file;
    float length;
};

// One level's entry. Where there are voices, wait equals the sum of their lengths, as in level 1
// with 9.97 + 18.04 = 28.01, so the button begins to pulse as the narration ends. Replacing a
// recording means updating both its length and wait. Levels 11 and 12 have no voices and simply
// wait 27.95 s.
struct Story {
    std::vector<Voice> voices;
    float wait;
    const char* text;
    // At most one of the two flags is set: page2 for levels 5 to 8, page3 for levels 9 to 12,
    // neither for levels 1 to 4.
    bool page2;  // lvl_next element 1
    bool page3;  // lvl_next element 2
    // Holds the factory rather than a scene, so nothing of a level is built until its story is
    // left.
    eng::Scene* (*firstScene)();
};

// Levels 1 to 12, in order.
const Story& story(int level) {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    // The position in the list is the level number: level 9 reads index 8, the can shooting. An
    // entry left out would still compile, moving later levels down and leaving a null firstScene
    // at the end.
    static const Story stories[IntroductionScreen::kLastLevel] = {
        {{{"DONUT MAKING_intro_1.mp3", 9.97f}, {"DONUT MAKING_intro_2.mp3", 18.04f}},
         28.01f,
         "She decided to make donuts for all her guests, so be a donut chef and create different "
         "flavors and also try different shapes.Use professional tools to make, fry and decorate "
         "delicious donuts. Here you can collect all the ingredients, mix them together to create "
         "a yummy mixture and cook your donuts to perfection. Decorate yummy donuts with tasty "
         "icing.",
         false, false, &Phase2_Part1::createScene},
        {{{"Snow Cone Making_intro_1.mp3", 8.43f},
          {"Snow Cone Making_intro_2.mp3", 10.99f},
          {"Snow Cone Making_intro_3.mp3", 13.34f}},
         32.76f,
         "Another item which is there in her party's menu is Snow Cone. Let's help her in making "
         "world's best snow cone for the party. For preparing this cool snow cone take some ice, "
         "then crush the ice in the ice crusher, put snow ice in the bowl and select the beautiful "
         "cone. Now let's fill this snow ice in the cone, make a heart shape and add some tasty "
         "flavors, topping, and decoratives. Let's make this most attractive item from the menu.",
         false, false, &Phase4_Part1::createScene},
        {{{"COTTON CANDY_intro_1.mp3", 10.23f}, {"COTTON CANDY_intro_2.mp3", 8.53f}},
         18.76f,
         "She is throwing a party at her place and she has to prepare lots of items for the "
         "party. Let's begin with Cotton candies by following the instructions, turn colorful "
         "sugar into cotton candies. Serve different flavors of fluffy and sugary cotton candies.",
         false, false, &Phase1_Part1::createScene},
        {{{"ICE COLD Milk-shakes_intro_1.mp3", 9.5f}, {"ICE COLD Milk-shakes_intro_2.mp3", 13.78f}},
         23.28f,
         "The next item on her party's menu is Milk Shake. She wants to make it special for the "
         "carnival party. There are varieties for the fruit selection. You need some ice, knife, "
         "mixture, bowl, milk, ice creams and different toppings and straws. So let's make a "
         "delicious and yummy milkshake for the carnival party.",
         false, false, &Phase3_Part1::createScene},
        {{{"POPCORN_intro_1.mp3", 8.67f}, {"POPCORN_intro_2.mp3", 9.42f}},
         18.09f,
         "There is a crazy carnival party in her house and party without popcorn is incomplete. "
         "So let's help her in making popcorn, for that choose your favorite flavor, choose your "
         "favorite popcorn bucket shape and design, wait for it to pop and then serve it.",
         true, false, &PopCorn_View::createScene},
        {{{"CUPCAKES_intro_1.mp3", 9.24f}, {"CUPCAKES_intro_2.mp3", 18.71f}},
         27.95f,
         "Girl needs some help to prepare some yummy desserts for the guests. So let's help her "
         "in preparing a delicious cupcake like a professional chef. Cup Cake is small but making "
         "the cupcake is not an easy task. You will need lots of ingredients like flour, sugar, "
         "water, eggs, some decorative items, creams, cups and many more. So let's make world's "
         "best cupcakes.",
         true, false, &CupCakeView::createScene},
        {{{"BALLOON VIEW_1.mp3", 10.99f}, {"BALLOON VIEW_2.mp3", 10.26f}},
         21.25f,
         "There is a party in her house, let's decorate the house with different types of "
         "balloons. We need lots of balloons, so we will take help of balloon air pump for "
         "pushing air in it. There are lots of varieties and colors available. So let's help her "
         "for party decoration preparation.",
         true, false, &phase_2::scene},
        {{{"COUNT THE DUCKS_1.mp3", 11.09f}},
         11.09f,
         "There is another fun game of counting the ducks. There is a water tube filled with "
         "water with lots of toy ducks in it. Pick a duck one by one and put it on its shadow.",
         true, false, &Boat_collectView_inside::scene},
        {{{"HIT THE TARGET_1.mp3", 9.89f}},
         9.89f,
         "Let's play the target game.Hit the target with the help of colorful balls. You have "
         "three chances to hit the target. Test your skills by hitting the target.",
         false, true, &Phase2_Can_Shooting_InsideView::scene},
        {{{"Archery_1.mp3", 14.46f}},
         14.46f,
         "Let's check your skills, play an amazing archery game and hit the maximum bullseye to "
         "score the maximum points. The level of difficulty will increase one by one. Make sure "
         "you complete the progress bar.",
         false, true, &phase6_hitview::scene},
        {{},
         27.95f,
         "Let's test your targeting skills. Hit the flying dishes when it reaches the mark with "
         "the help of the gun. In order to win fill the progress bar by hitting the target.",
         false, true, &Phase10_ShootView::scene},
        {{},
         27.95f,
         "Let's play another fun game. Mice will come out of their mice hole one by one in a "
         "specific order. Grab a hammer and smash the mice out of the house in the same order. "
         "But don't forget to fill the progress bar.",
         false, true, &phase_9::scene},
    };
    // There is no range check here; level 0 would read in front of the array, so callers ask
    // hasStory first.
    return stories[level - 1];
}

bool hasStory(int level) {
    return level >= IntroductionScreen::kFirstLevel && level <= IntroductionScreen::kLastLevel;
}

// Takes 0.4 s in all, while the scene change starts after 0.3 s, so the button is still growing
// back when the wipe begins.
eng::ActionInterval* pressEffect() {
    return eng::Sequence::create(eng::ScaleTo::create(0.2, 0.9f), eng::ScaleTo::create(0.2, 1.0f),
                                 nullptr);
}

void fadeToLevelSelect() {
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(kBackFade, Level_screen::createScene()));
}

}  // namespace

// Runs the level's scene factory on each call, so use it when leaving, not as a test of whether a
// level exists.
eng::Scene* IntroductionScreen::firstSceneOf(int level) {
    return hasStory(level) ? story(level).firstScene() : nullptr;
}

// The && asks hasStory first, so an unknown level never indexes the table and gets false for both.
void IntroductionScreen::pageFlagsOf(int level, bool& element1, bool& element2) {
    element1 = hasStory(level) && story(level).page2;
    element2 = hasStory(level) && story(level).page3;
}

bool IntroductionScreen::init() {
    if (!BaseScreen::init()) return false;
    reportScreen(kScreenName);
    hidePromotion();
    demoClass::ZOQPromotion_HideMoreButton();
    addKeyListener(1.0);
    addTouchListener();

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    background = eng::Sprite::create("level_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);

    // Until this fires okButton is null, and isTouched answers false for null, so taps in the
    // first second do nothing.
    scheduleOnce(schedule_selector(IntroductionScreen::Create_PlayArea), kPlayAreaDelay);
    // Together with the layer's 0.8 this gives the backdrop 0.8 * 1.26 = 1.008 of its height,
    // while the panel, button and text are squeezed to 0.8.
    applyTallScreenFit(background, 1.26f);
    return true;
}

void IntroductionScreen::Create_PlayArea(float) {
    // The button marks the play area as built; a second pass would add another panel and start the
    // narration again.
    if (okButton) return;
    if (!hasStory(RunningLevel)) {
        leaveUnknownLevel();
        return;
    }
    const Story& s = story(RunningLevel);
    storyText = s.text;
    waitTime = s.wait;
    // The narration runs on the layer, so stopping the layer's actions cuts it.
    std::vector<eng::FiniteTimeAction*> voices;
    for (const Voice& v : s.voices) voices.push_back(SoundAction::create(v.file, v.length, 0));
    // Levels 11 and 12 reach this with an empty list, and no sequence is made for them.
    if (!voices.empty()) runAction(eng::Sequence::create(voices));

    const float rx = ScreenRatio::RX();
    const float ry = ScreenRatio::RY();
    panel = eng::Sprite::create("IS_Panel.png");
    panel->setPosition(397 * rx, 558 * ry);
    addChild(panel);

    okButton = eng::Sprite::create("IS_OK.png");
    okButton->setPosition(384 * rx, 284 * ry);
    addChild(okButton, kOkButtonZ);
    // The first level_transfer stops the repeat, so the button pulses once.
    eng::ActionInterval* pulse = eng::Sequence::create(
        eng::ScaleTo::create(0.3, 1.1f), eng::ScaleTo::create(0.3, 1.0f),
        eng::CallFunc::create([this]() { level_transfer(); }), nullptr);
    // With no tap the screen moves on by itself after the wait and one pulse: for level 3 that is
    // 18.76 + 0.3 + 0.3 = 19.36 s after the button appears.
    okButton->runAction(eng::Sequence::create(eng::DelayTime::create(waitTime),
                                              eng::Repeat::create(pulse, kPulseForever), nullptr));

    storyLabel = eng::Label::createWithTTF(storyText, kFont, 40, eng::Size(550, 400));
    storyLabel->setTextColor(eng::Color4B(35, 6, 117, 255));
    storyLabel->setPosition(406 * rx, 572 * ry);
    // Makes 40 the largest font size, not a fixed one: a story too long for the 550 by 400 box is
    // drawn smaller until it fits.
    storyLabel->setOverflow(eng::Label::Overflow::SHRINK);
    addChild(storyLabel);
}

// The timed route, called at the end of the button's pulse; false leaves out the button sound.
void IntroductionScreen::level_transfer() { moveOn(false); }

// Replaces the base handler without calling it, so it reads the touch itself before the hit test.
// A touch beside the button is claimed without effect; after a tap on OK, false gives the touch up
// and no move or end follows.
bool IntroductionScreen::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (!isTouched(okButton)) return true;
    moveOn(true);
    return false;
}

// The order matters: stopping effects and actions after the steps below would cut the button
// sound, the press effect and the pending scene change. It is meant to run once, so the pulse is
// stopped and the touch listener switched off, which closes both routes into it.
void IntroductionScreen::moveOn(bool tapped) {
    // On the timed route this ends the repeat that made the call, which would otherwise pulse and
    // call again 0.6 s later.
    if (okButton) okButton->stopAllActions();
    eng::SimpleAudioEngine::getInstance()->stopAllEffects();
    // Silencing the effects ends only the voice now playing; the narration sequence must stop too,
    // or its next voice could start during the delay.
    stopAllActions();
    unscheduleAllCallbacks();
    if (tapped) {
        eng::SimpleAudioEngine::getInstance()->playEffect("other button.mp3", false, 1.0f, 0.0f,
                                                          1.0f);
    }
    if (okButton) okButton->runAction(pressEffect());
    DisableKeyBack();
    DisableTouch();
    demoClass::ZOQPromotion_HideMoreButton();

    runAction(eng::Sequence::create(
        eng::DelayTime::create(kMoveOnDelay), eng::CallFunc::create([]() {
            // Read when the delay ends, not at the tap. The callback captures nothing and relies
            // on globals and static functions alone.
            const int level = RunningLevel;
            eng::Scene* next = firstSceneOf(level);
            if (!next) {
                // Reached through level_transfer with no story: nowhere to go but back.
                eng::logPrint(eng::LogPriority::Error, kTag, "no first scene for level %d", level);
                fadeToLevelSelect();
                return;
            }
            // Written just before leaving, and both are set each time, so values from an earlier
            // level do not linger: level 7 gives true and false, level 2 gives false twice.
            pageFlagsOf(level, lvl_next[1], lvl_next[2]);
            eng::Director::getInstance()->replaceScene(
                RoundFadeTransition::create(kWipeTime, next));
        }),
        nullptr));
}

// Called before the panel, button or narration exist, so there is no sound or action to stop, and
// the fade starts at once without the 0.3 s delay of moveOn.
void IntroductionScreen::leaveUnknownLevel() {
    eng::logPrint(eng::LogPriority::Error, kTag, "no story for level %d, back to the level select",
                  RunningLevel);
    unscheduleAllCallbacks();
    DisableKeyBack();
    DisableTouch();
    fadeToLevelSelect();
}
