#pragma once

// What the party games' tests share on top of the shell's fixture: the centre of a node's
// box, the particle systems a layer holds, and the time of an effect's last play.

#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "tests/game/shell/IntroFixture.h"

namespace party {

class PartyFixture : public sh3::IntroFixture {
protected:
    // The centre of a node's bounding box, in its parent's space.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        return eng::Vec2(box.getMidX(), box.getMidY());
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

    // The time of the last play of `file`; -1 when none.
    double lastPlayOf(const std::string& file) const {
        const auto e = effectsOf(file);
        return e.empty() ? -1 : e.back().time;
    }
};

}  // namespace party
