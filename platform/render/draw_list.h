// Turns a scene into a backend-neutral list of things to draw. Backends (SDL window,
// off-screen PNG, a future web canvas) only walk this list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/render/render.h"
#include "platform/ui/widgets.h"

namespace sd {

struct DrawSprite {
    Sprite sprite;
    Rect world;  // world units: x, y of the lower-left corner, w, h
    Color color;
    bool flipX = false;
    int layer = kLayerDefault;
    int order = 0;
};

// A label in the world. The text is a copy: the list never points back into the scene, and a
// list that is built again keeps the strings' capacity.
struct DrawWorldText {
    std::string text;
    Vec2 center;  // world units
    float size = 0.5f;
    Color color;
    int layer = kLayerDefault;
    int order = 0;
};

// What a UI picture shows: its art and tint, how much of it is filled, how its panel corners
// are kept, and the button's own art for its pressed and disabled looks.
struct DrawUiImage {
    Sprite sprite;
    Color color = Color::White();
    UiImage::Fill fill = UiImage::Fill::None;
    float fillAmount = 1;
    bool sliced = false;
    int sliceBorder = 4;
    float pixelScale = 4;
    Sprite pressedSprite, disabledSprite;  // no picture: the tint is darkened or greyed instead
    bool operator==(const DrawUiImage&) const = default;
};

struct DrawUiText {
    std::string text;
    float fontSize = 32;  // canvas pixels
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool alignTop = false;
    bool outline = false;
    bool bold = false;
    bool operator==(const DrawUiText&) const = default;
};

struct DrawUiSlider {
    float value = 1;  // 0..1
    Color back, fillColor;
    Sprite backSprite, fillSprite;
    bool operator==(const DrawUiSlider&) const = default;
};

// One UI item; only the part its kind names is filled in.
struct DrawUi {
    enum Kind { Image, Text, SliderBack, SliderFill };
    Kind kind = Image;
    Rect rect;              // canvas pixels, y down
    bool pressed = false;   // a button held down draws darker
    bool disabled = false;  // a button that cannot be used draws greyed
    bool flipX = false;     // a half turn about the up axis shows the picture mirrored
    DrawUiImage image;
    DrawUiText text;
    DrawUiSlider slider;
    bool operator==(const DrawUi&) const = default;
};

struct DrawLights {
    float ambient = 1;  // 1 = full daylight, 0 = the dark of the deep
    struct Lamp {
        Vec2 pos;
        float range = 3, intensity = 0;
    };
    std::vector<Lamp> lamps;
};

struct DrawList {
    bool hasCamera = false;
    Vec2 cameraPos;
    float orthoSize = 10.6667f;
    bool cover = false;  // the camera's coverTallScreen
    Color clear = Color::Hex(0x0b3d66);
    std::vector<DrawSprite> terrain;  // filled only when `terrainRebuilt`
    bool terrainRebuilt = false;
    std::uint64_t terrainVersion = 0;
    std::vector<DrawSprite> sprites;  // every other layer, sorted
    std::vector<DrawWorldText> texts;
    DrawLights lights;
    std::vector<DrawUi> ui;  // in draw order
    // Empties the list. BuildDrawList instead fills the texts and UI items in place, so a
    // frame like the last one reuses their strings and allocates nothing.
    void Clear();
};

// Fills `out` from the scene. Terrain sprites are only listed when the scene's terrain
// version differs from `cachedTerrainVersion`.
void BuildDrawList(Scene& scene, DrawList& out, std::uint64_t cachedTerrainVersion);

// Every shown UI object in draw order (top-level by UiRect::order, then depth first).
void ForEachUiObject(Scene& scene, const std::function<void(GameObject&)>& fn);

}  // namespace sd
