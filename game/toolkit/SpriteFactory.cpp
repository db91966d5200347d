/*
 * Builds sprites for the screens: the createSprite() overloads only bring their arguments into one
 * form, and make() creates, places, scales and attaches the sprite.
 */
#include "toolkit/SpriteFactory.h"

#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "toolkit/ScreenRatio.h"

namespace {

constexpr const char* kTag = "SpriteFactory";

// A missing picture still gives a sprite (empty, size 0; the texture cache logs it), so
// callers that go on to set its properties never meet a null.
eng::Sprite* make(eng::Node* parent, const std::string& file, const eng::Vec2& position,
                  const int* zOrder) {
    if (!parent) {
        eng::logWrite(eng::LogPriority::Error, kTag, "no parent for " + file);
        return nullptr;
    }
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    // A sprite under another sprite already inherits its ancestors' scale. With RX at 1.5, scaling
    // it again would draw it 2.25 times as wide.
    if (dynamic_cast<eng::Layer*>(parent)) {
        sprite->setScaleX(ScreenRatio::RX());
        sprite->setScaleY(ScreenRatio::RY());
    }
    // A null pointer means that the caller gave no z-order. A plain int could not tell that apart
    // from an explicit 0.
    if (zOrder) parent->addChild(sprite, *zOrder);
    else parent->addChild(sprite);
    return sprite;
}

}  // namespace

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position,
                          int zOrder) {
    return make(parent, file, position, &zOrder);
}

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, const eng::Vec2& position) {
    return make(parent, file, position, nullptr);
}

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y, int zOrder) {
    return make(parent, file, eng::Vec2(x, y), &zOrder);
}

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y) {
    return make(parent, file, eng::Vec2(x, y), nullptr);
}
