// A commander owns a queue of commands and a cursor, and moves on at most once a frame.
#pragma once

#include <memory>
#include <vector>

#include "cutscene/basic_command.h"
#include "platform/core/engine.h"

namespace sd {

class DialogController;
class BackgroundController;
class CharactersController;
class SceneController;
class GameController;

class BasicCommanderController : public Behaviour {
public:
    DialogController* dialog = nullptr;
    BackgroundController* background = nullptr;
    CharactersController* character = nullptr;
    SceneController* scene = nullptr;
    GameController* game = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<BasicCommand>>> commands;
    int commandIndex = 0;

    virtual void AddCommands();
    void OnStart() override;
    void OnFrame() override { CheckExecute(); }
    void CheckExecute();
    void ExecuteNext();
};

}  // namespace sd
