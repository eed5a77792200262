/*
 * Picks the slot to play, wipes the store behind a confirm panel, and refreshes the time-attack
 * widgets each frame. The choice reaches the next scene through the stored "Mode".
 */
#include "state/main_menu_script.h"

#include "state/time_text.h"

namespace sd {

void MainMenuScript::StartStory() {
    Prefs& p = Eng().prefs;
    int level = p.GetInt("LevelToLoad");
    p.SetString("Mode", "story");
    // An absent level reads as 0, so a fresh slot opens at the story's start.
    Eng().LoadSceneAsync(level != 0 ? "Game" : "StoryStart");
}

void MainMenuScript::StartTimeAttack() {
    Prefs& p = Eng().prefs;
    int level = p.GetInt("TIMELevelToLoad");
    p.SetString("Mode", "time");
    // EndTimeAttack deletes this level, so the run after a finished one begins at StoryStart
    // again.
    Eng().LoadSceneAsync(level != 0 ? "Game" : "StoryStart");
}

void MainMenuScript::DeleteProgress() {
    Eng().prefs.DeleteAll();
    if (confirmPanel) confirmPanel->SetActive(false);
}

void MainMenuScript::AskDeleteProgress() {
    if (confirmPanel) confirmPanel->SetActive(true);
}

void MainMenuScript::CancelDeleteProgress() {
    if (confirmPanel) confirmPanel->SetActive(false);
}

void MainMenuScript::OnFrame() {
    Prefs& p = Eng().prefs;
    if (p.GetInt("BeatGame") != 1) {
        if (timeAttackButton) timeAttackButton->SetActive(false);
        if (timeAttackText) timeAttackText->gameObject().SetActive(false);
        return;
    }
    // Once the story is beaten, the layout shows both again.
    if (timeAttackButton) timeAttackButton->SetActive(true);
    if (timeAttackText) timeAttackText->gameObject().SetActive(true);
    // An absent record reads as 0, which stands for no finished run.
    float best = p.GetFloat("TimeRecord");
    text_ = "Best Time: ";
    if (best == 0)
        text_ += "NONE";
    else
        AppendMinutesSeconds(text_, best);
    if (timeAttackText) timeAttackText->SetText(text_);
}

}  // namespace sd
