#include "levels/chain/FinishPieces.h"

#include <cstdint>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/image/TextureCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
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

bool cutAlongMask(eng::RenderTexture* full, eng::Sprite* mask, const std::string& file, float scale,
                  const eng::Vec2& shift) {
    if (!full || !mask) return false;
    const eng::Vec2 maskAt = mask->getPosition();
    eng::Sprite* picture = eng::Sprite::createWithTexture(full->getTexture());
    picture->setFlippedY(true);
    const eng::Size fs = picture->getContentSize();
    const eng::Size ms = mask->getContentSize();
    picture->setPosition(fs.width / 2 - maskAt.x + ms.width / 2 + shift.x,
                         fs.height / 2 - maskAt.y + ms.height / 2 + shift.y);
    picture->setScale(scale);
    mask->setPosition(ms.width / 2, ms.height / 2);

    eng::RenderTexture* cut = eng::RenderTexture::create(int(ms.width), int(ms.height));
    const eng::BlendFunc maskBlend = mask->getBlendFunc();
    mask->setBlendFunc({eng::BlendFactor::DST_COLOR, eng::BlendFactor::ZERO});
    picture->setBlendFunc({eng::BlendFactor::ONE, eng::BlendFactor::ZERO});
    {
        UnitSceneScale unit;
        cut->begin();
        picture->visit();
        mask->visit();
        cut->end();
    }
    mask->setBlendFunc(maskBlend);
    mask->setPosition(maskAt);
    return cut->saveToFile(file);
}

bool copyWritablePicture(const std::string& from, const std::string& to) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string dir = files->getWritablePath();
    std::vector<uint8_t> png;
    if (!files->readFile(dir + from, png) || !files->writeDataToFile(png, dir + to)) return false;
    eng::TextureCache::getInstance()->removeTextureForKey(dir + to);
    return true;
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
