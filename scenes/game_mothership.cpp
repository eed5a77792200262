// Being written.
#include "scenes/game_scene.h"

namespace sd {
void BuildMothershipMenu(Scene&, GameSceneParts&) {}
}  // namespace sd
