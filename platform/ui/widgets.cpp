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

namespace {

bool FullScreen(const UiRect& r) {
    return r.restSize.y >= kCanvasH * 0.9f && r.restSize.x >= kCanvasW * 0.9f;
}

void Remember(UiRect& r) {
    if (r.fitted) return;
    r.fitted = true;
    r.restPosition = r.gameObject().Position();
    r.restSize = r.size;
}

// Where everything below `o` was put, taken before any of it moves.
void RememberTree(GameObject& o) {
    for (std::size_t i = 0; i < o.children().size(); ++i) {
        GameObject& ch = *o.children()[i];
        auto* r = ch.Get<UiRect>();
        if (!r || ch.destroyed()) continue;
        Remember(*r);
        RememberTree(ch);
    }
}

// `o` is a full-screen layer, already placed: its children follow their end of the screen.
void FitChildren(GameObject& o, float extra) {
    for (std::size_t i = 0; i < o.children().size(); ++i) {
        GameObject& ch = *o.children()[i];
        auto* r = ch.Get<UiRect>();
        if (!r || ch.destroyed()) continue;
        Remember(*r);
        if (FullScreen(*r)) {
            if (r->fittedFor != extra) {
                r->fittedFor = extra;
                Vec3 p = r->restPosition;
                if (ch.Get<UiImage>() && !ch.Get<UiImage>()->sliced) {
                    // A picture grows evenly until it covers the height (its sides cut off).
                    float k = (kCanvasH + extra) / kCanvasH;
                    r->size = {r->restSize.x * k, r->restSize.y * k};
                    p.x += (r->pivot.x - 0.5f) * (r->size.x - r->restSize.x);
                } else {
                    r->size = {r->restSize.x, r->restSize.y + extra};
                }
                p.y += r->pivot.y * extra;
                ch.SetPosition(p);
            }
            FitChildren(ch, extra);
            continue;
        }
        if (r->fittedFor == extra) continue;
        r->fittedFor = extra;
        Rect rc{r->restPosition.x - r->pivot.x * r->restSize.x,
                r->restPosition.y - r->pivot.y * r->restSize.y, r->restSize.x, r->restSize.y};
        // The controls under the thumbs start below 60 % of the height; the HUD's parts sit in
        // the top quarter; panels in between keep to the middle.
        float mid = rc.y + rc.h / 2;
        float share = mid < kCanvasH * 0.25f ? 0.0f : rc.y >= kCanvasH * 0.6f ? 1.0f : 0.5f;
        Vec3 p = r->restPosition;
        p.y += share * extra;
        ch.SetPosition(p);
    }
}

}  // namespace

void FitUiToCanvas(Scene& scene, float canvasH) {
    const float extra = std::max(0.0f, canvasH - kCanvasH);
    if (extra == 0 && !scene.uiFitted) return;
    scene.uiFitted = true;
    for (Component* c : scene.Registered(Reg::UiRect)) {
        auto* r = static_cast<UiRect*>(c);
        GameObject& o = r->gameObject();
        if (o.destroyed() || (o.parent() && o.parent()->Get<UiRect>())) continue;
        Remember(*r);
        if (!FullScreen(*r)) continue;  // a lone widget at the top level stays as it is
        RememberTree(o);
        if (r->fittedFor != extra) {
            r->fittedFor = extra;
            r->size = {r->restSize.x, r->restSize.y + extra};
            Vec3 p = r->restPosition;
            p.y += r->pivot.y * extra;
            o.SetPosition(p);
        }
        FitChildren(o, extra);
    }
}

void RouteUiInput(Scene& scene, Input& input) {
    // Every finger on its own: hold an arrow with one and tap the bomb with another.
    for (std::size_t i = 0; i < input.ChangeCount(); ++i) {
        const Input::PointerChange c = input.Change(i);
        if (c.down) {
            UiButton* hit = ButtonAt(scene, c.pos);
            if (hit && hit->Usable() && !hit->pressed) {
                hit->pressed = true;
                hit->pressedBy = c.id;
                if (hit->onHold) hit->onHold(true);
            }
            continue;
        }
        // By index: a click may make new buttons.
        const std::vector<Component*>& buttons = scene.Registered(Reg::Button);
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            auto* b = static_cast<UiButton*>(buttons[k]);
            if (!b->pressed || b->pressedBy != c.id) continue;
            b->pressed = false;
            if (b->onHold) b->onHold(false);
            auto* r = b->gameObject().Get<UiRect>();
            if (r && Inside(r->ScreenRect(), c.pos) && b->Usable()) b->Click();
        }
    }
    // A pointer that is up (focus lost, or its release was not seen) lets go without a click.
    for (Component* comp : scene.Registered(Reg::Button)) {
        auto* b = static_cast<UiButton*>(comp);
        if (!b->pressed || input.PointerHeld(b->pressedBy)) continue;
        b->pressed = false;
        if (b->onHold) b->onHold(false);
    }
}

}  // namespace sd
