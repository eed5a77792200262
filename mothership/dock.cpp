// The mothership dock: arriving on the spot opens the menu, unloads the cargo and saves; while
// docked, a finished sale and a landed delivery are completed.
#include <algorithm>

#include "mothership/catalogue.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace {

// The two services, priced by level; the service is always done in full.
struct Service {
    int SubmarineVitals::*level;
    int pricePerLevel;
    float SubmarineVitals::*value;
    float SubmarineVitals::*max;
    const char* title;
    const char* paid;
    const char* allMoney;
};
constexpr Service kRepair{&SubmarineVitals::hullUpgrade,
                          200,
                          &SubmarineVitals::hp,
                          &SubmarineVitals::maxHp,
                          "Repair Hull",
                          "The submarine's hull was completly repaired!",
                          "You managed to repair the hull with all the money you had."};
constexpr Service kRefill{&SubmarineVitals::oxygenUpgrade,
                          100,
                          &SubmarineVitals::ox,
                          &SubmarineVitals::maxOx,
                          "Refill Oxygen",
                          "Oxygen tank was refilled!",
                          "You managed to refill your oxygen with all the money you had."};

void Serve(SubmarineVitals& v, const Service& s) {
    // Wide, and never below 0, so an odd stored level cannot overflow or pay the player.
    long long price = std::max(0LL, (long long)s.pricePerLevel * (v.*s.level) - s.pricePerLevel);
    const char* message = s.paid;
    if (v.money >= price) {
        v.money = int(v.money - price);
    } else {
        v.money = 0;
        message = s.allMoney;
    }
    v.*s.value = v.*s.max;
    v.Messages().MakeAlert(s.title, message, 1);
}

}  // namespace

void SubmarineVitals::CheckPostionToOpenMenu() {
    Vec3 p = gameObject().Position();
    if (p.x == 0.0f && p.y == 0.0f) {
        if (!alreadyOpened) {
            OpenMenu();
            alreadyOpened = true;
        }
        if (!(timeToSell > 0) && !sellingInventory.empty()) SellCargo();
        if (!(timeToUpgrade > 0) && !buylist.empty() && shipped) UpgradeAll();
    } else if (alreadyOpened) {
        alreadyOpened = false;
    }
}

void SubmarineVitals::OpenMenu() {
    Eng().time.Pause(PauseReason::Dock);
    if (mothershipMenu) mothershipMenu->SetActive(true);
    alreadyOpened = true;
    TransferCargoToMothership();
    Save();
}

void SubmarineVitals::CloseMenu() {
    Eng().time.Resume(PauseReason::Dock);
    if (mothershipMenu) mothershipMenu->SetActive(false);
    Save();
}

void SubmarineVitals::TransferCargoToMothership() {
    if (cap < 1) return;
    long long room = std::max(0LL, (long long)motherMaxCap - motherCap);
    long long want = std::min(room, (long long)cap);
    long long moved = catalogue::MoveFront(inventory, motherInventory, want);
    motherCap = catalogue::AddClamped(motherCap, moved);
    cap = int(cap - moved);
    // A count above its list (a damaged save): the list is what is really aboard.
    if (moved < want) cap = int(inventory.size());
    Messages().MakeAlert("Transfer",
                         cap <= 0
                             ? "All ore transfered to mothership storage"
                             : "Mothership capacity reached! Some ore was left on the submarine",
                         1);
}

void SubmarineVitals::RepairHull() {
    Serve(*this, kRepair);
}

void SubmarineVitals::RefillOxigen() {
    Serve(*this, kRefill);
}

}  // namespace sd
