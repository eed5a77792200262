/*
 * Assembles the "Game" scene by passing one GameSceneParts through the builders in turn; that
 * object lives only for the duration of the call.
 */
#include "platform/core/engine.h"
#include "scenes/game_scene.h"

namespace sd {

void BuildGameScene(Scene& scene) {
    GameSceneParts parts;
    BuildGameWorld(scene, parts);
    BuildAlertBox(scene, parts);
    BuildGameHud(scene, parts);
    BuildGameControls(scene, parts);
    BuildMothershipMenu(scene, parts);
    BuildGameStory(scene, parts);
    BuildGameMenus(scene, parts);
}

}  // namespace sd
