// Where the 720 x 1280 canvas sits in a window of any size: scaled to fit, centred, with bars
// on the long side. Drawing and pointer input use the same numbers.
#pragma once

#include <algorithm>

#include "platform/core/math.h"
#include "platform/ui/widgets.h"

namespace sd {

struct Letterbox {
    float scale = 1;           // output pixels per canvas pixel
    float offX = 0, offY = 0;  // top-left corner of the canvas, output pixels
    int outW = int(kCanvasW), outH = int(kCanvasH);

    static Letterbox Fit(int outW, int outH) {
        Letterbox lb;
        if (outW <= 0 || outH <= 0) return lb;
        lb.outW = outW;
        lb.outH = outH;
        lb.scale = std::min(float(outW) / kCanvasW, float(outH) / kCanvasH);
        lb.offX = (float(outW) - kCanvasW * lb.scale) / 2;
        lb.offY = (float(outH) - kCanvasH * lb.scale) / 2;
        return lb;
    }
    // A point in output pixels to canvas pixels (on a bar: beyond the canvas edges).
    Vec2 ToCanvas(Vec2 out) const { return {(out.x - offX) / scale, (out.y - offY) / scale}; }
    Vec2 ToOutput(Vec2 canvas) const { return {canvas.x * scale + offX, canvas.y * scale + offY}; }
};

}  // namespace sd
