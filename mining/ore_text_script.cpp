#include "mining/ore_text_script.h"

#include <string_view>

namespace sd {

void OreTextScript::OnStart() {
    mesh = gameObject().Get<WorldText>();
    if (!mesh) return;
    mesh->sortingLayer = SortingLayerId("UI");
    mesh->text = ore;

    struct Tint {
        std::string_view ore;
        const Color* color;
    };
    const Tint tints[] = {
        {"No Capacity", &noCapColor}, {"Iron", &ironColor},       {"Copper", &copperColor},
        {"Silver", &silverColor},     {"Gold", &goldColor},       {"Jade", &jadeColor},
        {"Platinum", &platinumColor}, {"Diamond", &diamondColor}, {"Titanium", &titaniumColor}};
    for (const Tint& t : tints)
        if (ore == t.ore) mesh->color = *t.color;

    if (ore != "No Capacity") mesh->text = "+" + ore;
    for (WorldText* w : outline) {
        if (!w) continue;
        w->text = mesh->text;
        w->sortingLayer = mesh->sortingLayer;
    }
}

void OreTextScript::OnFrame() {
    const float dt = Eng().time.deltaTime;
    lifetime -= dt;
    gameObject().localPosition.y += dt;  // along its own up axis: a turn about y keeps it
    if (lifetime <= 0) scene().Destroy(&gameObject());
}

}  // namespace sd
