/*
 * Works out from the stored treasure flags which levels are on offer and whether the ending is,
 * and stops game time while the map or the pause panel shows. A panel's active state is the only
 * record of its being open; the time scale met on opening is kept and put back on closing.
 */
#include "state/world_map_script.h"

#include <string>

#include "state/found_flags.h"
#include "state/loader_script.h"

namespace sd {

bool WorldMapScript::Offered(int level) const {
    if (level == 1) return true;
    if (level < 1 || level > 6) return false;
    Prefs& p = Eng().prefs;
    // Level 2 reads flag 0 and level 6 reads flag 4, so the range check above also keeps the index
    // valid.
    return FlagSet(p, kFoundFlags[level - 2].In(p.GetString("Mode")));
}

bool WorldMapScript::EndingOffered() const {
    Prefs& p = Eng().prefs;
    const std::string mode = p.GetString("Mode");
    for (const FoundFlag& f : kFoundFlags)
        if (!FlagSet(p, f.In(mode))) return false;
    return true;
}

void WorldMapScript::Open() {
    // Opening twice would save the scale of 0 set the first time, and Close would then leave the
    // game frozen.
    if (!panel || panel->activeSelf()) return;
    resumeScale_ = Eng().time.timeScale;
    Eng().time.timeScale = 0;
    panel->SetActive(true);
}

void WorldMapScript::Close() {
    if (!panel || !panel->activeSelf()) return;
    panel->SetActive(false);
    Eng().time.timeScale = resumeScale_;
}

void WorldMapScript::OnFrame() {
    if (!IsOpen()) return;
    for (int i = 0; i < 6; ++i)
        if (levelButtons[std::size_t(i)])
            levelButtons[std::size_t(i)]->interactable = Offered(i + 1);
    if (endingButton) endingButton->gameObject().SetActive(EndingOffered());
}

void PauseMenu::Pause() {
    if (!panel || panel->activeSelf()) return;
    resumeScale_ = Eng().time.timeScale;
    Eng().time.timeScale = 0;
    panel->SetActive(true);
}

void PauseMenu::Resume() {
    if (!panel || !panel->activeSelf()) return;
    panel->SetActive(false);
    Eng().time.timeScale = resumeScale_;
}

void PauseMenu::ToMainMenu() {
    if (loader) loader->LoadScene("MainMenu");
}

void PauseMenu::OnFrame() {
    Input& in = Eng().input;
    if (!in.GetKeyDown(Key::Escape) && !in.GetKeyDown(Key::Back)) return;
    // The back key closes what is open first, as phones expect.
    if (worldMap && worldMap->IsOpen())
        worldMap->Close();
    else if (IsPaused())
        Resume();
    else
        Pause();
}

}  // namespace sd
