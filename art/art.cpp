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
    // They share one noise set (12 KB). A new scene hands their pixels back (ImageBank::
    // ReleaseLater): the opening's pages are not held through the game, nor a level's blocks
    // through the next.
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
    images.AddLater({std::begin(kStoryBackgroundNames), std::end(kStoryBackgroundNames)},
                    [noise](ImageBank& later) { PaintStoryBackgrounds(later, *noise); });
    for (const char* name : kStoryPictureNames)
        images.AddLater(
            {name}, [noise, name](ImageBank& later) { PaintStoryPicture(later, *noise, name); });
}

}  // namespace sd::art
