// The painters behind PaintAll, one per family of pictures, and the synthesisers behind
// SynthAll. Each adds its images or clips to the bank under the catalogue names of art.h.
#pragma once

#include "art/paint.h"
#include "platform/core/resources.h"

namespace sd::art {

void PaintBlocks(ImageBank& images, const NoiseSet& noise);  // blocks, backdrop, water, decorations
void PaintVehicles(ImageBank& images);  // submarine, drill, bomb, effects, ships
void PaintUi(ImageBank& images);        // panels, buttons, bars, gauge, arrows, blocker
void PaintIcons(ImageBank& images);     // the 16 x 16 icons
void PaintMenus(ImageBank& images, const NoiseSet& noise);  // title and sea chart
void PaintCutscenes(ImageBank& images,
                    const NoiseSet& noise);  // the story's backgrounds and pictures

}  // namespace sd::art
