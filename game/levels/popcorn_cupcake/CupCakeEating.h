#pragma once

namespace eng {
class Scene;
}

// The scene that the cupcakes' eat choice opens: the eating scene with the two photos
// "itemImage_1.png" and "itemImage_2.png" (its treat 1). Autoreleased; the caller hands it
// to the director's replaceScene without a transition.
eng::Scene* createCupcakeEatingScene();
