// Where the 720 x 1280 canvas sits in a window of any size: scaled to fit, centred, with bars
// on the long side. Drawing and pointer input use the same numbers.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/ui/widgets.h"

namespace sd {

struct Letterbox {
    float scale = 1;  // output pixels per canvas pixel
    int viewX = 0;    // canvas offset in canvas pixels (SDL's viewport is in scaled units)
    int viewY = 0;

    static Letterbox Fit(int outW, int outH) {
        Letterbox lb;
        if (outW <= 0 || outH <= 0) return lb;
        lb.scale = std::min(float(outW) / kCanvasW, float(outH) / kCanvasH);
        lb.viewX = int(std::floor((float(outW) / lb.scale - kCanvasW) / 2));
        lb.viewY = int(std::floor((float(outH) / lb.scale - kCanvasH) / 2));
        return lb;
    }
    // A point in output pixels to canvas pixels (outside the canvas gives values beyond it).
    Vec2 ToCanvas(Vec2 out) const {
        return {out.x / scale - float(viewX), out.y / scale - float(viewY)};
    }
    Vec2 ToOutput(Vec2 canvas) const {
        return {(canvas.x + float(viewX)) * scale, (canvas.y + float(viewY)) * scale};
    }
};

}  // namespace sd
