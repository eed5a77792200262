#include "tests/support/input_monkey.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/widgets.h"

namespace sd::test {

namespace {

// Chances of the next action, out of the sum.
struct Weighted {
    int weight;
    int what;  // an arrow key or one of the other actions below
};
enum Other { kDive = 100, kClick, kHold, kTap, kEscape, kIdle };
constexpr Weighted kActions[] = {
    {6, int(Key::Down)}, {4, int(Key::Up)}, {5, int(Key::Left)}, {5, int(Key::Right)}, {4, kDive},
    {14, kClick},        {4, kHold},        {14, kTap},          {1, kEscape},         {3, kIdle},
};

int Pick(Random& rng) {
    int total = 0;
    for (const Weighted& w : kActions)
        total += w.weight;
    int r = rng.Range(0, total);
    for (const Weighted& w : kActions) {
        if (r < w.weight) return w.what;
        r -= w.weight;
    }
    return kIdle;
}

const char* KeyName(Key k) {
    switch (k) {
        case Key::Left:
            return "Left";
        case Key::Right:
            return "Right";
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        case Key::Escape:
            return "Escape";
        default:
            return "key";
    }
}

}  // namespace

int InputMonkey::Burst() {
    // Mostly short steps, now and then a long one.
    int top = rng_.Range(0, 3) == 0 ? maxBurstFrames : std::min(40, maxBurstFrames);
    return rng_.Range(3, top + 1);
}

int InputMonkey::ButtonWeight(const std::string& name) const {
    for (const auto& [n, w] : buttonWeights)
        if (n == name) return w;
    return 6;
}

bool InputMonkey::PickButton(Scene& scene, Vec2& at, std::string& name, const std::string* only) {
    // Only a button a finger could reach: the topmost thing under the spot, as the pointer
    // routing decides, not one covered by an open panel.
    struct Reach {
        UiButton* button;
        Vec2 at;
        int weight;
    };
    std::vector<Reach> reachable;
    int total = 0;
    for (Component* c : scene.Registered(Reg::Button)) {
        auto* b = static_cast<UiButton*>(c);
        auto* rect = b->gameObject().Get<UiRect>();
        if (!b->Usable() || !rect) continue;
        Rect r = rect->ScreenRect();
        Vec2 p{r.x + r.w * rng_.Range(0.2f, 0.8f), r.y + r.h * rng_.Range(0.2f, 0.8f)};
        int w = only ? int(b->buttonName == *only) : ButtonWeight(b->buttonName);
        if (w > 0 && ButtonAt(scene, p) == b) {
            reachable.push_back({b, p, w});
            total += w;
        }
    }
    if (total == 0) return false;
    int pick = rng_.Range(0, total);
    for (const Reach& r : reachable) {
        if (pick < r.weight) {
            at = r.at;
            name = r.button->buttonName;
            return true;
        }
        pick -= r.weight;
    }
    return false;
}

void InputMonkey::PressKey(Engine& engine, Key k, int frames) {
    act_ = Act::Key;
    key_ = k;
    framesLeft_ = frames;
    engine.input.KeyEvent(k, true);
    lastAction_ = std::string("hold ") + KeyName(k);
}

void InputMonkey::Start(Engine& engine) {
    Scene* scene = engine.activeScene();
    while (!plan_.empty()) {
        Step next = plan_.back();
        plan_.pop_back();
        if (next.button.empty()) {
            PressKey(engine, next.key, next.frames);
            return;
        }
        // A planned button that cannot be reached now is left out, as a player would.
        std::string name;
        if (scene && PickButton(*scene, pointer_, name, &next.button)) {
            act_ = Act::Click;
            framesLeft_ = 1;
            engine.input.PointerEvent(true, pointer_);
            lastAction_ = "click " + name;
            return;
        }
    }
    int what = Pick(rng_);
    std::string name;
    switch (what) {
        case kDive: {
            // Down the shaft and back up it, a little longer, so the way home ends on the
            // mothership spot when the dive started there.
            int down = rng_.Range(60, maxDiveFrames + 1);
            plan_ = {{Key::Up, down * 2 + 300, {}}, {Key::Down, down, {}}};
            Start(engine);
            lastAction_ = "dive";
            return;
        }
        case kClick:
        case kHold:
            if (scene && PickButton(*scene, pointer_, name)) {
                act_ = what == kClick ? Act::Click : Act::Hold;
                framesLeft_ = what == kClick ? 1 : Burst();
                engine.input.PointerEvent(true, pointer_);
                lastAction_ = (what == kClick ? "click " : "hold ") + name;
                return;
            }
            [[fallthrough]];
        case kTap:
            act_ = Act::Tap;
            framesLeft_ = 1;
            pointer_ = {rng_.Range(0.0f, kCanvasW - 1), rng_.Range(0.0f, kCanvasH - 1)};
            engine.input.PointerEvent(true, pointer_);
            lastAction_ = "tap";
            return;
        case kEscape:
            PressKey(engine, Key::Escape, 1);
            return;
        case kIdle:
            act_ = Act::Idle;
            framesLeft_ = rng_.Range(1, 61);
            lastAction_ = "idle";
            return;
        default:
            PressKey(engine, Key(what), Burst());
            return;
    }
}

void InputMonkey::Release(Engine& engine) {
    if (act_ == Act::Key) engine.input.KeyEvent(key_, false);
    if (act_ == Act::Click || act_ == Act::Hold || act_ == Act::Tap)
        engine.input.PointerEvent(false, pointer_);
    act_ = Act::Idle;
    framesLeft_ = 0;
}

void InputMonkey::Feed(Engine& engine) {
    if (framesLeft_ > 0) {
        --framesLeft_;
        return;
    }
    if (act_ == Act::Idle) {
        Start(engine);
        return;
    }
    // A release gets a frame of its own before the next press, as with a real pointer.
    Release(engine);
}

void InputMonkey::ClickInTurn(const std::vector<std::string>& buttons) {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        plan_.push_back({Key::Escape, 0, *it});
}

void InputMonkey::ReleaseAll(Engine& engine) {
    Release(engine);
    plan_.clear();
}

}  // namespace sd::test
