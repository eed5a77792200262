/*
 * Computes tileable value noise and rasterises shapes, lines, sprites and outlines straight into
 * an image's 32-bit pixels, red in the top byte and alpha in the lowest. Pixels are either
 * replaced outright, alpha included, as FillRect does, or mixed through Blend, which checks bounds
 * itself; BlendRect and RoundRect pick between the two by the colour's alpha. Curved shapes and
 * polygons test pixel centres, while both line functions share one integer walk and differ only in
 * what they plot. Call order matters, because each call draws over what is already there and
 * Outline works from the alpha left by earlier calls.
 */
#include "art/paint.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace sd::art {

// Bilinear blend of the four hashed corners of the cell around (x, y). The mask wraps cell indices
// only if wrap is a power of two; the last cell then takes its far corners from cell 0, which is
// what makes the noise tile.
int ValueNoise(int x, int y, int shift, int wrap, std::uint32_t seed) {
    const int cell = 1 << shift, mask = wrap - 1;
    int gx = x >> shift, gy = y >> shift;
    // Position inside the cell in 1/256ths. With shift 3, x = 13 lies in cell 1 at offset 5, so fx
    // = 160, which the smoothstep turns into 175.
    int fx = ((x & (cell - 1)) << 8) >> shift, fy = ((y & (cell - 1)) << 8) >> shift;
    // Smoothstep the fractions so the lattice does not show.
    fx = fx * fx * (768 - 2 * fx) / 65536;
    fy = fy * fy * (768 - 2 * fy) / 65536;
    int x0 = gx & mask, x1 = (gx + 1) & mask, y0 = gy & mask, y1 = (gy + 1) & mask;
    int a = Hash8(x0, y0, seed), b = Hash8(x1, y0, seed);
    int c = Hash8(x0, y1, seed), d = Hash8(x1, y1, seed);
    int top = a + (b - a) * fx / 256, bot = c + (d - c) * fx / 256;
    return top + (bot - top) * fy / 256;
}

// Gives the same values as ValueNoise with wrap = kSize >> shift for each octave. Both shifts must
// lie in 0..6: beyond that a cell is wider than the field, and ease and the lattice mask no longer
// fit.
NoiseField::NoiseField(std::uint32_t seed, int coarseShift, int fineShift) {
    // Hash each lattice point once, then only interpolate per pixel.
    int octave[2][kSize * kSize];
    const int shifts[2] = {coarseShift, fineShift};
    for (int o = 0; o < 2; ++o) {
        const int shift = shifts[o], cells = kSize >> shift, cell = 1 << shift;
        std::uint8_t lattice[kSize * kSize];
        for (int gy = 0; gy < cells; ++gy)
            for (int gx = 0; gx < cells; ++gx)
                lattice[gy * cells + gx] = std::uint8_t(Hash8(gx, gy, seed + std::uint32_t(o) * 7));
        int ease[kSize];
        for (int i = 0; i < cell; ++i) {
            int f = (i << 8) >> shift;
            ease[i] = f * f * (768 - 2 * f) / 65536;
        }
        for (int y = 0; y < kSize; ++y) {
            int gy = y >> shift, fy = ease[y & (cell - 1)];
            const std::uint8_t* r0 = &lattice[gy * cells];
            // The row below the last one is row 0 again, so the field's bottom edge meets its top;
            // gx1 does the same for columns.
            const std::uint8_t* r1 = &lattice[((gy + 1) & (cells - 1)) * cells];
            for (int x = 0; x < kSize; ++x) {
                int gx = x >> shift, gx1 = (gx + 1) & (cells - 1), fx = ease[x & (cell - 1)];
                int top = r0[gx] + (r0[gx1] - r0[gx]) * fx / 256;
                int bot = r1[gx] + (r1[gx1] - r1[gx]) * fx / 256;
                octave[o][y * kSize + x] = top + (bot - top) * fy / 256;
            }
        }
    }
    // The coarse octave counts double: 200 and 80 give (400 + 80) / 3 = 160. The sum is at most
    // 765, so the result fits a byte.
    for (int i = 0; i < kSize * kSize; ++i)
        v_[i] = std::uint8_t((octave[0][i] * 2 + octave[1][i]) / 3);
}

void FillRect(PixelImage& img, int x, int y, int w, int h, Col c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, img.w), y1 = std::min(y + h, img.h);
    // An empty or fully clipped width must stop here, since std::fill needs its start not to lie
    // past its end. An empty height just skips the loop.
    if (x0 >= x1) return;
    const std::uint32_t p = c.px();
    for (int yy = y0; yy < y1; ++yy) {
        std::uint32_t* row = &img.at(0, yy);
        std::fill(row + x0, row + x1, p);
    }
}

void BlendRect(PixelImage& img, int x, int y, int w, int h, Col c) {
    if (c.a >= 255) return FillRect(img, x, y, w, h, c);
    if (c.a <= 0) return;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, img.w), y1 = std::min(y + h, img.h);
    // Premultiplied source; opaque pixels below take the quick path.
    const int ia = 255 - c.a;
    // The part of the blend that is the same for every pixel, with 127 added to round the division
    // by 255. Colour 200 at alpha 128 over 100 gives (25600 + 127 + 100 * 127) / 255 = 150, as
    // Blend would. Channels must already be in 0..255, as the packing below does not clamp.
    const int sr = c.r * c.a + 127, sg = c.g * c.a + 127, sb = c.b * c.a + 127;
    for (int yy = y0; yy < y1; ++yy) {
        std::uint32_t* row = &img.at(0, yy);
        for (int xx = x0; xx < x1; ++xx) {
            const std::uint32_t d = row[xx];
            if ((d & 255) != 255) {
                Blend(img, xx, yy, c);
                continue;
            }
            const int r = (sr + int(d >> 24) * ia) / 255,
                      g = (sg + int((d >> 16) & 255) * ia) / 255,
                      b = (sb + int((d >> 8) & 255) * ia) / 255;
            row[xx] = (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) |
                      (std::uint32_t(b) << 8) | 255u;
        }
    }
}

void FrameRect(PixelImage& img, int x, int y, int w, int h, Col c) {
    FillRect(img, x, y, w, 1, c);
    FillRect(img, x, y + h - 1, w, 1, c);
    FillRect(img, x, y, 1, h, c);
    FillRect(img, x + w - 1, y, 1, h, c);
}

void Ellipse(PixelImage& img, float cx, float cy, float rx, float ry, Col c) {
    // Also keeps the divisions by rx and ry below away from zero.
    if (rx <= 0 || ry <= 0) return;
    int y0 = std::max(0, int(std::floor(cy - ry))), y1 = std::min(img.h - 1, int(cy + ry + 1));
    int x0 = std::max(0, int(std::floor(cx - rx))), x1 = std::min(img.w - 1, int(cx + rx + 1));
    for (int y = y0; y <= y1; ++y) {
        float dy = (float(y) + 0.5f - cy) / ry;
        for (int x = x0; x <= x1; ++x) {
            float dx = (float(x) + 0.5f - cx) / rx;
            if (dx * dx + dy * dy <= 1.0f) Blend(img, x, y, c);
        }
    }
}

void Disc(PixelImage& img, float cx, float cy, float r, Col c) {
    Ellipse(img, cx, cy, r, r, c);
}

void Ring(PixelImage& img, float cx, float cy, float r0, float r1, Col c) {
    int y0 = std::max(0, int(std::floor(cy - r1))), y1 = std::min(img.h - 1, int(cy + r1 + 1));
    int x0 = std::max(0, int(std::floor(cx - r1))), x1 = std::min(img.w - 1, int(cx + r1 + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float d2 = dx * dx + dy * dy;
            // Squared distances avoid a square root; both radii are inclusive, so r0 = 0 fills the
            // whole disc.
            if (d2 <= r1 * r1 && d2 >= r0 * r0) Blend(img, x, y, c);
        }
}

namespace {
// Plots both end points and every step between, each pixel once, so a translucent line blends
// evenly. Since dy is stored negative, at least one of the two tests passes each round, and both
// passing makes a diagonal step. From (0, 0) to (3, 1) it visits (0, 0), (1, 0), (2, 1), (3, 1).
template <class F>
void Bresenham(int x0, int y0, int x1, int y1, F plot) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        // Both tests must use this saved value, because the first one changes err.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}
}  // namespace

void Line(PixelImage& img, int x0, int y0, int x1, int y1, Col c) {
    std::uint32_t p = c.px();
    Bresenham(x0, y0, x1, y1, [&](int x, int y) { img.Set(x, y, p); });
}

void BlendLine(PixelImage& img, int x0, int y0, int x1, int y1, Col c) {
    Bresenham(x0, y0, x1, y1, [&](int x, int y) { Blend(img, x, y, c); });
}

void RoundRect(PixelImage& img, int x, int y, int w, int h, int r, Col c) {
    for (int yy = 0; yy < h; ++yy) {
        // How far the rounded corner cuts into this row.
        int cy = yy < r ? r - yy : yy >= h - r ? yy - (h - r - 1) : 0;
        // Moves inwards until the pixel centre falls inside the corner circle. With r = 4 the top
        // row has fy = 3.5; fx = 3.5 and 2.5 fall outside, 1.5 gives 14.5 <= 16, so cut = 2.
        int cut = 0;
        if (cy > 0) {
            float fy = float(cy) - 0.5f;
            while (cut < r) {
                float fx = float(r - cut) - 0.5f;
                if (fx * fx + fy * fy <= float(r * r)) break;
                ++cut;
            }
        }
        if (c.a >= 255)
            FillRect(img, x + cut, y + yy, w - 2 * cut, 1, c);
        else
            for (int xx = cut; xx < w - cut; ++xx)
                Blend(img, x + xx, y + yy, c);
    }
}

// Needs at least one point, as xy[1] is read at once. The last point joins back to the first.
void FillPolygon(PixelImage& img, const float* xy, int points, Col c) {
    float minY = xy[1], maxY = xy[1];
    for (int i = 1; i < points; ++i) {
        minY = std::min(minY, xy[i * 2 + 1]);
        maxY = std::max(maxY, xy[i * 2 + 1]);
    }
    int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(img.h - 1, int(std::ceil(maxY)));
    // Limits a row to 32 edge crossings; edges after that are not looked at.
    float cross[32];
    for (int y = y0; y <= y1; ++y) {
        float py = float(y) + 0.5f;
        int n = 0;
        for (int i = 0; i < points && n < 32; ++i) {
            float ax = xy[i * 2], ay = xy[i * 2 + 1];
            float bx = xy[((i + 1) % points) * 2], by = xy[((i + 1) % points) * 2 + 1];
            // The half-open test counts a vertex lying exactly on the scanline once for an edge
            // passing through it, and skips horizontal edges, so by - ay is never zero here.
            if ((ay <= py) != (by <= py)) cross[n++] = ax + (py - ay) / (by - ay) * (bx - ax);
        }
        std::sort(cross, cross + n);
        // Sorted crossings pair up as entry and exit. A span from 2.2 to 5.7 paints pixels 2 to 5,
        // whose centres are 2.5 to 5.5.
        for (int k = 0; k + 1 < n; k += 2)
            for (int x = std::max(0, int(std::ceil(cross[k] - 0.5f)));
                 x <= std::min(img.w - 1, int(std::floor(cross[k + 1] - 0.5f))); ++x)
                Blend(img, x, y, c);
    }
}

void Outline(PixelImage& img, Col c) {
    // Which pixels were solid before the outline went on, with a clear border around.
    const int w = img.w, h = img.h, mw = w + 2;
    // The snapshot keeps freshly painted outline pixels from counting as solid and spreading
    // further. Its one-pixel border lets the neighbour reads below go one step past each edge
    // without bounds checks.
    std::vector<std::uint8_t> solid(std::size_t(mw) * std::size_t(h + 2), 0);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = &img.at(0, y);
        std::uint8_t* m = &solid[std::size_t(y + 1) * mw + 1];
        for (int x = 0; x < w; ++x)
            m[x] = (row[x] & 255) != 0;
    }
    const std::uint32_t p = c.px();
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = &img.at(0, y);
        const std::uint8_t* m = &solid[std::size_t(y + 1) * mw + 1];
        for (int x = 0; x < w; ++x)
            if (!m[x] && (m[x - 1] | m[x + 1] | m[x - mw] | m[x + mw])) row[x] = p;
    }
}

// Goes through Blend, so translucent source pixels mix with dst and parts hanging over the edge
// are dropped.
void Stamp(PixelImage& dst, const PixelImage& src, int x, int y) {
    for (int yy = 0; yy < src.h; ++yy)
        for (int xx = 0; xx < src.w; ++xx)
            Blend(dst, x + xx, y + yy, Unpack(src.at(xx, yy)));
}

void Ascii(PixelImage& img, int x, int y, std::initializer_list<const char*> rows,
           std::initializer_list<Key> key) {
    std::uint32_t lut[128] = {};
    bool has[128] = {};
    for (const Key& k : key) {
        // If a character appears twice in the key, the later entry wins; a colour with alpha 0
        // makes it transparent.
        lut[k.ch & 127] = k.col.px();
        has[k.ch & 127] = k.col.a > 0;
    }
    int yy = y;
    for (const char* row : rows) {
        for (int xx = 0; row[xx]; ++xx) {
            int ch = row[xx] & 127;
            // Characters without a key entry leave the image as it was, which is all that makes
            // '.' and ' ' transparent.
            if (has[ch]) img.Set(x + xx, yy, lut[ch]);
        }
        ++yy;
    }
}

}  // namespace sd::art
