/*
 * Runs the main menu: its buttons start a run, open panels or wipe progress, and each frame the
 * time attack entry is matched to the stored prefs. Starting a run reads the saved level of that
 * mode, stores the mode and then asks for the scene.
 */
#include "menus/main_menu_script.h"

#include "menus/settings_panel.h"
#include "state/store_keys.h"
#include "state/time_text.h"

namespace sd {

void MainMenuScript::StartStory() {
    Prefs& p = Eng().prefs;
    // The slot is named by mode here, so the read does not depend on which mode was stored last.
    // Level 0 leads to "StoryStart", any other value to "Game".
    int level = p.GetInt(keys::InSlot(keys::Mode::Story, keys::kLevelToLoad));
    // Stored before the load is requested, so the new scene finds the right mode in the prefs.
    keys::SetMode(p, keys::Mode::Story);
    Eng().LoadSceneAsync(level != 0 ? "Game" : "StoryStart");
}

void MainMenuScript::StartTimeAttack() {
    Prefs& p = Eng().prefs;
    int level = p.GetInt(keys::InSlot(keys::Mode::Time, keys::kLevelToLoad));
    keys::SetMode(p, keys::Mode::Time);
    Eng().LoadSceneAsync(level != 0 ? "Game" : "StoryStart");
}

void MainMenuScript::DeleteProgress() {
    // Progress, not preferences: the settings stay.
    DeleteProgressKeepingSettings(Eng().prefs);
    if (confirmPanel) confirmPanel->SetActive(false);
}

void MainMenuScript::AskDeleteProgress() {
    if (confirmPanel) confirmPanel->SetActive(true);
}

void MainMenuScript::CancelDeleteProgress() {
    if (confirmPanel) confirmPanel->SetActive(false);
}

void MainMenuScript::OpenSettings() {
    if (settings) settings->Open();
}

void MainMenuScript::OpenHelp() {
    if (help) help->Open();
}

// One press closes one panel, and the delete question goes first.
void MainMenuScript::Back() {
    if (confirmPanel && confirmPanel->activeSelf())
        CancelDeleteProgress();
    else if (settings && settings->IsOpen())
        settings->Close();
    else if (help && help->IsOpen())
        help->Close();
}

void MainMenuScript::OnFrame() {
    Input& in = Eng().input;
    if (in.GetKeyDown(Key::Escape) || in.GetKeyDown(Key::Back)) Back();
    Prefs& p = Eng().prefs;
    // Read again each frame, so a changed flag shows or hides the entry without reloading the
    // menu.
    if (p.GetInt(keys::kBeatGame) != 1) {
        if (timeAttackButton) timeAttackButton->SetActive(false);
        if (timeAttackText) timeAttackText->gameObject().SetActive(false);
        return;
    }
    // Once the story is beaten, the layout shows both again.
    if (timeAttackButton) timeAttackButton->SetActive(true);
    if (timeAttackText) timeAttackText->gameObject().SetActive(true);
    // A record of exactly 0 stands for no time yet and reads "NONE".
    float best = p.GetFloat(keys::kTimeRecord);
    text_ = "Best Time: ";
    if (best == 0)
        text_ += "NONE";
    else
        AppendMinutesSeconds(text_, best);
    if (timeAttackText) timeAttackText->SetText(text_);
}

}  // namespace sd
