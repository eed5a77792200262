// Placeholder until the painter lands: a few flat pictures so scenes can be built.
#include "art/art.h"

namespace sd::art {

void PaintAll(ImageBank& images) { images.Add("ui/white", PixelImage(4, 4, Rgba(255, 255, 255))); }

void SynthAll(ClipBank& clips) { (void)clips; }

}  // namespace sd::art
