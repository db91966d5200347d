/*
 * Scales a scene's layer, backgrounds and top buttons to fit the frame, then adjusts the height of
 * the first two on tall screens.
 */
#include "shell/FramedLayout.h"

#include "app/GameState.h"
#include "engine/core/Node.h"

eng::Vec2 FramedLayout::levelButtonPosition() {
    return eng::Vec2(kLevelButtonX, 950.0f + 2.6f * I5_Height);
}

void FramedLayout::apply(eng::Node* layer, std::initializer_list<eng::Node*> backgrounds,
                         std::initializer_list<eng::Node*> topButtons) {
    if (layer) {
        layer->setPosition(kLayerX, kLayerY);
        layer->setScale(kLayerScale);
    }
    for (eng::Node* node : backgrounds)
        if (node) node->setScale(kFrameScale);
    for (eng::Node* node : topButtons)
        if (node) node->setScale(kFrameScale);
    // Must follow the uniform scaling above, because setScale sets both axes and would overwrite
    // these vertical values.
    if (!isIphone5) return;
    if (layer) layer->setScaleY(kTallLayerScaleY);
    for (eng::Node* node : backgrounds)
        if (node) node->setScaleY(kTallBackgroundScaleY);
}
