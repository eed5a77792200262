// UI items onto the output: pictures with their fills, pressed and disabled looks, slider
// bars and texts, from the values the draw list carries.
#pragma once

#include <SDL.h>

#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sdl_text_cache.h"

namespace sd {

class SdlUiPainter {
  public:
    SdlUiPainter(SdlPainter& painter, SdlTextCache& texts) : painter_(painter), texts_(texts) {}

    void Draw(const DrawUi& d);
    // Where the item can put pixels, in output pixels: its rectangle, and for a text the text
    // as drawn (it may spill out of its rectangle), with a pixel of margin for rounding.
    SDL_Rect Extent(const DrawUi& d);
    // The item drawn in a frame, `was`, and the one in its place the next: a text replaced by
    // another (a counter's new value) lets the cache know the old one is done.
    void Replaced(const DrawUi& was, const DrawUi& now);

  private:
    SdlPainter& painter_;
    SdlTextCache& texts_;
};

}  // namespace sd
