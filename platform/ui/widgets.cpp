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

void RouteUiInput(Scene& scene, Input& input) {
    if (input.GetPointerDown()) {
        // The topmost thing under the pointer takes it: a button, or a panel that blocks.
        UiButton* hit = nullptr;
        ForEachUiObject(scene, [&](GameObject& o) {
            auto* r = o.Get<UiRect>();
            if (!r || !Inside(r->ScreenRect(), input.pointerPos)) return;
            if (auto* b = o.Get<UiButton>())
                hit = b;
            else if (r->blocksPointer)
                hit = nullptr;
        });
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
                b->Usable() && b->onClick)
                b->onClick();
        }
    }
}

}  // namespace sd
