// Lists in a save longer than play can make are cut to that length when loaded, and no text
// the game draws grows without bound, so a hostile save can stall no frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "state/list_text.h"
#include "state/submarine_vitals.h"
#include "support/game_fixture.h"

namespace sd::test {
namespace {

// Oversized saves are built here by repeating an entry with commas between, so "a" three times
// gives "a,a,a", and are then loaded through the real scene. The tests check that each loaded list
// respects its limits on entry count and entry size, then try the splitting function and the text
// widget directly. Cuts are made in bytes but never through the middle of a UTF-8 character.
std::string Repeat(const std::string& entry, std::size_t n) {
    std::string s;
    s.reserve((entry.size() + 1) * n);
    for (std::size_t i = 0; i < n; ++i)
        s += (i ? "," : "") + entry;
    return s;
}

TEST(LongLists, HostileListsAreCutToWhatPlayCanMake) {
    struct Case {
        const char* key;
        // A pointer to member lets one loop check four different lists of the same vitals object.
        std::vector<std::string> SubmarineVitals::*list;
        std::size_t longest;
    };
    const Case kCases[] = {
        {"inventory", &SubmarineVitals::inventory, kLongestInventory},
        {"motherInventory", &SubmarineVitals::motherInventory, kLongestMotherInventory},
        {"sellingInventory", &SubmarineVitals::sellingInventory, kLongestSellingInventory},
        {"buylist", &SubmarineVitals::buylist, kLongestBuylist},
    };
    for (const char* prefix : {"", "TIME"}) {
        TestGame g;
        g.prefs.SetString("Mode", *prefix ? "time" : "story");
        g.prefs.SetInt("SawTutorial", 1);
        for (const Case& c : kCases)
            g.prefs.SetString(std::string(prefix) + c.key, Repeat("Gold", 1000000));
        // One entry far longer than any word, cut inside a character.
        g.prefs.SetString(std::string(prefix) + "inventory",
                          "Iron," + std::string(kLongestListEntry - 1, 'x') + "\xC3\xA9" +
                              std::string(100000, 'y'));
        g.Load("Game");
        g.Frames(2);
        auto* v = g.FindOnTag<SubmarineVitals>("Player");
        ASSERT_NE(v, nullptr);
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(prefix) + c.key);
            EXPECT_LE((v->*c.list).size(), c.longest);
            for (const std::string& e : v->*c.list)
                EXPECT_LE(e.size(), kLongestListEntry);
        }
        // The long-entry string replaced the million-entry inventory, so two entries are expected.
        // The second has limit - 1 single bytes followed by a two-byte character that would end
        // one byte past the limit, so the whole character is dropped.
        EXPECT_EQ(v->inventory.size(), 2u);
        EXPECT_EQ(v->inventory[1], std::string(kLongestListEntry - 1, 'x'))
            << "cut before the character it would split";
    }
}

TEST(LongLists, SplittingStopsAtTheLimit) {
    EXPECT_EQ(SplitList("a,b,c,d", 2), (std::vector<std::string>{"a", "b"}));
    // The empty entry before the first comma is skipped and does not use up the limit of two.
    EXPECT_EQ(SplitList(",a,b", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitList("", 2), std::vector<std::string>{});
    // The third argument limits the bytes of each entry, so "Titanium" becomes "Tita" while "Gold"
    // just fits.
    EXPECT_EQ(SplitList("Gold,Titanium", 5, 4), (std::vector<std::string>{"Gold", "Tita"}));
}

TEST(LongLists, NoTextHoldsMoreThanTheScreenShows) {
    UiText t;
    // The three-byte character starts on the last allowed byte, so the text must end before it,
    // one byte short of the maximum.
    t.SetText(std::string(UiText::kMaxBytes - 1, 'a') + "\xE2\x9A\x93" + std::string(1 << 20, 'b'));
    EXPECT_EQ(t.text(), std::string(UiText::kMaxBytes - 1, 'a'));
    t.SetText("short");
    EXPECT_EQ(t.text(), "short");
}

}  // namespace
}  // namespace sd::test
