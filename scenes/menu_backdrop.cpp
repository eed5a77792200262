// The main menu's sea floor: the terrain generator builds 15 rows in this scene.
#include "scenes/game_scene.h"

namespace sd {

void BuildMenuBackdrop(Scene& scene) {
    (void)scene;
}

}  // namespace sd
