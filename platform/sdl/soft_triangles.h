// Textured triangles of one colour blended onto 32-bit pixels exactly as SDL's software
// renderer draws SDL_RenderGeometry with a blended texture (ARGB8888 onto ARGB8888 or RGB888):
// the same pixels covered (its half-pixel fixed point and top-left rule), the same texel for
// each, the same tint and blend. A radial fill then costs a pass over its pixels instead of
// SDL's generic blitter pixel by pixel. No SDL here, so the tests can hold it to SDL's own.
#pragma once

#include <cstdint>

namespace sd {

// A corner in output pixels, and where it samples the texture (0 to 1 across and down).
struct TriangleVertex {
    float x, y, u, v;
};

// Where the triangles land: `pixels` (`pitch` pixels a row, w x h), drawn only within the
// clip (x, y, w, h, already within the surface).
struct TriangleTarget {
    std::uint32_t* pixels;
    int pitch, w, h;
    int clipX, clipY, clipW, clipH;
    bool hasAlpha;  // ARGB8888; otherwise RGB888, whose top byte SDL writes 0
};

// The triangles of `v` (n / 3 of them, in order), textured from `texels` (tw x th, the art's
// 0xRRGGBBAA) tinted by `rgba` (0xRRGGBBAA), blended onto the target.
void BlendTriangles(const TriangleTarget& to, const std::uint32_t* texels, int tw, int th,
                    const TriangleVertex* v, int n, std::uint32_t rgba);

// SDL's own result for the same (for the tests): its software renderer on a surface holding
// the target's pixels, with the target's clip.
bool SdlBlendTriangles(const TriangleTarget& to, const std::uint32_t* texels, int tw, int th,
                       const TriangleVertex* v, int n, std::uint32_t rgba);

}  // namespace sd
