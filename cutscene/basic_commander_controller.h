// A commander owns a queue of commands and a cursor, and moves on at most once a frame: past a
// finished self-advancing command by itself, past a finished line on a tap.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "cutscene/basic_command.h"
#include "platform/core/engine.h"

namespace sd {

class BasicCommanderController : public Behaviour {
  public:
    DialogController* dialog = nullptr;
    BackgroundController* background = nullptr;
    CharactersController* character = nullptr;
    SceneController* scene = nullptr;
    GameController* game = nullptr;
    // Absent until the commander starts; commands are appended, never removed.
    std::unique_ptr<std::vector<std::unique_ptr<BasicCommand>>> commands;
    int commandIndex = 0;  // never decreases

    virtual void AddCommands();
    void OnStart() override;
    void OnFrame() override { CheckExecute(); }
    void CheckExecute();
    void ExecuteNext();

    // The command under the cursor, or none before the start.
    BasicCommand* Current() const;
    // Appends a command; safe while the queue runs (commands are held by pointer).
    template <class T, class... Args>
    T& Append(Args&&... args) {
        if (!commands) commands = std::make_unique<std::vector<std::unique_ptr<BasicCommand>>>();
        auto cmd = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *cmd;
        commands->push_back(std::move(cmd));
        return ref;
    }
};

}  // namespace sd
