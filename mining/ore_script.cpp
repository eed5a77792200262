/*
 * Settles what a broken block gives: a treasure is handed to the story, other ore goes into the
 * hold or is lost. OnCreate links a treasure block to the commander, and OnMined goes by that
 * link, not by the name.
 */
#include "mining/ore_script.h"

#include "mining/ore_text_script.h"
#include "state/submarine_vitals.h"

namespace sd {

void OreScript::OnCreate() {
    if (ore != "Treasure") return;
    if (GameObject* c = scene().FindWithTag("Commander")) story = c->Get<TreasureFinder>();
}

void OreScript::OnMined() {
    GameObject* player = scene().FindWithTag("Player");
    if (!player) return;
    if (story) {
        story->FindTreasure();
        return;
    }
    auto* vitals = player->Get<SubmarineVitals>();
    if (!vitals) return;
    Log& log = Eng().log;
    // cap counts the load and must grow together with inventory. At cap 4 of maxCap 5 the ore
    // fits; the next one finds the hold full.
    if (vitals->cap < vitals->maxCap) {
        vitals->cap += 1;
        vitals->inventory.push_back(ore);
        MakeLabel(ore);
        if (log.enabled) log.Debug("added " + ore);
    } else {
        // The hold is full: the ore is lost with the block.
        MakeLabel("No Capacity");
        if (log.enabled) log.Debug("no capacity" + ore);
    }
}

void OreScript::MakeLabel(const std::string& text) {
    if (!oreText) return;
    GameObject& label =
        scene().Instantiate(oreText, gameObject().Position(), gameObject().rotationY);
    // Set right after creation, because OreTextScript reads it in its OnStart.
    if (auto* t = label.Get<OreTextScript>()) t->ore = text;
}

}  // namespace sd
