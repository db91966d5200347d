/*
 * Checks how menus turn touches into item activations. A test places a 40 x 40 item in a running
 * scene, sends touches in GL coordinates through small helpers, and reads the senders that the
 * item's callback recorded. Activation depends on where a touch begins and ends, on whether the
 * item, its menu and its ancestors can be reached, and on the order in which listeners are asked.
 * The tests also cover the pressed picture and a menu that is removed from inside its own
 * callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/input/EventDispatcher.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItemImage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PngFixture.h"

namespace eng {
namespace {

// The default view is 768 x 1024 with the same design size: GL y = 1024 - view y.
constexpr float kH = 1024;

class MenuTest : public EngineFixture {
protected:
    // The button pictures have to be written before addItem() creates an item from them, and the
    // scene must be running for its menus to receive touches.
    void SetUp() override {
        EngineFixture::SetUp();
        writePng(assetDir() + "btn.png", 40, 40, Color4B(255, 255, 255, 255));
        writePng(assetDir() + "btn_on.png", 40, 40, Color4B(0, 0, 255, 255));
        scene_ = Scene::create();
        runScene(scene_);
    }

    // One 40 x 40 item with tag 3 at GL (100, 100): it covers (80, 80)-(120, 120).
    MenuItemImage* addItem(Node* parent, const Vec2& menuPosition = Vec2(100, 100)) {
        MenuItemImage* item = MenuItemImage::create("btn.png", "btn_on.png", [this](Ref* sender) { senders_.push_back(sender); });
        item->setTag(3);
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(menuPosition);
        // The menu's position is also the item's centre, since a single item sits at the menu's
        // origin.
        parent->addChild(menu);
        return item;
    }

    // Touches are sent in view coordinates with y pointing down, so GL y is flipped here: an item
    // at GL y 100 is touched at view y 924.
    void begin(float x, float y) { touchBegin(0, x, kH - y); }
    void move(float x, float y) { touchMove(0, x, kH - y); }
    void end(float x, float y) { touchEnd(0, x, kH - y); }

    Scene* scene_ = nullptr;
    // Plain pointers that do not keep the senders alive. A test that removes its menu should look
    // only at the count, not follow the pointers.
    std::vector<Ref*> senders_;
};

TEST_F(MenuTest, ActivatedOnlyByATouchThatBeginsAndEndsInsideTheItem) {
    MenuItemImage* item = addItem(scene_);
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // begin, moves..., end
        bool activated;
    };
    // The edge case touches the corner (120, 80), so both the largest x and the smallest y still
    // belong to the item. What happens between the two ends does not matter: a touch may leave and
    // return, but one that began outside never activates.
    const Case cases[] = {
        {"tap inside", {{100, 100}, {100, 100}}, true},
        {"tap on the edge", {{120, 80}, {120, 80}}, true},
        {"ends outside", {{100, 100}, {200, 100}}, false},
        {"begins outside, ends inside", {{200, 100}, {100, 100}, {100, 100}}, false},
        {"leaves and comes back", {{100, 100}, {300, 300}, {110, 90}, {110, 90}}, true},
        {"wanders off and ends outside", {{100, 100}, {110, 90}, {300, 300}}, false},
    };
    for (const Case& c : cases) {
        senders_.clear();
        begin(c.path.front().x, c.path.front().y);
        // The loop skips the first and last points, which are the begin and the end, so a path of
        // two points sends no move.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) move(c.path[i].x, c.path[i].y);
        end(c.path.back().x, c.path.back().y);
        frames(1);
        if (c.activated) {
            ASSERT_EQ(senders_.size(), 1u) << c.name;
            EXPECT_EQ(senders_[0], item) << c.name;
            // The sender arrives as a Ref, so it is cast down to the menu item type first and from
            // there to Node, where the tag is read.
            EXPECT_EQ(static_cast<Node*>(static_cast<MenuItem*>(senders_[0]))->getTag(), 3);
        } else {
            EXPECT_TRUE(senders_.empty()) << c.name;
        }
    }
}

TEST_F(MenuTest, ShowsTheSelectedImageWhilePressedOverTheItem) {
    MenuItemImage* item = addItem(scene_);
    begin(100, 100);
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // Leaving the item while still pressed shows the normal picture again, and coming back selects
    // it once more within the same touch.
    move(300, 300);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    move(100, 100);
    EXPECT_TRUE(item->isSelected());
    end(100, 100);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());
}

TEST_F(MenuTest, ItemsThatCannotBeReached) {
    struct Case {
        const char* name;
        // A function pointer takes only lambdas without captures, so the item and its holder are
        // handed in as arguments.
        void (*hide)(MenuItemImage* item, Layer* holder);
    };
    const Case cases[] = {
        {"disabled item", [](MenuItemImage* item, Layer*) { item->setEnabled(false); }},
        {"invisible item", [](MenuItemImage* item, Layer*) { item->setVisible(false); }},
        {"item at scale 0", [](MenuItemImage* item, Layer*) { item->setScale(0); }},
        {"invisible ancestor", [](MenuItemImage*, Layer* holder) { holder->setVisible(false); }},
        {"ancestor at scale 0", [](MenuItemImage*, Layer* holder) { holder->setScale(0); }},
        {"disabled menu", [](MenuItemImage* item, Layer*) { static_cast<Menu*>(item->getParent())->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        Layer* holder = Layer::create();
        scene_->addChild(holder);
        MenuItemImage* item = addItem(holder);
        c.hide(item, holder);
        senders_.clear();
        begin(100, 100);
        end(100, 100);
        EXPECT_TRUE(senders_.empty()) << c.name;
        // Each holder is taken out again so that the next case has the touched point to itself.
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, SwallowsTheTouchesItTakesAndOnlyThose) {
    Layer* below = Layer::create();
    scene_->addChild(below);
    int belowBegan = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so this listener would take it if the menu had not been
    // asked first.
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++belowBegan;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    addItem(scene_);  // drawn above the layer, so asked first

    begin(100, 100);
    end(100, 100);
    EXPECT_EQ(senders_.size(), 1u);
    EXPECT_EQ(belowBegan, 0);
    // This point lies outside the item, so the menu has to let the touch through to the layer
    // below.
    begin(400, 400);
    end(400, 400);
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuInsideItsCallback) {
    MenuItemImage* item = MenuItemImage::create("btn.png", "btn_on.png", [&](Ref* sender) {
        senders_.push_back(sender);
        // The sender's parent is the menu, so the whole menu leaves the scene while its touch is
        // still being handled. The engine has to get through the rest of that touch without
        // relying on the scene to hold the menu.
        static_cast<Node*>(static_cast<MenuItem*>(sender))->getParent()->removeFromParent();
    });
    Menu* menu = Menu::createWithArray({item});
    menu->setPosition(Vec2(100, 100));
    scene_->addChild(menu);
    begin(100, 100);
    end(100, 100);
    frames(1);
    EXPECT_EQ(senders_.size(), 1u);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // A second tap at the same place shows that the removed menu no longer listens.
    begin(100, 100);
    end(100, 100);
    EXPECT_EQ(senders_.size(), 1u);
}

}  // namespace
}  // namespace eng
