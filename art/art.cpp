// Start-up painting: every picture of the catalogue in art.h (the sounds are in sounds.cpp).
#include "art/art.h"

#include <iterator>
#include <string>
#include <vector>

#include "art/painters.h"

namespace sd::art {

void PaintAll(ImageBank& images) {
    const NoiseSet noise;
    PaintBlocks(images, noise);
    PaintVehicles(images);
    PaintUi(images);
    PaintIcons(images);
    PaintMenus(images);
    // The sea chart and the story's pictures are far from the main menu: painted when first
    // drawn (the noise is made again then; it is the same on every start).
    images.AddLater({kSeaChartName}, [](ImageBank& later) { PaintSeaChart(later, NoiseSet{}); });
    images.AddLater(std::vector<std::string>(std::begin(kCutsceneNames), std::end(kCutsceneNames)),
                    [](ImageBank& later) { PaintCutscenes(later, NoiseSet{}); });
}

}  // namespace sd::art
