// The mothership dock: arriving on the spot opens the menu, unloads the cargo and saves; while
// docked, a finished sale and a landed delivery are completed.
#include <algorithm>

#include "mothership/catalogue.h"
#include "mothership/economy.h"

namespace sd {

namespace economy {

namespace {

// The two services, priced by level; the service is always done in full.
struct Service {
    int VitalsRecord::*level;
    int pricePerLevel;
    float VitalsRecord::*value;
    float VitalsRecord::*max;
    const char* title;
    const char* paid;
    const char* allMoney;
};
constexpr Service kRepair{&VitalsRecord::hullUpgrade,
                          200,
                          &VitalsRecord::hp,
                          &VitalsRecord::maxHp,
                          "Repair Hull",
                          "The submarine's hull was completly repaired!",
                          "You managed to repair the hull with all the money you had."};
constexpr Service kRefill{&VitalsRecord::oxygenUpgrade,
                          100,
                          &VitalsRecord::ox,
                          &VitalsRecord::maxOx,
                          "Refill Oxygen",
                          "Oxygen tank was refilled!",
                          "You managed to refill your oxygen with all the money you had."};

void Serve(VitalsRecord& v, const Service& s, MessageSink& out) {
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
    out.MakeAlert(s.title, message, 1);
}

}  // namespace

bool ArriveAtDock(VitalsRecord& v, bool onSpot) {
    if (onSpot) {
        if (v.alreadyOpened) return false;
        v.alreadyOpened = true;
        return true;
    }
    v.alreadyOpened = false;
    return false;
}

bool SaleDue(const VitalsRecord& v) {
    return !(v.timeToSell > 0) && !v.sellingInventory.empty();
}

bool DeliveryDue(const VitalsRecord& v) {
    return !(v.timeToUpgrade > 0) && !v.buylist.empty() && v.shipped;
}

void TransferCargoToMothership(VitalsRecord& v, MessageSink& out) {
    if (v.cap < 1) return;
    long long room = std::max(0LL, (long long)v.motherMaxCap - v.motherCap);
    long long want = std::min(room, (long long)v.cap);
    long long moved = catalogue::MoveFront(v.inventory, v.motherInventory, want);
    v.motherCap = catalogue::AddClamped(v.motherCap, moved);
    v.cap = int(v.cap - moved);
    // A count above its list (a damaged save): the list is what is really aboard.
    if (moved < want) v.cap = int(v.inventory.size());
    out.MakeAlert("Transfer",
                  v.cap <= 0 ? "All ore transfered to mothership storage"
                             : "Mothership capacity reached! Some ore was left on the submarine",
                  1);
}

void RepairHull(VitalsRecord& v, MessageSink& out) {
    Serve(v, kRepair, out);
}

void RefillOxigen(VitalsRecord& v, MessageSink& out) {
    Serve(v, kRefill, out);
}

}  // namespace economy

}  // namespace sd
