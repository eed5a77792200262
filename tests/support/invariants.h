// What must hold of the game state record on every frame of play, checked from outside.
//
// Always: no float of the record is NaN or infinite. For a record that started from a
// consistent save (counts equal to their lists, known words only, levels in range, a buy list
// that cannot carry a level past its top) also: each count stays equal to its list's length,
// the cargo and the mothership storage never grow past their maxima (unless they started above
// them), and a level that changes lands inside its range, unless the developer keys are on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sd {
class Scene;
class SubmarineVitals;
}  // namespace sd

namespace sd::test {

// The nine upgrade levels and the highest value each may reach through orders.
struct LevelRange {
    const char* word;  // the buy-list word that orders it
    int SubmarineVitals::*field;
    int top;
};
const std::vector<LevelRange>& UpgradeLevelRanges();

// A save the game itself could have written: the full rules apply to a record loaded from it.
bool IsConsistentRecord(const SubmarineVitals& v);

// Appends one line per float field that is NaN or infinite.
void CheckFinite(const SubmarineVitals& v, std::vector<std::string>& out);

class VitalsInvariants {
  public:
    explicit VitalsInvariants(bool developerKeys = false) : developerKeys_(developerKeys) {}

    // Takes `v` as a new record (a freshly loaded "Game" scene) and judges its start.
    void Begin(const SubmarineVitals& v);
    // Checks `v` against the rules and the values seen at the previous check; appends one line
    // per broken rule. A record other than the last one seen starts afresh.
    void Check(const SubmarineVitals& v, std::vector<std::string>& out);
    // The same for the record of `scene` (tag "Player"), if it has one; a scene that was
    // replaced since the last call (its frame count went back) starts afresh.
    void CheckScene(const Scene& scene, std::vector<std::string>& out);
    // Forget the record: the next check begins a new one.
    void Reset() { record_ = nullptr; }

    bool startedConsistent() const { return consistent_; }
    std::int64_t checks() const { return checks_; }

  private:
    struct Seen {
        int cap = 0, motherCap = 0;
        int levels[9] = {};
    };
    static Seen Snapshot(const SubmarineVitals& v);

    bool developerKeys_;
    const SubmarineVitals* record_ = nullptr;
    const Scene* scene_ = nullptr;
    std::int64_t sceneFrame_ = -1;
    bool consistent_ = false;
    bool capStartedAbove_ = false, motherCapStartedAbove_ = false;
    Seen last_;
    std::int64_t checks_ = 0;
};

}  // namespace sd::test
