// Being written.
#include "scenes/game_scene.h"

namespace sd {
void BuildStoryStartScene(Scene&) {}
void BuildStoryEndScene(Scene&) {}
void BuildSampleScene(Scene&) {}
void RegisterCutsceneResources(Engine&) {}
}  // namespace sd
