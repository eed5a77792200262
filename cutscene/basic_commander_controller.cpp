#include "cutscene/basic_commander_controller.h"

namespace sd {

void BasicCommanderController::AddCommands() {
    Append<TextComand>(dialog, "This is a basic dialog, you weren't suposed to see this.",
                       "System");
}

void BasicCommanderController::OnStart() {
    // Something may have appended before the start (a find on the very first frame); keep it.
    if (!commands) commands = std::make_unique<std::vector<std::unique_ptr<BasicCommand>>>();
    AddCommands();
    // The first command runs now, whether or not it would wait for a tap.
    if (BasicCommand* first = Current()) first->Execute();
}

BasicCommand* BasicCommanderController::Current() const {
    if (!commands || commandIndex < 0 || std::size_t(commandIndex) >= commands->size())
        return nullptr;
    return (*commands)[std::size_t(commandIndex)].get();
}

void BasicCommanderController::CheckExecute() {
    BasicCommand* c = Current();
    if (!c || !c->isDone) return;
    // A tap counts only once the command is done; one that came earlier is not remembered.
    if (c->autoExecute || Eng().input.GetPointerDown()) ExecuteNext();
}

void BasicCommanderController::ExecuteNext() {
    if (!commands || std::size_t(commandIndex) + 1 >= commands->size()) return;
    ++commandIndex;
    // By pointer: Execute may append and move the vector's storage.
    BasicCommand* c = (*commands)[std::size_t(commandIndex)].get();
    c->Execute();
}

}  // namespace sd
