// Small drawing kit for the painters: colours, a position hash for noise, shapes and
// ASCII sprites. Everything works on a PixelImage; nothing here keeps state.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "platform/core/pixels.h"

namespace sd::art {

// Colour as 0xRRGGBB plus alpha, unpacked for mixing.
struct Col {
    int r = 0, g = 0, b = 0, a = 255;
    constexpr Col() = default;
    constexpr Col(int r_, int g_, int b_, int a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr std::uint32_t px() const { return Rgba(Clamp(r), Clamp(g), Clamp(b), Clamp(a)); }
    static constexpr unsigned Clamp(int v) { return unsigned(v < 0 ? 0 : v > 255 ? 255 : v); }
};

constexpr Col Hex(unsigned rgb, int a = 255) {
    return Col(int((rgb >> 16) & 255), int((rgb >> 8) & 255), int(rgb & 255), a);
}
constexpr Col Unpack(std::uint32_t p) {
    return Col(int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255));
}
// t = 0 gives a, t = 256 gives b.
constexpr Col Mix(Col a, Col b, int t) {
    return Col(a.r + (b.r - a.r) * t / 256, a.g + (b.g - a.g) * t / 256,
               a.b + (b.b - a.b) * t / 256, a.a + (b.a - a.a) * t / 256);
}
inline Col MixF(Col a, Col b, float t) {
    return Mix(a, b, int(t * 256.0f));
}
// Brightness in 1/256ths: 256 keeps the colour, 128 halves it, 320 lightens.
constexpr Col Scale(Col c, int f) {
    return Col(c.r * f / 256, c.g * f / 256, c.b * f / 256, c.a);
}
constexpr Col WithAlpha(Col c, int a) {
    return Col(c.r, c.g, c.b, a);
}

// Integer hash of a position: the source of every bit of texture, so pictures are identical
// on every start.
constexpr std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}
// 0..255 from the hash.
constexpr int Hash8(int x, int y, std::uint32_t seed) {
    return int(Hash(x, y, seed) >> 24);
}

// Smooth value noise in 0..255 on a lattice of 2^shift pixels; the lattice repeats every
// `wrap` cells (a power of two), so a field of wrap << shift pixels tiles.
int ValueNoise(int x, int y, int shift, int wrap, std::uint32_t seed);

// A 64 x 64 field of two-octave smooth noise that wraps at its edges. Painters sample it at
// offsets instead of evaluating noise for every pixel, which keeps start-up fast.
class NoiseField {
  public:
    static constexpr int kSize = 64;
    NoiseField(std::uint32_t seed, int coarseShift, int fineShift);
    int At(int x, int y) const { return v_[(y & (kSize - 1)) * kSize + (x & (kSize - 1))]; }

  private:
    std::uint8_t v_[kSize * kSize];
};

// The fields shared by the painters: blotches of 8 px, large stains of 16 px.
struct NoiseSet {
    NoiseField fine{1, 3, 2};
    NoiseField coarse{2, 4, 3};
    NoiseField coarse2{3, 4, 2};
    // Two fields at different scales, so the 64 px repeat does not show on big pictures.
    int Big(int x, int y) const {
        return (coarse.At(x, y) + coarse2.At(((x * 3) >> 2) + 23, ((y * 5) >> 3) + 41)) / 2;
    }
};

// Ordered-dither threshold 0..15 for the 4 x 4 Bayer matrix.
constexpr int Bayer4(int x, int y) {
    constexpr int m[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    return m[(y & 3) * 4 + (x & 3)];
}
// Picks b over a where the dither says so; t in 0..16.
constexpr Col Dither(Col a, Col b, int t, int x, int y) {
    return Bayer4(x, y) < t ? b : a;
}

// Alpha-blends c over the pixel.
inline void Blend(PixelImage& img, int x, int y, Col c) {
    if (x < 0 || y < 0 || x >= img.w || y >= img.h || c.a <= 0) return;
    std::uint32_t& p = img.at(x, y);
    if (c.a >= 255) {
        p = c.px();
        return;
    }
    Col d = Unpack(p);
    if (d.a == 255) {
        // Opaque below, the common case: no division by the result's alpha.
        const int ia = 255 - c.a;
        auto ch = [&](int s, int t) { return (s * c.a + t * ia + 127) / 255; };
        p = Col(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), 255).px();
        return;
    }
    int outA = c.a + d.a * (255 - c.a) / 255;
    if (outA <= 0) return;
    auto ch = [&](int s, int t) { return (s * c.a + t * d.a * (255 - c.a) / 255) / outA; };
    p = Col(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), outA).px();
}

inline void Put(PixelImage& img, int x, int y, Col c) {
    img.Set(x, y, c.px());
}
inline bool Opaque(const PixelImage& img, int x, int y) {
    return x >= 0 && y >= 0 && x < img.w && y < img.h && (img.at(x, y) & 255) != 0;
}

void FillRect(PixelImage& img, int x, int y, int w, int h, Col c);
void BlendRect(PixelImage& img, int x, int y, int w, int h, Col c);
void FrameRect(PixelImage& img, int x, int y, int w, int h, Col c);
// A disc centred on (cx, cy) (half-pixel centres allowed).
void Disc(PixelImage& img, float cx, float cy, float r, Col c);
void Ring(PixelImage& img, float cx, float cy, float r0, float r1, Col c);
void Ellipse(PixelImage& img, float cx, float cy, float rx, float ry, Col c);
void Line(PixelImage& img, int x0, int y0, int x1, int y1, Col c);
void BlendLine(PixelImage& img, int x0, int y0, int x1, int y1, Col c);
// Rounded rectangle, corner radius r.
void RoundRect(PixelImage& img, int x, int y, int w, int h, int r, Col c);
// Fills a polygon given as x0, y0, x1, y1, ... (even-odd rule, pixel centres).
void FillPolygon(PixelImage& img, const float* xy, int points, Col c);
// Paints `c` on every transparent pixel next to an opaque one (4-neighbourhood).
void Outline(PixelImage& img, Col c);
// Copies src over dst at (x, y), skipping transparent pixels.
void Stamp(PixelImage& dst, const PixelImage& src, int x, int y);

// A sprite from rows of characters; `key` maps characters to colours ('.' and ' ' stay
// transparent). Rows shorter than the image leave the rest transparent.
struct Key {
    char ch;
    Col col;
};
void Ascii(PixelImage& img, int x, int y, std::initializer_list<const char*> rows,
           std::initializer_list<Key> key);

}  // namespace sd::art
