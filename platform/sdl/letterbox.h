// Where the canvas sits in a window of any size. The canvas is 720 wide and as tall as the
// screen's shape asks (1280 at 9:16, more on a taller phone, up to kMaxCanvasH), scaled to
// fit and centred; only a shape beyond that range (a landscape window) shows bars, at the
// sides. Drawing and pointer input use the same numbers.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/ui/widgets.h"

namespace sd {

struct Letterbox {
    static constexpr float kMaxCanvasH = 1760;  // 2.44 : 1, beyond the tallest phones
    float scale = 1;                            // output pixels per canvas pixel
    float offX = 0, offY = 0;                   // top-left corner of the canvas, output pixels
    float canvasH = kCanvasH;                   // canvas pixels tall
    int outW = int(kCanvasW), outH = int(kCanvasH);

    // The canvas height for an output of that shape.
    static float CanvasHeightFor(int outW, int outH) {
        if (outW <= 0 || outH <= 0) return kCanvasH;
        float h = std::floor(kCanvasW * float(outH) / float(outW));
        return std::clamp(h, kCanvasH, kMaxCanvasH);
    }
    static Letterbox Fit(int outW, int outH) { return Fit(outW, outH, kCanvasH); }
    static Letterbox Fit(int outW, int outH, float canvasH) {
        Letterbox lb;
        if (outW <= 0 || outH <= 0) return lb;
        lb.outW = outW;
        lb.outH = outH;
        lb.canvasH = canvasH;
        lb.scale = std::min(float(outW) / kCanvasW, float(outH) / canvasH);
        lb.offX = (float(outW) - kCanvasW * lb.scale) / 2;
        lb.offY = (float(outH) - canvasH * lb.scale) / 2;
        return lb;
    }
    // A point in output pixels to canvas pixels (on a bar: beyond the canvas edges).
    Vec2 ToCanvas(Vec2 out) const { return {(out.x - offX) / scale, (out.y - offY) / scale}; }
    Vec2 ToOutput(Vec2 canvas) const { return {canvas.x * scale + offX, canvas.y * scale + offY}; }
};

}  // namespace sd
