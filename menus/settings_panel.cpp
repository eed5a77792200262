/*
 * Runs the settings panel, the paged help and the start of a scene's music. Each settings button
 * goes through Change, which loads the stored settings, edits, saves and applies them, then
 * redraws, so the panel keeps no copy that could go stale. Show writes the labels and also lays
 * out the rows, so row visibility must be settled before it runs.
 */
#include "menus/settings_panel.h"

#include <algorithm>

namespace sd {

namespace {

void Label(UiButton* b, const char* name, bool on) {
    if (!b) return;
    if (auto* t = b->gameObject().Get<UiText>())
        t->SetText(std::string(name) + (on ? ": On" : ": Off"));
}

}  // namespace

void SettingsPanel::OnStart() {
    // Hiding comes before Show, whose layout passes over inactive rows.
    if (vibrationButton) vibrationButton->gameObject().SetActive(Eng().device->CanVibrate());
    if (fullScreenButton) fullScreenButton->gameObject().SetActive(Eng().device->CanFullScreen());
    Show();
}

void SettingsPanel::Open() {
    if (!panel) return;
    panel->SetActive(true);
    Show();
}

void SettingsPanel::Close() {
    if (panel) panel->SetActive(false);
}

void SettingsPanel::Show() {
    const Settings s = Settings::Load(Eng().prefs);
    if (volumeText) {
        // Multiplies before dividing: in whole numbers, dividing first would give 0 for any volume
        // below the top step.
        text_ = std::to_string(s.effectsVolume * 100 / Settings::kVolumeSteps) + "%";
        volumeText->SetText(text_);
    }
    Label(musicButton, "Music", s.music);
    Label(vibrationButton, "Vibration", s.vibration);
    Label(leftHandedButton, "Left-handed", s.leftHanded);
    Label(fullScreenButton, "Full screen", s.fullScreen);
    // The rows that are there, stacked from the top without gaps.
    float y = firstRowY;
    // With firstRowY 100, rowStep 50 and the second of three rows hidden, the others land at 100
    // and 150 and y ends at 200. The close button then goes to 220, and with panelTop 60 the panel
    // is 220 + 80 - 60 = 240 high.
    for (GameObject* row : rows) {
        if (!row || !row->activeSelf()) continue;
        Vec3 p = row->Position();
        if (p.y != y) row->SetPosition({p.x, y, p.z});  // its children follow
        y += rowStep;
    }
    if (closeButton) {
        Vec3 p = closeButton->Position();
        const float closeY = y + 20;
        if (p.y != closeY) closeButton->SetPosition({p.x, closeY, p.z});
        if (panelRect) {
            const float h = closeY + 80 - panelTop;
            Vec3 c = panelRect->gameObject().Position();
            if (panelRect->size.y != h) {
                panelRect->size.y = h;
                // The position is the panel's centre, so it moves along with the height to hold
                // the top edge still: height 240 under a top of 60 puts it at 180.
                panelRect->gameObject().SetPosition({c.x, panelTop + h / 2, c.z});
            }
        }
    }
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything; all they work
// on is the Settings argument.
void SettingsPanel::Change(void (*edit)(Settings&)) {
    Settings s = Settings::Load(Eng().prefs);
    edit(s);
    s.Save(Eng().prefs);
    ApplySettings(Eng(), s);
    Show();
}

void SettingsPanel::EffectsDown() {
    // Stops at 0, and EffectsUp stops at kVolumeSteps, so the shown percentage stays within 0 to
    // 100 from these buttons.
    Change([](Settings& s) { s.effectsVolume = std::max(0, s.effectsVolume - 1); });
}
void SettingsPanel::EffectsUp() {
    Change([](Settings& s) {
        s.effectsVolume = std::min(Settings::kVolumeSteps, s.effectsVolume + 1);
    });
}
void SettingsPanel::ToggleMusic() {
    Change([](Settings& s) { s.music = !s.music; });
}
void SettingsPanel::ToggleVibration() {
    Change([](Settings& s) { s.vibration = !s.vibration; });
}
void SettingsPanel::ToggleLeftHanded() {
    Change([](Settings& s) { s.leftHanded = !s.leftHanded; });
}
void SettingsPanel::ToggleFullScreen() {
    Change([](Settings& s) { s.fullScreen = !s.fullScreen; });
}

void HelpPanel::Open() {
    if (!panel) return;
    // Help reopens on its first page, wherever it was closed.
    page_ = 0;
    panel->SetActive(true);
    Show();
}

void HelpPanel::Close() {
    if (panel) panel->SetActive(false);
}

void HelpPanel::Next() {
    // The size is cast to int to compare signed with signed; at the last page, or with no pages,
    // page_ stays put.
    if (page_ + 1 < int(pages.size())) ++page_;
    Show();
}

void HelpPanel::Previous() {
    if (page_ > 0) --page_;
    Show();
}

// page_ counts from 0 and the label from 1: with two pages and page_ at 1 it reads "2 / 2", the
// next button hides and the previous one shows.
void HelpPanel::Show() {
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i]) pages[i]->SetActive(int(i) == page_);
    if (pageText)
        pageText->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pages.size()));
    if (nextButton) nextButton->SetActive(page_ + 1 < int(pages.size()));
    if (previousButton) previousButton->SetActive(page_ > 0);
}

void SceneMusic::OnStart() {
    // Applied before the music starts, so the clip begins under the stored settings.
    ApplySettings(Eng(), Settings::Load(Eng().prefs));
    // A negative clip, the default, marks a scene without music and stops what is playing.
    if (clip >= 0)
        Eng().audio.PlayMusic(clip, volume);
    else
        Eng().audio.StopMusic();
}

}  // namespace sd
