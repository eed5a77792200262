// The SDL backend's off-screen path: what lands on the pixels, the frame fingerprint that lets
// an unchanged frame go undrawn, the PNG writer, and where a pointer lands in a letterboxed
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/draw_list.h"
#include "platform/render/draw_list_hash.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/pixel_runs.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/soft_blend.h"
#include "platform/sdl/soft_triangles.h"
#include "platform/sdl/software_canvas.h"
#include "platform/sdl/texture_cache.h"

namespace sd {
namespace {

struct Rgb {
    int r, g, b;
};
Rgb ToRgb(std::uint32_t argb) {
    return {int(argb >> 16 & 255), int(argb >> 8 & 255), int(argb & 255)};
}

// A tiny world: a camera at the origin (the default view, 60 canvas px per unit) and a 2 x 2
// unit sprite in the middle of the canvas.
struct SmallWorld {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 1};
    ImageId red, blue;
    std::function<void(Scene&)> extra;

    SmallWorld() {
        red = engine.images.Add("red", PixelImage(16, 16, Rgba(220, 30, 30)));
        blue = engine.images.Add("blue", PixelImage(16, 16, Rgba(30, 30, 220)));
    }
    SpriteRenderer& AddSprite(Scene& s, ImageId img, int layer, Vec3 at = {}) {
        GameObject& o = s.Create("sprite");
        o.localPosition = at;
        auto& r = o.Add<SpriteRenderer>();
        r.sprite = {img};
        r.size = {2, 2};
        r.SetLayer(layer);
        return r;
    }
    void Build(Scene& s) {
        GameObject& cam = s.Create("camera");
        cam.Add<Camera>().background = Color::Hex(0x102030);
        if (extra) extra(s);
    }
    Scene& Load(std::function<void(Scene&)> fn) {
        extra = std::move(fn);
        engine.RegisterScene("Small", [this](Scene& s) { Build(s); });
        return engine.LoadSceneNow("Small");
    }
};

TEST(SdlRenderTest, SpriteAndUiTextLandOnTheSurface) {
    SmallWorld w;
    Scene& scene = w.Load([&](Scene& s) {
        w.AddSprite(s, w.red, kLayerDefault);
        GameObject& root = s.Create("canvas");
        auto& rr = root.Add<UiRect>();
        rr.size = {720, 1280};
        rr.pivot = {0, 0};
        GameObject& label = s.Create("label", &root);
        label.localPosition = {360, 1100, 0};
        label.Add<UiRect>().size = {600, 120};
        auto& t = label.Add<UiText>();
        t.SetText("SEADIG");
        t.fontSize = 96;
        t.color = Color::Hex(0x20e040);
    });
    SoftwareCanvas canvas(w.engine.images, w.engine.log);
    ASSERT_TRUE(canvas.ok());
    canvas.DrawScene(scene);

    Rgb mid = ToRgb(canvas.Pixel(360, 640));
    EXPECT_EQ(mid.r, 220);
    EXPECT_EQ(mid.b, 30);
    // The sprite spans one unit each way: 60 canvas pixels.
    EXPECT_EQ(ToRgb(canvas.Pixel(360 - 58, 640 + 58)).r, 220);
    Rgb outside = ToRgb(canvas.Pixel(360 - 62, 640));
    EXPECT_EQ(outside.r, 0x10);
    EXPECT_EQ(outside.b, 0x30);

    if (!canvas.hasFonts()) GTEST_SKIP() << "no font on this machine";
    int green = 0, elsewhere = 0;
    for (int y = 1040; y < 1160; ++y)
        for (int x = 60; x < 660; ++x) {
            Rgb p = ToRgb(canvas.Pixel(x, y));
            if (p.g > 150 && p.r < 100) ++green;
        }
    for (int y = 900; y < 1000; ++y)
        for (int x = 60; x < 660; ++x)
            if (ToRgb(canvas.Pixel(x, y)).g > 150) ++elsewhere;
    EXPECT_GT(green, 500);  // the letters, in their colour, inside their rectangle
    EXPECT_EQ(elsewhere, 0);
}

// In software only the part of the screen where UI items changed is drawn again, over the
// frame already there: after each change the picture matches one drawn whole, pixel for pixel,
// a line of text growing and shrinking, a panel hidden and shown, a text spilling out of its
// rectangle, over the dark of the deep.
TEST(SdlRenderTest, PartialRedrawMatchesAWholeFrame) {
    SmallWorld w;
    UiText* line = nullptr;
    UiText* spill = nullptr;
    UiImage* panel = nullptr;
    Scene& scene = w.Load([&](Scene& s) {
        w.AddSprite(s, w.red, kLayerDefault);
        GameObject& sun = s.Create("ambient");
        auto& amb = sun.Add<Light>();
        amb.kind = Light::Global;
        amb.intensity = 0.3f;
        GameObject& lamp = s.Create("lamp");
        lamp.Add<Light>().range = 4;
        GameObject& root = s.Create("canvas");
        auto& rr = root.Add<UiRect>();
        rr.size = {720, 1280};
        rr.pivot = {0, 0};
        GameObject& box = s.Create("panel", &root);
        box.localPosition = {360, 1000, 0};
        box.Add<UiRect>().size = {500, 200};
        panel = &box.Add<UiImage>();
        panel->sprite = {w.blue};
        panel->color = Color(1, 1, 1, 0.6f);
        GameObject& label = s.Create("line", &root);
        label.localPosition = {360, 1000, 0};
        label.Add<UiRect>().size = {600, 120};
        line = &label.Add<UiText>();
        line->fontSize = 40;
        line->wrap = true;
        GameObject& other = s.Create("spill", &root);
        other.localPosition = {360, 200, 0};
        other.Add<UiRect>().size = {100, 40};
        spill = &other.Add<UiText>();
        spill->fontSize = 48;
        spill->outline = true;
    });
    SoftwareCanvas canvas(w.engine.images, w.engine.log);
    ASSERT_TRUE(canvas.ok());
    w.engine.drawer = &canvas.drawer();
    struct Step {
        const char* line;
        const char* spill;
        bool panel;
    };
    const Step steps[] = {
        {"S", "STRANGE BOX FOUND", true},
        {"STRANGE BOX", "Hi", true},  // the spilling text shrinks: its old pixels must go
        {"STRANGE BOX FOUND ON THE SEA BED, read the front page of the paper", "", false},
        {"Hi", "STRANGE BOX FOUND", false},
        {"H", "Hi", false},  // both shrink, nothing else changes
    };
    int checked = 0;
    for (const Step& step : steps) {
        const std::string text = step.line;
        line->SetText(step.line);
        spill->SetText(step.spill);
        panel->gameObject().SetActive(step.panel);
        w.engine.Frame(1.0f / 60);
        SoftwareCanvas whole(w.engine.images, w.engine.log);
        ASSERT_TRUE(whole.ok());
        whole.DrawScene(scene);
        int differ = 0;
        for (int y = 0; y < 1280; y += 1)
            for (int x = 0; x < 720; x += 1)
                differ += canvas.Pixel(x, y) != whole.Pixel(x, y);
        EXPECT_EQ(differ, 0) << "after \"" << text << "\"";
        ++checked;
    }
    EXPECT_EQ(checked, 5);
    w.engine.drawer = nullptr;
}

// A one-colour blend done by hand must give SDL's own pixels for every colour, alpha and
// pixel under it, onto surfaces with and without alpha.
TEST(SdlRenderTest, ColourBlendMatchesSdlsBlitterEverywhere) {
    std::vector<std::uint32_t> src(256), want(256), got(256), under(256);
    for (int d = 0; d < 256; ++d)
        under[std::size_t(d)] = 0xff000000u | std::uint32_t(d) << 16 |
                                std::uint32_t(d ^ 0x33) << 8 | std::uint32_t(255 - d);
    // The wide rows where this processor has them, and the portable ones phones run.
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide rows" : "portable rows");
        SetWideRows(wide);
        long differ = 0;
        for (bool alpha : {true, false})
            for (std::uint32_t a = 1; a < 255; ++a)
                for (std::uint32_t c = 0; c < 256; ++c) {
                    const std::uint32_t argb = a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5a);
                    std::fill(src.begin(), src.end(), argb);
                    want = under;
                    got = under;
                    ASSERT_TRUE(SdlBlendRow(src.data(), want.data(), 256, alpha));
                    // Whole, and in rows of every length from 1 to 20 (their ends held too).
                    if (c % 2 == 0)
                        BlendColorRow(got.data(), 256, argb);
                    else
                        for (int i = 0, len = 1; i < 256; i += len, len = len % 20 + 1)
                            BlendColorRow(got.data() + i, std::min(len, 256 - i), argb);
                    const std::uint32_t mask = alpha ? 0xffffffffu : 0x00ffffffu;
                    for (int i = 0; i < 256; ++i)
                        differ += (want[std::size_t(i)] & mask) != (got[std::size_t(i)] & mask);
                }
        EXPECT_EQ(differ, 0);
    }
    SetWideRows(true);
}

// A copy blended by hand must give SDL's own pixels for every alpha, every value of every
// channel and every value under it (channels blend apart), alpha bytes included, onto
// surfaces with and without alpha, however long the rows, and however their pixels mix
// alphas.
// A copy kept as runs blends to the very pixels of the same copy as a texture, wherever the
// clip or the target's edges cut it, onto targets with and without alpha; and the texture made
// of the runs for what SDL draws itself (a fade) gives SDL's pixels of the original.
TEST(SdlRenderTest, RunsBlendAsTheirTextureDoes) {
    const int w = 61, h = 12, tw = 96, th = 40;
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t rgb =
                std::uint32_t(x * 2654435761u + std::uint32_t(y) * 40503u) & 0xffffffu;
            std::uint32_t a = std::uint32_t(x * 37 + y * 11) % 256;
            if (y == 0) a = 0;                                        // a clear row
            if (y == 1) a = 1 + a % 255;                              // all visible
            if (y == 2) a = 255;                                      // all opaque
            if (y >= 3 && (x * 7 + y * 13) % 11 < 4) a = 0;           // short gaps
            if (y >= 3 && y % 2 && x >= 20 && x < 44) a = 0;          // a long gap
            if (y == h - 1 && x > 0 && x < w - 1) a = 0;              // only its ends
            px[std::size_t(y) * w + std::size_t(x)] = a << 24 | rgb;  // clear ones coloured
        }
    PixelRuns runs;
    runs.Keep(px.data(), w, w, h);
    ASSERT_EQ(runs.w, w);
    ASSERT_EQ(runs.h, h);

    struct Case {
        const char* name;
        SDL_Rect at;
        SDL_Rect clip;  // w 0: none
        std::uint8_t alpha;
    };
    const Case cases[] = {
        {"whole", {10, 5, w, h}, {}, 255},
        {"its top left part", {3, 2, 30, 7}, {}, 255},
        {"off the left and top", {-9, -4, w, h}, {}, 255},
        {"off the right and bottom", {50, 33, w, h}, {}, 255},
        {"clipped through runs", {10, 5, w, h}, {17, 8, 23, 5}, 255},
        {"clipped to one column", {10, 5, w, h}, {41, 0, 1, th}, 255},
        {"clipped to one row", {10, 5, w, h}, {0, 9, tw, 1}, 255},
        {"clipped away", {10, 5, w, h}, {0, 0, 5, 5}, 255},
        {"faded", {10, 5, w, h}, {}, 128},
        {"faded and clipped", {-3, 20, w, h}, {4, 22, 30, 6}, 77},
    };
    SmallWorld world;
    for (bool wide : {true, false})
        for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
            SetWideRows(wide);
            SDL_Surface* target[2];
            SDL_Renderer* r[2];
            for (int i = 0; i < 2; ++i) {
                target[i] = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, format);
                ASSERT_NE(target[i], nullptr);
                r[i] = SDL_CreateSoftwareRenderer(target[i]);
                ASSERT_NE(r[i], nullptr);
            }
            SDL_Texture* tex = SDL_CreateTexture(r[0], SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, w, h);
            ASSERT_NE(tex, nullptr);
            SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_Texture* fromRuns = TextureFromRuns(r[1], runs);
            ASSERT_NE(fromRuns, nullptr);
            SdlPainter painter0(r[0], world.engine.images), painter1(r[1], world.engine.images);
            painter0.SetTarget(target[0], nullptr);
            painter1.SetTarget(target[1], nullptr);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (wide ? ", wide rows" : ", portable rows") +
                             (format == SDL_PIXELFORMAT_RGB888 ? ", no alpha" : ""));
                for (int i = 0; i < 2; ++i) {
                    auto* p = static_cast<std::uint32_t*>(target[i]->pixels);
                    for (int k = 0; k < tw * th; ++k)
                        p[k] = std::uint32_t(k) * 2246822519u;
                    SDL_RenderSetClipRect(r[i], c.clip.w > 0 ? &c.clip : nullptr);
                }
                if (c.alpha == 255) {
                    ASSERT_TRUE(painter0.BlendCopy(tex, c.at));
                    ASSERT_TRUE(painter1.BlendRuns(runs, c.at));
                } else {
                    const SDL_Rect part{0, 0, c.at.w, c.at.h};
                    SDL_SetTextureAlphaMod(tex, c.alpha);
                    SDL_SetTextureAlphaMod(fromRuns, c.alpha);
                    SDL_RenderCopy(r[0], tex, &part, &c.at);
                    SDL_RenderCopy(r[1], fromRuns, &part, &c.at);
                    SDL_RenderFlush(r[0]);
                    SDL_RenderFlush(r[1]);
                }
                const auto* a = static_cast<const std::uint32_t*>(target[0]->pixels);
                const auto* b = static_cast<const std::uint32_t*>(target[1]->pixels);
                int differ = 0, changed = 0;
                for (int k = 0; k < tw * th; ++k) {
                    differ += a[k] != b[k];
                    changed += a[k] != std::uint32_t(k) * 2246822519u;
                }
                EXPECT_EQ(differ, 0);
                // Something was drawn, unless the clip left nothing.
                EXPECT_EQ(changed == 0, std::string(c.name) == "clipped away") << changed;
            }
            SDL_DestroyTexture(tex);
            SDL_DestroyTexture(fromRuns);
            for (int i = 0; i < 2; ++i) {
                SDL_DestroyRenderer(r[i]);
                SDL_FreeSurface(target[i]);
            }
        }
    SetWideRows(true);
}

TEST(SdlRenderTest, CopyBlendMatchesSdlsBlitterEverywhere) {
    const int n = 256 * 256;
    std::vector<std::uint32_t> src(n), want(n), got(n);
    // The wide rows where this processor has them, and the portable ones phones run.
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide rows" : "portable rows");
        SetWideRows(wide);
        long differ = 0;
        for (bool alpha : {true, false})
            for (std::uint32_t a = 0; a < 256; ++a) {
                for (int i = 0; i < n; ++i) {
                    const std::uint32_t c = std::uint32_t(i) & 255, d = std::uint32_t(i) >> 8;
                    src[std::size_t(i)] = a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5a);
                    want[std::size_t(i)] = (alpha ? (d ^ 0x77) << 24 : 0xff000000u) | d << 16 |
                                           (d ^ 0x33) << 8 | (255 - d);
                }
                got = want;
                ASSERT_TRUE(SdlBlendRow(src.data(), want.data(), n, alpha));
                // In rows of every length from 1 to 20, so the ends of rows are held too.
                for (int i = 0, len = 1; i < n; i += len, len = len % 20 + 1)
                    BlendPixelsRow(got.data() + i, src.data() + i, std::min(len, n - i));
                for (int i = 0; i < n; ++i)
                    differ += want[std::size_t(i)] != got[std::size_t(i)];
            }
        // Rows that mix runs of clear, opaque and see-through pixels, some of them eight and
        // more long, starting anywhere.
        std::uint32_t seed = 7;
        auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        for (bool alpha : {true, false}) {
            for (int i = 0; i < n;) {
                const std::uint32_t kind = next() >> 30, run = 1 + (next() >> 27);
                for (std::uint32_t j = 0; j < run && i < n; ++j, ++i) {
                    const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : next() >> 24;
                    src[std::size_t(i)] = a << 24 | (next() >> 8);
                    want[std::size_t(i)] = alpha ? next() : 0xff000000u | next() >> 8;
                }
            }
            got = want;
            std::vector<std::uint32_t> under = want;
            ASSERT_TRUE(SdlBlendRow(src.data(), want.data(), n, alpha));
            for (int i = 0, len = 1; i < n; i += len, len = len % 40 + 1)
                BlendPixelsRow(got.data() + i, src.data() + i, std::min(len, n - i));
            for (int i = 0; i < n; ++i)
                differ += want[std::size_t(i)] != got[std::size_t(i)];
            // And as a rectangle of rows 61 wide, 64 apart: what lies between stays.
            want = got = under;
            for (int y = 0; y < n / 64; ++y)
                ASSERT_TRUE(SdlBlendRow(src.data() + y * 64, want.data() + y * 64, 61, alpha));
            BlendPixelsRows(got.data(), 64, src.data(), 64, 61, n / 64);
            for (int i = 0; i < n; ++i)
                differ += want[std::size_t(i)] != got[std::size_t(i)];
        }
        EXPECT_EQ(differ, 0);
    }
    SetWideRows(true);
}

// A copy SDL scales as it blends it goes through another blitter, with another sum: blended
// by hand over a copy scaled without blending, it must give SDL's own pixels for every alpha,
// every value of every channel and every value under it, alpha bytes included, onto surfaces
// with and without alpha, however long the rows.
TEST(SdlRenderTest, ScaledCopyBlendMatchesSdlsBlitterEverywhere) {
    // Each colour of a row of 256 twice across 512 columns, over 256 rows of what is below.
    const int sw = 256, dw = 512, dh = 256;
    std::vector<std::uint32_t> src(sw), under(std::size_t(dw) * dh), want, got, wide(dw);
    for (bool wideRows : {true, false}) {
        SCOPED_TRACE(wideRows ? "wide rows" : "portable rows");
        SetWideRows(wideRows);
        long differ = 0;
        for (bool alpha : {true, false})
            for (std::uint32_t a = 0; a < 256; ++a) {
                for (std::uint32_t c = 0; c < 256; ++c)
                    src[c] = a << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5a);
                for (int y = 0; y < dh; ++y)
                    for (int x = 0; x < dw; ++x) {
                        const std::uint32_t d = std::uint32_t(y ^ (x & 1) * 0x55);
                        under[std::size_t(y) * dw + std::size_t(x)] =
                            (alpha ? (d ^ 0x77) << 24 : 0xff000000u) | d << 16 | (d ^ 0x33) << 8 |
                            (255 - d);
                    }
                want = under;
                got = under;
                ASSERT_TRUE(SdlBlitScaled(src.data(), sw, 1, want.data(), dw, dh, alpha, true));
                for (int x = 0; x < dw; ++x)
                    wide[std::size_t(x)] = src[std::size_t(x / 2)];
                // In rows of every length from 1 to 20, so the ends of rows are held too.
                for (int y = 0; y < dh; ++y)
                    for (int i = 0, len = 1 + y % 20; i < dw; i += len, len = len % 20 + 1)
                        BlendScaledRow(got.data() + std::size_t(y) * dw + i, wide.data() + i,
                                       std::min(len, dw - i), alpha);
                for (std::size_t i = 0; i < got.size(); ++i)
                    differ += want[i] != got[i];
            }
        EXPECT_EQ(differ, 0);
    }
    SetWideRows(true);
}

// SDL's scaled blend takes the same source pixel for each output pixel as its scaling
// without blending, at every size a strip of terrain lands at: a copy scaled without
// blending, then blended row by row, gives the pixels of the scaled blend.
TEST(SdlRenderTest, ScaledBlendSamplesAsAPlainScaledCopy) {
    struct Size {
        int sw, sh, dw, dh;
    };
    const Size sizes[] = {{176, 16, 594, 54}, {176, 16, 660, 60}, {37, 16, 53, 13},
                          {53, 16, 37, 19},   {16, 7, 53, 24},    {1024, 16, 648, 15},
                          {5, 3, 2, 1},       {300, 1, 301, 2}};
    for (bool wideRows : {true, false})
        for (bool alpha : {true, false})
            for (const Size& z : sizes) {
                SCOPED_TRACE(std::to_string(z.sw) + "x" + std::to_string(z.sh) + " to " +
                             std::to_string(z.dw) + "x" + std::to_string(z.dh) +
                             (alpha ? " onto alpha" : " onto no alpha") +
                             (wideRows ? ", wide rows" : ", portable rows"));
                SetWideRows(wideRows);
                std::vector<std::uint32_t> src(std::size_t(z.sw) * z.sh);
                std::uint32_t seed = 12345;
                auto next = [&] { return seed = seed * 1103515245u + 12345u; };
                for (std::uint32_t& p : src) {
                    // Clear, opaque and every alpha between.
                    const std::uint32_t a = next() >> 24, pick = a % 4;
                    p = (pick == 0 ? 0u : pick == 1 ? 255u : a) << 24 | (next() >> 8);
                }
                std::vector<std::uint32_t> under(std::size_t(z.dw) * z.dh);
                for (std::uint32_t& p : under)
                    p = alpha ? next() : 0xff000000u | next() >> 8;
                std::vector<std::uint32_t> want = under, got = under, plain = under;
                ASSERT_TRUE(
                    SdlBlitScaled(src.data(), z.sw, z.sh, want.data(), z.dw, z.dh, alpha, true));
                // The scaling without blending as the terrain's copies are made: onto a
                // surface with alpha, whatever the target.
                ASSERT_TRUE(
                    SdlBlitScaled(src.data(), z.sw, z.sh, plain.data(), z.dw, z.dh, true, false));
                for (int y = 0; y < z.dh; ++y)
                    BlendScaledRow(got.data() + std::size_t(y) * z.dw,
                                   plain.data() + std::size_t(y) * z.dw, z.dw, alpha);
                long differ = 0;
                for (std::size_t i = 0; i < got.size(); ++i)
                    differ += want[i] != got[i];
                EXPECT_EQ(differ, 0);
            }
    SetWideRows(true);
}

// Textured triangles blended by hand must give the pixels SDL's software renderer gives for
// the same SDL_RenderGeometry: which pixels each covers (edges shared or not, either winding,
// partly off the surface or cut by the clip), the texel each takes, the tint and the blend,
// onto surfaces with and without alpha. Fans like a radial fill's at many sweeps, and
// triangles anywhere.
TEST(SdlRenderTest, TriangleBlendMatchesSdlsRenderer) {
    const int tw = 37, th = 29, w = 160, h = 120;
    std::uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    auto unit = [&] { return float(next() >> 8) / float(1 << 24); };
    std::vector<std::uint32_t> texels(std::size_t(tw) * th);
    for (std::uint32_t& p : texels) {
        const std::uint32_t a = next() >> 24, pick = a % 3;
        p = (next() & 0xffffff00u) | (pick == 0 ? 0u : pick == 1 ? 255u : a);
    }
    std::vector<std::vector<TriangleVertex>> cases;
    // Fans from the middle of a square, clockwise from twelve o'clock, as a radial fill's.
    for (int i = 1; i <= 40; ++i) {
        const float cx = 80.3f + float(i % 7) * 0.17f, cy = 60.6f - float(i % 5) * 0.23f,
                    half = 38.9f, sweep = 6.2831853f * float(i) / 40;
        std::vector<TriangleVertex> fan;
        auto edge = [&](float a) {
            float dx = std::sin(a), dy = -std::cos(a);
            float t = std::min(std::fabs(dx) > 1e-6f ? half / std::fabs(dx) : 1e9f,
                               std::fabs(dy) > 1e-6f ? half / std::fabs(dy) : 1e9f);
            float u = std::clamp((dx * t + half) / (2 * half), 0.0f, 1.0f),
                  v = std::clamp((dy * t + half) / (2 * half), 0.0f, 1.0f);
            return TriangleVertex{cx + dx * t, cy + dy * t, u, v};
        };
        for (int k = 0; k < 32; ++k) {
            fan.push_back({cx, cy, 0.5f, 0.5f});
            fan.push_back(edge(sweep * float(k) / 32));
            fan.push_back(edge(sweep * float(k + 1) / 32));
        }
        cases.push_back(fan);
    }
    // Triangles anywhere, of any size and winding, some off the surface, some sharing edges.
    for (int i = 0; i < 60; ++i) {
        std::vector<TriangleVertex> tris;
        for (int k = 0; k < 3 * (1 + i % 4); ++k) {
            const float u = i % 5 == 0 ? float(next() % 2) : unit(), v = unit();
            tris.push_back({-20 + unit() * 200, -20 + unit() * 160, u, v});
        }
        if (i % 3 == 0 && tris.size() >= 6) {  // the second shares an edge with the first
            tris[3] = tris[0];
            tris[4] = tris[2];
        }
        cases.push_back(tris);
    }
    const std::uint32_t tints[] = {0xffffffffu, 0x5ad17affu, 0x80c0ff80u, 0x102030ffu};
    long differ = 0, drawn = 0;
    for (bool alpha : {true, false})
        for (std::size_t c = 0; c < cases.size(); ++c)
            for (std::uint32_t tint : tints) {
                std::vector<std::uint32_t> under(std::size_t(w) * h);
                for (std::uint32_t& p : under)
                    p = alpha ? next() : 0xff000000u | next() >> 8;
                TriangleTarget to{nullptr, w, w, h, 0, 0, w, h, alpha};
                if (c % 4 == 1) to = {nullptr, w, w, h, 30, 20, 75, 61, alpha};
                std::vector<std::uint32_t> want = under, got = under;
                to.pixels = want.data();
                ASSERT_TRUE(SdlBlendTriangles(to, texels.data(), tw, th, cases[c].data(),
                                              int(cases[c].size()), tint));
                to.pixels = got.data();
                BlendTriangles(to, texels.data(), tw, th, cases[c].data(), int(cases[c].size()),
                               tint);
                for (std::size_t i = 0; i < got.size(); ++i) {
                    differ += want[i] != got[i];
                    drawn += want[i] != under[i];
                }
            }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(drawn, 100000);  // the cases really drew
}

// The dark where a lamp reaches, worked out sixteen pixels at a time where the processor has
// the wide rows, must darken every pixel as the portable rows do: every blend of the two
// light-map rows, light-map values up to full dark, rows of every length.
TEST(SdlRenderTest, LampLitDarkIsTheSameOnWideRows) {
    const int n = 4096;
    std::uint32_t seed = 3;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    std::vector<std::uint16_t> r0(n), r1(n);
    std::vector<std::uint32_t> under(n), want, got;
    long differ = 0;
    for (std::uint32_t fv = 0; fv <= 256; ++fv) {
        for (int i = 0; i < n; ++i) {
            // Whole dark values (as a row of the base dark widens to) and any in between.
            const std::uint32_t pick = next() >> 29;
            r0[std::size_t(i)] = std::uint16_t(pick == 0 ? 0 : pick == 1 ? 65280 : next() % 65281);
            r1[std::size_t(i)] = std::uint16_t(pick == 2 ? 65280 : next() % 65281);
            under[std::size_t(i)] = next();
        }
        want = got = under;
        SetWideRows(false);
        for (int i = 0, len = 1; i < n; i += len, len = len % 40 + 1)
            DarkenLitRow(want.data() + i, r0.data() + i, r1.data() + i, fv, std::min(len, n - i));
        SetWideRows(true);
        for (int i = 0, len = 1; i < n; i += len, len = len % 40 + 1)
            DarkenLitRow(got.data() + i, r0.data() + i, r1.data() + i, fv, std::min(len, n - i));
        for (int i = 0; i < n; ++i)
            differ += want[std::size_t(i)] != got[std::size_t(i)];
    }
    EXPECT_EQ(differ, 0);
}

TEST(SdlRenderTest, DarkOfTheDeepWithALampPool) {
    SmallWorld w;
    Scene& scene = w.Load([&](Scene& s) {
        w.AddSprite(s, w.red, kLayerDefault);
        w.AddSprite(s, w.blue, kLayerUI, {0, -6, 0});  // drawn over the dark
        GameObject& sun = s.Create("daylight");
        auto& g = sun.Add<Light>();
        g.kind = Light::Global;
        g.intensity = 0;
        GameObject& lamp = s.Create("lamp");
        auto& l = lamp.Add<Light>();
        l.range = 4;
        l.intensity = 1;
    });
    SoftwareCanvas canvas(w.engine.images, w.engine.log);
    ASSERT_TRUE(canvas.ok());
    canvas.DrawScene(scene);
    // At the lamp the sprite keeps its colour; far away the background goes dark.
    EXPECT_GT(ToRgb(canvas.Pixel(360, 640)).r, 200);
    Rgb far = ToRgb(canvas.Pixel(40, 100));
    EXPECT_LT(far.b, 0x30 / 4);
    // The UI layer is not darkened, even far from the lamp.
    EXPECT_EQ(ToRgb(canvas.Pixel(360, 640 + 6 * 60)).b, 220);
}

// A radial fill (the pressure gauge) sweeps clockwise from twelve o'clock: the part it has
// reached is drawn, the rest is not, at any amount and not only when full.
TEST(SdlRenderTest, RadialFillCoversItsSweepOnly) {
    constexpr float kPi = 3.14159265f;
    for (float amount : {0.25f, 0.5f, 0.66f, 0.9f}) {
        SmallWorld w;
        ImageId white = w.engine.images.Add("white", PixelImage(16, 16, Rgba(255, 255, 255)));
        Scene& scene = w.Load([&](Scene& s) {
            GameObject& root = s.Create("canvas");
            auto& rr = root.Add<UiRect>();
            rr.size = {720, 1280};
            rr.pivot = {0, 0};
            GameObject& dial = s.Create("dial", &root);
            dial.localPosition = {360, 640, 0};
            dial.Add<UiRect>().size = {200, 200};
            auto& img = dial.Add<UiImage>();
            img.sprite = {white};
            img.color = Color(0, 1, 0);
            img.fill = UiImage::Fill::Radial;
            img.SetFill(amount);
        });
        SoftwareCanvas canvas(w.engine.images, w.engine.log);
        ASSERT_TRUE(canvas.ok());
        canvas.DrawScene(scene);
        auto at = [&](float turn) {
            float a = turn * 2 * kPi;
            return ToRgb(canvas.Pixel(int(360 + 70 * std::sin(a)), int(640 - 70 * std::cos(a))));
        };
        EXPECT_GT(at(0.05f).g, 200) << amount << " at the start of the sweep";
        EXPECT_GT(at(amount - 0.05f).g, 200) << amount << " just before its end";
        EXPECT_EQ(at(amount + 0.05f).g, 0x20) << amount << " just past its end";
    }
}

// The terrain is drawn from a cache: it must follow a change, and a new scene whose terrain
// happens to count the same version must not show the old one's.
TEST(SdlRenderTest, TerrainCacheFollowsChangesAndSceneSwitches) {
    SmallWorld w;
    SpriteRenderer* block = nullptr;
    w.engine.RegisterScene("A", [&](Scene& s) {
        w.Build(s);
        block = &w.AddSprite(s, w.red, kLayerTerrain);
    });
    w.engine.RegisterScene("B", [&](Scene& s) {
        w.Build(s);
        w.AddSprite(s, w.blue, kLayerTerrain);
    });
    SoftwareCanvas canvas(w.engine.images, w.engine.log);
    ASSERT_TRUE(canvas.ok());
    w.engine.drawer = &canvas.drawer();

    w.engine.LoadSceneNow("A");
    w.engine.Frame(1.0f / 60);
    EXPECT_EQ(ToRgb(canvas.Pixel(360, 640)).r, 220);

    block->SetColor(Color(0, 1, 0));  // a block changes its look
    w.engine.Frame(1.0f / 60);
    Rgb changed = ToRgb(canvas.Pixel(360, 640));
    EXPECT_EQ(changed.r, 0);
    EXPECT_GT(changed.g, 0);

    std::uint64_t versionA = w.engine.activeScene()->terrainVersion;
    w.engine.LoadSceneNow("B");
    w.engine.activeScene()->terrainVersion = versionA;
    w.engine.Frame(1.0f / 60);
    EXPECT_EQ(ToRgb(canvas.Pixel(360, 640)).b, 220);
    w.engine.drawer = nullptr;
}

// A picture of one colour, or whose columns (or rows) are all alike, scaled and tinted, looks
// as one with a single other pixel does away from that pixel (on screen by hand, larger than a
// tile, and into a strip of terrain, where SDL blends it), and on screen it holds no copy of
// its pixels past a tile's worth along the way it repeats.
TEST(SdlRenderTest, RepeatingPictureLooksAsACopyWouldWithoutOne) {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 1};
    struct Picture {
        const char* name;
        int dr, dg;        // how red and green change down the rows and across the columns
        std::size_t kept;  // most the scaled copies hold for the largest case, 240 x 240
    };
    const Picture pictures[] = {{"one colour", 0, 0, 256},
                                {"columns alike", 9, 0, TextureBytes(128, 240) + 256},
                                {"rows alike", 0, 9, TextureBytes(240, 128) + 256}};
    struct Case {
        const char* name;
        float size;  // world units, 60 output pixels each
        Color tint;
        bool terrain, flip;
    };
    const Case cases[] = {{"opaque tint", 2, Color(0.5f, 1, 1, 1), false, false},
                          {"see-through", 2, Color(1, 0.8f, 1, 0.5f), false, false},
                          {"past a tile", 4, Color(1, 1, 1, 0.6f), false, false},
                          {"past a tile, mirrored", 4, Color(1, 1, 1, 1), false, true},
                          {"terrain strip", 2, Color(1, 1, 1, 0.5f), true, false}};
    for (const Picture& pic : pictures) {
        auto paint = [&](bool marked) {
            PixelImage img(16, 16, Rgba(0, 0, 0));
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    img.at(x, y) = Rgba(60 + pic.dr * y, 40 + pic.dg * x, 90, 230);
            if (marked) img.at(0, 0) = Rgba(10, 250, 10);
            return img;
        };
        const ImageId plain = engine.images.Add(std::string(pic.name), paint(false));
        const ImageId odd = engine.images.Add(std::string(pic.name) + " marked", paint(true));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pic.name) + ", " + c.name);
            std::vector<std::uint32_t> seen[2];
            for (int k = 0; k < 2; ++k) {
                SoftwareCanvas canvas(engine.images, engine.log);
                ASSERT_TRUE(canvas.ok());
                DrawList list;
                list.hasCamera = true;
                const DrawSprite sprite{{k ? odd : plain},
                                        {-c.size / 2, -c.size / 2, c.size, c.size},
                                        c.tint,
                                        c.flip,
                                        c.terrain ? int(kLayerTerrain) : int(kLayerDefault),
                                        0};
                (c.terrain ? list.terrain : list.sprites).push_back(sprite);
                list.terrainRebuilt = c.terrain;
                list.terrainVersion = 1;
                canvas.Render(list);
                // Inside the picture, clear of the source's first row and column (its last
                // column when mirrored).
                const int half = int(c.size * 30), cell = int(c.size * 60 / 16) + 1;
                const int x0 = 360 - half + (c.flip ? 1 : cell),
                          x1 = 360 + half - (c.flip ? cell : 1);
                for (int y = 640 - half + cell; y < 640 + half - 1; y += 3)
                    for (int x = x0; x < x1; x += 3)
                        seen[k].push_back(canvas.Pixel(x, y));
                if (k == 0 && !c.terrain && c.size == 4) {
                    for (const DrawCacheUse& u : canvas.CacheUses())
                        if (std::string(u.name) == "scaled copies") {
                            EXPECT_LE(u.bytes, pic.kept);
                        }
                }
            }
            ASSERT_EQ(seen[0].size(), seen[1].size());
            long differ = 0;
            for (std::size_t i = 0; i < seen[0].size(); ++i)
                differ += seen[0][i] != seen[1][i];
            EXPECT_EQ(differ, 0) << "of " << seen[0].size();
            EXPECT_NE(seen[0].front(), 0u);
        }
    }
}

// A counter's value or a zoom's size that only one frame draws leaves the caches within a few
// frames; what two frames drew stays for the half second.
TEST(SdlRenderTest, WhatOneFrameDrewGoesSoon) {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 1};
    PixelImage picture(32, 32, Rgba(200, 100, 60));
    picture.at(3, 3) = Rgba(0, 0, 0);
    const ImageId pic = engine.images.Add("picture", std::move(picture));
    auto held = [&](int framesPerValue) {
        SoftwareCanvas canvas(engine.images, engine.log);
        EXPECT_TRUE(canvas.ok());
        std::vector<std::string> words(60);
        for (int frame = 0; frame < 60; ++frame) {
            const int value = frame / framesPerValue;
            DrawList list;
            list.hasCamera = true;
            const float size = 2 + float(value) / 30;  // two pixels more across each time
            list.sprites.push_back({{pic},
                                    {-size / 2, -size / 2, size, size},
                                    Color(1, 1, 1, 0.8f),
                                    false,
                                    kLayerDefault,
                                    0});
            words[std::size_t(frame)] = "Depth " + std::to_string(value);
            list.texts.push_back(
                {words[std::size_t(frame)], {0, 4}, 1.0f, Color::White(), kLayerDefault, 0});
            canvas.Render(list);
        }
        std::size_t scaled = 0, texts = 0;
        for (const DrawCacheUse& u : canvas.CacheUses()) {
            if (std::string(u.name) == "scaled copies") scaled = u.bytes;
            if (std::string(u.name) == "texts") texts = u.bytes;
        }
        return std::make_pair(scaled, canvas.hasFonts() ? texts : std::size_t(0));
    };
    const auto once = held(1), twice = held(2);
    // The last frame's and the two before it; fifteen values.
    EXPECT_LE(once.first, 3 * TextureBytes(240, 240)) << "scaled copies";
    EXPECT_GE(twice.first, 10 * TextureBytes(150, 150)) << "scaled copies";
    EXPECT_LT(once.second * 3, twice.second + (twice.second == 0 ? 1 : 0)) << "texts";
}

// A counter on the screen that changes every few frames keeps its current value and the last
// one, not half a second of values it will not show again.
TEST(SdlRenderTest, ACountersOldValuesGoOnceReplaced) {
    SmallWorld w;
    UiText* counter = nullptr;
    UiText* still = nullptr;
    w.Load([&](Scene& s) {
        GameObject& root = s.Create("canvas");
        auto& rr = root.Add<UiRect>();
        rr.size = {720, 1280};
        rr.pivot = {0, 0};
        GameObject& a = s.Create("depth", &root);
        a.localPosition = {360, 1100, 0};
        a.Add<UiRect>().size = {400, 60};
        counter = &a.Add<UiText>();
        counter->fontSize = 40;
        counter->outline = true;
        GameObject& b = s.Create("title", &root);
        b.localPosition = {360, 200, 0};
        b.Add<UiRect>().size = {400, 60};
        still = &b.Add<UiText>();
        still->fontSize = 40;
        still->SetText("Money");
    });
    SoftwareCanvas canvas(w.engine.images, w.engine.log);
    ASSERT_TRUE(canvas.ok());
    if (!canvas.hasFonts()) GTEST_SKIP() << "no fonts";
    w.engine.drawer = &canvas.drawer();
    auto texts = [&] {
        for (const DrawCacheUse& u : canvas.CacheUses())
            if (std::string(u.name) == "texts") return u.bytes;
        return std::size_t(0);
    };
    const float dt = 1.0f / 60;
    std::size_t one = 0, most = 0;
    for (int frame = 0; frame < 40; ++frame) {
        counter->SetText("Depth " + std::to_string(100 + frame / 3));  // three frames each
        w.engine.Step(dt, dt, true);
        if (frame == 0) one = texts();
        most = std::max(most, texts());
    }
    ASSERT_GT(one, 0u);
    // The title and at most three of the counter's values (the one shown, the one before it,
    // the one before that in its last frame).
    EXPECT_LE(most, one + 3 * (one / 2) + one / 4) << "one " << one;
}

// Terrain out of view for half a second (a cutscene over the level) leaves the cache, and is
// drawn again, the same, once back in view; a screen away, its copies at the output's width go
// at once, and more than a view away, its strips too.
TEST(SdlRenderTest, TerrainLongOutOfViewLeavesTheCache) {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 1};
    const ImageId red = engine.images.Add("red", PixelImage(16, 16, Rgba(220, 30, 30)));
    SoftwareCanvas canvas(engine.images, engine.log);
    ASSERT_TRUE(canvas.ok());
    DrawList level;
    level.hasCamera = true;
    level.terrainRebuilt = true;
    level.terrainVersion = 1;
    for (int y = 0; y < 130; ++y)
        for (int x = -5; x <= 5; ++x)
            level.terrain.push_back({{red},
                                     {float(x) - 0.5f, -float(y), 1, 1},
                                     Color::White(),
                                     false,
                                     kLayerTerrain,
                                     0});
    auto terrainBytes = [&] {
        for (const DrawCacheUse& u : canvas.CacheUses())
            if (std::string(u.name) == "terrain") return u.bytes;
        return std::size_t(0);
    };
    canvas.Render(level);
    const std::uint32_t shown = canvas.Pixel(360, 900);
    const std::size_t held = terrainBytes();
    level.terrainRebuilt = false;
    DrawList cutscene;
    cutscene.clear = Color(0, 0, 1);
    for (int frame = 0; frame < 10; ++frame)
        canvas.Render(cutscene);
    EXPECT_EQ(terrainBytes(), held) << "a moment away keeps it";
    for (int frame = 0; frame <= SdlPainter::kStaleFrames; ++frame)
        canvas.Render(cutscene);
    // What stays is the one strip's worth of room the copies are scaled in.
    EXPECT_LE(terrainBytes() * 4, held);
    canvas.Render(level);
    EXPECT_EQ(canvas.Pixel(360, 900), shown);
    EXPECT_EQ(terrainBytes(), held);
    // A screen further down, at once: the strips just left keep their own pixels, but not
    // their copies at the output's width, a few times as large.
    level.cameraPos = {0, -25};
    canvas.Render(level);
    EXPECT_EQ(canvas.Pixel(360, 900), shown);
    SoftwareCanvas fresh(engine.images, engine.log);
    ASSERT_TRUE(fresh.ok());
    level.terrainRebuilt = true;
    fresh.Render(level);
    std::size_t alone = 0;
    for (const DrawCacheUse& u : fresh.CacheUses())
        if (std::string(u.name) == "terrain") alone = u.bytes;
    EXPECT_LE(terrainBytes(), alone + held / 2) << "as much as the new view alone holds, " << alone;
    // Further down than a view's height from both views before: their strips go at once.
    level.terrainRebuilt = false;
    level.cameraPos = {0, -100};
    canvas.Render(level);
    SoftwareCanvas deep(engine.images, engine.log);
    ASSERT_TRUE(deep.ok());
    level.terrainRebuilt = true;
    deep.Render(level);
    std::size_t deepAlone = 0;
    for (const DrawCacheUse& u : deep.CacheUses())
        if (std::string(u.name) == "terrain") deepAlone = u.bytes;
    EXPECT_EQ(deep.Pixel(360, 900), canvas.Pixel(360, 900));
    EXPECT_LE(terrainBytes(), deepAlone + held / 8) << "the deep view alone holds " << deepAlone;
}

// A scene's pictures, texts and strips leave the caches with it: what the next scene's first
// frame does not draw is gone after that frame, not half a second later.
TEST(SdlRenderTest, TheOldScenesCopiesGoWithItsFirstFrameAfter) {
    SmallWorld w;
    PixelImage checks(16, 16, Rgba(220, 30, 30));
    for (int y = 0; y < 16; ++y)
        for (int x = (y & 1); x < 16; x += 2)
            checks.at(x, y) = Rgba(240, 240, 200);
    const ImageId checked = w.engine.images.Add("checks", std::move(checks));
    w.engine.RegisterScene("Level", [&](Scene& s) {
        w.Build(s);
        for (int k = 0; k < 4; ++k)
            w.AddSprite(s, checked, kLayerDefault, {float(k) - 1.5f, -3, 0}).flipX = k % 2;
    });
    w.engine.RegisterScene("Cutscene", [&](Scene& s) {
        w.Build(s);
        w.AddSprite(s, w.blue, kLayerDefault, {0, 3, 0});
    });
    SoftwareCanvas canvas(w.engine.images, w.engine.log);
    ASSERT_TRUE(canvas.ok());
    auto held = [&](const char* name) {
        for (const DrawCacheUse& u : canvas.CacheUses())
            if (std::string(u.name) == name) return u.bytes;
        return std::size_t(0);
    };
    w.engine.drawer = &canvas.drawer();
    const float dt = 1.0f / 60;
    w.engine.LoadSceneNow("Level");
    for (int frame = 0; frame < 3; ++frame)
        w.engine.Step(dt, dt, true);
    ASSERT_GE(held("scaled copies"), 2 * TextureBytes(120, 120));
    w.engine.LoadSceneNow("Cutscene");
    w.engine.Step(dt, dt, true);
    // The cutscene's own picture is one colour: no copy of pixels at all.
    EXPECT_LT(held("scaled copies"), TextureBytes(120, 120));
    EXPECT_EQ(canvas.Pixel(360, 460), canvas.Pixel(380, 470));
}

// What the game lets go anywhere, not only in the draw caches (a level's parts, its lists),
// goes back to the system within a second or so of drawn frames, even on a screen that stays
// still: pages glibc would otherwise keep inside the heap.
TEST(SdlRenderTest, FreedPagesGoBackWhileTheScreenStaysStill) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's own heap only";
#else
    auto residentKiB = [] {
        long pages = 0, resident = 0;
        std::FILE* f = std::fopen("/proc/self/statm", "r");
        if (!f) return -1L;
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
        std::fclose(f);
        return resident * 4;
    };
    if (residentKiB() < 0) GTEST_SKIP() << "no /proc/self/statm";
    SmallWorld w;
    SpriteRenderer* sprite = nullptr;
    Scene& scene = w.Load([&](Scene& s) { sprite = &w.AddSprite(s, w.red, kLayerDefault); });
    SoftwareCanvas canvas(w.engine.images, w.engine.log);
    ASSERT_TRUE(canvas.ok());
    canvas.drawer().Draw(scene);
    // 8 MiB of parts with small ones between them that stay, so the heap cannot shrink from
    // its top: only pages inside it can go back.
    std::vector<std::unique_ptr<char[]>> big, small;
    long sum = 0;
    for (int i = 0; i < 512; ++i) {
        big.emplace_back(new char[16384]);
        std::memset(big.back().get(), 1 + i % 100, 16384);
        small.emplace_back(new char[48]);
        sum += big.back()[100];
    }
    EXPECT_GT(sum, 0);
    const long held = residentKiB();
    big.clear();
    for (int frame = 0; frame < 61; ++frame)
        canvas.drawer().Draw(scene);
    EXPECT_LT(residentKiB(), held - 4096) << "KiB resident, of " << held;
    // The same room used again and let go again, while every frame is drawn and presented
    // (the heap's count of free bytes ends where it was): its pages go back once more.
    for (int i = 0; i < 512; ++i) {
        big.emplace_back(new char[16384]);
        std::memset(big.back().get(), 1 + i % 100, 16384);
    }
    const long again = residentKiB();
    big.clear();
    for (int frame = 0; frame < 61; ++frame) {
        sprite->gameObject().localPosition.x = float(frame % 2) * 0.5f;
        canvas.drawer().Draw(scene);
        canvas.TakeDrawn();  // as a window presents it
    }
    EXPECT_LT(residentKiB(), again - 4096) << "KiB resident, of " << again;
#endif
}

// A long session shows far more different pictures, texts and terrain than fit in memory: each
// draw cache stays within its byte budget, frame after frame, while still being used, and what
// it draws after evicting stays right.
TEST(SdlRenderTest, DrawCachesStayWithinTheirBudgets) {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 1};
    ImageId red = engine.images.Add("red", PixelImage(16, 16, Rgba(220, 30, 30)));
    // An atlas whose every little part is drawn once: what is known of each source rectangle
    // is kept per rectangle.
    PixelImage atlasPixels(64, 64, Rgba(30, 200, 30));
    for (int i = 0; i < 64; ++i)
        atlasPixels.at(i, i) = Rgba(30, 30, 200, 128);
    ImageId atlas = engine.images.Add("atlas", std::move(atlasPixels));
    // And pictures never drawn before, three each frame, as a long story shows them, more
    // than the caches hold in the half second they keep what is not drawn (not of one
    // colour, which is drawn as a fill without a copy).
    std::vector<ImageId> pictures;
    for (int i = 0; i < 600; ++i) {
        PixelImage picture(128, 128, Rgba(i % 256, 100, 100));
        picture.at(64, 64) = Rgba(255, 255, 255);
        pictures.push_back(engine.images.Add("picture" + std::to_string(i), std::move(picture)));
    }
    SoftwareCanvas canvas(engine.images, engine.log);
    ASSERT_TRUE(canvas.ok());
    ASSERT_EQ(canvas.CacheUses().size(), 5u);

    // A shaft of terrain 320 cells deep, 11 across, that the camera passes down through, and
    // on each row a cell far out of view: strips wide enough to fill the budget within the
    // rows kept about the view.
    DrawList list;
    list.hasCamera = true;
    list.terrainRebuilt = true;
    list.terrainVersion = 1;
    for (int y = 0; y < 320; ++y)
        for (int x : {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 50})
            list.terrain.push_back({{red},
                                    {float(x) - 0.5f, -float(y), 1, 1},
                                    Color::White(),
                                    false,
                                    kLayerTerrain,
                                    0});
    std::vector<std::string> words(200), faded(200);
    std::vector<std::size_t> peak(5, 0);
    for (int frame = 0; frame < 200; ++frame) {
        list.cameraPos = {0, -float(frame) * 1.5f};
        // Sprites of a new size (so a new scaled copy) and texts never seen before, each frame,
        // and again the next (what only one frame draws is not kept).
        list.sprites.clear();
        list.texts.clear();
        auto add = [&](int f) {
            for (int k = 0; k < 4; ++k) {
                float size = 1 + float((f * 4 + k) % 389) / 80;
                list.sprites.push_back({{red},
                                        {list.cameraPos.x - size / 2, list.cameraPos.y, size, size},
                                        Color(1, 1, 1, 0.5f),
                                        false,
                                        kLayerDefault,
                                        k});
            }
            for (int k = 0; k < 8; ++k) {
                int part = f * 8 + k;
                list.sprites.push_back({{atlas, part % 60, part / 60 % 60, 4, 4},
                                        {list.cameraPos.x + 1, list.cameraPos.y + 1, 0.5f, 0.5f},
                                        Color::White(),
                                        false,
                                        kLayerDefault,
                                        4 + k});
            }
            for (int k = 0; k < 3; ++k)
                list.sprites.push_back(
                    {{pictures[std::size_t(f * 3 + k)]},
                     {list.cameraPos.x - 2 + float(k), list.cameraPos.y - 3, 2, 2},
                     Color::White(),
                     false,
                     kLayerDefault,
                     12});
            words[std::size_t(f)] = "Depth " + std::to_string(f * 37) + " and more words";
            list.texts.push_back(
                {words[std::size_t(f)], list.cameraPos, 1.2f, Color::White(), kLayerDefault, 0});
            // Fading in: SDL draws these from a texture made of the cached pixels, counted too.
            faded[std::size_t(f)] = "Fading " + std::to_string(f * 53) + " words";
            list.texts.push_back({faded[std::size_t(f)],
                                  {list.cameraPos.x, list.cameraPos.y - 2},
                                  1.2f,
                                  Color(1, 1, 1, 0.5f),
                                  kLayerDefault,
                                  1});
            // And one tint fading each: tinted as SDL draws it, from a texture of the copy.
            list.sprites.push_back({{pictures[std::size_t(f / 20)]},
                                    {list.cameraPos.x + 2, list.cameraPos.y - 3, 3, 3},
                                    Color(1, 1, 1, 0.3f + float(f % 7) / 10),
                                    false,
                                    kLayerDefault,
                                    13});
        };
        for (int f : {frame - 1, frame})
            if (f >= 0) add(f);
        canvas.Render(list);
        list.terrainRebuilt = false;
        std::vector<DrawCacheUse> uses = canvas.CacheUses();
        for (std::size_t i = 0; i < uses.size(); ++i) {
            EXPECT_LE(uses[i].bytes, uses[i].budget) << uses[i].name << " on frame " << frame;
            peak[i] = std::max(peak[i], uses[i].bytes);
        }
        if (HasFailure()) break;
    }
    std::vector<DrawCacheUse> uses = canvas.CacheUses();
    for (std::size_t i = 0; i < uses.size(); ++i) {
        if (!canvas.hasFonts() && std::string(uses[i].name) == "texts") continue;
        // Filled to the brim at some point, so the bound was really tested.
        EXPECT_GT(peak[i], uses[i].budget * 3 / 4) << uses[i].name;
    }
    // The terrain in view is still drawn after its strips were evicted and drawn again: the
    // camera goes back to the top.
    list.cameraPos = {0, -5};
    list.sprites.clear();
    list.texts.clear();
    canvas.Render(list);
    EXPECT_EQ(ToRgb(canvas.Pixel(360, 640)).r, 220);

    // Pictures and texts no longer shown do not stay for the rest of the session: a few
    // seconds of frames without them and their copies are gone.
    for (int frame = 0; frame < 200; ++frame)
        canvas.Render(list);
    for (const DrawCacheUse& use : canvas.CacheUses()) {
        const std::string name = use.name;
        if (name == "images" || name == "scaled copies" || name == "texts") {
            EXPECT_EQ(use.bytes, 0u) << name;
        }
    }
}

// An unchanged frame is skipped, so every change a player can see must change the fingerprint.
TEST(SdlRenderTest, FingerprintSeesEveryVisibleChange) {
    SmallWorld w;
    UiText* text = nullptr;
    UiSlider* slider = nullptr;
    UiImage* image = nullptr;
    SpriteRenderer* sprite = nullptr;
    GameObject* camera = nullptr;
    Scene& scene = w.Load([&](Scene& s) {
        camera = s.FindByName("camera");
        sprite = &w.AddSprite(s, w.red, kLayerDefault);
        GameObject& root = s.Create("canvas");
        root.Add<UiRect>().pivot = {0, 0};
        GameObject& a = s.Create("a", &root);
        a.Add<UiRect>();
        text = &a.Add<UiText>();
        text->SetText("0/5");
        GameObject& b = s.Create("b", &root);
        b.Add<UiRect>();
        slider = &b.Add<UiSlider>();
        GameObject& c = s.Create("c", &root);
        c.Add<UiRect>();
        image = &c.Add<UiImage>();
    });
    ASSERT_NE(camera, nullptr);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"text", [&] { text->SetText("1/5"); }},
        {"text colour", [&] { text->color = Color(1, 0, 0); }},
        {"slider value", [&] { slider->SetValue(0.5f); }},
        {"image fill", [&] { image->SetFill(0.25f); }},
        {"image tint alpha", [&] { image->color.a = 0.5f; }},
        {"sprite colour", [&] { sprite->SetColor(Color(0, 0, 1)); }},
        {"sprite flip", [&] { sprite->SetFlipX(true); }},
        {"picture turned about", [&] { image->gameObject().rotationY = 180; }},
        {"camera", [&] { camera->localPosition.y -= 0.01f; }},
    };
    DrawList list;
    BuildDrawList(scene, list, 0);
    std::uint64_t before = HashDrawList(list);
    BuildDrawList(scene, list, scene.terrainVersion);
    EXPECT_EQ(HashDrawList(list), before) << "the same frame twice";
    for (const Case& c : cases) {
        c.change();
        BuildDrawList(scene, list, scene.terrainVersion);
        std::uint64_t after = HashDrawList(list);
        EXPECT_NE(after, before) << c.what;
        before = after;
    }
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::uint32_t Be32(const std::vector<unsigned char>& d, std::size_t at) {
    return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 |
           std::uint32_t(d[at + 2]) << 8 | d[at + 3];
}

TEST(SdlRenderTest, PngChecksumsMatchTheirStandardValues) {
    const std::string digits = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()),
              0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(Adler32(reinterpret_cast<const std::uint8_t*>(word.data()), word.size()),
              0x11E60398u);
}

TEST(SdlRenderTest, PngFileHasSignatureSizeAndWholeChunks) {
    const int w = 37, h = 21;
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (int i = 0; i < w * h; ++i)
        px[std::size_t(i)] = 0xff000000u | std::uint32_t(i * 2654435761u >> 8);
    std::string path = ::testing::TempDir() + "sdl_render_test.png";
    std::string err;
    ASSERT_TRUE(WritePng(path, w, h, px.data(), std::size_t(w), err)) << err;
    std::vector<unsigned char> d = ReadFile(path);
    std::remove(path.c_str());
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(d.size(), 8u + 25u + 12u);
    EXPECT_TRUE(std::equal(sig, sig + 8, d.begin()));
    EXPECT_EQ(std::string(d.begin() + 12, d.begin() + 16), "IHDR");
    EXPECT_EQ(Be32(d, 16), std::uint32_t(w));
    EXPECT_EQ(Be32(d, 20), std::uint32_t(h));
    // Every chunk's length stays inside the file and its checksum holds; the last is IEND.
    std::size_t at = 8;
    std::string last;
    while (at + 12 <= d.size()) {
        std::uint32_t len = Be32(d, at);
        ASSERT_LE(at + 12 + len, d.size());
        EXPECT_EQ(Crc32(&d[at + 4], len + 4), Be32(d, at + 8 + len));
        last.assign(d.begin() + std::ptrdiff_t(at + 4), d.begin() + std::ptrdiff_t(at + 8));
        at += 12 + len;
    }
    EXPECT_EQ(at, d.size());
    EXPECT_EQ(last, "IEND");
}

TEST(SdlRenderTest, ScreenshotOfTheCurrentScene) {
    SmallWorld w;
    w.Load([&](Scene& s) { w.AddSprite(s, w.red, kLayerDefault); });
    std::string path = ::testing::TempDir() + "sdl_render_shot.png";
    std::string err;
    ASSERT_TRUE(SaveScreenshot(w.engine, path, err)) << err;
    std::vector<unsigned char> d = ReadFile(path);
    std::remove(path.c_str());
    ASSERT_GE(d.size(), 24u);
    EXPECT_EQ(Be32(d, 16), 720u);
    EXPECT_EQ(Be32(d, 20), 1280u);
}

TEST(SdlRenderTest, PointerInALetterboxedWindow) {
    struct Case {
        int winW, winH;
        Vec2 window, canvas;
    };
    const Case cases[] = {
        {720, 1280, {0, 0}, {0, 0}},  // exact fit
        {720, 1280, {719, 1279}, {719, 1279}},
        {405, 720, {202.5f, 360}, {360, 640}},  // the default window, scaled down
        {1440, 2560, {100, 200}, {50, 100}},    // scaled up
        {800, 720, {197.5f, 0}, {0, 0}},        // bars left and right
        {800, 720, {602.5f, 720}, {720, 1280}},
        {800, 720, {100, 360}, {-173.333f, 640}},  // on the left bar: off the canvas
        {720, 2000, {0, 360}, {0, 0}},             // bars above and below
        {720, 2000, {360, 1000}, {360, 640}},
        {720, 2000, {360, 100}, {360, -260}},
    };
    for (const Case& c : cases) {
        Letterbox lb = Letterbox::Fit(c.winW, c.winH);
        Vec2 got = lb.ToCanvas(c.window);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01f) << c.winW << "x" << c.winH;
        EXPECT_NEAR(got.y, c.canvas.y, 0.01f) << c.winW << "x" << c.winH;
        Vec2 back = lb.ToOutput(got);
        EXPECT_NEAR(back.x, c.window.x, 0.01f);
        EXPECT_NEAR(back.y, c.window.y, 0.01f);
    }
    // A minimised window (no size) must not divide by zero.
    Vec2 p = Letterbox::Fit(0, 0).ToCanvas({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
}  // namespace sd
