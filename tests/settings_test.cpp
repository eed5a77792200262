// The player's settings: they apply at once, survive a restart of the game and a reset of
// progress, read sanely from any stored value, and show only the rows the device can serve.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "menus/settings_panel.h"
#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/sdl/sdl_app.h"
#include "platform/ui/widgets.h"
#include "scenes/game_scene.h"
#include "state/settings.h"
#include "submarine/controls_layout.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

// A phone-like device: a motor, and a window that can fill the screen; it records the calls.
class FakeDevice : public Device {
  public:
    bool CanFullScreen() const override { return true; }
    void SetFullScreen(bool on) override { fullScreen = on; }
    bool CanVibrate() const override { return true; }
    void Vibrate(int ms) override { buzzed += ms; }
    bool fullScreen = false;
    int buzzed = 0;
};

void Click(Scene& s, const char* name) {
    UiButton* b = FindButton(s, name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(Reachable(s, *b)) << name;
    b->Click();
}

std::string Label(Scene& s, const char* name) {
    UiButton* b = FindButton(s, name);
    UiText* t = b ? b->gameObject().Get<UiText>() : nullptr;
    return t ? t->text() : "";
}

TEST(Settings, EachChangeAppliesAtOnceAndTheRowsFollowTheDevice) {
    test::TestGame g;
    FakeDevice device;
    g.engine.device = &device;
    Scene& s = g.Load("MainMenu");
    g.Frames(1);
    EXPECT_EQ(g.audio.music, g.engine.clips.Find("music/menu"));
    Click(s, "Settings");
    EXPECT_TRUE(FindButton(s, "Vibration")->Usable());
    EXPECT_TRUE(FindButton(s, "FullScreen")->Usable());
    EXPECT_EQ(g.Find<SettingsPanel>()->volumeText->text(), "100%");
    Click(s, "EffectsDown");
    Click(s, "EffectsDown");
    EXPECT_FLOAT_EQ(g.audio.effectsVolume, 0.8f);
    EXPECT_EQ(g.Find<SettingsPanel>()->volumeText->text(), "80%");
    for (int i = 0; i < 20; ++i)
        Click(s, "EffectsUp");
    EXPECT_FLOAT_EQ(g.audio.effectsVolume, 1.0f);  // stops at full
    Click(s, "Music");
    EXPECT_FALSE(g.audio.musicOn);
    EXPECT_EQ(Label(s, "Music"), "Music: Off");
    Click(s, "FullScreen");
    EXPECT_TRUE(device.fullScreen);
    EXPECT_EQ(Label(s, "FullScreen"), "Full screen: On");
    Vibrate(g.engine, 40);
    EXPECT_EQ(device.buzzed, 40);
    Click(s, "Vibration");
    Vibrate(g.engine, 40);
    EXPECT_EQ(device.buzzed, 40);  // turned off: no buzz
    Click(s, "CloseSettings");
    EXPECT_FALSE(g.Find<SettingsPanel>()->IsOpen());

    // Without a motor or a window to fill, those rows are not offered at all.
    test::TestGame desktop;
    Scene& d = desktop.Load("MainMenu");
    desktop.Frames(1);
    Click(d, "Settings");
    EXPECT_FALSE(FindButton(d, "Vibration")->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(FindButton(d, "FullScreen")->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(Reachable(d, *FindButton(d, "LeftHanded")));
}

// The desktop's window itself, not a stand-in: the setting goes through SDL's own call and SDL's
// window flags say so. The tests run under SDL's dummy video driver, which keeps a window's
// flags as a desktop would; the window is the game's own, opened as the game opens it.
TEST(Settings, FullScreenReachesTheSdlWindow) {
    SdlApp app;
    std::string err;
    ASSERT_TRUE(app.OpenWindow(err, SdlApp::RendererChoice::Software)) << err;
    ASSERT_TRUE(app.device().CanFullScreen());
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine(prefs, audio);
    engine.device = &app.device();
    RegisterGame(engine);
    Scene& s = engine.LoadSceneNow("MainMenu");
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(app.WindowFullScreen()) << "a window until asked";
    Click(s, "Settings");
    Click(s, "FullScreen");
    EXPECT_TRUE(app.WindowFullScreen());
    EXPECT_EQ(Label(s, "FullScreen"), "Full screen: On");
    Click(s, "FullScreen");
    EXPECT_FALSE(app.WindowFullScreen());
    EXPECT_EQ(Label(s, "FullScreen"), "Full screen: Off");

    // Stored on, as a later start finds it: the scene's start fills the screen untouched.
    prefs.SetInt(kFullScreenKey, 1);
    engine.LoadSceneNow("Game");
    EXPECT_TRUE(app.WindowFullScreen());
    prefs.SetInt(kFullScreenKey, 0);
    engine.LoadSceneNow("MainMenu");
    EXPECT_FALSE(app.WindowFullScreen());
}

TEST(Settings, LeftHandedMirrorsTheControlsDuringADive) {
    test::TestGame g;
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("LevelToLoad", 1);
    g.prefs.SetInt("SawTutorial", 1);
    Scene& s = g.Load("Game");
    g.Frames(2);
    auto x = [&](const char* name) { return FindButton(s, name)->gameObject().Position().x; };
    const float left = x("Left"), right = x("Right"), bomb = x("Bomb"), pause = x("Pause");
    EXPECT_LT(left, right);
    EXPECT_LT(right, bomb);
    Click(s, "Pause");
    Click(s, "Settings");
    Click(s, "LeftHanded");
    g.Frames(1);
    EXPECT_LT(x("Left"), x("Right"));  // the pad moves as a whole
    EXPECT_GT(x("Left"), kCanvasW / 2);
    EXPECT_FLOAT_EQ(x("Bomb"), kCanvasW - bomb);
    EXPECT_FLOAT_EQ(x("Pause"), kCanvasW - pause);
    EXPECT_FLOAT_EQ(x("Right") - x("Left"), right - left);
}

TEST(Settings, SurviveARestartAndAProgressReset) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("seadig-settings-" + std::to_string(::getpid()) + ".db"))
                                 .string();
    std::filesystem::remove(path);
    {
        auto prefs = SqlitePrefs::Open(path, nullptr);
        NullAudio audio;
        Engine engine(*prefs, audio);
        RegisterGame(engine);
        Scene& s = engine.LoadSceneNow("MainMenu");
        engine.Frame(1.0f / 60);
        Click(s, "Settings");
        Click(s, "EffectsDown");  // 90 %
        Click(s, "Music");
        Click(s, "LeftHanded");
        prefs->SetInt("LevelToLoad", 4);
        prefs->SetInt("money", 1234);
        engine.Frame(1.0f / 60);  // the frame's writes land
    }
    {
        // A new run of the game: the settings are back, and handed to the sound at start.
        auto prefs = SqlitePrefs::Open(path, nullptr);
        NullAudio audio;
        Engine engine(*prefs, audio);
        RegisterGame(engine);
        Scene& s = engine.LoadSceneNow("MainMenu");
        engine.Frame(1.0f / 60);
        EXPECT_FLOAT_EQ(audio.effectsVolume, 0.9f);
        EXPECT_FALSE(audio.musicOn);
        Click(s, "DeleteProgress");
        Click(s, "ConfirmDelete");
        engine.Frame(1.0f / 60);
        EXPECT_FALSE(prefs->HasKey("LevelToLoad"));
        EXPECT_FALSE(prefs->HasKey("money"));
        Settings kept = Settings::Load(*prefs);
        EXPECT_EQ(kept.effectsVolume, 9);
        EXPECT_FALSE(kept.music);
        EXPECT_TRUE(kept.leftHanded);
    }
    {
        auto prefs = SqlitePrefs::Open(path, nullptr);
        EXPECT_EQ(Settings::Load(*prefs).effectsVolume, 9);
        EXPECT_EQ(prefs->GetInt("LevelToLoad"), 0);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
}

TEST(Settings, AResetOfAFreshStoreStoresNoSettings) {
    MemoryPrefs p;
    p.SetInt("money", 5);
    DeleteProgressKeepingSettings(p);
    EXPECT_TRUE(p.All().empty());
}

TEST(Settings, OddStoredValuesReadInRange) {
    struct Case {
        const char* what;
        void (*store)(Prefs&);
        int volume;
        bool music, leftHanded;
    } cases[] = {
        {"nothing stored", [](Prefs&) {}, 10, true, false},
        {"volume far above", [](Prefs& p) { p.SetInt(kEffectsVolumeKey, 999); }, 10, true, false},
        {"volume below zero", [](Prefs& p) { p.SetInt(kEffectsVolumeKey, -7); }, 0, true, false},
        {"volume as text", [](Prefs& p) { p.SetString(kEffectsVolumeKey, "loud"); }, 10, true,
         false},
        {"volume as a float", [](Prefs& p) { p.SetFloat(kEffectsVolumeKey, 3.5f); }, 10, true,
         false},
        {"flags that are not 1",
         [](Prefs& p) {
             p.SetInt(kMusicOffKey, 2);
             p.SetInt(kLeftHandedKey, -1);
         },
         10, true, false},
        {"flags set",
         [](Prefs& p) {
             p.SetInt(kMusicOffKey, 1);
             p.SetInt(kLeftHandedKey, 1);
         },
         10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPrefs p;
        c.store(p);
        Settings s = Settings::Load(p);
        EXPECT_EQ(s.effectsVolume, c.volume);
        EXPECT_EQ(s.music, c.music);
        EXPECT_EQ(s.leftHanded, c.leftHanded);
    }
}

}  // namespace
}  // namespace sd
