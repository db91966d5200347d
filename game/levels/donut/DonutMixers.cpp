/*
 * Builds the two mixing tools and switches the blender back to its resting look. build creates the
 * tools, sends them off screen and hangs the batter and blade pictures on them, so these travel
 * with their tool. The animations start at once and run on while hidden, which leaves the users of
 * Mixers to change visibility alone. tipSquare gives the area a tool's tip covers, for testing it
 * against other places.
 */
#include "levels/donut/DonutMixers.h"

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "toolkit/ImageChangeAction.h"
#include "toolkit/MotionEffects.h"
#include "toolkit/SpriteFactory.h"

namespace {

constexpr double kFrame = 0.1;
constexpr int kToolZ = 20;

eng::Action* loop(const std::vector<std::string>& frames) {
    return eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithFiles(frames, kFrame)));
}

// The stream's four pictures, one every 0.1 s, for the life of the scene.
eng::Action* streamLoop() {
    return eng::RepeatForever::create(eng::Sequence::create(
        ImageChangeAction::create("phaes_2_yellow_flour1.png", kFrame),
        ImageChangeAction::create("phaes_2_yellow_flour2.png", kFrame),
        ImageChangeAction::create("phaes_2_yellow_flour3.png", kFrame),
        ImageChangeAction::create("phaes_2_yellow_flour4.png", kFrame), nullptr));
}

eng::Sprite* hidden(eng::Sprite* sprite) {
    sprite->setVisible(false);
    return sprite;
}

// The blender head's place, in the blender's own space.
eng::Vec2 headOf(const eng::Sprite* blender) {
    // For a blender 400 wide this is (83, 80).
    return {blender->getContentSize().width / 2 - 117, 80};
}

}  // namespace

Mixers Mixers::build(eng::Node* layer, const eng::Vec2& blenderAt, const eng::Vec2& spoonAt,
                     const eng::Vec2& childScale) {
    // Scales a place inside a tool per axis: (83, 80) with a childScale of (2, 1) becomes (166,
    // 80).
    auto at = [&childScale](float x, float y) {
        return eng::Vec2(x * childScale.x, y * childScale.y);
    };
    Mixers m;
    m.spoon = createSprite(layer, "L1_1_Soppn_Mixer.png", spoonAt, kToolZ);
    exitTool(m.spoon, true, 0, 0);
    m.blender = createSprite(layer, "L1_1_Grainder.png", blenderAt, kToolZ);
    exitTool(m.blender, true, 0, 0);

    const float wb = m.blender->getContentSize().width;
    const float ws = m.spoon->getContentSize().width;
    m.blenderBatter =
        hidden(createSprite(m.blender, "phaes_2_yellow_flour1.png", at(wb / 2 - 40, 20), 0));
    m.blenderBatter->runAction(streamLoop());
    m.spoonBatter =
        hidden(createSprite(m.spoon, "phaes_2_yellow_flour1.png", at(ws / 2 - 160, 10), 20));
    m.spoonBatter->runAction(streamLoop());

    const eng::Vec2 local = headOf(m.blender);
    const eng::Vec2 head = at(local.x, local.y);
    // The three blade pictures share one place, so one at a time should be visible. Their z of -1
    // puts them behind the blender's own picture.
    m.bladeInAir = hidden(createSprite(m.blender, "used_inner_side_animaiont_1.png", head, -1));
    m.bladeInAir->runAction(
        loop({"used_inner_side_animaiont_1.png", "used_inner_side_animaiont_2.png"}));
    m.bladeInBowl = hidden(createSprite(m.blender, "used_out_side_animaiont_1.png", head, -1));
    m.bladeInBowl->runAction(
        loop({"used_out_side_animaiont_1.png", "used_out_side_animaiont_2.png"}));
    m.bladeStill = createSprite(m.blender, "used_inner_side_animaiont_1.png", head, -1);
    return m;
}

eng::Rect Mixers::tipSquare(const eng::Sprite* tool, const eng::Node* space, float side) const {
    const eng::Vec2 tip = space->convertToNodeSpace(tool->convertToWorldSpace(headOf(blender)));
    // The tip is not the centre unless side is 10: a tip at (300, 200) with side 40 covers x 295
    // to 335 and y 195 to 235.
    return {tip.x - 5, tip.y - 5, side, side};
}

void Mixers::rest() const {
    // The spoon and its stream are left as they are.
    bladeStill->setVisible(true);
    bladeInAir->setVisible(false);
    bladeInBowl->setVisible(false);
    blenderBatter->setVisible(false);
}
