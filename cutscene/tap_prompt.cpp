#include "cutscene/tap_prompt.h"

#include "cutscene/basic_commander_controller.h"

namespace sd {

void TapPrompt::OnFrame() {
    bool wanted = false;
    if (commander && commander->commands) {
        if (beforeScript) {
            wanted = commander->commands->size() == 1 && gameObject().scene().time >= after;
        } else {
            const BasicCommand* c = commander->Current();
            wanted = c && c->type == CommandType::text && c->isDone;
        }
    }
    // Half a second on, a quarter off, counted in frames so it blinks while paused too.
    Show(wanted && gameObject().scene().frame % 45 < 30);
}

void TapPrompt::Show(bool on) {
    if (prompt && prompt->activeSelf() != on) prompt->SetActive(on);
}

}  // namespace sd
