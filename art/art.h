// The game's own pictures and sounds, painted and synthesised in code. Nothing is
// loaded from files. Everything is registered by name in the engine's banks; scene builders
// look names up (a missing name gives -1 and draws nothing).
//
// Image names (pixel sizes in brackets; 16 px = one grid cell):
//   Blocks, for each level L = 1..6 (a palette per level):
//     "block/ground/L", "block/boulder/L", "block/bedrock/L", "block/treasure/L",
//     "block/iron/L", "block/copper/L", "block/silver/L", "block/gold/L", "block/jade/L",
//     "block/platinum/L", "block/diamond/L", "block/titanium/L"          [16x16 each]
//     A block image is cut in nine parts: corners 4x4, edges, middle 8x8 (see kNinePart).
//     "backdrop/L" [16x16] deep-water backdrop tile; "water/L" [16x16] surface tile with waves.
//   Decorations: "deco/algae" [16x8], "deco/bubbles_up" [8x8], "deco/bubbles_side" [8x8].
//   Submarine: "sub/idle" [16x16] facing right; "sub/drill_front/0", "sub/drill_front/1",
//     "sub/drill_down/0", "sub/drill_down/1" [16x16]; "fx/drill/0", "fx/drill/1" [16x16] sparks.
//   Bomb: "bomb/0", "bomb/1" [16x16] (the two ticking looks). "fx/spark" [4x4] particle.
//   Mothership: "mothership" [48x24], "helicopter" [16x8], "transport_ship" [24x12].
//   UI (drawn in canvas pixels; sliced ones scale their 4 px corners): "ui/panel" [16x16 sliced],
//     "ui/panel_dark" [16x16 sliced], "ui/panel_warning" [16x16 sliced, dark red],
//     "ui/button" [16x16 sliced], "ui/button_pressed" [16x16 sliced], "ui/button_disabled"
//     [16x16 sliced], "ui/bar_back" [16x8 sliced],
//     "ui/bar_fill" [16x8 sliced], "ui/gauge" [32x32], "ui/gauge_fill" [32x32], "ui/white"
//     [4x4 plain white, for tinted rectangles] (the bar pieces and the gauge's fill ring are
//     near-white so the widget's tint gives their colour), "ui/arrow_left", "ui/arrow_right",
//     "ui/arrow_up", "ui/arrow_down" [16x16], "ui/blocker" [16x16 sliced, hatched cover].
//   Icons [16x16]: "icon/hull", "icon/air", "icon/food", "icon/pressure", "icon/cargo",
//     "icon/storage", "icon/money", "icon/mooncoin", "icon/bomb", "icon/tank", "icon/drill",
//     "icon/oxygen", "icon/engine", "icon/copter", "icon/vehicle", "icon/capacity",
//     "icon/supply", "icon/map", "icon/pause", "icon/close", "icon/clock", "icon/check".
//   Cutscenes [portrait pictures, about 180x320]: "BG/Newspaper" (first picture of the
//     opening), "BG/Book", "BG/Paper2", "BG/Night" (first picture of the ending);
//     pictures [64x64]: "char/Map", "char/MoonRune", "char/StarRune", "char/TriangleRune",
//     "char/BowRune", "char/Box", "char/BoxWithRunes", "char/BoxOpen", "char/Loading",
//     "char/Person 1", "char/Person 2".
//   Menus: "ui/title" [about 160x48, the game's name], "ui/worldmap" [180x240 sea chart].
//
// Clip names: "bubble", "drill", "break", "alert", "bomb" (tick), "explosion", "click",
//   "type" (a soft tick per typed letter), "coin" (a sale), "delivery".
#pragma once

#include "platform/core/resources.h"

namespace sd::art {

// Source rectangles of the nine parts of a 16 x 16 block image, in the order
// middle, topLeft, topCenter, topRight, centerLeft, centerRight, botLeft, botCenter, botRight.
struct PartRect {
    int x, y, w, h;
};
inline constexpr PartRect kNinePart[9] = {{4, 4, 8, 8},  {0, 0, 4, 4},  {4, 0, 8, 4},
                                          {12, 0, 4, 4}, {0, 4, 4, 8},  {12, 4, 4, 8},
                                          {0, 12, 4, 4}, {4, 12, 8, 4}, {12, 12, 4, 4}};

// Centres of the six numbered dive spots on "ui/worldmap" (pixels, level 1 first), so the
// world map can put its level buttons on them.
struct MapSpot {
    int x, y;
};
inline constexpr MapSpot kWorldMapSpots[6] = {{46, 44},   {126, 64}, {64, 104},
                                              {128, 148}, {58, 182}, {118, 212}};

// Paints what the first screens show now; the sea chart and the story's pictures are painted
// the first time the bank is asked for one of them.
void PaintAll(ImageBank& images);
// Synthesises every clip now.
void SynthAll(ClipBank& clips);
// Names every clip now and leaves their samples to the bank's MakePending (synthesis is most
// of start-up and nothing is heard before the audio device opens).
void SynthLater(ClipBank& clips);

}  // namespace sd::art
