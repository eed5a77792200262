/*
 * Turns one UI item into painter calls: its rectangle is scaled through the letterbox to output
 * pixels, then its kind picks the path. Pictures and slider bars go to the painter, texts to the
 * shared text cache. Draw, Extent and Replaced each work out a text's pixel size and wrap width,
 * and these must agree, because the cache builds its key from them: a difference would lay the
 * text out twice or demote the wrong entry.
 */
#include "platform/sdl/sdl_ui_painter.h"

#include <algorithm>

#include "platform/sdl/sdl_draw_util.h"

namespace sd {

void SdlUiPainter::Draw(const DrawUi& d) {
    const float s = painter_.letterbox().scale;
    SDL_Rect rect = painter_.OutRect(d.rect);
    Vec2 at = painter_.Out({d.rect.x, d.rect.y});
    Rect box{at.x, at.y, d.rect.w * s, d.rect.h * s};  // output pixels, unrounded
    switch (d.kind) {
        case DrawUi::Image: {
            const DrawUiImage& img = d.image;
            Sprite sprite = img.sprite;
            Color tint = img.color;
            bool ownLook = false;
            // Disabled wins over pressed. A state with its own picture keeps the normal tint;
            // without one (a negative image) the tint alone shows the state.
            if (d.pressed || d.disabled) {
                const Sprite& alt = d.disabled ? img.disabledSprite : img.pressedSprite;
                if (alt.image >= 0) {
                    sprite = alt;
                    ownLook = true;
                }
            }
            if (!ownLook && d.disabled)
                tint = {tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, tint.a * 0.8f};
            else if (!ownLook && d.pressed)
                tint = Darker(tint, 0.7f);
            // Written as a negated comparison so that NaN, like zero, draws nothing.
            if (img.fill != UiImage::Fill::None && !(img.fillAmount > 0)) return;
            if (img.fill == UiImage::Fill::Radial && img.fillAmount < 1) {
                painter_.RadialFill(sprite, box, img.fillAmount, tint);
                return;
            }
            bool clipped = false;
            if ((img.fill == UiImage::Fill::Horizontal || img.fill == UiImage::Fill::Vertical) &&
                img.fillAmount < 1) {
                // The picture is still laid out over the whole rectangle and only clipped, so a
                // partial fill cuts it instead of squashing it.
                SDL_Rect clip = rect;
                if (img.fill == UiImage::Fill::Horizontal) {
                    clip.w = Round(float(rect.w) * img.fillAmount);
                } else {  // fills from the bottom up
                    // With y 100, height 40 and an amount of 0.25, h is 10 and the clip starts at
                    // 130.
                    int h = Round(float(rect.h) * img.fillAmount);
                    clip.y = rect.y + rect.h - h;
                    clip.h = h;
                }
                if (clip.w <= 0 || clip.h <= 0) return;
                painter_.Clip(&clip);
                clipped = true;
            }
            if (sprite.image < 0)
                painter_.Fill(rect, tint);
            else if (img.sliced)
                painter_.NineSlice(sprite, rect, img.sliceBorder, img.pixelScale * s, tint);
            else
                painter_.DrawImage(sprite, rect, tint, d.flipX);
            // A return added after the clip is set would leave it on for later items.
            if (clipped) painter_.Clip(nullptr);
            break;
        }
        case DrawUi::SliderBack:
        case DrawUi::SliderFill: {
            const DrawUiSlider& sl = d.slider;
            bool back = d.kind == DrawUi::SliderBack;
            const Sprite& sp = back ? sl.backSprite : sl.fillSprite;
            Color col = back ? sl.back : sl.fillColor;
            SDL_Rect r = rect;
            if (!back) {
                r.w = Round(float(rect.w) * sl.value);
                if (r.w <= 0) return;
            }
            SDL_Rect src;
            if (sp.image >= 0 && painter_.SourceRect(sp.image, sp, src)) {
                // Bar art fits the bar's height; its ends keep their shape.
                if (!back) painter_.Clip(&r);
                // Laid out at full width even for the fill, which the clip cuts at the value. Art
                // 12 pixels high in a bar of 24 gets a scale of 2.
                painter_.NineSlice(sp, rect, 4, float(rect.h) / float(src.h), col);
                if (!back) painter_.Clip(nullptr);
            } else {
                painter_.Fill(r, col);
            }
            break;
        }
        case DrawUi::Text: {
            const DrawUiText& t = d.text;
            Color c = t.color;
            // Only alpha changes: the cache renders texts opaque and applies alpha when drawing.
            if (d.disabled) c.a *= 0.6f;
            int px = std::max(1, Round(t.fontSize * s));
            // At least 1 when wrapping, since 0 would tell the cache to break only at line breaks.
            texts_.Draw(t.text, px, t.bold, c, t.outline, t.align, t.wrap ? std::max(1, rect.w) : 0,
                        box, t.alignTop);
            break;
        }
    }
}

SDL_Rect SdlUiPainter::Extent(const DrawUi& d) {
    SDL_Rect r = painter_.OutRect(d.rect);
    if (d.kind == DrawUi::Text) {
        const DrawUiText& t = d.text;
        const float s = painter_.letterbox().scale;
        int px = std::max(1, Round(t.fontSize * s));
        // This lays the text out if the cache lacks it; on null the item's rectangle alone counts.
        CachedTexture* c = texts_.Get(t.text, px, t.bold, t.color, t.outline, t.align,
                                      t.wrap ? std::max(1, r.w) : 0);
        if (c) {
            Vec2 at = painter_.Out({d.rect.x, d.rect.y});
            Rect box{at.x, at.y, d.rect.w * s, d.rect.h * s};
            // The same placing as SdlTextCache::Place, so the two must change together. A centred
            // text 140 wide in a box 100 wide at 50 starts at 30, outside the box.
            float x = t.align == TextAlign::Left    ? box.x
                      : t.align == TextAlign::Right ? box.x + box.w - float(c->w)
                                                    : box.x + (box.w - float(c->w)) / 2;
            float y = t.alignTop ? box.y : box.y + (box.h - float(c->h)) / 2;
            SDL_Rect text{Round(x), Round(y), c->w, c->h};
            SDL_UnionRect(&r, &text, &r);
        }
    }
    // Two pixels on each side: x 10 and width 50 become 8 and 54.
    return {r.x - 2, r.y - 2, r.w + 4, r.h + 4};
}

void SdlUiPainter::Replaced(const DrawUi& was, const DrawUi& now) {
    // Only the wording is compared, so a change of colour or size alone demotes nothing.
    if (was.kind != DrawUi::Text || now.kind != DrawUi::Text || was.text.text == now.text.text)
        return;
    const DrawUiText& t = was.text;
    const int px = std::max(1, Round(t.fontSize * painter_.letterbox().scale));
    const int wrap = t.wrap ? std::max(1, painter_.OutRect(was.rect).w) : 0;
    texts_.Replaced(t.text, px, t.bold, t.color, t.outline, t.align, wrap);
}

}  // namespace sd
