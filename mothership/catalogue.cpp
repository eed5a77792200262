// The upgrade catalogue: thin lookups into the table of catalogue.h.
#include "mothership/catalogue.h"

#include "vitals/vitals_rules.h"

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

void Raise(SubmarineVitals& v, const UpgradeRow& row) {
    int& level = v.*row.level;
    if (level < INT_MAX) ++level;
    switch (row.refill) {
        case Refill::Hull:
            v.UpdateHp();
            v.hp = v.maxHp;
            break;
        case Refill::Oxygen:
            v.UpdateOx();
            v.ox = v.maxOx;
            break;
        case Refill::None:
            break;
    }
}

}  // namespace catalogue

namespace {
int CostAt(const SubmarineVitals& v, cat::Index i, int lv) {
    return cat::Cost(cat::kUpgrades[std::size_t(i)], lv, v.copterUpgrade);
}
std::string NameAt(cat::Index i, int lv) {
    return std::string(cat::LevelName(cat::kUpgrades[std::size_t(i)], lv));
}
}  // namespace

int SubmarineVitals::CostUpgrade(std::string_view upgrade) const {
    if (const cat::SupplyRow* s = cat::FindSupply(upgrade)) return this->*s->cost;
    if (const cat::UpgradeRow* u = cat::FindUpgrade(upgrade))
        return cat::Cost(*u, this->*u->level, copterUpgrade);
    return cat::kMaxLevelCode;
}

std::string SubmarineVitals::NameUpgrade(std::string_view upgrade, int add) const {
    const cat::UpgradeRow* u = cat::FindUpgrade(upgrade);
    if (!u) return "??";
    return std::string(cat::LevelName(*u, (long long)(this->*u->level) + add));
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

// Direct upgrades: the delivery's effect of one level, free and unchecked.
void SubmarineVitals::UpgradeDrill() {
    cat::Raise(*this, cat::kUpgrades[cat::kDrill]);
}
void SubmarineVitals::UpgradeHull() {
    cat::Raise(*this, cat::kUpgrades[cat::kHull]);
}
void SubmarineVitals::UpgradeOxygen() {
    cat::Raise(*this, cat::kUpgrades[cat::kOxygen]);
}
void SubmarineVitals::UpgradeCargo() {
    cat::Raise(*this, cat::kUpgrades[cat::kCargo]);
}
void SubmarineVitals::UpgradeEngine() {
    cat::Raise(*this, cat::kUpgrades[cat::kEngine]);
}
void SubmarineVitals::UpgradeCopter() {
    cat::Raise(*this, cat::kUpgrades[cat::kCopter]);
}
void SubmarineVitals::UpgradeVehicle() {
    cat::Raise(*this, cat::kUpgrades[cat::kVehicle]);
}
void SubmarineVitals::UpgradeCapacity() {
    cat::Raise(*this, cat::kUpgrades[cat::kCapacity]);
}
void SubmarineVitals::UpgradeFood() {
    cat::Raise(*this, cat::kUpgrades[cat::kFood]);
}

}  // namespace sd
