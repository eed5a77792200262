#include "platform/ui/widgets.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"

namespace sd {

Rect UiRect::ScreenRect() const {
    GameObject& o = gameObject();
    Vec3 p = o.Position();
    Vec3 s = o.LossyScale();
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

bool UiButton::Usable() const {
    return interactable && enabled && !gameObject().destroyed() && gameObject().ActiveInHierarchy();
}

void UiButton::Click() {
    if (clickSound >= 0) Eng().audio.PlayOneShot(clickSound, clickVolume);
    if (onClick) onClick();
}

UiButton* FindButton(Scene& scene, std::string_view name) {
    for (Component* c : scene.Registered(Reg::Button)) {
        auto* b = static_cast<UiButton*>(c);
        if (b->buttonName == name && !b->gameObject().destroyed()) return b;
    }
    return nullptr;
}

namespace {
bool Inside(Rect r, Vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}
}  // namespace

UiButton* ButtonAt(Scene& scene, Vec2 p) {
    // The topmost thing under the point takes it: a button, or a panel that blocks.
    UiButton* hit = nullptr;
    ForEachUiObject(scene, [&](GameObject& o) {
        auto* r = o.Get<UiRect>();
        if (!r || !Inside(r->ScreenRect(), p)) return;
        if (auto* b = o.Get<UiButton>())
            hit = b;
        else if (r->blocksPointer)
            hit = nullptr;
    });
    return hit;
}

bool Reachable(Scene& scene, const UiButton& b) {
    if (!b.Usable()) return false;
    auto* r = b.gameObject().Get<UiRect>();
    if (!r) return true;
    Rect rc = r->ScreenRect();
    return ButtonAt(scene, {rc.x + rc.w / 2, rc.y + rc.h / 2}) == &b;
}

Vec2 SpotWithoutButton(Scene& scene) {
    const Vec2 centre{kCanvasW / 2, kCanvasH / 2};
    for (int dy = 0; dy <= 8; ++dy) {
        for (int sy : {1, -1}) {
            if (dy == 0 && sy < 0) continue;
            for (int dx = 0; dx <= 6; ++dx) {
                for (int sx : {1, -1}) {
                    if (dx == 0 && sx < 0) continue;
                    Vec2 p{centre.x + float(sx * dx) * 55.0f, centre.y + float(sy * dy) * 75.0f};
                    if (!ButtonAt(scene, p)) return p;
                }
            }
        }
    }
    return centre;
}

void RouteUiInput(Scene& scene, Input& input) {
    if (input.GetPointerDown()) {
        UiButton* hit = ButtonAt(scene, input.pointerPos);
        if (hit && hit->Usable()) {
            hit->pressed = true;
            if (hit->onHold) hit->onHold(true);
        }
    }
    if (input.GetPointerUp() || !input.GetPointer()) {
        for (Component* c : scene.Registered(Reg::Button)) {
            auto* b = static_cast<UiButton*>(c);
            if (!b->pressed) continue;
            b->pressed = false;
            if (b->onHold) b->onHold(false);
            auto* r = b->gameObject().Get<UiRect>();
            if (input.GetPointerUp() && r && Inside(r->ScreenRect(), input.pointerPos) &&
                b->Usable())
                b->Click();
        }
    }
}

}  // namespace sd
