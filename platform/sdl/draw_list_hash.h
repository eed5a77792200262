// A cheap fingerprint of everything a draw list would put on screen, widget states included,
// so a frame that matches the one on screen need not be drawn again.
#pragma once

#include <cstdint>

#include "platform/render/draw_list.h"

namespace sd {

std::uint64_t HashDrawList(const DrawList& list);

}  // namespace sd
