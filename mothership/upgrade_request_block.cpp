/*
 * Polls the buy list at start and each frame, switching the cover only when its state differs from
 * the list.
 */
#include "mothership/upgrade_request_block.h"

#include <algorithm>

#include "state/submarine_vitals.h"

namespace sd {

void UpgradeRequestBlock::Refresh() {
    if (!vitals || !block) return;
    const auto& list = vitals->buylist;
    bool covered = item != "bomb" && std::find(list.begin(), list.end(), item) != list.end();
    if (block->activeSelf() != covered) block->SetActive(covered);
}

}  // namespace sd
