// Being written.
#include "scenes/game_scene.h"

namespace sd {
void BuildMainMenuScene(Scene&) {}
}  // namespace sd
