// The mothership menu of the "Game" scene, laid out for a phone held upright. It sits under
// the HUD, which stays in view with the money, the bars and the counts, and has two tabs:
// "Dock" (repair, refill, the transport ship's sale) and "Shop" (the upgrades, the supplies
// and the buy list with the helicopter).
#include <array>
#include <string>

#include "mothership/upgrade_request_block.h"
#include "scenes/game_scene.h"
#include "scenes/ui_kit.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace {

constexpr float kTop = 292;  // the HUD's bottom edge
constexpr float kBottom = 1276;
constexpr float kFont = 34;
constexpr float kSmall = 32;  // the least a phone reads comfortably
constexpr Color kGold = Color::Hex(0xffd24a);
constexpr Color kLevelColor = Color::Hex(0x9fe8ff);
constexpr Color kTabOff = Color(0.55f, 0.6f, 0.7f, 1);

// One card of the shop grid: a buy-list word, what the card calls it, its icon, and where its
// labels go (the upgrades' are written by the shop step every frame).
struct ShopCard {
    const char* word;
    const char* caption;
    const char* icon;
    UiText* SubmarineVitals::*levelLabel;  // null for the supplies
    UiText* SubmarineVitals::*priceLabel;
    const char* note;  // a supply's second line
    int SubmarineVitals::*cost;
};
using V = SubmarineVitals;
constexpr std::array<ShopCard, 12> kCards{{
    {"drill", "Drill", "icon/drill", &V::drillLevel, &V::drillPrice, nullptr, nullptr},
    {"hull", "Hull", "icon/hull", &V::hullLevel, &V::hullPrice, nullptr, nullptr},
    {"oxygen", "Oxygen", "icon/oxygen", &V::oxygenLevel, &V::oxygenPrice, nullptr, nullptr},
    {"cargo", "Cargo", "icon/cargo", &V::cargoLevel, &V::cargoPrice, nullptr, nullptr},
    {"engine", "Engine", "icon/engine", &V::engineLevel, &V::enginePrice, nullptr, nullptr},
    {"copter", "Copter", "icon/copter", &V::copterLevel, &V::copterPrice, nullptr, nullptr},
    {"vehicle", "Ship", "icon/vehicle", &V::vehicleLevel, &V::vehiclePrice, nullptr, nullptr},
    {"capacity", "Storage", "icon/capacity", &V::capacityLevel, &V::capacityPrice, nullptr,
     nullptr},
    {"food", "Food", "icon/food", &V::foodLevel, &V::foodPrice, nullptr, nullptr},
    {"bomb", "Bomb", "icon/bomb", nullptr, nullptr, "Timer bomb", &V::bombCost},
    {"tank", "Tank", "icon/tank", nullptr, nullptr, "Spare air", &V::tankCost},
    {"supply", "Supply", "icon/supply", nullptr, nullptr, "Refill food", &V::supplyCost},
}};

// The shop grid: three columns, four rows.
constexpr float kCardW = 224, kCardH = 160, kCardPitchX = 236, kCardPitchY = 164;
constexpr float kGridTop = kTop + 104;

UiText& Label(Scene& s, GameObject& parent, std::string_view name, Vec2 center, float width,
              std::string_view text, float font = kFont, Color color = Color::White(),
              TextAlign align = TextAlign::Center) {
    UiText& t = ui::Text(s, parent, name, center, {width, font + 8}, text, font, color, align);
    t.wrap = false;
    return t;
}

// A row of the dock tab: icon, what it is, a value, and optionally a button at the right.
UiText& DockRow(Scene& s, GameObject& tab, std::string_view name, float y, std::string_view icon,
                std::string_view caption) {
    GameObject& row =
        ui::Panel(s, tab, std::string(name) + "Row", {360, y}, {680, 104}, "ui/panel_dark", false);
    ui::Image(s, row, std::string(name) + "Icon", {68, y}, {64, 64}, icon);
    Label(s, row, std::string(name) + "Caption", {250, y}, 260, caption, kFont, Color::White(),
          TextAlign::Left);
    return Label(s, row, std::string(name) + "Value", {440, y}, 120, "", kFont, kGold);
}

// A rush button: "Rush 10" and the Moon Coin it costs.
UiButton& RushButton(Scene& s, GameObject& parent, std::string_view name, Vec2 center, float width,
                     std::function<void()> onClick) {
    UiButton& b = ui::Button(s, parent, name, center, {width, 66}, "", std::move(onClick));
    Label(s, b.gameObject(), std::string(name) + "Label", {center.x - 22, center.y}, width - 60,
          "Rush 10", kFont)
        .bold = true;
    ui::Image(s, b.gameObject(), std::string(name) + "Coin", {center.x + width / 2 - 34, center.y},
              {40, 40}, "icon/mooncoin");
    return b;
}

void BuildDockTab(Scene& s, GameObject& tab, SubmarineVitals* v) {
    Label(s, tab, "ServicesTitle", {360, kTop + 136}, 660, "Services", 38, kGold);
    float y = kTop + 218;
    UiText& repairPrice = DockRow(s, tab, "Repair", y, "icon/hull", "Hull repair");
    ui::Button(s, tab, "Repair", {598, y}, {196, 84}, "Repair", [v] {
        if (v) v->RepairHull();
    });
    y += 116;
    UiText& refillPrice = DockRow(s, tab, "Refill", y, "icon/oxygen", "Oxygen refill");
    ui::Button(s, tab, "Refill", {598, y}, {196, 84}, "Refill", [v] {
        if (v) v->RefillOxigen();
    });

    y += 110;
    Label(s, tab, "ShipTitle", {360, y}, 660, "Transport ship", 38, kGold);
    y += 82;
    UiText& limit = DockRow(s, tab, "ShipHolds", y, "icon/vehicle", "Ore per trip");
    y += 124;
    ui::Button(s, tab, "Sell", {190, y}, {300, 92}, "Sell", [v] {
        if (v) v->SendToSell();
    });
    ui::Image(s, tab, "SellClock", {420, y}, {48, 48}, "icon/clock");
    UiText& sellTimer =
        Label(s, tab, "SellTimer", {530, y}, 150, "", 38, Color::White(), TextAlign::Left);
    y += 112;
    UiButton& rush = RushButton(s, tab, "RushSell", {360, y}, 300, [v] {
        if (v) v->RushSell();
    });
    rush.gameObject().SetActive(false);  // shown while the ship is away

    UiText& hint = ui::Text(s, tab, "DockHint", {360, y + 112}, {640, 84},
                            "Sales and deliveries are settled while you are docked.", kSmall,
                            Color(0.8f, 0.88f, 1, 1));
    hint.wrap = true;

    if (!v) return;
    v->repairHullPrice = &repairPrice;
    v->refillOxPrice = &refillPrice;
    v->cargoLimitText = &limit;
    v->sellTimerText = &sellTimer;
    v->rushSellButton = &rush.gameObject();
}

void BuildShopTab(Scene& s, GameObject& tab, GameObject& blockers, SubmarineVitals* v) {
    for (std::size_t i = 0; i < kCards.size(); ++i) {
        const ShopCard& c = kCards[i];
        float cx = 360 + kCardPitchX * (float(i % 3) - 1);
        float cy = kGridTop + kCardH / 2 + kCardPitchY * float(i / 3);
        std::string word = c.word;
        GameObject& card =
            ui::Panel(s, tab, "Card:" + word, {cx, cy}, {kCardW, kCardH}, "ui/panel_dark", false);
        // Rows: icon and caption, the level (or what a supply is), the order button.
        ui::Image(s, card, "Icon:" + word, {cx - 84, cy - 54}, {44, 44}, c.icon);
        Label(s, card, "Caption:" + word, {cx + 26, cy - 54}, 160, c.caption, kFont, Color::White(),
              TextAlign::Left);
        UiText& second = Label(s, card, "Level:" + word, {cx, cy - 17}, kCardW - 12,
                               c.note ? c.note : "", kSmall, kLevelColor);

        std::string price = "Buy\n$";
        if (c.cost && v) price += std::to_string(v->*c.cost);
        UiButton& order = ui::Button(
            s, card, "Order:" + word, {cx, cy + 40}, {kCardW - 12, 74}, price,
            [v, word] {
                if (v) v->AddToBuylist(word);
            },
            kSmall);
        UiText* priceText = order.gameObject().Get<UiText>();
        priceText->wrap = true;

        if (word != "bomb") {
            // The hatched cover keeps an ordered item from being ordered twice.
            UiImage& cover = ui::Image(s, order.gameObject(), "Blocked:" + word, {cx, cy + 40},
                                       {kCardW - 12, 74}, "ui/blocker");
            cover.sliced = true;
            cover.gameObject().Get<UiRect>()->blocksPointer = true;
            Label(s, cover.gameObject(), "Ordered:" + word, {cx, cy + 40}, kCardW - 24, "Ordered",
                  kSmall, Color::Hex(0xd8e0ec))
                .outline = true;
            cover.gameObject().SetActive(false);
            // Watched from outside the menu, so the cover is right the moment the menu opens.
            auto& watch = s.Create("Blocker:" + word, &blockers).Add<UpgradeRequestBlock>();
            watch.vitals = v;
            watch.block = &cover.gameObject();
            watch.item = word;
        }

        if (!v || !c.levelLabel) continue;
        v->*c.levelLabel = &second;
        v->*c.priceLabel = priceText;
    }

    // The buy list and the helicopter.
    float top = kGridTop + kCardPitchY * 4 + 2;
    float h = kBottom - 6 - top;
    GameObject& listPanel =
        ui::Panel(s, tab, "BuyListPanel", {216, top + h / 2}, {400, h}, "ui/panel_dark", false);
    UiText& list = ui::Text(s, listPanel, "BuyList", {216, top + h / 2}, {376, h - 16}, "", kSmall,
                            Color::White(), TextAlign::Left);
    list.wrap = false;

    // Send with the helicopter's countdown beside it, then cancel and the rush.
    float x = 558, y = top + 34;
    ui::Button(s, tab, "Send", {x - 52, y}, {192, 66}, "Send", [v] {
        if (v) v->RequestUpgrades();
    });
    ui::Image(s, tab, "HelicopterClock", {x + 70, y}, {36, 36}, "icon/clock");
    UiText& timer = Label(s, tab, "UpgradeTimer", {x + 122, y}, 64, "", kSmall, Color::White(),
                          TextAlign::Left);
    y += 74;
    ui::Button(s, tab, "Cancel", {x, y}, {296, 66}, "Cancel", [v] {
        if (v) v->CancelUpgrades();
    });
    y += 74;
    UiButton& rush = RushButton(s, tab, "RushUpgrade", {x, y}, 296, [v] {
        if (v) v->RushUpgrade();
    });
    rush.gameObject().SetActive(false);  // shown while the helicopter flies

    if (!v) return;
    v->buylistText = &list;
    v->upgradeTimerText = &timer;
    v->rushUpgradeButton = &rush.gameObject();
}

}  // namespace

void BuildMothershipMenu(Scene& s, GameSceneParts& parts) {
    SubmarineVitals* v = parts.vitals;
    GameObject& root = ui::Root(s, "MothershipMenu", 20);
    root.Get<UiRect>()->blocksPointer = true;  // the world and its controls wait while docked
    Vec2 center{kCanvasW / 2, (kTop + kBottom) / 2};
    // A solid backing, so the world and its controls do not show through the panel.
    ui::Image(s, root, "MothershipBacking", center, {696, kBottom - kTop - 16}, "ui/white",
              Color::Hex(0x1c2a42));
    GameObject& panel = ui::Panel(s, root, "MothershipPanel", center, {712, kBottom - kTop});

    GameObject& dock = s.Create("DockTab", &panel);
    dock.Add<UiRect>().size = {kCanvasW, kCanvasH};
    dock.SetPosition({kCanvasW / 2, kCanvasH / 2, 0});
    GameObject& shop = s.Create("ShopTab", &panel);
    shop.Add<UiRect>().size = {kCanvasW, kCanvasH};
    shop.SetPosition({kCanvasW / 2, kCanvasH / 2, 0});

    // Tabs and the close button along the top of the panel.
    float y = kTop + 52;
    UiButton& tabDock = ui::Button(s, panel, "TabDock", {128, y}, {220, 84}, "Dock", {});
    UiButton& tabShop = ui::Button(s, panel, "TabShop", {358, y}, {220, 84}, "Shop", {});
    UiImage* dockLook = tabDock.gameObject().Get<UiImage>();
    UiImage* shopLook = tabShop.gameObject().Get<UiImage>();
    GameObject* dockTab = &dock;
    GameObject* shopTab = &shop;
    auto show = [dockTab, shopTab, dockLook, shopLook](bool docking) {
        dockTab->SetActive(docking);
        shopTab->SetActive(!docking);
        dockLook->color = docking ? Color::White() : kTabOff;
        shopLook->color = docking ? kTabOff : Color::White();
    };
    tabDock.onClick = [show] { show(true); };
    tabShop.onClick = [show] { show(false); };
    ui::Button(s, panel, "CloseMenu", {592, y}, {220, 84}, "Close", [v] {
        if (v) v->CloseMenu();
    });

    GameObject& blockers = s.Create("OrderBlockers");
    BuildDockTab(s, dock, v);
    BuildShopTab(s, shop, blockers, v);
    show(true);

    root.SetActive(false);
    if (v) v->mothershipMenu = &root;
}

}  // namespace sd
