// The order in which overlapping listeners are offered a touch: the node drawn on top first.
#include <map>

#include "tests/engine/input/InputFixture.h"

namespace eng::testing {
namespace {

// One node of the test tree. Names serve as lookup keys, so they must be unique within a case.
struct Spec {
    std::string name;
    std::string parent;  // "" = the root
    int z;
};

struct OrderCase {
    const char* what;
    std::vector<Spec> nodes;  // in order of arrival; every node gets a listener
    Lines expected;           // began order
};
// Lets GoogleTest name the case in a failure message instead of dumping the bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class TouchOrder : public InputFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrder, OffersTheTopmostNodeFirst) {
    std::map<std::string, Node*> made;
    for (const Spec& s : GetParam().nodes) {
        // A parent has to be listed before its children, as at() throws for a name that has not
        // been made yet.
        made[s.name] = node(s.parent.empty() ? root() : made.at(s.parent), s.name, s.z);
    }
    // Register in an order unrelated to the drawing order, so only the tree decides.
    for (auto it = GetParam().nodes.rbegin(); it != GetParam().nodes.rend(); ++it) {
        // No listener claims, so one press visits all of them and the log shows the complete
        // order.
        listen(made.at(it->name), /*claim=*/false);
    }
    began();
    Lines expected;
    for (const auto& n : GetParam().expected) expected.push_back(n + ":began");
    EXPECT_EQ(take(), expected) << GetParam().what;
}

// Drawing goes from children with z below 0 to the node itself to its other children, and touches
// go the opposite way. In the grandchild case g has z 5, but its parent n is at -1 under p, so the
// entire branch lies beneath p: q, p, g, n. A z is compared among siblings only, so a2 at z 9
// still comes after b, whose branch beats that of a by 1 to 0.
INSTANTIATE_TEST_SUITE_P(
    Tree, TouchOrder,
    ::testing::Values(
        OrderCase{"siblings by z", {{"a", "", 0}, {"b", "", 1}, {"c", "", -1}}, {"b", "a", "c"}},
        OrderCase{"same z: later arrival first", {{"a", "", 0}, {"b", "", 0}, {"c", "", 0}}, {"c", "b", "a"}},
        OrderCase{"parent between its children of z >= 0 and z < 0",
                  {{"p", "", 0}, {"neg", "p", -1}, {"zero", "p", 0}, {"pos", "p", 1}, {"neg2", "p", -2}},
                  {"pos", "zero", "p", "neg", "neg2"}},
        OrderCase{"a grandchild of z > 0 stays below the parent of its z < 0 branch",
                  {{"p", "", 0}, {"n", "p", -1}, {"g", "n", 5}, {"q", "p", 0}},
                  {"q", "p", "g", "n"}},
        OrderCase{"subtrees stay together",
                  {{"a", "", 0}, {"a1", "a", 0}, {"b", "", 1}, {"b1", "b", -1}, {"a2", "a", 9}},
                  {"b", "b1", "a2", "a1", "a"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

using FixedPriority = InputFixture;

// Negative priorities come before the scene graph, zero and positive ones after it, and lower
// numbers go first. The registrations are mixed so that order of addition cannot explain the
// result.
TEST_F(FixedPriority, GoesAroundTheSceneGraph) {
    Node* low = node(root(), "low", 0);
    Node* high = node(root(), "high", 1);
    auto fixed = [&](const std::string& name, int priority) {
        dispatcher().addEventListenerWithFixedPriority(recorder(name, false), priority);
    };
    fixed("plus3", 3);
    fixed("zero", 0);
    listen(low, false);
    fixed("minus1", -1);
    fixed("minus5", -5);
    listen(high, false);
    fixed("minus1b", -1);  // equal priorities keep their order of addition
    began();
    EXPECT_EQ(take(), (Lines{"minus5:began", "minus1:began", "minus1b:began", "high:began", "low:began",
                             "zero:began", "plus3:began"}));
}

using SameNode = InputFixture;

// This is the reverse of siblings with equal z, where the later arrival goes first: on one node
// the earlier listener wins.
TEST_F(SameNode, ListenersGoInOrderOfAddition) {
    Node* n = node(root(), "n");
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("first", false), n);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("second", false), n);
    began();
    EXPECT_EQ(take(), (Lines{"first:began", "second:began"}));
}

// The order follows the tree as it is at the time of the touch, not at registration.
struct Change {
    const char* what;
    // A plain function pointer, so the lambdas given here cannot capture and receive all the nodes
    // as arguments.
    void (*apply)(Node* root, Node* a, Node* b, Node* c);
    Lines expected;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class OrderAfterChange : public InputFixture, public ::testing::WithParamInterface<Change> {};

// Offers one touch before the change and one after it, with no new registration between them.
TEST_P(OrderAfterChange, FollowsTheTree) {
    Node* a = node(root(), "a");
    Node* b = node(root(), "b");
    Node* c = node(root(), "c");
    for (Node* n : {a, b, c}) listen(n, false);
    began();
    // The first touch makes the dispatcher settle an order, so an order wrongly kept from it would
    // show in the second touch.
    ASSERT_EQ(take(), (Lines{"c:began", "b:began", "a:began"}));
    ended();
    GetParam().apply(root(), a, b, c);
    began(1);
    EXPECT_EQ(take(), GetParam().expected) << GetParam().what;
}

// All three nodes start at z 0 and answer c, b, a. Lowering c to -1 puts it beneath the root's
// other children and gives b, a, c. Moving c under b at -1 places it directly behind b, still
// ahead of a. The bare node added at -3 has no listener, so the order stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Tree, OrderAfterChange,
    ::testing::Values(
        Change{"z raised", [](Node*, Node* a, Node*, Node*) { a->setLocalZOrder(5); },
               {"a:began", "c:began", "b:began"}},
        Change{"z lowered below the parent",
               [](Node*, Node*, Node*, Node* c) { c->setLocalZOrder(-1); },
               {"b:began", "a:began", "c:began"}},
        Change{"re-added: arrives last",
               [](Node* root, Node* a, Node*, Node*) {
                   // Keeps the node alive between leaving its parent and being added again; the
                   // matching release follows once the tree holds it.
                   a->retain();
                   a->removeFromParentAndCleanup(false);
                   root->addChild(a);
                   a->release();
               },
               {"a:began", "c:began", "b:began"}},
        Change{"moved under another node",
               [](Node*, Node*, Node* b, Node* c) {
                   c->retain();
                   c->removeFromParentAndCleanup(false);
                   // With z -1 the node is drawn before its new parent, so the parent is offered
                   // the touch first.
                   b->addChild(c, -1);
                   c->release();
               },
               {"b:began", "c:began", "a:began"}},
        Change{"a sibling without listener inserted in front",
               [](Node* root, Node*, Node*, Node*) { root->addChild(Node::create(), -3); },
               {"c:began", "b:began", "a:began"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace eng::testing
