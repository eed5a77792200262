#include "platform/sdl/sdl_text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/sdl/sdl_draw_util.h"

namespace sd {

SdlTextCache::~SdlTextCache() {
    cache_.Clear();
    if (oneOff_.tex) SDL_DestroyTexture(oneOff_.tex);
}

CachedTexture* SdlTextCache::Get(const std::string& text, int px, bool bold, Color color,
                                 bool outline, TextAlign align, int wrapWidth) {
    if (!fonts_) return nullptr;
    std::uint32_t rgb = Pack(color) | 0xff;
    keyBuf_.clear();
    keyBuf_.append(text);
    char tail[64];
    int n = std::snprintf(tail, sizeof tail, "\x1f%d|%d|%d|%d|%d|%08x", px, int(bold), int(outline),
                          int(align), wrapWidth, unsigned(rgb));
    keyBuf_.append(tail, std::size_t(std::max(0, n)));
    if (CachedTexture* c = cache_.Find(keyBuf_)) return c->tex ? c : nullptr;
    TTF_Font* font = fonts_->Get(px, bold);
    if (!font) {
        cache_.Insert(keyBuf_, nullptr, 0, 0);
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color fg{To8(color.r), To8(color.g), To8(color.b), 255};
    bool multi = wrapWidth > 0 || text.find('\n') != std::string::npos;
    auto render = [&](SDL_Color col) {
        return multi ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), col,
                                                      std::uint32_t(std::max(0, wrapWidth)))
                     : TTF_RenderUTF8_Blended(font, text.c_str(), col);
    };
    SDL_Surface* s = render(fg);
    if (!s) {
        cache_.Insert(keyBuf_, nullptr, 0, 0);
        return nullptr;
    }
    if (outline) {
        // Eight offset copies in black under the text: the same layout as the text itself.
        int o = std::max(1, px / 16);
        SDL_Surface* black = render(SDL_Color{0, 0, 0, 255});
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w + 2 * o, s->h + 2 * o, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
        if (black && out) {
            SDL_FillRect(out, nullptr, 0);
            SDL_SetSurfaceBlendMode(black, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy) continue;
                    SDL_Rect at{o + dx * o, o + dy * o, 0, 0};
                    SDL_BlitSurface(black, nullptr, out, &at);
                }
            SDL_Rect at{o, o, 0, 0};
            SDL_BlitSurface(s, nullptr, out, &at);
            SDL_FreeSurface(s);
            s = out;
            out = nullptr;
        }
        if (black) SDL_FreeSurface(black);
        if (out) SDL_FreeSurface(out);
    }
    // Room first, so the texts it replaces are gone before the new one is made.
    if (TextureBytes(s->w, s->h) <= cache_.budget()) cache_.MakeRoom(TextureBytes(s->w, s->h));
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    if (tex && TextureBytes(w, h) > cache_.budget()) {
        // Too large for the whole cache: kept only until the next such text.
        if (oneOff_.tex) SDL_DestroyTexture(oneOff_.tex);
        oneOff_ = {tex, w, h};
        return &oneOff_;
    }
    CachedTexture* c = cache_.Insert(keyBuf_, tex, tex ? w : 0, tex ? h : 0);
    return c && c->tex ? c : nullptr;
}

void SdlTextCache::Draw(const std::string& text, int px, bool bold, Color color, bool outline,
                        TextAlign align, int wrapWidth, const Rect& box, bool top) {
    if (color.a <= 0) return;
    CachedTexture* c = Get(text, px, bold, color, outline, align, wrapWidth);
    if (!c) return;
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.w - float(c->w)
                                          : box.x + (box.w - float(c->w)) / 2;
    float y = top ? box.y : box.y + (box.h - float(c->h)) / 2;
    SDL_Rect dst{Round(x), Round(y), c->w, c->h};
    SDL_SetTextureAlphaMod(c->tex, To8(color.a));
    SDL_RenderCopy(r_, c->tex, nullptr, &dst);
}

}  // namespace sd
