// The mothership menu of the "Game" scene, laid out for a phone held upright. It sits under
// the HUD, which stays in view with the money, the bars and the counts, and has two tabs:
// "Dock" (repair, refill, the transport ship's sale) and "Shop" (the upgrades, the supplies
// and the buy list with the helicopter).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "mothership/shop_tiles.h"
#include "mothership/upgrade_request_block.h"
#include "scenes/game_scene.h"
#include "scenes/ui_kit.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace {

constexpr float kTop = 216;  // just under the HUD
constexpr float kBottom = 1276;
constexpr float kFont = 34;
constexpr float kSmall = 32;  // the least a phone reads comfortably
constexpr Color kGold = Color::Hex(0xffd24a);
constexpr Color kLevelColor = Color::Hex(0x9fe8ff);
constexpr Color kTabOff = Color(0.55f, 0.6f, 0.7f, 1);
constexpr Color kTabTextOff = Color(0.7f, 0.76f, 0.86f, 1);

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

// The shop grid: three columns, four rows. The upgrades' cards are taller than the supplies':
// they say the level now, the level an order brings and what that gives.
// Each line sits clear of the descenders of the one above (a caption's "y", a level's "g").
constexpr float kCardW = 224, kCardPitchX = 236, kCardGapY = 1;
constexpr float kUpgradeH = 208, kSupplyH = 178;
constexpr float kLine1 = 20, kLine2 = 52, kLine3 = 82, kLine4 = 112;  // from the card's top
constexpr float kOrderH = 74;    // the order button, at the card's foot
constexpr float kTileFont = 30;  // the tile's lines: short, and they must fit
// The tabs along the top of the panel, and the grid under them.
constexpr float kTabY = kTop + 44, kTabH = 68;
constexpr float kGridTop = kTop + 88;
constexpr Color kNextColor = Color::Hex(0xb4f5a2);

// An order button that cannot buy right now ("MAX", "Can't Upgrade") keeps working, since a
// press explains why in an alert, but looks grey so it does not read as an offer. A price out
// of reach reads in red before any tap, and the tile's line says what the order gives, or why
// there is nothing to order.
class OrderLook : public Behaviour {
  public:
    UiButton* button = nullptr;
    UiImage* face = nullptr;
    UiText* label = nullptr;
    UiText* effect = nullptr;
    UiText* next = nullptr;  // "→ " and the level an order brings; upgrades only
    const SubmarineVitals* vitals = nullptr;
    std::string word;
    Sprite offer, offerPressed, none;

    void OnFrame() override {
        const std::string& t = label->text();
        bool buys = t.rfind("Upgrade", 0) == 0 || t.rfind("Buy", 0) == 0;
        ShopTile tile;
        if (vitals) tile = DescribeTile(*vitals, word);
        const bool dear = tile.state == ShopTile::State::TooDear;
        if (effect) {
            effect->SetText(tile.effect);
            const bool reason = tile.state != ShopTile::State::Offer && !dear;
            effect->color = reason ? Color::Hex(0xffb36b) : kLevelColor;
        }
        if (next) {
            text_.clear();
            if (!tile.nextLevel.empty()) text_.append("\u2192 ").append(tile.nextLevel);
            next->SetText(text_);
        }
        label->color = !buys ? Color::Hex(0xd8dce4) : dear ? Color::Hex(0xff8f84) : Color::White();
        if (buys == buys_) return;
        buys_ = buys;
        face->sprite = buys ? offer : none;
        button->pressedSprite = buys ? offerPressed : none;
    }

  private:
    bool buys_ = true;
    std::string text_;
};

// A countdown's clock shows only while its countdown does.
class ClockWithTimer : public Behaviour {
  public:
    GameObject* clock = nullptr;
    UiText* timer = nullptr;
    void OnFrame() override {
        bool on = !timer->text().empty();
        if (clock->activeSelf() != on) clock->SetActive(on);
    }
};

// The buy list holds up to sixteen lines, more than its panel has room for. Past that the
// record's text stays whole in its widget, unseen, and this shows its first lines and how many
// more there are.
class BuyListFit : public Behaviour {
  public:
    UiText* list = nullptr;  // written by the record
    UiText* shown = nullptr;
    int rows = 5;

    void OnFrame() override {
        const std::string& t = list->text();
        if (t == last_) return;
        last_ = t;
        std::vector<std::string_view> lines;
        for (std::size_t start = 0; start < t.size();) {
            std::size_t end = t.find('\n', start);
            if (end == std::string::npos) end = t.size();
            lines.push_back(std::string_view(t).substr(start, end - start));
            start = end + 1;
        }
        bool fits = int(lines.size()) <= rows;
        list->color.a = fits ? 1.0f : 0.0f;
        shown->gameObject().SetActive(!fits);
        if (fits) return;
        std::string text;
        for (int i = 0; i < rows - 1; ++i) {
            text.append(lines[std::size_t(i)]);
            text += '\n';
        }
        text += "+ " + std::to_string(lines.size() - std::size_t(rows - 1)) + " more";
        shown->SetText(text);
    }

  private:
    std::string last_;
};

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
    UiImage& sellClock = ui::Image(s, tab, "SellClock", {420, y}, {48, 48}, "icon/clock");
    UiText& sellTimer =
        Label(s, tab, "SellTimer", {530, y}, 150, "", 38, Color::White(), TextAlign::Left);
    auto& sellWatch = tab.Add<ClockWithTimer>();
    sellWatch.clock = &sellClock.gameObject();
    sellWatch.timer = &sellTimer;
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
        const std::size_t row = i / 3;
        const bool upgrade = c.levelLabel != nullptr;
        const float h = upgrade ? kUpgradeH : kSupplyH;
        const float top = kGridTop + (kUpgradeH + kCardGapY) * float(row);
        float cx = 360 + kCardPitchX * (float(i % 3) - 1);
        float cy = top + h / 2;
        std::string word = c.word;
        GameObject& card =
            ui::Panel(s, tab, "Card:" + word, {cx, cy}, {kCardW, h}, "ui/panel_dark", false);
        // Rows from the top: icon and caption; the level now (or what a supply is); the level
        // an order brings; what it gives, or why nothing can be ordered; and at the foot the
        // order button, tall enough for its two lines of price.
        ui::Image(s, card, "Icon:" + word, {cx - 86, top + kLine1}, {40, 40}, c.icon);
        Label(s, card, "Caption:" + word, {cx + 24, top + kLine1}, 160, c.caption, kFont,
              Color::White(), TextAlign::Left);
        UiText& second = Label(s, card, "Level:" + word, {cx, top + kLine2}, kCardW - 12,
                               c.note ? c.note : "", kTileFont, kLevelColor);
        UiText* next = nullptr;
        if (upgrade)
            next = &Label(s, card, "Next:" + word, {cx, top + kLine3}, kCardW - 8, "", kTileFont,
                          kNextColor);
        UiText& effect = Label(s, card, "Gives:" + word, {cx, top + (upgrade ? kLine4 : kLine3)},
                               kCardW - 8, "", kTileFont, kLevelColor);

        std::string price = "Buy\n$";
        if (c.cost && v) price += std::to_string(v->*c.cost);
        const Vec2 orderAt{cx, top + h - 2 - kOrderH / 2}, orderSize{kCardW - 12, kOrderH};
        UiButton& order = ui::Button(
            s, card, "Order:" + word, orderAt, orderSize, price,
            [v, word] {
                if (v) v->AddToBuylist(word);
            },
            kSmall);
        UiText* priceText = order.gameObject().Get<UiText>();
        priceText->wrap = true;
        auto& look = order.gameObject().Add<OrderLook>();
        look.button = &order;
        look.face = order.gameObject().Get<UiImage>();
        look.label = priceText;
        look.effect = &effect;
        look.next = next;
        look.vitals = v;
        look.word = word;
        look.offer = look.face->sprite;
        look.offerPressed = order.pressedSprite;
        look.none = order.disabledSprite;

        if (word != "bomb") {
            // The hatched cover keeps an ordered item from being ordered twice.
            UiImage& cover = ui::Image(s, order.gameObject(), "Blocked:" + word, orderAt, orderSize,
                                       "ui/blocker");
            cover.sliced = true;
            cover.gameObject().Get<UiRect>()->blocksPointer = true;
            Label(s, cover.gameObject(), "Ordered:" + word, orderAt, kCardW - 24, "Ordered", kSmall,
                  Color::Hex(0xd8e0ec))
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

    // The buy list and the helicopter, under the grid. The list is as wide as its longest line
    // ("engine - A. Thruster"); beside it Send and Cancel, and under them what shows while the
    // helicopter flies: its countdown and the rush.
    const float top = kGridTop + (kUpgradeH + kCardGapY) * 3 + kSupplyH + 2;
    const float h = kBottom - 6 - top;
    constexpr float listX = 176, listW = 320, listFont = kTileFont;
    GameObject& listPanel =
        ui::Panel(s, tab, "BuyListPanel", {listX, top + h / 2}, {listW, h}, "ui/panel_dark", false);
    UiText& list = ui::Text(s, listPanel, "BuyList", {listX, top + h / 2}, {listW - 16, h - 16}, "",
                            listFont, Color::White(), TextAlign::Left);
    list.wrap = false;
    list.alignTop = true;  // the first order first, under the panel's top edge
    UiText& fitted = ui::Text(s, listPanel, "BuyListFitted", {listX, top + h / 2},
                              {listW - 16, h - 16}, "", listFont, Color::White(), TextAlign::Left);
    fitted.wrap = false;
    fitted.alignTop = true;
    fitted.gameObject().SetActive(false);
    auto& fit = listPanel.Add<BuyListFit>();
    fit.list = &list;
    fit.shown = &fitted;
    fit.rows = int((h - 16) / (listFont * 1.18f));

    float y = top + 40;
    ui::Button(s, tab, "Send", {428, y}, {172, 66}, "Send", [v] {
        if (v) v->RequestUpgrades();
    });
    ui::Button(s, tab, "Cancel", {614, y}, {184, 66}, "Cancel", [v] {
        if (v) v->CancelUpgrades();
    });
    y += 74;
    UiImage& copterClock = ui::Image(s, tab, "HelicopterClock", {362, y}, {36, 36}, "icon/clock");
    UiText& timer =
        Label(s, tab, "UpgradeTimer", {414, y}, 64, "", kSmall, Color::White(), TextAlign::Left);
    auto& copterWatch = tab.Add<ClockWithTimer>();
    copterWatch.clock = &copterClock.gameObject();
    copterWatch.timer = &timer;
    UiButton& rush = RushButton(s, tab, "RushUpgrade", {580, y}, 252, [v] {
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
    GameObject& root = ui::Root(s, "MothershipMenu", ui::layer::kMothership);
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

    // Tabs and the close button along the top of the panel. The open tab is lit, with a gold
    // bar under it; the other is dimmed.
    const float y = kTabY, markY = kTabY + kTabH / 2 + 4;
    UiButton& tabDock = ui::Button(s, panel, "TabDock", {128, y}, {220, kTabH}, "Dock", {});
    UiButton& tabShop = ui::Button(s, panel, "TabShop", {358, y}, {220, kTabH}, "Shop", {});
    GameObject& marker =
        ui::Image(s, panel, "OpenTabMark", {128, markY}, {180, 8}, "ui/white", kGold).gameObject();
    UiImage* dockLook = tabDock.gameObject().Get<UiImage>();
    UiImage* shopLook = tabShop.gameObject().Get<UiImage>();
    UiText* dockText = tabDock.gameObject().Get<UiText>();
    UiText* shopText = tabShop.gameObject().Get<UiText>();
    GameObject* dockTab = &dock;
    GameObject* shopTab = &shop;
    GameObject* mark = &marker;
    auto show = [=](bool docking) {
        dockTab->SetActive(docking);
        shopTab->SetActive(!docking);
        dockLook->color = docking ? Color::White() : kTabOff;
        shopLook->color = docking ? kTabOff : Color::White();
        dockText->color = docking ? Color::White() : kTabTextOff;
        shopText->color = docking ? kTabTextOff : Color::White();
        mark->SetPosition({docking ? 128.0f : 358.0f, markY, 0});
    };
    tabDock.onClick = [show] { show(true); };
    tabShop.onClick = [show] { show(false); };
    // Close stands apart from the tabs: its own icon, set off to the right.
    UiButton& close = ui::Button(s, panel, "CloseMenu", {606, y}, {192, kTabH}, "", [v] {
        if (v) v->CloseMenu();
    });
    ui::Image(s, close.gameObject(), "CloseIcon", {546, y}, {40, 40}, "icon/close");
    Label(s, close.gameObject(), "CloseLabel", {630, y}, 120, "Close", kFont).bold = true;

    GameObject& blockers = s.Create("OrderBlockers");
    BuildDockTab(s, dock, v);
    BuildShopTab(s, shop, blockers, v);
    show(true);

    root.SetActive(false);
    if (v) v->mothershipMenu = &root;
}

}  // namespace sd
