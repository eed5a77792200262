#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

UiButton* FocusedButton(Scene& scene) {
    for (Component* c : scene.Registered(Reg::Button)) {
        auto* b = static_cast<UiButton*>(c);
        if (b->focused) return Reachable(scene, *b) ? b : nullptr;
    }
    return nullptr;
}

namespace {

Vec2 Centre(const UiButton& b) {
    auto* r = b.gameObject().Get<UiRect>();
    if (!r) return {};
    Rect rc = r->ScreenRect();
    return {rc.x + rc.w / 2, rc.y + rc.h / 2};
}

}  // namespace

void NavigateUi(Scene& scene, Input& input) {
    const Key dirs[4] = {Key::Left, Key::Right, Key::Up, Key::Down};
    const Vec2 steps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    int dir = -1;
    for (int i = 0; i < 4; ++i)
        if (input.GetKeyDown(dirs[i])) dir = i;
    const bool confirm = input.GetKeyDown(Key::Confirm) || input.GetKeyDown(Key::Enter);
    if (dir < 0 && !confirm) return;

    // What a finger could press now; a direction pad in reach means the keys steer instead.
    std::vector<UiButton*> reach;
    UiButton* focused = nullptr;
    bool steering = false;
    for (Component* c : scene.Registered(Reg::Button)) {
        auto* b = static_cast<UiButton*>(c);
        if (b->focused && !focused) focused = b;
        if (!Reachable(scene, *b)) continue;
        if (b->onHold)
            steering = true;
        else if (b->onClick)
            reach.push_back(b);
    }
    auto focus = [&](UiButton* b) {
        if (focused) focused->focused = false;
        focused = b;
        if (b) b->focused = true;
    };
    if (focused && std::find(reach.begin(), reach.end(), focused) == reach.end()) focus(nullptr);
    if (steering) {
        focus(nullptr);
        if (confirm) input.Tap(SpotWithoutButton(scene));
        return;
    }
    if (confirm) {
        if (focused)
            focused->Click();
        else if (!reach.empty())
            focus(reach.front());  // the first press shows where the selection is
        else
            input.Tap(SpotWithoutButton(scene));
        return;
    }
    if (reach.empty()) return;
    if (!focused) {
        // The button nearest the top left starts the walk.
        UiButton* first = reach.front();
        for (UiButton* b : reach) {
            Vec2 p = Centre(*b), q = Centre(*first);
            if (p.y < q.y - 1 || (std::fabs(p.y - q.y) <= 1 && p.x < q.x)) first = b;
        }
        focus(first);
        return;
    }
    // The nearest button that way, straight ahead counting more than off to the side.
    const Vec2 from = Centre(*focused), step = steps[dir];
    UiButton* best = nullptr;
    float bestScore = 0;
    for (UiButton* b : reach) {
        if (b == focused) continue;
        Vec2 d = Centre(*b) - from;
        float ahead = d.x * step.x + d.y * step.y;
        if (ahead <= 1) continue;
        float side = std::fabs(d.x * step.y - d.y * step.x);
        float score = ahead + 2 * side;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) focus(best);
}

void FocusRing::OnFrame() {
    if (!ring) return;
    GameObject& o = ring->gameObject();
    UiButton* b = FocusedButton(scene());
    if (!b) {
        if (o.activeSelf()) o.SetActive(false);
        return;
    }
    Rect rc = b->gameObject().Get<UiRect>()->ScreenRect();
    o.SetPosition({rc.x + rc.w / 2, rc.y + rc.h / 2, 0});
    o.Get<UiRect>()->size = {rc.w + 2 * margin, rc.h + 2 * margin};
    if (!o.activeSelf()) o.SetActive(true);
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
