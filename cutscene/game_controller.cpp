/*
 * Passes the cutscene commands' requests on to the engine: pausing and resuming under
 * PauseReason::Cutscene, and loading scenes in two ways.
 */
#include "cutscene/game_controller.h"

namespace sd {

void GameController::StartGame() {
    Eng().time.Resume(PauseReason::Cutscene);
}

void GameController::PauseGame() {
    Eng().time.Pause(PauseReason::Cutscene);
}

void GameController::LoadScene(std::string_view scene) {
    Eng().LoadSceneAsync(scene);
}

void SceneController::ChangeScene(std::string_view sceneName) {
    Eng().LoadScene(sceneName);
}

}  // namespace sd
