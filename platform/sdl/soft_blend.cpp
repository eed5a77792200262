#include "platform/sdl/soft_blend.h"

#include <SDL.h>

#include <cstring>

namespace sd {

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define SD_BLEND_CLONES 1
#endif
#endif
#ifdef SD_BLEND_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
void BlendColorRow(std::uint32_t* row, int n, std::uint32_t argb) {
    const std::uint32_t a = argb >> 24, k = 255 - a;
    // The colour's share, per channel (two at a time, 16 bits apart so none carries over).
    const std::uint32_t rb = (((argb & 0xff00ffu) * a) >> 8) & 0xff00ffu;
    const std::uint32_t g = (((argb >> 8 & 0xffu) * a) >> 8) << 8;
    const std::uint32_t al = ((255u * a) >> 8) << 24;
    const std::uint32_t share = rb | g | al;
    for (int x = 0; x < n; ++x) {
        std::uint32_t d = row[x];
        std::uint32_t drb = (((d & 0xff00ffu) * k) >> 8) & 0xff00ffu;
        std::uint32_t dag = ((((d >> 8) & 0xff00ffu) * k) >> 8) & 0xff00ffu;
        row[x] = share + (drb | dag << 8);
    }
}

#ifdef SD_BLEND_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
void BlendPixelsRow(std::uint32_t* __restrict row, const std::uint32_t* __restrict src, int n) {
    // No branch per pixel: every case is worked out and the right one picked, so the loop
    // vectorises.
    for (int x = 0; x < n; ++x) {
        const std::uint32_t s = src[x], d = row[x];
        const std::uint32_t a = s >> 24, k = 255 - a;
        const std::uint32_t rb =
            ((((s & 0xff00ffu) * a) >> 8) & 0xff00ffu) + ((((d & 0xff00ffu) * k) >> 8) & 0xff00ffu);
        const std::uint32_t ag = (((((s >> 8) & 0xffu) | 0xff0000u) * a >> 8) & 0xff00ffu) +
                                 (((((d >> 8) & 0xff00ffu) * k) >> 8) & 0xff00ffu);
        const std::uint32_t mixed = rb | ag << 8;
        row[x] = a == 0 ? d : a == 255 ? s : mixed;
    }
}

bool SdlBlendRow(const std::uint32_t* src, std::uint32_t* row, int n, bool dstHasAlpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(
        0, n, 1, 32, dstHasAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    bool ok = s && d;
    if (ok) {
        std::memcpy(s->pixels, src, std::size_t(n) * 4);
        std::memcpy(d->pixels, row, std::size_t(n) * 4);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        ok = SDL_BlitSurface(s, nullptr, d, nullptr) == 0;
        if (ok) std::memcpy(row, d->pixels, std::size_t(n) * 4);
    }
    if (s) SDL_FreeSurface(s);
    if (d) SDL_FreeSurface(d);
    return ok;
}

}  // namespace sd
