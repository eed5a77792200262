// Being written.
#include "scenes/game_scene.h"

namespace sd {
void BuildGameWorld(Scene&, GameSceneParts&) {}
void BuildGameControls(Scene&, GameSceneParts&) {}
}  // namespace sd
