// Sea-floor tiles: a palette per level so the six floors read as different places.
#include <string>
#include <vector>

#include "art/paint.h"
#include "art/painters.h"

namespace sd::art {
namespace {

// Paints a level's block, backdrop and water tiles, plus the algae and bubbles shared between
// levels. PaintLevelBlocks picks one palette row by level number, hands it to a painter for each
// tile and moves the finished image into the bank under a name ending in that level.
// LevelBlockNames lists the same names without painting, so the two must change together. Inside a
// painter order matters: texture first, then features, then the bevel or outline that shades what
// is already there. Seeds are fixed numbers, so nothing depends on when a tile is painted.
enum class Floor { Sand, Reef, Rock, Volcanic, Abyss, Trench };

// The two accents change role with the floor: on Sand accent2 tints the ripples, on Rock accent is
// the dark of the crack and accent2 its lit lip, on Volcanic they are two heats of ember.
struct LevelLook {
    Floor floor;
    Col outline, dark, mid, light;
    Col accent, accent2;  // level features: shells, moss, cracks, glow
    Col deep, deepLight;  // backdrop water
    Col sky, sea;         // surface tile
};

// Indexed by level - 1, so row order is level order. The colours are positional and share one
// type: two swapped entries still compile and only show in the picture.
constexpr LevelLook kLevels[6] = {
    {Floor::Sand, Hex(0x5a3c1c), Hex(0xa67a42), Hex(0xc49a5a), Hex(0xe0c084), Hex(0xf6e6c0),
     Hex(0x8a6232), Hex(0x276585), Hex(0x2c6d8d), Hex(0xa6dcf4), Hex(0x3c9cc6)},
    {Floor::Reef, Hex(0x1a2e16), Hex(0x48582c), Hex(0x5c7036), Hex(0x78904a), Hex(0x8ed24e),
     Hex(0xe0788a), Hex(0x1c5660), Hex(0x215d67), Hex(0x9cd8e6), Hex(0x2c9aa8)},
    {Floor::Rock, Hex(0x1c242e), Hex(0x4a5666), Hex(0x626f80), Hex(0x8292a4), Hex(0x2c3644),
     Hex(0xa8b6c6), Hex(0x1a3c54), Hex(0x1e425a), Hex(0xaebcca), Hex(0x3a7ca4)},
    {Floor::Volcanic, Hex(0x1c0e26), Hex(0x482c5a), Hex(0x603e76), Hex(0x7e5e98), Hex(0xff8a30),
     Hex(0xffd868), Hex(0x27224a), Hex(0x2b2650), Hex(0xc4a8dc), Hex(0x4a5aa8)},
    {Floor::Abyss, Hex(0x051416), Hex(0x16383a), Hex(0x204c4e), Hex(0x2f6666), Hex(0x5cf0dc),
     Hex(0x0e2a2c), Hex(0x0b262c), Hex(0x0e2b32), Hex(0x6a88a0), Hex(0x1e5c70)},
    {Floor::Trench, Hex(0x0e0305), Hex(0x341214), Hex(0x4a1a1a), Hex(0x662622), Hex(0xe23c20),
     Hex(0xff9040), Hex(0x1c0b12), Hex(0x221016), Hex(0xe49274), Hex(0x5a3448)},
};

// The name becomes the middle part of the image name, as in block/gold/3, so renaming an ore here
// changes what callers must look up.
struct OreLook {
    const char* name;
    Col dark, mid, bright;
    bool sparkle;  // a four-point star on the biggest speck
};

// An ore's position sets its ground seed (900 + index) and, by odd or even, its speck layout;
// reordering changes the looks but not the names. PaintLevelBlocks repeats the count of 8 in its
// loop.
constexpr OreLook kOres[8] = {
    {"iron", Hex(0x5e3422), Hex(0x9a5a3a), Hex(0xc8b0a4), false},
    {"copper", Hex(0x86401a), Hex(0xdc7a30), Hex(0xffb878), false},
    {"silver", Hex(0x6c7480), Hex(0xc2cad4), Hex(0xffffff), false},
    {"gold", Hex(0x9a6a0c), Hex(0xf2c232), Hex(0xfff4a8), true},
    {"jade", Hex(0x145c32), Hex(0x36b062), Hex(0xa8f4bc), false},
    {"platinum", Hex(0x7890ac), Hex(0xcadcf0), Hex(0xffffff), true},
    {"diamond", Hex(0x2c94b8), Hex(0x9cf0ff), Hex(0xffffff), true},
    {"titanium", Hex(0x4a4268), Hex(0x8a7cb4), Hex(0xd6ccf4), false},
};

// Shapes below use literal coordinates made for 16 pixels, so changing this alone would not
// rescale them.
constexpr int kTile = 16;

// The level is added as a single character, which holds for 0 to 9 only: level 10 would give a
// colon.
std::string Name(const char* family, int level) {
    std::string n = family;
    n += '/';
    n += char('0' + level);
    return n;
}

// The one-pixel outline and bevel every solid block shares; it sits in the corner and edge
// parts of the nine-part cut, so the middle stays plain texture.
void Bevel(PixelImage& img, Col outline, Col light, int lightAmount, int darkAmount) {
    // Works on the ring one pixel inside the border, mixing into the pixels already there, so the
    // texture has to be painted first. The top and left are lifted, the bottom and right sunk. Two
    // corners get both: (14, 1) is sunk at i = 1 and lifted at i = 14.
    for (int i = 1; i < kTile - 1; ++i) {
        auto lift = [&](int x, int y) {
            Put(img, x, y, Mix(Unpack(img.at(x, y)), light, lightAmount));
        };
        auto sink = [&](int x, int y) {
            Put(img, x, y, Mix(Unpack(img.at(x, y)), outline, darkAmount));
        };
        lift(i, 1);
        lift(1, i);
        sink(i, kTile - 2);
        sink(kTile - 2, i);
    }
    FrameRect(img, 0, 0, kTile, kTile, outline);
}

// The seed moves the window read from the shared noise field and changes the grain, so tiles of
// one level differ while using the same colours. Seed 1 reads from (23, 37); the last ore's seed
// 907 starts at x = 20861, so the field must accept coordinates far outside a tile.
void PaintGround(PixelImage& img, const NoiseField& field, const LevelLook& lk, std::uint32_t seed,
                 bool features) {
    const int ox = int(seed * 23u), oy = int(seed * 37u);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // Noise from 100 to 160 stays plain mid; beyond that the dither amount grows with the
            // distance. n = 60 gives 10 towards dark, n = 200 gives 8 towards light.
            int n = field.At(x + ox, y + oy);
            int grain = Hash8(x, y, seed + 11);
            Col c = lk.mid;
            if (n < 100)
                c = Dither(lk.mid, lk.dark, (100 - n) / 4, x, y);
            else if (n > 160)
                c = Dither(lk.mid, lk.light, (n - 160) / 5, x, y);
            // Single grains override the noise shading, dark ones being more frequent (values 0 to
            // 17) than light ones (245 to 255).
            if (grain < 18) c = lk.dark;
            if (grain > 244) c = lk.light;
            Put(img, x, y, c);
        }
    // What makes each floor its own place (kept off ores, where it would read as ore).
    bool plain = !features && lk.floor != Floor::Sand && lk.floor != Floor::Rock;
    // A plain tile is sent to the Sand case, which leaves at once. Sand and Rock floors are never
    // plain, so their ores and treasure keep the ripples or the crack: a level 3 ore shows the
    // crack, a level 4 ore has no embers.
    switch (plain ? Floor::Sand : lk.floor) {
        case Floor::Sand:
            if (plain) break;
            // Ripple marks and a shell.
            for (int x = 2; x < 14; ++x) {
                // The ripple steps one row every three columns: y is 6 at x = 2, 7 at x = 3 to 5,
                // 6 again at x = 6. The hash leaves gaps, more of them in the second ripple five
                // rows down.
                int y = 6 + ((x / 3) & 1);
                if (Hash8(x, 0, seed) < 190) Put(img, x, y, Mix(lk.dark, lk.accent2, 128));
                if (Hash8(x, 1, seed) < 120) Put(img, x, y + 5, Mix(lk.dark, lk.accent2, 100));
            }
            Put(img, 10, 3, lk.accent);
            Put(img, 11, 3, lk.accent);
            Put(img, 10, 4, Mix(lk.accent, lk.dark, 90));
            Put(img, 4, 9, lk.accent);
            break;
        // The moss reads the noise 40 across and 30 down from the ground's own window, so its
        // patches do not simply follow the ground's light and dark areas.
        case Floor::Reef:
            // Tufts of moss and a coral dot, small so the repeat does not show.
            for (int y = 2; y < 14; ++y)
                for (int x = 2; x < 14; ++x)
                    if (field.At(x + ox + 40, y + oy + 30) > 200)
                        Put(img, x, y, Dither(lk.light, Mix(lk.accent, lk.mid, 90), 8, x, y));
            Put(img, 5, 11, lk.accent2);
            Put(img, 6, 11, Mix(lk.accent2, lk.dark, 80));
            Put(img, 5, 10, Mix(lk.accent2, Hex(0xffffff), 80));
            break;
        case Floor::Rock:
            // A short crack with a lit lip.
            for (int i = 0; i < 4; ++i) {
                // The crack runs through (4, 6), (5, 6), (6, 7), (7, 7). The lip one row up never
                // lands on a crack pixel, so drawing both in one pass is fine.
                int x = 4 + i, y = 6 + i / 2;
                Put(img, x, y, Mix(lk.mid, lk.accent, 170));
                Put(img, x, y - 1, Mix(lk.mid, lk.accent2, 110));
            }
            Put(img, 10, 11, Mix(lk.mid, lk.accent, 170));
            Put(img, 11, 11, Mix(lk.mid, lk.accent2, 110));
            break;
        case Floor::Volcanic:
            // Glowing embers in the rock.
            for (int i = 0; i < 4; ++i) {
                // Both coordinates fall in 3 to 12, so even the dim neighbour at x + 1 stays clear
                // of the bevel ring. Embers may land on each other; the later one wins.
                int x = 3 + Hash8(i, 7, seed) % 10, y = 3 + Hash8(i, 8, seed) % 10;
                Put(img, x, y, lk.accent);
                if (i & 1) Put(img, x + 1, y, Mix(lk.accent, lk.dark, 110));
                if (i == 0) Put(img, x, y, lk.accent2);
            }
            break;
        case Floor::Abyss:
            // A couple of faint living lights.
            Put(img, 4, 5, Mix(lk.mid, lk.accent, 150));
            Put(img, 11, 10, Mix(lk.mid, lk.accent, 200));
            Put(img, 8, 12, Mix(lk.mid, lk.accent, 90));
            break;
        case Floor::Trench:
            // A few red-hot seams.
            Put(img, 4, 9, lk.accent);
            Put(img, 5, 9, Mix(lk.accent, lk.dark, 120));
            Put(img, 6, 8, lk.accent);
            Put(img, 10, 4, Mix(lk.accent, lk.dark, 100));
            Put(img, 11, 4, lk.accent);
            Put(img, 11, 12, lk.accent2);
            break;
    }
    Bevel(img, lk.outline, lk.light, 110, 90);
}

// A speck of ore: a lit top-left, the ore colour, a dark lower edge and a shadow on the ground.
void Speck(PixelImage& img, int x, int y, int size, const OreLook& ore, Col shadow) {
    // Size is a class, not a width. With its shadow, 1 fills part of a 2x2 box, 2 of a 3x3 box,
    // and anything larger of a 4x4 box. The position is the box's top-left corner, which the large
    // speck leaves unpainted.
    if (size <= 1) {
        Put(img, x + 1, y + 1, shadow);
        Put(img, x, y, ore.mid);
        Put(img, x + 1, y, ore.bright);
        return;
    }
    if (size == 2) {
        Put(img, x + 1, y + 2, shadow);
        Put(img, x + 2, y + 1, shadow);
        Put(img, x, y, ore.bright);
        Put(img, x + 1, y, ore.mid);
        Put(img, x, y + 1, ore.mid);
        Put(img, x + 1, y + 1, ore.dark);
        return;
    }
    Put(img, x + 3, y + 2, shadow);
    Put(img, x + 2, y + 3, shadow);
    Put(img, x + 1, y, ore.mid);
    Put(img, x + 2, y, ore.mid);
    Put(img, x, y + 1, ore.mid);
    Put(img, x + 1, y + 1, ore.bright);
    Put(img, x + 2, y + 1, ore.mid);
    Put(img, x + 3, y + 1, ore.dark);
    Put(img, x, y + 2, ore.dark);
    Put(img, x + 1, y + 2, ore.mid);
    Put(img, x + 2, y + 2, ore.dark);
    Put(img, x + 1, y + 3, ore.dark);
}

void Sparkle(PixelImage& img, int x, int y, Col core, Col arm) {
    Put(img, x, y, core);
    Put(img, x - 1, y, arm);
    Put(img, x + 1, y, arm);
    Put(img, x, y - 1, arm);
    Put(img, x, y + 1, arm);
}

void PaintOre(PixelImage& img, const NoiseField& field, const LevelLook& lk, const OreLook& ore,
              int oreIndex) {
    PaintGround(img, field, lk, 900u + std::uint32_t(oreIndex), false);
    // Fixed speck layouts, so every ore shows the same reading of "something in the rock".
    struct Spot {
        int x, y, size;
    };
    // The third spot of each layout must be of size 3, since the sparkle is centred on it. Every
    // speck stays within pixels 2 to 13, because the ground is already bevelled here and is not
    // bevelled again.
    constexpr Spot kSpots[2][6] = {
        {{3, 3, 3}, {9, 2, 2}, {9, 7, 3}, {3, 9, 2}, {8, 12, 1}, {12, 12, 1}},
        {{8, 2, 3}, {3, 5, 2}, {3, 9, 3}, {10, 9, 2}, {12, 5, 1}, {8, 12, 1}},
    };
    // The shadow comes from the level's palette rather than the ore's, which sets the specks into
    // that level's ground.
    Col shadow = Mix(lk.dark, lk.outline, 140);
    for (const Spot& s : kSpots[oreIndex & 1])
        Speck(img, s.x, s.y, s.size, ore, shadow);
    const Spot& big = kSpots[oreIndex & 1][2];
    // The offset of one hits the bright pixel of a large speck. Gold has index 3, so it takes the
    // second layout, whose big speck at (3, 9) puts the star at (4, 10).
    if (ore.sparkle) Sparkle(img, big.x + 1, big.y + 1, Hex(0xffffff), ore.bright);
}

void PaintTreasure(PixelImage& img, const NoiseField& field, const LevelLook& lk) {
    PaintGround(img, field, lk, 77, false);
    const Col woodDark = Hex(0x4e2812), wood = Hex(0x8a5028), woodLight = Hex(0xb4723a);
    const Col goldDark = Hex(0x9a6a0c), gold = Hex(0xf2c232), goldLight = Hex(0xfff4a8);
    const Col ink = Hex(0x2a160a);
    // The corner of a chest pokes out of the floor, tilted.
    Ascii(img, 2, 3,
          {
              "..kkkkkkk.",
              ".kYyyyyyyk",
              "kYlwwwlwwwk",
              "kylwWwlwWwk",
              "kyyyyyyyyyk",
              "kwlwwYgwwwk",
              "kwlwwYgwwwk",
              "kwlwwwwwwwk",
          },
          {{'k', ink},
           {'Y', goldLight},
           {'y', gold},
           {'g', goldDark},
           {'w', wood},
           {'W', woodDark},
           {'l', woodLight}});
    // Sand and stone bury its lower half again.
    for (int x = 1; x < 15; ++x) {
        // The sand line slopes down to the right with a jitter of one pixel, so more of the chest
        // shows on that side: x = 1 gives 8 or 7, x = 7 gives 11 or 10.
        int edge = 8 + (x * 3) / 7 - ((Hash8(x, 3, 5) >> 7) & 1);
        for (int y = edge; y < 15; ++y) {
            if (x >= 1 && x <= 13) {
                // Repeats the offsets PaintGround derives from seed 77, so the sand continues the
                // pattern of the ground around it. Change the seed in that call and these must
                // follow.
                int n = field.At(x + 77 * 23, y + 77 * 37);
                Col c = n < 110 ? lk.dark : n > 165 ? lk.light : lk.mid;
                Put(img, x, y, c);
            }
        }
        // The fill starts on the edge row itself, so this dark line has to come after it.
        if (x >= 2 && x <= 12) Put(img, x, edge, Mix(lk.dark, lk.outline, 120));
    }
    // A loose coin.
    Disc(img, 11.5f, 11.5f, 2.0f, gold);
    Put(img, 10, 10, goldLight);
    Put(img, 12, 12, goldDark);
    Put(img, 12, 11, goldDark);
    Put(img, 11, 12, goldDark);
    Sparkle(img, 12, 3, Hex(0xffffff), goldLight);
    Put(img, 3, 12, goldLight);
    // The sand has covered parts of the bevel made by PaintGround, so it is applied again. Where
    // the first one survived, as along the top, the shading is doubled.
    Bevel(img, lk.outline, lk.light, 110, 90);
}

void PaintBoulder(PixelImage& img, const LevelLook& lk) {
    const Col tint = lk.mid;
    const Col shades[5] = {Mix(Hex(0x4a4e54), tint, 50), Mix(Hex(0x686e76), tint, 50),
                           Mix(Hex(0x8a9098), tint, 45), Mix(Hex(0xaab0b8), tint, 35),
                           Hex(0xd6dade)};
    // The ellipse reaches columns 1 to 14 and rows 2 to 14, leaving a free pixel on every side for
    // the outline.
    const float cx = 8.0f, cy = 8.5f, r = 6.6f;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            float dx = (float(x) + 0.5f - cx) / r, dy = (float(y) + 0.5f - cy) / (r * 0.95f);
            float d2 = dx * dx + dy * dy;
            // Pixels outside the ellipse are left untouched. The test also keeps the square root
            // below from getting a negative number.
            if (d2 > 1.0f) continue;
            // Light from the upper left.
            float nz = std::sqrt(1.0f - d2);
            float l = (-0.55f * dx - 0.6f * dy + 0.58f * nz);
            // Brightness is counted in sixteenths of a shade, with a jitter of -3 to 4 to roughen
            // the bands. l = 0.2 with no jitter gives 36: band 2, 4 sixteenths of the way to band
            // 3.
            int shade = int((l + 0.35f) * 4.2f * 16.0f) + (Hash8(x, y, 31) >> 5) - 3;
            int band = shade / 16, frac = shade % 16;
            if (band < 0) band = 0, frac = 0;
            // The lit side runs past the last band (l near 1 gives band 5), so it is held at a
            // flat shades[3]. The fifth shade is kept for the single highlight pixel placed below.
            if (band > 3) band = 3, frac = 16;
            Put(img, x, y, Dither(shades[band], shades[band + 1 > 3 ? 3 : band + 1], frac, x, y));
        }
    Put(img, 5, 4, shades[4]);
    Put(img, 6, 4, shades[3]);
    Put(img, 5, 5, shades[3]);
    // A crack and a chip.
    Put(img, 10, 6, shades[0]);
    Put(img, 10, 7, shades[0]);
    Put(img, 11, 8, shades[0]);
    Put(img, 9, 7, shades[0]);
    Put(img, 6, 11, shades[0]);
    Put(img, 7, 11, shades[1]);
    Outline(img, Mix(Hex(0x1c1e22), lk.outline, 100));
}

void PaintBedrock(PixelImage& img, const LevelLook& lk) {
    const Col base = Mix(Hex(0x2a2c34), lk.outline, 70), lo = Scale(base, 190),
              hi = Mix(base, Hex(0x8a90a0), 70);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // The tread drawn over this covers pixels 4 to 11, the middle part of the nine-part
            // cut. It repeats every 4 pixels, so it joins up when that 8-pixel middle is repeated.
            int n = Hash8(x, y, 5);
            Col c = n < 40 ? lo : base;
            // Faint diagonal tread so the plate reads as metal-hard.
            if (((x + y) & 3) == 0 && x > 3 && x < 12 && y > 3 && y < 12) c = Mix(c, hi, 60);
            Put(img, x, y, c);
        }
    Bevel(img, Hex(0x08080c), hi, 160, 150);
    const int rivets[4][2] = {{3, 3}, {11, 3}, {3, 11}, {11, 11}};
    for (const auto& rv : rivets) {
        Put(img, rv[0], rv[1], Hex(0xb0b6c4));
        Put(img, rv[0] + 1, rv[1], Mix(base, hi, 140));
        Put(img, rv[0], rv[1] + 1, Mix(base, hi, 90));
        Put(img, rv[0] + 1, rv[1] + 1, Hex(0x0c0c10));
    }
}

void PaintBackdrop(PixelImage& img, const LevelLook& lk) {
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // n = 255 gives only 12, so the lighter water never fully takes over. With no bevel or
            // outline, neighbouring copies read as one body of water.
            int n = ValueNoise(x, y, 3, 2, 19);
            Col c = Dither(lk.deep, lk.deepLight, n / 20, x, y);
            Put(img, x, y, c);
        }
    // A few drifting motes.
    Put(img, 3, 4, Mix(lk.deepLight, Hex(0xffffff), 22));
    Put(img, 12, 11, Mix(lk.deepLight, Hex(0xffffff), 16));
}

void PaintWater(PixelImage& img, const LevelLook& lk) {
    const Col foam = Hex(0xeef9ff);
    const Col crest = Mix(lk.sea, Hex(0xffffff), 120);
    const Col horizon = Mix(lk.sky, Hex(0xffffff), 90);
    const Col midSea = Mix(lk.sea, lk.deepLight, 128);
    // The row of the foam in each column; smaller is higher. The ends, 6 and 5, differ by one step
    // like the rest, so the wave carries on into the next tile. Values above 7 would push the last
    // fade off the bottom.
    constexpr int kWave[kTile] = {5, 5, 4, 4, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7, 6, 6};
    for (int x = 0; x < kTile; ++x) {
        int top = kWave[x];
        for (int y = 0; y < kTile; ++y) {
            Col c;
            // Counts rows below the foam and crest. With top = 5: sky to row 3, horizon 4, foam 5,
            // crest 6, sea 7 and 8, a dithered row, midSea 10 and 11, another dithered row, then
            // deepLight from 13, a colour the backdrop also uses.
            int t = y - top - 2;
            if (y < top)
                c = y == top - 1 ? horizon : lk.sky;
            else if (y == top)
                c = foam;
            else if (y == top + 1)
                c = crest;
            else if (t < 2)
                c = lk.sea;
            else if (t == 2)
                c = Dither(lk.sea, midSea, 8, x, y);
            else if (t < 5)
                c = midSea;
            else if (t == 5)
                c = Dither(midSea, lk.deepLight, 8, x, y);
            else
                c = lk.deepLight;
            // Glints replace the first sea row at x = 5 to 7 and 13 to 15; the period of 8 divides
            // the tile width, so they repeat evenly across tiles.
            if (t == 0 && ((x + 3) & 7) < 3) c = crest;
            Put(img, x, y, c);
        }
    }
}

// Kelp growing up from the floor, swaying a little.
void PaintAlgae(PixelImage& img) {
    const Col dark = Hex(0x1e5a24), mid = Hex(0x2e8a34), light = Hex(0x6ccc52);
    struct Strand {
        int x, height, phase;
    };
    // Heights may not exceed the image's 8 rows. With the sway and the side leaf, the outer
    // strands at 2 and 14 just fit columns 0 to 15.
    constexpr Strand kStrands[5] = {{2, 6, 0}, {5, 8, 2}, {8, 5, 1}, {11, 7, 3}, {14, 4, 0}};
    constexpr int kSway[4] = {0, 1, 1, 0};
    for (const Strand& s : kStrands)
        for (int i = 0; i < s.height; ++i) {
            // Grows upward from the bottom row. The phase shifts each strand's place in the sway
            // cycle, so they do not bend in step.
            int y = 7 - i, x = s.x + kSway[(i + s.phase) & 3] - 1;
            Put(img, x, y, mid);
            Put(img, x + 1, y, i == s.height - 1 ? light : dark);
            if (((i + s.phase) % 3) == 1) Put(img, x - 1, y, light);
        }
}

void Bubble(PixelImage& img, float cx, float cy, float r) {
    const Col rim = Hex(0xb8ecff, 220), fill = Hex(0x8fd8f4, 60);
    // The fill goes first, then the rim and the glint over it. A bubble of radius 1 has a ring
    // with inner radius 0, so it is rim throughout.
    Disc(img, cx, cy, r, fill);
    Ring(img, cx, cy, r - 1.0f, r, rim);
    Put(img, int(cx - r * 0.5f), int(cy - r * 0.5f), Hex(0xffffff));
}

}  // namespace

// PaintAll registers these 14 names before any block is painted, so each must match a name
// PaintLevelBlocks adds.
std::vector<std::string> LevelBlockNames(int level) {
    std::vector<std::string> names = {Name("block/ground", level), Name("block/boulder", level),
                                      Name("block/bedrock", level), Name("block/treasure", level)};
    for (const auto& ore : kOres)
        names.push_back(Name((std::string("block/") + ore.name).c_str(), level));
    names.push_back(Name("backdrop", level));
    names.push_back(Name("water", level));
    return names;
}

// The level must be 1 to 6: it indexes the palette table unchecked.
void PaintLevelBlocks(ImageBank& images, const NoiseSet& noise, int level) {
    const NoiseField& field = noise.fine;
    const LevelLook& lk = kLevels[level - 1];
    PixelImage ground(kTile, kTile);
    // The one call that asks for floor features; ores and treasure pass false.
    PaintGround(ground, field, lk, 1, true);
    images.Add(Name("block/ground", level), std::move(ground));

    PixelImage boulder(kTile, kTile);
    PaintBoulder(boulder, lk);
    images.Add(Name("block/boulder", level), std::move(boulder));

    PixelImage bedrock(kTile, kTile);
    PaintBedrock(bedrock, lk);
    images.Add(Name("block/bedrock", level), std::move(bedrock));

    PixelImage treasure(kTile, kTile);
    PaintTreasure(treasure, field, lk);
    images.Add(Name("block/treasure", level), std::move(treasure));

    for (int i = 0; i < 8; ++i) {
        PixelImage ore(kTile, kTile);
        PaintOre(ore, field, lk, kOres[i], i);
        std::string family = "block/";
        family += kOres[i].name;
        images.Add(Name(family.c_str(), level), std::move(ore));
    }

    PixelImage backdrop(kTile, kTile);
    PaintBackdrop(backdrop, lk);
    images.Add(Name("backdrop", level), std::move(backdrop));

    PixelImage water(kTile, kTile);
    PaintWater(water, lk);
    images.Add(Name("water", level), std::move(water));
}

void PaintDecorations(ImageBank& images) {
    PixelImage algae(16, 8);
    PaintAlgae(algae);
    images.Add("deco/algae", std::move(algae));

    PixelImage up(8, 8);
    // Each centre plus or minus its radius stays within 0 to 8, so no bubble is cut off by the
    // image's edge.
    Bubble(up, 4.5f, 5.5f, 2.5f);
    Bubble(up, 2.5f, 1.5f, 1.5f);
    Bubble(up, 6.5f, 1.0f, 1.0f);
    images.Add("deco/bubbles_up", std::move(up));

    PixelImage side(8, 8);
    Bubble(side, 5.5f, 4.5f, 2.5f);
    Bubble(side, 1.5f, 3.5f, 1.5f);
    Bubble(side, 1.0f, 6.5f, 1.0f);
    images.Add("deco/bubbles_side", std::move(side));
}

}  // namespace sd::art
