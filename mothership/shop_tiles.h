// What a shop tile tells before any tap: what the next level gives in the player's terms, the
// level an order brings, whether the price is within reach, and when nothing can be ordered,
// why. Everything is read from the catalogue rows, the vitals' per-level values and the buy
// list's limits; nothing here restates a price or a gate.
#pragma once

#include <string>
#include <string_view>

#include "state/submarine_vitals.h"

namespace sd {

struct ShopTile {
    enum class State { Offer, TooDear, CopterGate, Maximum, Held };
    State state = State::Offer;
    std::string effect;     // "5 → 10 ore", or the reason: "Copter Lv II", "Maximum", ...
    std::string nextLevel;  // the level an order brings, as the buy list names it ("Lv II");
                            // empty for supplies and when there is no next level
    int price = 0;          // what an order costs now; 0 when nothing can be ordered
};

// The tile of a buy-list word ("drill" ... "supply"); an unknown word reads as Maximum.
ShopTile DescribeTile(const SubmarineVitals& v, std::string_view word);

}  // namespace sd
