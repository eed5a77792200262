// Being written.
#include "scenes/game_scene.h"

namespace sd {
void BuildAlertBox(Scene&, GameSceneParts&) {}
void BuildGameHud(Scene&, GameSceneParts&) {}
}  // namespace sd
