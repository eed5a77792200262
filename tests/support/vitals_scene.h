// A "Game" scene cut down to the game state record and the screens around it: the submarine
// (tag "Player") placed by hand, the alert box, the HUD, the mothership menu and the game's menus.
// No terrain and no driving, so the vitals can be tested on their own.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/ui/widgets.h"
#include "scenes/game_scene.h"
#include "state/submarine_vitals.h"

namespace sd::test {

inline constexpr const char* kVitalsScene = "VitalsTest";

inline void BuildVitalsScene(Scene& s) {
    GameSceneParts parts;
    GameObject& sub = s.Create("Submarine");
    sub.SetTag("Player");
    sub.Add<SpriteRenderer>();
    auto& vitals = sub.Add<SubmarineVitals>();
    vitals.explosionEffect = [](Scene& sc) -> GameObject& { return sc.Create("Explosion"); };
    parts.player = &sub;
    parts.vitals = &vitals;
    BuildAlertBox(s, parts);
    BuildGameHud(s, parts);
    BuildMothershipMenu(s, parts);
    BuildGameMenus(s, parts);
    if (!vitals.bombButton) {
        // The controls' bomb button stands in as a plain object.
        GameObject& bomb = s.Create("Bomb");
        bomb.Add<UiRect>();
        vitals.bombButton = &bomb;
    }
}

inline void RegisterVitalsScene(Engine& e) {
    e.RegisterScene(kVitalsScene, BuildVitalsScene);
}

}  // namespace sd::test
