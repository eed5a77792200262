// One colour blended over 32-bit pixels exactly as SDL's software blitter blends a pixel of
// that colour and alpha (ARGB8888 onto ARGB8888 or RGB888), a channel at a time:
// ((s * a) >> 8) + ((d * (255 - a)) >> 8), the alpha channel counting s as 255. A panel's
// one-colour middle then costs a pass over its pixels instead of SDL's pixel-by-pixel copy.
// No SDL here, so the tests can hold it to SDL's own result.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sd {

// `argb` with an alpha of 1 to 254 over `n` pixels.
void BlendColorRow(std::uint32_t* row, int n, std::uint32_t argb);

// `src` (ARGB8888, any alpha) blended over `n` pixels as SDL's software renderer blends a copy
// of the same size: a clear pixel leaves what is below, an opaque one replaces it, any other as
// above, the alpha channel counting s as 255.
void BlendPixelsRow(std::uint32_t* row, const std::uint32_t* src, int n);
// The one of them for rows of eight or more, chosen once for many short rows (a copy kept as
// runs of its visible pixels).
using PixelsRowBlend = void (*)(std::uint32_t* row, const std::uint32_t* src, int n);
PixelsRowBlend LongPixelsRow();
// The same for `rows` rows of `n`, each `rowPitch` and `srcPitch` pixels below the last.
void BlendPixelsRows(std::uint32_t* row, std::ptrdiff_t rowPitch, const std::uint32_t* src,
                     std::ptrdiff_t srcPitch, int n, int rows);

// `src` (ARGB8888, any alpha) blended over `n` pixels as SDL's software renderer blends a copy
// it scales as it draws (its generic scaled blitter, not the one for copies of the same size):
// each channel (c * a) / 255 + (d * (255 - a)) / 255, the alpha channel counting s as 255.
// Onto a surface without alpha (`dstHasAlpha` false) every pixel's top byte comes out 0, as
// that blitter writes it.
void BlendScaledRow(std::uint32_t* row, const std::uint32_t* src, int n, bool dstHasAlpha);

// One output row of the dark where a lamp reaches: each pixel's dark a blend of the two
// nearest light-map rows (8.8 fixed point) by `fv` of 256, a = (r0 * (256 - fv) + r1 * fv)
// >> 16, and its colour scaled by (256 - a) / 256, the alpha byte kept.
void DarkenLitRow(std::uint32_t* row, const std::uint16_t* r0, const std::uint16_t* r1,
                  std::uint32_t fv, int n);

// Whether these rows, and the dark's, take the processor's wider instructions where it has
// them (AVX2 on x86-64). Other processors (phones, the browser) run the portable loops; the
// tests turn the wide ones off to hold those to SDL too.
bool WideRows();
void SetWideRows(bool on);

// SDL's own result for the same row, pixel by pixel from `src` (for the tests).
bool SdlBlendRow(const std::uint32_t* src, std::uint32_t* row, int n, bool dstHasAlpha);
// SDL's own scaled copy of `src` (sw x sh) over all of `dst` (dw x dh), blended or not.
bool SdlBlitScaled(const std::uint32_t* src, int sw, int sh, std::uint32_t* dst, int dw, int dh,
                   bool dstHasAlpha, bool blend);

}  // namespace sd
