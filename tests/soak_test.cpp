// A long stretch of restless play: random but valid input in bursts, scene switches as they
// come, now and then a jump to another level or scene through the store, and the record's
// invariants checked on every frame of the "Game" scene. SEADIG_SOAK_FRAMES and
// SEADIG_SOAK_SEED make the run longer or different (scripts/soak).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "state/store_keys.h"
#include "state/submarine_vitals.h"
#include "submarine/submarine_movement.h"
#include "tests/support/game_fixture.h"
#include "tests/support/input_monkey.h"
#include "tests/support/invariants.h"
#include "world/terrain_generator.h"

namespace sd {
namespace {

constexpr const char* kScenes[] = {"MainMenu", "StoryStart", "Game", "StoryEnd"};

long long EnvNumber(const char* name, long long fallback) {
    const char* s = std::getenv(name);
    if (!s || !*s) return fallback;
    char* end = nullptr;
    long long n = std::strtoll(s, &end, 10);
    return end && *end == '\0' && n > 0 ? n : fallback;
}

// Steers the submarine back to the mothership spot through open cells, as a player short of
// air or with a full hold goes home: it reads only what the screen shows (the grid and where
// the submarine is) and presses only the arrow keys.
class Homing {
  public:
    bool active() const { return framesLeft_ > 0; }
    void Begin() { framesLeft_ = 60 * 40; }
    // One frame of steering; ends itself at home, without a way home, or out of time.
    void Steer(Engine& engine) {
        Scene& scene = *engine.activeScene();
        GameObject* sub = scene.FindWithTag("Player");
        auto* move = sub ? sub->Get<SubmarineMovement>() : nullptr;
        auto* terrain = scene.FindComponent<TerrainGenerator>();
        if (--framesLeft_ <= 0 || !move || !terrain) return End(engine);
        if (!move->AtRest()) return;
        const int x = int(std::lround(sub->Position().x)), y = int(std::lround(sub->Position().y));
        Key next;
        if ((x == 0 && y == 0) || !NextStep(scene, *terrain, x, y, next)) return End(engine);
        Press(engine, next);
    }
    void End(Engine& engine) {
        framesLeft_ = 0;
        for (Key k : kArrows)
            engine.input.KeyEvent(k, false);
    }

  private:
    static constexpr Key kArrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};

    static bool Open(const Scene& scene, int x, int y) {
        return !scene.Raycast({float(x) - 0.3f, float(y)}, {1, 0}, 0.6f);
    }

    // Breadth first from the spot over open cells; the step from (x, y) that gets closer.
    bool NextStep(const Scene& scene, const TerrainGenerator& t, int x, int y, Key& out) {
        const int w = 2 * t.halfWidth + 1, h = t.height + 1;
        auto index = [&](int cx, int cy) { return (-cy) * w + (cx + t.halfWidth); };
        auto inside = [&](int cx, int cy) {
            return cx >= -t.halfWidth && cx <= t.halfWidth && cy <= 0 && -cy < h;
        };
        if (!inside(x, y)) return false;
        dist_.assign(std::size_t(w * h), -1);
        queue_.clear();
        dist_[std::size_t(index(0, 0))] = 0;
        queue_.push_back({0, 0});
        constexpr int kDx[] = {-1, 1, 0, 0}, kDy[] = {0, 0, 1, -1};
        for (std::size_t q = 0; q < queue_.size(); ++q) {
            auto [cx, cy] = queue_[q];
            for (int d = 0; d < 4; ++d) {
                int nx = cx + kDx[d], ny = cy + kDy[d];
                if (!inside(nx, ny) || dist_[std::size_t(index(nx, ny))] >= 0) continue;
                if (!(nx == x && ny == y) && !Open(scene, nx, ny)) continue;
                dist_[std::size_t(index(nx, ny))] = dist_[std::size_t(index(cx, cy))] + 1;
                queue_.push_back({nx, ny});
            }
        }
        const int here = dist_[std::size_t(index(x, y))];
        if (here <= 0) return false;
        for (int d = 0; d < 4; ++d) {
            int nx = x + kDx[d], ny = y + kDy[d];
            if (inside(nx, ny) && dist_[std::size_t(index(nx, ny))] == here - 1) {
                out = kArrows[d];
                return true;
            }
        }
        return false;
    }

    void Press(Engine& engine, Key k) {
        for (Key a : kArrows)
            engine.input.KeyEvent(a, a == k);
    }

    int framesLeft_ = 0;
    std::vector<int> dist_;
    std::vector<std::pair<int, int>> queue_;
};

class Soak {
  public:
    Soak(std::uint64_t seed, long long longestStay)
        : longestStay(longestStay), g_(seed), monkey_(seed * 7919 + 1), jumps_(seed + 17) {}
    const long long longestStay;

    void Run(long long frames) {
        g_.Load("MainMenu");
        long long nextJump = NextJumpIn();
        for (long long f = 0; f < frames && violations_.size() < 20; ++f) {
            if (--nextJump <= 0) {
                Jump();
                nextJump = NextJumpIn();
            }
            MaybeGoHome();
            MaybeShop();
            if (homing_.active())
                homing_.Steer(g_.engine);
            else
                monkey_.Feed(g_.engine);
            g_.engine.Frame(1.0f / 60.0f);
            Observe(f);
        }
    }

    const std::vector<std::string>& violations() const { return violations_; }
    const std::map<std::string, long long>& framesPerScene() const { return framesPerScene_; }
    const std::set<int>& levelsPlayed() const { return levelsPlayed_; }
    long long recordsChecked() const { return records_; }
    const std::map<std::string, long long>& activity() const { return activity_; }
    long long invariantChecks() const { return invariants_.checks(); }

  private:
    // Up to `longestStay` frames (and at least a quarter of that) in one place.
    long long NextJumpIn() { return jumps_.Range(int(longestStay / 4), int(longestStay) + 1); }

    // What a player with another save would see: the level (and the mode) comes from the store,
    // or another scene is opened directly. The levels and scenes take turns, so even a short
    // soak sees them all. Sometimes the slot holds money, so orders happen.
    void Jump() {
        monkey_.ReleaseAll(g_.engine);
        homing_.End(g_.engine);
        Prefs& p = g_.prefs;
        const int n = jumpCount_++;
        if (n % 3 == 2) {
            const char* others[] = {"StoryEnd", "MainMenu", "StoryStart"};
            g_.Load(others[(n / 3) % 3]);
            return;
        }
        const bool time = jumps_.Range(0, 5) == 0;
        const std::string prefix = time ? "TIME" : "";
        const int level = 1 + (n - (n + 1) / 3) % 6;
        p.SetString("Mode", time ? "time" : "story");
        p.SetInt(prefix + "LevelToLoad", level);
        if (jumps_.Range(0, 2) == 0) p.SetInt(prefix + "money", jumps_.Range(1000, 400000));
        // Mostly a submarine fit for the level: a drill below the level number cannot dig.
        // Raised levels void what is on order, so the save stays one the game could write.
        if (jumps_.Range(0, 4) != 0) {
            const int copter = level <= 2 ? 1 : level <= 4 ? 2 : 3;
            bool raised = Raise(prefix + "copterUpgrade", copter);
            for (const char* k : {"drillUpgrade", "hullUpgrade", "oxygenUpgrade", "cargoUpgrade"})
                raised = Raise(prefix + k, level) || raised;
            if (raised) {
                p.SetString(prefix + "buylist", "");
                p.SetInt(prefix + "shipped", 0);
                p.SetFloat(prefix + "timeToUpgrade", 0);
            }
        }
        // Moon Coins for the rushes.
        if (jumps_.Range(0, 4) == 0) p.SetInt("moonCoin", jumps_.Range(10, 101));
        // Treasures found so far, in order: opens the world map and, with all six, the way to
        // the ending.
        if (jumps_.Range(0, 3) == 0) {
            int found = jumps_.Range(0, 7);
            for (int i = 0; i < 6; ++i) {
                if (i < found)
                    p.SetInt(prefix + keys::kFoundFlags[i].story, 1);
                else
                    p.DeleteKey(prefix + keys::kFoundFlags[i].story);
            }
        }
        p.SetInt("SawTutorial", jumps_.Range(0, 8) == 0 ? 0 : 1);
        g_.Load("Game");
        invariants_.Reset();
    }

    // Low on air or with a full hold, now and then the way home is taken on purpose.
    void MaybeGoHome() {
        if (homing_.active() || g_.scene().name() != "Game" || g_.engine.time.timeScale() == 0)
            return;
        auto* v = g_.FindOnTag<SubmarineVitals>("Player");
        if (!v || v->dead || g_.scene().FindWithTag("Player")->Position().y > -1) return;
        const bool wantsHome = v->ox < 0.5f * v->maxOx || v->cap >= v->maxCap;
        if (wantsHome && choices_.Range(0, 90) == 0) {
            monkey_.ReleaseAll(g_.engine);
            homing_.Begin();
            ++activity_["homeward"];
        }
    }

    // Docked, now and then a round at the counter: sell, repair, refill, order, send, rush.
    void MaybeShop() {
        if (homing_.active() || monkey_.busy() || g_.scene().name() != "Game") return;
        auto* v = g_.FindOnTag<SubmarineVitals>("Player");
        if (!v || !v->mothershipMenu || !v->mothershipMenu->activeSelf()) return;
        if (choices_.Range(0, 60) != 0) return;
        static constexpr const char* kWords[] = {"drill",  "hull",   "oxygen",  "cargo",
                                                 "engine", "copter", "vehicle", "capacity",
                                                 "food",   "bomb",   "tank",    "supply"};
        std::vector<std::string> clicks = {"TabDock"};
        for (const char* b : {"Sell", "RushSell", "Repair", "Refill"})
            if (choices_.Range(0, 2) == 0) clicks.emplace_back(b);
        clicks.emplace_back("TabShop");
        for (int n = choices_.Range(0, 4); n > 0; --n)
            clicks.push_back(std::string("Order:") + kWords[choices_.Range(0, 12)]);
        if (choices_.Range(0, 6) == 0) clicks.emplace_back("Cancel");
        clicks.emplace_back("Send");
        if (choices_.Range(0, 3) == 0) clicks.emplace_back("RushUpgrade");
        clicks.emplace_back("AlertClose");
        if (choices_.Range(0, 2) == 0) clicks.emplace_back("CloseMenu");
        monkey_.ClickInTurn(clicks);
        ++activity_["shopping"];
    }

    // A stored level below `atLeast` goes up to it; true when it did.
    bool Raise(const std::string& key, int atLeast) {
        if (g_.prefs.GetInt(key) >= atLeast) return false;
        g_.prefs.SetInt(key, atLeast);
        return true;
    }

    void Observe(long long frame) {
        Scene& scene = g_.scene();
        ++framesPerScene_[scene.name()];
        if (trace_ && scene.frame == 1)
            std::printf("frame %lld: %s (%s)\n", frame, scene.name().c_str(),
                        g_.prefs.GetString("Mode").c_str());
        if (scene.name() != "Game") return;
        if (scene.frame == 1) {
            ++records_;
            if (auto* t = g_.Find<TerrainGenerator>()) levelsPlayed_.insert(t->level);
        }
        if (auto* v = g_.FindOnTag<SubmarineVitals>("Player")) Tally(*v, scene.frame == 1);
        lines_.clear();
        invariants_.CheckScene(scene, lines_);
        // Every save in play was written by the game (or is one it could write).
        if (scene.frame == 1 && !invariants_.startedConsistent())
            lines_.push_back("the record started from an inconsistent save");
        for (const std::string& l : lines_)
            violations_.push_back("frame " + std::to_string(frame) + " (scene frame " +
                                  std::to_string(scene.frame) + ", after " + monkey_.lastAction() +
                                  "): " + l);
    }

    // What happened in play, so a quiet soak shows as one.
    void Tally(const SubmarineVitals& v, bool fresh) {
        int levels = 0;
        for (const test::LevelRange& r : test::UpgradeLevelRanges())
            levels += v.*r.field;
        activity_["frozen"] += v.Eng().time.timeScale() == 0;
        if (GameObject* p = g_.scene().FindWithTag("Player"))
            activity_["deepest"] = std::max(activity_["deepest"], (long long)-p->Position().y);
        if (!fresh) {
            activity_["mined"] += v.cap > last_.cap;
            activity_["stored"] += v.motherCap > last_.motherCap;
            activity_["shipped"] += v.vehicleCap > last_.vehicleCap;
            activity_["ordered"] += v.buylist.size() > last_.buylist;
            activity_["upgraded"] += levels > last_.levels;
            activity_["deaths"] += v.dead && !last_.dead;
            activity_["paid"] += v.money > last_.money;
            activity_["sent"] += v.shipped && !last_.shipped;
            activity_["delivered"] += !v.shipped && last_.shipped && v.buylist.empty();
        }
        last_ = {v.cap,  v.motherCap, v.vehicleCap, v.buylist.size(),
                 levels, v.dead,      v.money,      v.shipped};
    }
    struct Last {
        int cap, motherCap, vehicleCap;
        std::size_t buylist;
        int levels;
        bool dead;
        int money;
        bool shipped;
    } last_{};

    test::TestGame g_;
    test::InputMonkey monkey_;
    Homing homing_;
    Random jumps_, choices_{jumps_.Next()};
    test::VitalsInvariants invariants_;
    std::vector<std::string> lines_, violations_;
    std::map<std::string, long long> framesPerScene_, activity_;
    std::set<int> levelsPlayed_;
    long long records_ = 0;
    int jumpCount_ = 0;
    bool trace_ = std::getenv("SEADIG_SOAK_TRACE") != nullptr;
};

// The checker itself: each broken rule is reported, and only where it applies.
TEST(Invariants, ReportEachBrokenRuleWhereItApplies) {
    using Mutate = void (*)(SubmarineVitals&);
    struct Row {
        const char* name;
        const char* storedInventory;  // the slot's cargo list, with "cap" = 1
        bool developerKeys;
        Mutate mutate;
        const char* expected;  // nullptr: no report
    };
    const Row rows[] = {
        {"a list grows without its count", "Iron", false,
         [](SubmarineVitals& v) { v.inventory.push_back("Gold"); }, "cap differs"},
        {"a ship count without its ore", "Iron", false,
         [](SubmarineVitals& v) { v.vehicleCap = 2; }, "vehicleCap differs"},
        {"NaN hull", "Iron", false, [](SubmarineVitals& v) { v.hp = std::nanf(""); }, "hp is"},
        {"infinite clock", "Iron", false,
         [](SubmarineVitals& v) { v.timeAttackSeconds = INFINITY; }, "timeAttackSeconds is"},
        {"a level past the top", "Iron", false, [](SubmarineVitals& v) { v.drillUpgrade = 7; },
         "drillUpgrade left its range"},
        {"a copter level past the top", "Iron", false,
         [](SubmarineVitals& v) { v.copterUpgrade = 4; }, "copterUpgrade left its range"},
        {"the developer keys may", "Iron", true, [](SubmarineVitals& v) { v.drillUpgrade = 7; },
         nullptr},
        {"mined past the hold", "Iron", false,
         [](SubmarineVitals& v) {
             v.cap = 6;
             v.inventory.assign(6, "Iron");
         },
         "cargo grew past its maximum"},
        {"stored past the storage", "Iron", false,
         [](SubmarineVitals& v) {
             v.motherCap = 21;
             v.motherInventory.assign(21, "Iron");
         },
         "storage grew past its maximum"},
        {"a save no game wrote: only the floats count", "", false,
         [](SubmarineVitals& v) { v.drillUpgrade = 7; }, nullptr},
        {"a save no game wrote: the floats still count", "", false,
         [](SubmarineVitals& v) { v.ox = std::nanf(""); }, "ox is"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        test::TestGame g;
        g.prefs.SetString("Mode", "story");
        g.prefs.SetInt("SawTutorial", 1);
        g.prefs.SetInt("cap", 1);
        g.prefs.SetString("inventory", r.storedInventory);
        g.Load("Game");
        g.Frames(1);
        auto& v = *g.FindOnTag<SubmarineVitals>("Player");
        test::VitalsInvariants inv(r.developerKeys);
        std::vector<std::string> lines;
        inv.Check(v, lines);
        EXPECT_EQ(lines, std::vector<std::string>{});
        r.mutate(v);
        inv.Check(v, lines);
        if (!r.expected) {
            EXPECT_EQ(lines, std::vector<std::string>{});
        } else {
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            EXPECT_NE(lines[0].find(r.expected), std::string::npos) << lines[0];
        }
    }
}

TEST(Soak, RandomPlayKeepsTheRecordWholeInEverySceneAndLevel) {
    const long long frames = EnvNumber("SEADIG_SOAK_FRAMES", 40000);
    const auto seed = std::uint64_t(EnvNumber("SEADIG_SOAK_SEED", 2024));
    // Nine jumps fit in the frames, so every level and scene comes up; a long soak stays
    // longer in each place (SEADIG_SOAK_STAY), long enough for trips and deliveries to land.
    Soak soak(seed, std::min<long long>(EnvNumber("SEADIG_SOAK_STAY", frames / 9), 1000000));
    soak.Run(frames);

    std::string seen;
    for (const auto& [name, n] : soak.framesPerScene())
        seen += name + "=" + std::to_string(n) + " ";
    for (int lv : soak.levelsPlayed())
        seen += "L" + std::to_string(lv) + " ";
    for (const auto& [what, n] : soak.activity())
        seen += what + "=" + std::to_string(n) + " ";
    RecordProperty("coverage", seen);
    std::printf("soak seed %llu, %lld frames: %s; %lld records, %lld checks\n",
                (unsigned long long)seed, frames, seen.c_str(), soak.recordsChecked(),
                soak.invariantChecks());

    for (const std::string& v : soak.violations())
        ADD_FAILURE() << v;
    // A soak that never reached a place proves nothing about it.
    for (const char* s : kScenes)
        EXPECT_GT(soak.framesPerScene().count(s), 0u) << s << " never ran; " << seen;
    for (int lv = 1; lv <= 6; ++lv)
        EXPECT_EQ(soak.levelsPlayed().count(lv), 1u) << "level " << lv << " never ran; " << seen;
}

}  // namespace
}  // namespace sd
