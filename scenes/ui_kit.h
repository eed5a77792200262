// Small builders for the screens' widgets, so every screen looks and behaves alike.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd::ui {

// A full-canvas root for one layer of UI (order: HUD 0, controls 10, mothership 20,
// cutscene 30, map and pause 40, alert 50).
// The screen's layers, bottom first (a root's UiRect order): what opens later in play draws
// over what it must cover and takes the taps first.
namespace layer {
inline constexpr int kBase = 0;           // the HUD; the main menu
inline constexpr int kHudLegend = 1;      // the first dive's names of the counters
inline constexpr int kCornerButtons = 5;  // map and pause
inline constexpr int kControls = 10;      // the arrows and the bomb
inline constexpr int kMothership = 20;
inline constexpr int kCutscene = 30;      // lets taps through to what lies beneath
inline constexpr int kMenuSettings = 40;  // over the main menu
inline constexpr int kMenuHelp = 41;
inline constexpr int kWorldMap = 40;
inline constexpr int kPause = 45;
inline constexpr int kPauseHelp = 46;
inline constexpr int kPauseSettings = 47;
inline constexpr int kQuestion = 50;  // the alert box; the reset question
inline constexpr int kSaveNotice = 55;
inline constexpr int kFocus = 60;  // the gamepad's selection frame, over everything
}  // namespace layer

GameObject& Root(Scene& s, std::string_view name, int order);
// A panel: sliced art, centred on `center`.
GameObject& Panel(Scene& s, GameObject& parent, std::string_view name, Vec2 center, Vec2 size,
                  std::string_view art = "ui/panel", bool blocks = true);
UiText& Text(Scene& s, GameObject& parent, std::string_view name, Vec2 center, Vec2 size,
             std::string_view text, float fontSize = 36, Color color = Color::White(),
             TextAlign align = TextAlign::Center);
UiButton& Button(Scene& s, GameObject& parent, std::string_view buttonName, Vec2 center, Vec2 size,
                 std::string_view label, std::function<void()> onClick, float fontSize = 36);
// The frame a gamepad's or the keyboard's selection wears, over every layer.
void AddFocusRing(Scene& s);
// The line that says saves are not landing: a strip whose top edge is at `top`, on a layer
// over every panel; `below`, if given, moves down while it shows.
void AddSaveNotice(Scene& s, float top, GameObject* below = nullptr);
UiImage& Image(Scene& s, GameObject& parent, std::string_view name, Vec2 center, Vec2 size,
               std::string_view art, Color tint = Color::White());

}  // namespace sd::ui
