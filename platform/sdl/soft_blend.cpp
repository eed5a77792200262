#include "platform/sdl/soft_blend.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SD_BLEND_AVX2 1
#endif

namespace sd {

namespace {
std::atomic<bool> wideAllowed{true};
}  // namespace

bool WideRows() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2 && wideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

void SetWideRows(bool on) {
    wideAllowed.store(on, std::memory_order_relaxed);
}

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define SD_BLEND_CLONES 1
#endif
#endif
#ifdef SD_BLEND_AVX2
namespace {

// With AVX2's high halves of products (which the portable vectors cannot ask for):
// (d * (k << 8)) >> 16 is (d * k) >> 8, and a channel kept in the high byte of a half, times
// k, comes out in its low byte. Eight or more pixels.
__attribute__((target("avx2"))) void BlendColorRowAvx2(std::uint32_t* row, int n,
                                                       std::uint32_t share, std::uint32_t k) {
    const __m256i krb = _mm256_set1_epi16(short(k << 8));
    const __m256i kag = _mm256_set1_epi16(short(k));
    const __m256i mrb = _mm256_set1_epi32(0x00ff00ff);
    const __m256i mag = _mm256_set1_epi32(int(0xff00ff00u));
    const __m256i sh = _mm256_set1_epi32(int(share));
#define SD_BLEND_EIGHT(d)                                                  \
    _mm256_add_epi32(                                                      \
        sh,                                                                \
        _mm256_or_si256(_mm256_mulhi_epu16(_mm256_and_si256(d, mrb), krb), \
                        _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_and_si256(d, mag), kag), 8)))
    // The last eight overlap the ones before them: worked out first, from the pixels as they
    // are, and stored last.
    __m256i* lastAt = reinterpret_cast<__m256i*>(row + n - 8);
    const __m256i was = _mm256_loadu_si256(lastAt);
    const __m256i last = SD_BLEND_EIGHT(was);
    for (int x = 0; x + 8 <= n; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(row + x);
        const __m256i d = _mm256_loadu_si256(at);
        _mm256_storeu_si256(at, SD_BLEND_EIGHT(d));
    }
    _mm256_storeu_si256(lastAt, last);
#undef SD_BLEND_EIGHT
}

}  // namespace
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
#ifdef SD_BLEND_AVX2
    if (n >= 8 && WideRows()) {
        BlendColorRowAvx2(row, n, share, k);
        return;
    }
#endif
    for (int x = 0; x < n; ++x) {
        std::uint32_t d = row[x];
        std::uint32_t drb = (((d & 0xff00ffu) * k) >> 8) & 0xff00ffu;
        std::uint32_t dag = ((((d >> 8) & 0xff00ffu) * k) >> 8) & 0xff00ffu;
        row[x] = share + (drb | dag << 8);
    }
}

namespace {

// Eight pixels at a time in the compiler's portable vectors (SSE, AVX2, NEON or plain
// code, whatever the target has): every product of a channel and an alpha fits 16 bits,
// so two channels of a pixel are worked out in the two 16-bit halves of its word. A clear
// pixel counts the one below 256/256 and an opaque one itself 256/256, so both come out as
// SDL puts them without a choice per pixel.
typedef std::uint32_t U32x8 __attribute__((vector_size(32)));
typedef std::uint16_t U16x16 __attribute__((vector_size(32)));

// `d` becomes `s` blended over it (by reference: vectors passed by value change the ABI).
inline void Blend(U32x8& d, const U32x8& s) {
    const U32x8 a = s >> 24;
    const U16x16 a16 = (U16x16)(a | a << 16);
    // A comparison gives all ones where it holds: subtracting it adds one.
    const U16x16 as = a16 - (U16x16)(a16 == 255), ks = 255 - a16 - (U16x16)(a16 == 0);
    const U16x16 rb = (((U16x16)(s & 0xff00ffu) * as) >> 8) + (((U16x16)(d & 0xff00ffu) * ks) >> 8);
    const U16x16 ag = (((U16x16)(((s >> 8) & 0xffu) | 0xff0000u) * as) >> 8) +
                      (((U16x16)((d >> 8) & 0xff00ffu) * ks) >> 8);
    d = (U32x8)rb | (U32x8)ag << 8;
}

inline void BlendEight(std::uint32_t* row, const std::uint32_t* src) {
    U32x8 s, d;
    std::memcpy(&s, src, sizeof s);
    std::memcpy(&d, row, sizeof d);
    Blend(d, s);
    std::memcpy(row, &d, sizeof d);
}

// Eight that are all clear leave the pixels below as they are, and eight all opaque replace
// them (exactly as the blend would): neither needs the pixels below.
inline void BlendOrCopyEight(std::uint32_t* row, const std::uint32_t* src) {
    std::uint64_t w[4];
    std::memcpy(w, src, sizeof w);
    constexpr std::uint64_t kAlphas = 0xff000000ff000000ull;
    const std::uint64_t any = (w[0] | w[1] | w[2] | w[3]) & kAlphas;
    if (any == 0) return;
    if ((w[0] & w[1] & w[2] & w[3] & kAlphas) == kAlphas) {
        std::memcpy(row, w, sizeof w);
        return;
    }
    BlendEight(row, src);
}

}  // namespace

#ifdef SD_BLEND_AVX2
namespace {

// The same with AVX2's high halves of products: a channel moved to the high byte of its
// half, times a factor of at most 256, gives (c * factor) >> 8 in one step. Eight or more.
__attribute__((target("avx2"))) void BlendPixelsRowAvx2(std::uint32_t* __restrict row,
                                                        const std::uint32_t* __restrict src,
                                                        int n) {
    const __m256i mag = _mm256_set1_epi32(int(0xff00ff00u));
    const __m256i sg = _mm256_set1_epi32(0x0000ff00);
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u));
    const __m256i all255 = _mm256_set1_epi16(255);
    const __m256i zero = _mm256_setzero_si256();
#define SD_BLEND_PIXELS(s, d, out)                                                            \
    do {                                                                                      \
        const __m256i a = _mm256_srli_epi32(s, 24);                                           \
        const __m256i a16 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));                     \
        const __m256i as = _mm256_sub_epi16(a16, _mm256_cmpeq_epi16(a16, all255));            \
        const __m256i ks =                                                                    \
            _mm256_sub_epi16(_mm256_sub_epi16(all255, a16), _mm256_cmpeq_epi16(a16, zero));   \
        const __m256i rb = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_slli_epi16(s, 8), as),  \
                                            _mm256_mulhi_epu16(_mm256_slli_epi16(d, 8), ks)); \
        const __m256i ag = _mm256_add_epi16(                                                  \
            _mm256_mulhi_epu16(_mm256_or_si256(_mm256_and_si256(s, sg), opaque), as),         \
            _mm256_mulhi_epu16(_mm256_and_si256(d, mag), ks));                                \
        out = _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8));                                  \
    } while (0)
    // The last eight of a ragged row overlap the ones before them: worked out first, from
    // the pixels as they are, and stored last.
    const bool ragged = n % 8 != 0;
    __m256i* lastAt = reinterpret_cast<__m256i*>(row + n - 8);
    __m256i last = _mm256_setzero_si256();
    if (ragged) {
        const __m256i ls = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + n - 8));
        const __m256i ld = _mm256_loadu_si256(lastAt);
        SD_BLEND_PIXELS(ls, ld, last);
    }
    for (int x = 0; x + 8 <= n; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(row + x);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        // Eight all clear leave the pixels below, eight all opaque replace them (exactly as
        // the blend would): neither needs them.
        const __m256i alphas = _mm256_and_si256(s, opaque);
        if (_mm256_testz_si256(alphas, alphas)) continue;
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, opaque)) == -1) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(at);
        __m256i out;
        SD_BLEND_PIXELS(s, d, out);
        _mm256_storeu_si256(at, out);
    }
    if (ragged) _mm256_storeu_si256(lastAt, last);
#undef SD_BLEND_PIXELS
}

}  // namespace
#endif

#ifdef SD_BLEND_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
void BlendPixelsRow(std::uint32_t* __restrict row, const std::uint32_t* __restrict src, int n) {
#ifdef SD_BLEND_AVX2
    if (n >= 8 && WideRows()) {
        BlendPixelsRowAvx2(row, src, n);
        return;
    }
#endif
    if (n >= 8) {
        // A row's last eight overlap the eights before them: worked out first, from the
        // pixels as they are, and stored last (a pixel's blend needs only its own two).
        U32x8 s, last{};
        const bool ragged = n % 8 != 0;
        if (ragged) {
            std::memcpy(&s, src + n - 8, sizeof s);
            std::memcpy(&last, row + n - 8, sizeof last);
            Blend(last, s);
        }
        for (int x = 0; x + 8 <= n; x += 8)
            BlendOrCopyEight(row + x, src + x);
        if (ragged) std::memcpy(row + n - 8, &last, sizeof last);
        return;
    }
    if (n <= 0) return;
    // A shorter row through the same pass, by way of a copy.
    std::uint32_t s[8] = {}, d[8] = {};
    const std::size_t left = std::size_t(n) * 4;
    std::memcpy(s, src, left);
    std::memcpy(d, row, left);
    BlendEight(d, s);
    std::memcpy(row, d, left);
}

PixelsRowBlend LongPixelsRow() {
#ifdef SD_BLEND_AVX2
    if (WideRows()) return BlendPixelsRowAvx2;
#endif
    return BlendPixelsRow;
}

void BlendPixelsRows(std::uint32_t* row, std::ptrdiff_t rowPitch, const std::uint32_t* src,
                     std::ptrdiff_t srcPitch, int n, int rows) {
#ifdef SD_BLEND_AVX2
    if (n >= 8 && WideRows()) {
        for (int y = 0; y < rows; ++y)
            BlendPixelsRowAvx2(row + y * rowPitch, src + y * srcPitch, n);
        return;
    }
#endif
    for (int y = 0; y < rows; ++y)
        BlendPixelsRow(row + y * rowPitch, src + y * srcPitch, n);
}

namespace {

// (x * m) / 255 + (y * k) / 255 for channels and factors of 8 bits, in 16 (by reference:
// vectors passed by value change the ABI).
inline void SumOver255(U16x16& out, const U16x16& x, const U16x16& m, const U16x16& y,
                       const U16x16& k) {
    const U16x16 p = x * m, q = y * k;
    out = ((p + 1 + (p >> 8)) >> 8) + ((q + 1 + (q >> 8)) >> 8);
}

inline void BlendScaled(U32x8& d, const U32x8& s, bool dstHasAlpha) {
    const U32x8 a = s >> 24;
    const U16x16 a16 = (U16x16)(a | a << 16), k16 = 255 - a16;
    U16x16 rb, ag;
    SumOver255(rb, (U16x16)(s & 0xff00ffu), a16, (U16x16)(d & 0xff00ffu), k16);
    SumOver255(ag, (U16x16)(((s >> 8) & 0xffu) | 0xff0000u), a16, (U16x16)((d >> 8) & 0xff00ffu),
               k16);
    d = (U32x8)rb | (U32x8)ag << 8;
    if (!dstHasAlpha) d &= 0xffffffu;
}

}  // namespace

#ifdef SD_BLEND_AVX2
namespace {

// The same with AVX2: (x * 0x8081) >> 23 is x / 255 for any x of 16 bits, one high half of a
// product and a shift. Eight or more pixels.
__attribute__((target("avx2"))) void BlendScaledRowAvx2(std::uint32_t* __restrict row,
                                                        const std::uint32_t* __restrict src, int n,
                                                        bool dstHasAlpha) {
    const __m256i m8 = _mm256_set1_epi32(0x00ff00ff);
    const __m256i sa = _mm256_set1_epi32(0x00ff0000);
    const __m256i all255 = _mm256_set1_epi16(255);
    const __m256i div = _mm256_set1_epi16(short(0x8081));
    const __m256i keep = _mm256_set1_epi32(dstHasAlpha ? -1 : 0x00ffffff);
#define SD_DIV255(x) _mm256_srli_epi16(_mm256_mulhi_epu16(x, div), 7)
#define SD_BLEND_SCALED(s, d, out)                                                              \
    do {                                                                                        \
        const __m256i a = _mm256_srli_epi32(s, 24);                                             \
        const __m256i a16 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));                       \
        const __m256i k16 = _mm256_sub_epi16(all255, a16);                                      \
        const __m256i rb =                                                                      \
            _mm256_add_epi16(SD_DIV255(_mm256_mullo_epi16(_mm256_and_si256(s, m8), a16)),       \
                             SD_DIV255(_mm256_mullo_epi16(_mm256_and_si256(d, m8), k16)));      \
        const __m256i ag = _mm256_add_epi16(                                                    \
            SD_DIV255(_mm256_mullo_epi16(                                                       \
                _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(s, 8), m8), sa), a16)),      \
            SD_DIV255(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), m8), k16))); \
        out = _mm256_and_si256(_mm256_or_si256(rb, _mm256_slli_epi32(ag, 8)), keep);            \
    } while (0)
    // The last eight overlap the ones before them: worked out first, from the pixels as they
    // are, and stored last.
    __m256i* lastAt = reinterpret_cast<__m256i*>(row + n - 8);
    const __m256i ls = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + n - 8));
    const __m256i ld = _mm256_loadu_si256(lastAt);
    __m256i last;
    SD_BLEND_SCALED(ls, ld, last);
    for (int x = 0; x + 8 <= n; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(row + x);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i d = _mm256_loadu_si256(at);
        __m256i out;
        SD_BLEND_SCALED(s, d, out);
        _mm256_storeu_si256(at, out);
    }
    _mm256_storeu_si256(lastAt, last);
#undef SD_BLEND_SCALED
#undef SD_DIV255
}

}  // namespace
#endif

#ifdef SD_BLEND_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
void BlendScaledRow(std::uint32_t* __restrict row, const std::uint32_t* __restrict src, int n,
                    bool dstHasAlpha) {
#ifdef SD_BLEND_AVX2
    if (n >= 8 && WideRows()) {
        BlendScaledRowAvx2(row, src, n, dstHasAlpha);
        return;
    }
#endif
    U32x8 s, d;
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        std::memcpy(&s, src + x, sizeof s);
        std::memcpy(&d, row + x, sizeof d);
        BlendScaled(d, s, dstHasAlpha);
        std::memcpy(row + x, &d, sizeof d);
    }
    if (x == n) return;
    // The rest through the same pass, by way of a copy.
    std::uint32_t ss[8] = {}, dd[8] = {};
    const std::size_t left = std::size_t(n - x) * 4;
    std::memcpy(ss, src + x, left);
    std::memcpy(dd, row + x, left);
    std::memcpy(&s, ss, sizeof s);
    std::memcpy(&d, dd, sizeof d);
    BlendScaled(d, s, dstHasAlpha);
    std::memcpy(dd, &d, sizeof d);
    std::memcpy(row + x, dd, left);
}

namespace {

#ifdef SD_BLEND_CLONES
__attribute__((target_clones("avx2", "default")))
#endif
void DarkenLitPixels(std::uint32_t* __restrict row, const std::uint16_t* __restrict r0,
                     const std::uint16_t* __restrict r1, std::uint32_t fv, int n) {
    for (int x = 0; x < n; ++x) {
        std::uint32_t a = (std::uint32_t(r0[x]) * (256 - fv) + std::uint32_t(r1[x]) * fv) >> 16;
        std::uint32_t k = 256u - a, p = row[x];
        std::uint32_t rb = ((p & 0xff00ffu) * k >> 8) & 0xff00ffu;
        std::uint32_t g = ((p & 0x00ff00u) * k >> 8) & 0x00ff00u;
        row[x] = (p & 0xff000000u) | rb | g;
    }
}

}  // namespace

#ifdef SD_BLEND_AVX2
namespace {

// Sixteen pixels at a time in 16-bit lanes: each product of a light-map value and a weight
// in two halves (mullo, mulhi), their sum's high half carried by hand; then each pixel's
// channels moved to the high byte of a half, times its 256 - a, come out (c * k) >> 8 in the
// low byte (the alpha's times 256 as it was). A multiple of sixteen pixels.
__attribute__((target("avx2"))) void DarkenLitAvx2(std::uint32_t* __restrict row,
                                                   const std::uint16_t* __restrict r0,
                                                   const std::uint16_t* __restrict r1,
                                                   std::uint32_t fv, int n) {
    const __m256i f0 = _mm256_set1_epi16(short(256 - fv)), f1 = _mm256_set1_epi16(short(fv));
    const __m256i k256 = _mm256_set1_epi16(256), one = _mm256_set1_epi16(1);
    const __m256i keepA = _mm256_set1_epi32(int(256u << 16));
    const __m256i lowHalf = _mm256_set1_epi32(0x0000ffff);
    const __m256i mhi = _mm256_set1_epi32(int(0xff00ff00u));
    for (int x = 0; x + 16 <= n; x += 16) {
        const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r0 + x));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r1 + x));
        const __m256i lo0 = _mm256_mullo_epi16(a0, f0), lo1 = _mm256_mullo_epi16(a1, f1);
        const __m256i sum = _mm256_add_epi16(lo0, lo1);
        // The low halves' sum carried past 16 bits where it came out below one of them.
        const __m256i carried =
            _mm256_andnot_si256(_mm256_cmpeq_epi16(_mm256_max_epu16(sum, lo0), sum), one);
        const __m256i dark = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mulhi_epu16(a0, f0), _mm256_mulhi_epu16(a1, f1)), carried);
        // 256 - a per pixel, in pixel order, in both halves of each pixel's word (the alpha
        // half then takes 256).
        const __m256i k = _mm256_permute4x64_epi64(_mm256_sub_epi16(k256, dark), 0xd8);
        const __m256i kLo = _mm256_unpacklo_epi16(k, k), kHi = _mm256_unpackhi_epi16(k, k);
        for (int h = 0; h < 2; ++h) {
            __m256i* at = reinterpret_cast<__m256i*>(row + x + 8 * h);
            const __m256i p = _mm256_loadu_si256(at);
            const __m256i kk = h == 0 ? kLo : kHi;
            const __m256i kga = _mm256_or_si256(_mm256_and_si256(kk, lowHalf), keepA);
            const __m256i rb =
                _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi32(p, 8), mhi), kk);
            const __m256i ga = _mm256_mulhi_epu16(_mm256_and_si256(p, mhi), kga);
            _mm256_storeu_si256(at, _mm256_or_si256(rb, _mm256_slli_epi16(ga, 8)));
        }
    }
}

}  // namespace
#endif

void DarkenLitRow(std::uint32_t* row, const std::uint16_t* r0, const std::uint16_t* r1,
                  std::uint32_t fv, int n) {
#ifdef SD_BLEND_AVX2
    if (n >= 16 && WideRows()) {
        const int wide = n & ~15;
        DarkenLitAvx2(row, r0, r1, fv, wide);
        row += wide;
        r0 += wide;
        r1 += wide;
        n -= wide;
    }
#endif
    DarkenLitPixels(row, r0, r1, fv, n);
}

bool SdlBlitScaled(const std::uint32_t* src, int sw, int sh, std::uint32_t* dst, int dw, int dh,
                   bool dstHasAlpha, bool blend) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormat(
        0, dw, dh, 32, dstHasAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    bool ok = s && d;
    if (ok) {
        for (int y = 0; y < sh; ++y)
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch,
                        src + std::size_t(y) * sw, std::size_t(sw) * 4);
        for (int y = 0; y < dh; ++y)
            std::memcpy(static_cast<std::uint8_t*>(d->pixels) + std::size_t(y) * d->pitch,
                        dst + std::size_t(y) * dw, std::size_t(dw) * 4);
        SDL_SetSurfaceBlendMode(s, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect to{0, 0, dw, dh};
        ok = SDL_BlitScaled(s, nullptr, d, &to) == 0;
        for (int y = 0; ok && y < dh; ++y)
            std::memcpy(dst + std::size_t(y) * dw,
                        static_cast<const std::uint8_t*>(d->pixels) + std::size_t(y) * d->pitch,
                        std::size_t(dw) * 4);
    }
    if (s) SDL_FreeSurface(s);
    if (d) SDL_FreeSurface(d);
    return ok;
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
