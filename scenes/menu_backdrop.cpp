// The main menu's sea floor: the terrain generator builds 15 rows of the stored level here.
#include "scenes/game_scene.h"
#include "scenes/game_world.h"

namespace sd {

void BuildMenuBackdrop(Scene& scene) {
    BuildTerrainGenerator(scene);
}

}  // namespace sd
