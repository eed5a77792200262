// What one draw cache of the SDL backend holds against its byte budget (no SDL header needed).
#pragma once

#include <cstddef>

namespace sd {

struct DrawCacheUse {
    const char* name;
    std::size_t bytes, budget;
};

}  // namespace sd
