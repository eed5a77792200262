// The upgrade catalogue: thin lookups into the table of catalogue.h.
#include "mothership/catalogue.h"

#include "vitals/vitals_rules.h"
#include "vitals/vitals_step.h"

namespace sd {

namespace cat = catalogue;

// The loader cuts lists to what play can make: those lengths follow from this table.
static_assert(kLongestInventory ==
              std::size_t(cat::kUpgrades[cat::kCargo].levels * vitals::kCargoPerLevel));
static_assert(kLongestMotherInventory ==
              std::size_t(cat::kUpgrades[cat::kCapacity].levels * vitals::kCapacityPerLevel));
static_assert(kLongestSellingInventory ==
              std::size_t(cat::kUpgrades[cat::kVehicle].levels * vitals::kVehiclePerLevel));

namespace catalogue {

bool Raise(VitalsRecord& v, const UpgradeRow& row, float dt) {
    int& level = v.*row.level;
    if (level < INT_MAX) ++level;
    bool gone = false;
    switch (row.refill) {
        case Refill::Hull:
            gone = vitals::UpdateHp(v);
            v.hp = v.maxHp;
            break;
        case Refill::Oxygen:
            vitals::UpdateOx(v, dt);  // the vitals step of the new level, then a full tank
            v.ox = v.maxOx;
            break;
        case Refill::None:
            break;
    }
    return gone;
}

int CostUpgrade(const VitalsRecord& v, std::string_view upgrade) {
    if (const SupplyRow* s = FindSupply(upgrade)) return v.*s->cost;
    if (const UpgradeRow* u = FindUpgrade(upgrade)) return Cost(*u, v.*u->level, v.copterUpgrade);
    return kMaxLevelCode;
}

std::string NameUpgrade(const VitalsRecord& v, std::string_view upgrade, int add) {
    const UpgradeRow* u = FindUpgrade(upgrade);
    if (!u) return "??";
    return std::string(LevelName(*u, (long long)(v.*u->level) + add));
}

}  // namespace catalogue

}  // namespace sd
