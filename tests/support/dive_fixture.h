// A "Game" scene ready for a dive: the submarine, its record and the terrain at hand, and
// helpers to lay out the cells a test is about.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "state/submarine_vitals.h"
#include "submarine/submarine_movement.h"
#include "tests/support/game_fixture.h"
#include "vitals/alert_script.h"
#include "world/terrain_generator.h"

namespace sd::test {

struct Dive {
    TestGame g;
    GameObject* sub = nullptr;
    SubmarineVitals* vitals = nullptr;
    SubmarineMovement* movement = nullptr;
    TerrainGenerator* terrain = nullptr;
    AlertScript* alert = nullptr;

    explicit Dive(int level = 1, std::uint64_t seed = 1, const char* mode = "story") : g(seed) {
        g.prefs.SetString("Mode", mode);
        g.prefs.SetInt(std::string(mode) == "time" ? "TIMELevelToLoad" : "LevelToLoad", level);
        g.prefs.SetInt("SawTutorial", 1);  // no tutorial pausing the game
        g.Load("Game");
        sub = g.scene().FindWithTag("Player");
        vitals = sub->Get<SubmarineVitals>();
        movement = sub->Get<SubmarineMovement>();
        terrain = g.FindOnTag<TerrainGenerator>("Generator");
        alert = g.FindOnTag<AlertScript>("Alert");
    }

    Scene& scene() { return g.scene(); }

    // Every live solid block (one with a collider) whose centre is on the cell.
    std::vector<GameObject*> BlocksAt(int x, int y) {
        std::vector<GameObject*> out;
        for (GameObject* o : scene().objects()) {
            if (!o || o->destroyed() || !o->Get<Collider2D>()) continue;
            Vec3 p = o->Position();
            if (std::lround(p.x) == x && std::lround(p.y) == y) out.push_back(o);
        }
        return out;
    }
    GameObject* BlockAt(int x, int y) {
        auto v = BlocksAt(x, y);
        return v.empty() ? nullptr : v.front();
    }
    // The level's grid is kept in step, as the game's own ways of taking and making blocks do.
    void Clear(int x, int y) {
        for (GameObject* o : BlocksAt(x, y))
            scene().Destroy(o);
        terrain->grid.Clear(x, -y);
    }
    // Open water over a rectangle of cells, corners included.
    void ClearArea(int x0, int y0, int x1, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                Clear(x, y);
    }
    GameObject& Put(const Template& t, int x, int y) {
        Clear(x, y);
        terrain->grid.Set(x, -y, terrain->CellFor(&t));
        return scene().Instantiate(t, Vec3(float(x), float(y), 0), 0, &terrain->gameObject());
    }
    // The submarine at rest on a cell.
    void Place(int x, int y) {
        sub->SetPosition({float(x), float(y), 0});
        movement->positionToBe = {float(x), float(y)};
    }
    Vec2 At() const {
        Vec3 p = sub->Position();
        return {p.x, p.y};
    }

    void Hold(Key k) { g.engine.input.KeyEvent(k, true); }
    void Let(Key k) { g.engine.input.KeyEvent(k, false); }
    void Frames(int n, float dt = 1.0f / 60) { g.Frames(n, dt); }
    // Holds a key for one frame: one step starts.
    void Press(Key k) {
        Hold(k);
        Frames(1);
        Let(k);
    }
    // Frames until the submarine is at rest again (at most `limit`).
    int FramesToRest(int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (movement->AtRest()) return n;
        }
        return -1;
    }
    // Keeps the record out of the way of a long test: full air and hull.
    void Refill() {
        vitals->ox = vitals->maxOx = 1e6f;
        vitals->hp = vitals->maxHp = 1000;
    }
};

}  // namespace sd::test
