// The story's part of "Game": the commander (tag "Commander") that plays the tutorial and the
// treasure finds, with its dialog box and character stage.
#include "scenes/cutscene_ui.h"
#include "scenes/game_scene.h"
#include "story/story_commander.h"

namespace sd {

void BuildGameStory(Scene& scene, GameSceneParts& parts) {
    // No background: the sea shows through. The game is paused while a line is read, so the
    // box sits low over the on-screen controls (as in the story scenes), keeping taps off
    // them; the find's picture stands in the play view between the warning strip and the box,
    // where the treasure was.
    CutsceneLayout layout;
    layout.stageY = 580;
    layout.dialogY = 1066;  // from the top of the controls (860) to the bottom edge
    layout.dialogHeight = 412;
    layout.dialogWidth = 716;  // and across their whole width
    CutsceneUi ui = BuildCutsceneUi(scene, layout);

    auto& commander = MakeCommander<StoryCommander>(scene, ui);
    parts.commander = &commander;
}

}  // namespace sd
