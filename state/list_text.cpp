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

namespace {
// At most `n` bytes of `s`, not ending inside a UTF-8 sequence.
std::string_view Cut(std::string_view s, std::size_t n) {
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}
}  // namespace

std::vector<std::string> SplitList(std::string_view text, std::size_t most, std::size_t longest) {
    std::vector<std::string> out;
    // One more than kept: the first empty piece may yet be dropped.
    const std::size_t keep = most == SIZE_MAX ? most : most + 1;
    std::size_t from = 0;
    while (out.size() < keep) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string_view::npos) {
            out.emplace_back(Cut(text.substr(from), longest));
            break;
        }
        out.emplace_back(Cut(text.substr(from, comma - from), longest));
        from = comma + 1;
    }
    auto empty =
        std::find_if(out.begin(), out.end(), [](const std::string& s) { return s.empty(); });
    if (empty != out.end()) out.erase(empty);
    if (out.size() > most) out.resize(most);
    return out;
}

}  // namespace sd
