// The world part of the "Game" scene: camera, terrain, submarine, mothership, lights and the
// on-screen controls. The terrain generator and its block templates are shared with the main
// menu's backdrop.
#pragma once

#include "scenes/game_scene.h"

namespace sd {

// Makes the generator object (tag "Generator") with every block template set. Its terrain is
// built when the scene runs the object's created hook.
GameObject& BuildTerrainGenerator(Scene& scene);

}  // namespace sd
