// The upgrade catalogue: thin lookups into the table of catalogue.h.
#include "mothership/catalogue.h"

namespace sd {

namespace cat = catalogue;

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
    return cat::Cost(cat::kUpgrades[cat::kDrill], lv, copterUpgrade);
}
int SubmarineVitals::CostHull(int lv) const {
    return cat::Cost(cat::kUpgrades[cat::kHull], lv, copterUpgrade);
}
int SubmarineVitals::CostOxygen(int lv) const {
    return cat::Cost(cat::kUpgrades[cat::kOxygen], lv, copterUpgrade);
}
int SubmarineVitals::CostCargo(int lv) const {
    return cat::Cost(cat::kUpgrades[cat::kCargo], lv, copterUpgrade);
}
int SubmarineVitals::CostEngine(int lv) const {
    return cat::Cost(cat::kUpgrades[cat::kEngine], lv, copterUpgrade);
}
int SubmarineVitals::CostCopter(int lv) const {
    return cat::Cost(cat::kUpgrades[cat::kCopter], lv, copterUpgrade);
}
int SubmarineVitals::CostVehicle(int lv) const {
    return cat::Cost(cat::kUpgrades[cat::kVehicle], lv, copterUpgrade);
}
int SubmarineVitals::CostCapacity(int lv) const {
    return cat::Cost(cat::kUpgrades[cat::kCapacity], lv, copterUpgrade);
}
int SubmarineVitals::CostFood(int lv) const {
    return cat::Cost(cat::kUpgrades[cat::kFood], lv, copterUpgrade);
}

std::string SubmarineVitals::LevelNameDrill(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kDrill], lv));
}
std::string SubmarineVitals::LevelNameHull(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kHull], lv));
}
std::string SubmarineVitals::LevelNameOxygen(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kOxygen], lv));
}
std::string SubmarineVitals::LevelNameCargo(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kCargo], lv));
}
std::string SubmarineVitals::LevelNameEngine(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kEngine], lv));
}
std::string SubmarineVitals::LevelNameCopter(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kCopter], lv));
}
std::string SubmarineVitals::LevelNameVehicle(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kVehicle], lv));
}
std::string SubmarineVitals::LevelNameCapacity(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kCapacity], lv));
}
std::string SubmarineVitals::LevelNameFood(int lv) const {
    return std::string(cat::LevelName(cat::kUpgrades[cat::kFood], lv));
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
