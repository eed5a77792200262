/*
 * Collects pointers to a scene's live components into one GameView. PlayerView makes a few
 * look-ups and leaves the other fields at their defaults, while FullView resolves three tagged
 * objects and then walks the object list to fill the slots still empty. The views hold raw
 * pointers and own nothing, so take a new one when the scene or its objects change. A pointer
 * stays null when its component was not found, so callers must test before use.
 */
#include "gameview/game_view.h"

#include <string>

#include "cutscene/background_controller.h"
#include "cutscene/basic_commander_controller.h"
#include "cutscene/characters_controller.h"
#include "cutscene/dialog_controller.h"
#include "menus/main_menu_script.h"
#include "menus/visible_when_player_pref.h"
#include "menus/world_map_script.h"
#include "mothership/upgrade_request_block.h"
#include "state/submarine_vitals.h"
#include "submarine/bomb_script.h"
#include "submarine/joystick_script.h"
#include "submarine/submarine_movement.h"
#include "vitals/alert_script.h"
#include "world/terrain_generator.h"

namespace sd {

namespace {

bool IsBlockTag(const std::string& tag) {
    return tag == "Drillable" || tag == "Ground";
}

// The first match wins: a slot already filled, by a tag or by an earlier object, is kept and the
// cast is skipped.
template <class T>
void Take(Component* c, T*& slot) {
    if (!slot)
        if (auto* t = dynamic_cast<T*>(c)) slot = t;
}

}  // namespace

GameView PlayerView(Scene& scene) {
    GameView v;
    v.scene = &scene;
    if (GameObject* p = scene.FindWithTag("Player")) {
        v.vitals = p->Get<SubmarineVitals>();
        v.movement = p->Get<SubmarineMovement>();
    }
    if (GameObject* g = scene.FindWithTag("Generator")) v.terrain = g->Get<TerrainGenerator>();
    if (GameObject* a = scene.FindWithTag("Alert")) v.alert = a->Get<AlertScript>();
    // The dialog is reached through the commander, so without a BasicCommanderController both stay
    // null.
    if (GameObject* c = scene.FindWithTag("Commander"))
        if (auto* cc = c->Get<BasicCommanderController>()) {
            v.commander = cc;
            v.dialog = cc->dialog;
        }
    // These two have no tag to go by and need a search by type, made only in the "Game" scene.
    if (scene.name() == "Game") {
        v.worldMap = scene.FindComponent<WorldMapScript>();
        v.pause = scene.FindComponent<PauseMenu>();
    }
    return v;
}

GameView FullView(Scene& scene) {
    GameView f;
    f.scene = &scene;
    // The tagged ones first: the record on the submarine, the alert box, the generator.
    if (GameObject* o = scene.FindWithTag("Player")) f.vitals = o->Get<SubmarineVitals>();
    if (GameObject* o = scene.FindWithTag("Alert")) f.alert = o->Get<AlertScript>();
    if (GameObject* o = scene.FindWithTag("Generator")) f.terrain = o->Get<TerrainGenerator>();
    // Stays null when no terrain was found by tag, and then the parent test below is skipped.
    const GameObject* generator = f.terrain ? &f.terrain->gameObject() : nullptr;
    for (GameObject* o : scene.objects()) {
        if (!o || o->destroyed()) continue;
        // Drops only direct children of the generator; the tag test on the next line catches
        // blocks that hang elsewhere.
        if (generator && o->parent() == generator) continue;
        if (IsBlockTag(o->tag())) continue;
        for (Component* c : o->components()) {
            Take(c, f.vitals);  // a hidden submarine is not found by its tag
            Take(c, f.movement);
            Take(c, f.joystick);
            Take(c, f.alert);
            Take(c, f.terrain);
            Take(c, f.mainMenu);
            Take(c, f.worldMap);
            Take(c, f.pause);
            Take(c, f.dialog);
            Take(c, f.characters);
            Take(c, f.background);
            Take(c, f.commander);
            // Flags and order covers are gathered from all objects visited, not just the first
            // match, and bombs are only counted.
            if (auto* v = dynamic_cast<VisibleWhenPlayerPref*>(c)) f.flags.push_back(v);
            if (auto* u = dynamic_cast<UpgradeRequestBlock*>(c)) f.orderCovers.push_back(u);
            if (dynamic_cast<BombScript*>(c)) ++f.bombs;
        }
    }
    return f;
}

}  // namespace sd
