#include "platform/sdl/soft_triangles.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sd {

namespace {

struct Pt {
    int x, y;
};

// AB x AC, as SDL works it out (in its half pixels).
int Cross(const Pt& a, const Pt& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// An edge that owns the pixels its line crosses (the top-left rule).
bool TopLeft(const Pt& a, const Pt& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

struct Box {
    int x, y, w, h;
};

// SDL_IntersectRect's arithmetic, widths of empty results included: they decide what the
// loops below run over.
void Intersect(Box& a, const Box& b) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) {
        a.w = a.h = 0;
        return;
    }
    int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
    int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
    a = {x0, y0, x1 - x0, y1 - y0};
}

// n / area, exact, for the non-negative numerators a triangle's pixels give: a product and a
// correction instead of a division, where they fit 32 bits.
inline int Divide(std::int64_t n, int area, std::uint32_t reciprocal) {
    if (reciprocal != 0 && n >= 0 && n <= std::int64_t(UINT32_MAX)) {
        const std::uint32_t u = std::uint32_t(n);
        const std::uint32_t q = std::uint32_t((std::uint64_t(u) * reciprocal) >> 32);
        return int(q + (u - q * std::uint32_t(area) >= std::uint32_t(area) ? 1u : 0u));
    }
    return int(n / area);
}

// n / area along a row whose numerator grows by `step` a pixel, exactly: the quotient and
// remainder, moved on by those of the step.
struct Step {
    int q;
    std::int64_t r;
    int dq;
    std::int64_t dr;
    void Next(int area) {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

inline Step Start(std::int64_t n, std::int64_t step, int area, std::uint32_t reciprocal) {
    Step s;
    s.q = Divide(n, area, reciprocal);
    s.r = n - std::int64_t(s.q) * area;
    std::int64_t dq = step / area, dr = step % area;
    if (dr < 0) {
        dr += area;
        --dq;
    }
    s.dq = int(dq);
    s.dr = dr;
    return s;
}

// Narrows [from, last] to the x where e + step * x >= 0.
inline void Inside(int e, int step, int& from, int& last) {
    if (step > 0) {
        if (e < 0) from = std::max(from, int((std::int64_t(-e) + step - 1) / step));
    } else if (step < 0) {
        if (e < 0)
            last = -1;
        else
            last = std::min(last, int(std::int64_t(e) / -step));
    } else if (e < 0) {
        last = -1;
    }
}

}  // namespace

void BlendTriangles(const TriangleTarget& to, const std::uint32_t* texels, int tw, int th,
                    const TriangleVertex* v, int n, std::uint32_t rgba) {
    // The tint of each channel's every value, worked out once (c * m / 255, or c untouched
    // where SDL leaves it so).
    const std::uint32_t mr = rgba >> 24, mg = rgba >> 16 & 255, mb = rgba >> 8 & 255,
                        ma = rgba & 255;
    const bool modColour = mr != 255 || mg != 255 || mb != 255, modAlpha = ma != 255;
    std::uint8_t tint[4][256];
    for (std::uint32_t c = 0; c < 256; ++c) {
        tint[0][c] = std::uint8_t(modColour ? c * mr / 255 : c);
        tint[1][c] = std::uint8_t(modColour ? c * mg / 255 : c);
        tint[2][c] = std::uint8_t(modColour ? c * mb / 255 : c);
        tint[3][c] = std::uint8_t(modAlpha ? c * ma / 255 : c);
    }
    const std::uint32_t topByte = to.hasAlpha ? 0xffffffffu : 0x00ffffffu;
    for (int t = 0; t + 3 <= n; t += 3) {
        // Output pixels in half pixels, the texture in whole texels, both cut toward zero.
        Pt d[3], s[3];
        for (int k = 0; k < 3; ++k) {
            const TriangleVertex& p = v[t + k];
            d[k] = {int(p.x) * 2, int(p.y) * 2};
            s[k] = {int(p.u * float(tw)), int(p.v * float(th))};
        }
        int area = Cross(d[0], d[1], d[2].x, d[2].y);
        if (area == 0) continue;
        const int minX = std::min({d[0].x, d[1].x, d[2].x}),
                  maxX = std::max({d[0].x, d[1].x, d[2].x});
        const int minY = std::min({d[0].y, d[1].y, d[2].y}),
                  maxY = std::max({d[0].y, d[1].y, d[2].y});
        Box r{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
        // The far texel edge samples the last texel.
        {
            const int sMaxX = std::max({s[0].x, s[1].x, s[2].x}),
                      sMinX = std::min({s[0].x, s[1].x, s[2].x});
            const int sMaxY = std::max({s[0].y, s[1].y, s[2].y}),
                      sMinY = std::min({s[0].y, s[1].y, s[2].y});
            for (Pt& p : s) {
                if (sMaxX > sMinX && p.x == sMaxX) --p.x;
                if (sMaxY > sMinY && p.y == sMaxY) --p.y;
            }
        }
        Intersect(r, {0, 0, to.w, to.h});
        Intersect(r, {to.clipX, to.clipY, to.clipW, to.clipH});
        const bool clockwise = area > 0;
        area = std::abs(area);
        const std::uint32_t reciprocal =
            std::uint32_t((std::uint64_t(1) << 32) / std::uint32_t(area));
        const int sign = clockwise ? 1 : -1;
        const int stepX0 = sign * (d[1].y - d[2].y) * 2, stepX1 = sign * (d[2].y - d[0].y) * 2,
                  stepX2 = sign * (d[0].y - d[1].y) * 2;
        const int stepY0 = sign * (d[2].x - d[1].x) * 2, stepY1 = sign * (d[0].x - d[2].x) * 2,
                  stepY2 = sign * (d[1].x - d[0].x) * 2;
        const int px = r.x * 2 + 1, py = r.y * 2 + 1;
        int row0 = sign * Cross(d[1], d[2], px, py), row1 = sign * Cross(d[2], d[0], px, py),
            row2 = sign * Cross(d[0], d[1], px, py);
        const int bias0 = TopLeft(d[1], d[2], clockwise) ? 0 : -1,
                  bias1 = TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                  bias2 = TopLeft(d[0], d[1], clockwise) ? 0 : -1;
        const int s20x = s[0].x - s[2].x, s21x = s[1].x - s[2].x, s20y = s[0].y - s[2].y,
                  s21y = s[1].y - s[2].y;
        const int s2ax = s[2].x * area, s2ay = s[2].y * area;
        for (int y = 0; y < r.h; ++y, row0 += stepY0, row1 += stepY1, row2 += stepY2) {
            std::uint32_t* out = to.pixels + std::size_t(r.y + y) * std::size_t(to.pitch) + r.x;
            // The pixels of the row inside all three edges, worked out from each edge's line
            // rather than tried one by one: the same pixels.
            int from = 0, last = r.w - 1;
            Inside(row0 + bias0, stepX0, from, last);
            Inside(row1 + bias1, stepX1, from, last);
            Inside(row2 + bias2, stepX2, from, last);
            if (from > last) continue;
            // The texel each pixel takes, (w0 * s20 + w1 * s21 + s2 * area) / area, followed
            // along the row as a quotient and a remainder: the same whole numbers.
            const std::int64_t w0 = row0 + std::int64_t(from) * stepX0,
                               w1 = row1 + std::int64_t(from) * stepX1;
            Step u =
                Start(w0 * s20x + w1 * s21x + s2ax,
                      std::int64_t(stepX0) * s20x + std::int64_t(stepX1) * s21x, area, reciprocal);
            Step v =
                Start(w0 * s20y + w1 * s21y + s2ay,
                      std::int64_t(stepX0) * s20y + std::int64_t(stepX1) * s21y, area, reciprocal);
            for (int x = from; x <= last; ++x, u.Next(area), v.Next(area)) {
                const int sx = u.q, sy = v.q;
                // Within the texture but where all three corners sample past its far edge
                // (SDL would read past it there).
                const std::uint32_t p = texels[std::size_t(std::min(sy, th - 1)) * std::size_t(tw) +
                                               std::size_t(std::min(sx, tw - 1))];
                std::uint32_t sr = tint[0][p >> 24], sg = tint[1][p >> 16 & 255],
                              sb = tint[2][p >> 8 & 255], sa = tint[3][p & 255];
                // Opaque, the colour replaces what is below; clear, it stays (but for the top
                // byte of a surface without alpha, which SDL writes 0).
                if (sa == 255) {
                    out[x] = (0xff000000u | sr << 16 | sg << 8 | sb) & topByte;
                    continue;
                }
                if (sa == 0) {
                    out[x] &= topByte;
                    continue;
                }
                sr = sr * sa / 255;
                sg = sg * sa / 255;
                sb = sb * sa / 255;
                const std::uint32_t dp = out[x], k = 255 - sa;
                const std::uint32_t dr = sr + k * (dp >> 16 & 255) / 255,
                                    dg = sg + k * (dp >> 8 & 255) / 255,
                                    db = sb + k * (dp & 255) / 255;
                std::uint32_t o = dr << 16 | dg << 8 | db;
                if (to.hasAlpha) o |= (sa + k * (dp >> 24) / 255) << 24;
                out[x] = o;
            }
        }
    }
}

bool SdlBlendTriangles(const TriangleTarget& to, const std::uint32_t* texels, int tw, int th,
                       const TriangleVertex* v, int n, std::uint32_t rgba) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        to.pixels, to.w, to.h, 32, to.pitch * 4,
        to.hasAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* tex =
        r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th)
          : nullptr;
    bool ok = tex != nullptr;
    if (ok) {
        std::vector<std::uint32_t> argb(std::size_t(tw) * std::size_t(th));
        for (std::size_t i = 0; i < argb.size(); ++i)
            argb[i] = texels[i] >> 8 | texels[i] << 24;
        ok = SDL_UpdateTexture(tex, nullptr, argb.data(), tw * 4) == 0 &&
             SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND) == 0;
    }
    if (ok) {
        const SDL_Rect clip{to.clipX, to.clipY, to.clipW, to.clipH};
        SDL_RenderSetClipRect(r, &clip);
        std::vector<SDL_Vertex> verts(std::size_t(std::max(0, n)));
        const SDL_Color c{std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16),
                          std::uint8_t(rgba >> 8), std::uint8_t(rgba)};
        for (int i = 0; i < n; ++i)
            verts[std::size_t(i)] = {{v[i].x, v[i].y}, c, {v[i].u, v[i].v}};
        ok =
            SDL_RenderGeometry(r, tex, verts.data(), n, nullptr, 0) == 0 && SDL_RenderFlush(r) == 0;
    }
    if (tex) SDL_DestroyTexture(tex);
    if (r) SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace sd
