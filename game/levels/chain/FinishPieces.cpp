#include "levels/chain/FinishPieces.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/Label.h"
#include "toolkit/ScreenRatio.h"

namespace finish {

namespace {

constexpr const char* kEatText = "Tap To Eat.....";
constexpr const char* kEatFont = "Arial Rounded MT Bold";
constexpr float kEatFontSize = 50;
constexpr int kEatOutline = 5;
constexpr double kRise = 2.0;
constexpr float kRiseBy = 500;

}  // namespace

eng::Label* addEatLabel(eng::Node* parent, int z) {
    eng::Label* label = eng::Label::createWithSystemFont(kEatText, kEatFont, kEatFontSize);
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->enableOutline(eng::Color4B(0, 0, 0, 255), kEatOutline);
    label->setScale(ScreenRatio::RX(), ScreenRatio::RY());
    label->setPosition(kParked, kParked);
    parent->addChild(label, z);
    return label;
}

void riseIntoView(eng::Node* button) {
    button->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0, 1.0f), eng::MoveBy::create(kRise, eng::Vec2(0, kRiseBy)), nullptr));
}

UnitSceneScale::UnitSceneScale() : scene_(eng::Director::getInstance()->getRunningScene()) {
    if (!scene_) return;
    saved_ = scene_->getScaleY();
    scene_->setScaleY(1.0f);
}

UnitSceneScale::~UnitSceneScale() {
    if (scene_) scene_->setScaleY(saved_);
}

}  // namespace finish
