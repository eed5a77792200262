/*
 * Hands the engine's image and clip stores to the art code, then ties each scene name to the
 * function that builds it.
 */
#include "art/art.h"
#include "platform/core/engine.h"
#include "scenes/game_scene.h"

namespace sd {

void RegisterGame(Engine& engine) {
    art::PaintAll(engine.images);
    art::SynthLater(engine.clips);
    // Looks up the background images by name and skips those it can't find, so it must come after
    // PaintAll.
    RegisterCutsceneResources(engine);
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    engine.RegisterScene("StoryStart", BuildStoryStartScene);
    engine.RegisterScene("Game", BuildGameScene);
    engine.RegisterScene("StoryEnd", BuildStoryEndScene);
    engine.RegisterScene("Sample", BuildSampleScene);
}

}  // namespace sd
