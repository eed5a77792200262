// The game state record as plain values: everything the player owns or suffers during a run,
// with no reference into a scene. The rules of play (vitals/, mothership/) are functions on it;
// `SubmarineVitals` shows it on the HUD and the menus and saves it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sd {

// The longest lists play can make: the hold, the storage and the transport ship at their
// highest levels, and the buy list's own limit; and the longest entry (an ore or a buy-list
// word, with room to spare). Longer ones only come from a damaged save, and are cut to these
// when it is loaded, so nothing drawn from a list grows without bound.
inline constexpr std::size_t kLongestInventory = 30;         // 6 cargo levels x 5
inline constexpr std::size_t kLongestMotherInventory = 60;   // 3 capacity levels x 20
inline constexpr std::size_t kLongestSellingInventory = 30;  // 3 vehicle levels x 10
inline constexpr std::size_t kLongestBuylist = 100;
inline constexpr std::size_t kLongestListEntry = 16;

struct VitalsRecord {
    // Run state and economy, in the record's declaration order.
    float timeAttackSeconds = 0;
    int money = 0;
    int moonCoin = 0;
    float timeToSell = 0;
    float maxTimeToSell = 60.0f;
    float timeToUpgrade = 0;
    float maxTimeToUpgrade = 60.0f;
    bool dead = false;
    float ox = 0;
    float maxOx = 0;
    float hp = 0;
    float maxHp = 0;
    float press = 0;
    float maxPress = 0;
    int cap = 0;
    int maxCap = 0;
    int oTank = 0;
    int bomb = 0;
    std::vector<std::string> inventory;
    int drillUpgrade = 1;
    int hullUpgrade = 1;
    int oxygenUpgrade = 1;
    int cargoUpgrade = 1;
    int engineUpgrade = 1;
    int bombCost = 2000;
    int tankCost = 1000;
    int supplyCost = 500;
    float motherFood = 0;
    float motherMaxFood = 0;
    std::vector<std::string> motherInventory;
    std::vector<std::string> sellingInventory;
    int motherCap = 0;
    int motherMaxCap = 0;
    int vehicleCap = 0;
    int vehicleMaxCap = 0;
    int copterUpgrade = 1;
    int vehicleUpgrade = 1;
    int capacityUpgrade = 1;
    int foodUpgrade = 1;
    std::vector<std::string> buylist;
    bool shipped = false;
    // Whether the menu has opened for this stay on the mothership spot.
    bool alreadyOpened = false;
};

class Prefs;
// The record's two save slots: the story slot under the field names, the time-attack slot under
// the same names with "TIME" in front; nothing happens while no mode is stored
// (state/submarine_vitals_save.cpp).
void SaveRecord(const VitalsRecord& v, Prefs& prefs);
void LoadRecord(VitalsRecord& v, const Prefs& prefs);

}  // namespace sd
