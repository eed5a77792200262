#include "platform/sdl/sdl_light_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/soft_blend.h"
#include "platform/ui/widgets.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SD_DARKEN_AVX2 1
#endif

namespace sd {

namespace {

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define SD_DARKEN_CLONES 1
#endif
#endif

// The same for a run of one dark (no lamp reaches it, the most of a row), eight pixels at a
// time in the compiler's portable vectors: each channel times `k` fits the 16-bit half of a
// word it is worked out in, and the alpha half is scaled by 256/256.
typedef std::uint32_t U32x8 __attribute__((vector_size(32)));
typedef std::uint16_t U16x16 __attribute__((vector_size(32)));

inline void DarkenEight(std::uint32_t* row, const U16x16& k, const U16x16& kKeepAlpha) {
    U32x8 p;
    std::memcpy(&p, row, sizeof p);
    const U16x16 rb = ((U16x16)(p & 0xff00ffu) * k) >> 8;
    const U16x16 ga = ((U16x16)((p >> 8) & 0xff00ffu) * kKeepAlpha) >> 8;
    const U32x8 out = (U32x8)rb | (U32x8)ga << 8;
    std::memcpy(row, &out, sizeof out);
}

#ifdef SD_DARKEN_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
void DarkenFlat(std::uint32_t* row, std::uint32_t k, int w) {
    const U16x16 kk = (U16x16)(U32x8{} + (k | k << 16));
    const U16x16 keep = (U16x16)(U32x8{} + (k | 256u << 16));
    int x = 0;
    for (; x + 8 <= w; x += 8)
        DarkenEight(row + x, kk, keep);
    if (x == w) return;
    std::uint32_t last[8] = {};
    const std::size_t left = std::size_t(w - x) * 4;
    std::memcpy(last, row + x, left);
    DarkenEight(last, kk, keep);
    std::memcpy(row + x, last, left);
}

#ifdef SD_DARKEN_AVX2
// The same with AVX2's high halves of products (which the portable vectors cannot ask for):
// (c * (k << 8)) >> 16 is (c * k) >> 8, and a channel kept in the high byte of a half, times
// k, comes out in its low byte; the alpha's times 256 comes out as it was. Eight or more
// pixels; `k` below 256.
__attribute__((target("avx2"))) void DarkenFlatAvx2(std::uint32_t* row, std::uint32_t k, int w) {
    const __m256i krb = _mm256_set1_epi16(short(k << 8));
    const __m256i kga = _mm256_set1_epi32(int(k | 256u << 16));
    const __m256i mrb = _mm256_set1_epi32(0x00ff00ff);
    const __m256i mga = _mm256_set1_epi32(int(0xff00ff00u));
#define SD_DARKEN_EIGHT(p)                                             \
    _mm256_or_si256(_mm256_mulhi_epu16(_mm256_and_si256(p, mrb), krb), \
                    _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_and_si256(p, mga), kga), 8))
    // The last eight overlap the ones before them: worked out first, from the pixels as they
    // are, and stored last.
    __m256i* lastAt = reinterpret_cast<__m256i*>(row + w - 8);
    const __m256i was = _mm256_loadu_si256(lastAt);
    const __m256i last = SD_DARKEN_EIGHT(was);
    for (int x = 0; x + 8 <= w; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(row + x);
        const __m256i p = _mm256_loadu_si256(at);
        _mm256_storeu_si256(at, SD_DARKEN_EIGHT(p));
    }
    _mm256_storeu_si256(lastAt, last);
#undef SD_DARKEN_EIGHT
}
#endif

// A run of one dark, by the fastest of the two the processor can run.
void DarkenRun(std::uint32_t* row, std::uint32_t k, int w) {
#ifdef SD_DARKEN_AVX2
    if (w >= 8 && k < 256 && WideRows()) {
        DarkenFlatAvx2(row, k, w);
        return;
    }
#endif
    DarkenFlat(row, k, w);
}

}  // namespace

SdlLightMap::SdlLightMap(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window,
                         bool software)
    : r_(renderer), surface_(surface), window_(window), software_(software) {
    if (surface_ && surface_->format->format != SDL_PIXELFORMAT_ARGB8888) surface_ = nullptr;
    // The light pool's falloff by squared distance: soft at the rim, full at the centre.
    for (int i = 0; i < 256; ++i) {
        float t2 = float(i) / 255.0f;
        float f = 1 - t2;
        falloff_[i] = std::uint8_t(std::lround(f * f * 255));
    }
    lightmap_.assign(std::size_t(kLightW) * kLightMaxH, 0);
    widenedFrom_.assign(std::size_t(kLightW) * kLightMaxH, 0);
}

SdlLightMap::~SdlLightMap() {
    if (lightTex_) SDL_DestroyTexture(lightTex_);
}

void SdlLightMap::Draw(const DrawLights& lights, const WorldView& view, const Letterbox& letterbox,
                       const SDL_Rect& clip) {
    float dark = (1 - std::clamp(lights.ambient, 0.0f, 1.0f)) * 0.9f;
    if (dark <= 0.002f) return;
    // Alpha of the dark per light-map cell (canvas space), lamps multiplied in.
    const float cell = kCanvasW / kLightW;
    struct LampPx {
        float x, y, inv2, strength;
    };
    LampPx lamps[16];
    int nl = 0;
    for (const DrawLights::Lamp& l : lights.lamps) {
        if (nl == 16) break;
        float rad = l.range * view.ppu;
        float k = std::clamp(l.intensity, 0.0f, 1.0f);
        if (!(rad > 0) || !(k > 0)) continue;
        Vec2 p = view.ToCanvas(l.pos);
        lamps[nl++] = {p.x, p.y, 1 / (rad * rad), k};
    }
    const float base = float(To8(dark));
    const int lightH = LightRows(letterbox);
    // The same lamps over the same view give the same map: nothing to work out again.
    LightKey key{};
    key.base = base;
    key.rows = lightH;
    key.lamps = nl;
    for (int k = 0; k < nl; ++k)
        key.lamp[k] = {lamps[k].x, lamps[k].y, lamps[k].inv2, lamps[k].strength};
    const bool mapChanged = !haveMap_ || std::memcmp(&key, &mapKey_, sizeof key) != 0;
    if (mapChanged) {
        haveMap_ = true;
        mapKey_ = key;
        // Only the cells a lamp can reach are worked out: every other one is the base dark.
        // The lamps multiply in their own order, as they always did, so a cell's value
        // is the same whichever cells are skipped.
        std::memset(lightmap_.data(), int(base), std::size_t(kLightW) * std::size_t(lightH));
        for (int j = 0; j < lightH; ++j) {
            float y = (float(j) + 0.5f) * cell;
            int reach[16][2];
            int lo = kLightW, hi = -1;
            for (int k = 0; k < nl; ++k) {
                float dy = y - lamps[k].y;
                reach[k][0] = 1;
                reach[k][1] = 0;
                if (!(dy * dy * lamps[k].inv2 < 1.0001f)) continue;
                // A cell or two of slack each way: the exact test is made per cell below.
                float r = 1 / std::sqrt(lamps[k].inv2);
                float left = (lamps[k].x - r) / cell - 2, right = (lamps[k].x + r) / cell + 2;
                const float edge = float(kLightW);
                left = left > -1 ? (left < edge ? left : edge) : -1;  // NaN stays below
                right = right < edge ? (right > -1 ? right : -1) : edge;
                if (!(left == left) || !(right == right)) left = -1, right = edge;
                reach[k][0] = std::max(0, int(std::floor(left)));
                reach[k][1] = std::min(kLightW - 1, int(std::ceil(right)));
                lo = std::min(lo, reach[k][0]);
                hi = std::max(hi, reach[k][1]);
            }
            std::uint8_t* out = &lightmap_[std::size_t(j) * kLightW];
            for (int i = lo; i <= hi; ++i) {
                float x = (float(i) + 0.5f) * cell;
                float a = base;
                for (int k = 0; k < nl; ++k) {
                    if (i < reach[k][0] || i > reach[k][1]) continue;
                    float dx = x - lamps[k].x, dy = y - lamps[k].y;
                    float t2 = (dx * dx + dy * dy) * lamps[k].inv2;
                    if (!(t2 < 1)) continue;
                    a *= 1 - lamps[k].strength * float(falloff_[int(t2 * 255)]) / 255.0f;
                }
                // Rounds half away from zero as lround does (a is never negative).
                out[i] = std::uint8_t(int(double(a) + 0.5));
            }
        }
    }
    SDL_Surface* surface =
        software_ ? (surface_ ? surface_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr))
                  : nullptr;
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
        surface->format->format != SDL_PIXELFORMAT_RGB888)
        surface = nullptr;
    if (surface && SDL_RenderFlush(r_) == 0 && SDL_LockSurface(surface) == 0) {
        // Straight onto the software renderer's pixels, the light map sampled bilinearly:
        // far cheaper than a blended copy over the whole view in SDL's software renderer.
        SDL_Rect area{0, 0, surface->w, surface->h};
        if (SDL_IntersectRect(&area, &clip, &area)) {
            const float inv = 1 / letterbox.scale;
            const int w = area.w;
            // Each light-map row widened to the output (8.8 fixed point), kept while the
            // columns stay where they were: only rows of the map that changed are widened
            // again, and only those the area needs.
            const bool columnsMoved = !haveRows_ || w != rowsW_ || area.x != rowsX_ ||
                                      lightH != rowsH_ || letterbox.scale != rowsScale_ ||
                                      letterbox.offX != rowsOffX_;
            if (columnsMoved) {
                haveRows_ = true;
                rowsW_ = w;
                rowsX_ = area.x;
                rowsH_ = lightH;
                rowsScale_ = letterbox.scale;
                rowsOffX_ = letterbox.offX;
                lightRows_.resize(std::size_t(w) * std::size_t(lightH));
                cols_.resize(std::size_t(w));
                for (int x = 0; x < w; ++x) {
                    float u = (float(area.x + x) + 0.5f - letterbox.offX) * inv / cell - 0.5f;
                    int i0 = std::clamp(int(std::floor(u)), 0, kLightW - 1);
                    int i1 = std::min(i0 + 1, kLightW - 1);
                    int fu = u < 0 ? 0 : std::clamp(int((u - std::floor(u)) * 256), 0, 256);
                    cols_[std::size_t(x)] = {std::uint8_t(i0), std::uint8_t(i1), std::uint16_t(fu)};
                }
                widened_.assign(std::size_t(lightH), 0);
                lit_.resize(std::size_t(lightH));
            } else if (mapChanged) {
                for (int j = 0; j < lightH; ++j)
                    if (std::memcmp(&lightmap_[std::size_t(j) * kLightW],
                                    &widenedFrom_[std::size_t(j) * kLightW], kLightW) != 0)
                        widened_[std::size_t(j)] = 0;
            }
            auto widen = [&](int j) {
                if (widened_[std::size_t(j)]) return;
                widened_[std::size_t(j)] = 1;
                const std::uint8_t* a = &lightmap_[std::size_t(j) * kLightW];
                std::memcpy(&widenedFrom_[std::size_t(j) * kLightW], a, kLightW);
                std::uint16_t* out = &lightRows_[std::size_t(j) * w];
                // Only the columns that sample a cell a lamp changed are worked out: the
                // others blend two cells of the base dark, which gives `flat`. The columns
                // sample cells left to right, so those are one run.
                const std::uint16_t flat = std::uint16_t(int(base) * 256);
                const std::uint8_t b8 = std::uint8_t(base);
                int c0 = 0, c1 = kLightW;
                while (c0 < c1 && a[c0] == b8)
                    ++c0;
                while (c1 > c0 && a[c1 - 1] == b8)
                    --c1;
                int lo = 0, hi = 0;
                if (c0 < c1) {
                    lo = int(std::partition_point(cols_.begin(), cols_.end(),
                                                  [&](const Column& c) { return c.i1 < c0; }) -
                             cols_.begin());
                    hi = int(std::partition_point(cols_.begin(), cols_.end(),
                                                  [&](const Column& c) { return c.i0 < c1; }) -
                             cols_.begin());
                    hi = std::max(hi, lo);
                }
                std::fill(out, out + lo, flat);
                for (int x = lo; x < hi; ++x) {
                    const Column& c = cols_[std::size_t(x)];
                    out[x] = std::uint16_t(a[c.i0] * (256 - c.fu) + a[c.i1] * c.fu);
                }
                std::fill(out + hi, out + w, flat);
                // Where a lamp changes it: outside, the row is the base dark throughout.
                while (lo < hi && out[lo] == flat)
                    ++lo;
                while (hi > lo && out[hi - 1] == flat)
                    --hi;
                lit_[std::size_t(j)] = lo < hi ? Lit{lo, hi, flat} : Lit{w, 0, flat};
            };
            // ...then per output row one blend of two of them, and the pixels scaled down.
            for (int y = area.y; y < area.y + area.h; ++y) {
                float v = (float(y) + 0.5f - letterbox.offY) * inv / cell - 0.5f;
                int j0 = std::clamp(int(std::floor(v)), 0, lightH - 1);
                int j1 = std::min(j0 + 1, lightH - 1);
                std::uint32_t fv =
                    v < 0 ? 0 : std::uint32_t(std::clamp(int((v - std::floor(v)) * 256), 0, 256));
                widen(j0);
                widen(j1);
                const std::uint16_t* __restrict r0 = &lightRows_[std::size_t(j0) * w];
                const std::uint16_t* __restrict r1 = &lightRows_[std::size_t(j1) * w];
                std::uint32_t* __restrict row =
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     std::size_t(y) * std::size_t(surface->pitch)) +
                    area.x;
                // Both rows of the base dark outside their lit parts give it there too.
                // (A row widened under another base dark counts as lit throughout.)
                const std::uint16_t flat = std::uint16_t(int(base) * 256);
                Lit l0 = lit_[std::size_t(j0)], l1 = lit_[std::size_t(j1)];
                if (l0.flat != flat) l0 = {0, w, flat};
                if (l1.flat != flat) l1 = {0, w, flat};
                const int lo = std::min(l0.lo, l1.lo), hi = std::max(l0.hi, l1.hi);
                const std::uint32_t k = 256u - std::uint32_t(base);
                if (lo >= hi) {
                    DarkenRun(row, k, w);
                    continue;
                }
                DarkenRun(row, k, lo);
                DarkenLitRow(row + lo, r0 + lo, r1 + lo, fv, hi - lo);
                DarkenRun(row + hi, k, w - hi);
            }
        }
        SDL_UnlockSurface(surface);
        return;
    }
    if (lightTex_ && lightTexH_ != lightH) {
        SDL_DestroyTexture(lightTex_);
        lightTex_ = nullptr;
    }
    if (!lightTex_) {
        lightTex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      kLightW, lightH);
        lightTexH_ = lightH;
        uploaded_.clear();
        if (!lightTex_) return;
        SDL_SetTextureBlendMode(lightTex_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(lightTex_, SDL_ScaleModeLinear);
    }
    // Sent to the renderer only when it changed: the lamps keep still on screen more often
    // than not (the camera follows the submarine).
    const std::size_t cells = std::size_t(kLightW) * std::size_t(lightH);
    if (uploaded_.size() != cells ||
        !std::equal(lightmap_.begin(), lightmap_.begin() + std::ptrdiff_t(cells),
                    uploaded_.begin())) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(lightTex_, nullptr, &pixels, &pitch) != 0) return;
        for (int j = 0; j < lightH; ++j) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                         std::size_t(j) * std::size_t(pitch));
            for (int i = 0; i < kLightW; ++i)
                row[i] = std::uint32_t(lightmap_[std::size_t(j) * kLightW + i]) << 24;
        }
        SDL_UnlockTexture(lightTex_);
        uploaded_.assign(lightmap_.begin(), lightmap_.begin() + std::ptrdiff_t(cells));
    }
    // The texture's rows cover whole cells, a little past the canvas's bottom edge.
    Vec2 a = letterbox.ToOutput({0, 0}), b = letterbox.ToOutput({kCanvasW, float(lightH) * cell});
    SDL_Rect dst{Round(a.x), Round(a.y), Round(b.x) - Round(a.x), Round(b.y) - Round(a.y)};
    SDL_RenderCopy(r_, lightTex_, nullptr, &dst);
}

}  // namespace sd
