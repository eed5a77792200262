// Being written.
#include "cutscene/basic_commander_controller.h"

namespace sd {
void BasicCommanderController::AddCommands() {}
void BasicCommanderController::OnStart() {}
void BasicCommanderController::CheckExecute() {}
void BasicCommanderController::ExecuteNext() {}
}  // namespace sd
