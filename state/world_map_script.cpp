#include "state/world_map_script.h"

#include <string>

#include "state/loader_script.h"

namespace sd {

namespace {
constexpr const char* kFoundFlags[6] = {"FoundMap",      "FoundMoon", "FoundStar",
                                        "FoundTriangle", "FoundBow",  "FoundBox"};

int Flag(Prefs& p, std::string_view story) {
    std::string key =
        p.GetString("Mode") == "time" ? "TIME" + std::string(story) : std::string(story);
    return p.GetInt(key);
}
}  // namespace

bool WorldMapScript::Offered(int level) const {
    if (level == 1) return true;
    if (level < 1 || level > 6) return false;
    return Flag(Eng().prefs, kFoundFlags[level - 2]) == 1;
}

bool WorldMapScript::EndingOffered() const {
    for (const char* f : kFoundFlags)
        if (Flag(Eng().prefs, f) != 1) return false;
    return true;
}

void WorldMapScript::Open() {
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
