// Two stateless services the commands call: the game clock and scene loading.
#pragma once

#include <string_view>

#include "platform/core/engine.h"

namespace sd {

class GameController : public Behaviour {
  public:
    GameController() { stepsEachFrame = false; }
    void StartGame();                        // time scale 1
    void PauseGame();                        // time scale 0
    void LoadScene(std::string_view scene);  // in the background
};

class SceneController : public Behaviour {
  public:
    SceneController() { stepsEachFrame = false; }
    void ChangeScene(std::string_view sceneName);  // at once, at the end of this frame
};

}  // namespace sd
