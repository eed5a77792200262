// Screen-space widgets. UI objects are placed in canvas pixels (720 x 1280, y down): the
// object's position is the rectangle's pivot.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/render.h"

namespace sd {

constexpr float kCanvasW = 720, kCanvasH = 1280;

// The rectangle of a UI object. Every widget needs one on its object.
class UiRect : public Component {
  public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    bool blocksPointer = false;  // panels that keep taps off the controls beneath them
    int order = 0;               // among top-level UI objects: higher draws later
    Rect ScreenRect() const;     // with the object's scale
    // Where the layout put it for a 720 x 1280 canvas, kept when a taller screen moves it.
    bool fitted = false;
    float fittedFor = 0;  // the canvas's extra height it was last placed for
    Vec3 restPosition{};
    Vec2 restSize{};
    void OnSceneAwake() override { scene().Register(Reg::UiRect, this); }
};

enum class TextAlign { Left, Center, Right };

class UiText : public Component {
  public:
    // Longer texts are cut (at a character boundary): more than this never fits on screen,
    // and a damaged save must not make one frame's text cost without bound.
    static constexpr std::size_t kMaxBytes = 2048;
    void SetText(std::string_view t) {
        if (t.size() > kMaxBytes) {
            std::size_t n = kMaxBytes;
            while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80)
                --n;
            t = t.substr(0, n);
        }
        if (text_ != t) text_.assign(t.data(), t.size());
    }
    const std::string& text() const { return text_; }
    float fontSize = 32;  // canvas pixels
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool alignTop = false;  // lines start at the top of the rect instead of around its middle
    bool outline = false;
    bool bold = false;

  private:
    std::string text_;
};

class UiImage : public Component {
  public:
    enum class Fill { None, Horizontal, Vertical, Radial };
    Sprite sprite;
    Color color = Color::White();
    Fill fill = Fill::None;
    float fillAmount = 1;  // 0..1
    bool sliced = false;   // nine-slice panel art, corners kept at sliceBorder pixels
    int sliceBorder = 4;
    float pixelScale = 4;  // canvas pixels per art pixel for sliced corners
    void SetFill(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }
};

class UiSlider : public Component {
  public:
    void SetValue(float v) { value_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
    float value() const { return value_; }
    Color back = Color::Hex(0x1b2233), fillColor = Color::Hex(0x4fd16b);
    Sprite backSprite, fillSprite;

  private:
    float value_ = 1;
};

class UiButton : public Component {
  public:
    std::string buttonName;  // stable name for the driver and tests
    bool interactable = true;
    std::function<void()> onClick;
    std::function<void(bool)> onHold;  // true when pressed, false when released
    Sprite normal, pressedSprite, disabledSprite;
    int clickSound = -1;  // a clip played on every click; -1 for a silent button
    float clickVolume = 1;
    bool pressed = false;  // a pointer holds it now
    int pressedBy = 0;     // which one (Input's pointer id)
    bool focused = false;  // the gamepad's selection; drawn with a ring
    bool Usable() const;   // shown, enabled and interactable
    // What a finished press does: the click sound, then onClick. Every way of pressing (the
    // pointer, the driver, the autopilot, a gamepad) goes through here.
    void Click();
    void OnSceneAwake() override { scene().Register(Reg::Button, this); }
};

// Lays the UI out for a canvas `canvasH` pixels tall (720 wide; the layouts are made for
// 1280). Full-screen layers grow to the whole height (a picture keeps its shape and covers),
// and whatever sits in them keeps to its end of the screen: what is centred in the top quarter
// stays at the top, what starts below 60 % goes to the bottom, the rest keeps to the middle. The
// engine calls it every frame; it costs nothing while the canvas has its usual height.
void FitUiToCanvas(Scene& scene, float canvasH);

// The named button, shown or not.
UiButton* FindButton(Scene& scene, std::string_view name);
// The button a press at `p` (canvas pixels) reaches: the topmost one under it, or none when a
// panel that blocks the pointer is drawn over it.
UiButton* ButtonAt(Scene& scene, Vec2 p);
// Whether a finger could press the button now: usable, and not covered at its centre.
bool Reachable(Scene& scene, const UiButton& b);
// Keys and a gamepad walk the buttons while no direction pad (buttons held to steer) is in
// reach: a direction moves the focus to the nearest button that way, Confirm presses the
// focused one, or taps the screen when nothing is focused. Called by the engine every frame.
void NavigateUi(Scene& scene, Input& input);
// The focused button, if it can still be pressed.
UiButton* FocusedButton(Scene& scene);

// A canvas point that presses no button: the centre if it is free, otherwise the first free
// point of a coarse grid spreading out from it. A tap "on the screen".
Vec2 SpotWithoutButton(Scene& scene);

// Draws its image as a frame around the focused button, or hides it. On a UI layer above all.
class FocusRing : public Behaviour {
  public:
    UiImage* ring = nullptr;  // on a child object, so this behaviour runs while it hides
    float margin = 10;
    void OnFrame() override;
};

}  // namespace sd
