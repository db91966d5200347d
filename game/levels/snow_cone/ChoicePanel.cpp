/*
 * Pages a row of choices by writing sprite opacities, which are also the only record of the
 * current page. Turning a page reads the highest or lowest item at full opacity, works out the
 * next pair from it and rewrites the whole row. Hit tests read the same opacities, so a hidden
 * item or a dimmed arrow cannot be hit. Code that fades an item from outside therefore also
 * changes where the next turn starts.
 */
#include "levels/snow_cone/ChoicePanel.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/core/actions/Actions.h"
#include "levels/snow_cone/SnowConeTables.h"
#include "toolkit/SpriteFactory.h"

namespace snowcone {

namespace {

constexpr float kSlotOffset = 150;
constexpr int kPageItems = 2;
constexpr DesignPoint kNextArrow = {735, 498};
constexpr DesignPoint kPreviousArrow = {38, 482};

}  // namespace

eng::Vec2 ChoicePanel::slot(int n) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return {win.width / 2 + (n % 2 ? -kSlotOffset : kSlotOffset), win.height / 2};
}

void ChoicePanel::addArrows(eng::Node* layer) {
    next_ = createSprite(layer, "CommonPanel_Next.png", kNextArrow.scaled());
    next_->setOpacity(kShown);
    previous_ = createSprite(layer, "CommonPanel_Previous.png", kPreviousArrow.scaled());
    previous_->setOpacity(kDimmed);
}

void ChoicePanel::addItem(eng::Sprite* sprite, std::vector<eng::Sprite*> companions) {
    items_.push_back({sprite, std::move(companions)});
    // The new item is already counted, so the third is the first to be hidden. The first two keep
    // the opacity they came with and count as shown only if that is 255.
    if (count() <= kPageItems) return;
    sprite->setOpacity(0);
    for (eng::Sprite* companion : items_.back().companions) companion->setOpacity(0);
}

eng::Sprite* ChoicePanel::item(int n) const {
    return n >= 1 && n <= count() ? items_[n - 1].sprite : nullptr;
}

int ChoicePanel::highestShown() const {
    for (int n = count(); n >= 1; --n)
        if (item(n)->getOpacity() == kShown) return n;
    return 0;
}

int ChoicePanel::lowestShown() const {
    for (int n = 1; n <= count(); ++n)
        if (item(n)->getOpacity() == kShown) return n;
    return 0;
}

// The bounds may lie outside the row, since the loop visits existing items only; a range that
// meets none of them hides everything.
void ChoicePanel::show(int from, int to) {
    for (int n = 1; n <= count(); ++n) {
        const Item& it = items_[n - 1];
        const uint8_t opacity = n >= from && n <= to ? kShown : 0;
        it.sprite->setOpacity(opacity);
        for (eng::Sprite* companion : it.companions) companion->setOpacity(opacity);
    }
}

void ChoicePanel::next() {
    // Read before show overwrites the opacities. With five items and 3 and 4 shown, l is 4 and
    // show(5, 6) leaves item 5 alone on the page.
    const int l = highestShown();
    show(l + 1, l + 2);
    if (previous_) previous_->setOpacity(kShown);
    if (!next_) return;
    next_->setOpacity(kShown);
    squeeze(next_);
    // Compares the item shown before the turn. With a bound of 3, leaving items 1 and 2 (l = 2)
    // keeps the arrow lit, and leaving 3 and 4 (l = 4) dims it.
    if (l > paging_.dimNextAbove) next_->setOpacity(kDimmed);
}

void ChoicePanel::previous() {
    // From items 5 and 6, f is 5 and items 3 and 4 come back.
    const int f = lowestShown();
    show(f - 2, f - 1);
    if (next_) next_->setOpacity(kShown);
    // Tested after the turn, so a panel without arrows can still be paged.
    if (!previous_) return;
    previous_->setOpacity(kShown);
    squeeze(previous_);
    if (f < paging_.dimPreviousBelow) previous_->setOpacity(kDimmed);
}

bool ChoicePanel::reacts(const eng::Sprite* arrow, const eng::Vec2& point) {
    return arrow && arrow->getOpacity() == kShown && arrow->getBoundingBox().containsPoint(point);
}

bool ChoicePanel::onPrevious(const eng::Vec2& point) const {
    return reacts(previous_, point);
}

bool ChoicePanel::onNext(const eng::Vec2& point) const {
    return reacts(next_, point);
}

int ChoicePanel::itemAt(const eng::Vec2& point) const {
    for (int n = 1; n <= count(); ++n) {
        const eng::Sprite* sprite = item(n);
        if (sprite->getBoundingBox().containsPoint(point) && sprite->getOpacity() == kShown)
            return n;
    }
    return 0;
}

void ChoicePanel::squeeze(eng::Sprite* arrow) {
    // Both scales are absolute, so the arrow ends at 1 whatever scale it had before.
    arrow->runAction(eng::Sequence::create(eng::ScaleTo::create(kSqueeze, 0.9f),
                                           eng::ScaleTo::create(kSqueeze, 1.0f), nullptr));
}

}  // namespace snowcone
