// The story's part of "Game": the commander (tag "Commander") that plays the tutorial and the
// treasure finds, with its dialog box and character stage.
#include "cutscene/characters_controller.h"
#include "cutscene/dialog_controller.h"
#include "cutscene/game_controller.h"
#include "cutscene/tap_prompt.h"
#include "scenes/cutscene_ui.h"
#include "scenes/game_scene.h"
#include "story/story_commander.h"

namespace sd {

void BuildGameStory(Scene& scene, GameSceneParts& parts) {
    // No background: the sea shows through. The box sits in the play view between the HUD
    // (top 212 px) and the on-screen controls (from y 860), the find's picture above it.
    CutsceneLayout layout;
    layout.stageY = 380;
    layout.dialogY = 720;
    layout.dialogHeight = 270;
    CutsceneUi ui = BuildCutsceneUi(scene, layout);

    GameObject& o = scene.Create("Commander");
    o.SetTag("Commander");
    auto& game = o.Add<GameController>();
    auto& sceneControl = o.Add<SceneController>();
    auto& commander = o.Add<StoryCommander>();
    commander.dialog = ui.dialog;
    commander.character = ui.stage;
    commander.scene = &sceneControl;
    commander.game = &game;
    ui.linePrompt->commander = &commander;
    parts.commander = &commander;
}

}  // namespace sd
