// Stores that no game wrote: every key the game reads, filled with values of every type that
// a damaged, hand-edited or foreign save could hold. Used by the hostile-save test (seeded) and
// by the fuzz target (driven by the fuzzer's bytes).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"

namespace sd::test {

struct StoredKey {
    std::string name;
    Prefs::Type type;  // the type the game reads it with
};

// Both save slots, the mode, the shared balance, the clock, the best time and every flag.
const std::vector<StoredKey>& KeysTheGameReads();

// A source of choices: a seeded random source or a fuzzer's input. Returns 0 once it runs dry.
using Choices = std::function<std::uint32_t()>;

// Writes a hostile value under most of the keys the game reads: mostly of the key's own type
// (extremes, negatives, NaN and infinities, lists with unknown words, empty pieces or thousands
// of entries, very long text), sometimes of another type. "Mode" is usually a real mode, so the
// slots get read. The store is cleared first.
void WriteHostileStore(Prefs& prefs, const Choices& next);

// One line per stored value, for failure messages (long text cut short).
std::string DescribeStore(const Prefs& prefs);

}  // namespace sd::test
