// Random but valid input, the way a restless player gives it: arrow keys held in bursts, whole
// dives (down for a while, then up the same shaft to the mothership), the on-screen buttons
// that are shown and usable pressed through the pointer (clicked, or held like the direction
// pad), taps anywhere, now and then Escape. Seeded, so a run repeats.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace sd {
class UiButton;
}

namespace sd::test {

class InputMonkey {
  public:
    explicit InputMonkey(std::uint64_t seed) : rng_(seed) {}

    // Feeds this frame's input to the engine; call once before every Engine::Frame.
    void Feed(Engine& engine);
    // Clicks these buttons one after another, as soon as the current action ends; one that
    // cannot be reached at its turn is passed over.
    void ClickInTurn(const std::vector<std::string>& buttons);
    bool busy() const { return !plan_.empty(); }
    // Lets go of everything held and forgets the plan (before a scene is replaced behind the
    // monkey's back).
    void ReleaseAll(Engine& engine);

    int maxBurstFrames = 240;  // longest a single key or button is held
    int maxDiveFrames = 1500;  // longest a dive goes down before it turns back
    // How often a reachable button is chosen against the others (6 when not listed): the ones
    // that end or freeze play seldom, the ones that close a panel often, as players do.
    std::vector<std::pair<std::string, int>> buttonWeights = {
        {"Pause", 1},      {"MainMenu", 1}, {"DeleteProgress", 1}, {"ConfirmDelete", 1},
        {"CloseMenu", 18}, {"Resume", 18},  {"CloseMap", 18},      {"AlertClose", 18},
    };
    // What the last action was, for failure messages.
    const std::string& lastAction() const { return lastAction_; }

  private:
    enum class Act { Idle, Key, Click, Hold, Tap };
    struct Step {  // a key held for some frames, or a button clicked when it has a name
        Key key;
        int frames;
        std::string button;
    };
    void Start(Engine& engine);
    void Release(Engine& engine);
    void PressKey(Engine& engine, Key k, int frames);
    int Burst();
    int ButtonWeight(const std::string& name) const;
    bool PickButton(Scene& scene, Vec2& at, std::string& name, const std::string* only = nullptr);

    Random rng_;
    Act act_ = Act::Idle;
    Key key_ = Key::Down;
    int framesLeft_ = 0;
    Vec2 pointer_{};
    std::vector<Step> plan_;  // what comes next (the rest of a dive, a round of clicks), last first
    std::string lastAction_;
};

}  // namespace sd::test
