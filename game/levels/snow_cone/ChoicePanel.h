#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace snowcone {

// Where a panel's arrows dim: the next arrow after a forward turn from a highest shown item
// above `dimNextAbove`, the previous arrow after a turn back from a lowest shown item below
// `dimPreviousBelow`.
struct Paging {
    int dimNextAbove;
    int dimPreviousBelow;
};

// A row of choices shown two a page (the odd numbers in one slot, the even ones in the
// other) and paged by a previous and a next arrow. An item is its sprite and the sprites
// shown with it, which take its opacity at every page turn. An item is shown at opacity 255,
// and an arrow reacts only at 255; a dimmed arrow marks the end of the row. Holds plain
// pointers to nodes of the scene graph: valid while the scene lives.
class ChoicePanel {
public:
    static constexpr uint8_t kShown = 255;
    static constexpr uint8_t kDimmed = 100;
    static constexpr double kSqueeze = 0.2;  // each way, to 0.9 and back to 1

    explicit ChoicePanel(Paging paging) : paging_(paging) {}

    // Where item n stands: (W/2 - 150, H/2) for odd n, (W/2 + 150, H/2) for even n.
    static eng::Vec2 slot(int n);
    // The two arrows on the layer: "CommonPanel_Next.png" at (735 RX, 498 RY), shown, and
    // "CommonPanel_Previous.png" at (38 RX, 482 RY), dimmed. Owned by the layer.
    void addArrows(eng::Node* layer);
    // Appends the next item: its sprite and the sprites that take its opacity. Items past the
    // first page start hidden (opacity 0).
    void addItem(eng::Sprite* sprite, std::vector<eng::Sprite*> companions = {});

    // Forward: with l the highest shown item (0 if none), items l + 1 and l + 2 (as far as
    // they exist) are shown and all others hidden (opacity 0); both arrows 255, the next one
    // squeezed, and dimmed when l lies above the paging's bound.
    void next();
    // Back: with f the lowest shown item (0 if none), items f - 2 and f - 1 are shown, the
    // others hidden; both arrows 255, the previous one squeezed and dimmed below the bound.
    void previous();

    // Whether the arrow's box holds the point and the arrow is at 255 (null: false).
    bool onPrevious(const eng::Vec2& point) const;
    bool onNext(const eng::Vec2& point) const;
    // The first item (from 1) whose box holds the point and whose opacity is 255; 0 if none.
    int itemAt(const eng::Vec2& point) const;

    int count() const { return static_cast<int>(items_.size()); }
    // Item n (from 1); null outside the row.
    eng::Sprite* item(int n) const;
    eng::Sprite* previousArrow() const { return previous_; }
    eng::Sprite* nextArrow() const { return next_; }

private:
    struct Item {
        eng::Sprite* sprite;
        std::vector<eng::Sprite*> companions;
    };
    int highestShown() const;
    int lowestShown() const;
    // Every item hidden, then items from..to (clamped to the row) shown.
    void show(int from, int to);
    static bool reacts(const eng::Sprite* arrow, const eng::Vec2& point);
    static void squeeze(eng::Sprite* arrow);

    Paging paging_;
    std::vector<Item> items_;
    eng::Sprite* previous_ = nullptr;  // child of the scene's layer
    eng::Sprite* next_ = nullptr;      // child of the scene's layer
};

}  // namespace snowcone
