// Builders of the panels the main menu and the pause panel share.
#pragma once

#include "menus/settings_panel.h"
#include "platform/core/scene.h"

namespace sd {

// Each on a UI layer of its own at `order`, hidden until opened.
SettingsPanel& BuildSettingsPanel(Scene& s, int order);
HelpPanel& BuildHelpPanel(Scene& s, int order);

}  // namespace sd
