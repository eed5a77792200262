// The 16 x 16 icons of the HUD and the mothership menu: bright shapes with one dark outline
// so they read on any panel.
#include <cmath>
#include <string>

#include "art/paint.h"
#include "art/painters.h"

namespace sd::art {
namespace {

constexpr Col kInk = Hex(0x161620);
constexpr Col kWhite = Hex(0xffffff), kLight = Hex(0xd4dae0), kGrey = Hex(0x9aa4ae),
              kGreyDark = Hex(0x5a636c);
constexpr Col kYellow = Hex(0xf8d038), kGold = Hex(0xc08a18), kGoldLight = Hex(0xfff0a0);
constexpr Col kRed = Hex(0xe04038), kRedDark = Hex(0x9a2420);
constexpr Col kSky = Hex(0x8cd0f8), kBlue = Hex(0x3a7ad0), kNavy = Hex(0x1e3a6a);
constexpr Col kGreen = Hex(0x5cc85a), kGreenDark = Hex(0x2a7a34), kGreenLight = Hex(0xa8f0a0);
constexpr Col kWood = Hex(0xb07a42), kWoodDark = Hex(0x6e4422), kWoodLight = Hex(0xd8a868);
constexpr Col kCard = Hex(0xd8a868), kCardDark = Hex(0xa87840), kCardLight = Hex(0xf0c890);
constexpr float kPi = 3.14159265f;

// Measures from the pixel's centre, hence the half: on a 16 px canvas (8.0, 8.0) is the corner
// where pixels 7 and 8 meet, so shapes centred there come out symmetric. Pixels (7, 7) and (8, 8)
// both lie about 0.71 from it.
float Dist(int x, int y, float cx, float cy) {
    float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
    return std::sqrt(dx * dx + dy * dy);
}

// A disc lit from the top left: light, body and dark bands.
void ShadedDisc(PixelImage& img, float cx, float cy, float r, Col light, Col body, Col dark) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            // Pixels outside the circle keep what they had, so discs can be stacked over earlier
            // shapes.
            if (dx * dx + dy * dy > r * r) continue;
            // Positive toward the top left, negative toward the bottom right, and divided by r so
            // the bands keep their proportions at any size. With r = 4 and dx = dy = -2, l is 1.0
            // and the pixel is light; the mirrored pixel gets -1.0 and is dark.
            float l = -(dx + dy) / r;
            Put(img, x, y, l > 0.7f ? light : l < -0.6f ? dark : body);
        }
}

// The frame goes one pixel outside the given rectangle, so callers must leave that margin on the
// canvas. The dark right side is filled after the light top row and takes their shared corner. An
// even width centres the tape: x = 2, w = 6 puts it on columns 4 and 5.
void Box(PixelImage& img, int x, int y, int w, int h) {
    FillRect(img, x, y, w, h, kCard);
    FillRect(img, x, y, w, 1, kCardLight);
    FillRect(img, x + w - 1, y, 1, h, kCardDark);
    FillRect(img, x + w / 2 - 1, y, 2, 3, kCardDark);
    FrameRect(img, x - 1, y - 1, w + 2, h + 2, kInk);
}

void Hull(PixelImage& img) {
    for (int y = 2; y <= 13; ++y) {
        // Rows 2 to 7 are full width, then each row loses a pixel on both sides. At y = 12 the
        // inset is 5 and columns 7 and 8 remain; at y = 13 the start (8) passes the end (7) and
        // nothing is drawn, which leaves that row to the outline.
        int inset = y < 8 ? 0 : (y - 7);
        for (int x = 2 + inset; x <= 13 - inset; ++x) {
            Col c = x == 2 + inset ? kWhite : x >= 12 - inset ? kGreyDark : kLight;
            if (y == 2) c = kWhite;
            Put(img, x, y, c);
        }
    }
    // A blue band and rivets.
    for (int x = 7; x <= 8; ++x)
        for (int y = 3; y <= 12; ++y)
            Put(img, x, y, y < 5 ? kSky : kBlue);
    Put(img, 4, 4, kGrey);
    Put(img, 11, 4, kGrey);
    Outline(img, kInk);
}

void Air(PixelImage& img) {
    ShadedDisc(img, 6.0f, 10.0f, 4.0f, kWhite, kSky, kBlue);
    ShadedDisc(img, 11.5f, 5.5f, 2.6f, kWhite, kSky, kBlue);
    ShadedDisc(img, 5.0f, 3.0f, 1.6f, kSky, kSky, kBlue);
    // Pixels (5, 8) and (4, 9) have l = 0.5 and fall in the body band, so they are whitened by
    // hand to widen the glint around (4, 8).
    Put(img, 4, 8, kWhite);
    Put(img, 5, 8, kWhite);
    Put(img, 4, 9, kWhite);
    Outline(img, kInk);
}

void Food(PixelImage& img) {
    // The last grid row lands on y = 13, which leaves row 14 for the outline below the fruit.
    Ascii(img, 0, 0,
          {
              "................",
              "................",
              "........ee......",
              ".......Geee.....",
              "....rrrGrrr.....",
              "...rrwrrrrrr....",
              "..rrwrrrrrrrR...",
              "..rrwrrrrrrrR...",
              "..rrrrrrrrrrR...",
              "..rrrrrrrrrRR...",
              "...rrrrrrrRR....",
              "...RrrrrrrRR....",
              "....RRrrRRR.....",
              ".....RR.RR......",
          },
          {{'r', kRed}, {'R', kRedDark}, {'w', Hex(0xffb0a0)}, {'e', kGreen}, {'G', kWoodDark}});
    Outline(img, kInk);
}

void Pressure(PixelImage& img) {
    Disc(img, 8.0f, 8.5f, 6.5f, kGreyDark);
    Disc(img, 8.0f, 8.5f, 5.5f, kWhite);
    for (int i = 0; i < 8; ++i) {
        // Sine for x and minus cosine for y start the ticks at twelve o'clock and run clockwise in
        // steps of 45 degrees. For i = 2 the tick is at x = int(12.3) = 12, on the right.
        float a = float(i) * kPi / 4.0f;
        Put(img, int(8.0f + std::sin(a) * 4.3f), int(8.5f - std::cos(a) * 4.3f), kGrey);
    }
    Line(img, 8, 8, 11, 5, kRed);
    Put(img, 8, 8, kInk);
    // These two pixels cover the grey tick at (8, 4), so they must come after the loop.
    Put(img, 7, 4, kRed);
    Put(img, 8, 4, kRed);
    Outline(img, kInk);
}

void Cargo(PixelImage& img) {
    FillRect(img, 2, 3, 12, 11, kWood);
    FrameRect(img, 2, 3, 12, 11, kWoodLight);
    for (int i = 0; i < 8; ++i) {
        // Scaling by 7/8 fits eight columns into seven rows: i = 0 and 1 both give y = 5, and i =
        // 7 gives y = 11. The second stroke mirrors the first across columns 4 to 11.
        Put(img, 4 + i, 5 + i * 7 / 8 + 0, kWoodDark);
        Put(img, 11 - i, 5 + i * 7 / 8, kWoodDark);
    }
    // The dark right and bottom edges replace two sides of the light frame, so they have to be
    // filled after it.
    FillRect(img, 13, 3, 1, 11, kWoodDark);
    FillRect(img, 2, 13, 12, 1, kWoodDark);
    Outline(img, kInk);
}

// The boxes are spaced so that neighbouring frames fall on the same pixels: column 8 between the
// lower two, row 8 under the upper one. Moving a box by one pixel would double or break that line.
void Storage(PixelImage& img) {
    Box(img, 2, 9, 6, 5);
    Box(img, 9, 9, 5, 5);
    Box(img, 5, 3, 6, 5);
}

void Money(PixelImage& img) {
    // A banknote behind a coin.
    FillRect(img, 1, 3, 12, 7, kGreen);
    FrameRect(img, 1, 3, 12, 7, kGreenDark);
    Ellipse(img, 7.0f, 6.5f, 2.5f, 2.0f, kGreenLight);
    Put(img, 3, 5, kGreenDark);
    Put(img, 10, 8, kGreenDark);
    Outline(img, kInk);
    // The coin brings its own rim, an ink disc 0.9 px wider than the gold one. It is drawn after
    // the note's outline so that it cuts cleanly over the note.
    Disc(img, 10.5f, 11.0f, 4.5f, kInk);
    ShadedDisc(img, 10.5f, 11.0f, 3.6f, kGoldLight, kYellow, kGold);
    Ring(img, 10.5f, 11.0f, 2.0f, 2.9f, kGold);
    Put(img, 9, 9, kWhite);
}

// The bite's centre is 2.0 px up and to the right of the crescent's disc, so the crescent is 3.8 -
// (3.0 - 2.0) = 2.8 px thick at the lower left and vanishes at the upper right, where the bite
// reaches past the disc.
void MoonCoin(PixelImage& img) {
    ShadedDisc(img, 8.0f, 8.0f, 6.5f, Hex(0xe8f0ff), Hex(0xa8b8dc), Hex(0x6a7aa8));
    Ring(img, 8.0f, 8.0f, 5.0f, 5.8f, Hex(0x7a8ab8));
    // Crescent: a disc with a bite taken out.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (Dist(x, y, 8.0f, 8.0f) < 3.8f && Dist(x, y, 9.6f, 6.8f) > 3.0f)
                Put(img, x, y, kYellow);
    Outline(img, kInk);
}

void Bomb(PixelImage& img) {
    ShadedDisc(img, 7.5f, 9.5f, 5.0f, Hex(0x6a6e88), Hex(0x2c2c3a), Hex(0x18181f));
    Put(img, 5, 7, Hex(0xc0c4d8));
    FillRect(img, 7, 3, 3, 2, kGrey);
    Put(img, 10, 2, Hex(0xc8a070));
    Put(img, 11, 1, Hex(0xc8a070));
    Outline(img, kInk);
    // The spark is added after the outline so that it glows without a dark rim; its left pixel
    // covers the fuse's end at (11, 1).
    Ascii(img, 11, 0, {".o.", "oWo", ".o."}, {{'o', Hex(0xffa030)}, {'W', Hex(0xfff8c0)}});
}

void Tank(PixelImage& img) {
    RoundRect(img, 4, 4, 8, 11, 3, Hex(0x3aa0b8));
    FillRect(img, 5, 6, 1, 7, Hex(0x9ce8f4));
    FillRect(img, 10, 6, 1, 7, Hex(0x22707e));
    // Painted after the two side strips so that the white label runs unbroken across the tank.
    FillRect(img, 4, 8, 8, 2, kWhite);
    FillRect(img, 7, 2, 2, 2, kGrey);
    FillRect(img, 5, 1, 6, 1, kGreyDark);
    Outline(img, kInk);
}

void Drill(PixelImage& img) {
    FillRect(img, 3, 1, 10, 3, kGrey);
    FillRect(img, 3, 1, 10, 1, kLight);
    for (int y = 4; y <= 14; ++y) {
        // Half the cone's width, shrinking row by row. At y = 4 it is 5.1, which covers columns 3
        // to 12 and matches the collar above; at y = 14 it is 0.5, leaving a tip of columns 7 and
        // 8.
        float half = 4.6f * float(14 - y) / 10.0f + 0.5f;
        for (int x = 0; x < 16; ++x) {
            float dx = float(x) + 0.5f - 8.0f;
            if (std::fabs(dx) > half) continue;
            Col c = dx < -half * 0.3f ? kWhite : dx > half * 0.4f ? kGreyDark : kLight;
            // The diagonal stripes stand for the thread. Mixing, rather than replacing, the colour
            // keeps the cone's shading visible beneath them.
            if ((x + y) % 3 == 0) c = Mix(c, kGreyDark, 150);
            Put(img, x, y, c);
        }
    }
    Outline(img, kInk);
}

void Oxygen(PixelImage& img) {
    ShadedDisc(img, 8.0f, 8.0f, 7.0f, kWhite, kSky, Hex(0x5aa8e0));
    Ascii(img, 0, 4,
          {
              "....nnn.........",
              "...n...n........",
              "...n...n........",
              "...n...n..nn....",
              "...n...n.n..n...",
              "...n...n....n...",
              "....nnn....n....",
              "..........n.....",
              ".........nnnn...",
          },
          {{'n', kNavy}});
    Outline(img, kInk);
}

void Engine(PixelImage& img) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            float dx = float(x) + 0.5f - 8.0f, dy = float(y) + 0.5f - 8.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            // Turns the angle into eighths of a turn, from 4 to 12. The first half of every unit
            // is a tooth and the second a gap, so the wheel has eight teeth: 0 degrees gives 8.0
            // and starts a tooth, 22.5 degrees gives 8.5 and starts a gap.
            float a = std::atan2(dy, dx) / (2.0f * kPi) * 8.0f + 8.0f;
            bool tooth = a - std::floor(a) < 0.5f;
            // Leaves the axle hole and the gaps transparent: the ring from 2.2 to 5.0 is solid,
            // and beyond it up to 7.0 just the teeth are filled.
            if (d < 2.2f || d > 7.0f || (d > 5.0f && !tooth)) continue;
            float l = -(dx + dy) / 7.0f;
            Put(img, x, y, l > 0.35f ? kLight : l < -0.35f ? kGreyDark : kGrey);
        }
    Outline(img, kInk);
}

void Copter(PixelImage& img) {
    // The body uses 'o' for its lit rows and 'O' for the shaded underside, so recolouring it means
    // changing both palette entries.
    Ascii(img, 0, 0,
          {
              "................",
              "................",
              ".gggggggggggggg.",
              "........G.......",
              "......ooooo.....",
              "t....oooooobb...",
              "toooooooooobbw..",
              "t....ooooooooo..",
              "......OOOOOOOO..",
              "........G...G...",
              "......GGGGGGGGG.",
          },
          {{'g', kLight},
           {'G', kGreyDark},
           {'t', kGrey},
           {'o', Hex(0xe8642e)},
           {'O', Hex(0xa84220)},
           {'b', kSky},
           {'w', kWhite}});
    Outline(img, kInk);
}

// The transport ship that takes the ore to market: a red hull under stacked containers.
void Vehicle(PixelImage& img) {
    Ascii(img, 0, 0,
          {
              "................",
              "................",
              "................",
              "...........k....",
              "..........www...",
              "..........wsw...",
              "..bbggyy..www...",
              "..bbggyy..www...",
              "wwwwwwwwwwwwwwww",
              ".rrrrrrrrrrrrrr.",
              "..rrrrrrrrrrrr..",
              "...RRRRRRRRRR...",
          },
          {{'w', kWhite},
           {'s', kSky},
           {'k', kGreyDark},
           {'b', kBlue},
           {'g', kGreen},
           {'y', kYellow},
           {'r', kRed},
           {'R', kRedDark}});
    Outline(img, kInk);
}

void Capacity(PixelImage& img) {
    // Box draws its own frame and the plus has 'k' pixels around it, so no outline pass follows.
    // The plus comes second because it overlaps the box's top right corner.
    Box(img, 2, 7, 9, 7);
    // A green plus: more room.
    Ascii(img, 7, 0,
          {
              "...kkkk..",
              "...kggk..",
              "kkkkggkkk",
              "kggggggGk",
              "kgggggGGk",
              "kkkkGGkkk",
              "...kGGk..",
              "...kkkk..",
          },
          {{'k', kInk}, {'g', kGreen}, {'G', kGreenDark}});
}

void Supply(PixelImage& img) {
    // A crate coming down under a parachute.
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x <= 14; ++x) {
            // Upper half of an ellipse centred on (8, 6), 7 px wide and 5 px high to each side;
            // the row loop stops before the lower half.
            float dx = (float(x) + 0.5f - 8.0f) / 7.0f, dy = (float(y) + 0.5f - 6.0f) / 5.0f;
            if (dx * dx + dy * dy > 1.0f) continue;
            Put(img, x, y, ((x - 1) / 3) % 2 ? kWhite : kRed);
        }
    // Turns the canopy's lowest row into a dark hem wherever row 4 is filled. There the ellipse
    // reaches 6.68 px to each side, so columns 1 to 14 all qualify.
    for (int x = 1; x <= 14; ++x)
        Put(img, x, 5, Opaque(img, x, 4) ? kRedDark : Col(0, 0, 0, 0));
    BlendLine(img, 2, 6, 6, 10, kInk);
    BlendLine(img, 13, 6, 9, 10, kInk);
    Outline(img, kInk);
    // The crate follows the outline pass because it has its own frame, and it covers the lower
    // ends of the cords.
    FillRect(img, 5, 10, 6, 5, kWood);
    FillRect(img, 5, 10, 6, 1, kWoodLight);
    FillRect(img, 5, 12, 6, 1, kWoodDark);
    FrameRect(img, 4, 9, 8, 7, kInk);
}

void Map(PixelImage& img) {
    const Col parch[3] = {Hex(0xf0dca8), Hex(0xdcc48c), Hex(0xc4a870)};
    for (int y = 2; y <= 13; ++y)
        for (int x = 1; x <= 14; ++x) {
            // Splits the sheet into folds: columns 1 to 5, 6 to 10 and 11 to 14. The middle one is
            // shifted down a pixel below, which makes the creases show.
            int panel = (x - 1) * 3 / 14;
            int yy = y + (panel == 1 ? 1 : 0);
            Put(img, x, yy, parch[panel]);
        }
    // Route and the X.
    for (int i = 0; i < 6; ++i)
        Put(img, 3 + i, 10 - (i / 2), (i & 1) ? parch[2] : kRedDark);
    Ascii(img, 9, 4, {"r..r", ".rr.", ".rr.", "r..r"}, {{'r', kRed}});
    Outline(img, kInk);
}

void Pause(PixelImage& img) {
    RoundRect(img, 1, 1, 14, 14, 3, Hex(0x1c2a42));
    FillRect(img, 5, 4, 2, 8, kWhite);
    FillRect(img, 9, 4, 2, 8, kWhite);
    FillRect(img, 6, 4, 1, 8, kLight);
    FillRect(img, 10, 4, 1, 8, kLight);
    Outline(img, kInk);
}

void Close(PixelImage& img) {
    RoundRect(img, 1, 1, 14, 14, 3, kRed);
    for (int x = 2; x < 14; ++x)
        Put(img, x, 13, kRedDark);
    // Successive 2 x 2 blocks overlap in one pixel, so the diagonal strokes have no gaps at their
    // corners.
    for (int i = 0; i < 6; ++i) {
        FillRect(img, 5 + i, 4 + i, 2, 2, kWhite);
        FillRect(img, 9 - i, 4 + i, 2, 2, kWhite);
    }
    Outline(img, kInk);
}

void Clock(PixelImage& img) {
    Disc(img, 8.0f, 8.0f, 7.0f, kBlue);
    Disc(img, 8.0f, 8.0f, 5.6f, kWhite);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns from twelve o'clock. Truncation turns 3.6 into 3 and 12.4 into 12, and
        // those two pixels mirror each other on a 16 px canvas.
        float a = float(i) * kPi / 2.0f;
        Put(img, int(8.0f + std::sin(a) * 4.4f), int(8.0f - std::cos(a) * 4.4f), kGrey);
    }
    Line(img, 8, 8, 8, 4, kInk);
    Line(img, 8, 8, 10, 9, kInk);
    Put(img, 7, 7, kInk);
    Outline(img, kInk);
}

void Check(PixelImage& img) {
    constexpr int kPath[][2] = {{2, 8}, {3, 9},  {4, 10}, {5, 11}, {6, 12}, {7, 11}, {8, 10},
                                {9, 9}, {10, 8}, {11, 7}, {12, 6}, {13, 5}, {14, 4}};
    // Drags a 2 x 3 brush along the path. The path moves one column right per step, so the next
    // block never covers the highlight just placed.
    for (const auto& p : kPath) {
        FillRect(img, p[0] - 1, p[1] - 2, 2, 3, kGreen);
        Put(img, p[0] - 1, p[1] - 2, kGreenLight);
    }
    Outline(img, kInk);
}

// Ties an image name to its painter. A new icon needs a painter and a row in the table below.
struct IconRow {
    const char* name;
    void (*paint)(PixelImage&);
};

constexpr IconRow kIcons[] = {
    {"icon/hull", Hull},         {"icon/air", Air},           {"icon/food", Food},
    {"icon/pressure", Pressure}, {"icon/cargo", Cargo},       {"icon/storage", Storage},
    {"icon/money", Money},       {"icon/mooncoin", MoonCoin}, {"icon/bomb", Bomb},
    {"icon/tank", Tank},         {"icon/drill", Drill},       {"icon/oxygen", Oxygen},
    {"icon/engine", Engine},     {"icon/copter", Copter},     {"icon/vehicle", Vehicle},
    {"icon/capacity", Capacity}, {"icon/supply", Supply},     {"icon/map", Map},
    {"icon/pause", Pause},       {"icon/close", Close},       {"icon/clock", Clock},
    {"icon/check", Check},
};

}  // namespace

void PaintIcons(ImageBank& images) {
    for (const IconRow& row : kIcons) {
        // A fresh canvas for each icon: the painters use fixed 16 x 16 coordinates and count on
        // starting from transparent pixels.
        PixelImage img(16, 16);
        row.paint(img);
        images.Add(row.name, std::move(img));
    }
}

}  // namespace sd::art
