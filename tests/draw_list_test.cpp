// What the engine hands a backend: static terrain only when it changed, live particles as
// fading sprites, hidden things left out.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/draw_list.h"
#include "platform/render/headless_drawer.h"

namespace sd {
namespace {

class DrawListTest : public ::testing::Test {
  protected:
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio};
    DrawList list;
    SpriteRenderer* block = nullptr;
    ParticleSystem* burst = nullptr;
    void SetUp() override {
        ImageId white = engine.images.Add("ui/white", PixelImage(4, 4, Rgba(255, 255, 255)));
        engine.RegisterScene("S", [this, white](Scene& s) {
            GameObject& b = s.Create("block");
            block = &b.Add<SpriteRenderer>();
            block->sprite = {white};
            block->SetLayer(kLayerTerrain);
            GameObject& fx = s.Create("fx");
            burst = &fx.Add<ParticleSystem>();
            burst->burst = 5;
            burst->lifetime = 0.5f;
            burst->lifetimeJitter = 0;
        });
        engine.LoadSceneNow("S");
    }
};

TEST_F(DrawListTest, TerrainIsListedOnlyWhenItChanged) {
    Scene& s = *engine.activeScene();
    BuildDrawList(s, list, 0);
    ASSERT_TRUE(list.terrainRebuilt);
    EXPECT_EQ(list.terrain.size(), 1u);
    std::uint64_t cached = list.terrainVersion;
    BuildDrawList(s, list, cached);
    EXPECT_FALSE(list.terrainRebuilt);
    block->gameObject().SetActive(false);
    BuildDrawList(s, list, cached);
    EXPECT_TRUE(list.terrainRebuilt);
    EXPECT_TRUE(list.terrain.empty());
}

TEST_F(DrawListTest, ParticlesAreSpritesThatFadeAndGo) {
    Scene& s = *engine.activeScene();
    engine.Frame(1 / 60.f);  // emits
    BuildDrawList(s, list, 0);
    ASSERT_EQ(list.sprites.size(), 5u);
    float firstAlpha = list.sprites[0].color.a;
    for (int i = 0; i < 15; ++i)
        engine.Frame(1 / 60.f);
    BuildDrawList(s, list, 0);
    ASSERT_EQ(list.sprites.size(), 5u);
    EXPECT_LT(list.sprites[0].color.a, firstAlpha);
    for (int i = 0; i < 30; ++i)
        engine.Frame(1 / 60.f);
    BuildDrawList(s, list, 0);
    EXPECT_TRUE(list.sprites.empty());
    EXPECT_FALSE(burst->IsAlive());
}

// Without a window the engine still draws every frame: the terrain is listed when it changed
// and again for a new scene, and the fingerprint moves only with the picture.
TEST_F(DrawListTest, HeadlessDrawerFollowsThePictureAndTheTerrain) {
    HeadlessDrawer drawer;
    engine.drawer = &drawer;
    engine.Frame(1 / 60.f);
    ASSERT_EQ(drawer.framesDrawn(), 1);
    EXPECT_TRUE(drawer.list().terrainRebuilt);
    const std::uint64_t first = drawer.fingerprint();
    EXPECT_NE(first, 0u);

    burst->burst = 0;
    for (int i = 0; i < 40; ++i)  // the first burst fades out and goes
        engine.Frame(1 / 60.f);
    const std::uint64_t still = drawer.fingerprint();
    const std::int64_t changed = drawer.framesChanged();
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(drawer.list().terrainRebuilt) << "the terrain did not change";
    EXPECT_EQ(drawer.fingerprint(), still);
    EXPECT_EQ(drawer.framesChanged(), changed) << "an unchanged frame counts as redrawn";

    block->gameObject().localPosition.x += 1;
    block->gameObject().SetActive(false);
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(drawer.list().terrainRebuilt);
    EXPECT_NE(drawer.fingerprint(), still);

    engine.LoadSceneNow("S");
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(drawer.list().terrainRebuilt) << "a new scene lists its terrain again";
    EXPECT_EQ(drawer.list().terrain.size(), 1u);
}

}  // namespace
}  // namespace sd
