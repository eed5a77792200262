// Level changes from the world map and scene changes from the game's buttons; closes a
// time-attack run when the ending is reached.
#pragma once

#include <string_view>

#include "platform/core/engine.h"

namespace sd {

class SubmarineVitals;

class LoaderScript : public Behaviour {
  public:
    SubmarineVitals* vitals = nullptr;

    LoaderScript() { stepsEachFrame = false; }
    void OnCreate() override;
    void LoadGame(int level);
    void LoadScene(std::string_view scene);
    void EndTimeAttack();
};

}  // namespace sd
