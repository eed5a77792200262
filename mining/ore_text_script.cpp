/*
 * Dresses a label once from the text it was given, then lifts it each frame until its lifetime
 * runs out.
 */
#include "mining/ore_text_script.h"

namespace sd {

void OreTextScript::OnStart() {
    mesh = gameObject().Get<WorldText>();
    if (!mesh) return;
    mesh->sortingLayer = SortingLayerId("UI");
    mesh->text = ore;

    if (ore == "No Capacity") mesh->color = noCapColor;
    // Looked up by the bare name, before the "+" goes on. A negative index means no ore, and the
    // colour stays as it is.
    if (const int i = OreIndex(ore); i >= 0) mesh->color = this->*kOreLabelColors[i];

    if (ore != "No Capacity") mesh->text = "+" + ore;
    // Runs last so the outline copies the finished text; its own colours are left alone.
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
