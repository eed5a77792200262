/*
 * Watches a submarine record from check to check and appends a line of text to the caller's list
 * for each rule it finds broken, so one check can report several. CheckScene looks up the player's
 * record and hands it to Check, which calls Begin for a record it has not been following and then
 * compares the present values with the snapshot of the check before. What Begin finds decides how
 * strict later checks are: a record that starts out inconsistent is judged on its floats alone.
 */
#include "tests/support/invariants.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/scene.h"
#include "state/submarine_vitals.h"

namespace sd::test {

namespace {

using V = SubmarineVitals;

constexpr std::string_view kOreNames[] = {"Iron", "Copper",   "Silver",  "Gold",
                                          "Jade", "Platinum", "Diamond", "Titanium"};
constexpr std::string_view kSupplyWords[] = {"bomb", "tank", "supply"};

// The match is exact, so "iron" or "Gold " is not an ore. N is deduced from the table, which lets
// one function serve tables of different lengths.
template <std::size_t N>
bool OneOf(const std::string& s, const std::string_view (&words)[N]) {
    return std::find(std::begin(words), std::end(words), s) != std::end(words);
}

// An empty list passes, as an empty hold must.
bool AllOres(const std::vector<std::string>& list) {
    return std::all_of(list.begin(), list.end(),
                       [](const std::string& s) { return OneOf(s, kOreNames); });
}

// Pairs a printed name with a pointer to member, so that one loop in CheckFinite covers the table;
// a float missing from it is not checked.
struct FloatField {
    const char* name;
    float V::*field;
};
constexpr FloatField kFloats[] = {
    {"hp", &V::hp},
    {"maxHp", &V::maxHp},
    {"ox", &V::ox},
    {"maxOx", &V::maxOx},
    {"press", &V::press},
    {"maxPress", &V::maxPress},
    {"motherFood", &V::motherFood},
    {"motherMaxFood", &V::motherMaxFood},
    {"timeToSell", &V::timeToSell},
    {"maxTimeToSell", &V::maxTimeToSell},
    {"timeToUpgrade", &V::timeToUpgrade},
    {"maxTimeToUpgrade", &V::maxTimeToUpgrade},
    {"timeAttackSeconds", &V::timeAttackSeconds},
};

// The maxima as the levels set them; wide, so that a stored level near the limits cannot
// overflow the comparison.
long long CargoMax(const V& v) {
    // The 5LL makes the product 64-bit: a level of INT_MAX gives 10737418235, which an int could
    // not hold.
    return 5LL * v.cargoUpgrade;
}
long long StorageMax(const V& v) {
    return 20LL * v.capacityUpgrade;
}

// Gives texts such as "cargo grew past its maximum (6 vs 5)", the value found first and the limit
// or list length second.
std::string Line(std::string_view what, long long a, long long b) {
    std::string s(what);
    s += " (";
    s += std::to_string(a);
    s += " vs ";
    s += std::to_string(b);
    s += ')';
    return s;
}

}  // namespace

// Each word doubles as the entry in the buy list, and top is the highest level allowed. Snapshot
// and Check address Seen::levels by row number, so that array needs room for each row added here.
const std::vector<LevelRange>& UpgradeLevelRanges() {
    static const std::vector<LevelRange> kRanges = {
        {"drill", &V::drillUpgrade, 6},     {"hull", &V::hullUpgrade, 6},
        {"oxygen", &V::oxygenUpgrade, 6},   {"cargo", &V::cargoUpgrade, 6},
        {"engine", &V::engineUpgrade, 6},   {"copter", &V::copterUpgrade, 3},
        {"vehicle", &V::vehicleUpgrade, 3}, {"capacity", &V::capacityUpgrade, 3},
        {"food", &V::foodUpgrade, 3},
    };
    return kRanges;
}

bool IsConsistentRecord(const V& v) {
    // The sign is tested before the cast, because -1 as a size_t would become a huge number. The
    // counters must mirror their lists exactly.
    if (v.cap < 0 || std::size_t(v.cap) != v.inventory.size()) return false;
    if (v.motherCap < 0 || std::size_t(v.motherCap) != v.motherInventory.size()) return false;
    if (v.vehicleCap < 0 || std::size_t(v.vehicleCap) != v.sellingInventory.size()) return false;
    if (!AllOres(v.inventory) || !AllOres(v.motherInventory) || !AllOres(v.sellingInventory))
        return false;
    for (const std::string& item : v.buylist) {
        bool upgrade = std::any_of(UpgradeLevelRanges().begin(), UpgradeLevelRanges().end(),
                                   [&](const LevelRange& r) { return item == r.word; });
        if (!upgrade && !OneOf(item, kSupplyWords)) return false;
    }
    for (const LevelRange& r : UpgradeLevelRanges()) {
        int lv = v.*r.field;
        // Orders not yet delivered count towards the top: drill at level 5 with one "drill" on the
        // list reaches 6 and passes, with two it would reach 7 and fails.
        long long ordered = std::count(v.buylist.begin(), v.buylist.end(), r.word);
        if (lv < 1 || lv > r.top || lv + ordered > r.top) return false;
    }
    return true;
}

void CheckFinite(const V& v, std::vector<std::string>& out) {
    // Only NaN and the infinities are reported; negative or enormous values pass. A field that
    // stays bad is reported again at each check.
    for (const FloatField& f : kFloats)
        if (!std::isfinite(v.*f.field))
            out.push_back(std::string(f.name) + " is " + std::to_string(v.*f.field));
}

VitalsInvariants::Seen VitalsInvariants::Snapshot(const V& v) {
    Seen s;
    s.cap = v.cap;
    s.motherCap = v.motherCap;
    for (std::size_t i = 0; i < UpgradeLevelRanges().size(); ++i)
        s.levels[i] = v.*UpgradeLevelRanges()[i].field;
    return s;
}

// Takes the record as it stands for the baseline. A hold or storage already over its maximum is
// excused from the growth rule until the next Begin, even if it empties in between.
void VitalsInvariants::Begin(const V& v) {
    record_ = &v;
    consistent_ = IsConsistentRecord(v);
    capStartedAbove_ = v.cap > CargoMax(v);
    motherCapStartedAbove_ = v.motherCap > StorageMax(v);
    last_ = Snapshot(v);
}

void VitalsInvariants::Check(const V& v, std::vector<std::string>& out) {
    // Records are told apart by address alone. On this first check the snapshot equals the record,
    // so no growth or level change can be reported yet.
    if (record_ != &v) Begin(v);
    ++checks_;
    // Runs before the early return below, so the floats of an inconsistent record are judged as
    // well.
    CheckFinite(v, out);
    // A save no game wrote may carry anything into play (a buy list of a thousand drills):
    // there only the floats are judged.
    if (!consistent_) {
        last_ = Snapshot(v);
        return;
    }
    if (v.cap < 0 || std::size_t(v.cap) != v.inventory.size())
        out.push_back(
            Line("cap differs from the cargo list", v.cap, (long long)v.inventory.size()));
    if (v.motherCap < 0 || std::size_t(v.motherCap) != v.motherInventory.size())
        out.push_back(Line("motherCap differs from the storage list", v.motherCap,
                           (long long)v.motherInventory.size()));
    if (v.vehicleCap < 0 || std::size_t(v.vehicleCap) != v.sellingInventory.size())
        out.push_back(Line("vehicleCap differs from the ship's list", v.vehicleCap,
                           (long long)v.sellingInventory.size()));
    // Only mining adds to the cargo and only a transfer to the storage: a growth past the
    // maximum is theirs.
    if (!capStartedAbove_ && v.cap > last_.cap && v.cap > CargoMax(v))
        out.push_back(Line("cargo grew past its maximum", v.cap, CargoMax(v)));
    // Growth is required besides the excess, so a breach is reported when it happens and not at
    // every later check. With capacity level 1 the maximum is 20: going from 20 to 21 is reported,
    // staying at 21 is not, and 22 is reported again.
    if (!motherCapStartedAbove_ && v.motherCap > last_.motherCap && v.motherCap > StorageMax(v))
        out.push_back(Line("storage grew past its maximum", v.motherCap, StorageMax(v)));
    if (!developerKeys_) {
        for (std::size_t i = 0; i < UpgradeLevelRanges().size(); ++i) {
            const LevelRange& r = UpgradeLevelRanges()[i];
            int lv = v.*r.field;
            // Levels were in range at Begin, so only a change can break the rule: drill going from
            // 6 to 7 is reported once, after which 7 is the remembered level.
            if (lv != last_.levels[i] && (lv < 1 || lv > r.top))
                out.push_back(Line(r.word + std::string("Upgrade left its range"), lv, r.top));
        }
    }
    // Must come after the comparisons above, which need the old values.
    last_ = Snapshot(v);
}

void VitalsInvariants::CheckScene(const Scene& scene, std::vector<std::string>& out) {
    // A new scene can be given the address of the old one, so a frame counter that has not
    // advanced also counts as a new scene. Call this at most once per frame: a second call at the
    // same count would reset the tracking and lose the snapshot.
    if (&scene != scene_ || scene.frame <= sceneFrame_) Reset();
    scene_ = &scene;
    sceneFrame_ = scene.frame;
    GameObject* player = scene.FindWithTag("Player");
    const V* v = player ? player->Get<V>() : nullptr;
    // A scene with no player, or a player with no record, breaks no rule; tracking is reset and
    // nothing is added to the list.
    if (!v) {
        Reset();
        return;
    }
    Check(*v, out);
}

}  // namespace sd::test
