// The engine: one per running game (tests may run two side by side). Everything a behaviour
// needs from outside its scene is reached through here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/audio.h"
#include "platform/core/arena.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace sd {

// Why the world is paused. Each screen that stops the world holds its own reason, so closing
// one can never undo another's pause. Values index a bitset: add new ones before Count.
enum class PauseReason : std::uint8_t {
    Menu,       // the pause panel
    Dock,       // the mothership menu
    Cutscene,   // a story script stopped the game
    GameOver,   // the game-over alert, until the tap that restarts
    WorldMap,   // the world map panel
    Loader,     // a level change is on its way
    FocusLost,  // the window or the page is not in front
    Count
};

struct Time {
    float deltaTime = 0;          // scaled, and held to at most maxDeltaTime
    float unscaledDeltaTime = 0;  // real
    float speed = 1;              // of the world while it runs (tools and tests)
    float maxDeltaTime = 1.0f / 3.0f;
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;

    void Pause(PauseReason r) { reasons_ |= Bit(r); }
    void Resume(PauseReason r) { reasons_ &= ~Bit(r); }
    bool Paused() const { return reasons_ != 0; }
    bool PausedFor(PauseReason r) const { return (reasons_ & Bit(r)) != 0; }
    // 0 while any reason holds, else the speed: the global time scale.
    float timeScale() const { return Paused() ? 0.0f : speed; }
    // A scene's reasons end with it; only the window's focus outlives a scene change.
    void EndSceneReasons() { reasons_ &= Bit(PauseReason::FocusLost); }

  private:
    static std::uint32_t Bit(PauseReason r) { return 1u << unsigned(r); }
    std::uint32_t reasons_ = 0;
};

// Drawing is the backend's: the engine calls it in the middle of the frame.
class FrameDrawer {
  public:
    virtual ~FrameDrawer() = default;
    virtual void Draw(Scene& scene) = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
  public:
    Engine(Prefs& prefs, AudioSink& audio, std::uint64_t seed = 0x5eed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Input input;
    Prefs& prefs;
    AudioSink& audio;
    Random random;
    Log log;
    Resources resources;
    ImageBank images;
    ClipBank clips;
    FrameDrawer* drawer = nullptr;
    Device* device = &noDevice_;  // the backend points it at its own
    bool developerKeys = false;   // the G and F keys; off unless asked for
    bool quitRequested = false;
    // Canvas pixels the screen is tall at 720 wide: 1280 at 9:16, more on a taller screen
    // (the backend sets it; the UI and the view follow).
    float canvasHeight = 1280;

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;

    // Builds a scene now and runs its created and started hooks (start-up, the driver, tests).
    Scene& LoadSceneNow(std::string_view name);
    // At once: the switch happens at the end of this frame.
    void LoadScene(std::string_view name);
    // In the background: the current scene runs at least one more frame, then is replaced.
    void LoadSceneAsync(std::string_view name);
    bool SceneLoadPending() const { return !pendingScene_.empty(); }

    Scene* activeScene() const { return scene_.get(); }
    // Scene memory kept between scenes: a menu's or a cutscene's objects. A level's go back to
    // the heap, which hands them out as fast, so a scene after a level does not hold them.
    static constexpr std::size_t kSceneChunkBudget = 512 * 1024;
    const ChunkPool& sceneChunks() const { return sceneChunks_; }
    std::string ActiveSceneName() const;

    // One whole frame: input, starts, frame steps, draw, routines, destroys, commit, switch.
    void Frame(float realDt) { Step(realDt, realDt, true); }
    // The same with the step's length and the real time it stands for apart; `draw` false
    // leaves the picture to a later step of the same drawn frame.
    void Step(float stepDt, float realDt, bool draw);

  private:
    friend class Scene;
    Device noDevice_;
    // What a scene's objects lived in, kept for the next scene (a level and its blocks).
    ChunkPool sceneChunks_{kSceneChunkBudget};
    void SwitchTo(const std::string& name);
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    int pendingFrames_ = 0;
};

// Routes the pointer to on-screen buttons; defined with the widgets.
void RouteUiInput(Scene& scene, Input& input);
// Walks the buttons with keys or a gamepad; defined with the widgets.
void NavigateUi(Scene& scene, Input& input);
// Lays the UI out for the canvas's height; defined with the widgets.
void FitUiToCanvas(Scene& scene, float canvasH);

}  // namespace sd
