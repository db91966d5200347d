/*
 * Cuts a mask-shaped piece out of a snapshot by blending, and holds a node's vertical scale at a
 * given value while a snapshot is drawn.
 */
#include "levels/snow_cone/SnapshotMask.h"

#include "engine/core/BlendFunc.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/render/RenderTexture.h"

namespace snowcone {

ScaleYFor::ScaleYFor(eng::Node* node, float scaleY) : node_(node) {
    if (!node_) return;
    saved_ = node_->getScaleY();
    node_->setScaleY(scaleY);
}

ScaleYFor::~ScaleYFor() {
    if (node_) node_->setScaleY(saved_);
}

eng::RenderTexture* maskedStage(eng::RenderTexture* first, eng::Sprite* mask, eng::Node* scene) {
    const eng::Vec2 at = mask->getPosition();
    const eng::Size m = mask->getContentSize();

    // The first stage's texture holds its rows bottom first: flipped, it shows upright.
    eng::Sprite* picture = eng::Sprite::createWithTexture(first->getTexture());
    picture->setFlippedY(true);
    const eng::Size s = picture->getContentSize();
    // Brings the mask's position to the centre of the small picture. For a 1024 by 768 stage and a
    // 200 by 100 mask at (500, 300) the centre goes to (112, 134), so stage point (500, 300) lands
    // on (100, 50).
    picture->setPosition(s.width / 2 - at.x + m.width / 2, s.height / 2 - at.y + m.height / 2);
    mask->setPosition(m.width / 2, m.height / 2);

    eng::RenderTexture* second =
        eng::RenderTexture::create(static_cast<int>(m.width), static_cast<int>(m.height));
    picture->setBlendFunc({eng::BlendFactor::ONE, eng::BlendFactor::ZERO});
    // Multiplies the picture already drawn by the mask, so it must be visited second.
    mask->setBlendFunc({eng::BlendFactor::DST_COLOR, eng::BlendFactor::ZERO});
    ScaleYFor upright(scene, 1);
    second->begin();
    picture->visit();
    mask->visit();
    second->end();
    return second;
}

}  // namespace snowcone
