// The text form of the record's lists in the store: entries joined with "," and nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sd {

// "Iron,Gold,Iron"; an empty list is the empty text.
std::string JoinList(const std::vector<std::string>& items);

// Splits at every ","; the first empty piece is then dropped, so "" reads back as no entries.
std::vector<std::string> SplitList(std::string_view text);

}  // namespace sd
