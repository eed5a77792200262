/*
 * Reduces a draw list to a 64-bit number, so frames can be compared without keeping the old one.
 * World and UI parts are fed field by field into a FrameHasher, whose result depends on the order
 * of the calls. Positions and colours are rounded to visible steps first, so changes too small to
 * see mostly leave the number alone.
 */
#include "platform/render/draw_list_hash.h"

namespace sd {

namespace {

// Terrain enters by its version alone, since its sprites are listed only in frames that rebuild
// them. A size of zero or less falls back to one step per unit, avoiding a division by zero.
void HashWorldInto(FrameHasher& h, const DrawList& list) {
    // World positions count in canvas pixels, the smallest step the screen can show.
    const float ppu = list.orthoSize > 0 ? kCanvasH / (2 * list.orthoSize) : 1.0f;
    h.I(list.hasCamera);
    h.Q(list.cameraPos.x, ppu);
    h.Q(list.cameraPos.y, ppu);
    h.F(list.orthoSize);
    h.C(list.clear);
    h.I(std::int64_t(list.terrainVersion));
    for (const DrawSprite& s : list.sprites) {
        h.S(s.sprite);
        h.QR(s.world, ppu);
        h.C(s.color);
        // Packs three values into one word: unflipped, layer 1, order 2 gives 7921.
        h.I(s.flipX * 1000003 + s.layer * 7919 + s.order);
    }
    for (const DrawWorldText& t : list.texts) {
        h.Str(t.text);
        h.Q(t.center.x, ppu);
        h.Q(t.center.y, ppu);
        h.Q(t.size, ppu);
        h.C(t.color);
        h.I(t.layer * 7919 + t.order);
    }
    h.Q(list.lights.ambient, 255);
    for (const DrawLights::Lamp& l : list.lights.lamps) {
        h.Q(l.pos.x, ppu);
        h.Q(l.pos.y, ppu);
        h.Q(l.range, ppu);
        h.Q(l.intensity, 255);
    }
}

void HashUiInto(FrameHasher& h, const DrawUi& d) {
    // The flags take the low three bits and the kind sits above them: a disabled Text item gives 1
    // * 8 + 1 = 9.
    h.I(d.kind * 8 + d.flipX * 4 + d.pressed * 2 + d.disabled);
    h.QR(d.rect, 1);
    switch (d.kind) {
        case DrawUi::Image: {
            const DrawUiImage& i = d.image;
            h.S(i.sprite);
            h.C(i.color);
            h.I(int(i.fill) * 2 + i.sliced);
            // On a 200 by 40 picture the fill counts in 200 steps, so 0.5 becomes 100.
            h.Q(i.fillAmount, std::max(d.rect.w, d.rect.h));  // a pixel of the fill
            h.I(i.sliceBorder);
            h.F(i.pixelScale);
            break;
        }
        case DrawUi::Text: {
            const DrawUiText& t = d.text;
            h.Str(t.text);
            h.F(t.fontSize);
            h.C(t.color);
            h.I(int(t.align) * 8 + t.wrap * 4 + t.outline * 2 + t.bold);
            break;
        }
        case DrawUi::SliderBack:
        case DrawUi::SliderFill: {
            const DrawUiSlider& s = d.slider;
            h.Q(s.value, d.rect.w);  // a pixel of the bar
            h.C(s.back);
            h.C(s.fillColor);
            h.S(s.backSprite);
            h.S(s.fillSprite);
            break;
        }
    }
}

}  // namespace

std::uint64_t HashDrawList(const DrawList& list) {
    FrameHasher h;
    HashWorldInto(h, list);
    for (const DrawUi& d : list.ui)
        HashUiInto(h, d);
    return h.h | 1;  // never 0, which means "nothing drawn yet"
}

std::uint64_t HashDrawListWorld(const DrawList& list) {
    FrameHasher h;
    HashWorldInto(h, list);
    return h.h | 1;
}

// Each item starts from a fresh hasher, so its number does not depend on its place in the list.
std::uint64_t HashDrawUi(const DrawUi& d) {
    FrameHasher h;
    HashUiInto(h, d);
    return h.h | 1;
}

}  // namespace sd
