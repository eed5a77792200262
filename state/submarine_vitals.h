// The game state record: everything the player owns or suffers during a run. It lives on the
// submarine (tag "Player") and is built afresh with every "Game" scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/ui/widgets.h"
#include "state/message_sink.h"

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

class SubmarineVitals : public Behaviour {
  public:
    // Run state and economy, in declaration order (widget fields interleaved below).
    Template explosionEffect;
    SpriteRenderer* rend = nullptr;
    float timeAttackSeconds = 0;
    UiText* timeAttackText = nullptr;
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

    // HUD and menu widgets, assigned by the scene.
    UiText* capacityText = nullptr;
    UiText* moneyText = nullptr;
    UiText* moonCoinText = nullptr;
    UiText* motherCapacityText = nullptr;
    UiText* refillOxPrice = nullptr;
    UiText* repairHullPrice = nullptr;
    UiText* sellTimerText = nullptr;
    UiText* upgradeTimerText = nullptr;  // the delivery countdown
    UiText* bombNumber = nullptr;
    UiText* tankNumber = nullptr;
    UiText* buylistText = nullptr;
    UiText* cargoLimitText = nullptr;
    UiSlider* hpSlider = nullptr;
    UiSlider* oxSlider = nullptr;
    UiSlider* foodSlider = nullptr;
    UiImage* pressKnob = nullptr;
    GameObject* mothershipMenu = nullptr;
    GameObject* warningPanel = nullptr;
    GameObject* rushSellButton = nullptr;
    GameObject* rushUpgradeButton = nullptr;
    GameObject* bombButton = nullptr;
    UiText* warningMessage = nullptr;

    bool alreadyOpened = false;

    UiText* drillPrice = nullptr;
    UiText* hullPrice = nullptr;
    UiText* oxygenPrice = nullptr;
    UiText* cargoPrice = nullptr;
    UiText* enginePrice = nullptr;
    UiText* copterPrice = nullptr;
    UiText* vehiclePrice = nullptr;
    UiText* capacityPrice = nullptr;
    UiText* foodPrice = nullptr;
    UiText* drillLevel = nullptr;
    UiText* hullLevel = nullptr;
    UiText* oxygenLevel = nullptr;
    UiText* cargoLevel = nullptr;
    UiText* engineLevel = nullptr;
    UiText* copterLevel = nullptr;
    UiText* vehicleLevel = nullptr;
    UiText* capacityLevel = nullptr;
    UiText* foodLevel = nullptr;

    MessageSink* alert = nullptr;  // the alert box
    UiButton* worldMapButton = nullptr;
    // The economy's own sounds: a sale paid, a delivery landed.
    AudioSource* economySound = nullptr;
    ClipId coinClip = -1, deliveryClip = -1;

    // Engine hooks: start-up on creation, the per-frame step.
    void OnCreate() override;
    void OnFrame() override;

    // Save slots (state/submarine_vitals_save.cpp).
    void Save();
    void Load();

    // Vitals (vitals/).
    void UpdateOx();
    void UpdateHp();
    void UpdatePress();
    void UpdateCap();
    void UpdateFood();
    void UpdateMotherCapacity();
    void CheckWarning();
    Routine DeathRoutine();
    void UpdateSlider();

    // Dock (mothership/).
    void OpenMenu();
    void CloseMenu();
    void CheckPostionToOpenMenu();
    void TransferCargoToMothership();
    void RepairHull();
    void RefillOxigen();

    // Selling.
    void SendToSell();
    void RushSell();
    void SellCargo();
    int CheckPriceOf(std::string_view item) const;

    // Catalogue.
    std::string NameUpgrade(std::string_view upgrade, int add) const;
    int CostUpgrade(std::string_view upgrade) const;
    int CostDrill(int lv) const;
    int CostHull(int lv) const;
    int CostOxygen(int lv) const;
    int CostCargo(int lv) const;
    int CostEngine(int lv) const;
    int CostCopter(int lv) const;
    int CostVehicle(int lv) const;
    int CostCapacity(int lv) const;
    int CostFood(int lv) const;
    std::string LevelNameDrill(int lv) const;
    std::string LevelNameHull(int lv) const;
    std::string LevelNameOxygen(int lv) const;
    std::string LevelNameCargo(int lv) const;
    std::string LevelNameEngine(int lv) const;
    std::string LevelNameCopter(int lv) const;
    std::string LevelNameVehicle(int lv) const;
    std::string LevelNameCapacity(int lv) const;
    std::string LevelNameFood(int lv) const;
    void UpgradeDrill();
    void UpgradeHull();
    void UpgradeOxygen();
    void UpgradeCargo();
    void UpgradeEngine();
    void UpgradeCopter();
    void UpgradeVehicle();
    void UpgradeCapacity();
    void UpgradeFood();

    // Buy list and delivery.
    void AddToBuylist(std::string_view upgrade);
    int NumberOfItemsInBuyList(std::string_view upgrade) const;
    // Whether one more bomb may be ordered: those held and those on order stay under the limit.
    bool BombRoomLeft() const;
    void RequestUpgrades();
    void CancelUpgrades();
    void UpdateBuyList();
    void UpgradeAll();
    void RushUpgrade();

    // Shop.
    void UpdateShop();

    // Developer keys (only when the engine has them turned on).
    void Cheat();

    // Speeds for the movement.
    float GetSpeed() const { return float(engineUpgrade); }
    float GetDrillSpeed() const { return float(drillUpgrade) * 0.3f; }
    float GetDrillUpgrade() const { return float(drillUpgrade); }

    // Where the rules report: the alert box, and the economy's sounds on the record's source.
    MessageSink& Messages() { return messages_; }

  private:
    struct Outbox final : MessageSink {
        SubmarineVitals* v;
        explicit Outbox(SubmarineVitals* owner) : v(owner) {}
        void MakeAlert(std::string_view title, std::string_view message, int size) override {
            if (v->alert) v->alert->MakeAlert(title, message, size);
        }
        void Play(EconomyCue cue) override {
            if (v->economySound)
                v->economySound->PlayOneShot(
                    cue == EconomyCue::Coin ? v->coinClip : v->deliveryClip, 1.0f);
        }
    };
    Outbox messages_{this};
    void FitWarningStrip(int lines);  // the strip's height follows its number of lines
    std::string frameText_;  // scratch for texts built every frame, so the step does not allocate
};

}  // namespace sd
