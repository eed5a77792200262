// Being written.
#include "vitals/alert_script.h"

namespace sd {
void AlertScript::OnCreate() {}
void AlertScript::MakeAlert(std::string_view, std::string_view, int) {}
}  // namespace sd
