// The pointer reaches on-screen buttons: a click on release over the button, a hold for as long
// as it is pressed, and nothing through a panel that blocks or on a button that is not usable.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/ui/widgets.h"

namespace sd {
namespace {

class UiInputTest : public ::testing::Test {
  protected:
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio};
    UiButton* button = nullptr;
    GameObject* cover = nullptr;
    int clicks = 0;
    std::vector<bool> holds;

    void SetUp() override {
        engine.RegisterScene("S", [this](Scene& s) {
            GameObject& root = s.Create("root");
            auto& rr = root.Add<UiRect>();
            rr.size = {720, 1280};
            rr.pivot = {0, 0};
            GameObject& b = s.Create("button", &root);
            b.localPosition = {100, 100, 0};
            b.Add<UiRect>().size = {80, 80};
            button = &b.Add<UiButton>();
            button->buttonName = "B";
            button->onClick = [this] { ++clicks; };
            button->onHold = [this](bool on) { holds.push_back(on); };
            GameObject& c = s.Create("cover");  // a later root draws over the button
            auto& cr = c.Add<UiRect>();
            cr.size = {720, 1280};
            cr.pivot = {0, 0};
            cr.blocksPointer = true;
            cr.order = 5;
            c.SetActive(false);
            cover = &c;
        });
        engine.LoadSceneNow("S");
    }
    void Tap(Vec2 at) {
        engine.input.PointerEvent(true, at);
        engine.Frame(1 / 60.f);
        engine.input.PointerEvent(false, at);
        engine.Frame(1 / 60.f);
    }
};

TEST_F(UiInputTest, ClickOnReleaseOverTheButtonAndHoldWhilePressed) {
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    Tap({300, 300});  // beside it
    EXPECT_EQ(clicks, 1);
    // Pressed on it, released elsewhere: the hold ends, no click.
    engine.input.PointerEvent(true, {100, 100});
    engine.Frame(1 / 60.f);
    engine.input.PointerEvent(false, {400, 400});
    engine.Frame(1 / 60.f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(holds.size(), 4u);
}

TEST_F(UiInputTest, BlockedOrUnusableButtonsIgnoreThePointer) {
    cover->SetActive(true);
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    cover->SetActive(false);
    button->interactable = false;
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    button->gameObject().SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(holds.empty());
}

}  // namespace
}  // namespace sd
