// The autopilot: plays the game from the main menu with a player's inputs only. Before every
// frame it looks at what the screen shows (the grid, the HUD, the menus, the alert and the
// dialog) and holds an arrow key, presses a shown button or taps the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "autopilot/cell_grid.h"
#include "gameview/game_view.h"
#include "platform/core/engine.h"

namespace sd {

class SubmarineVitals;
class SubmarineMovement;
class TerrainGenerator;
class AlertScript;
class DialogController;
class WorldMapScript;
class PauseMenu;
class UiButton;

namespace autopilot {

enum class Goal { Story, TimeAttack };
enum class Until { Story, Map };

struct Options {
    Goal goal = Goal::Story;
    Until until = Until::Story;
    double maxGameHours = 20;
    std::uint64_t seed = 0;
    bool trace = false;  // a line on standard error per event, for tuning
};

enum class Outcome { Playing, StoryBeaten, MapFound, TimeAttackDone, GaveUp };

class Autopilot {
  public:
    Autopilot(Engine& engine, Options options);

    // Decides this frame's inputs; call right before Engine::Frame with the frame's length.
    void BeforeFrame(float realDt);
    bool Done() const { return outcome_ != Outcome::Playing; }
    Outcome outcome() const { return outcome_; }
    const std::string& reason() const { return reason_; }
    // The summary: one line of JSON.
    std::string SummaryJson() const;

  private:
    // What the pilot holds of the scene it plays: the player's view of the game, rebuilt when
    // a new scene starts.
    struct View : GameView {
        std::int64_t lastFrame = -1;
    };

    void Trace(const std::string& what);
    void Finish(Outcome o, std::string reason = {});
    void GiveUp(std::string reason) { Finish(Outcome::GaveUp, std::move(reason)); }
    bool NewScene();
    void TakeView(Scene& scene);

    // Inputs.
    bool Click(const char* name);
    bool Shown(const char* name);
    void Tap();
    void Hold(Dir d);
    Vec2 FreeSpot();

    // Scenes.
    void MainMenuStep();
    void CutsceneStep(double limit);
    void GameStep();

    // The game scene's parts.
    void Count();
    bool AlertShown() const;
    bool MenuOpen() const;
    void DockStep();
    bool DockWaits();
    void WorldMapStep();
    void DiveStep(bool clicked);
    void Arrived();
    void ReadAbilities();
    bool Found(int level) const;
    int WantedLevel() const;
    bool BombsWanted() const;
    bool WantsLevelChange() const;
    Dir PlanStep(CellPos at, bool& bomb);

    Engine& engine_;
    Options options_;
    Outcome outcome_ = Outcome::Playing;
    std::string reason_;
    View view_;
    CellGrid grid_;
    Planner planner_;
    Reach reach_;
    HomeWays homeWays_;
    Abilities ab_;

    // Input state.
    bool pointerDown_ = false;
    Dir held_ = Dir::None;
    int tapCooldown_ = 0;

    // Clocks.
    double gameSeconds_ = 0;  // real time played, as the player's clock
    double playSeconds_ = 0;  // scaled time
    std::int64_t frames_ = 0;
    double sceneSeconds_ = 0;  // real time in the current scene
    // What the game scene shows, for the time limit of each.
    enum class Phase { None, Dialog, Docked, Diving, WorldMap };
    double phaseSeconds_ = 0;  // real time in the current phase
    Phase phase_ = Phase::None;
    void Enter(Phase p);

    // The run's progress.
    bool timeAttackStarted_ = false;
    bool sawEnding_ = false;
    bool endingInTime_ = false;
    std::string mode_;

    // Dive state.
    bool away_ = false;      // left the mothership spot since the last dock
    bool wantDock_ = false;  // go home and dock
    int homeFrames_ = 0;
    bool drowning_ = false;  // waits for a game over, the only way left to a new sea floor
    int drownings_ = 0;
    bool fullService_ = false;  // at the next dock, repair and refill whatever the price
    bool bombTicking_ = false;
    float bombAt_ = 0;  // scene time of the drop
    bool lastAtRest_ = true;
    int lastCap_ = 0;
    int refusals_ = 0;  // steps asked for that did not start
    int restFrames_ = 0;
    bool levelChangeTried_ = false;
    bool reloadWanted_ = false;
    int foundMask_ = -1;
    int fruitlessDocks_ = 0;
    bool dockProductive_ = false;
    int lastMoney_ = -1;
    std::array<int, 9> lastLevels_{};
    bool levelsKnown_ = false;
    float lastTimeAttack_ = 0;
    double lastProgressAt_ = 0;

    // Summary counters.
    int dives_ = 0;
    std::array<int, kOreKinds> ore_{};
    std::int64_t moneyEarned_ = 0;
    int upgrades_ = 0;
    int deaths_ = 0;
    int treasures_ = 0;
    int bombsUsed_ = 0;
    int levelLoads_ = 0;
    bool deadSeen_ = false;
};

const char* OutcomeName(Outcome o);

}  // namespace autopilot
}  // namespace sd
