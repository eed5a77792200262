#include "scenes/game_world.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "art/art.h"
#include "mining/ore_script.h"
#include "mining/ore_text_script.h"
#include "platform/audio/audio.h"
#include "platform/render/render.h"
#include "platform/ui/widgets.h"
#include "scenes/ui_kit.h"
#include "state/submarine_vitals.h"
#include "submarine/bomb_script.h"
#include "submarine/camera_follow.h"
#include "submarine/controls_layout.h"
#include "submarine/joystick_script.h"
#include "submarine/light_control.h"
#include "submarine/mother_ship_animation.h"
#include "submarine/particle_die.h"
#include "submarine/submarine_look.h"
#include "submarine/submarine_movement.h"
#include "submarine/submarine_sounds.h"
#include "world/block_randomizer.h"
#include "world/ores.h"
#include "world/terrain_generator.h"

namespace sd {

namespace {

constexpr int kLevels = 6;
constexpr float kArtPx = 16;  // art pixels per cell

// Draw order on the terrain layer: backdrop, then decorations (so a solid neighbour covers
// them and they only show against open water), then blocks.
constexpr int kOrderBackdrop = 0;
constexpr int kOrderDecoration = 1;
constexpr int kOrderBlock = 2;

// World sprites on the default layer.
constexpr int kOrderMothership = 3;
constexpr int kOrderSubmarine = 5;
constexpr int kOrderBomb = 4;  // behind the submarine that drops it, seen once it moves off

// Decorations a kind of block may carry, and their chances: modest, so the floor reads as
// texture rather than clutter.
constexpr unsigned kAlgae = 1, kBubbleUp = 2, kBubbleSides = 4;
constexpr float kAlgaeChance = 0.15f;
constexpr float kBubbleUpChance = 0.08f;
constexpr float kBubbleSideChance = 0.05f;

// The camera shows the 11 columns edge to edge. The follow clamp keeps the view inside the
// grid's width; a view any wider would be pinned half a cell off centre.
constexpr float kViewColumns = 11.0f;
constexpr float kCameraBelowSubmarine = 3.5f;  // the submarine sits in the upper third
constexpr float kLampRange =
    4.5f;  // in the deep, a ring of cells around the submarine reads clearly
constexpr float kBombFuse = 2.0f;

Sprite Art(Scene& s, std::string_view name) {
    return {s.engine().images.Find(name)};
}

// A level's picture of a family ("block/platinum/3"), named without the heap: a level's
// templates look up some eighty of them.
struct LevelArtName {
    char text[40];
    std::size_t size;
    operator std::string_view() const { return {text, size}; }
};

LevelArtName LevelArt(std::string_view family, int level) {
    LevelArtName n{};
    n.size = std::min(family.size(), sizeof n.text - 2);  // the families here are far shorter
    std::copy_n(family.data(), n.size, n.text);
    n.text[n.size++] = '/';
    n.text[n.size++] = char('0' + level);
    return n;
}

// ---- Blocks ----

// Where each part of the nine-part cut sits on its cell.
struct PartPlace {
    Vec2 offset, size;
};

PartPlace PlaceOfPart(int i) {
    const art::PartRect& r = art::kNinePart[i];
    // Image rows grow downward, world y upward.
    return {{(r.x + r.w * 0.5f - kArtPx * 0.5f) / kArtPx,
             (kArtPx * 0.5f - (r.y + r.h * 0.5f)) / kArtPx},
            {r.w / kArtPx, r.h / kArtPx}};
}

GameObject& MakeOreLabel(Scene& s);

// What a kind of solid block is made of; shared by every copy of its template. It makes the
// decorations the block's randomizer shows.
struct BlockLook final : AddonMaker {
    std::string_view name;                 // measured once, not at every block
    std::string_view tag;                  // empty: untagged
    std::string ore;                       // empty: no ore behaviour
    std::array<Sprite, kLevels> parts[9];  // per part of the nine-part cut, per level
    PartPlace places[9];
    unsigned decorations = 0;
    Sprite algae, bubblesUp, bubblesSide;
    TerrainGenerator* generator = nullptr;  // the scene's: the level to wear

    GameObject& MakeAddon(GameObject& block, int slot) const override;
};

GameObject& MakeDecoration(Scene& s, GameObject& block, const char* name, Sprite sprite, Vec3 at,
                           Vec2 size, bool flip) {
    GameObject& d = s.Create(name, &block);
    d.localPosition = at;
    d.ReserveComponents(1);
    auto& r = d.Add<SpriteRenderer>();
    r.SetLayer(kLayerTerrain);
    r.sortingOrder = kOrderDecoration;
    r.sprite = sprite;
    r.size = size;
    r.flipX = flip;
    return d;
}

GameObject& BlockLook::MakeAddon(GameObject& block, int slot) const {
    Scene& s = block.scene();
    switch (slot) {
        case 0:
            return MakeDecoration(s, block, "AlgaeUp", algae, {0, 0.75f, 0}, {1, 0.5f}, false);
        case 1:
            return MakeDecoration(s, block, "BubbleUp", bubblesUp, {0, 0.75f, 0}, {0.5f, 0.5f},
                                  false);
        case 2:
            return MakeDecoration(s, block, "BubbleLeft", bubblesSide, {-0.75f, 0, 0}, {0.5f, 0.5f},
                                  true);
        default:
            return MakeDecoration(s, block, "BubbleRight", bubblesSide, {0.75f, 0, 0}, {0.5f, 0.5f},
                                  false);
    }
}

GameObject& MakeSolidBlock(Scene& s, const BlockLook& look) {
    GameObject& o = s.Create(look.name);
    o.ReserveComponents(12);  // nine parts, collider, randomizer, ore
    if (!look.tag.empty()) o.SetTag(look.tag);
    // The level's look at once; the randomizer finds it already worn.
    const int level = look.generator ? look.generator->level : 1;
    const std::size_t worn = level >= 1 && level <= kLevels ? std::size_t(level - 1) : 0;
    SpriteRenderer* rends[9];
    const std::span<SpriteRenderer> parts = o.AddMany<SpriteRenderer>(9);
    for (int i = 0; i < 9; ++i) {
        auto& r = parts[std::size_t(i)];
        r.SetLayer(kLayerTerrain);
        r.sortingOrder = kOrderBlock;
        r.sprite = look.parts[i][worn];
        r.offset = look.places[i].offset;
        r.size = look.places[i].size;
        rends[i] = &r;
    }
    o.Add<Collider2D>();

    auto& br = o.Add<BlockRandomizer>();
    br.generator = look.generator;
    br.lookWorn = look.generator != nullptr;
    std::span<const Sprite>* lists[9] = {&br.middle,   &br.topLeft,    &br.topCenter,
                                         &br.topRight, &br.centerLeft, &br.centerRight,
                                         &br.botLeft,  &br.botCenter,  &br.botRight};
    SpriteRenderer** slots[9] = {&br.rendMiddle,   &br.rendTopLeft,    &br.rendTopCenter,
                                 &br.rendTopRight, &br.rendCenterLeft, &br.rendCenterRight,
                                 &br.rendBotLeft,  &br.rendBotCenter,  &br.rendBotRight};
    for (int i = 0; i < 9; ++i) {
        *lists[i] = look.parts[i];
        *slots[i] = rends[i];
    }
    // Only the decorations a kind can show, and each only once its draw shows it.
    br.addonMaker = &look;
    if (look.decorations & kAlgae) br.algaeUpChance = kAlgaeChance;
    if (look.decorations & kBubbleUp) br.bubbleUpChance = kBubbleUpChance;
    if (look.decorations & kBubbleSides) {
        br.bubbleLeftChance = kBubbleSideChance;
        br.bubbleRightChance = kBubbleSideChance;
    }
    if (!look.ore.empty()) {
        auto& ore = o.Add<OreScript>();
        ore.ore = look.ore;
        ore.oreText = MakeOreLabel;  // a plain function: copying it costs nothing
    }
    return o;
}

// The solid kinds and the generator field each fills.
struct SolidKind {
    Template TerrainGenerator::*field;
    const char* name;
    const char* art;
    const char* tag;
    const char* ore;
    unsigned decorations;
};

// An ore's row: its name, picture and ore from the ore table.
constexpr SolidKind OreRow(Template TerrainGenerator::*field, int i) {
    const OreKind& k = kOres[std::size_t(i)];
    return {field, k.name.data(), k.picture.data(), "Drillable", k.name.data(), 0};
}

constexpr SolidKind kSolidKinds[] = {
    {&TerrainGenerator::ground, "Ground", "block/ground", "Drillable", nullptr, kAlgae | kBubbleUp},
    OreRow(&TerrainGenerator::iron, 0),
    OreRow(&TerrainGenerator::copper, 1),
    OreRow(&TerrainGenerator::silver, 2),
    OreRow(&TerrainGenerator::gold, 3),
    OreRow(&TerrainGenerator::jade, 4),
    OreRow(&TerrainGenerator::platinum, 5),
    OreRow(&TerrainGenerator::diamond, 6),
    OreRow(&TerrainGenerator::titanium, 7),
    {&TerrainGenerator::treasure, "Treasure", "block/treasure", "Drillable", "Treasure", 0},
    // Boulders only yield to bombs; the floor yields to nothing.
    {&TerrainGenerator::boulder, "Boulder", "block/boulder", "Ground", nullptr,
     kBubbleUp | kBubbleSides},
    {&TerrainGenerator::unkillable, "Unkillable", "block/bedrock", nullptr, nullptr, 0},
};

Template SolidTemplate(Scene& s, TerrainGenerator& gen, const SolidKind& kind) {
    auto look = std::make_shared<BlockLook>();
    look->generator = &gen;
    look->name = kind.name;
    if (kind.tag) look->tag = kind.tag;
    if (kind.ore) look->ore = kind.ore;
    look->decorations = kind.decorations;
    for (int level = 1; level <= kLevels; ++level) {
        const ImageId img = s.engine().images.Find(LevelArt(kind.art, level));
        for (int i = 0; i < 9; ++i) {
            const art::PartRect& r = art::kNinePart[i];
            look->parts[i][std::size_t(level - 1)] = {img, r.x, r.y, r.w, r.h};
        }
    }
    for (int i = 0; i < 9; ++i)
        look->places[i] = PlaceOfPart(i);
    look->algae = Art(s, "deco/algae");
    look->bubblesUp = Art(s, "deco/bubbles_up");
    look->bubblesSide = Art(s, "deco/bubbles_side");
    return [look = std::shared_ptr<const BlockLook>(std::move(look))](Scene& sc) -> GameObject& {
        return MakeSolidBlock(sc, *look);
    };
}

// Backdrop and surface tiles take the generator's level directly: they have no parts and no
// decorations, so a randomizer on each of a thousand tiles would only cost.
Template TileTemplate(Scene& s, const TerrainGenerator& gen, const char* name, const char* art) {
    std::array<Sprite, kLevels> sprites;
    for (int level = 1; level <= kLevels; ++level)
        sprites[std::size_t(level - 1)] = Art(s, LevelArt(art, level));
    return [&gen, name = std::string_view(name), sprites](Scene& sc) -> GameObject& {
        GameObject& o = sc.Create(name);
        auto& r = o.Add<SpriteRenderer>();
        r.SetLayer(kLayerTerrain);
        r.sortingOrder = kOrderBackdrop;
        const int i = gen.level >= 1 && gen.level <= kLevels ? gen.level - 1 : 0;
        r.sprite = sprites[std::size_t(i)];
        return o;
    };
}

// ---- Labels and effects ----

GameObject& MakeOreLabel(Scene& s) {
    constexpr float kSize = 0.5f;
    constexpr float kOutline = 0.04f;
    GameObject& o = s.Create("OreText");
    auto& text = o.Add<WorldText>();
    text.size = kSize;
    text.sortingOrder = 1;
    auto& label = o.Add<OreTextScript>();
    label.noCapColor = Color::Hex(0xff5a4a);
    for (int i = 0; i < kOreCount; ++i)
        label.*kOreLabelColors[i] = Color::Hex(kOres[std::size_t(i)].labelColor);
    const Vec3 around[4] = {
        {-kOutline, 0, 0}, {kOutline, 0, 0}, {0, -kOutline, 0}, {0, kOutline, 0}};
    label.outline.reserve(4);
    for (const Vec3& at : around) {
        GameObject& c = s.Create("Outline", &o);
        c.localPosition = at;
        auto& w = c.Add<WorldText>();
        w.size = kSize;
        w.color = Color::Hex(0x0c1020);
        w.sortingOrder = 0;
        label.outline.push_back(&w);
    }
    return o;
}

struct EffectArt {
    Sprite drill[2];
    Sprite bomb[2];
    Sprite spark;
    ClipId bombTick = -1, explosion = -1;
};

Template ExplosionTemplate(const EffectArt& art) {
    return [clip = art.explosion, spark = art.spark](Scene& s) -> GameObject& {
        GameObject& o = s.Create("Explosion");
        auto& p = o.Add<ParticleSystem>();
        p.burst = 56;
        p.lifetime = 0.7f;
        p.speed = 4.0f;
        p.size = 0.32f;
        p.colorA = Color::Hex(0xffe27a);
        p.colorB = Color::Hex(0xff4a1a);
        p.sprite = spark;
        o.Add<ParticleDie>();
        o.Add<AudioSource>().clip = clip;
        o.Add<EffectSound>();
        return o;
    };
}

Template DrillTemplate(const EffectArt& art) {
    return [a = art.drill[0], b = art.drill[1]](Scene& s) -> GameObject& {
        GameObject& o = s.Create("Drill");
        auto& r = o.Add<SpriteRenderer>();
        r.SetLayer(kLayerEffects);
        r.sprite = a;
        auto& f = o.Add<SpriteFlipbook>();
        f.frames[0] = a;
        f.frames[1] = b;
        return o;
    };
}

Template BombTemplate(const EffectArt& art, Template explosion) {
    return [art, explosion = std::move(explosion)](Scene& s) -> GameObject& {
        GameObject& o = s.Create("Bomb");
        auto& r = o.Add<SpriteRenderer>();
        r.sprite = art.bomb[0];
        r.sortingOrder = kOrderBomb;
        r.size = {0.75f, 0.75f};
        o.Add<AudioSource>().clip = art.bombTick;
        auto& b = o.Add<BombScript>();
        b.time = kBombFuse;
        b.effect = explosion;
        auto& look = o.Add<BombLook>();
        look.frames[0] = art.bomb[0];
        look.frames[1] = art.bomb[1];
        return o;
    };
}

// ---- Mothership ----

GameObject& MakeMothership(Scene& s, SubmarineVitals* vitals) {
    GameObject& m = s.Create("Mothership");
    m.SetPosition({0, 1.9f, 0});  // riding the waves above the spot (0, 0)
    auto& r = m.Add<SpriteRenderer>();
    r.sprite = Art(s, "mothership");
    r.size = {3, 1.5f};
    r.sortingOrder = kOrderMothership;
    m.Add<Animator>();
    m.Add<MotherShipAnimation>().vitals = vitals;

    auto craft = [&](const char* name, const char* art, Vec2 size) -> GameObject& {
        GameObject& c = s.Create(name, &m);
        auto& cr = c.Add<SpriteRenderer>();
        cr.sprite = Art(s, art);
        cr.size = size;
        cr.sortingOrder = kOrderMothership + 1;
        return c;
    };
    auto& look = m.Add<MotherShipLook>();
    look.helicopter.object = &craft("Helicopter", "helicopter", {1, 0.5f});
    look.helicopter.home = {-0.85f, 1.0f, 0};
    look.helicopter.away = {-7.5f, 8.0f, 0};
    look.helicopter.faceAwayFlipped = true;  // it flies off to the left
    look.ship.object = &craft("TransportShip", "transport_ship", {1.5f, 0.75f});
    look.ship.home = {2.4f, -0.45f, 0};
    look.ship.away = {9.5f, -0.45f, 0};
    for (auto* c : {&look.helicopter, &look.ship})
        c->object->localPosition = c->home;
    return m;
}

}  // namespace

GameObject& BuildTerrainGenerator(Scene& s) {
    GameObject& o = s.Create("Generator");
    o.SetTag("Generator");
    auto& gen = o.Add<TerrainGenerator>();
    gen.background = TileTemplate(s, gen, "Backdrop", "backdrop");
    gen.water = TileTemplate(s, gen, "Water", "water");
    for (const SolidKind& k : kSolidKinds)
        gen.*k.field = SolidTemplate(s, gen, k);
    return o;
}

void BuildGameWorld(Scene& s, GameSceneParts& parts) {
    Engine& eng = s.engine();
    const ClipBank& clips = eng.clips;

    // The camera first: its follow takes its offset before anything else is created.
    GameObject& camera = s.Create("Main Camera");
    auto& cam = camera.Add<Camera>();
    cam.orthographicSize = kViewColumns * 0.5f / cam.aspect;
    cam.background = Color::Hex(0x061422);
    camera.SetPosition({0, -kCameraBelowSubmarine, -10});
    auto& follow = camera.Add<CameraFollow>();
    follow.X = true;  // the columns always fill the width; only depth is followed

    // A sky over the surface row, behind everything.
    GameObject& sky = s.Create("Sky");
    sky.SetPosition({0, 12.5f, 0});
    auto& skyRend = sky.Add<SpriteRenderer>();
    skyRend.sprite = Art(s, "ui/white");
    skyRend.color = Color::Hex(0x9ad8f2);
    skyRend.size = {14, 22};
    skyRend.SetLayer(kLayerBackground);

    GameObject& generator = BuildTerrainGenerator(s);
    auto* terrain = generator.Get<TerrainGenerator>();
    follow.terrain = terrain;

    EffectArt fx;
    fx.drill[0] = Art(s, "fx/drill/0");
    fx.drill[1] = Art(s, "fx/drill/1");
    fx.bomb[0] = Art(s, "bomb/0");
    fx.bomb[1] = Art(s, "bomb/1");
    fx.spark = Art(s, "fx/spark");
    fx.bombTick = clips.Find("bomb");
    fx.explosion = clips.Find("explosion");
    Template explosion = ExplosionTemplate(fx);

    // The submarine: it carries the game state record. No collider, so its own rays never
    // find it.
    GameObject& sub = s.Create("Submarine");
    sub.SetTag("Player");
    sub.SetPosition({0, 0, 0});
    auto& rend = sub.Add<SpriteRenderer>();
    rend.sprite = Art(s, "sub/idle");
    rend.sortingOrder = kOrderSubmarine;
    sub.Add<Animator>();
    auto& subAudio = sub.Add<AudioSource>();
    auto& vitals = sub.Add<SubmarineVitals>();
    vitals.explosionEffect = explosion;
    vitals.economySound = &subAudio;
    vitals.coinClip = clips.Find("coin");
    vitals.deliveryClip = clips.Find("delivery");
    auto& sounds = sub.Add<SubmarineSounds>();
    sounds.drill = clips.Find("drill");
    sounds.bubble = clips.Find("bubble");
    sounds.breaking = clips.Find("break");
    auto& movement = sub.Add<SubmarineMovement>();
    movement.terrain = terrain;
    movement.camera = &camera;
    movement.bombPrefab = BombTemplate(fx, explosion);
    movement.drillPrefab = DrillTemplate(fx);
    auto& look = sub.Add<SubmarineLook>();
    look.idle = rend.sprite;
    look.front[0] = Art(s, "sub/drill_front/0");
    look.front[1] = Art(s, "sub/drill_front/1");
    look.down[0] = Art(s, "sub/drill_down/0");
    look.down[1] = Art(s, "sub/drill_down/1");
    follow.target = &sub;

    GameObject& lamp = s.Create("Lamp", &sub);
    auto& lampLight = lamp.Add<Light>();
    lampLight.kind = Light::Point;
    lampLight.intensity = 1;
    lampLight.range = kLampRange;
    lampLight.color = Color::Hex(0xfff2c8);

    MakeMothership(s, &vitals);

    GameObject& sun = s.Create("Sun");
    auto& sunLight = sun.Add<Light>();
    sunLight.kind = Light::Global;
    sunLight.intensity = 1;
    auto& lights = sun.Add<LightControl>();
    lights.sunlight = &sunLight;
    lights.shipLight = &lampLight;
    lights.player = &sub;

    parts.camera = &camera;
    parts.cam = &cam;
    parts.generator = &generator;
    parts.terrain = terrain;
    parts.player = &sub;
    parts.vitals = &vitals;
    parts.movement = &movement;
}

void BuildGameControls(Scene& s, GameSceneParts& parts) {
    // Bottom of the portrait screen, where the thumbs are: the direction cross under one
    // thumb, the bomb under the other, above the map and pause buttons, so no slip off an
    // arrow can drop a bomb. Drawn see-through: the ground being drilled stays in sight.
    constexpr float kButton = 128;
    constexpr float kStep = 136;
    constexpr Vec2 kCross{204, 1060};
    constexpr Vec2 kBomb{655, 922};
    constexpr float kBombSize = 112;
    const Color kSeeThrough(1, 1, 1, 0.5f), kIconTint(1, 1, 1, 0.85f);

    GameObject& root = s.Create("Controls");
    auto& rootRect = root.Add<UiRect>();
    rootRect.size = {kCanvasW, kCanvasH};
    rootRect.pivot = {0, 0};
    rootRect.order = ui::layer::kControls;
    auto& joystick = root.Add<JoystickScript>();

    auto button = [&](const char* name, Vec2 center, float size, const char* icon) -> UiButton& {
        GameObject& o = s.Create(name, &root);
        o.SetPosition({center.x, center.y, 0});
        o.Add<UiRect>().size = {size, size};
        auto& img = o.Add<UiImage>();
        img.sprite = Art(s, "ui/button");
        img.sliced = true;
        img.color = kSeeThrough;
        auto& b = o.Add<UiButton>();
        b.buttonName = name;
        b.normal = img.sprite;
        b.pressedSprite = Art(s, "ui/button_pressed");
        b.disabledSprite = Art(s, "ui/button_disabled");
        GameObject& i = s.Create("Icon", &o);
        i.SetPosition({center.x, center.y, 0});
        i.Add<UiRect>().size = {size * 0.6f, size * 0.6f};
        auto& iconImage = i.Add<UiImage>();
        iconImage.sprite = Art(s, icon);
        iconImage.color = kIconTint;
        return b;
    };
    auto& layout = root.Add<ControlsLayout>();
    parts.controlsLayout = &layout;

    struct Direction {
        const char* name;
        Vec2 at;
        const char* icon;
        void (*set)(JoystickScript&, bool);
    };
    const Direction dirs[4] = {
        {"Left",
         {kCross.x - kStep, kCross.y},
         "ui/arrow_left",
         [](JoystickScript& j, bool b) { j.SetLeft(b); }},
        {"Right",
         {kCross.x + kStep, kCross.y},
         "ui/arrow_right",
         [](JoystickScript& j, bool b) { j.SetRight(b); }},
        {"Up",
         {kCross.x, kCross.y - kStep},
         "ui/arrow_up",
         [](JoystickScript& j, bool b) { j.SetUp(b); }},
        {"Down",
         {kCross.x, kCross.y + kStep},
         "ui/arrow_down",
         [](JoystickScript& j, bool b) { j.SetDown(b); }},
    };
    for (const Direction& d : dirs) {
        UiButton& b = button(d.name, d.at, kButton, d.icon);
        b.onHold = [js = &joystick, set = d.set](bool held) { set(*js, held); };
        layout.controls.push_back(
            {&b.gameObject(), d.at.x, kCanvasW - kCross.x + (d.at.x - kCross.x)});
    }

    UiButton& bomb = button("Bomb", kBomb, kBombSize, "icon/bomb");
    bomb.clickSound = s.engine().clips.Find("click");
    layout.controls.push_back({&bomb.gameObject(), kBomb.x, kCanvasW - kBomb.x});
    layout.bomb = &bomb;
    // How many are left, on the button itself.
    UiText& count = ui::Text(s, bomb.gameObject(), "BombCount", {kBomb.x + 24, kBomb.y + 38},
                             {72, 40}, "", 32, Color::White(), TextAlign::Right);
    count.outline = true;
    count.bold = true;
    count.wrap = false;
    auto& counter = bomb.gameObject().Add<BombCountLabel>();
    counter.text = &count;
    if (parts.vitals) counter.bombs = &parts.vitals->bomb;
    SubmarineMovement* movement = parts.movement;
    bomb.onClick = [movement] {
        if (movement) movement->Bomb();
    };

    parts.joystick = &joystick;
    if (movement) {
        movement->joystick = &joystick;
        movement->alert = parts.alert;
    }
    if (parts.vitals) parts.vitals->bombButton = &bomb.gameObject();
}

}  // namespace sd
