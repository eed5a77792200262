// The upgrade catalogue: thin lookups into the table of catalogue.h.
#include "mothership/catalogue.h"

#include "state/submarine_vitals.h"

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

namespace {
int CostAt(const VitalsRecord& v, cat::Index i, int lv) {
    return cat::Cost(cat::kUpgrades[std::size_t(i)], lv, v.copterUpgrade);
}
std::string NameAt(cat::Index i, int lv) {
    return std::string(cat::LevelName(cat::kUpgrades[std::size_t(i)], lv));
}
}  // namespace

// The record's lookups: thin calls into the rules above.
int SubmarineVitals::CostUpgrade(std::string_view upgrade) const {
    return cat::CostUpgrade(*this, upgrade);
}

std::string SubmarineVitals::NameUpgrade(std::string_view upgrade, int add) const {
    return cat::NameUpgrade(*this, upgrade, add);
}

int SubmarineVitals::CostDrill(int lv) const {
    return CostAt(*this, cat::kDrill, lv);
}
int SubmarineVitals::CostHull(int lv) const {
    return CostAt(*this, cat::kHull, lv);
}
int SubmarineVitals::CostOxygen(int lv) const {
    return CostAt(*this, cat::kOxygen, lv);
}
int SubmarineVitals::CostCargo(int lv) const {
    return CostAt(*this, cat::kCargo, lv);
}
int SubmarineVitals::CostEngine(int lv) const {
    return CostAt(*this, cat::kEngine, lv);
}
int SubmarineVitals::CostCopter(int lv) const {
    return CostAt(*this, cat::kCopter, lv);
}
int SubmarineVitals::CostVehicle(int lv) const {
    return CostAt(*this, cat::kVehicle, lv);
}
int SubmarineVitals::CostCapacity(int lv) const {
    return CostAt(*this, cat::kCapacity, lv);
}
int SubmarineVitals::CostFood(int lv) const {
    return CostAt(*this, cat::kFood, lv);
}

std::string SubmarineVitals::LevelNameDrill(int lv) const {
    return NameAt(cat::kDrill, lv);
}
std::string SubmarineVitals::LevelNameHull(int lv) const {
    return NameAt(cat::kHull, lv);
}
std::string SubmarineVitals::LevelNameOxygen(int lv) const {
    return NameAt(cat::kOxygen, lv);
}
std::string SubmarineVitals::LevelNameCargo(int lv) const {
    return NameAt(cat::kCargo, lv);
}
std::string SubmarineVitals::LevelNameEngine(int lv) const {
    return NameAt(cat::kEngine, lv);
}
std::string SubmarineVitals::LevelNameCopter(int lv) const {
    return NameAt(cat::kCopter, lv);
}
std::string SubmarineVitals::LevelNameVehicle(int lv) const {
    return NameAt(cat::kVehicle, lv);
}
std::string SubmarineVitals::LevelNameCapacity(int lv) const {
    return NameAt(cat::kCapacity, lv);
}
std::string SubmarineVitals::LevelNameFood(int lv) const {
    return NameAt(cat::kFood, lv);
}

void SubmarineVitals::Raise(const cat::UpgradeRow& row) {
    if (cat::Raise(*this, row, Eng().time.deltaTime)) StartRoutine(DeathRoutine());
}

// Direct upgrades: the delivery's effect of one level, free and unchecked.
void SubmarineVitals::UpgradeDrill() {
    Raise(cat::kUpgrades[cat::kDrill]);
}
void SubmarineVitals::UpgradeHull() {
    Raise(cat::kUpgrades[cat::kHull]);
}
void SubmarineVitals::UpgradeOxygen() {
    Raise(cat::kUpgrades[cat::kOxygen]);
}
void SubmarineVitals::UpgradeCargo() {
    Raise(cat::kUpgrades[cat::kCargo]);
}
void SubmarineVitals::UpgradeEngine() {
    Raise(cat::kUpgrades[cat::kEngine]);
}
void SubmarineVitals::UpgradeCopter() {
    Raise(cat::kUpgrades[cat::kCopter]);
}
void SubmarineVitals::UpgradeVehicle() {
    Raise(cat::kUpgrades[cat::kVehicle]);
}
void SubmarineVitals::UpgradeCapacity() {
    Raise(cat::kUpgrades[cat::kCapacity]);
}
void SubmarineVitals::UpgradeFood() {
    Raise(cat::kUpgrades[cat::kFood]);
}

}  // namespace sd
