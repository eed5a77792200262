// Interface pieces. Sliced pieces keep their outline and shading inside the 4 px border, so
// the stretched middle stays one flat colour. Bars and the gauge ring are near-white: the
// widgets tint them.
#include <algorithm>
#include <cmath>

#include "art/paint.h"
#include "art/painters.h"

namespace sd::art {
namespace {

constexpr int kCorner = 3;

void PaintPanel(PixelImage& img, Col border, Col fill, Col glow) {
    RoundRect(img, 0, 0, 16, 16, kCorner, border);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            if (Opaque(img, x, y) && !(x == 1 && (y == 1 || y == 14)) &&
                !(x == 14 && (y == 1 || y == 14)))
                img.at(x, y) = fill.px();
    // A faint inner line under the top border gives the glassy edge.
    for (int x = 3; x < 13; ++x)
        Put(img, x, 1, glow);
}

struct ButtonLook {
    Col border, face, light, dark;
};

// A raised button: light rows at the top, a thick dark lip at the bottom. Pressed, the
// face sinks: darker, the lit rows move down and the lip shrinks to one row.
void PaintButton(PixelImage& img, const ButtonLook& lk, bool pressed) {
    RoundRect(img, 0, 0, 16, 16, kCorner, lk.border);
    const Col face = pressed ? Scale(lk.face, 160) : lk.face;  // clearly down under a finger
    RoundRect(img, 1, 1, 14, 14, kCorner - 1, face);
    if (!pressed) {
        for (int x = 3; x < 13; ++x)
            Put(img, x, 1, lk.light);
        for (int x = 2; x < 14; ++x)
            Put(img, x, 2, Mix(face, lk.light, 110));
        for (int x = 2; x < 14; ++x)
            Put(img, x, 13, lk.dark);
        for (int x = 3; x < 13; ++x)
            Put(img, x, 14, lk.dark);
    } else {
        for (int x = 3; x < 13; ++x)
            Put(img, x, 1, Scale(lk.dark, 200));
        for (int x = 2; x < 14; ++x)
            Put(img, x, 2, Mix(face, lk.dark, 150));
        for (int x = 3; x < 13; ++x)
            Put(img, x, 14, Mix(face, lk.light, 120));
    }
}

void PaintBar(PixelImage& img, bool fill) {
    if (fill) {
        RoundRect(img, 0, 0, 16, 8, kCorner, Hex(0xb4b4b4));
        RoundRect(img, 1, 1, 14, 6, kCorner - 1, Hex(0xe6e6e6));
        for (int x = 2; x < 14; ++x)
            Put(img, x, 1, Hex(0xffffff));
        for (int x = 2; x < 14; ++x)
            Put(img, x, 2, Hex(0xf6f6f6));
        for (int x = 2; x < 14; ++x)
            Put(img, x, 6, Hex(0xcacaca));
    } else {
        RoundRect(img, 0, 0, 16, 8, kCorner, Hex(0x8c8c8c));
        RoundRect(img, 1, 1, 14, 6, kCorner - 1, Hex(0xe0e0e0));
        // Recessed: the shadow falls on the top inside.
        for (int x = 2; x < 14; ++x)
            Put(img, x, 1, Hex(0xa8a8a8));
        for (int x = 2; x < 14; ++x)
            Put(img, x, 6, Hex(0xf4f4f4));
    }
}

constexpr float kPi = 3.14159265f;

void PaintGauge(PixelImage& img) {
    const float c = 16.0f;
    Disc(img, c, c, 16.0f, Hex(0x262c36));
    Ring(img, c, c, 14.0f, 15.2f, Hex(0x9aa6b4));
    // Rim lit from the top left.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d >= 14.0f && d <= 15.2f && dx + dy < -8.0f) Put(img, x, y, Hex(0xe0e8f0));
            if (d >= 14.0f && d <= 15.2f && dx + dy > 8.0f) Put(img, x, y, Hex(0x5a6474));
        }
    Disc(img, c, c, 13.6f, Hex(0x141a24));
    // Twelve ticks outside the fill ring; the long ones mark quarters.
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * kPi / 6.0f;
        float r0 = i % 3 == 0 ? 10.6f : 11.6f;
        for (float r = r0; r <= 13.0f; r += 0.5f) {
            int x = int(std::floor(c + std::sin(a) * r)), y = int(std::floor(c - std::cos(a) * r));
            Put(img, x, y, i % 3 == 0 ? Hex(0xf0f4f8) : Hex(0x8a96a6));
        }
    }
    // The track the fill ring sits on.
    Ring(img, c, c, 6.0f, 10.0f, Hex(0x222a38));
    Disc(img, c, c, 3.0f, Hex(0x5a6474));
    Disc(img, c, c, 2.0f, Hex(0xb4bec8));
    Put(img, 15, 15, Hex(0xffffff));
    // Glass glint.
    for (int i = 0; i < 5; ++i)
        Blend(img, 8 + i, 6 - i / 2, Hex(0xffffff, 70));
}

void PaintGaugeFill(PixelImage& img) {
    const float c = 16.0f;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < 6.2f || d > 9.8f) continue;
            Col col = d > 9.0f ? Hex(0xc8c8c8) : d < 7.0f ? Hex(0xd8d8d8) : Hex(0xffffff);
            Put(img, x, y, col);
        }
}

// An on-screen arrow: a dark glassy pad with a chunky white arrow pointing up; the other
// directions are turns of it.
void PaintArrowUp(PixelImage& img) {
    RoundRect(img, 0, 0, 16, 16, 4, Hex(0xc8dcf0, 150));
    RoundRect(img, 1, 1, 14, 14, 3, Hex(0x142030, 170));
    Ascii(img, 0, 0,
          {
              "................",
              "................",
              "................",
              ".......WW.......",
              "......WWWW......",
              ".....WWWWWW.....",
              "....WWWWWWWW....",
              "...WWWWWWWWWW...",
              "......WWWW......",
              "......WWWW......",
              "......WWWW......",
              "......WWWW......",
              "......ssss......",
              "................",
          },
          {{'W', Hex(0xf6faff)}, {'s', Hex(0x90a8c0)}});
    for (int x = 3; x < 13; ++x)
        Put(img, x, 8, x < 6 || x > 9 ? Hex(0x90a8c0) : Hex(0xf6faff));
}

PixelImage Turn(const PixelImage& src, int quarter) {
    PixelImage out(src.w, src.h);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            int sx = x, sy = y;
            if (quarter == 1) sx = y, sy = src.h - 1 - x;  // right
            if (quarter == 2) sx = x, sy = src.h - 1 - y;  // down
            if (quarter == 3) sx = src.w - 1 - y, sy = x;  // left
            out.at(x, y) = src.at(sx, sy);
        }
    return out;
}

void PaintBlocker(PixelImage& img) {
    RoundRect(img, 0, 0, 16, 16, kCorner, Hex(0x6a6e78, 220));
    RoundRect(img, 1, 1, 14, 14, kCorner - 1, Hex(0x181a20, 190));
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            if (((x + y) & 3) == 0 && Opaque(img, x, y)) Put(img, x, y, Hex(0x3c404a, 210));
}

}  // namespace

void PaintUi(ImageBank& images) {
    PixelImage panel(16, 16);
    // Opaque: an alert over the mothership's rows or a line over a busy picture must not show
    // them through (the HUD sets its own see-through tint).
    PaintPanel(panel, Hex(0x9cc0e4), Hex(0x1c2a42), Hex(0x34507a));
    images.Add("ui/panel", std::move(panel));
    PixelImage dark(16, 16);
    PaintPanel(dark, Hex(0x44587a), Hex(0x0c121c), Hex(0x1a2436));
    images.Add("ui/panel_dark", std::move(dark));
    PixelImage warning(16, 16);
    PaintPanel(warning, Hex(0xff9a7a), Hex(0x7a1a14, 235), Hex(0xa8342a, 235));
    images.Add("ui/panel_warning", std::move(warning));

    const ButtonLook blue = {Hex(0x10203a), Hex(0x3a86d4), Hex(0x8cc4f4), Hex(0x22589a)};
    const ButtonLook grey = {Hex(0x3a3e46), Hex(0x7c828c), Hex(0x9ca2aa), Hex(0x60666e)};
    PixelImage button(16, 16), pressed(16, 16), disabled(16, 16);
    PaintButton(button, blue, false);
    PaintButton(pressed, blue, true);
    PaintButton(disabled, grey, false);
    images.Add("ui/button", std::move(button));
    images.Add("ui/button_pressed", std::move(pressed));
    images.Add("ui/button_disabled", std::move(disabled));

    PixelImage back(16, 8), fill(16, 8);
    PaintBar(back, false);
    PaintBar(fill, true);
    images.Add("ui/bar_back", std::move(back));
    images.Add("ui/bar_fill", std::move(fill));

    PixelImage gauge(32, 32), ring(32, 32);
    PaintGauge(gauge);
    PaintGaugeFill(ring);
    images.Add("ui/gauge", std::move(gauge));
    images.Add("ui/gauge_fill", std::move(ring));

    images.Add("ui/white", PixelImage(4, 4, Rgba(255, 255, 255)));

    PixelImage up(16, 16);
    PaintArrowUp(up);
    images.Add("ui/arrow_right", Turn(up, 1));
    images.Add("ui/arrow_down", Turn(up, 2));
    images.Add("ui/arrow_left", Turn(up, 3));
    images.Add("ui/arrow_up", std::move(up));

    PixelImage blocker(16, 16);
    PaintBlocker(blocker);
    images.Add("ui/blocker", std::move(blocker));

    // The focus ring of a gamepad's or keyboard's selection: a bright frame, open inside, with
    // a dark edge so it reads on light and dark buttons alike.
    PixelImage focus(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int edge = std::min(std::min(x, y), std::min(15 - x, 15 - y));
            if (edge == 0) focus.at(x, y) = Rgba(20, 24, 40, 220);
            if (edge == 1 || edge == 2) focus.at(x, y) = Rgba(255, 214, 74);
        }
    images.Add("ui/focus", std::move(focus));
}

}  // namespace sd::art
