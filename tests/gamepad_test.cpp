// A gamepad through SDL's own virtual controller: plugged in and out, its stick, d-pad and
// buttons reach the same actions as the keys and the on-screen buttons, and it walks the menus
// with a visible selection.
#include "platform/sdl/sdl_gamepad.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "menus/settings_panel.h"
#include "menus/world_map_script.h"
#include "platform/ui/widgets.h"
#include "state/submarine_vitals.h"
#include "submarine/submarine_movement.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        ASSERT_TRUE(pad.Open()) << SDL_GetError();
        Plug();
    }
    void TearDown() override {
        Unplug();
        pad.Close();
    }
    void Plug() {
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        Pump();
    }
    void Unplug() {
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(device);
        Pump();
    }
    void Pump() {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            pad.HandleEvent(e, g.engine.input);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, int(b), down ? 1 : 0);
        Pump();
    }
    // Pressed for one frame, then let go.
    void Press(SDL_GameControllerButton b) {
        Button(b, true);
        g.Frames(1);
        Button(b, false);
        g.Frames(1);
    }
    void Stick(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick, int(a), Sint16(value));
        Pump();
    }
    Scene& Dive() {
        g.prefs.SetString("Mode", "story");
        g.prefs.SetInt("LevelToLoad", 1);
        g.prefs.SetInt("SawTutorial", 1);
        Scene& s = g.Load("Game");
        g.Frames(2);
        return s;
    }

    test::TestGame g;
    SdlGamepad pad;
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, HotPlugOpensAndClosesAndLetsGo) {
    EXPECT_EQ(pad.connected(), 1);
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    g.Frames(1);
    EXPECT_TRUE(g.engine.input.GetKey(Key::Left));
    Unplug();  // pulled out while held: nothing stays held
    EXPECT_EQ(pad.connected(), 0);
    g.Frames(1);
    EXPECT_FALSE(g.engine.input.GetKey(Key::Left));
    Plug();
    EXPECT_EQ(pad.connected(), 1);
}

TEST_F(GamepadTest, StickAndDpadAreTheArrowKeys) {
    struct Case {
        SDL_GameControllerAxis axis;
        int value;
        Key key;
    } cases[] = {{SDL_CONTROLLER_AXIS_LEFTX, -30000, Key::Left},
                 {SDL_CONTROLLER_AXIS_LEFTX, 30000, Key::Right},
                 {SDL_CONTROLLER_AXIS_LEFTY, -30000, Key::Up},
                 {SDL_CONTROLLER_AXIS_LEFTY, 30000, Key::Down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        Stick(c.axis, c.value);
        g.Frames(1);
        EXPECT_TRUE(g.engine.input.GetKey(c.key));
        Stick(c.axis, c.value / 2);  // still leaning past the release point
        g.Frames(1);
        EXPECT_TRUE(g.engine.input.GetKey(c.key));
        Stick(c.axis, 0);
        g.Frames(1);
        EXPECT_FALSE(g.engine.input.GetKey(c.key));
    }
    // The d-pad and the stick together: one letting go leaves the other holding.
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    g.Frames(1);
    EXPECT_TRUE(g.engine.input.GetKey(Key::Right));
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
    g.Frames(1);
    EXPECT_FALSE(g.engine.input.GetKey(Key::Right));
}

TEST_F(GamepadTest, InADiveItSteersBombsPausesAndGoesBack) {
    Scene& s = Dive();
    auto* v = g.FindOnTag<SubmarineVitals>("Player");
    auto* movement = g.FindOnTag<SubmarineMovement>("Player");
    auto* pause = g.Find<PauseMenu>();
    ASSERT_NE(movement, nullptr);
    // Down from the mothership spot: the same travel the Down key starts.
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    g.Frames(40);
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    g.Frames(60);
    EXPECT_LT(v->gameObject().Position().y, 0.0f);
    // X drops a bomb, as the bomb button does.
    v->bomb = 2;
    g.Frames(1);
    Press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(v->bomb, 1);
    // Start pauses; B (Back) plays on; Start again pauses and Start resumes.
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(pause->IsPaused());
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(pause->IsPaused());
    Press(SDL_CONTROLLER_BUTTON_START);
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(pause->IsPaused());
    (void)s;
}

TEST_F(GamepadTest, MenusAreWalkedWithAVisibleSelection) {
    Scene& s = Dive();
    auto* pause = g.Find<PauseMenu>();
    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(pause->IsPaused());
    // In the pause panel the d-pad walks the buttons: the first press selects the top one.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    UiButton* focused = FocusedButton(s);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->buttonName, "Resume");
    GameObject* ring = s.FindByName("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(FocusedButton(s)->buttonName, "Settings");
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(pause->settings->IsOpen());
    Press(SDL_CONTROLLER_BUTTON_B);  // Back closes it again
    EXPECT_FALSE(pause->settings->IsOpen());
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(FocusedButton(s)->buttonName, "Resume");
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(pause->IsPaused());
    g.Frames(1);
    EXPECT_FALSE(ring->ActiveInHierarchy());  // steering again: no selection
}

}  // namespace
}  // namespace sd
