// Small builders for the screens' widgets, so every screen looks and behaves alike.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd::ui {

// A full-canvas root for one layer of UI (order: HUD 0, controls 10, mothership 20,
// cutscene 30, map and pause 40, alert 50).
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
