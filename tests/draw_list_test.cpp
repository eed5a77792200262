// What the engine hands a backend: static terrain only when it changed, live particles as
// fading sprites, hidden things left out, and every item a value that outlives its scene.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/draw_list.h"
#include "platform/render/draw_list_hash.h"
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

// Terrain comes out by order, in the order it was made within one: with the few orders a
// level uses, and with more than the listing makes a pass for.
TEST_F(DrawListTest, TerrainIsListedByOrderThenAsMade) {
    for (int orders : {3, 12}) {
        SCOPED_TRACE(orders);
        Scene& s = *engine.activeScene();
        const ImageId white = engine.images.Find("ui/white");
        for (int i = 0; i < 40; ++i) {
            auto& r = s.Create("t").Add<SpriteRenderer>();
            r.sprite = {white};
            r.SetLayer(kLayerTerrain);
            r.sortingOrder = (i * 7) % orders - 1;  // -1 .. orders - 2, interleaved
            r.size = {1, 1};
            r.gameObject().SetPosition({float(orders * 100 + i), 0, 0});
            s.Awake(r.gameObject());
        }
        BuildDrawList(s, list, 0);
        ASSERT_TRUE(list.terrainRebuilt);
        ASSERT_EQ(list.terrain.size(), orders == 3 ? 41u : 81u);
        for (std::size_t i = 1; i < list.terrain.size(); ++i) {
            const DrawSprite &a = list.terrain[i - 1], &b = list.terrain[i];
            ASSERT_LE(a.order, b.order) << i;
            // Made later within a batch, or the block made before every batch.
            if (a.order == b.order && a.world.x >= 100 && b.world.x >= 100) {
                EXPECT_LT(a.world.x, b.world.x) << i;
            }
        }
    }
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

// A backend reads only the list: each UI item and world text carries its own copy of what it
// shows, still there after the scene is gone, and a list built again reuses its strings.
// The UI is walked from its roots (UI objects without a UI parent) in their order, each tree
// once: as the tree changes (a panel moved into another, a parent that becomes UI itself, a
// root gone, an order changed, a root hidden) the walk follows on the very next frame.
TEST_F(DrawListTest, UiWalkFollowsTheTreeAsItChanges) {
    GameObject *a = nullptr, *b = nullptr, *g = nullptr, *q = nullptr;
    engine.RegisterScene("Ui", [&](Scene& s) {
        a = &s.Create("A");
        a->Add<UiRect>().order = 0;
        b = &s.Create("B");
        b->Add<UiRect>().order = 5;
        g = &s.Create("G");  // not UI: its child is a root of its own
        q = &s.Create("Q", g);
        q->Add<UiRect>().order = 2;
    });
    Scene& scene = engine.LoadSceneNow("Ui");
    auto walk = [&] {
        std::string seen;
        ForEachUiObject(scene, [&](GameObject& o) { seen += o.name; });
        return seen;
    };
    EXPECT_EQ(walk(), "AQB");
    b->SetParent(a, false);
    EXPECT_EQ(walk(), "ABQ");
    g->Add<UiRect>().order = 3;
    EXPECT_EQ(walk(), "ABGQ");
    g->Get<UiRect>()->order = -1;
    EXPECT_EQ(walk(), "GQAB");
    g->SetActive(false);
    EXPECT_EQ(walk(), "AB");
    g->SetActive(true);
    scene.Destroy(a);
    EXPECT_EQ(walk(), "GQ");  // gone from the picture at once, before the end of the frame
    engine.Frame(1 / 60.f);
    EXPECT_EQ(walk(), "GQ");
}

TEST_F(DrawListTest, ItemsAreValuesThatOutliveTheirScene) {
    const std::string longText = "A text too long to be kept inside the string itself";
    engine.RegisterScene("U", [&](Scene& s) {
        GameObject& b = s.Create("button");
        b.Add<UiRect>().size = {200, 80};
        UiImage& img = b.Add<UiImage>();
        img.sprite = {3, 1, 2, 4, 5};
        img.color = Color(0.5f, 0.25f, 1, 1);
        img.sliced = true;
        img.sliceBorder = 6;
        img.pixelScale = 3;
        img.fill = UiImage::Fill::Horizontal;
        img.SetFill(0.4f);
        UiButton& btn = b.Add<UiButton>();
        btn.pressedSprite = {7};
        btn.disabledSprite = {8};
        btn.pressed = true;
        btn.interactable = false;
        UiText& t = b.Add<UiText>();
        t.SetText(longText);
        t.fontSize = 40;
        t.align = TextAlign::Right;
        t.wrap = false;
        t.alignTop = true;
        t.outline = true;
        t.bold = true;
        GameObject& bar = s.Create("bar");
        bar.Add<UiRect>().size = {300, 20};
        UiSlider& sl = bar.Add<UiSlider>();
        sl.SetValue(0.75f);
        sl.backSprite = {9};
        GameObject& label = s.Create("label");
        WorldText& w = label.Add<WorldText>();
        w.text = longText;
        w.size = 0.8f;
        label.Add<Camera>();
    });
    engine.LoadSceneNow("U");
    BuildDrawList(*engine.activeScene(), list, 0);
    engine.LoadSceneNow("S");  // the objects the list was built from are gone
    engine.Frame(1 / 60.f);

    ASSERT_EQ(list.ui.size(), 4u);
    const DrawUi& image = list.ui[0];
    EXPECT_EQ(image.kind, DrawUi::Image);
    EXPECT_TRUE(image.pressed);
    EXPECT_TRUE(image.disabled);
    EXPECT_EQ(image.image.sprite, (Sprite{3, 1, 2, 4, 5}));
    EXPECT_FLOAT_EQ(image.image.color.g, 0.25f);
    EXPECT_EQ(image.image.fill, UiImage::Fill::Horizontal);
    EXPECT_FLOAT_EQ(image.image.fillAmount, 0.4f);
    EXPECT_TRUE(image.image.sliced);
    EXPECT_EQ(image.image.sliceBorder, 6);
    EXPECT_FLOAT_EQ(image.image.pixelScale, 3);
    EXPECT_EQ(image.image.pressedSprite.image, 7);
    EXPECT_EQ(image.image.disabledSprite.image, 8);
    const DrawUi& text = list.ui[1];
    EXPECT_EQ(text.kind, DrawUi::Text);
    EXPECT_TRUE(text.disabled);
    EXPECT_EQ(text.text.text, longText);
    EXPECT_FLOAT_EQ(text.text.fontSize, 40);
    EXPECT_EQ(text.text.align, TextAlign::Right);
    EXPECT_FALSE(text.text.wrap);
    EXPECT_TRUE(text.text.alignTop && text.text.outline && text.text.bold);
    EXPECT_EQ(list.ui[2].kind, DrawUi::SliderBack);
    EXPECT_EQ(list.ui[3].kind, DrawUi::SliderFill);
    EXPECT_FLOAT_EQ(list.ui[3].slider.value, 0.75f);
    EXPECT_EQ(list.ui[3].slider.backSprite.image, 9);
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].text, longText);
    EXPECT_FLOAT_EQ(list.texts[0].size, 0.8f);

    // The same picture again: the fingerprint agrees and the strings were not made anew.
    engine.LoadSceneNow("U");
    BuildDrawList(*engine.activeScene(), list, 0);
    const std::uint64_t once = HashDrawList(list);
    const char* uiChars = list.ui[1].text.text.data();
    const char* worldChars = list.texts[0].text.data();
    BuildDrawList(*engine.activeScene(), list, 0);
    EXPECT_EQ(HashDrawList(list), once);
    EXPECT_EQ(list.ui[1].text.text.data(), uiChars);
    EXPECT_EQ(list.texts[0].text.data(), worldChars);

    // Fewer items: the list is trimmed to what the scene shows.
    engine.activeScene()->FindByName("bar")->SetActive(false);
    BuildDrawList(*engine.activeScene(), list, 0);
    EXPECT_EQ(list.ui.size(), 2u);
}

}  // namespace
}  // namespace sd
