/*
 * Builds widgets out of scene objects: each builder creates an object, gives it a UiRect and adds
 * the image, text or button component it needs. A screen starts from a root, whose order picks its
 * layer, and hangs the other widgets under it. The focus ring and the save notice are put together
 * from these same builders, each on a root of its own.
 */
#include "scenes/ui_kit.h"

#include "state/save_notice.h"

namespace sd::ui {

namespace {
Sprite Art(Scene& s, std::string_view name) {
    return {s.engine().images.Find(name)};
}
}  // namespace

GameObject& Root(Scene& s, std::string_view name, int order) {
    GameObject& o = s.Create(name);
    auto& r = o.Add<UiRect>();
    r.size = {kCanvasW, kCanvasH};
    // A corner pivot, unlike the widgets placed by their centre: the full-canvas rect extends from
    // the object's own position.
    r.pivot = {0, 0};
    r.order = order;
    return o;
}

GameObject& Panel(Scene& s, GameObject& parent, std::string_view name, Vec2 center, Vec2 size,
                  std::string_view art, bool blocks) {
    GameObject& o = s.Create(name, &parent);
    // The centre is in canvas coordinates even under a nested parent, so callers never subtract
    // the parent's position. The other widget builders do the same.
    o.SetPosition({center.x, center.y, 0});
    auto& r = o.Add<UiRect>();
    r.size = size;
    r.blocksPointer = blocks;
    auto& img = o.Add<UiImage>();
    img.sprite = Art(s, art);
    img.sliced = true;
    return o;
}

UiText& Text(Scene& s, GameObject& parent, std::string_view name, Vec2 center, Vec2 size,
             std::string_view text, float fontSize, Color color, TextAlign align) {
    GameObject& o = s.Create(name, &parent);
    o.SetPosition({center.x, center.y, 0});
    o.Add<UiRect>().size = size;
    auto& t = o.Add<UiText>();
    t.SetText(text);
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

UiButton& Button(Scene& s, GameObject& parent, std::string_view buttonName, Vec2 center, Vec2 size,
                 std::string_view label, std::function<void()> onClick, float fontSize) {
    GameObject& o = s.Create(buttonName, &parent);
    o.SetPosition({center.x, center.y, 0});
    o.Add<UiRect>().size = size;
    auto& img = o.Add<UiImage>();
    img.sprite = Art(s, "ui/button");
    img.sliced = true;
    auto& b = o.Add<UiButton>();
    b.buttonName = std::string(buttonName);
    b.normal = img.sprite;
    b.pressedSprite = Art(s, "ui/button_pressed");
    b.disabledSprite = Art(s, "ui/button_disabled");
    b.onClick = std::move(onClick);
    b.clickSound = s.engine().clips.Find("click");
    // With an empty label the button has no UiText at all, so code that wants to change the
    // caption later must pass some text here.
    if (!label.empty()) {
        auto& t = o.Add<UiText>();
        t.SetText(label);
        t.fontSize = fontSize;
        t.bold = true;
    }
    return b;
}

void AddFocusRing(Scene& s) {
    GameObject& root = Root(s, "FocusLayer", layer::kFocus);
    UiImage& ring = Image(s, root, "FocusRing", {0, 0}, {10, 10}, "ui/focus");
    ring.sliced = true;
    ring.sliceBorder = 4;
    ring.pixelScale = 3;
    // Only the frame starts hidden; the root that carries the FocusRing component stays active.
    ring.gameObject().SetActive(false);
    root.Add<FocusRing>().ring = &ring;
}

UiImage& Image(Scene& s, GameObject& parent, std::string_view name, Vec2 center, Vec2 size,
               std::string_view art, Color tint) {
    GameObject& o = s.Create(name, &parent);
    o.SetPosition({center.x, center.y, 0});
    o.Add<UiRect>().size = size;
    auto& img = o.Add<UiImage>();
    img.sprite = Art(s, art);
    img.color = tint;
    return img;
}

void AddSaveNotice(Scene& s, float top, GameObject* below) {
    constexpr float kHeight = 46;
    GameObject& root = Root(s, "SaveNoticeLayer", layer::kSaveNotice);
    // The centre is half a height below top, so a top of 8 gives a strip from 8 to 54. It is made
    // not to block the pointer, since it lies over other layers' buttons.
    GameObject& strip = Panel(s, root, "SaveNotice", {kCanvasW / 2, top + kHeight / 2},
                              {kCanvasW - 16, kHeight}, "ui/panel_dark", false);
    UiText& line = Text(s, strip, "SaveNoticeText", {kCanvasW / 2, top + kHeight / 2},
                        {kCanvasW - 40, kHeight - 6}, "", 30, Color::Hex(0xffb35c));
    line.wrap = false;
    line.bold = true;
    auto& notice = root.Add<SaveNotice>();
    notice.text = &line;
    notice.strip = &strip;
    notice.below = below;
    // The strip's 46 pixels plus a gap of 4, so 50 in all.
    notice.height = kHeight + 4;
}

}  // namespace sd::ui
