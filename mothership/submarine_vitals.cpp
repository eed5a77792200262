// The record's behaviour: it carries the record on the submarine, runs the rules every frame
// and shows the record on the HUD and the menus (the widgets it holds are set by the scene).
// The rules themselves are functions on the plain record (vitals/vitals_step.h,
// mothership/economy.h, mothership/catalogue.h); here is only what they ask of the scene.
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "mothership/catalogue.h"
#include "mothership/economy.h"
#include "state/settings.h"
#include "state/store_keys.h"
#include "state/submarine_vitals.h"
#include "state/time_text.h"
#include "vitals/vitals_step.h"

namespace sd {

namespace cat = catalogue;

// Start-up and the per-frame step.
void SubmarineVitals::OnCreate() {
    frameText_.reserve(128);

    rend = gameObject().Get<SpriteRenderer>();
    GameObject* box = scene().FindWithTag("Alert");
    alert = box ? box->Get<MessageSink>() : nullptr;
    inventory.clear();
    motherInventory.clear();

    motherFood = 100.0f;
    motherMaxFood = 100.0f;
    press = 0.0f;
    maxPress = 5.0f;
    cap = 0;
    maxCap = 5;
    motherCap = 0;
    motherMaxCap = 10;
    ox = 30.0f;
    maxOx = 30.0f;
    hp = 10.0f;
    maxHp = 10.0f;
    money = 0;
    moonCoin = 0;

    buylist.clear();
    Load();
    // A slot saved in the frame the food ran out would restart into a game over every time:
    // the starved crew has been replaced, with a full store for the present food level.
    if (motherFood <= 0) motherFood = vitals::FullFood(*this);

    UpdateHp();
    UpdateOx();
    hp = maxHp;
    ox = maxOx;
    CloseMenu();
    alreadyOpened = true;
}

void SubmarineVitals::OnFrame() {
    UpdateOx();
    UpdateHp();
    UpdatePress();
    UpdateCap();
    UpdateFood();
    UpdateMotherCapacity();
    CheckPostionToOpenMenu();
    CheckWarning();
    UpdateSlider();
    UpdateShop();
    UpdateBuyList();

    Prefs& prefs = Eng().prefs;
    if (worldMapButton) {
        const char* map = keys::kFoundFlags[0].In(keys::StoredMode(prefs));
        if (map) worldMapButton->interactable = keys::FlagSet(prefs, map);
    }

    Cheat();

    {
        const keys::Mode mode = keys::StoredMode(prefs);
        const char* allKey = keys::kFoundAll.In(mode);
        if (allKey && prefs.GetInt(allKey) == 0) {
            bool all = true;
            for (const keys::FoundFlag& f : keys::kFoundFlags)
                all = all && keys::FlagSet(prefs, f.In(mode));
            if (all) prefs.SetInt(allKey, 1);
        }
    }

    if (keys::StoredMode(prefs) == keys::Mode::Time) {
        timeAttackSeconds += Eng().time.unscaledDeltaTime;
        if (timeAttackText) {
            frameText_.assign("Time: ");
            AppendMinutesSeconds(frameText_, timeAttackSeconds);
            timeAttackText->SetText(frameText_);
        }
    } else if (timeAttackText) {
        timeAttackText->SetText("");
    }
}

// The vitals sub-steps: the rules of vitals/vitals_step.h, then what they ask of the scene;
// and the game over.
void SubmarineVitals::UpdateOx() {
    vitals::UpdateOx(*this, Eng().time.deltaTime);
}

void SubmarineVitals::UpdateHp() {
    if (vitals::UpdateHp(*this)) StartRoutine(DeathRoutine());
}

void SubmarineVitals::UpdatePress() {
    vitals::UpdatePress(*this, gameObject().Position().y, Eng().time.deltaTime);
}

void SubmarineVitals::UpdateCap() {
    vitals::UpdateCap(*this);
    if (cargoLimitText) {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, vehicleMaxCap);
        cargoLimitText->SetText(std::string_view(buf, std::size_t(r.ptr - buf)));
    }
}

void SubmarineVitals::UpdateFood() {
    if (vitals::Starving(*this)) StartRoutine(DeathRoutine());
    vitals::UpdateFood(*this, Eng().time.deltaTime);
}

void SubmarineVitals::UpdateMotherCapacity() {
    vitals::UpdateMotherCapacity(*this);
}

void SubmarineVitals::CheckWarning() {
    int lines = vitals::WarningLines(*this, frameText_);
    if (lines > 0) {
        if (warningPanel) {
            warningPanel->SetActive(true);
            FitWarningStrip(lines);
        }
        if (warningMessage) warningMessage->SetText(frameText_);
    } else if (warningPanel && warningPanel->activeSelf()) {
        warningPanel->SetActive(false);
    }
}

Routine SubmarineVitals::DeathRoutine() {
    dead = true;
    Engine& eng = Eng();
    Vibrate(eng, 300);
    if (hp <= 0) {
        GameObject& self = gameObject();
        if (explosionEffect) scene().Instantiate(explosionEffect, self.Position(), self.rotationY);
        if (rend) rend->SetEnabled(false);
        co_await Seconds{1.0f};
    }
    Messages().MakeAlert("Game Over",
                         motherFood <= 0 ? "The mothership's workers starved to death"
                                         : "You died because your HP reached 0",
                         1);
    eng.time.Pause(PauseReason::GameOver);
    for (;;) {
        if (eng.input.GetPointer()) {
            // The restart continues from the last save, but a crew that starved is replaced
            // with a full store: a save taken with little food left would otherwise starve
            // again within seconds of every restart.
            if (motherFood <= 0) {
                const keys::Mode mode = keys::StoredMode(eng.prefs);
                float full = vitals::FullFood(*this);
                if (mode != keys::Mode::None)
                    eng.prefs.SetFloat(keys::InSlot(mode, keys::kMotherFood), full);
            }
            eng.time.Resume(PauseReason::GameOver);
            eng.LoadScene(scene().name());
            co_return;
        }
        co_await EndOfFrame{};
    }
}

// The dock: the menu, the pause and the save.
void SubmarineVitals::CheckPostionToOpenMenu() {
    Vec3 p = gameObject().Position();
    const bool onSpot = p.x == 0.0f && p.y == 0.0f;
    if (economy::ArriveAtDock(*this, onSpot)) OpenMenu();
    if (!onSpot) return;
    if (economy::SaleDue(*this)) SellCargo();
    if (economy::DeliveryDue(*this)) UpgradeAll();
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
    economy::TransferCargoToMothership(*this, Messages());
}

void SubmarineVitals::RepairHull() {
    economy::RepairHull(*this, Messages());
}

void SubmarineVitals::RefillOxigen() {
    economy::RefillOxigen(*this, Messages());
}

// Selling: the rush button and the countdown label.
int SubmarineVitals::CheckPriceOf(std::string_view item) const {
    return economy::CheckPriceOf(item);
}

void SubmarineVitals::SendToSell() {
    if (economy::SendToSell(*this, Messages()) && rushSellButton) rushSellButton->SetActive(true);
}

void SubmarineVitals::RushSell() {
    economy::RushSell(*this, Messages());
}

void SubmarineVitals::SellCargo() {
    economy::SellCargo(*this, Messages());
    if (rushSellButton) rushSellButton->SetActive(false);
}

void SubmarineVitals::StepSaleTimer() {
    if (economy::StepSaleTimer(*this, Eng().time.unscaledDeltaTime)) {
        std::array<char, 24> buf;
        if (sellTimerText) sellTimerText->SetText(catalogue::SecondsText(buf, timeToSell));
        if (rushSellButton && !rushSellButton->activeSelf()) rushSellButton->SetActive(true);
    } else if (rushSellButton && rushSellButton->activeSelf()) {
        rushSellButton->SetActive(false);
    }
}

// The buy list and the delivery: the rush button, the list and the countdown label.
int SubmarineVitals::NumberOfItemsInBuyList(std::string_view upgrade) const {
    return economy::NumberOfItemsInBuyList(*this, upgrade);
}

bool SubmarineVitals::BombRoomLeft() const {
    return economy::BombRoomLeft(*this);
}

void SubmarineVitals::AddToBuylist(std::string_view upgrade) {
    economy::AddToBuylist(*this, upgrade, Messages());
}

void SubmarineVitals::RequestUpgrades() {
    if (economy::RequestUpgrades(*this) && rushUpgradeButton) rushUpgradeButton->SetActive(true);
}

void SubmarineVitals::CancelUpgrades() {
    economy::CancelUpgrades(*this);
}

void SubmarineVitals::RushUpgrade() {
    economy::RushUpgrade(*this, Messages());
}

void SubmarineVitals::UpgradeAll() {
    if (economy::UpgradeAll(*this, Messages(), Eng().time.deltaTime)) StartRoutine(DeathRoutine());
    if (rushUpgradeButton) rushUpgradeButton->SetActive(false);
}

void SubmarineVitals::UpdateBuyList() {
    economy::BuyListText(*this, frameText_);
    if (buylistText) buylistText->SetText(frameText_);
}

void SubmarineVitals::StepDeliveryTimer() {
    if (economy::StepDeliveryTimer(*this, Eng().time.unscaledDeltaTime)) {
        std::array<char, 24> buf;
        if (upgradeTimerText) upgradeTimerText->SetText(cat::SecondsText(buf, timeToUpgrade));
        if (rushUpgradeButton && !rushUpgradeButton->activeSelf())
            rushUpgradeButton->SetActive(true);
    } else if (rushUpgradeButton && rushUpgradeButton->activeSelf()) {
        rushUpgradeButton->SetActive(false);
    }
}

// The catalogue's named lookups and direct upgrades: thin calls into its rows.
namespace {
int CostAt(const VitalsRecord& v, cat::Index i, int lv) {
    return cat::Cost(cat::kUpgrades[std::size_t(i)], lv, v.copterUpgrade);
}
std::string NameAt(cat::Index i, int lv) {
    return std::string(cat::LevelName(cat::kUpgrades[std::size_t(i)], lv));
}
}  // namespace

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

// The shop refresh: both countdowns, then the level name and next price of every upgrade.
// Runs every frame, so the labels are built in the record's scratch text and only copied
// when they change.
namespace {

// The shop's two labels of each catalogue row, in the catalogue's order.
struct RowLabels {
    UiText* SubmarineVitals::*level;
    UiText* SubmarineVitals::*price;
};
using V = SubmarineVitals;
constexpr RowLabels kLabels[] = {
    {&V::drillLevel, &V::drillPrice},     {&V::hullLevel, &V::hullPrice},
    {&V::oxygenLevel, &V::oxygenPrice},   {&V::cargoLevel, &V::cargoPrice},
    {&V::engineLevel, &V::enginePrice},   {&V::copterLevel, &V::copterPrice},
    {&V::vehicleLevel, &V::vehiclePrice}, {&V::capacityLevel, &V::capacityPrice},
    {&V::foodLevel, &V::foodPrice},
};
static_assert(std::size(kLabels) == cat::kUpgrades.size(), "two labels for every upgrade");

}  // namespace

void SubmarineVitals::UpdateShop() {
    StepSaleTimer();
    StepDeliveryTimer();
    for (std::size_t i = 0; i < cat::kUpgrades.size(); ++i) {
        const cat::UpgradeRow& row = cat::kUpgrades[i];
        int level = this->*row.level;
        if (UiText* label = this->*kLabels[i].level) label->SetText(cat::LevelName(row, level));
        UiText* price = this->*kLabels[i].price;
        if (!price) continue;
        int cost = cat::Cost(row, level, copterUpgrade);
        if (cost >= 0) {
            frameText_.assign("Upgrade\n$");
            cat::AppendInt(frameText_, cost);
            price->SetText(frameText_);
        } else {
            price->SetText(cost == cat::kGateCode ? "Can't Upgrade" : "MAX");
        }
    }
}

}  // namespace sd
