// The main menu's title and the sea chart of the world map.
#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "art/paint.h"
#include "art/painters.h"

namespace sd::art {
namespace {

// Chunky 5 x 7 letters of the game's name.
struct Glyph {
    char ch;
    // Width in cells; it must match the length of the row strings, because the painter indexes
    // them by it.
    int w;
    const char* rows[7];
};
// The array's order spells the title. The painter walks it from start to end, so a repeated letter
// would need a second entry.
constexpr Glyph kTitleGlyphs[] = {
    {'S', 5, {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'E', 5, {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'A', 5, {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', 5, {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'I', 3, {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'G', 5, {".####", "#....", "#....", "#.###", "#...#", "#...#", ".###."}},
};

void PaintTitle(PixelImage& img) {
    constexpr int kCell = 4, kGap = 4, kTop = 6;
    // Starts at minus one gap to cancel the gap added after the last letter. The 28 cells and five
    // gaps come to 28 * 4 + 20 = 132 px.
    int total = -kGap;
    for (const Glyph& g : kTitleGlyphs)
        total += g.w * kCell + kGap;
    // Letter mask first, so the shading can look at a pixel's neighbours.
    PixelImage mask(img.w, img.h);
    int x0 = (img.w - total) / 2 - 1;
    for (const Glyph& g : kTitleGlyphs) {
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < g.w; ++c)
                if (g.rows[r][c] == '#')
                    FillRect(mask, x0 + c * kCell, kTop + r * kCell, kCell, kCell, Hex(0xffffff));
        x0 += g.w * kCell + kGap;
    }
    const Col top = Hex(0xfff6b0), upper = Hex(0xffe04a), lower = Hex(0xf8b42a),
              bottom = Hex(0xe07a1c), lip = Hex(0xa84a12);
    // A separate layer, so that the outlines and the shadow follow the letters' silhouette and not
    // whatever is already in img.
    PixelImage letters(img.w, img.h);
    const int height = 7 * kCell;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            if (!Opaque(mask, x, y)) continue;
            int t = (y - kTop) * 16 / height;
            Col c = t < 6 ? upper : t < 11 ? Dither(upper, lower, (t - 6) * 3, x, y) : lower;
            if (t >= 14) c = bottom;
            // The later tests win. A stroke one cell high gets two highlight rows, one row of body
            // colour and one of lip.
            if (!Opaque(mask, x, y - 1) || !Opaque(mask, x, y - 2)) c = top;
            if (!Opaque(mask, x, y + 1)) c = lip;
            if (!Opaque(mask, x - 1, y)) c = Mix(c, top, 90);
            Put(letters, x, y, c);
        }
    // The second pass wraps the first, giving a brown line inside a navy one.
    Outline(letters, Hex(0x3a1a10));
    Outline(letters, Hex(0x12203a));
    // A soft drop shadow under the letters.
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (Opaque(letters, x - 3, y - 3)) Put(img, x, y, Hex(0x0a1424, 150));
    // Stamped after the shadow, which then shows just where it sticks out to the lower right.
    Stamp(img, letters, 0, 0);
    // Bubbles drifting up past the name.
    const float bubbles[][3] = {{8, 38, 3.0f}, {13, 28, 2.0f}, {152, 14, 3.0f}, {156, 5, 2.0f}};
    for (const auto& b : bubbles) {
        Disc(img, b[0], b[1], b[2], Hex(0x9cdcff, 70));
        Ring(img, b[0], b[1], b[2] - 1.0f, b[2], Hex(0xd8f4ff, 220));
        Put(img, int(b[0] - b[2] * 0.5f), int(b[1] - b[2] * 0.5f), Hex(0xffffff));
    }
}

// Tiny 3 x 5 digits for the chart's spot numbers.
constexpr const char* kDigits[6][5] = {
    {".#.", "##.", ".#.", ".#.", "###"}, {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."}, {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "##.", "..#", "##."}, {".##", "#..", "##.", "#.#", ".#."},
};

// d is an index from 0 to 5, unchecked, and the table begins with the figure 1, so d = 0 draws
// "1". At scale 2 a digit covers 6 x 10 px.
void Digit(PixelImage& img, int d, int x, int y, int scale, Col c) {
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
            if (kDigits[d][r][k] == '#')
                FillRect(img, x + k * scale, y + r * scale, scale, scale, c);
}

// Land on the chart: soft circles, their coasts roughened by noise.
float LandValue(const NoiseSet& noise, int x, int y) {
    struct Blob {
        float x, y, r;
    };
    // Five centres lie off the 180 x 240 chart, so those circles show as coasts along its edges;
    // the last is a small island.
    constexpr Blob kLand[] = {{-24, 10, 66},  {70, -34, 48},  {214, 122, 64},
                              {-18, 200, 58}, {200, 262, 64}, {98, 150, 11}};
    // The largest r minus distance over the circles merges them into one shape: positive on land,
    // zero at the coast, negative at sea. At (98, 150) the island gives 11.
    float best = -1e9f;
    for (const Blob& b : kLand) {
        float dx = float(x) - b.x, dy = float(y) - b.y;
        best = std::max(best, b.r - std::sqrt(dx * dx + dy * dy));
    }
    return best + float(noise.Big(x, y) - 128) * 0.11f;
}

void PaintWorldMap(PixelImage& img, const NoiseSet& noise) {
    const int w = img.w, h = img.h;
    const Col parchment = Hex(0xeedcaa), stain = Hex(0xd8c088), edge = Hex(0xa8804c);
    const Col seaTop = Hex(0xdcd8b0), seaDeep = Hex(0x9cab9c);
    const Col land = Hex(0xd8bc80), landHatch = Hex(0xc4a468), coast = Hex(0x6a4a28),
              contour = Hex(0x9a8a6a);
    // Land is smooth at this scale: work it out every 4 px and interpolate.
    constexpr int kStep = 4;
    // Interpolation reads the next column and row as well, so the grid needs them past the last
    // pixel, even when a side is no multiple of 4.
    const int gw = w / kStep + 2, gh = h / kStep + 2;
    std::vector<float> grid(std::size_t(gw) * gh);
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx)
            grid[std::size_t(gy) * gw + gx] = LandValue(noise, gx * kStep, gy * kStep);
    // Same interpolation as in the pixel loop, but for single points; the clamp keeps its four
    // reads inside the grid.
    auto landAt = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        int gx = x / kStep, gy = y / kStep;
        float fx = float(x % kStep) / kStep, fy = float(y % kStep) / kStep;
        const float* r0 = &grid[std::size_t(gy) * gw + gx];
        const float* r1 = r0 + gw;
        float top = r0[0] + (r0[1] - r0[0]) * fx, bot = r1[0] + (r1[1] - r1[0]) * fx;
        return top + (bot - top) * fy;
    };
    for (int y = 0; y < h; ++y) {
        // Sea: deeper toward the bottom, where the later dives lie; dithered shades per row.
        Col sea[16];
        // Sixteen bands down the chart, each with sixteen shades for the Bayer pattern to pick
        // from. At y = 120, t is 8 and the weights run from 104 to 119; the next band starts at
        // 118, so the overlap hides the seam.
        const int t = y * 16 / h;
        for (int k = 0; k < 16; ++k)
            sea[k] = Mix(Mix(parchment, seaTop, 200), seaDeep, t * 14 + k - 8);
        const int gy = y / kStep;
        const float fy = float(y % kStep) / kStep;
        const float* r0 = &grid[std::size_t(gy) * gw];
        const float* r1 = r0 + gw;
        std::uint32_t* row = &img.at(0, y);
        int st = 0;
        for (int x = 0; x < w; ++x) {
            const int gx = x / kStep;
            const float a = r0[gx], b = r0[gx + 1], cc = r1[gx], d = r1[gx + 1];
            // Open sea and inland cells need no interpolation: only coasts do.
            float lv;
            // An interpolated value stays between its corners, so these cells cannot reach the
            // contour (-4 to -3) or the coast (0 to 1.2). If those ranges are widened, the limits
            // -5 and 2 must move too.
            if (std::max(std::max(a, b), std::max(cc, d)) < -5.0f) {
                lv = -10.0f;
            } else if (std::min(std::min(a, b), std::min(cc, d)) > 2.0f) {
                lv = 10.0f;
            } else {
                const float fx = float(x % kStep) / kStep;
                const float top = a + (b - a) * fx;
                lv = top + (cc + (d - cc) * fx - top) * fy;
            }
            Col c;
            if (lv > 0) {
                c = ((x + y) % 4 == 0) ? landHatch : land;
                if (lv < 1.2f) c = coast;
            } else {
                c = sea[Bayer4(x, y)];
                if (lv > -4.0f && lv < -3.0f && ((x + y) & 1)) c = contour;
            }
            // Broad stains, sampled every other pixel.
            if ((x & 1) == 0) st = noise.Big(x + 100, (y & ~1) + 7);
            // Odd columns reuse the sample from the pixel to their left. The stain fades in from
            // the threshold: 171 mixes by 3, 200 by 90.
            if (st > 170) c = Mix(c, stain, (st - 170) * 3);
            // Darkened, worn edges.
            int border = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            // The dither weight falls from 16 at the very edge to 8 at five pixels in and 1 at
            // nine.
            if (border < 10) c = Dither(c, Mix(c, edge, 150), (10 - border) * 16 / 10, x, y);
            row[x] = c.px();
        }
    }
    // Little wave marks on open water.
    for (int i = 0; i < 22; ++i) {
        int x = 14 + Hash8(i, 1, 17) * (w - 28) / 256, y = 14 + Hash8(i, 2, 17) * (h - 28) / 256;
        // Marks with either end near land are dropped and not moved, so fewer than 22 may appear.
        if (landAt(x, y) > -8.0f || landAt(x + 4, y) > -8.0f) continue;
        Col c = Hex(0x7a8a7c);
        Put(img, x, y + 1, c);
        Put(img, x + 1, y, c);
        Put(img, x + 2, y + 1, c);
        Put(img, x + 3, y, c);
    }
    // Compass rose.
    const Col ink = Hex(0x5a3a1e), red = Hex(0xa83224);
    const int cx = 150, cy = 30;
    for (int i = -9; i <= 9; ++i) {
        Put(img, cx + i, cy, ink);
        Put(img, cx, cy + i, i < 0 ? red : ink);
    }
    // Arrowheads widening from the north and south tips; the 9 must match the arm length above.
    for (int i = 1; i <= 3; ++i) {
        Put(img, cx - i, cy - 9 + i * 2, red);
        Put(img, cx + i, cy - 9 + i * 2, red);
        Put(img, cx - i, cy + 9 - i * 2, ink);
        Put(img, cx + i, cy + 9 - i * 2, ink);
    }
    Ring(img, float(cx) + 0.5f, float(cy) + 0.5f, 5.0f, 6.0f, ink);
    // "N" above the rose.
    Ascii(img, cx - 1, cy - 16, {"#..#", "##.#", "#.##", "#..#", "#..#"}, {{'#', ink}});
    // The route from dive to dive, dashed.
    for (int i = 0; i + 1 < 6; ++i) {
        const MapSpot& a = kWorldMapSpots[i];
        const MapSpot& b = kWorldMapSpots[i + 1];
        int steps = int(std::hypot(float(b.x - a.x), float(b.y - a.y)));
        // Leaves 9 px free at both ends for the spots' 8 px discs, and draws three pixels on,
        // three off. For spots 18 px or less apart the loop never runs, so steps is not zero in
        // the division.
        for (int s = 9; s < steps - 9; ++s)
            if ((s / 3) % 2 == 0) {
                int x = a.x + (b.x - a.x) * s / steps, y = a.y + (b.y - a.y) * s / steps;
                Put(img, x, y, red);
            }
    }
    // The six dive spots, numbered.
    for (int i = 0; i < 6; ++i) {
        const MapSpot& s = kWorldMapSpots[i];
        float fx = float(s.x) + 0.5f, fy = float(s.y) + 0.5f;
        Disc(img, fx + 1.0f, fy + 1.0f, 8.0f, Hex(0x3a2410, 90));
        Disc(img, fx, fy, 8.0f, Hex(0xf6ead0));
        Ring(img, fx, fy, 6.0f, 8.0f, red);
        // The digit comes last, inside the ring's inner radius of 6.
        Digit(img, i, s.x - 2, s.y - 4, 2, ink);
    }
    // A double frame.
    FrameRect(img, 3, 3, w - 6, h - 6, ink);
    FrameRect(img, 5, 5, w - 10, h - 10, Mix(ink, parchment, 110));
}

}  // namespace

void PaintMenus(ImageBank& images) {
    PixelImage title(160, 48);
    PaintTitle(title);
    images.Add("ui/title", std::move(title));
}

// The land, compass and frame are laid out in pixels of this 180 x 240 canvas, so resizing it
// means moving them too.
void PaintSeaChart(ImageBank& images, const NoiseSet& noise) {
    PixelImage chart(180, 240);
    PaintWorldMap(chart, noise);
    images.Add(kSeaChartName, std::move(chart));
}

}  // namespace sd::art
