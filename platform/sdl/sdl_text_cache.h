// Texts rendered with SDL2_ttf, kept within a byte budget (as textures, or in software as runs
// of their visible pixels): a text is laid out and rasterised once, then drawn from the cache
// while it stays the same.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/pixel_runs.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/texture_cache.h"
#include "platform/ui/widgets.h"

namespace sd {

class SdlTextCache {
  public:
    SdlTextCache(SdlPainter& painter, SdlFonts* fonts)
        : r_(painter.renderer()), painter_(painter), fonts_(fonts) {}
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
    // Where on the output two texts drawn in their boxes differ, pixel for pixel, into `out`
    // (empty when they look the same): false unless both were among the last texts laid out,
    // whose pixels are kept for this (a line typed on letter by letter changes only where its
    // new letters go).
    struct Placed {
        const std::string* text;
        int px;
        bool bold;
        Color color;
        bool outline;
        TextAlign align;
        int wrapWidth;
        Rect box;
        bool top;
    };
    bool ChangedArea(const Placed& a, const Placed& b, SDL_Rect& out);
    // A text replaced where it was drawn by another (a counter's new value): the old one
    // goes two frames on unless drawn again.
    void Replaced(const std::string& text, int px, bool bold, Color color, bool outline,
                  TextAlign align, int wrapWidth) {
        Key(text, px, bold, color, outline, align, wrapWidth);
        cache_.Demote(keyBuf_);
    }
    void SetBudget(std::size_t bytes) { cache_.SetBudget(bytes); }
    // Texts no frame has drawn for `frames` frames go.
    void NextFrame() { cache_.NextFrame(); }
    void DropUnusedFor(std::int64_t frames) { cache_.DropUnusedFor(frames); }
    std::size_t bytes() const { return cache_.bytes(); }
    std::size_t budget() const { return cache_.budget(); }

  private:
    SDL_Renderer* r_;
    SdlPainter& painter_;
    SdlFonts* fonts_;
    TextureCache<std::string> cache_;
    CachedTexture oneOff_;  // a text larger than the whole budget, until the next one
    std::string keyBuf_;
    // The key of the last text laid out: a line typed on letter by letter is laid out again
    // with each new letter, and the shorter text before it is not drawn again.
    std::string lastMade_;
    void DropTypedOn(const std::string& text);
    void Key(const std::string& text, int px, bool bold, Color color, bool outline, TextAlign align,
             int wrapWidth);
    SDL_Rect Place(int w, int h, TextAlign align, const Rect& box, bool top) const;
    // The pixels of the last two texts laid out, each at most kRecentBytes as a texture, for
    // finding what a letter typed on changed (shared with the cache in software).
    static constexpr std::size_t kRecentBytes = 512 * 1024;
    struct Recent {
        std::string key;
        std::shared_ptr<const PixelRuns> runs;
    };
    Recent recent_[2];
    int recentNext_ = 0;
    std::vector<std::uint32_t> rowA_, rowB_;  // one row of each, unpacked
    const PixelRuns* FindRecent(const std::string& key) const;
};

}  // namespace sd
