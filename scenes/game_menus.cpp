// Being written.
#include "scenes/game_scene.h"

namespace sd {
void BuildGameMenus(Scene&, GameSceneParts&) {}
}  // namespace sd
