// Texts rendered with SDL2_ttf, kept as textures within a byte budget: a text is laid out and
// rasterised once, then drawn from the cache while it stays the same.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

#include "platform/core/math.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/texture_cache.h"
#include "platform/ui/widgets.h"

namespace sd {

class SdlTextCache {
  public:
    SdlTextCache(SDL_Renderer* renderer, SdlFonts* fonts) : r_(renderer), fonts_(fonts) {}
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The text at `px` pixels, wrapped at `wrapWidth` (0: only at line breaks), with a black
    // outline when asked; null when there are no fonts or it cannot be drawn. Valid until the
    // next call.
    CachedTexture* Get(const std::string& text, int px, bool bold, Color color, bool outline,
                       TextAlign align, int wrapWidth);
    // The text in `box` (output pixels): aligned across it, and centred on it or from its top.
    void Draw(const std::string& text, int px, bool bold, Color color, bool outline,
              TextAlign align, int wrapWidth, const Rect& box, bool top = false);
    void SetBudget(std::size_t bytes) { cache_.SetBudget(bytes); }
    // Texts no frame has drawn for `frames` frames go.
    void NextFrame() { cache_.NextFrame(); }
    void DropUnusedFor(std::int64_t frames) { cache_.DropUnusedFor(frames); }
    std::size_t bytes() const { return cache_.bytes(); }
    std::size_t budget() const { return cache_.budget(); }

  private:
    SDL_Renderer* r_;
    SdlFonts* fonts_;
    TextureCache<std::string> cache_;
    CachedTexture oneOff_;  // a text larger than the whole budget, until the next one
    std::string keyBuf_;
};

}  // namespace sd
