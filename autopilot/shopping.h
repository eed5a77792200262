// What the autopilot orders at the mothership, and when it repairs, refills or waits. Pure
// decisions on what the HUD and the shop show; the pilot turns them into button presses.
#pragma once

#include <string_view>

namespace sd {

struct VitalsRecord;

namespace autopilot {

// The level the word's upgrade is at now, or for a supply how many are held and on the list.
int Holding(const VitalsRecord& v, std::string_view word);
bool OnBuylist(const VitalsRecord& v, std::string_view word);

// What to keep in hand for the next stay at the mothership: repair, refill and food.
int Reserve(const VitalsRecord& v);

// The next item to put on the buy list now, or null. `level` is the level being played;
// `bombsWanted` says the level ahead has a row of boulders.
const char* NextOrder(const VitalsRecord& v, int level, bool bombsWanted);

// The next item the autopilot saves up for (affordable or not), or null when it wants nothing.
const char* NextWant(const VitalsRecord& v, int level, bool bombsWanted);

// Whether the food needs a supply on its way.
bool FoodLow(const VitalsRecord& v);
bool FoodCritical(const VitalsRecord& v);

}  // namespace autopilot
}  // namespace sd
