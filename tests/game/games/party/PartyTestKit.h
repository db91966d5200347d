#pragma once

// What the party games' tests share on top of the shell's fixture: touches at points of a
// scene layer's own space, the picture a sprite shows, and the effects played.

#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/image/Texture2D.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/shell/IntroFixture.h"

namespace party {

class PartyFixture : public sh3::IntroFixture {
  protected:
    // The view point of a point in `layer`'s own space.
    eng::Vec2 viewAt(const eng::Node* layer, const eng::Vec2& p) const {
        return director()->convertToUI(layer->convertToWorldSpace(p));
    }
    void downAt(const eng::Node* layer, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewAt(layer, p);
        touchBegin(id, v.x, v.y);
    }
    void moveAt(const eng::Node* layer, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewAt(layer, p);
        touchMove(id, v.x, v.y);
    }
    void upAt(const eng::Node* layer, const eng::Vec2& p, int id = 0) {
        const eng::Vec2 v = viewAt(layer, p);
        touchEnd(id, v.x, v.y);
    }
    void tapAt(const eng::Node* layer, const eng::Vec2& p, int id = 0) {
        downAt(layer, p, id);
        upAt(layer, p, id);
    }
    // The centre of a node's bounding box, in its parent's space.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMidY());
    }

    // The file name (without folders) of the picture a sprite shows; "" for none.
    static std::string pictureOf(const eng::Sprite* sprite) {
        const std::string& path = sprite->getTexture()->getPath();
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    // The particle systems made from `plist` among the layer's children.
    static std::vector<eng::ParticleSystem*> particlesOf(const eng::Node* layer,
                                                         const std::string& plist) {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* child : layer->getChildren()) {
            auto* p = dynamic_cast<eng::ParticleSystem*>(child);
            if (p && p->getPlistFile() == plist) out.push_back(p);
        }
        return out;
    }

    size_t playsOf(const std::string& file) const { return effectsOf(file).size(); }
    // The time of the last play of `file`; -1 when none.
    double lastPlayOf(const std::string& file) const {
        const auto e = effectsOf(file);
        return e.empty() ? -1 : e.back().time;
    }
};

}  // namespace party
