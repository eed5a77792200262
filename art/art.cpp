// Start-up painting: every picture of the catalogue in art.h (the sounds are in sounds.cpp).
#include "art/art.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "art/painters.h"

namespace sd::art {

void PaintAll(ImageBank& images) {
    // Only what the main menu shows is painted now: each level's blocks (the menu shows the
    // stored level's), the sea chart and the story's pictures are painted when first drawn.
    // They share one noise set (12 KB), gone once the last of them is painted.
    auto noise = std::make_shared<const NoiseSet>();
    for (int level = 1; level <= 6; ++level)
        images.AddLater(LevelBlockNames(level), [noise, level](ImageBank& later) {
            PaintLevelBlocks(later, *noise, level);
        });
    PaintDecorations(images);
    PaintVehicles(images);
    PaintUi(images);
    PaintIcons(images);
    PaintMenus(images);
    images.AddLater({kSeaChartName}, [noise](ImageBank& later) { PaintSeaChart(later, *noise); });
    images.AddLater(std::vector<std::string>(std::begin(kCutsceneNames), std::end(kCutsceneNames)),
                    [noise](ImageBank& later) { PaintCutscenes(later, *noise); });
}

}  // namespace sd::art
