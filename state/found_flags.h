// The stored flags that say a level's treasure has been found, in each mode's slot.
#pragma once

#include <string_view>

#include "platform/prefs/prefs.h"

namespace sd {

struct FoundFlag {
    const char* story;
    const char* time;
    // The flag's key in the given mode; none in any mode but "story" and "time".
    const char* In(std::string_view mode) const {
        return mode == "story" ? story : mode == "time" ? time : nullptr;
    }
};

// By level, 1 to 6: the map, the moon, star, triangle and bow runes, the box.
inline constexpr FoundFlag kFoundFlags[6] = {
    {"FoundMap", "TIMEFoundMap"},   {"FoundMoon", "TIMEFoundMoon"},
    {"FoundStar", "TIMEFoundStar"}, {"FoundTriangle", "TIMEFoundTriangle"},
    {"FoundBow", "TIMEFoundBow"},   {"FoundBox", "TIMEFoundBox"},
};
inline constexpr FoundFlag kFoundAll = {"FoundAll", "TIMEFoundAll"};

// Flags count as set only when they hold exactly 1.
inline bool FlagSet(const Prefs& prefs, const char* key) {
    return key && prefs.GetInt(key) == 1;
}

}  // namespace sd
