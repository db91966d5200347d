#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CanTossKit.h"
#include "engine/core/GLView.h"
#include "engine/core/input/EventListenerKeyboard.h"
#include "engine/core/input/EventListenerTouchOneByOne.h"
#include "engine/image/Texture2D.h"
#include "toolkit/ParticleSetup.h"

namespace {

using tg::CanTossFixture;

class CanTossBuildTest : public CanTossFixture {
protected:
    std::string texture(const eng::Sprite* s) const {
        return s->getTexture() ? s->getTexture()->getPath() : "";
    }
    // The edges of a static body as ((x1, y1), (x2, y2)) in layer units, rounded to 0.01.
    static std::set<std::vector<float>> edgesOf(b2Body* body) {
        std::set<std::vector<float>> out;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            EXPECT_EQ(f->GetType(), b2Shape::e_edge);
            EXPECT_FLOAT_EQ(f->GetDensity(), 0);
            auto* edge = static_cast<b2EdgeShape*>(f->GetShape());
            EXPECT_FALSE(edge->m_oneSided);
            auto r = [](float metres) { return std::round(metres * kPtm * 100) / 100; };
            out.insert({r(edge->m_vertex1.x), r(edge->m_vertex1.y), r(edge->m_vertex2.x),
                        r(edge->m_vertex2.y)});
        }
        return out;
    }
};

// The world: gravity (0, -40), continuous physics, the table top, and ground, ceiling and left
// wall on the ground body, no right wall; the iterations of the 768 x 1024 window.
TEST_F(CanTossBuildTest, TheWorldHasItsGravityAndItsStaticEdges) {
    open();
    b2World* world = game->getWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetGravity(), b2Vec2(0, -40));
    EXPECT_TRUE(world->GetContinuousPhysics());
    EXPECT_EQ(game->getIterations().velocity, 80);
    EXPECT_EQ(game->getIterations().position, 50);

    for (b2Body* body : {game->getTableBody(), game->getGroundBody()}) {
        EXPECT_EQ(body->GetType(), b2_staticBody);
        EXPECT_EQ(body->GetPosition(), b2Vec2(0, 0));
        EXPECT_EQ(body->GetUserData().pointer, 0u);
    }
    // Can 1 stands at x 384 and can 2 at 474 (505 and 595 RX, less 121).
    EXPECT_EQ(edgesOf(game->getTableBody()), (std::set<std::vector<float>>{{364, 440, 524, 440}}));
    EXPECT_EQ(edgesOf(game->getGroundBody()), (std::set<std::vector<float>>{
                                                  {0, 70, 768, 70},      // ground
                                                  {0, 1068, 768, 1068},  // ceiling, H + 44
                                                  {10, 44, 10, 1068},    // left wall
                                              }));
}

// The small 320 x 480 window gets 10 and 10 iterations; every other keeps 80 and 50.
TEST_F(CanTossBuildTest, OnlyTheSmallWindowStepsWithFewerIterations) {
    const struct {
        float w, h;
        int velocity, position;
    } cases[] = {{320, 480, 10, 10}, {480, 320, 80, 50}, {768, 1024, 80, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + " x " + std::to_string(int(c.h)));
        view()->setDesignResolutionSize(c.w, c.h, eng::ResolutionPolicy::EXACT_FIT);
        open();
        EXPECT_EQ(game->getIterations().velocity, c.velocity);
        EXPECT_EQ(game->getIterations().position, c.position);
    }
}

// Newest first: the balls 3, 2, 1, the cans 3, 2, 1, then the ground and the table; each
// dynamic body carries its sprite.
TEST_F(CanTossBuildTest, TheBodyListHoldsTheBallsThenTheCansThenTheStaticBodies) {
    open();
    std::vector<b2Body*> order;
    for (b2Body* b = game->getWorld()->GetBodyList(); b; b = b->GetNext()) order.push_back(b);
    const std::vector<b2Body*> want = {
        ballBody(3), ballBody(2), ballBody(1),           canBody(3),
        canBody(2),  canBody(1),  game->getGroundBody(), game->getTableBody()};
    EXPECT_EQ(order, want);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(ballBody(n)->GetUserData().pointer,
                  reinterpret_cast<uintptr_t>(game->getBall(n)));
        EXPECT_EQ(canBody(n)->GetUserData().pointer, reinterpret_cast<uintptr_t>(game->getCan(n)));
    }
}

// Three bullet cans with boxes of 1 x 1.6 m half extents, density 3, friction 0.5, no bounce,
// damping 0.5 and 2, made where the can stands; each picture drawn from 1 to 3.
TEST_F(CanTossBuildTest, TheCansAreBulletBoxesAtTheirHomes) {
    eng::Random::script({0, 4, 2});  // pictures 1, 2 and 3
    open();
    const eng::Vec2 homes[] = {{384, 495}, {474, 495}, {429, 610}};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("can " + std::to_string(n));
        eng::Sprite* can = game->getCan(n);
        ASSERT_NE(can, nullptr);
        EXPECT_EQ(game->canHome(n), homes[n - 1]);
        EXPECT_EQ(can->getTag(), n);
        EXPECT_EQ(can->getParent(), game);
        EXPECT_EQ(can->getLocalZOrder(), 100);
        EXPECT_FLOAT_EQ(can->getScaleX(), 1);
        EXPECT_FLOAT_EQ(can->getScaleY(), 1);
        EXPECT_EQ(texture(can),
                  assetDir() + "Can_Shooting_Inside_View_Can" + std::to_string(n) + ".png");

        b2Body* body = canBody(n);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_TRUE(body->IsBullet());
        EXPECT_TRUE(body->IsAwake());
        EXPECT_FALSE(body->IsFixedRotation());
        EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.5f);
        EXPECT_FLOAT_EQ(body->GetAngularDamping(), 2);
        // One frame stepped: it has barely moved from its home.
        EXPECT_NEAR(body->GetPosition().x * kPtm, homes[n - 1].x, 0.5);
        EXPECT_NEAR(body->GetPosition().y * kPtm, homes[n - 1].y, 0.5);

        b2Fixture* f = body->GetFixtureList();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetNext(), nullptr);
        EXPECT_FLOAT_EQ(f->GetDensity(), 3);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0);
        EXPECT_TRUE(hasFilter(body, Filter::Solid));
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
        auto* box = static_cast<b2PolygonShape*>(f->GetShape());
        ASSERT_EQ(box->m_count, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(std::fabs(box->m_vertices[i].x), 1);
            EXPECT_FLOAT_EQ(std::fabs(box->m_vertices[i].y), 1.6f);
        }
    }
}

// Three balls of radius 1.7 m that never turn, density 30, friction 1, restitution 0.5,
// damping 3 and 1, not bullets; each with its shadow below it.
TEST_F(CanTossBuildTest, TheBallsAreFixedRotationCirclesWithTheirShadows) {
    open();
    const float homeX[] = {120, 384, 640};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("ball " + std::to_string(n));
        eng::Sprite* ball = game->getBall(n);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(game->ballHome(n), eng::Vec2(homeX[n - 1], 280));
        EXPECT_EQ(ball->getTag(), 100 + n);
        EXPECT_EQ(ball->getLocalZOrder(), 100);
        EXPECT_FLOAT_EQ(ball->getScaleX(), 1);
        EXPECT_EQ(texture(ball),
                  assetDir() + "Can_Shooting_Inside_View_Ball" + std::to_string(n) + ".png");
        eng::Sprite* shadow = game->getShadow(n);
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->getParent(), ball);
        EXPECT_EQ(shadow->getLocalZOrder(), -1);
        EXPECT_EQ(shadow->getPosition(), eng::Vec2(50, -15));
        EXPECT_FLOAT_EQ(shadow->getScaleX(), 1);

        b2Body* body = ballBody(n);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_FALSE(body->IsBullet());
        EXPECT_TRUE(body->IsFixedRotation());
        EXPECT_TRUE(body->IsAwake());
        EXPECT_FLOAT_EQ(body->GetLinearDamping(), 3);
        EXPECT_FLOAT_EQ(body->GetAngularDamping(), 1);
        EXPECT_NEAR(body->GetPosition().x * kPtm, homeX[n - 1], 0.5);
        EXPECT_NEAR(body->GetPosition().y * kPtm, 280, 0.5);
        b2Fixture* f = body->GetFixtureList();
        ASSERT_EQ(f->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 1.7f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 30);
        EXPECT_FLOAT_EQ(f->GetFriction(), 1);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
        EXPECT_TRUE(hasFilter(body, Filter::Solid));
    }
}

// Box2D's own rule over the four filters and the edges: held and flying bodies pass the edges
// and every solid body and meet only group +1; gone meets nothing at all.
TEST_F(CanTossBuildTest, TheFiltersDecideWhichBodiesMeet) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 1;
    b2Fixture* a = body->CreateFixture(&circle, 1);
    b2Fixture* b = body->CreateFixture(&circle, 1);
    b2ContactFilter boxRule;
    const auto meet = [&](const b2Filter& fa, const b2Filter& fb) {
        a->SetFilterData(fa);
        b->SetFilterData(fb);
        return boxRule.ShouldCollide(a, b);
    };
    const b2Filter edge;  // the static edges keep Box2D's default (1, 0xFFFF, 0)
    const Filter S = Filter::Solid, H = Filter::Held, F = Filter::Flying, G = Filter::Gone;
    const struct {
        Filter one;
        Filter other;
        bool meets;
    } pairs[] = {
        {S, S, true}, {S, H, false}, {S, F, false}, {S, G, false}, {H, H, true},
        {H, F, true}, {H, G, false}, {F, F, true},  {F, G, false}, {G, G, false},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(kFilterNames[int(p.one)]) + " / " + kFilterNames[int(p.other)]);
        EXPECT_EQ(meet(Game::filterOf(p.one), Game::filterOf(p.other)), p.meets);
        EXPECT_EQ(meet(Game::filterOf(p.other), Game::filterOf(p.one)), p.meets);
    }
    const struct {
        Filter filter;
        bool meets;
    } withEdges[] = {{S, true}, {H, false}, {F, false}, {G, false}};
    for (const auto& e : withEdges) {
        SCOPED_TRACE(std::string("edge / ") + kFilterNames[int(e.filter)]);
        EXPECT_EQ(meet(edge, Game::filterOf(e.filter)), e.meets);
    }
}

// The pictures of the scene, the hint hand parked, the hidden popup, the tall-screen fit; no
// analytics report.
TEST_F(CanTossBuildTest, TheScenePicturesStandInTheirPlaces) {
    picture("Can_Shooting_Inside_View_BG_I_pad.png", 768, 1024);
    picture("Can_Shooting_Inside_View_Decoration_Ipad.png", 200, 100);
    picture("Can_Shooting_Inside_View_Back_Table.png", 700, 300);
    picture("Can_Shooting_Inside_View_Table.png", 700, 120);
    open();
    const struct {
        const char* file;
        eng::Vec2 at;
        int z;
    } pictures[] = {
        {"Can_Shooting_Inside_View_BG_I_pad.png", {384, 512}, 0},
        {"Can_Shooting_Inside_View_Decoration_Ipad.png", {200, 965}, 0},
        {"Can_Shooting_Inside_View_Decoration_Ipad.png", {580, 965}, 0},
        {"Can_Shooting_Inside_View_Back_Table.png", {384, 390}, 5},
        {"Can_Shooting_Inside_View_Table.png", {384, 69}, 6},
    };
    std::vector<const eng::Node*> seen;
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        const eng::Sprite* found = nullptr;
        for (eng::Node* child : game->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            if (s && texture(s) == assetDir() + p.file && s->getPosition() == p.at &&
                std::find(seen.begin(), seen.end(), s) == seen.end())
                found = s;
        }
        ASSERT_NE(found, nullptr);
        seen.push_back(found);
        EXPECT_EQ(found->getLocalZOrder(), p.z);
        EXPECT_FLOAT_EQ(found->getScaleX(), 1);
    }
    EXPECT_EQ(seen[0], game->getBackground());
    EXPECT_FLOAT_EQ(game->getBackground()->getScaleY(), 1.26f);
    EXPECT_FLOAT_EQ(game->getScaleY(), 0.8f);

    eng::Sprite* hand = game->getHintHand();
    EXPECT_EQ(hand->getPosition(), eng::Vec2(100000, 100000));
    EXPECT_EQ(hand->getLocalZOrder(), 1000);
    EXPECT_EQ(texture(hand), assetDir() + "Common_Indication_Hand.png");
    EXPECT_EQ(game->getCelebration()->getLocalZOrder(), 1000);
    EXPECT_EQ(game->getLevelButton()->getPosition(), eng::Vec2(60, 950 + 2.6f * 44));
    EXPECT_EQ(game->getLevelButton()->getLocalZOrder(), 100);
    EXPECT_FALSE(MiniGameShell::isFailPopupShown(game->getFailPopup().layer));
    EXPECT_FLOAT_EQ(game->getFailPopup().layer->getScaleX(), 0);
    advance(3);
    EXPECT_TRUE(callsOf("sendScreen").empty());
}

// The first 2.5 s: the cans drop in from 1000 higher and the balls roll in from 800 to the
// left after 1.5 s; the opening voice loops from 0.5 s for 1.88 s; touch and keys wait; at
// 2.5 s the game starts and the hint hand loops from ball 1 to can 2.
TEST_F(CanTossBuildTest, TheOpeningBringsTheCansAndBallsInThenStartsTheGame) {
    open();
    const double t0 = opened - frame();  // the scene was made in the frame before
    EXPECT_EQ(game->getCan(1)->getPosition(), eng::Vec2(384, 1495));
    EXPECT_EQ(game->getCan(3)->getPosition(), eng::Vec2(429, 1610));
    EXPECT_EQ(game->getBall(1)->getPosition(), eng::Vec2(-680, 280));
    EXPECT_EQ(game->getBall(3)->getPosition(), eng::Vec2(-160, 280));
    EXPECT_FALSE(game->getTouchListener()->isEnabled());
    EXPECT_FALSE(game->getKeyListener()->isEnabled());
    EXPECT_TRUE(dispatcherOn());

    advance(1.0);
    EXPECT_TRUE(game->getKeyListener()->isEnabled());
    const auto voice = effectsOf("lets play an interesting game.mp3");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_NEAR(voice[0].time - t0, 0.5, kTol);
    EXPECT_TRUE(voice[0].loop);

    // A touch on ball 2 just before the start grabs nothing.
    advance(2.4 - (now() - t0));
    EXPECT_NEAR(stopTimeOf(voice[0].id) - t0, 2.38, kTol);
    tapAt(game, ballAt(2));
    EXPECT_EQ(game->getMouseJoint(), nullptr);
    EXPECT_FALSE(game->isActive());

    const double start = frameWhen([&] { return game->isActive(); }, 1.0);
    EXPECT_NEAR(start - t0, 2.5, kTol);
    EXPECT_EQ(game->getBall(2)->getPosition(), eng::Vec2(384, 280));
    EXPECT_EQ(game->getCan(3)->getPosition(), eng::Vec2(429, 610));
    EXPECT_TRUE(game->getTouchListener()->isEnabled());
    EXPECT_EQ(playedFiles(opened), std::vector<std::string>{"lets play an interesting game.mp3"});
    eng::Sprite* hand = game->getHintHand();
    EXPECT_EQ(hand->getPosition(), eng::Vec2(170, 230));
    advance(0.5);  // half way to can 2's home + (50, 50)
    EXPECT_NEAR(hand->getPositionX(), 347, 1);
    EXPECT_NEAR(hand->getPositionY(), 387.5f, 1);

    // Once on, the sprites follow their bodies: balls 160 above, cans 40 above.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const eng::Vec2 ball = layerPoint(ballBody(n)->GetPosition());
        EXPECT_NEAR(ballAt(n).x, ball.x, 1e-3);
        EXPECT_NEAR(ballAt(n).y, ball.y + 160, 1e-3);
        const eng::Vec2 can = layerPoint(canBody(n)->GetPosition());
        EXPECT_NEAR(canAt(n).y, can.y + 40, 1e-3);
        EXPECT_NEAR(game->getCan(n)->getRotation(), -canBody(n)->GetAngle() * 57.29578f, 1e-3);
    }
}

// Without the pictures the scene still builds and runs: empty boxes take no grab.
TEST_F(CanTossBuildTest, MissingPicturesLeaveEmptyBoxesAndNoCrash) {
    for (int n = 1; n <= 3; ++n) {
        std::remove(
            (assetDir() + "Can_Shooting_Inside_View_Ball" + std::to_string(n) + ".png").c_str());
        std::remove(
            (assetDir() + "Can_Shooting_Inside_View_Can" + std::to_string(n) + ".png").c_str());
    }
    openActive();
    EXPECT_EQ(game->getBall(2)->getContentSize(), eng::Size(0, 0));
    downAt(game, ballAt(2));
    moveAt(game, {384, 700});
    upAt(game, {384, 700});
    EXPECT_EQ(game->getMouseJoint(), nullptr);
    advance(5);
    EXPECT_EQ(game->getLostBalls(), 0);
    EXPECT_EQ(game->getFallenCans(), 0);
    expectOnlyRunningSceneAlive();
}

}  // namespace
