/*
 * Builds the machine scene's nodes and readies them again between rounds, while the touch handlers
 * drive the play. Create_PlayArea lays out the popup, list, spoons, stick and stick panel up
 * front, many of them parked, hidden or transparent; the machine waits for MachineCreate because
 * its pictures depend on the player's choice. From then on a round's progress is kept in node
 * properties as well as in fields: tags and opacities tell the handlers which step is open.
 * ResetView restores the machine's and the list's share of that state, so these values and the
 * handlers' tests must change together.
 */
#include "levels/cotton_candy/Phase1_Part1.h"

#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/platform/SimpleAudioEngine.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScrollView.h"
#include "levels/cotton_candy/Phase1_Part1_Machines.h"
#include "levels/cotton_candy/Phase1_Part2.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundAction.h"
#include "toolkit/SpriteFactory.h"

namespace {

using cotton_candy::kMachines;
using cotton_candy::MachinePart;

constexpr float kParked = 100000.0f;
constexpr float kListHeight = 427;
constexpr float kListWidth = 1500;
constexpr float kSlotX0 = 91;
constexpr float kSlotStep = 186;
constexpr double kScrollAfter = 1.0;
constexpr float kBuildLock = 1.6f;

// The scene's praise voices: "great.mp3" in lower case at index 3.
const char* const kPraise[9] = {
    "Nice.mp3",          "Good job.mp3", "good.mp3",      "great.mp3", "Great work.mp3",
    "Fantastic job.mp3", "Welldone.mp3", "Wonderful.mp3", "wow.mp3",
};

PartScene::Values row() {
    PartScene::Values v;
    v.className = "Phase1_Part1";
    v.lowerHintZ = 10;
    v.levelButtonZ = 9;
    v.openingVoice = "Choose your favourite cotton candy machine.mp3";
    v.voiceDelay = 1.0;
    v.nextAtStart = PartScene::NextButton::HiddenTagged;
    v.updateAtInit = false;
    v.fadeToNext = 0.6;
    v.praiseVoices = kPraise;
    return v;
}

// Slots are evenly spaced in list space: slot 0 is at 91 and slot 7 at 91 + 7 * 186 = 1393, which
// keeps the last one inside the 1500 wide content.
float slotX(int slot) {
    return kSlotX0 + kSlotStep * float(slot);
}

}  // namespace

Phase1_Part1::Phase1_Part1() : PartScene(row()) {}

eng::Sprite* Phase1_Part1::createBackground() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return createSprite(this, "ph1_bg.png", win.width / 2, win.height / 2);
}

eng::Scene* Phase1_Part1::nextPartScene() {
    return Phase1_Part2::createScene();
}

// --- build ---------------------------------------------------------------------------------

void Phase1_Part1::Create_PlayArea() {
    buildMachinePopup();
    Touch_Method(kBuildLock);
    buildFlavourList();
    buildSpoonsAndStick();
    buildStickPanel();
}

// The buttons start off the sides and slide inwards: -690 + 900 = 210 for machine 1 and 1458 - 900
// = 558 for machine 2. A new start position needs a matching slide.
void Phase1_Part1::buildMachinePopup() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    popupBackdrop = createSprite(this, "Complete_PopupBg.png", win.width / 2, win.height / 2, 10);
    const float startX[2] = {-690, 1458};
    const float slide[2] = {900, -900};
    for (int i = 0; i < 2; ++i) {
        machineButtons[i] =
            createSprite(this, "common_round_img.png", startX[i], win.height / 2, 10);
        const eng::Size s = machineButtons[i]->getContentSize();
        machinePictures[i] =
            createSprite(machineButtons[i], assetName("ph1_part1_selectionitem_%d.png", i + 1),
                         s.width / 2, s.height / 2);
        machineButtons[i]->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.3),
            eng::EaseBackOut::create(eng::MoveBy::create(0.7, eng::Vec2(slide[i], 0))), nullptr));
    }
    choosingMachine = true;
    runAction(eng::Sequence::create(eng::DelayTime::create(0.4),
                                    SoundAction::create("pop up Window open.mp3", 0.39f, 0),
                                    nullptr));
    auto* wobble = eng::Sequence::create(eng::RotateTo::create(0.2, -5.0f),
                                         eng::RotateTo::create(0.2, 5.0f), nullptr);
    // The wobble runs on the picture and starts at 1.0, when the slide (0.3 + 0.7) is over.
    // tryMachineChoice refuses a button with running actions, so a wobble on the button itself
    // would block the tap.
    machinePictures[1]->runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                                        eng::Repeat::create(wobble, 3),
                                                        eng::RotateTo::create(0.2, 0.0f), nullptr));
}

void Phase1_Part1::buildFlavourList() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    flavourList = eng::ScrollView::create(eng::Size(win.width, kListHeight));
    flavourList->setPosition(kParked, kParked);
    flavourList->setDirection(eng::ScrollView::Direction::HORIZONTAL);
    flavourList->setBounceable(false);
    // onTouchesEnded picks flavours from touches that land on the list, so the list must not keep
    // them to itself.
    flavourList->setSwallowTouches(false);
    flavourList->setTouchEnabled(false);
    addChild(flavourList);
    listContent = eng::Layer::create();
    listContent->setContentSize(eng::Size(kListWidth, kListHeight));
    flavourList->addChild(listContent);
    flavourList->setContentSize(eng::Size(kListWidth, kListHeight));
    flavourList->getContainer()->setPositionX(0);

    eng::Sprite* left = createSprite(listContent, "ph1_panel_Use.png", 0, 301);
    left->setAnchorPoint(eng::Vec2(0, 0.5f));
    eng::Sprite* right = createSprite(listContent, "ph1_panel_Use.png", kListWidth, 301);
    right->setAnchorPoint(eng::Vec2(1, 0.5f));
    for (int i = 0; i < kFlavours; ++i) {
        const float x = slotX(i);
        createSprite(listContent, "ph2_panel_fla..back.png", x, 355);
        slotItems[i] =
            createSprite(listContent, assetName("ph2_ScrollInItem_%d.png", i + 1), x - 2, 354);
        slotIcons[i] =
            createSprite(listContent, assetName("ph2_IconScroll_%d.png", i + 1), x - 2, 221, 20);
        slotIcons[i]->setScale(0.85f);
        slotParticles[i] =
            AddParticle(listContent, "horse.plist", eng::Vec2(x, 318), true, false, 0);
        slotParticles[i]->setScale(0.68f, 1.22f);
        slotLids[i] = createSprite(listContent, "ph1_panel_Close.png", x, 411);
    }
    listSpoon = createSprite(listContent, "ph1_part1spoon.png", slotItems[0]->getPositionX() + 60,
                             slotItems[0]->getPositionY() + 50);
    listSpoonInside = createSprite(listSpoon, "Ph1_Part1_SpoonInside_1.png", 54, 45);
    listSpoonInside->setRotation(-18);
    listSpoonInside->setOpacity(0);
    listSpoon->setVisible(false);
    // The tag is the round's step: 0 lets a flavour be picked, 1 lets the filled spoon be lifted,
    // 2 means it has been poured. ResetView returns it to 0.
    listSpoon->setTag(0);
    scheduleOnce(schedule_selector(Phase1_Part1::scrollEnable), kScrollAfter);
}

void Phase1_Part1::buildSpoonsAndStick() {
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    carriedSpoon = createSprite(this, "ph1_part1spoon.png", kParked, kParked, 20);
    carriedSpoonInside = createSprite(carriedSpoon, "Ph1_Part1_SpoonInside_1.png", 54, 45, 20);
    carriedSpoonInside->setRotation(-18);
    carriedSpoonInside->setOpacity(0);
    spoonParticle =
        AddParticle(carriedSpoon, "FLourparti.plist", eng::Vec2(12, 12), false, false, 10000);
    spoonParticle->setVisible(false);

    stick = createSprite(this, "Ph1_Part1_StickUse_1.png", 590 * rx, 524 * ry, 5);
    stick->setVisible(false);
    stick->setTag(0);
    const eng::Size s = stick->getContentSize();
    const float rise[kLayers] = {-100, -50, 0};
    for (int k = 0; k < kLayers; ++k) {
        cottonLayers[k] =
            createSprite(stick, assetName("ph1_part1_cottoncon_onstick_%d.png", k + 1), s.width / 2,
                         s.height + rise[k]);
        cottonLayers[k]->setAnchorPoint(eng::Vec2(0.5f, 0));
        cottonLayers[k]->setScale(0.82f);
        cottonLayers[k]->setOpacity(0);
    }
}

void Phase1_Part1::buildStickPanel() {
    stickPanel = eng::Layer::create();
    // The extra 900 down is the distance that stage 1 of actOnStage moves the panel up; the two
    // must match.
    stickPanel->setPosition(0, -2.6f * I5_Height - 900);
    addChild(stickPanel, 4);
    stickPanelFrame = createSprite(stickPanel, "CommonPanel.png", 384, 226, 4);
    stickNextArrow = createSprite(stickPanel, "CommonPanel_Next.png", 733, 239, 4);
    stickPrevArrow = createSprite(stickPanel, "CommonPanel_Previous.png", 35, 239, 4);
    stickNextArrow->setOpacity(255);
    // Opacity doubles as the arrow's state: tryStickPanel accepts only 255, so 150 both dims and
    // disables it. The panel opens on page 0, which has no page before it.
    stickPrevArrow->setOpacity(150);
    stickMarker = createSprite(stickPanel, "CommonSelectedItem.png", kParked, kParked, 4);
    // Three pages share five places: thumbs 1, 6 and 11 sit at x 128, thumbs 5, 10 and 15 at 640.
    // Scale 0 hides the later pages and also shrinks the bounding boxes that the tap test uses.
    for (int n = 1; n <= kSticks; ++n) {
        eng::Sprite* thumb = createSprite(stickPanel, assetName("Ph1_Part1_StickThumb_%d.png", n),
                                          128.0f * float((n - 1) % 5 + 1), 242, 4);
        thumb->setTag(0);
        if (n > 5) thumb->setScale(0);
        stickThumbs[n - 1] = thumb;
    }
}

// A second call, or a kind other than 1 or 2, returns before machineKind changes, so the
// kMachines[machineKind - 1] lookups elsewhere stay in range.
void Phase1_Part1::MachineCreate(int kind) {
    if (machineLayer || (kind != 1 && kind != 2)) return;
    machineKind = kind;
    const cotton_candy::Machine& m = kMachines[kind - 1];
    machineLayer = eng::Layer::create();
    machineLayer->setScale(0.8f);
    machineLayer->setPosition(-150, 195);
    addChild(machineLayer);
    const float rx = ScreenRatio::RX(), ry = ScreenRatio::RY();
    auto build = [this](const MachinePart& part, const eng::Vec2& at) -> eng::Sprite* {
        if (!part.file) return nullptr;
        eng::Sprite* sprite = createSprite(machineLayer, part.file, at);
        if (part.scale != 1) sprite->setScale(part.scale);
        if (part.transparent) sprite->setOpacity(0);
        return sprite;
    };
    build(m.shadow, eng::Vec2(m.shadow.at.x * rx, m.shadow.at.y * ry));
    // Parts are added from back to front, with the spinner and the flavours between bowlBack and
    // bowlFront, so that they appear inside the bowl.
    for (const MachinePart* part : {&m.wheelBack, &m.body, &m.wheelFront, &m.bowlBack})
        build(*part, part->at);
    spinner = build(m.spinner, m.spinner.at);
    flavourStill = build(m.flavourStill, m.flavourStill.at);
    flavourSpinning = build(m.flavourSpinning, m.flavourSpinning.at);
    build(m.bowlFront, m.bowlFront.at);
    machineSwitch = build(m.switchButton, m.switchButton.at);
    pointAtSwitch();
}

// The switch sits in the scaled and shifted machine layer, while the hand's place is given in
// scene space, hence the trip through world space. Without a hint or a switch there is nothing to
// point at.
void Phase1_Part1::pointAtSwitch() {
    if (!hintUpper || !machineSwitch) return;
    const eng::Vec2 at =
        convertToNodeSpace(machineLayer->convertToWorldSpace(machineSwitch->getPosition()));
    hintUpper->ShowTapHintHand(at + eng::Vec2(-9, 9), 0, 2.0f);
}

// --- rounds --------------------------------------------------------------------------------

void Phase1_Part1::ScorllEntry(float) {
    eng::Node* container = flavourList->getContainer();
    // Starts 1400 to the left and moves back by 1400, so each entry ends at container x 0 with
    // slot 0 at the left, wherever the last round's scrolling stopped.
    container->setPositionX(-1400);
    container->runAction(eng::MoveBy::create(1.0, eng::Vec2(1400, 0)));
    flavourList->setPosition(0, float(I5_Height) + 600);
    // Scrolling during the slide would compete with the MoveBy for the container's position;
    // scrollEnable lifts this after 1.0 second, the length of the slide.
    flavourList->setTouchEnabled(false);
    scheduleOnce(schedule_selector(Phase1_Part1::scrollEnable), kScrollAfter);
}

void Phase1_Part1::scrollEnable(float) {
    flavourList->setTouchEnabled(true);
}

void Phase1_Part1::parkList() {
    flavourList->setPosition(kParked, kParked);
}

void Phase1_Part1::Entry_Sound(float) {
    playVocal("switch it on.mp3", 0);
}

void Phase1_Part1::stopVoice() {
    eng::SimpleAudioEngine::getInstance()->stopEffect(vocalId);
}

// Runs at stages 3 and 5, after a layer is finished, and undoes what the round's switch, pick and
// pour left behind. The stick's layers are left alone, as the candy builds up over the rounds.
void Phase1_Part1::ResetView() {
    eng::SimpleAudioEngine::getInstance()->stopEffect(machineSoundId);
    const cotton_candy::Machine& m = kMachines[machineKind - 1];
    if (machineSwitch) machineSwitch->setTexture(m.switchButton.file);
    if (flavourStill) flavourStill->setOpacity(0);
    if (flavourSpinning) flavourSpinning->setOpacity(0);
    for (int i = 0; i < kFlavours; ++i) {
        slotLids[i]->setTexture("ph1_panel_Close.png");
        slotParticles[i]->stopSystem();
    }
    listSpoonInside->setOpacity(0);
    listSpoon->setTag(0);
    // trySwitch requires 255 and leaves 254 behind, so without this line the next round could not
    // start.
    if (machineSwitch) machineSwitch->setOpacity(255);
    if (spinner) spinner->stopAllActions();
    pointAtSwitch();
    scheduleOnce(schedule_selector(Phase1_Part1::Entry_Sound), 1.0);
}
