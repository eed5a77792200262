// Start-up painting: every picture of the catalogue in art.h (the sounds are in sounds.cpp).
#include "art/art.h"

#include "art/painters.h"

namespace sd::art {

void PaintAll(ImageBank& images) {
    const NoiseSet noise;
    PaintBlocks(images, noise);
    PaintVehicles(images);
    PaintUi(images);
    PaintIcons(images);
    PaintMenus(images, noise);
    PaintCutscenes(images, noise);
}

}  // namespace sd::art
