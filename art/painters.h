// The painters behind PaintAll, one per family of pictures, and the synthesisers behind
// SynthAll. Each adds its images or clips to the bank under the catalogue names of art.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/paint.h"
#include "platform/core/resources.h"

namespace sd::art {

// One level's blocks, backdrop and water (level 1..6), under the names LevelBlockNames gives.
void PaintLevelBlocks(ImageBank& images, const NoiseSet& noise, int level);
std::vector<std::string> LevelBlockNames(int level);
void PaintDecorations(ImageBank& images);  // algae and bubbles
void PaintVehicles(ImageBank& images);     // submarine, drill, bomb, effects, ships
void PaintUi(ImageBank& images);           // panels, buttons, bars, gauge, arrows, blocker
void PaintIcons(ImageBank& images);        // the 16 x 16 icons
void PaintMenus(ImageBank& images);        // the title
void PaintSeaChart(ImageBank& images, const NoiseSet& noise);  // the world map's chart
// The story's pages (the opening's and the ending's), and one of its small pictures (the
// finds, the people) by name: a find over the game paints only its own.
void PaintStoryBackgrounds(ImageBank& images, const NoiseSet& noise);
void PaintStoryPicture(ImageBank& images, const NoiseSet& noise, std::string_view name);

// What the sea chart's and the story's painters add (PaintAll registers the names before the
// pixels).
inline constexpr const char* kSeaChartName = "ui/worldmap";
inline constexpr const char* kStoryBackgroundNames[] = {"BG/Newspaper", "BG/Book", "BG/Paper2",
                                                        "BG/Night"};
inline constexpr const char* kStoryPictureNames[] = {
    "char/Map",     "char/MoonRune", "char/StarRune",     "char/TriangleRune",
    "char/BowRune", "char/Box",      "char/BoxWithRunes", "char/BoxOpen",
    "char/Loading", "char/Person 1", "char/Person 2"};

}  // namespace sd::art
