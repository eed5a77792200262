// Being written.
#include "state/submarine_vitals.h"

namespace sd {
std::string SubmarineVitals::NameUpgrade(std::string_view, int) const { return "??"; }
int SubmarineVitals::CostUpgrade(std::string_view) const { return -1; }
int SubmarineVitals::CostDrill(int) const { return -1; }
int SubmarineVitals::CostHull(int) const { return -1; }
int SubmarineVitals::CostOxygen(int) const { return -1; }
int SubmarineVitals::CostCargo(int) const { return -1; }
int SubmarineVitals::CostEngine(int) const { return -1; }
int SubmarineVitals::CostCopter(int) const { return -1; }
int SubmarineVitals::CostVehicle(int) const { return -1; }
int SubmarineVitals::CostCapacity(int) const { return -1; }
int SubmarineVitals::CostFood(int) const { return -1; }
std::string SubmarineVitals::LevelNameDrill(int) const { return "??"; }
std::string SubmarineVitals::LevelNameHull(int) const { return "??"; }
std::string SubmarineVitals::LevelNameOxygen(int) const { return "??"; }
std::string SubmarineVitals::LevelNameCargo(int) const { return "??"; }
std::string SubmarineVitals::LevelNameEngine(int) const { return "??"; }
std::string SubmarineVitals::LevelNameCopter(int) const { return "??"; }
std::string SubmarineVitals::LevelNameVehicle(int) const { return "??"; }
std::string SubmarineVitals::LevelNameCapacity(int) const { return "??"; }
std::string SubmarineVitals::LevelNameFood(int) const { return "??"; }
void SubmarineVitals::UpgradeDrill() {}
void SubmarineVitals::UpgradeHull() {}
void SubmarineVitals::UpgradeOxygen() {}
void SubmarineVitals::UpgradeCargo() {}
void SubmarineVitals::UpgradeEngine() {}
void SubmarineVitals::UpgradeCopter() {}
void SubmarineVitals::UpgradeVehicle() {}
void SubmarineVitals::UpgradeCapacity() {}
void SubmarineVitals::UpgradeFood() {}
}  // namespace sd
