// The story's pictures: the newspaper, the old book, the ending's parchment and night sea,
// and the 64 x 64 pictures the stage shows (map, runes, box, loading, two people).
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "art/paint.h"
#include "art/painters.h"

namespace sd::art {
namespace {

// Draws its pictures in code and hands them to an ImageBank by name. Two functions outside the
// unnamed namespace are the way in: one builds four 180 x 320 backgrounds in a single call, the
// other builds one 64 x 64 picture for the name it is given. Both pass a PixelImage by reference
// to painters that work from back to front, so later calls cover earlier ones and their order
// matters. Nothing is remembered between calls; variety comes from the NoiseSet and from hashes of
// positions and fixed seeds. One mask routine supplies the rune shapes for the coins, the box, the
// book and the parchment's seal.
constexpr float kPi = 3.14159265f;

// Five golds from darkest to lightest. The coin, the box and the engraving pick neighbouring steps
// for shadow and light, so changing one shade shifts the relief in all of them.
constexpr Col kGoldDeep = Hex(0x6e4806), kGoldDark = Hex(0xae7a14), kGold = Hex(0xe6b42c),
              kGoldLight = Hex(0xffdc72), kGoldWhite = Hex(0xfff6cc);
constexpr Col kSepia = Hex(0x5a3a1e), kSepiaLight = Hex(0x9a7448);

// ---- shared pieces ---------------------------------------------------------------------

// Dark wood under the papers.
void PaintDesk(PixelImage& img, const NoiseSet& noise) {
    // Packed once here because the loop below writes straight into the pixel rows instead of going
    // through the drawing helpers.
    const std::uint32_t dark = Hex(0x2a1a10).px(), mid = Hex(0x3a2416).px(),
                        light = Hex(0x4a3020).px();
    for (int y = 0; y < img.h; ++y) {
        std::uint32_t* row = &img.at(0, y);
        if (y % 53 == 0) {  // plank seams
            std::fill(row, row + img.w, dark);
            continue;
        }
        // Hashed with x fixed at 0, so a whole row shares one lift and the wood gets long streaks
        // that run the full width.
        const int lift = Hash8(0, y, 3) >> 3;
        for (int x = 0; x < img.w; ++x) {
            // Dividing x by 4 stretches the noise sideways while y * 3 makes it change quickly
            // from row to row, which gives grain along the plank. For example, noise 130 with a
            // lift of 25 makes 155 and is light; the same noise with no lift stays mid.
            const int grain = noise.fine.At(x / 4, y * 3) + lift;
            row[x] = grain > 150 ? light : grain < 100 ? dark : mid;
        }
    }
}

// The shadow a sheet casts down and to the right: only the strips that show.
void DropShadow(PixelImage& img, int x, int y, int w, int h, int off, Col c) {
    // The two strips meet at the corner without overlapping, so a translucent colour is blended
    // only once per pixel. For the newspaper (x 10, y 12, 160 x 296, offset 4) the right strip
    // covers x 170 to 173 from y 16 to 311, and the lower one x 14 to 169 from y 308 to 311.
    BlendRect(img, x + w, y + off, off, h, c);
    BlendRect(img, x + off, y + h, w - off, off, c);
}

// Old paper: base colour, soft stains and a darker rim.
void PaintPaper(PixelImage& img, const NoiseSet& noise, int x0, int y0, int w, int h, Col base,
                Col stain, Col rim, int seed) {
    // Stain shades looked up, not mixed per pixel: this covers most of every story picture.
    std::uint32_t shades[107];
    // The mix reaches full stain at i = 86, where 258 is capped to 256. The index used below is
    // the noise minus 150, so 107 entries cover noise values up to 256; a lower threshold there
    // needs a longer table.
    for (int i = 0; i < 107; ++i)
        shades[i] = Mix(base, stain, std::min(256, i * 3)).px();
    // Each seed looks at another part of the noise field, so the book's two pages (seeds 4 and 5)
    // do not carry the same stains.
    const int sx = seed * 31, sy = seed * 17;
    // The stains are broad, so sampling them every other pixel does not show.
    const int xa = std::max(x0, 0), xb = std::min(x0 + w, img.w);
    // Rows and columns are clipped to the image by hand, since the loop writes through a raw row
    // pointer.
    for (int y = std::max(y0, 0); y < std::min(y0 + h, img.h); ++y) {
        std::uint32_t* row = &img.at(0, y);
        for (int x = xa; x < xb; x += 2) {
            // Clearing the lowest bit of y gives each pair of rows the same sample, to match the
            // pairs of columns, so stains come out in 2 x 2 blocks.
            int n = noise.Big(x + sx, (y & ~1) + sy) - 150;
            row[x] = shades[n < 0 ? 0 : n];
            // With an odd width the last pair has only one column inside the sheet; without the
            // test the copy would land one pixel past it.
            if (x + 1 < xb) row[x + 1] = row[x];
        }
    }
    // Darker rim.
    for (int d = 0; d < 6; ++d) {
        // Six nested frames, one pixel each, with alpha falling from 168 at the edge to 28 at the
        // innermost.
        const Col c = WithAlpha(rim, (6 - d) * 28);
        BlendRect(img, x0 + d, y0 + d, w - 2 * d, 1, c);
        BlendRect(img, x0 + d, y0 + h - 1 - d, w - 2 * d, 1, c);
        // The side strips start one row below the top strip and stop one row above the bottom one,
        // so the corners are not blended twice and do not come out darker.
        BlendRect(img, x0 + d, y0 + d + 1, 1, h - 2 * d - 2, c);
        BlendRect(img, x0 + w - 1 - d, y0 + d + 1, 1, h - 2 * d - 2, c);
    }
    // Flecks in the paper.
    const int flecks = w * h / 26;
    for (int i = 0; i < flecks; ++i) {
        int x = x0 + Hash8(i, 1, std::uint32_t(seed)) * w / 256;
        // Uses the full hash modulo h rather than a scaled Hash8 as for x: the newspaper is 296
        // rows high, and 256 different values could not reach all of them.
        int y = y0 + int(Hash(i, 2, std::uint32_t(seed)) % std::uint32_t(h));
        Blend(img, x, y, WithAlpha(rim, 60));
    }
}

// A line of "text": word-long bars with gaps.
void TextLine(PixelImage& img, int x, int y, int w, int thick, Col c, std::uint32_t seed) {
    // The pattern depends only on the seed and the word's index, so equal seeds give equal lines
    // and callers pass a new seed for each row. A width of zero or less draws nothing.
    int pos = x;
    int k = 0;
    while (pos < x + w) {
        int word = 4 + Hash8(k, int(seed), 77) % 12;
        // Cuts the last word so that the line ends at x + w at the latest.
        word = std::min(word, x + w - pos);
        FillRect(img, pos, y, word, thick, c);
        // Bars thicker than 2 get a gap of 4 instead of 2, or heavy headline words would seem to
        // run together.
        pos += word + 2 + (thick > 2 ? 2 : 0);
        ++k;
    }
}

// Engraves the opaque pixels of `mask` into a gold surface: shadowed upper-left inner
// edge, lit lower-right lip.
void Engrave(PixelImage& img, const PixelImage& mask) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // The neighbour up and to the left decides the relief. A mask of the single pixel (10,
            // 10) gives a deep shadow there, because (9, 9) is empty, and a white lip at (11, 11).
            // The lip also needs an opaque pixel in img, so no highlight appears beyond the metal.
            // The mask is read at img's own coordinates, so the two must line up.
            bool in = Opaque(mask, x, y), inTL = Opaque(mask, x - 1, y - 1);
            if (in)
                Put(img, x, y, inTL ? kGoldDark : kGoldDeep);
            else if (inTL && Opaque(img, x, y))
                Put(img, x, y, kGoldWhite);
        }
}

// Shades each pixel by its distance from the centre and its side towards the light: a rim 4 pixels
// wide, a groove of 1.5, then a dithered flat. Pixels outside the radius are left alone, so the
// image should start out transparent for a free-standing coin.
void Coin(PixelImage& img, float cx, float cy, float r) {
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            // Dividing by r * 1.41 scales the slope to the disc: on the rim at the upper-left
            // diagonal dx and dy are each about -0.707 r, which gives l close to 1.
            float l = -(dx + dy) / (r * 1.41f);  // -1..1, lit from the upper left
            Col c;
            if (d > r - 4.0f) {
                c = l > 0.35f ? kGoldWhite : l > 0.0f ? kGoldLight : l > -0.45f ? kGold : kGoldDark;
            } else if (d > r - 5.5f) {
                // Lit the opposite way to the rim, dark at the upper left and light at the lower
                // right, which makes the ring look sunk.
                c = l > 0.0f ? kGoldDark : kGoldLight;  // groove inside the rim
            } else {
                int t = int((l + 1.0f) * 8.0f);
                c = Dither(kGold, kGoldLight, t, x, y);
            }
            Put(img, x, y, c);
        }
    // A ring of dots inside the rim.
    for (int i = 0; i < 24; ++i) {
        // Steps of 15 degrees on a circle of radius r - 7.5, which lies 2 pixels inside the groove
        // and so on the flat of the coin.
        float a = float(i) * kPi / 12.0f;
        Put(img, int(cx + std::cos(a) * (r - 7.5f)), int(cy + std::sin(a) * (r - 7.5f)), kGoldDark);
    }
    Outline(img, kGoldDeep);
}

// Draws a plus sign whose tips are fainter than its arms. The centre is skipped on the vertical
// pass so that a translucent colour is not blended there twice.
void Sparkle(PixelImage& img, int x, int y, int arm, Col c) {
    for (int i = -arm; i <= arm; ++i) {
        Col k = std::abs(i) == arm ? WithAlpha(c, 120) : c;
        Blend(img, x + i, y, k);
        if (i) Blend(img, x, y + i, k);
    }
}

// ---- the four runes ---------------------------------------------------------------------

enum class Rune { Moon, Star, Triangle, Bow };

// Draws a rune into m as white on transparent; callers test only whether a pixel is set and choose
// the colours themselves. The size s is roughly the distance from the centre to the outermost
// point, though the arrow's tip reaches 1.05 s. The image should be blank at the start, since the
// shapes are added to whatever it holds.
void RuneMask(PixelImage& m, Rune rune, float cx, float cy, float s) {
    const Col on = Hex(0xffffff);
    switch (rune) {
        case Rune::Moon:
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x) {
                    float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                    // The crescent is a disc of radius s with a second disc of radius 0.8 s taken
                    // out of it. With s = 12 the cut has radius 9.6 and sits 5.4 pixels right of
                    // and 4.2 above the centre, so the thick part stays at the lower left.
                    float ex = dx - 0.45f * s, ey = dy + 0.35f * s;
                    if (dx * dx + dy * dy <= s * s && ex * ex + ey * ey > 0.8f * 0.8f * s * s)
                        Put(m, x, y, on);
                }
            break;
        case Rune::Star: {
            float pts[20];
            for (int i = 0; i < 10; ++i) {
                // Starts at -90 degrees, straight up because y grows downwards, then turns 36
                // degrees a step, with outer points at s and inner ones at 0.42 s.
                float a = -kPi / 2.0f + float(i) * kPi / 5.0f;
                float r = (i % 2 == 0) ? s : s * 0.42f;
                pts[i * 2] = cx + std::cos(a) * r;
                pts[i * 2 + 1] = cy + std::sin(a) * r;
            }
            FillPolygon(m, pts, 10, on);
            break;
        }
        case Rune::Triangle: {
            const float outer[6] = {
                cx, cy - s, cx + s * 0.95f, cy + s * 0.7f, cx - s * 0.95f, cy + s * 0.7f};
            FillPolygon(m, outer, 3, on);
            // The hole is the same triangle at half size, moved down by 0.12 s. With s = 12 the
            // outline runs from 12 above the centre to 8.4 below it, the hole from 4.56 above to
            // 5.64 below; unshifted, the bottom bar would be thicker.
            const float k = 0.5f;
            const float inner[6] = {cx,
                                    cy - s * k + s * 0.12f,
                                    cx + s * 0.95f * k,
                                    cy + s * 0.7f * k + s * 0.12f,
                                    cx - s * 0.95f * k,
                                    cy + s * 0.7f * k + s * 0.12f};
            // The hole is drawn in its own image of equal size because it has to clear pixels, not
            // add them; equal sizes let one index address the same pixel in both.
            PixelImage hole(m.w, m.h);
            FillPolygon(hole, inner, 3, on);
            for (std::size_t i = 0; i < m.px.size(); ++i)
                if (hole.px[i]) m.px[i] = 0;
            break;
        }
        case Rune::Bow: {
            // The bow's belly to the right, its string on the left, the arrow flying right.
            float bx = cx - s * 0.55f;
            for (int y = 0; y < m.h; ++y)
                for (int x = 0; x < m.w; ++x) {
                    float dx = float(x) + 0.5f - bx, dy = float(y) + 0.5f - cy;
                    // The bow is the part of a ring around bx with inner radius 0.92 s that lies
                    // more than 0.25 s to the right. Its thickness is at least 2 pixels so that
                    // tiny runes keep a visible bow.
                    float d = std::sqrt(dx * dx + dy * dy);
                    if (d >= s * 0.92f && d <= s * 0.92f + std::max(2.0f, s * 0.16f) &&
                        dx > s * 0.25f)
                        Put(m, x, y, on);
                }
            // Half the length of the string, by Pythagoras: the string stands 0.25 s from the
            // ring's centre (0.0625 is 0.25 squared), so its ends touch the ring's inner edge. For
            // s = 12 this is about 10.6. Changing 0.92 or 0.25 here means changing them in the
            // ring test as well.
            float half = std::sqrt(std::max(0.0f, 0.92f * 0.92f * s * s - 0.0625f * s * s));
            int sx = int(bx + s * 0.25f);
            Line(m, sx, int(cy - half), sx, int(cy + half), on);
            // The shaft ends at 0.8 s while the head starts at 0.65 s, so the two overlap and no
            // gap opens after rounding.
            int ax0 = int(cx - s), ax1 = int(cx + s * 0.8f), ay = int(cy);
            int thick = s > 8.0f ? 2 : 1;
            FillRect(m, ax0, ay - thick / 2, ax1 - ax0, thick, on);
            const float head[6] = {cx + s * 1.05f, cy + 0.5f,      cx + s * 0.65f,
                                   cy - s * 0.28f, cx + s * 0.65f, cy + s * 0.28f + 1.0f};
            FillPolygon(m, head, 3, on);
            for (int i = 0; i < int(s * 0.3f) + 1; ++i) {
                Put(m, ax0 + i, ay - 1 - i, on);
                Put(m, ax0 + i, ay + thick + i - 1, on);
            }
            break;
        }
    }
}

// Paints a rune of size s centred on (cx, cy) in one colour, through a small mask.
void PaintRune(PixelImage& img, Rune rune, float cx, float cy, float s, Col c) {
    // Room for the widest rune plus a margin of 3: size 6.5 gives half = 10 and a 20 x 20 mask.
    const int half = int(s * 1.2f) + 3;
    PixelImage mask(half * 2, half * 2);
    // The mask starts on a whole pixel, and the fraction of the centre is passed on to the rune.
    // With cx = 16.5 and half = 6, ox is 10 and the rune is centred on 6.5 in the mask, so it
    // keeps its half-pixel position.
    const int ox = int(cx) - half, oy = int(cy) - half;
    RuneMask(mask, rune, cx - float(ox), cy - float(oy), s);
    const std::uint32_t p = c.px();
    for (int y = 0; y < mask.h; ++y)
        for (int x = 0; x < mask.w; ++x)
            if (mask.at(x, y)) img.Set(ox + x, oy + y, p);
}

// Engraves a rune into a blank coin.
void PaintRuneCoin(PixelImage& img, Rune rune) {
    // The mask is as large as the picture and the rune is fixed at (32, 32), so this needs a coin
    // already painted around that point. Size 12 keeps the rune within the ring of dots, 19.5 from
    // the centre of a coin of radius 27.
    PixelImage mask(img.w, img.h);
    RuneMask(mask, rune, 32.0f, 32.0f, 12.0f);
    Engrave(img, mask);
    Sparkle(img, 16, 14, 3, kGoldWhite);
}

// ---- the golden box ---------------------------------------------------------------------

constexpr float kSocketX[4] = {16.5f, 24.5f, 40.5f, 48.5f};
// Sockets have a radius of 3.6. Their columns leave x 28 to 35 free for the plaque and fall
// between the corner bands, which end at x 11 and start again at 52.
constexpr float kSocketY = 43.5f;

// Paints the front wall, x 8 to 55 and y 30 to 55, for both the closed and the open box. The lid
// painters rely on these edges: the closed lid ends at row 29, directly above.
void PaintBoxBody(PixelImage& img) {
    // Shadow on the sea bed.
    Ellipse(img, 32.0f, 57.0f, 28.0f, 4.0f, Hex(0x000000, 90));
    for (int y = 30; y <= 55; ++y)
        for (int x = 8; x <= 55; ++x) {
            // Turns the 26 rows into 16 steps. Steps 4 and 12 are the borders between shades and
            // are dithered; they fall on rows 37 to 38 and 50 to 51. The bands and the seam are
            // tested afterwards and override this shade, the seam last so that it also crosses the
            // bands.
            int t = (y - 30) * 16 / 26;
            Col c = t < 4 ? kGoldLight : t < 12 ? kGold : kGoldDark;
            if (t == 4 || t == 12)
                c = Dither(t == 4 ? kGoldLight : kGold, t == 4 ? kGold : kGoldDark, 8, x, y);
            if (x <= 11 || x >= 52) c = x == 8 || x == 52 ? kGoldLight : kGoldDark;  // corner bands
            if (y <= 32) c = y == 30 ? kGoldWhite : kGoldDark;                       // lid seam
            Put(img, x, y, c);
        }
    for (int y = 35; y <= 52; y += 6) {
        Put(img, 9, y, kGoldWhite);
        Put(img, 53, y, kGoldWhite);
    }
    // The plaque with a keyhole.
    FillRect(img, 28, 35, 8, 12, kGoldDark);
    FillRect(img, 29, 36, 6, 10, kGoldLight);
    FillRect(img, 31, 38, 2, 2, kGoldDeep);
    FillRect(img, 31, 40, 2, 1, kGoldDeep);
    Put(img, 31, 41, kGoldDeep);
    Put(img, 32, 41, kGoldDeep);
    Put(img, 31, 42, kGoldDeep);
    Put(img, 32, 42, kGoldDeep);
}

void PaintClosedLid(PixelImage& img) {
    for (int x = 8; x <= 55; ++x) {
        float u = (float(x) + 0.5f - 32.0f) / 24.0f;
        // The upper edge is half an ellipse: row 12 in the middle, row 17 at x = 8. The max keeps
        // the square root from a negative value if the width is ever changed so that u passes 1.
        int top = int(std::round(18.0f - 6.0f * std::sqrt(std::max(0.0f, 1.0f - u * u))));
        for (int y = top; y <= 29; ++y) {
            Col c = y - top < 2 ? kGoldWhite : y - top < 6 ? kGoldLight : kGold;
            if (y >= 27) c = kGoldDark;
            if (x <= 11 || x >= 52) c = x == 8 || x == 52 ? kGoldLight : kGoldDark;
            Put(img, x, y, c);
        }
    }
    // A red gem in the lid.
    Ascii(img, 30, 18, {".rr.", "rRrr", "rrrd", ".dd."},
          {{'r', Hex(0xe0303a)}, {'R', Hex(0xffb0b0)}, {'d', Hex(0x8a1020)}});
}

void Socket(PixelImage& img, float cx, float cy) {
    Disc(img, cx, cy, 3.6f, kGoldDeep);
    // The dark hole is shifted to the lower right, leaving a wider crescent of the lighter disc at
    // the upper left.
    Disc(img, cx + 0.6f, cy + 0.6f, 2.6f, Hex(0x3a2404));
}

// A small rune set into a socket.
void SocketRune(PixelImage& img, float cx, float cy, Rune rune) {
    Disc(img, cx, cy, 3.6f, kGoldDeep);
    Disc(img, cx, cy, 3.0f, kGoldWhite);
    PaintRune(img, rune, cx, cy, 2.6f, Hex(0x8a3a10));
}

void PaintBox(PixelImage& img, bool runes) {
    PaintBoxBody(img);
    PaintClosedLid(img);
    // Matches kSocketX from left to right. The open box repeats the same order, so the runes stay
    // in their sockets when the picture changes.
    const Rune order[4] = {Rune::Moon, Rune::Star, Rune::Triangle, Rune::Bow};
    for (int i = 0; i < 4; ++i) {
        if (runes)
            SocketRune(img, kSocketX[i], kSocketY, order[i]);
        else
            Socket(img, kSocketX[i], kSocketY);
    }
    // Comes after the sockets and before the sparkles, which are meant to shine without a dark
    // ring.
    Outline(img, Hex(0x3a2404));
    if (runes) {
        for (int i = 0; i < 4; ++i)
            Sparkle(img, int(kSocketX[i]) + 2, int(kSocketY) - 4, 1, kGoldWhite);
    }
    Sparkle(img, 14, 16, 3, kGoldWhite);
}

void PaintBoxOpen(PixelImage& out) {
    // The crystal's glow goes behind everything, so the outline does not ring it.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = float(x) + 0.5f - 32.0f, dy = float(y) + 0.5f - 22.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 30.0f) continue;
            // The falloff is squared, so the glow drops quickly: alpha 230 at the centre, 57 at
            // half the radius, 0 at the edge.
            int a = int((1.0f - d / 30.0f) * (1.0f - d / 30.0f) * 230.0f);
            Blend(out, x, y, Hex(0xb8fcff, std::min(a, 230)));
        }
    // Rays.
    for (int i = 0; i < 8; ++i) {
        // Eight rays 45 degrees apart, turned by 0.2 radians so that none is exactly level or
        // upright.
        float a = float(i) * kPi / 4.0f + 0.2f;
        BlendLine(out, 32, 22, 32 + int(std::cos(a) * 30.0f), 22 + int(std::sin(a) * 30.0f),
                  Hex(0xd8ffff, 60));
    }
    // The box is built in a transparent image of its own, outlined there, then stamped over the
    // glow. Drawn straight into out, it would share its outline pass with the glow and the rays.
    PixelImage img(64, 64);
    // The lid stands open behind, showing its velvet inside.
    const float lid[8] = {9.0f, 31.0f, 55.0f, 31.0f, 50.0f, 9.0f, 14.0f, 9.0f};
    FillPolygon(img, lid, 4, kGoldDark);
    const float velvet[8] = {12.0f, 30.0f, 52.0f, 30.0f, 48.0f, 12.0f, 16.0f, 12.0f};
    FillPolygon(img, velvet, 4, Hex(0x7a1a2a));
    const float fold[8] = {20.0f, 30.0f, 44.0f, 30.0f, 42.0f, 16.0f, 22.0f, 16.0f};
    FillPolygon(img, fold, 4, Hex(0x5a1020));
    // Painted after the lid, so the front wall covers the lid's lower edge.
    PaintBoxBody(img);
    // Open top: the dark inside above the front wall.
    FillRect(img, 12, 28, 40, 3, Hex(0x3a0a14));
    // The body left row 31 dark as part of the closed box's seam; here it becomes the bright rim
    // in front of the opening.
    for (int x = 8; x <= 55; ++x)
        Put(img, x, 31, kGoldWhite);
    // The crystal: a tall hexagon in facets.
    const float crystal[12] = {32.0f, 4.0f,  39.0f, 12.0f, 39.0f, 26.0f,
                               32.0f, 32.0f, 25.0f, 26.0f, 25.0f, 12.0f};
    // Its lower tip reaches row 32, past the rim at row 31, so it has to follow the body. The
    // facets then go on top of this base colour: the light left half, the shine, and the dark
    // strip on the right.
    FillPolygon(img, crystal, 6, Hex(0x6ae0f4));
    const float left[8] = {32.0f, 4.0f, 32.0f, 32.0f, 25.0f, 26.0f, 25.0f, 12.0f};
    FillPolygon(img, left, 4, Hex(0xc8fcff));
    const float shine[8] = {29.0f, 10.0f, 31.0f, 8.0f, 31.0f, 24.0f, 29.0f, 22.0f};
    FillPolygon(img, shine, 4, Hex(0xffffff));
    const float dark[8] = {36.0f, 14.0f, 39.0f, 12.0f, 39.0f, 26.0f, 36.0f, 28.0f};
    FillPolygon(img, dark, 4, Hex(0x2aa6c8));
    const Rune order[4] = {Rune::Moon, Rune::Star, Rune::Triangle, Rune::Bow};
    for (int i = 0; i < 4; ++i)
        SocketRune(img, kSocketX[i], kSocketY, order[i]);
    Outline(img, Hex(0x3a2404));
    Stamp(out, img, 0, 0);
    // Its light spills over the velvet and the rim.
    for (int y = 0; y < 40; ++y)
        for (int x = 10; x < 54; ++x) {
            // Tints what is already in out, so it has to follow the stamp. The strength falls in a
            // straight line from 110 at (32, 20) to nothing at 18 pixels.
            float dx = float(x) + 0.5f - 32.0f, dy = float(y) + 0.5f - 20.0f;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < 18.0f && Opaque(out, x, y))
                Blend(out, x, y, Hex(0xb8fcff, int((1.0f - d / 18.0f) * 110.0f)));
        }
    Sparkle(out, 44, 6, 3, Hex(0xffffff));
    Sparkle(out, 18, 10, 2, Hex(0xe0ffff));
    Sparkle(out, 46, 24, 2, Hex(0xe0ffff));
}

// ---- the map, loading and people --------------------------------------------------------

void PaintMapPicture(PixelImage& img, const NoiseSet& noise) {
    const Col parch = Hex(0xecd6a0), stain = Hex(0xcfae70), rim = Hex(0x9a7040);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Ragged edges.
            int e = noise.fine.At(x * 3, y * 3) / 64;
            // Distance to the nearest border, 0 on the border itself. Pixels nearer than 2 + e
            // stay transparent and the next four are tinted with the rim colour, so the dark edge
            // follows the ragged outline. With noise 130, e is 2: distances 0 to 3 are empty and 4
            // to 7 are tinted.
            int d = std::min(std::min(x, 63 - x), std::min(y, 63 - y));
            if (d < 2 + e) continue;
            int n = noise.Big(x * 2, y * 2 + 40);
            Col c = n > 150 ? Mix(parch, stain, (n - 150) * 2) : parch;
            if (d < 6 + e) c = Mix(c, rim, 90);
            Put(img, x, y, c);
        }
    // A coast on the left and an island.
    for (int y = 6; y < 58; ++y) {
        // Noise makes the shore uneven; below row 30 it also draws back one pixel every four rows,
        // which is 6 pixels at row 57.
        int coast = 14 + noise.fine.At(5, y * 2) / 24 - (y > 30 ? (y - 30) / 4 : 0);
        for (int x = 4; x < coast; ++x)
            if (Opaque(img, x, y)) Put(img, x, y, (x + y) % 3 ? Hex(0xc8a868) : Hex(0xb0905a));
        // The test for opaque pixels keeps the shoreline off the torn margin.
        if (Opaque(img, coast, y)) Put(img, coast, y, kSepia);
    }
    Ellipse(img, 40.0f, 16.0f, 5.0f, 3.0f, kSepia);
    Ellipse(img, 40.0f, 16.0f, 4.0f, 2.0f, Hex(0xc8a868));
    // Dashed route to the X.
    const int route[][2] = {{18, 52}, {24, 46}, {28, 40}, {30, 34}, {36, 30}, {42, 32}, {46, 38}};
    // The 7 is the number of points in route and must change with it. Segments 0, 2 and 4 are
    // drawn here and segment 3 just after, which leaves segments 1 and 5 as the gaps.
    for (int i = 0; i + 1 < 7; ++i)
        if (i % 2 == 0)
            Line(img, route[i][0], route[i][1], route[i + 1][0], route[i + 1][1], Hex(0xa83224));
    Line(img, 30, 34, 36, 30, Hex(0xa83224));
    for (int i = -3; i <= 3; ++i) {
        FillRect(img, 48 + i, 42 + i, 2, 2, Hex(0xc02a1e));
        FillRect(img, 48 + i, 42 - i, 2, 2, Hex(0xc02a1e));
    }
    // Little compass.
    Line(img, 54, 8, 54, 16, kSepia);
    Line(img, 50, 12, 58, 12, kSepia);
    Put(img, 54, 7, Hex(0xa83224));
    Put(img, 53, 8, Hex(0xa83224));
    Put(img, 55, 8, Hex(0xa83224));
}

void PaintLoading(PixelImage& img) {
    const Col body = Hex(0x1c4a5c), rim = Hex(0x3e8aa0), dark = Hex(0x0e2a36);
    Ellipse(img, 30.0f, 34.0f, 20.0f, 9.0f, body);
    // The tower and the bent pipe on it overlap the hull in one colour, so the rim light and the
    // outline treat them as one silhouette.
    FillRect(img, 22, 21, 11, 8, body);
    FillRect(img, 26, 14, 2, 7, body);
    FillRect(img, 26, 14, 6, 2, body);
    // Rim light along the top.
    for (int x = 0; x < 64; ++x)
        for (int y = 1; y < 64; ++y)
            if (Opaque(img, x, y) && !Opaque(img, x, y - 1)) {
                Put(img, x, y, rim);
                break;
            }
    // The scan stopped at the pipe in columns 26 to 31, so the tower's own top edge there is lit
    // by hand.
    FillRect(img, 22, 21, 11, 1, rim);
    // The propeller is added after the scan, which would otherwise recolour its top pixels.
    FillRect(img, 8, 30, 2, 9, dark);
    FillRect(img, 6, 27, 2, 15, rim);
    Disc(img, 40.0f, 33.0f, 3.2f, dark);
    Disc(img, 40.0f, 33.0f, 2.2f, Hex(0xffd45a));
    Put(img, 39, 32, Hex(0xfff6c0));
    // The dots and bubbles come later so that they are not outlined.
    Outline(img, Hex(0x081820));
    // Three dots: the wait.
    for (int i = 0; i < 3; ++i)
        Disc(img, 22.0f + float(i) * 9.0f, 54.0f, 2.6f, Hex(0xe6f4ff, 255 - i * 70));
    // Bubbles.
    Ring(img, 54.0f, 20.0f, 1.5f, 2.6f, Hex(0xb8ecff, 200));
    Ring(img, 58.0f, 12.0f, 1.0f, 2.0f, Hex(0xb8ecff, 170));
}

// Colours for one portrait. The looks are filled in by position, so a new or moved field has to be
// matched in both initialisers in PaintStoryPicture. Some colours serve twice: the shirt colour is
// also the captain's cap, the hair colour his beard, and the dark hair colour draws the brows.
struct PersonLook {
    Col skin, skinShade, hair, hairDark, shirt, shirtDark, accent;
    bool captain;  // cap and beard, or long hair and glasses
};

// Builds a portrait in layers on fixed 64 x 64 coordinates: shoulders, neck, hair behind, head,
// face, and then what lies over the face. The captain flag changes several layers, and the outline
// closes the whole figure at the end.
void PaintPerson(PixelImage& img, const PersonLook& lk) {
    // Shoulders.
    for (int y = 46; y < 64; ++y)
        for (int x = 6; x < 58; ++x) {
            float u = (float(x) + 0.5f - 32.0f) / 26.0f, v = (float(y) - 46.0f) / 18.0f;
            // Rounds the shoulders: at row 46 they reach about 19 pixels to either side, and from
            // row 53 on the full width from 6 to 57 is filled.
            if (u * u > 0.55f + v * 1.2f) continue;
            Put(img, x, y, x > 40 ? lk.shirtDark : lk.shirt);
        }
    // Neck and collar.
    FillRect(img, 27, 38, 10, 10, lk.skinShade);
    const float collar[6] = {26.0f, 46.0f, 38.0f, 46.0f, 32.0f, 54.0f};
    FillPolygon(img, collar, 3, lk.captain ? Hex(0xf4f4f4) : lk.skin);
    if (lk.captain) {
        for (int y = 52; y < 64; y += 4)
            Disc(img, 32.0f, float(y) + 0.5f, 1.2f, kGoldLight);
    } else {
        for (int x = 24; x < 41; ++x)
            Put(img, x, 46 + std::abs(x - 32) / 4, lk.accent);
    }
    if (!lk.captain) {
        // Hair behind the head, down to the shoulders.
        Ellipse(img, 32.0f, 28.0f, 15.0f, 17.0f, lk.hairDark);
        FillRect(img, 17, 28, 30, 17, lk.hairDark);
    }
    // Ears and head.
    Ellipse(img, 20.0f, 29.0f, 2.5f, 3.5f, lk.skinShade);
    Ellipse(img, 44.0f, 29.0f, 2.5f, 3.5f, lk.skinShade);
    Ellipse(img, 32.0f, 28.0f, 11.5f, 13.5f, lk.skin);
    // Shades the right side of the face: from x = 41 down to row 34, and from x = 39 below it.
    // Pixels are picked by their red value alone, so hair and ears are spared only while their red
    // differs from the skin's; keep that in mind when choosing colours.
    for (int y = 14; y < 42; ++y)
        for (int x = 36; x < 44; ++x)
            if (Opaque(img, x, y) && Unpack(img.at(x, y)).r == lk.skin.r &&
                (x - 36) * 2 + (y > 34 ? 4 : 0) > 9)
                Put(img, x, y, lk.skinShade);
    // Eyes, brows, nose, mouth.
    for (int side = 0; side < 2; ++side) {
        // Left corner of a 3 x 3 eye. Both pupils fill the right two columns, so the eyes look the
        // same way.
        int ex = side ? 36 : 26;
        FillRect(img, ex, 27, 3, 3, Hex(0xffffff));
        FillRect(img, ex + 1, 27, 2, 3, Hex(0x2a1a10));
        Put(img, ex + 1, 27, Hex(0xffffff));
        FillRect(img, ex - 1, 24, 5, 1, lk.hairDark);
    }
    Put(img, 32, 31, lk.skinShade);
    Put(img, 32, 32, lk.skinShade);
    Put(img, 33, 33, lk.skinShade);
    if (lk.captain) {
        // A white beard around the mouth and a peaked cap.
        for (int y = 31; y < 46; ++y)
            for (int x = 20; x < 45; ++x) {
                // The beard is a disc of radius 12 around (32, 33). It starts at row 33 in the
                // middle and two rows higher at the sides, where it runs up the cheeks. The mouth
                // and moustache have to follow, as the beard covers their place.
                float u = (float(x) + 0.5f - 32.0f) / 12.0f, v = (float(y) + 0.5f - 33.0f) / 12.0f;
                if (u * u + v * v < 1.0f && y >= 33 - (std::abs(x - 32) < 5 ? 0 : 2))
                    Put(img, x, y, Hash8(x, y, 12) > 40 ? lk.hair : lk.hairDark);
            }
        FillRect(img, 29, 35, 7, 1, Hex(0x8a4a3a));
        FillRect(img, 27, 33, 11, 2, lk.hair);
        // The cap goes on last because it has to hide the crown of the head and the forehead.
        Ellipse(img, 32.0f, 15.0f, 14.0f, 6.5f, lk.shirt);
        FillRect(img, 19, 15, 27, 4, lk.shirt);
        FillRect(img, 19, 15, 27, 1, lk.shirtDark);
        FillRect(img, 18, 19, 29, 2, Hex(0x141820));
        FillRect(img, 20, 21, 25, 1, Hex(0x2a3040));
        Disc(img, 32.0f, 15.0f, 2.5f, kGoldLight);
        Put(img, 32, 14, kGoldWhite);
    } else {
        // Fringe, glasses and a smile.
        Ellipse(img, 32.0f, 18.0f, 12.5f, 6.0f, lk.hair);
        for (int x = 21; x < 43; x += 3)
            Put(img, x, 23, lk.hair);
        Put(img, 24, 14, lk.hairDark);
        for (int x = 25; x < 40; ++x)
            Put(img, x, 13 + (x % 4 == 0), Mix(lk.hair, Hex(0xffffff), 60));
        for (int side = 0; side < 2; ++side) {
            // The eyes cover x 26 to 28 and 36 to 38 on rows 27 to 29, so 27.5 and 37.5 at height
            // 28.5 put each lens exactly around its eye.
            float ex = side ? 37.5f : 27.5f;
            Ring(img, ex, 28.5f, 3.2f, 4.2f, Hex(0x2a2a3a));
        }
        FillRect(img, 31, 27, 2, 1, Hex(0x2a2a3a));
        FillRect(img, 29, 36, 6, 1, Hex(0xb8484a));
        Put(img, 28, 35, Hex(0xb8484a));
        Put(img, 35, 35, Hex(0xb8484a));
    }
    Outline(img, Hex(0x1a1218));
}

// ---- the big backgrounds ----------------------------------------------------------------

void PaintSeabedPhoto(PixelImage& img, int x0, int y0, int w, int h) {
    // Height of the sand for each column, worked out beforehand because the picture is filled row
    // by row and would otherwise need a sine per pixel.
    std::vector<int> floor(static_cast<std::size_t>(w), 0);
    for (int x = 0; x < w; ++x)
        floor[std::size_t(x)] = y0 + h * 3 / 4 + int(3.0f * std::sin(float(x) * 0.09f));
    for (int y = y0; y < y0 + h; ++y) {
        const int t = (y - y0) * 256 / h;
        const Col water = Mix(Hex(0x5a8a9a), Hex(0x1e3a48), t);
        // The shafts fade with depth, from a mix of 40 at the top to 7 at t = 199. Stopping at 200
        // keeps the amount from going below zero further down.
        const Col shaft = t < 200 ? Mix(water, Hex(0xa8d0d8), 40 - t / 6) : water;
        // The pattern repeats every 37 pixels and the first 5 are a shaft. Its start moves on by
        // one every two rows, so the shafts slant to the left on their way down. Counting with a
        // wrap at 36 saves a division per pixel.
        int phase = ((y - y0) / 2) % 37;
        for (int x = x0; x < x0 + w; ++x, phase = phase == 36 ? 0 : phase + 1) {
            // Floor heights are stored from the photo's left edge, hence x - x0. The extra 4 in
            // the sand's divisor leaves room for places where the floor rises above three quarters
            // of the height.
            const int fl = floor[std::size_t(x - x0)];
            // Water with light shafts from above, sand below.
            Col c = y >= fl     ? Mix(Hex(0x8a7e5a), Hex(0x5a5038), (y - fl) * 256 / (h / 4 + 4))
                    : phase < 5 ? shaft
                                : water;
            if (Bayer4(x, y) > 12) c = Scale(c, 225);  // a hint of print screen
            Put(img, x, y, c);
        }
    }
    // The box on the sea bed, half in the sand.
    int bx = x0 + w / 2 - 14, by = y0 + h * 3 / 4 - 12;
    FillRect(img, bx, by, 28, 14, Hex(0xa8903a));
    FillRect(img, bx, by, 28, 3, Hex(0xd8c060));
    FillRect(img, bx + 12, by + 5, 4, 5, Hex(0x6a5a20));
    FrameRect(img, bx - 1, by - 1, 30, 16, Hex(0x2a2410));
    // Wavy sand painted over the bottom of the box and its frame, which is what makes it look
    // sunk.
    for (int x = bx - 2; x < bx + 31; ++x)
        for (int y = by + 11; y < by + 16; ++y)
            if (y > by + 11 + int(1.5f * std::sin(float(x) * 0.7f))) Put(img, x, y, Hex(0x7a6e4c));
    // Bubbles.
    Ring(img, float(bx + 34), float(by - 10), 1.0f, 2.0f, Hex(0xd0f0ff, 200));
    Ring(img, float(bx + 38), float(by - 22), 1.5f, 2.6f, Hex(0xd0f0ff, 200));
    FrameRect(img, x0 - 1, y0 - 1, w + 2, h + 2, Hex(0x1a1a1a));
}

void PaintNewspaper(PixelImage& img, const NoiseSet& noise) {
    const int px = 10, py = 12, pw = 160, ph = 296;
    DropShadow(img, px, py, pw, ph, 4, Hex(0x000000, 110));
    PaintPaper(img, noise, px, py, pw, ph, Hex(0xeee8d6), Hex(0xd8ceb2), Hex(0xc4b894), 1);
    const Col ink = Hex(0x1e1c1a), grey = Hex(0x8a8478), light = Hex(0xb0a894);
    // Masthead: big black letters between two rules.
    FillRect(img, px + 8, py + 8, pw - 16, 1, ink);
    // The paper's name in heavy letters.
    struct MastGlyph {
        // Columns in the letter; each of its six strings must hold at least this many characters,
        // and '#' marks ink.
        int w;
        const char* rows[6];
    };
    constexpr MastGlyph kS = {4, {".###", "#...", ".##.", "...#", "...#", "###."}};
    constexpr MastGlyph kE = {4, {"####", "#...", "###.", "#...", "#...", "####"}};
    constexpr MastGlyph kA = {4, {".##.", "#..#", "#..#", "####", "#..#", "#..#"}};
    constexpr MastGlyph kN = {4, {"#..#", "##.#", "#.##", "#..#", "#..#", "#..#"}};
    constexpr MastGlyph kW = {5, {"#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}};
    // Spells SEA NEWS; the null pointer is the space, so both loops below have to test for it.
    const MastGlyph* name[8] = {&kS, &kE, &kA, nullptr, &kN, &kE, &kW, &kS};
    int nameW = 0;
    for (const MastGlyph* g : name)
        nameW += g ? g->w * 3 + 4 : 8;
    // The widths add up to 123, so the name starts at 10 + 18 + 2 = 30. The 2 makes up for the gap
    // counted after the last letter: the ink ends at 149, leaving 20 pixels on either side of the
    // sheet.
    int mx = px + (pw - nameW) / 2 + 2;
    for (const MastGlyph* g : name) {
        if (!g) {
            mx += 8;
            continue;
        }
        // Cells are 3 pixels apart but 4 wide, so neighbours overlap and the upright strokes
        // become heavier than the level ones.
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < g->w; ++k)
                if (g->rows[r][k] == '#') FillRect(img, mx + k * 3, py + 13 + r * 3, 4, 3, ink);
        mx += g->w * 3 + 4;
    }
    FillRect(img, px + 8, py + 37, pw - 16, 2, ink);
    TextLine(img, px + 10, py + 41, 50, 1, grey, 3);
    TextLine(img, px + 100, py + 41, 50, 1, grey, 4);
    FillRect(img, px + 8, py + 45, pw - 16, 1, ink);
    // Headline in two heavy rows.
    TextLine(img, px + 12, py + 52, pw - 24, 9, ink, 5);
    TextLine(img, px + 30, py + 65, pw - 60, 9, ink, 6);
    // The photograph: something on the sea bed.
    PaintSeabedPhoto(img, px + 12, py + 82, pw - 24, 92);
    TextLine(img, px + 12, py + 178, 90, 1, grey, 7);
    // Three columns of small print, with a crease across the middle.
    const int colW = (pw - 24 - 8) / 3;
    for (int c = 0; c < 3; ++c) {
        int cx = px + 12 + c * (colW + 4);
        int y = py + 186;
        if (c == 0) {
            TextLine(img, cx, y, colW, 4, ink, 8);
            y += 8;
        }
        // About one line in three is 10 pixels shorter, like the end of a paragraph. The seed y *
        // 3 + c is different for each line, because c stays below 3.
        for (; y < py + ph - 12; y += 4)
            TextLine(img, cx, y, colW - (Hash8(y, c, 9) % 3 == 0 ? 10 : 0), 2,
                     (y / 4) % 7 ? grey : light, std::uint32_t(y * 3 + c));
        if (c < 2) FillRect(img, cx + colW + 1, py + 186, 1, ph - 198, light);
    }
    // A dark line with a light one directly under it reads as a fold.
    BlendRect(img, px, py + ph / 2, pw, 1, Hex(0x6a6050, 60));
    BlendRect(img, px, py + ph / 2 + 1, pw, 1, Hex(0xffffff, 90));
}

void PaintBook(PixelImage& img, const NoiseSet& noise) {
    const int bx = 4, by = 30, bw = 172, bh = 262;
    // Leather cover, a little larger than the pages.
    DropShadow(img, bx, by, bw, bh, 5, Hex(0x000000, 120));
    RoundRect(img, bx, by, bw, bh, 6, Hex(0x5a2216));
    RoundRect(img, bx + 2, by + 2, bw - 4, bh - 4, 5, Hex(0x72301e));
    // Page stacks and pages.
    const int top = by + 8, height = bh - 16;
    // (Only the edges of the stacks show past the pages.)
    for (int i = 0; i < 3; ++i) {
        const Col edge = Hex(0xcab88a), line = Hex(0xb09c6c);
        // Each layer is one pixel further in at the top, sides and bottom. The pages end 6 rows
        // above the first layer's foot, so the stacked edges stay visible below them.
        const int sh = height - 2 - i * 2;
        FillRect(img, bx + 6 + i, top + 2 + i, 4, sh, i == 1 ? line : edge);
        FillRect(img, bx + bw - 10 - i, top + 2 + i, 4, sh, i == 1 ? line : edge);
        FillRect(img, bx + 6 + i, top + 2 + i + sh - 8, bw - 12 - 2 * i, 8, i == 1 ? line : edge);
    }
    const int lx = bx + 10, rx = bx + bw / 2 + 1, pw = 75;
    PaintPaper(img, noise, lx, top, pw, height - 6, Hex(0xe8d6a4), Hex(0xcdb47c), Hex(0xb89a62), 4);
    PaintPaper(img, noise, rx, top, pw, height - 6, Hex(0xe8d6a4), Hex(0xcdb47c), Hex(0xb89a62), 5);
    // Shadow into the gutter.
    for (int i = 0; i < 10; ++i) {
        // Both sides fade out over ten columns from the middle. The left side starts at rx - 1, so
        // it also darkens the two-pixel gap between the pages.
        BlendRect(img, rx - 1 - i + 0, top, 1, height - 6, Hex(0x4a3010, 120 - i * 12));
        BlendRect(img, rx + i, top, 1, height - 6, Hex(0x4a3010, 110 - i * 11));
    }
    // Left page: a drawing of the golden box.
    for (int y = top + 12; y < top + 40; y += 5)
        TextLine(img, lx + 8, y, pw - 18, 2, kSepiaLight, std::uint32_t(y));
    // The same painter as for the stage picture, with empty sockets, drawn on a transparent image
    // so that only its painted pixels are laid on the page.
    PixelImage box(64, 64);
    PaintBox(box, false);
    const int dx = lx + (pw - 64) / 2, dy = top + 52;
    // Inked outline drawing behind the coloured box.
    RoundRect(img, dx - 2, dy - 4, 68, 72, 3, Hex(0x9a7448, 120));
    RoundRect(img, dx - 1, dy - 3, 66, 70, 3, Hex(0xe8d6a4, 255));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Col c = Unpack(box.at(x, y));
            if (c.a == 0) continue;
            // Faded like old ink and paint; its soft shadow laid on the page, not cut into it.
            Blend(img, dx + x, dy + y, Mix(c, Hex(0xe8d6a4), 60));
        }
    for (int y = top + 130; y < top + height - 20; y += 5)
        TextLine(img, lx + 8, y, pw - 18, 2, kSepiaLight, std::uint32_t(y + 1));
    // Right page: the four runes, two by two.
    for (int y = top + 12; y < top + 28; y += 5)
        TextLine(img, rx + 10, y, pw - 18, 2, kSepiaLight, std::uint32_t(y + 2));
    const Rune order[4] = {Rune::Moon, Rune::Star, Rune::Triangle, Rune::Bow};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, so the third rune (i = 2) starts the second
        // row at rx + 22, top + 92.
        float cx = float(rx + 22 + (i % 2) * 34), cy = float(top + 52 + (i / 2) * 40);
        Disc(img, cx, cy, 15.0f, kSepia);
        Disc(img, cx, cy, 13.5f, Mix(kGold, Hex(0xe8d6a4), 70));
        Ring(img, cx, cy, 10.5f, 11.5f, Mix(kGoldDark, Hex(0xe8d6a4), 50));
        PaintRune(img, order[i], cx, cy, 6.5f, kSepia);
    }
    for (int y = top + 112; y < top + height - 20; y += 5)
        TextLine(img, rx + 10, y, pw - 18, 2, kSepiaLight, std::uint32_t(y + 3));
    // A ribbon marker, its end notched: the desk shows through the notch.
    const std::uint32_t desk = img.at(rx + pw - 14, by + bh + 9);
    FillRect(img, rx + pw - 14, by + bh - 12, 5, 22, Hex(0xa82a2a));
    img.at(rx + pw - 14, by + bh + 9) = desk;
}

void PaintParchment(PixelImage& img, const NoiseSet& noise) {
    const Col base = Hex(0xecd8a6), stain = Hex(0xd0b070), burn = Hex(0x6a3a14);
    const int x0 = 12, y0 = 20, w = 156, h = 280;
    DropShadow(img, x0, y0, w, h, 5, Hex(0x000000, 110));
    std::uint32_t shades[116];
    // Indexed by the noise minus 140, so 116 entries cover noise values up to 255.
    for (int i = 0; i < 116; ++i)
        shades[i] = Mix(base, stain, std::min(256, i * 2)).px();
    // The inside first, stains sampled every other pixel; then the torn, burnt rim.
    constexpr int kRim = 10;
    for (int y = y0 + kRim; y < y0 + h - kRim; ++y) {
        std::uint32_t* row = &img.at(0, y);
        for (int x = x0 + kRim; x < x0 + w - kRim; x += 2) {
            int n = noise.Big(x + 50, (y & ~1) + 90) - 140;
            // Writes two pixels without a bounds test, which holds because the inside is 156 - 20
            // = 136 pixels wide, an even number, and the sheet lies within the 180 x 320 picture.
            row[x] = row[x + 1] = shades[n < 0 ? 0 : n];
        }
    }
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            int d = std::min(std::min(x - x0, x0 + w - 1 - x), std::min(y - y0, y0 + h - 1 - y));
            if (d >= kRim) {
                // Jumps to the last inside column; the loop's own increment then lands on the
                // first pixel of the right rim.
                x = x0 + w - kRim - 1;  // skip the inside
                continue;
            }
            // The width of the tear at this spot, with the three pixels after it scorched. A noise
            // value of 200 gives 5: distances 0 to 4 show the desk and 5, 6 and 7 are burnt with
            // strengths 180, 120 and 60. Tear and scorch together should stay within kRim, as the
            // inside is not revisited.
            int rag = noise.fine.At(x * 2, y * 2) / 40;
            if (d < rag) continue;  // torn edge
            // Uses the same offsets as the inside, so stains run on across the border between the
            // two passes.
            int n = noise.Big(x + 50, y + 90) - 140;
            Col c = Unpack(shades[n < 0 ? 0 : n]);
            if (d < rag + 3) c = Mix(c, burn, (rag + 3 - d) * 60);
            Put(img, x, y, c);
        }
    // Faint old writing at the top and a wax seal at the foot.
    for (int y = y0 + 24; y < y0 + 80; y += 7)
        TextLine(img, x0 + 20, y, w - 40, 2, Mix(kSepiaLight, base, 110), std::uint32_t(y));
    Disc(img, 90.0f, float(y0 + h - 40), 14.0f, Hex(0x8a1a1a));
    Disc(img, 90.0f, float(y0 + h - 40), 10.0f, Hex(0xb02a26));
    PaintRune(img, Rune::Star, 90.0f, float(y0 + h - 40), 6.0f, Hex(0x6a1010));
    Put(img, 84, y0 + h - 48, Hex(0xe06a5a));
    Put(img, 85, y0 + h - 49, Hex(0xe06a5a));
}

void PaintNight(PixelImage& img) {
    // The horizon and the moon are fixed positions, so the picture must be taller than 196 rows;
    // the sea's gradient divides by what is left below the horizon.
    const int w = img.w, h = img.h, horizon = 196;
    const float moonX = 126.0f, moonY = 64.0f, moonR = 14.0f;
    // Sky: a dithered gradient, one set of shades per row.
    for (int y = 0; y < horizon; ++y) {
        std::uint32_t shades[16];
        const int t = y * 256 / horizon;
        // Sixteen neighbouring steps of the gradient, of which Bayer4 picks one per pixel, so the
        // slow change of colour shows no bands. At row 98, t is 128 and the steps run from 112 to
        // 142.
        for (int b = 0; b < 16; ++b)
            shades[b] = Mix(Hex(0x050a1e), Hex(0x1e2e5c), t + (b - 8) * 2).px();
        std::uint32_t* row = &img.at(0, y);
        for (int x = 0; x < w; ++x)
            row[x] = shades[Bayer4(x, y)];
    }
    // The moon's halo, its strength looked up by squared distance.
    constexpr int kHalo = 46;
    // One entry per squared distance below 46 * 46, which spares a square root per pixel. An index
    // of 529, 23 pixels out, holds 75, half the strength at the centre. The test on d2 below keeps
    // the corners of the square from reading past the table.
    std::vector<std::uint8_t> halo(kHalo * kHalo);
    for (int d2 = 0; d2 < kHalo * kHalo; ++d2)
        halo[std::size_t(d2)] = std::uint8_t((1.0f - std::sqrt(float(d2)) / kHalo) * 150.0f);
    for (int y = std::max(0, int(moonY) - kHalo); y <= int(moonY) + kHalo; ++y)
        for (int x = std::max(0, int(moonX) - kHalo); x <= std::min(w - 1, int(moonX) + kHalo);
             ++x) {
            int dx = x - int(moonX), dy = y - int(moonY), d2 = dx * dx + dy * dy;
            if (d2 < kHalo * kHalo) Blend(img, x, y, Hex(0x4a5c8a, halo[std::size_t(d2)]));
        }
    // Stars.
    for (int i = 0; i < 150; ++i) {
        // Scales the hashes to the width and to the sky less its last 20 rows, so that no star
        // sits right on the horizon.
        int x = Hash8(i, 0, 91) * w / 256, y = Hash8(i, 1, 91) * (horizon - 20) / 256;
        Blend(img, x, y, Hex(0xffffff, 110 + (i & 3) * 40));
    }
    // Sea: darker with depth, wave lines shorter and closer near the horizon, and the
    // moon's broken path on the water.
    for (int y = horizon; y < h; ++y) {
        const int row = y - horizon, t = row * 256 / (h - horizon);
        const Col water = Mix(Hex(0x16264e), Hex(0x040814), t);
        FillRect(img, 0, y, w, 1, water);
        // Both grow with the distance from the horizon. At row 64 the gap is 8 and a wave 12
        // pixels long; 64 divides by 8, so that row has waves, while row 60, also with a gap of 8,
        // has none.
        const int gap = 3 + row / 12, seg = 4 + row / 8;
        if (row % gap == 0)
            for (int x = 0; x < w; x += seg)
                if (Hash8(x / seg, y, 5) > 150)
                    FillRect(img, x, y, seg, 1, Mix(water, Hex(0x3a5a9a), 130));
        if (row % 2 == 0) {
            // The path weakens, widens and breaks up towards the viewer: from the horizon to row
            // 120 the mix drops from 200 to 80, the half width grows from 6 to 36 and the hash
            // threshold rises from 110 to 170. It is drawn after the waves so that it lies on top
            // of them.
            const Col glint = Mix(water, Hex(0xfff0c0), 200 - std::min(row, 120));
            const int spread = 6 + row / 4;
            for (int x = int(moonX) - spread; x < int(moonX) + spread; x += 3)
                if (Hash8(x / 3, y, 7) > 110 + row / 2) FillRect(img, x, y, 3, 1, glint);
        }
    }
    // Twinkling bigger stars.
    const int stars[][2] = {{20, 30}, {60, 18},   {88, 52}, {164, 24},
                            {36, 96}, {150, 120}, {12, 150}};
    for (const auto& s : stars)
        Sparkle(img, s[0], s[1], 2, Hex(0xe8f0ff));
    // The moon with a few craters.
    Disc(img, moonX, moonY, moonR, Hex(0xfff6d8));
    Disc(img, moonX + 4.0f, moonY + 3.0f, 3.0f, Hex(0xe8dcb4));
    Disc(img, moonX - 5.0f, moonY - 4.0f, 2.2f, Hex(0xece2c0));
    Disc(img, moonX - 2.0f, moonY + 7.0f, 1.6f, Hex(0xe8dcb4));
    // The mothership's silhouette on the horizon, its lights on.
    const Col hull = Hex(0x070b16);
    for (int x = 18; x <= 76; ++x) {
        // The ends taper: height 1 at x = 18 and 76, rising by one per column, and 6 along the
        // middle.
        int depth = x < 22 ? x - 17 : x > 70 ? 77 - x : 6;
        for (int y = horizon - depth; y <= horizon + 1; ++y)
            Put(img, x, y, hull);
    }
    // The upper works stack without gaps: this block ends one row above the hull's deck, the next
    // ends where this one starts, and the mast stands on that.
    FillRect(img, 26, horizon - 14, 16, 8, hull);
    FillRect(img, 29, horizon - 20, 8, 6, hull);
    FillRect(img, 33, horizon - 28, 1, 8, hull);
    FillRect(img, 48, horizon - 9, 22, 2, hull);
    for (int x = 28; x <= 40; x += 3)
        Put(img, x, horizon - 11, Hex(0xffd87a));
    Put(img, 33, horizon - 28, Hex(0xff4a3a));
    Put(img, 74, horizon - 6, Hex(0x6aff8a));
}

}  // namespace

// Builds all the large backgrounds at once. The wood is painted a single time and copied, as it is
// the same under each paper; the night picture fills its own canvas.
void PaintStoryBackgrounds(ImageBank& images, const NoiseSet& noise) {
    // The three papers lie on the same desk.
    PixelImage desk(180, 320);
    PaintDesk(desk, noise);
    // Initialised from left to right, so both copies are made before desk is moved from. Moving it
    // any earlier would leave the copies without the wood, and desk must not be used after this
    // line.
    PixelImage newspaper = desk, book = desk, paper = std::move(desk), night(180, 320);
    PaintNewspaper(newspaper, noise);
    PaintBook(book, noise);
    PaintParchment(paper, noise);
    PaintNight(night);
    images.Add("BG/Newspaper", std::move(newspaper));
    images.Add("BG/Book", std::move(book));
    images.Add("BG/Paper2", std::move(paper));
    images.Add("BG/Night", std::move(night));
}

// Paints only the picture that is asked for. The name must match exactly, including case and the
// space in the person names; an unknown name adds nothing to the bank and gives the caller no sign
// of it.
void PaintStoryPicture(ImageBank& images, const NoiseSet& noise, std::string_view name) {
    PixelImage img(64, 64);
    struct RuneRow {
        const char* name;
        Rune rune;
    };
    constexpr RuneRow kRunes[4] = {{"char/MoonRune", Rune::Moon},
                                   {"char/StarRune", Rune::Star},
                                   {"char/TriangleRune", Rune::Triangle},
                                   {"char/BowRune", Rune::Bow}};
    // The values follow the field order of PersonLook, with the captain flag at the end.
    const PersonLook captain = {Hex(0xf0c090), Hex(0xd49a6c), Hex(0xeeeeee), Hex(0xa8a8b0),
                                Hex(0x22345a), Hex(0x16223c), kGoldLight,    true};
    const PersonLook diver = {Hex(0xf4c8a0), Hex(0xd8a078), Hex(0x8a4a22), Hex(0x5a2c12),
                              Hex(0x2a9a8a), Hex(0x1c6a60), Hex(0xf4f0e0), false};
    bool known = true;
    if (name == "char/Map") {
        PaintMapPicture(img, noise);
    } else if (name == "char/Box" || name == "char/BoxWithRunes") {
        PaintBox(img, name == "char/BoxWithRunes");
    } else if (name == "char/BoxOpen") {
        PaintBoxOpen(img);
    } else if (name == "char/Loading") {
        PaintLoading(img);
    } else if (name == "char/Person 1" || name == "char/Person 2") {
        PaintPerson(img, name == "char/Person 1" ? captain : diver);
    } else {
        known = false;
        for (const RuneRow& r : kRunes)
            if (name == r.name) {
                // The blank coin has to come first, because the engraving recolours gold that is
                // already there.
                Coin(img, 32.0f, 32.0f, 27.0f);
                PaintRuneCoin(img, r.rune);
                known = true;
            }
    }
    if (known) images.Add(std::string(name), std::move(img));
}

}  // namespace sd::art
