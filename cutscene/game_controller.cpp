#include "cutscene/game_controller.h"

namespace sd {

void GameController::StartGame() {
    Eng().time.timeScale = 1;
}

void GameController::PauseGame() {
    Eng().time.timeScale = 0;
}

void GameController::LoadScene(std::string_view scene) {
    Eng().LoadSceneAsync(scene);
}

void SceneController::ChangeScene(std::string_view sceneName) {
    Eng().LoadScene(sceneName);
}

}  // namespace sd
