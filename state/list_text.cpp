#include "state/list_text.h"

#include <algorithm>

namespace sd {

std::string JoinList(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += items[i];
    }
    return out;
}

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> out;
    out.reserve(std::size_t(std::count(text.begin(), text.end(), ',')) + 1);
    std::size_t from = 0;
    for (;;) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string_view::npos) {
            out.emplace_back(text.substr(from));
            break;
        }
        out.emplace_back(text.substr(from, comma - from));
        from = comma + 1;
    }
    auto empty =
        std::find_if(out.begin(), out.end(), [](const std::string& s) { return s.empty(); });
    if (empty != out.end()) out.erase(empty);
    return out;
}

}  // namespace sd
