// The text form of the record's lists in the store: entries joined with "," and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sd {

// "Iron,Gold,Iron"; an empty list is the empty text.
std::string JoinList(const std::vector<std::string>& items);

// Splits at every ","; the first empty piece is then dropped, so "" reads back as no entries.
// At most `most` entries are kept, each cut to `longest` bytes (at a character boundary);
// the rest of the text is never looked at.
std::vector<std::string> SplitList(std::string_view text, std::size_t most = SIZE_MAX,
                                   std::size_t longest = SIZE_MAX);

}  // namespace sd
