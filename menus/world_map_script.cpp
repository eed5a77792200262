/*
 * Runs the world map and the pause menu, two panels that each stop the game's time under their own
 * pause reason. Opening and closing act only when the panel really changes state, which keeps
 * every Pause paired with one Resume. While the map is open its buttons follow the stored found
 * flags. The pause menu turns key presses into closing one panel, pausing or playing on.
 */
#include "menus/world_map_script.h"

#include <string>

#include "menus/settings_panel.h"
#include "state/loader_script.h"
#include "state/store_keys.h"
#include "state/submarine_vitals.h"

namespace sd {

bool WorldMapScript::Offered(int level) const {
    if (level == 1) return true;
    // Keeps the index below in range: level 2 reads entry 0 and level 6 reads entry 4.
    if (level < 1 || level > 6) return false;
    Prefs& p = Eng().prefs;
    return keys::FlagSet(p, keys::kFoundFlags[level - 2].In(keys::StoredMode(p)));
}

bool WorldMapScript::EndingOffered() const {
    Prefs& p = Eng().prefs;
    const keys::Mode mode = keys::StoredMode(p);
    // Needs every flag, including the one for the last level, which opens no further level in
    // Offered.
    for (const keys::FoundFlag& f : keys::kFoundFlags)
        if (!keys::FlagSet(p, f.In(mode))) return false;
    return true;
}

void WorldMapScript::Open() {
    if (!panel || panel->activeSelf()) return;
    Eng().time.Pause(PauseReason::WorldMap);
    panel->SetActive(true);
}

void WorldMapScript::Close() {
    if (!panel || !panel->activeSelf()) return;
    panel->SetActive(false);
    Eng().time.Resume(PauseReason::WorldMap);
}

void WorldMapScript::OnFrame() {
    // The prefs are read only while the map is open, and then each frame, so the buttons are right
    // from the first frame after opening.
    if (!IsOpen()) return;
    for (int i = 0; i < 6; ++i)
        if (levelButtons[std::size_t(i)])
            levelButtons[std::size_t(i)]->interactable = Offered(i + 1);
    if (endingButton) endingButton->gameObject().SetActive(EndingOffered());
}

void PauseMenu::Pause() {
    if (!panel || panel->activeSelf()) return;
    Eng().time.Pause(PauseReason::Menu);
    panel->SetActive(true);
}

// Does nothing unless the panel is up, so a stray call cannot release a pause that this menu did
// not take.
void PauseMenu::Resume() {
    if (!panel || !panel->activeSelf()) return;
    panel->SetActive(false);
    Eng().time.Resume(PauseReason::Menu);
}

// Asks first only when there is cargo and a panel to ask with; otherwise it leaves at once.
// ConfirmLeave is the path that skips the question.
void PauseMenu::ToMainMenu() {
    // The hold is saved only at the mothership: leaving now loses what it carries.
    if (vitals && !vitals->inventory.empty() && leavePanel) {
        leavePanel->SetActive(true);
        return;
    }
    if (loader) loader->LoadScene("MainMenu");
}

void PauseMenu::ConfirmLeave() {
    if (leavePanel) leavePanel->SetActive(false);
    if (loader) loader->LoadScene("MainMenu");
}

void PauseMenu::CancelLeave() {
    if (leavePanel) leavePanel->SetActive(false);
}

void PauseMenu::OpenSettings() {
    if (settings) settings->Open();
}

void PauseMenu::OpenHelp() {
    if (help) help->Open();
}

// Goes through the layers from the top down and handles one per press: with settings open over the
// pause panel, the first Back closes settings and the second resumes. Changing the order of the
// tests changes which panel closes first.
void PauseMenu::Back() {
    // The game over waits for a tap; its alert is the last word.
    if (vitals && vitals->dead) return;
    if (alertBox && alertBox->activeSelf()) {
        alertBox->SetActive(false);
    } else if (leavePanel && leavePanel->activeSelf()) {
        CancelLeave();
    } else if (settings && settings->IsOpen()) {
        settings->Close();
    } else if (help && help->IsOpen()) {
        help->Close();
    } else if (vitals && vitals->mothershipMenu && vitals->mothershipMenu->activeSelf()) {
        vitals->CloseMenu();
    } else if (worldMap && worldMap->IsOpen()) {
        worldMap->Close();
    } else if (IsPaused()) {
        Resume();
    } else {
        Pause();
    }
}

void PauseMenu::OnFrame() {
    Input& in = Eng().input;
    // The window or page went away: paused when the player comes back.
    if (in.GetKeyDown(Key::Suspend) && !(vitals && vitals->dead)) Pause();
    if (in.GetKeyDown(Key::Escape) || in.GetKeyDown(Key::Back)) Back();
    // A gamepad's Start pauses, and from the pause panel or what it opened, plays on.
    if (in.GetKeyDown(Key::Start) && !(vitals && vitals->dead)) {
        if (IsPaused()) {
            // All that the pause panel can open is closed before Resume, so nothing is left over
            // the running game.
            if (settings) settings->Close();
            if (help) help->Close();
            CancelLeave();
            Resume();
        } else {
            Pause();
        }
    }
}

}  // namespace sd
