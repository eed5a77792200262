// The yellow submarine and its drills, the bomb, small effects and the ships on the surface.
#include <string>

#include "art/paint.h"
#include "art/painters.h"

namespace sd::art {
namespace {

// Draws small pixel pictures of the craft, the bomb and two effects, then files them in an image
// bank under string names. PaintVehicles drives it all: it makes a blank image of the right size,
// passes it to one or two painters and moves the result into the bank. Painters share nothing but
// the palette constants here and work in layers, so the order of calls inside them decides what
// ends up on top. The submarine's body goes down before a drill, and animated pictures come as
// frames 0 and 1.
constexpr Col kInk = Hex(0x2e2110);
constexpr Col kSteelLight = Hex(0xe4eaf0), kSteel = Hex(0xa8b2bc), kSteelDark = Hex(0x5e6872);

// Body, tower and periscope of the sub, facing right; the same in every frame so it does
// not jump when the drill comes out.
void PaintSubBody(PixelImage& img, bool headlight) {
    // Shared by the lower hull row and the rivets, so both stay the same tone if the yellow is
    // retuned.
    const Col shade = Hex(0xd89c1a);
    Ascii(img, 0, 1,
          {
              "................",
              ".......Wg.......",
              ".......g........",
              "......HHys......",
              "......Hyys......",
              "......Hyys......",
              "...HHHHHHHHH....",
              "..HyyyyyyyyyH...",
              ".yyyyyyyyyyyyy..",
              ".yyyyyyyyyyyyy..",
              ".sssssssssssss..",
              "..ddddddddddd...",
          },
          {{'H', Hex(0xfff49a)},
           {'y', Hex(0xf8cc2c)},
           {'s', shade},
           {'d', Hex(0xa86e12)},
           {'W', kSteelLight},
           {'g', kSteel}});
    // The outline goes on before the porthole, propeller, lamp and drills, so those details are
    // laid over it and get no ink edge of their own.
    Outline(img, kInk);
    // Porthole near the bow: glass with a glint.
    Ascii(img, 8, 8, {".kk.", "kcbk", "kbBk", ".kk."},
          {{'k', Hex(0x6a5a3a)}, {'c', Hex(0xc8f0ff)}, {'b', Hex(0x3a8ad0)}, {'B', Hex(0x1e4e8a)}});
    // Rivets.
    Put(img, 3, 10, shade);
    Put(img, 5, 10, shade);
    // Propeller at the stern.
    constexpr int kBlade[6] = {0, 1, 2, 2, 1, 2};
    const Col blade[3] = {kSteelLight, kSteel, kSteelDark};
    // The blade fills column 0, just behind the hull, which starts at x = 1. Rows 7 to 12 come out
    // light, steel, dark, dark, steel, dark.
    for (int i = 0; i < 6; ++i)
        Put(img, 0, 7 + i, blade[kBlade[i]]);
    // The lamp takes the foremost hull pixels of the two yellow rows, x = 13 at y = 9 and 10. The
    // front drill's collar needs the same spot, so those frames ask for no headlight.
    if (headlight) {
        Put(img, 13, 9, Hex(0xfffbe0));
        Put(img, 13, 10, Hex(0xffe27a));
    }
}

// A cone of steel with spiral grooves; `frame` turns the grooves.
void PaintDrillFront(PixelImage& img, int frame) {
    // The collar is four rows tall, the same as the cone's first column, so the drill joins the
    // bow without a step.
    for (int y = 8; y <= 11; ++y)
        Put(img, 13, y, kSteelDark);
    struct Col3 {
        int x, y0, y1;
    };
    // Columns narrow towards the tip: four pixels at x = 14, two at x = 15, the last column of a
    // 16-pixel image.
    constexpr Col3 kCone[2] = {{14, 8, 11}, {15, 9, 10}};
    for (const Col3& c : kCone)
        for (int y = c.y0; y <= c.y1; ++y) {
            // Grooves are a checkerboard, and adding the frame swaps its two halves. Pixel (14, 8)
            // sums to 22 in frame 0 and is a groove; in frame 1 it sums to 23 and is plain. Two
            // frames therefore make a full cycle.
            bool groove = ((c.x + y + frame) % 2) == 0;
            Col base = y < 10 ? kSteelLight : kSteel;
            Put(img, c.x, y, groove ? Mix(base, kSteelDark, 160) : base);
        }
}

// The front drill's scheme turned downwards: a collar right under the keel, whose lowest row is y
// = 12, then a cone that ends on the image's last row.
void PaintDrillDown(PixelImage& img, int frame) {
    for (int x = 5; x <= 9; ++x)
        Put(img, x, 13, x == 5 || x == 9 ? kInk : kSteelDark);
    struct Row {
        int y, x0, x1;
    };
    // Odd widths, three pixels and then one, keep the tip centred on x = 7, the middle of the
    // collar's 5 to 9.
    constexpr Row kCone[2] = {{14, 6, 8}, {15, 7, 7}};
    for (const Row& r : kCone)
        for (int x = r.x0; x <= r.x1; ++x) {
            bool groove = ((x + r.y + frame) % 2) == 0;
            // Here the light side is the left one, so the split is by column: 6 and 7 are light, 8
            // is plain steel.
            Col base = x < 8 ? kSteelLight : kSteel;
            Put(img, x, r.y, groove ? Mix(base, kSteelDark, 160) : base);
        }
}

// Sparks thrown off a drilling bit: a burst around the middle.
void PaintDrillSparks(PixelImage& img, int frame) {
    const Col white = Hex(0xffffff), yellow = Hex(0xffe04a), orange = Hex(0xff8a24),
              dust = Hex(0xb08a5a, 200);
    struct Streak {
        int x0, y0, x1, y1;
    };
    // One set of six streaks for each frame, running from the middle outwards. The frame indexes
    // this table directly, so it must be 0 or 1.
    constexpr Streak kStreaks[2][6] = {
        {{8, 7, 11, 3}, {9, 8, 14, 7}, {8, 9, 12, 13}, {7, 7, 5, 2}, {7, 9, 3, 12}, {7, 8, 2, 8}},
        {{8, 7, 13, 4}, {9, 9, 14, 11}, {8, 9, 9, 14}, {7, 7, 3, 4}, {7, 9, 5, 14}, {8, 7, 8, 2}},
    };
    for (const Streak& s : kStreaks[frame]) {
        BlendLine(img, s.x0, s.y0, s.x1, s.y1, WithAlpha(orange, 150));
        // The tip goes on after its line, so the streak ends in a bright yellow point.
        Put(img, s.x1, s.y1, yellow);
    }
    for (int i = 0; i < 5; ++i) {
        // The differing last arguments keep x and y independent; with equal ones the dust would
        // sit on the diagonal. A remainder is at most 11, so no speck lands beyond 13.
        int x = 2 + Hash8(i, frame, 41) % 12, y = 2 + Hash8(i, frame, 42) % 12;
        Put(img, x, y, dust);
    }
    // The hot core comes last and hides where the streaks start.
    Disc(img, 8.0f, 8.0f, 1.6f, yellow);
    Put(img, 7, 7, white);
    Put(img, 8, 7, white);
    Put(img, 7, 8, white);
}

// Shades a ball by formula, adds cap and fuse, outlines that, and puts the flame and warning lamp
// on top. Both states share the same geometry up to the outline, so the bomb does not shift as it
// blinks.
void PaintBomb(PixelImage& img, bool lit) {
    const Col body = Hex(0x2c2c3a), bodyLight = Hex(0x545670), bodyDark = Hex(0x18181f);
    for (int y = 4; y < 16; ++y)
        for (int x = 2; x < 14; ++x) {
            // Pixel centres are measured from (8, 10) in units of the 5.2-pixel radius, so
            // anything beyond length 1 is outside the ball. It fills x = 3 to 12 and y = 5 to 14,
            // leaving a free row below.
            float dx = (float(x) + 0.5f - 8.0f) / 5.2f, dy = (float(y) + 0.5f - 10.0f) / 5.2f;
            float d2 = dx * dx + dy * dy;
            if (d2 > 1.0f) continue;
            // Brightness grows towards the upper left. Pixel (5, 7) has dx = dy = -0.48, giving
            // about 0.63, the light tone; (10, 12) gives about -0.63, the dark one.
            float l = -0.6f * dx - 0.7f * dy;
            Col c = l > 0.45f ? bodyLight : l < -0.45f ? bodyDark : body;
            // Softens the step from body to light tone. Pixel (6, 8) gives 0.375, so it falls in
            // this band and is dithered instead of flat.
            if (l > 0.3f && l <= 0.45f) c = Dither(body, bodyLight, 8, x, y);
            Put(img, x, y, c);
        }
    Put(img, 5, 7, Hex(0xb8bcd0));
    Put(img, 6, 7, Hex(0x8a8ea8));
    Put(img, 5, 8, Hex(0x8a8ea8));
    // Cap and fuse.
    FillRect(img, 7, 3, 3, 2, kSteel);
    Put(img, 7, 3, kSteelLight);
    Put(img, 9, 4, kSteelDark);
    const Col fuse = Hex(0xc8a070), fuseDark = Hex(0x8a6a44);
    Put(img, 9, 2, fuse);
    Put(img, 10, 1, fuse);
    Put(img, 11, 1, fuseDark);
    // Drawn before the flame and lamp, which therefore keep their glow free of a dark edge.
    Outline(img, Hex(0x0c0c12));
    // The ticking look: spark and warning light flash together.
    if (lit) {
        Put(img, 12, 0, Hex(0xffffff));
        Put(img, 13, 0, Hex(0xffd040));
        Put(img, 12, 1, Hex(0xffd040));
        Put(img, 11, 0, Hex(0xff8a20));
        Put(img, 13, 1, Hex(0xff8a20));
        Put(img, 14, 0, Hex(0xff6a20, 160));
        Disc(img, 10.5f, 10.5f, 1.5f, Hex(0xff3a2a));
        Put(img, 10, 10, Hex(0xffc0b0));
    } else {
        // Unlit, a single ember stays at the fuse's end, where the lit frame has its white core.
        Put(img, 12, 0, Hex(0xb04a18));
        Disc(img, 10.5f, 10.5f, 1.5f, Hex(0x6a1618));
        Put(img, 10, 10, Hex(0x8a3030));
    }
}

void PaintSpark(PixelImage& img) {
    Ascii(img, 0, 0, {".o..", "oWyo", ".yW.", "..o."},
          {{'o', Hex(0xff9a30, 170)}, {'y', Hex(0xffe060)}, {'W', Hex(0xffffff)}});
}

// The mothership: a ship on the surface with its bridge aft and a helipad forward.
void PaintMothership(PixelImage& img) {
    const Col white = Hex(0xeef2f6), grey = Hex(0xb4bec8), greyDark = Hex(0x7a8692);
    const Col red = Hex(0xc23a30), redDark = Hex(0x862420), navy = Hex(0x22304a);
    const Col glass = Hex(0x3a6a9a), glassLit = Hex(0x9cd8ff), yellow = Hex(0xf6cc2c);
    // Hull: stern at the left, the bow rises to the right.
    for (int y = 13; y <= 21; ++y) {
        // The bottom three rows taper at both ends, faster at the bow. Row 13 spans x = 2 to 45,
        // row 18 spans 2 to 43, and row 21 only 5 to 35.
        int x0 = 2 + (y > 18 ? y - 18 : 0);
        int x1 = 45 - (y - 13) / 2 - (y > 18 ? (y - 18) * 2 : 0);
        for (int x = x0; x <= x1; ++x) {
            Col c = y <= 14 ? white : y <= 17 ? red : y <= 18 ? redDark : navy;
            if (y == 13 && x > x1 - 2) c = grey;
            Put(img, x, y, c);
        }
    }
    // Bow rises above the deck.
    FillRect(img, 42, 11, 4, 2, white);
    Put(img, 46, 11, white);
    Put(img, 46, 12, grey);
    for (int x = 6; x <= 42; x += 5)
        Put(img, x, 16, Hex(0xf4d0a0));
    // Bridge.
    FillRect(img, 5, 6, 15, 7, white);
    FillRect(img, 5, 12, 15, 1, grey);
    FillRect(img, 7, 3, 9, 3, white);
    FillRect(img, 6, 5, 11, 1, grey);
    // Window pairs start at 8, 10, 12 and 14, so the last one ends at x = 15, the edge of the
    // wheelhouse.
    for (int x = 8; x <= 14; x += 2) {
        Put(img, x, 4, glass);
        Put(img, x + 1, 4, glassLit);
    }
    // Panes are two pixels wide with a one-pixel gap; the last covers 18 and 19, the bridge's
    // final columns.
    for (int x = 6; x <= 18; x += 3) {
        Put(img, x, 8, glass);
        Put(img, x + 1, 8, glass);
        Put(img, x, 9, glass);
        Put(img, x + 1, 9, glassLit);
    }
    // Mast with a radar bar and a flag-yellow light.
    FillRect(img, 11, 0, 1, 3, greyDark);
    FillRect(img, 9, 1, 5, 1, grey);
    Put(img, 11, 0, yellow);
    // Funnel.
    FillRect(img, 17, 2, 3, 4, red);
    FillRect(img, 17, 3, 3, 1, white);
    // Helipad on legs forward of the bridge.
    FillRect(img, 24, 10, 18, 1, Hex(0x4e5a66));
    FillRect(img, 24, 11, 18, 1, greyDark);
    // The yellow marks fall on 25, 28, 31, 34, 37 and 40, leaving 32 and 33, the middle of the
    // pad, for the white pair.
    for (int x = 24; x < 42; x += 3)
        Put(img, x + 1, 10, yellow);
    Put(img, 32, 10, white);
    Put(img, 33, 10, white);
    FillRect(img, 26, 12, 1, 1, greyDark);
    FillRect(img, 39, 12, 1, 1, greyDark);
    // Railing.
    for (int x = 21; x <= 23; ++x)
        Put(img, x, 12, grey);
    // Unlike the submarine and bomb, the ship is outlined last, so mast, funnel and helipad count
    // as part of its shape.
    Outline(img, Hex(0x141a24));
}

// The drawing uses all eight rows of its image, from rotor to skids, and gets no outline.
void PaintHelicopter(PixelImage& img) {
    Ascii(img, 0, 0,
          {
              "..gggggggggggg..",
              ".........d......",
              "t.....kooooob...",
              "tooooooOooobbc..",
              "t.....kOoooooo..",
              ".......OOOOOO...",
              "........d...d...",
              ".......dddddddd.",
          },
          {{'g', Hex(0x9aa4ae)},
           {'d', Hex(0x4a525c)},
           {'t', Hex(0x7a848e)},
           {'k', Hex(0x6a2a18)},
           {'o', Hex(0xe8642e)},
           {'O', Hex(0xa84220)},
           {'b', Hex(0x9cd8ff)},
           {'c', Hex(0xffffff)}});
}

void PaintTransportShip(PixelImage& img) {
    Ascii(img, 0, 0,
          {
              "..rr....................",
              "..ww....................",
              ".wwwww..................",
              ".wbbbw.RRRGGGBBBOOO.....",
              ".wwwww.RRRGGGBBBOOO.....",
              ".wwwww.GGGBBBOOORRR.....",
              "hhhhhhhhhhhhhhhhhhhhhhh.",
              ".nnnnnnnnnnnnnnnnnnnnnn.",
              ".nnnnnnnnnnnnnnnnnnnnn..",
              "..sssssssssssssssssss...",
              "...sssssssssssssssss....",
              "........................",
          },
          {{'r', Hex(0xc23a30)},
           {'w', Hex(0xeef2f6)},
           {'b', Hex(0x3a6a9a)},
           {'R', Hex(0xc84a34)},
           {'G', Hex(0x3c9a54)},
           {'B', Hex(0x3a70c0)},
           {'O', Hex(0xe8962e)},
           {'h', Hex(0xd8dee4)},
           {'n', Hex(0x2a3a5a)},
           {'s', Hex(0x8a2a24)}});
    // Seams between containers.
    for (int y = 3; y <= 5; ++y)
        for (int x = 10; x <= 16; x += 3)
            Blend(img, x, y, Hex(0x000000, 60));
    // The seams are already blended in, darkening the first column of the second, third and fourth
    // containers while their colours show through.
    Outline(img, Hex(0x141a24));
}

}  // namespace

// Each image is moved into the bank and must not be painted afterwards; the loop makes fresh ones
// on each pass.
void PaintVehicles(ImageBank& images) {
    PixelImage idle(16, 16);
    PaintSubBody(idle, true);
    images.Add("sub/idle", std::move(idle));
    for (int f = 0; f < 2; ++f) {
        PixelImage front(16, 16);
        PaintSubBody(front, false);
        PaintDrillFront(front, f);
        images.Add(f ? "sub/drill_front/1" : "sub/drill_front/0", std::move(front));

        PixelImage down(16, 16);
        PaintSubBody(down, true);
        PaintDrillDown(down, f);
        images.Add(f ? "sub/drill_down/1" : "sub/drill_down/0", std::move(down));

        PixelImage sparks(16, 16);
        PaintDrillSparks(sparks, f);
        images.Add(f ? "fx/drill/1" : "fx/drill/0", std::move(sparks));

        PixelImage bomb(16, 16);
        // Frame 0 is the lit one, so "bomb/0" shows the flash and "bomb/1" the dark state.
        PaintBomb(bomb, f == 0);
        images.Add(f ? "bomb/1" : "bomb/0", std::move(bomb));
    }
    PixelImage spark(4, 4);
    PaintSpark(spark);
    images.Add("fx/spark", std::move(spark));

    // The bow reaches x = 46, so a width of 48 leaves one column for the outline.
    PixelImage ship(48, 24);
    PaintMothership(ship);
    images.Add("mothership", std::move(ship));

    PixelImage copter(16, 8);
    PaintHelicopter(copter);
    images.Add("helicopter", std::move(copter));

    PixelImage transport(24, 12);
    PaintTransportShip(transport);
    images.Add("transport_ship", std::move(transport));
}

}  // namespace sd::art
