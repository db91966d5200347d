#include "levels/popcorn_cupcake/PopCorn_View.h"

#include <iterator>
#include <string>

#include "app/GameState.h"
#include "app/demoClass.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "levels/chain/FinishPieces.h"
#include "shell/FramedLayout.h"
#include "toolkit/AssetName.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ScreenRatio.h"
#include "toolkit/SoundCues.h"
#include "toolkit/SpriteFactory.h"

using namespace popcorn_tables;

namespace {

constexpr const char* kScreenName = "HazeltonMoonlitSlumberFete : PopCorn_View";
constexpr int kFrameButtonZ = 9;
constexpr double kOpeningVoiceAfter = 0.7;
constexpr double kEntrySoundAfter = 7.0;
constexpr double kKeyBackAfter = 2.0;
constexpr double kPanelDelay = 1.0;
constexpr double kPanelSlide = 1.0;

// A plain engine sprite, added at z.
eng::Sprite* plainSprite(eng::Node* parent, const char* file, const Point& p, int z) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(at(p));
    parent->addChild(sprite, z);
    return sprite;
}

// The centre of a sprite's content, where its inner pictures stand.
eng::Vec2 centreOf(const eng::Sprite* sprite) {
    const eng::Size s = sprite->getContentSize();
    return eng::Vec2(s.width / 2, s.height / 2);
}

}  // namespace

// --- build ---------------------------------------------------------------------------------

bool PopCorn_View::init() {
    if (!BaseScreen::init()) return false;
    reportScreen(kScreenName);
    demoClass::ZOQPromotion_HideMoreButton();

    scoopVoicePlayed = false;
    selectedFlavour = 1;
    selectedBox = 1;
    popcorn_flag = 2;
    cupcake_flag = 0;

    background = plainSprite(this, "Bowl_view_Bg.png", kBackground, 0);
    machineLayer = eng::Layer::create();
    addChild(machineLayer);
    addLevelButton(FramedLayout::levelButtonPosition(), kFrameButtonZ);
    buildMachine();
    buildBowl();
    buildBoxAndSpoon();
    buildFlavourPanel();
    buildBoxPanel();
    if ((hintLayer = HintAnimation::create())) addChild(hintLayer, kHintZ);

    scheduleStartVocal(kOpeningVoiceAfter);
    scheduleOnce(schedule_selector(PopCorn_View::Entry_Sound), kEntrySoundAfter);
    addKeyListener(kKeyBackAfter);
    addTouchListener(false, CancelledTouch::AsEnded);
    FramedLayout::apply(this, {background}, {levelBtn});
    buildFinish();
    return true;
}

void PopCorn_View::buildMachine() {
    eng::Sprite* made[std::size(kMachinePictures)] = {};
    for (size_t i = 0; i < std::size(kMachinePictures); ++i) {
        const MachinePicture& m = kMachinePictures[i];
        made[i] = createSprite(machineLayer, m.file, at(m.at), m.z);
        if (m.scaleX != 0) made[i]->setScale(m.scaleX, m.scaleY);
    }
    machineSwitch = made[kMachineSwitch];
    vessel = made[kVessel];
    frontMirror = made[kFrontMirror];
}

void PopCorn_View::buildBowl() {
    plate = createSprite(this, "PV_Plate.png", at(kPlate));
    bowlShadow = createSprite(this, "PV_Shadow.png", at(kBowlShadow));
    bowlShadow->setScale(kBowlShadowScale);
    bowlShadow->setVisible(false);
    bowl = createSprite(this, "PV_Bowl.png", at(kBowlStart));
    const eng::Vec2 mid = centreOf(bowl);
    bowlFlavour = createSprite(bowl, assetName("PV_Flavour_%d.png", selectedFlavour), mid);
    createSprite(bowl, "PV_Bowl1.png", mid);
    bowlFlavourTag = createSprite(bowl, assetName("PV_Flavour_Tag_%d.png", selectedFlavour), mid);

    usedBowl = createSprite(machineLayer, "PV_Use_Bowl.png", at(kUsedBowl), kMachineBackZ);
    cornPour = createSprite(machineLayer, assetName("PV_corn_%d_1.png", selectedFlavour),
                            at(kCornPour), kMachineBackZ);
    cornBowlTag = createSprite(machineLayer, assetName("PV_corn_bowl_tag_%d.png", selectedFlavour),
                               at(kCornBowlTag), kMachineBackZ);
    for (eng::Sprite* s : {usedBowl, cornPour, cornBowlTag}) s->setVisible(false);
}

void PopCorn_View::buildBoxAndSpoon() {
    boxHolder = createSprite(this, "PV_Shadow.png", at(kBoxHolderStart));
    popcornBox = createSprite(boxHolder, assetName("PV_PopcornBox_%d.png", selectedBox),
                              centreOf(boxHolder) + at(kBoxInHolder));
    const eng::Vec2 mid = centreOf(popcornBox);
    for (int m = 0; m < kMounds; ++m) {
        popcornMounds[m] =
            createSprite(popcornBox, "PV_PopCorn.png", mid + eng::Vec2(0, kMoundLift[m]));
        popcornMounds[m]->setScale(0);
    }
    boxTop = createSprite(popcornBox, assetName("PV_PopcornBox_Up_%d.png", selectedBox), mid);

    spoon = createSprite(this, "PV_Spoon.png", at(kSpoonStart));
    spoonLoad = createSprite(spoon, "PV_PopCorn.png", centreOf(spoon) + at(kSpoonLoad));
    spoonLoad->setScale(0);
    spoonLoad->setRotation(kSpoonLoadRotation);
    spoonLoad->setVisible(false);
    spoonTip = createSprite(this, "PV_Corn.png", at(kSpoonTip));
    spoonTip->setScale(kSpoonTipScale);
    spoonTip->setVisible(false);
}

void PopCorn_View::addPanelBack(eng::Layer* panel) {
    eng::Sprite* back = createSprite(panel, "Complete_PopupBg.png", at(kPanelBack));
    back->setScale(1.0f);
    if (isIphone5) back->setScaleY(kTallPanelBackScaleY);
    createSprite(panel, "PV_Panel.png", at(kPanel));
}

void PopCorn_View::buildFlavourPanel() {
    flavourPanel = eng::Layer::create();
    flavourPanel->setPosition(at(kFlavourPanelStart));
    addChild(flavourPanel, kPanelZ);
    flavourPanel->runAction(eng::Sequence::create(
        eng::DelayTime::create(kPanelDelay),
        eng::EaseBackOut::create(eng::MoveTo::create(kPanelSlide, eng::Vec2(0, 0))), nullptr));
    addPanelBack(flavourPanel);
    flavourPanelShown = true;
    for (int k = 1; k <= kFlavours; ++k) {
        eng::Sprite* choice = createSprite(flavourPanel, "PV_Bowl.png", at(kChoiceSlots[k - 1]));
        const eng::Vec2 mid = centreOf(choice);
        createSprite(choice, assetName("PV_Flavour_%d.png", k), mid);
        createSprite(choice, "PV_Bowl1.png", mid);
        createSprite(choice, assetName("PV_Flavour_Tag_%d.png", k), mid);
        flavourBowls[k - 1] = choice;
    }
}

void PopCorn_View::buildBoxPanel() {
    boxPanel = eng::Layer::create();
    boxPanel->setPosition(at(kBoxPanelStart));
    addChild(boxPanel, kPanelZ);
    addPanelBack(boxPanel);
    for (int k = 1; k <= kBoxes; ++k)
        panelBoxes[k - 1] =
            createSprite(boxPanel, assetName("PV_PopcornBox_%d.png", k), at(kChoiceSlots[k - 1]));
}

void PopCorn_View::buildFinish() {
    eatButton = plainSprite(this, "img_eat.png", kEatButton, kPopupButtonZ);
    giftButton = plainSprite(this, "img_gift.png", kGiftButton, kPopupButtonZ);
    completePopup = plainSprite(this, "Complete_PopupBg.png", kCompletePopup, kPopupZ);
    for (eng::Sprite* s : {eatButton, giftButton, completePopup}) s->setScale(0);
    tapToEatLabel = finish::addEatLabel(this, kEatLabelZ);
}

// --- timers --------------------------------------------------------------------------------

void PopCorn_View::Start_Vocal(float) {
    playSFX("pajama party is incomplete without popcorn, let's make some tasty popcorn.mp3");
}

void PopCorn_View::Entry_Sound(float) {
    playSFX("choose your favourite flavour.mp3");
}

// --- touches -------------------------------------------------------------------------------

bool PopCorn_View::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    const bool guardIdle = background->getNumberOfRunningActions() == 0;
    if (isTouched(eatButton) && guardIdle && eatButton->getScale() == 1.0f) {
        eat();
        return false;
    }
    if (isTouched(giftButton) && guardIdle && giftButton->getScale() == 1.0f) {
        gift();
        return false;
    }
    if (finishShown) return true;

    auto atRest = [](const eng::Node* panel) {
        return panel->getPositionY() == 0 && panel->getNumberOfRunningActions() == 0;
    };
    if (atRest(flavourPanel))
        if (const int k = hitFlavour()) chooseFlavour(k);
    if (atRest(boxPanel) && popcornStep == kBoxPanel)
        if (const int k = hitBox()) chooseBox(k);
    if (flavourPanelShown || boxPanelShown) return true;

    if (isTouched(levelBtn)) leaveByLevelButton();
    if (flavourPanel->getPositionY() != 0) {
        if (bowl->getNumberOfRunningActions() > 0) return false;
        if (isTouched(bowl) && popcornStep == kBowlOnPlate) {
            pickUpBowl();
            return true;
        }
    }
    if (boxPanel->getPositionY() != 0 && popcornStep == kBoxChosen) {
        if (spoon->getNumberOfRunningActions() > 0) return false;
        if (isTouched(spoon)) {
            pickUpSpoon();
            return true;
        }
    }
    if (isTouched(machineSwitch) && popcornStep == kCornIn) switchOn();
    return true;
}

void PopCorn_View::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    if (popcornStep == kBowlInHand)
        dragBowl();
    else if (popcornStep == kSpoonInHand)
        scoop();
}

void PopCorn_View::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    readTouch(touch);
    showUI();
    if (popcornStep == kBowlInHand)
        releaseBowl();
    else if (popcornStep == kCornIn)
        bowl->setPosition(at(kParked));
    else if (popcornStep == kSpoonInHand)
        releaseSpoon();
}

void PopCorn_View::leaveByLevelButton() {
    if (isLeaving()) return;
    stopAllActions();
    levelButtonAction();
}

// --- state for tests -----------------------------------------------------------------------

eng::Sprite* PopCorn_View::getKernel(int i) const {
    return i >= 0 && i < int(kernels.size()) ? kernels[size_t(i)] : nullptr;
}

eng::Sprite* PopCorn_View::getFlavourBowl(int k) const {
    return k >= 1 && k <= kFlavours ? flavourBowls[k - 1] : nullptr;
}

eng::Sprite* PopCorn_View::getPanelBox(int k) const {
    return k >= 1 && k <= kBoxes ? panelBoxes[k - 1] : nullptr;
}

eng::Sprite* PopCorn_View::getPopcornMound(int m) const {
    return m >= 1 && m <= kMounds ? popcornMounds[m - 1] : nullptr;
}
