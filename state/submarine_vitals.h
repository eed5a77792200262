// The game state record's behaviour: it carries the record (state/vitals_record.h) on the
// submarine (tag "Player"), is built afresh with every "Game" scene, runs the rules of play on
// the record every frame and shows it on the HUD and the menus, whose widgets it holds. The
// rules are functions on the record (vitals/vitals_step.h, mothership/economy.h,
// mothership/catalogue.h); the operations here are thin calls into them that also do what the
// rules ask of the scene (mothership/submarine_vitals.cpp, vitals/hud_readouts.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/ui/widgets.h"
#include "state/message_sink.h"
#include "state/vitals_record.h"

namespace sd {

namespace catalogue {
struct UpgradeRow;
}

class SubmarineVitals : public Behaviour, public VitalsRecord {
  public:
    // The values live in the record (state/vitals_record.h); here are its scene references.
    Template explosionEffect;
    SpriteRenderer* rend = nullptr;
    UiText* timeAttackText = nullptr;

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

    // Save slots: SaveRecord and LoadRecord on the stored mode's slot.
    void Save();
    void Load();

    // Vitals.
    void UpdateOx();
    void UpdateHp();
    void UpdatePress();
    void UpdateCap();
    void UpdateFood();
    void UpdateMotherCapacity();
    void CheckWarning();
    Routine DeathRoutine();
    void UpdateSlider();

    // Dock.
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
    // The warning strip's height follows its number of lines.
    void FitWarningStrip(int lines);
    // A level up, as a delivery gives it; a hull found gone ends the game.
    void Raise(const catalogue::UpgradeRow& row);
    // The two countdowns, run by the shop step every frame on real time, so they go on while
    // the menu pauses the world.
    void StepSaleTimer();
    void StepDeliveryTimer();
    std::string frameText_;  // scratch for texts built every frame, so the step does not allocate
};

}  // namespace sd
