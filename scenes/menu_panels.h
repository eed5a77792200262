// Builders of the panels the main menu and the pause panel share.
#pragma once

#include "platform/core/scene.h"
#include "state/settings_panel.h"

namespace sd {

// Each on a UI layer of its own at `order`, hidden until opened.
SettingsPanel& BuildSettingsPanel(Scene& s, int order);
HelpPanel& BuildHelpPanel(Scene& s, int order);

}  // namespace sd
