// Being written.
#include "scenes/game_scene.h"

namespace sd {
void BuildGameStory(Scene&, GameSceneParts&) {}
}  // namespace sd
