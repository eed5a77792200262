// The camera's follow and side clamp, daylight and lamp by depth, effects that remove
// themselves, and the mothership's two trip booleans.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/render.h"
#include "submarine/camera_follow.h"
#include "submarine/light_control.h"
#include "submarine/particle_die.h"
#include "tests/support/dive_fixture.h"
#include "world/terrain_generator.h"

namespace sd {
namespace {

using test::Dive;

// A camera following a target over a grid of a given half width, nothing else.
struct CameraRig {
    test::TestGame g;
    CameraFollow* follow = nullptr;
    GameObject* target = nullptr;

    CameraRig(int halfWidth, float viewWidth, Vec3 camera, Vec3 target0, bool lockX) {
        g.engine.RegisterScene("Rig", [=, this](Scene& s) {
            GameObject& gen = s.Create("Generator");
            gen.Add<TerrainGenerator>().halfWidth = halfWidth;  // no templates: builds nothing
            GameObject& cam = s.Create("Camera");
            cam.SetPosition(camera);
            auto& c = cam.Add<Camera>();
            c.orthographicSize = viewWidth * 0.5f / c.aspect;
            follow = &cam.Add<CameraFollow>();
            target = &s.Create("Target");
            target->SetPosition(target0);
            follow->target = target;
            follow->terrain = gen.Get<TerrainGenerator>();
            follow->X = lockX;
        });
        g.Load("Rig");
    }
    Vec3 CamPos() const { return follow->gameObject().Position(); }
};

TEST(CameraFollowTest, TheViewStaysInsideTheGridsWidth) {
    struct Case {
        const char* name;
        int halfWidth;
        float view, cameraX, targetX;
        bool lockX;
        float expectX;
    };
    const Case cases[] = {
        // Grid -5.5 .. 5.5; a view 7 wide may centre between -2 and 2.
        {"centre", 5, 7, 0, 0, false, 0},
        {"target far right", 5, 7, 0, 40, false, 2},
        {"target far left", 5, 7, 0, -40, false, -2},
        {"locked x keeps its place", 5, 7, 1, 40, true, 1},
        {"locked x off the side is clamped", 5, 7, 4, 4, true, 2},
        {"exactly as wide as the grid", 5, 11, 0, 3, false, 0},
        // Wider than the grid: the bounds cross (lo 0.5, hi -0.5).
        {"wide view, left of the lower bound", 5, 12, 0, 0, true, 0.5f},
        {"wide view, right of it", 5, 12, 3, 0, true, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig rig(c.halfWidth, c.view, {c.cameraX, -3, -10}, {c.cameraX, 0, 0}, c.lockX);
        rig.target->SetPosition({c.targetX, 0, 0});
        rig.g.Frames(1, 1.0f / 3);  // a third of a second reaches the goal at once
        EXPECT_NEAR(rig.CamPos().x, c.expectX, 1e-5f);
    }
}

TEST(CameraFollowTest, ItEasesAfterTheTargetKeepingItsOffset) {
    CameraRig rig(5, 11, {0, -3.5f, -10}, {0, 0, 0}, true);
    EXPECT_EQ(rig.follow->offset, Vec3(0, -3.5f, -10));
    rig.target->SetPosition({2, -10, 0});
    rig.g.Frames(1, 0.1f);  // 30 % of the way
    EXPECT_NEAR(rig.CamPos().y, -3.5f - 0.3f * 10, 1e-4f);
    EXPECT_NEAR(rig.CamPos().x, 0, 1e-6f);
    rig.g.Frames(1, 0.4f);  // the frame cap holds it to a third of a second: all the way
    EXPECT_NEAR(rig.CamPos().y, -13.5f, 1e-4f);
    EXPECT_NEAR(rig.CamPos().z, -10, 1e-6f);
}

TEST(CameraFollowTest, TheGameCameraShowsTheColumnsEdgeToEdge) {
    Dive d(1);
    Camera* cam = d.scene().FindComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    const Vec3 left = cam->ViewportToWorldPoint({0, 0.5f, 0});
    const Vec3 right = cam->ViewportToWorldPoint({1, 0.5f, 0});
    EXPECT_NEAR(left.x, -5.5f, 1e-4f);
    EXPECT_NEAR(right.x, 5.5f, 1e-4f);
    // The submarine sits in the upper third of the screen.
    const float v = cam->WorldToViewportPoint(d.sub->Position()).y;
    EXPECT_GT(v, 2.0f / 3);
    EXPECT_LT(v, 0.8f);
}

TEST(LightControlTest, DaylightFadesAndTheLampGrowsOverFiftyCells) {
    struct Case {
        float y, sun, lamp;  // lamp as a share of its laid-out intensity
    };
    const Case cases[] = {{0, 1, 0}, {-25, 0.5f, 0.5f}, {-50, 0, 1}, {-80, 0, 1}, {3, 1, 0}};
    Dive d(6);
    auto* lights = d.scene().FindComponent<LightControl>();
    ASSERT_NE(lights, nullptr);
    ASSERT_GT(lights->originalIntensity, 0);
    lights->originalIntensity = 0.8f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        d.sub->SetPosition({0, c.y, 0});
        d.movement->positionToBe = {0, c.y};
        d.Frames(1);
        EXPECT_NEAR(lights->sunlight->intensity, c.sun, 1e-5f);
        EXPECT_NEAR(lights->shipLight->intensity, c.lamp * 0.8f, 1e-5f);
    }
}

TEST(ParticleDieTest, AnEffectGoesOnceItsLastParticleDies) {
    Dive d(1);
    GameObject& fx = d.scene().Instantiate(d.vitals->explosionEffect, {2, -3, 0});
    fx.name = "spent soon";
    auto* part = fx.Get<ParticleSystem>();
    ASSERT_NE(part, nullptr);
    ASSERT_NE(fx.Get<ParticleDie>(), nullptr);
    // Every frame it is still there (after the one that starts it), it has something to show.
    int frames = 0;
    while (d.scene().FindByName("spent soon") && frames < 600) {
        if (frames > 0) {
            ASSERT_TRUE(part->IsAlive()) << "kept a frame after it was spent";
        }
        d.Frames(1);
        ++frames;
    }
    EXPECT_GT(frames, 10);
    EXPECT_LE(frames, 60);
}

TEST(MotherShipAnimationTest, ATimerAtZeroMeansTheCraftIsHome) {
    struct Case {
        float toUpgrade, toSell;
        bool helicopter, vehicle;
    };
    const Case cases[] = {
        {0, 0, true, true},
        {5, 0, false, true},
        {0, 12, true, false},
        {-1, 0.01f, true, false},
    };
    Dive d(1);
    GameObject* ship = d.scene().FindByName("Mothership");
    ASSERT_NE(ship, nullptr);
    auto* anim = ship->Get<Animator>();
    for (const Case& c : cases) {
        d.vitals->timeToUpgrade = c.toUpgrade;
        d.vitals->timeToSell = c.toSell;
        // The shop counts the timers down in real time; a frame of no real time keeps them.
        d.Frames(1, 0);
        EXPECT_EQ(anim->GetBool("helicopter"), c.helicopter) << c.toUpgrade;
        EXPECT_EQ(anim->GetBool("vehicle"), c.vehicle) << c.toSell;
    }
}

TEST(MotherShipAnimationTest, TheHelicopterFliesOffAndComesBack) {
    Dive d(1);
    GameObject* heli = d.scene().FindByName("Helicopter");
    ASSERT_NE(heli, nullptr);
    const Vec3 home = heli->localPosition;
    d.vitals->timeToUpgrade = 1000;
    d.Frames(3 * 60);
    EXPECT_FALSE(heli->activeSelf());
    d.vitals->timeToUpgrade = 0;
    d.Frames(3 * 60);
    EXPECT_TRUE(heli->activeSelf());
    EXPECT_NEAR(heli->localPosition.x, home.x, 1e-4f);
}

}  // namespace
}  // namespace sd
