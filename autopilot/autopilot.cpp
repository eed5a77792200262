#include "autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "autopilot/shopping.h"
#include "cutscene/basic_commander_controller.h"
#include "cutscene/dialog_controller.h"
#include "menus/world_map_script.h"
#include "platform/headless/json.h"
#include "platform/render/draw_list.h"
#include "platform/ui/widgets.h"
#include "state/submarine_vitals.h"
#include "submarine/submarine_movement.h"
#include "vitals/alert_script.h"
#include "world/terrain_generator.h"

namespace sd::autopilot {

namespace {

constexpr int kTapEvery = 6;  // frames between taps while a line waits
constexpr double kCutsceneLimit = 900;
constexpr double kMenuLimit = 60;
constexpr double kDialogLimit = 600;
constexpr double kDockWaitLimit = 200;
constexpr double kDockLimit = 300;
constexpr double kDeadLimit = 30;
constexpr double kNoProgressLimit = 4 * 3600;  // real seconds without a sale or a find
constexpr int kMaxRefusals = 200;
constexpr int kMaxFruitless = 4;
constexpr int kMaxDrownings = 3;
constexpr int kMaxDeaths = 60;
constexpr float kBombFuse = 2.0f;

// The nine level fields, for counting deliveries.
constexpr int SubmarineVitals::*kLevelFields[] = {
    &SubmarineVitals::drillUpgrade,   &SubmarineVitals::hullUpgrade,
    &SubmarineVitals::oxygenUpgrade,  &SubmarineVitals::cargoUpgrade,
    &SubmarineVitals::engineUpgrade,  &SubmarineVitals::copterUpgrade,
    &SubmarineVitals::vehicleUpgrade, &SubmarineVitals::capacityUpgrade,
    &SubmarineVitals::foodUpgrade,
};

constexpr Key KeyOf(Dir d) {
    switch (d) {
        case Dir::Left:
            return Key::Left;
        case Dir::Right:
            return Key::Right;
        case Dir::Up:
            return Key::Up;
        default:
            return Key::Down;
    }
}

bool IsSupply(const std::string& word) {
    return word == "bomb" || word == "tank" || word == "supply";
}

}  // namespace

const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::StoryBeaten:
            return "story-beaten";
        case Outcome::MapFound:
            return "map-found";
        case Outcome::TimeAttackDone:
            return "time-attack-done";
        case Outcome::GaveUp:
            return "gave-up";
        case Outcome::Playing:
            break;
    }
    return "playing";
}

Autopilot::Autopilot(Engine& engine, Options options) : engine_(engine), options_(options) {}

void Autopilot::Trace(const std::string& what) {
    if (!options_.trace) return;
    std::fprintf(stderr, "[%8.1f] %s\n", gameSeconds_, what.c_str());
}

void Autopilot::Finish(Outcome o, std::string reason) {
    if (Done()) return;
    Trace(std::string("finish: ") + OutcomeName(o) + " " + reason);
    outcome_ = o;
    reason_ = std::move(reason);
    Hold(Dir::None);
}

// ---------------------------------------------------------------------------------------------
// Inputs

bool Autopilot::Shown(const char* name) {
    Scene* scene = engine_.activeScene();
    UiButton* b = scene ? FindButton(*scene, name) : nullptr;
    return b && Reachable(*scene, *b);
}

// Presses and releases a button a player could press now, as the pointer would.
bool Autopilot::Click(const char* name) {
    if (!Shown(name)) return false;
    UiButton* b = FindButton(*engine_.activeScene(), name);
    if (b->onHold) b->onHold(true);
    if (b->onHold) b->onHold(false);
    b->Click();
    return true;
}

// A spot no shown button covers: the middle of the screen if it is free.
Vec2 Autopilot::FreeSpot() {
    Scene* scene = engine_.activeScene();
    return scene ? SpotWithoutButton(*scene) : Vec2{kCanvasW / 2, kCanvasH / 2};
}

// Down for this frame; BeforeFrame lets go before the next one.
void Autopilot::Tap() {
    if (tapCooldown_ > 0 || pointerDown_) return;
    engine_.input.PointerEvent(true, FreeSpot());
    pointerDown_ = true;
    tapCooldown_ = kTapEvery;
}

void Autopilot::Hold(Dir d) {
    if (held_ != d && held_ != Dir::None) engine_.input.KeyEvent(KeyOf(held_), false);
    // Again every frame: a window that loses focus lets go of every key.
    if (d != Dir::None) engine_.input.KeyEvent(KeyOf(d), true);
    held_ = d;
}

// ---------------------------------------------------------------------------------------------
// The frame

bool Autopilot::NewScene() {
    Scene* s = engine_.activeScene();
    bool fresh = s != view_.scene || s->frame < view_.lastFrame;
    view_.lastFrame = s->frame;
    if (!fresh) return false;
    TakeView(*s);
    return true;
}

void Autopilot::TakeView(Scene& scene) {
    view_ = View{};
    static_cast<GameView&>(view_) = PlayerView(scene);
    view_.lastFrame = scene.frame;
    sceneSeconds_ = 0;
    phaseSeconds_ = 0;
    phase_ = Phase::None;
    away_ = false;
    wantDock_ = false;
    fullService_ = false;
    drowning_ = false;
    bombTicking_ = false;
    lastAtRest_ = true;
    refusals_ = 0;
    restFrames_ = 0;
    fruitlessDocks_ = 0;
    reloadWanted_ = false;
    levelChangeTried_ = false;
    lastMoney_ = view_.vitals ? view_.vitals->money : -1;
    levelsKnown_ = false;
    foundMask_ = -1;
    deadSeen_ = false;
}

void Autopilot::BeforeFrame(float realDt) {
    if (Done()) return;
    ++frames_;
    gameSeconds_ += realDt;
    playSeconds_ += double(std::min(realDt, engine_.time.maxDeltaTime) * engine_.time.timeScale());
    if (pointerDown_) {
        engine_.input.PointerEvent(false, engine_.input.pointerPos);
        pointerDown_ = false;
    }
    if (tapCooldown_ > 0) --tapCooldown_;
    if (gameSeconds_ > options_.maxGameHours * 3600) {
        GiveUp("played the longest time allowed");
        return;
    }
    if (gameSeconds_ - lastProgressAt_ > kNoProgressLimit) {
        GiveUp("no sale and no find for a long time");
        return;
    }
    Scene* s = engine_.activeScene();
    if (!s) {
        GiveUp("no scene");
        return;
    }
    if (NewScene() && options_.trace) {
        std::string t = "scene " + s->name();
        if (view_.terrain) t += " level " + std::to_string(view_.terrain->level);
        if (const SubmarineVitals* v = view_.vitals)
            t += " money " + std::to_string(v->money) + " food " +
                 std::to_string(int(v->motherFood)) + " drill " + std::to_string(v->drillUpgrade) +
                 " hull " + std::to_string(v->hullUpgrade) + " ox " +
                 std::to_string(v->oxygenUpgrade) + " engine " + std::to_string(v->engineUpgrade) +
                 " cargo " + std::to_string(v->cargoUpgrade) + " copter " +
                 std::to_string(v->copterUpgrade);
        Trace(t);
    }
    sceneSeconds_ += realDt;
    phaseSeconds_ += realDt;
    if (engine_.SceneLoadPending()) {
        Hold(Dir::None);  // the next scene is on its way
        return;
    }
    const std::string& name = s->name();
    if (name == "MainMenu") {
        MainMenuStep();
    } else if (name == "StoryStart") {
        CutsceneStep(kCutsceneLimit);
    } else if (name == "StoryEnd") {
        if (!sawEnding_) {
            sawEnding_ = true;
            endingInTime_ = mode_ == "time";
        }
        CutsceneStep(kCutsceneLimit);
    } else if (name == "Game") {
        GameStep();
    } else {
        GiveUp("a scene the autopilot does not know: " + name);
    }
}

void Autopilot::MainMenuStep() {
    Hold(Dir::None);
    if (sawEnding_) {
        sawEnding_ = false;
        if (endingInTime_) {
            Finish(Outcome::TimeAttackDone);
            return;
        }
        if (options_.goal == Goal::Story) {
            Finish(Outcome::StoryBeaten);
            return;
        }
    }
    if (sceneSeconds_ > kMenuLimit) {
        GiveUp("the main menu did not start a game");
        return;
    }
    if (sceneSeconds_ < 0.5) return;  // the menu settles
    if (options_.goal == Goal::TimeAttack && Click("TimeAttack")) {
        mode_ = "time";
        timeAttackStarted_ = true;
        return;
    }
    if (Click("Story")) {
        mode_ = "story";
    }
}

void Autopilot::CutsceneStep(double limit) {
    Hold(Dir::None);
    if (sceneSeconds_ > limit) {
        GiveUp("a cutscene did not end");
        return;
    }
    Tap();
}

// ---------------------------------------------------------------------------------------------
// The game scene

bool Autopilot::AlertShown() const {
    return view_.alert && view_.alert->alert && view_.alert->alert->ActiveInHierarchy();
}

bool Autopilot::MenuOpen() const {
    const SubmarineVitals* v = view_.vitals;
    return v && v->mothershipMenu && v->mothershipMenu->activeSelf();
}

bool Autopilot::Found(int level) const {
    if (!view_.worldMap) return false;
    if (level >= 1 && level <= 5) return view_.worldMap->Offered(level + 1);
    if (level == 6) return view_.worldMap->EndingOffered();
    return false;
}

// The level to play: the first whose treasure is still hidden, once the drill can cut its
// rock; until then the deepest one the drill can work.
int Autopilot::WantedLevel() const {
    int first = 0;
    for (int l = 1; l <= 6 && !first; ++l)
        if (!Found(l)) first = l;
    if (!first) return 0;  // all six: the ending
    const int drill = view_.vitals ? view_.vitals->drillUpgrade : 1;
    return std::clamp(std::min(first, drill), 1, 6);
}

bool Autopilot::BombsWanted() const {
    const int level = view_.terrain ? view_.terrain->level : 1;
    if (level >= 3) return true;
    return view_.vitals && view_.vitals->drillUpgrade >= 3 && Found(2);
}

bool Autopilot::WantsLevelChange() const {
    if (!view_.terrain || !view_.worldMap) return false;
    const int want = WantedLevel();
    return want == 0 || want != view_.terrain->level || reloadWanted_;
}

void Autopilot::Count() {
    SubmarineVitals& v = *view_.vitals;
    if (lastMoney_ >= 0 && v.money > lastMoney_) {
        moneyEarned_ += v.money - lastMoney_;
        lastProgressAt_ = gameSeconds_;
    }
    lastMoney_ = v.money;
    std::array<int, 9> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = v.*kLevelFields[i];
    if (levelsKnown_)
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i] > lastLevels_[i]) upgrades_ += levels[i] - lastLevels_[i];
    lastLevels_ = levels;
    levelsKnown_ = true;
    int mask = 0;
    for (int l = 1; l <= 6; ++l)
        if (Found(l)) mask |= 1 << l;
    if (foundMask_ >= 0)
        for (int l = 1; l <= 6; ++l)
            if ((mask & (1 << l)) && !(foundMask_ & (1 << l))) {
                ++treasures_;
                lastProgressAt_ = gameSeconds_;
            }
    foundMask_ = mask;
    if (mode_ == "time") lastTimeAttack_ = v.timeAttackSeconds;
    // The map of the run asked for: in a time attack on a fresh store, not the story's.
    if (options_.until == Until::Map && Found(1) &&
        (options_.goal == Goal::Story || mode_ == "time"))
        Finish(Outcome::MapFound);
}

void Autopilot::Enter(Phase p) {
    if (phase_ == p) return;
    phase_ = p;
    phaseSeconds_ = 0;
}

void Autopilot::GameStep() {
    View& v = view_;
    if (!v.vitals || !v.movement || !v.terrain) {
        Hold(Dir::None);
        if (sceneSeconds_ > 5) GiveUp("the game scene has no submarine");
        return;
    }
    Count();
    if (Done()) return;
    SubmarineVitals& vit = *v.vitals;
    if (vit.dead) {
        Hold(Dir::None);
        if (!deadSeen_) {
            deadSeen_ = true;
            if (++deaths_ > kMaxDeaths) {
                GiveUp("the game ends over and over");
                return;
            }
            if (options_.trace) {
                Vec3 p = vit.gameObject().Position();
                Trace("died at " + std::to_string(int(std::lround(p.x))) + "," +
                      std::to_string(int(std::lround(-p.y))) + " hp " + std::to_string(vit.hp) +
                      " ox " + std::to_string(vit.ox) + " food " + std::to_string(vit.motherFood) +
                      " level " + std::to_string(view_.terrain->level));
            }
            phaseSeconds_ = 0;
        }
        // "Game Over" waits for a touch; the level comes back from the last save.
        if (AlertShown() && engine_.time.timeScale() == 0) Tap();
        if (phaseSeconds_ > kDeadLimit) GiveUp("the game over did not restart");
        return;
    }
    if (v.dialog && v.dialog->isDialogOpen) {
        Hold(Dir::None);
        Enter(Phase::Dialog);
        if (phaseSeconds_ > kDialogLimit) GiveUp("a dialog did not end");
        Tap();
        return;
    }
    if (v.pause && v.pause->IsPaused()) {
        Hold(Dir::None);
        Click("Resume");
        return;
    }
    if (v.worldMap && v.worldMap->IsOpen()) {
        Hold(Dir::None);
        WorldMapStep();
        return;
    }
    if (MenuOpen()) {
        Hold(Dir::None);
        if (phase_ != Phase::Docked) {
            Enter(Phase::Docked);
            away_ = false;
            wantDock_ = false;
            dockProductive_ = false;
            levelChangeTried_ = false;
            if (options_.trace)
                Trace("docked: money " + std::to_string(vit.money) + " hp " +
                      std::to_string(int(vit.hp)) + "/" + std::to_string(int(vit.maxHp)) + " ox " +
                      std::to_string(int(vit.ox)) + "/" + std::to_string(int(vit.maxOx)) +
                      " cargo " + std::to_string(vit.cap) + " storage " +
                      std::to_string(vit.motherCap) + " ship " +
                      std::to_string(vit.sellingInventory.size()) + " food " +
                      std::to_string(int(vit.motherFood)) + " ore left " +
                      std::to_string(grid_.OreLeft()) + (grid_.hasTreasure ? " treasure" : ""));
        }
        DockStep();
        return;
    }
    Enter(Phase::Diving);
    bool clicked = false;
    if (AlertShown()) clicked = Click("AlertClose");
    if (engine_.time.timeScale() == 0) {
        Hold(Dir::None);  // a find or the tutorial is about to start
        return;
    }
    DiveStep(clicked);
}

// ---------------------------------------------------------------------------------------------
// At the mothership

void Autopilot::DockStep() {
    SubmarineVitals& v = *view_.vitals;
    if (AlertShown()) {
        Click("AlertClose");  // it covers the menu's buttons
        return;
    }
    if (phaseSeconds_ > kDockLimit) {
        // Something keeps the autopilot busy here (an order refused again and again): leave.
        if (phaseSeconds_ > 2 * kDockLimit) GiveUp("the mothership menu does not close");
        Click("CloseMenu");
        return;
    }
    // 2: pressed; 1: turned to the tab it is on; 0: neither could be pressed.
    auto press = [this](const char* name, const char* tab) {
        if (Click(name)) return 2;
        return Click(tab) ? 1 : 0;  // the button is on the other tab
    };
    const bool saleComing = !v.sellingInventory.empty();
    // The ship takes what the storage holds.
    if (!saleComing && v.motherCap > 0) {
        if (press("Sell", "TabDock")) dockProductive_ = true;
        return;
    }
    const int repairPrice = std::max(0, 200 * v.hullUpgrade - 200);
    const int refillPrice = std::max(0, 100 * v.oxygenUpgrade - 100);
    const bool hullLow =
        v.hp < v.maxHp - 0.01f && (repairPrice == 0 || v.hp < 0.8f * v.maxHp || fullService_);
    const bool airLow =
        v.ox < v.maxOx - 0.01f && (refillPrice == 0 || v.ox < 0.9f * v.maxOx || fullService_);
    // Too little money repairs in full anyway and takes all of it; wait for a sale if one
    // is coming.
    if (hullLow && (v.money >= repairPrice || !saleComing || phaseSeconds_ > 90)) {
        press("Repair", "TabDock");
        return;
    }
    if (airLow && (v.money >= refillPrice || !saleComing || phaseSeconds_ > 90)) {
        press("Refill", "TabDock");
        return;
    }
    const int level = view_.terrain->level;
    if (!hullLow && !airLow) {
        if (const char* word = NextOrder(v, level, BombsWanted())) {
            std::string name = std::string("Order:") + word;
            if (int done = press(name.c_str(), "TabShop")) {
                if (done == 2) Trace(std::string("order ") + word);
                dockProductive_ = true;
                return;
            }
        }
    }
    if (!v.buylist.empty() && !v.shipped) {
        press("Send", "TabShop");
        return;
    }
    if (DockWaits()) return;
    Click("CloseMenu");
    fullService_ = false;
    if (!dockProductive_ && v.cap == 0)
        ++fruitlessDocks_;
    else
        fruitlessDocks_ = 0;
}

// Staying docked costs neither air nor food: the world is paused while the menu is open and
// the two trips run on real time.
bool Autopilot::DockWaits() {
    SubmarineVitals& v = *view_.vitals;
    if (phaseSeconds_ > kDockWaitLimit) return false;
    const bool flying = v.shipped && v.timeToUpgrade > 0;
    const bool saleAway = !v.sellingInventory.empty() && v.timeToSell > 0;
    bool wanted = false;
    for (const std::string& w : v.buylist)
        if (!IsSupply(w) || (w == "bomb" && v.bomb == 0) || (w == "supply" && FoodCritical(v)))
            wanted = true;
    if (flying && wanted) {
        if (v.moonCoin >= 10) {
            if (!Click("RushUpgrade")) Click("TabShop");
        }
        return true;
    }
    if (!saleAway) return false;
    bool wait = v.motherCap + v.maxCap > v.motherMaxCap;  // the next load would not fit
    if (const char* next = NextWant(v, view_.terrain->level, BombsWanted())) {
        int saleValue = 0;
        for (const std::string& ore : v.sellingInventory)
            saleValue += v.CheckPriceOf(ore);
        const int need = v.CostUpgrade(next) + Reserve(v);
        if (v.money < need && v.money + saleValue >= need) wait = true;
    }
    if (wait && v.moonCoin >= 20) {
        if (!Click("RushSell")) Click("TabDock");
    }
    return wait;
}

void Autopilot::WorldMapStep() {
    Enter(Phase::WorldMap);
    if (phaseSeconds_ > 10) {
        Click("CloseMap");
        levelChangeTried_ = true;
        return;
    }
    const int want = WantedLevel();
    if (want == 0) {
        if (Click("Ending")) ++levelLoads_;
        return;
    }
    std::string name = "Level" + std::to_string(want);
    if (Click(name.c_str())) {
        ++levelLoads_;
        return;
    }
    Click("CloseMap");
    levelChangeTried_ = true;
}

// ---------------------------------------------------------------------------------------------
// Diving

void Autopilot::ReadAbilities() {
    const SubmarineVitals& v = *view_.vitals;
    // A step ends on a frame boundary: up to a frame longer, more in a slow window.
    const float frame =
        1.5f * std::clamp(engine_.time.unscaledDeltaTime, 1.0f / 60.0f, engine_.time.maxDeltaTime);
    ab_.travel = 1.0f / std::max(1.0f, v.GetSpeed()) + frame;
    ab_.drill = 1.0f / std::max(0.3f, v.GetDrillSpeed()) + frame;
    ab_.canDrill = v.GetDrillUpgrade() >= float(view_.terrain->level);
    ab_.maxPress = v.maxPress;
    ab_.bombs = v.bomb;
    ab_.bombWait = kBombFuse + 0.5f;
    ab_.cargoRoom = v.cap < v.maxCap;
    ab_.ox = v.ox;
    ab_.hp = v.hp;
}

void Autopilot::Arrived() {
    const SubmarineVitals& v = *view_.vitals;
    if (v.cap > lastCap_ && !v.inventory.empty()) {
        int k = OreIndex(v.inventory.back());
        if (k >= 0) ++ore_[std::size_t(k)];
    }
    lastCap_ = v.cap;
}

// The next step of the dive: to the best ore (or the treasure) that leaves air and hull for
// the way home, or home when there is none.
Dir Autopilot::PlanStep(CellPos at, bool& bomb) {
    bomb = false;
    ReadAbilities();
    grid_.Read(*view_.terrain, *view_.vitals);
    if (!grid_.Inside(at.x, at.r)) return Dir::None;
    planner_.Home(grid_, ab_, homeWays_);
    planner_.Search(grid_, ab_, at, reach_);
    const int here = grid_.Index(at.x, at.r);
    const int homeSteps = homeWays_.steps[std::size_t(here)];
    const float backTime = float(std::max(0, homeSteps)) * ab_.travel;
    const float backHp = homeWays_.hp[std::size_t(here)];
    const float hpMargin = std::max(3.0f, 0.1f * view_.vitals->maxHp);
    auto feasible = [&](int i) {
        const float t = reach_.time[std::size_t(i)];
        if (!std::isfinite(t)) return false;
        const float need = t + float(reach_.steps[std::size_t(i)]) * ab_.travel + backTime;
        if (need + 1.5f + 0.05f * need > ab_.ox) return false;
        const float hpNeed = reach_.hp[std::size_t(i)] + reach_.backHp[std::size_t(i)] + backHp;
        return hpNeed + hpMargin < ab_.hp;
    };
    int best = -1, dream = -1;
    float bestScore = 0, dreamNeed = 0;
    if (!wantDock_) {
        for (int i = 0; i < grid_.Count(); ++i) {
            const Cell& c = grid_.At(i);
            float value = 0;
            if (c.kind == CellKind::Treasure)
                value = 1e7f;
            else if (c.kind == CellKind::Ore && ab_.cargoRoom)
                value = float(std::max(1, c.value));
            if (value <= 0) continue;
            const float t = reach_.time[std::size_t(i)];
            if (!std::isfinite(t)) continue;
            const float need = t + float(reach_.steps[std::size_t(i)]) * ab_.travel + backTime;
            const float score = value / (need + 1.0f);
            if (feasible(i)) {
                if (score > bestScore) {
                    bestScore = score;
                    best = i;
                }
            } else if (dream < 0 || need < dreamNeed) {
                dreamNeed = need;
                dream = i;
            }
        }
    }
    // Nothing in reach: dig as far towards the nearest ore out of reach as air and hull allow.
    // The shaft stays, so the next dive gets further. Only a way that drills something is
    // worth it.
    if (best < 0 && dream >= 0 && ab_.cargoRoom) {
        for (int i = dream, guard = grid_.Count(); i >= 0 && i != here && guard > 0; --guard) {
            if (grid_.At(i).kind != CellKind::Open && feasible(i)) {
                best = i;
                break;
            }
            i = reach_.parent[std::size_t(i)];
        }
    }
    if (best < 0 && dream >= 0 && here == grid_.Index(0, 0) && options_.trace) {
        const CellPos dp = grid_.PosOf(dream);
        Trace("nothing in reach; the nearest ore, at " + std::to_string(dp.x) + "," +
              std::to_string(dp.r) + ", needs " + std::to_string(int(dreamNeed)) + " s of air");
    }
    if (best >= 0) {
        Dir d = Planner::FirstStep(grid_, reach_, at, grid_.PosOf(best), bomb);
        if (d != Dir::None) return d;
    }
    if (here == grid_.Index(0, 0)) return Dir::None;
    const int next = homeWays_.next[std::size_t(here)];
    if (next < 0) {
        // No open way home (a cell the planner misread): dig towards it.
        Dir d = Planner::FirstStep(grid_, reach_, at, {0, 0}, bomb);
        return d;
    }
    return Planner::Towards(at, grid_.PosOf(next));
}

void Autopilot::DiveStep(bool clicked) {
    SubmarineMovement& m = *view_.movement;
    SubmarineVitals& v = *view_.vitals;
    if (!m.AtRest()) {
        Hold(Dir::None);  // the step goes on by itself
        restFrames_ = 0;
        lastAtRest_ = false;
        return;
    }
    Vec3 p = m.gameObject().Position();
    const CellPos at{int(std::lround(p.x)), int(std::lround(-p.y))};
    if (!lastAtRest_) Arrived();
    lastAtRest_ = true;
    if (held_ != Dir::None) {
        // A held key starts a step on the next frame; still at rest after that, it was refused.
        if (++restFrames_ > 2) {
            Hold(Dir::None);
            restFrames_ = 0;
            Trace("a step was refused at " + std::to_string(at.x) + "," + std::to_string(at.r));
            if (++refusals_ > kMaxRefusals) GiveUp("the submarine keeps refusing its steps");
        }
        return;
    }
    const bool atHome = at.x == 0 && at.r == 0;
    if (sceneSeconds_ < 0.25) return;  // a moment to look at the new level and its HUD
    if (!atHome && !away_) {
        away_ = true;
        ++dives_;
        homeFrames_ = 0;
    }
    if (atHome && away_) {
        // Back from a dive: the menu opens on the frame after the arrival.
        if (++homeFrames_ < 10) return;
        away_ = false;
    }
    if (drowning_) {
        if (at.r == 0) Hold(Dir::Down);
        return;
    }
    if (bombTicking_) {
        if (view_.scene->time - bombAt_ < kBombFuse + 0.4f) return;
        bombTicking_ = false;
    }
    // The map button is usable from the record's first frame step on; a level whose map did
    // not offer what was wanted is tried again after the next dock.
    if (atHome && !clicked && WantsLevelChange() && !levelChangeTried_ && Click("WorldMap")) return;
    bool bomb = false;
    Dir d = PlanStep(at, bomb);
    if (bomb) {
        if (!clicked && Click("Bomb")) {
            bombTicking_ = true;
            bombAt_ = view_.scene->time;
            ++bombsUsed_;
        }
        return;
    }
    if (atHome && d == Dir::None) {
        // Nothing worth a dive from here.
        const bool worn = v.ox < v.maxOx - 0.5f || v.hp < v.maxHp - 0.5f;
        if (v.cap >= v.maxCap || (worn && !fullService_)) {
            wantDock_ = true;  // out and straight back in opens the menu again
            fullService_ = worn;
            Trace("back to the mothership for a full service");
            d = Dir::Down;
        } else if (view_.worldMap && Found(1) && !reloadWanted_) {
            Trace("nothing left worth a dive: a fresh sea floor");
            reloadWanted_ = true;  // a fresh sea floor of the same level
            levelChangeTried_ = false;
            return;
        } else if (++fruitlessDocks_ <= kMaxFruitless) {
            wantDock_ = true;
            d = Dir::Down;
        } else if (drownings_ < kMaxDrownings) {
            // No world map yet to fetch a fresh sea floor: a game over builds one too, from
            // the last save.
            ++drownings_;
            drowning_ = true;
            Trace("nothing within reach and no world map: waiting out the air");
        } else {
            GiveUp("nothing within reach to mine");
            return;
        }
    }
    if (drowning_) d = at.r == 0 ? Dir::Down : Dir::None;
    if (d == Dir::None) return;
    lastCap_ = v.cap;
    Hold(d);
    restFrames_ = 0;
}

// ---------------------------------------------------------------------------------------------
// The summary

std::string Autopilot::SummaryJson() const {
    std::string out;
    JsonWriter w(out);
    w.BeginObject();
    w.Member("outcome", OutcomeName(outcome_));
    if (outcome_ == Outcome::GaveUp) w.Member("reason", reason_);
    w.Key("seed");
    w.UInt(options_.seed);  // seeds run up to 2^64 - 1
    w.Member("mode", options_.goal == Goal::TimeAttack ? "time" : "story");
    w.Member("gameSeconds", gameSeconds_);
    w.Member("playSeconds", playSeconds_);
    w.Member("frames", frames_);
    w.Member("dives", dives_);
    w.MemberObject("ore");
    for (int i = 0; i < kOreKinds; ++i)
        w.Member(kOres[std::size_t(i)].name, ore_[std::size_t(i)]);
    w.EndObject();
    w.Member("moneyEarned", moneyEarned_);
    w.Member("upgradesBought", upgrades_);
    w.Member("bombsUsed", bombsUsed_);
    w.Member("deaths", deaths_);
    w.Member("treasuresFound", treasures_);
    w.Member("levelLoads", levelLoads_);
    if (timeAttackStarted_) w.Member("timeAttackSeconds", double(lastTimeAttack_));
    w.EndObject();
    return out;
}

}  // namespace sd::autopilot
