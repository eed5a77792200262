// The rules of the vitals on the plain record: the drains, the maxima the levels give, and the
// warning lines. Time comes in as an argument; what a rule cannot do itself (a game over) it
// returns, and the record's behaviour acts on it.
#pragma once

#include <string>

#include "state/vitals_record.h"

namespace sd::vitals {

// Air runs down by `dt`; an empty tank uses a spare, and without one the hull suffocates.
void UpdateOx(VitalsRecord& v, float dt);
// The hull's maximum from its level; true when the hull is gone and no game over runs yet.
bool UpdateHp(VitalsRecord& v);
// Pressure from the depth (`y` is the submarine's height, 0 at the surface); below what the
// hull bears it loses a point a second.
void UpdatePress(VitalsRecord& v, float y, float dt);
void UpdateCap(VitalsRecord& v);
// True when the crew has no food left and no game over runs yet.
bool Starving(const VitalsRecord& v);
// The store's maximum from its level, and the food eaten in `dt`.
void UpdateFood(VitalsRecord& v, float dt);
void UpdateMotherCapacity(VitalsRecord& v);
// The food store full for the present food level.
float FullFood(const VitalsRecord& v);
// The warning strip's lines, in their order, into `text`; returns how many.
int WarningLines(const VitalsRecord& v, std::string& text);

}  // namespace sd::vitals
