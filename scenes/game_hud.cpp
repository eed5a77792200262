// The alert box and the heads-up display of the "Game" scene. Portrait phone layout on the
// 720 x 1280 canvas: the HUD keeps to the top, the play view has the middle, and the bottom
// 300 px are left to the on-screen controls.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "scenes/game_scene.h"
#include "scenes/ui_kit.h"
#include "state/submarine_vitals.h"
#include "vitals/alert_script.h"
#include "vitals/hud_extras.h"

namespace sd {

namespace {

// Between the HUD and the controls, also at twice the height.
constexpr float kAlertCenterY = 536;
constexpr Vec2 kAlertSize{640, 320};

// Keeps the box's texts and close button inside the panel while its height follows the size of
// the alert (a two-line report gets a panel twice as tall). A title too wide for the box is set
// smaller. A message too long for its box (only a large sale's report) is set smaller and the
// box grows down over the controls, which the mothership menu covers then anyway; one taller
// than the screen is set in two columns.
class AlertLayout : public Behaviour {
  public:
    UiRect* panel = nullptr;
    UiText* title = nullptr;
    UiText* message = nullptr;
    UiText* columns[2] = {nullptr, nullptr};
    GameObject* close = nullptr;

    void OnStart() override { Fit(); }
    void OnFrame() override { Fit(); }

  private:
    // Room the title and the close button take from the panel's height, and the message's
    // margins inside the panel's width.
    static constexpr float kChrome = 184, kMargin = 56;
    static constexpr float kTopY = 216, kLowest = 1260;  // a grown box starts under the HUD
    static constexpr float kTallest = 1240, kWidest = 700;
    static constexpr float kColumnGap = 24;
    float asked_ = 0, grownTo_ = -1;

    // DejaVu Sans averages a little over half an em per character; a line skip is 1.18 em.
    static float LineHeight(float font) { return font * 1.18f; }
    static int Rows(std::string_view text, float font, float width) {
        int rows = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            if (end == text.size() && start == end && rows > 0) break;  // a closing line break
            float w = float(end - start) * font * 0.56f;
            rows += std::max(1, int(std::ceil(w / width)));
            start = end + 1;
        }
        return rows;
    }
    // Where the second column starts: after the first half of the lines.
    static std::size_t HalfwaySplit(std::string_view text) {
        std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
        std::size_t at = 0;
        for (std::size_t i = 0; i < (lines + 1) / 2; ++i) {
            std::size_t next = text.find('\n', at);
            if (next == std::string_view::npos) return text.size();
            at = next + 1;
        }
        return at;
    }

    void Fit() {
        // Whatever the alert asked for, unless it is the height this layout gave it.
        if (panel->size.y != grownTo_) asked_ = panel->size.y;
        const float w = kAlertSize.x - kMargin;

        const std::string& t = title->text();
        float titleFont = t.empty() ? 44 : (w + 8) / (float(t.size()) * 0.62f);
        title->fontSize = std::clamp(std::floor(titleFont), 32.0f, 44.0f);

        const std::string& m = message->text();
        float font = 34;
        float need = float(Rows(m, font, w)) * LineHeight(font);
        if (need > asked_ - kChrome) {
            font = 32;
            need = float(Rows(m, font, w)) * LineHeight(font);
        }
        const bool split = need > kTallest - kChrome;
        const float columnWidth = (kWidest - kMargin - kColumnGap) / 2;
        std::size_t cut = split ? HalfwaySplit(m) : m.size();
        std::string_view left = std::string_view(m).substr(0, cut);
        std::string_view right = std::string_view(m).substr(cut);
        if (split)
            need = float(std::max(Rows(left, font, kCanvasW), Rows(right, font, kCanvasW))) *
                   LineHeight(font);

        float h = std::min(std::max(asked_, need + kChrome), kTallest);
        grownTo_ = h;
        panel->size = {split ? kWidest : kAlertSize.x, h};
        float center = h > asked_ ? std::min(kTopY + h / 2, kLowest - h / 2) : kAlertCenterY;
        panel->gameObject().SetPosition({kCanvasW / 2, center, 0});

        title->gameObject().localPosition.y = -h / 2 + 44;
        message->gameObject().localPosition.y = -8;
        message->gameObject().Get<UiRect>()->size.y = std::max(0.0f, h - kChrome);
        message->fontSize = font;
        // In two columns the whole text stays in the message for whoever reads it, unseen; the
        // columns show it.
        message->color.a = split ? 0.0f : 1.0f;
        for (int i = 0; i < 2; ++i) {
            UiText* c = columns[i];
            if (!c) continue;
            GameObject& o = c->gameObject();
            if (o.activeSelf() != split) o.SetActive(split);
            if (!split) continue;
            o.localPosition = {(i == 0 ? -1.0f : 1.0f) * (columnWidth + kColumnGap) / 2, -8, 0};
            o.Get<UiRect>()->size = {columnWidth, std::max(0.0f, h - kChrome)};
            c->fontSize = font;
            c->SetText(i == 0 ? left : right);
        }
        close->localPosition.y = h / 2 - 52;
    }
};

// The gauge's ring turns from green to amber as the depth nears what the hull bears, and red at
// the limit, where the hull takes damage.
class GaugeTint : public Behaviour {
  public:
    UiImage* fill = nullptr;
    void OnFrame() override {
        if (!fill) return;
        float f = fill->fillAmount;
        fill->color = f >= 1       ? Color::Hex(0xff4a3a)
                      : f >= 0.75f ? Color::Hex(0xffc23a)
                                   : Color::Hex(0x5ad17a);
    }
};

// The mothership menu covers all but the top of the warning strip; a sliver of cut-off text
// reads as a fault, so the strip waits, hidden, while the menu is open.
class WarningsWhileDocked : public Behaviour {
  public:
    SubmarineVitals* vitals = nullptr;
    GameObject* strip = nullptr;  // the strip's holder; the record shows and hides the strip
    void OnFrame() override {
        if (!vitals || !strip) return;
        bool docked = vitals->mothershipMenu && vitals->mothershipMenu->activeSelf();
        if (strip->activeSelf() == docked) strip->SetActive(!docked);
    }
};

// HUD: four rows of 48 px in three columns, the gauge filling the right of the lower three.
constexpr float kRowY[4] = {32, 84, 132, 180};  // money and clock; hull, air, food
constexpr float kHudHeight = 212;
constexpr float kBarLeft = 64, kBarWidth = 312, kBarHeight = 30;
constexpr float kCountX = 416;  // icon centres of the middle column
constexpr Vec2 kGaugeCenter{656, 132};
constexpr float kGaugeSize = 96;  // the 32 px art at three times
constexpr float kIconSize = 48;   // 16 px icons at three times
constexpr float kFont = 36;
constexpr float kWarningTop = kHudHeight + 6;

Sprite Art(Scene& s, std::string_view name) {
    return {s.engine().images.Find(name)};
}

UiSlider& Bar(Scene& s, GameObject& parent, std::string_view name, float y, Color fill) {
    GameObject& o = s.Create(name, &parent);
    o.SetPosition({kBarLeft, y, 0});
    auto& r = o.Add<UiRect>();
    r.size = {kBarWidth, kBarHeight};
    r.pivot = {0, 0.5f};  // widens from its left edge
    auto& bar = o.Add<UiSlider>();
    bar.backSprite = Art(s, "ui/bar_back");
    bar.fillSprite = Art(s, "ui/bar_fill");
    bar.fillColor = fill;
    return bar;
}

// An icon with its readout to the right of it, left aligned.
UiText& Readout(Scene& s, GameObject& parent, std::string_view name, std::string_view icon,
                Vec2 iconCenter, float textWidth, Color color = Color::White()) {
    ui::Image(s, parent, std::string(name) + "Icon", iconCenter, {kIconSize, kIconSize}, icon);
    float left = iconCenter.x + kIconSize / 2 + 8;
    UiText& t = ui::Text(s, parent, name, {left + textWidth / 2, iconCenter.y},
                         {textWidth, kIconSize}, "0", kFont, color, TextAlign::Left);
    t.outline = true;
    t.wrap = false;  // a count of two digits stays on its line
    return t;
}

}  // namespace

void BuildAlertBox(Scene& s, GameSceneParts& parts) {
    GameObject& root = ui::Root(s, "AlertLayer", ui::layer::kQuestion);

    GameObject& holder = s.Create("Alert", &root);
    holder.SetTag("Alert");
    auto& holderRect = holder.Add<UiRect>();
    holderRect.size = {kCanvasW, kCanvasH};
    holderRect.pivot = {0, 0};
    auto& sound = holder.Add<AudioSource>();
    sound.clip = s.engine().clips.Find("alert");
    sound.volume = 0.6f;
    auto& script = holder.Add<AlertScript>();

    GameObject& box = s.Create("AlertBox", &holder);
    auto& boxRect = box.Add<UiRect>();
    boxRect.size = {kCanvasW, kCanvasH};
    boxRect.pivot = {0, 0};

    GameObject& panel = ui::Panel(s, box, "AlertPanel", {360, kAlertCenterY}, kAlertSize);
    UiText& title = ui::Text(s, panel, "AlertTitle", {360, kAlertCenterY - kAlertSize.y / 2 + 44},
                             {kAlertSize.x - 48, 60}, "", 44, Color::Hex(0xffd24a));
    title.bold = true;
    title.wrap = false;
    UiText& message = ui::Text(s, panel, "AlertMessage", {360, kAlertCenterY - 8},
                               {kAlertSize.x - 56, kAlertSize.y - 184}, "", 34);
    message.wrap = true;
    // The two halves of a report too long for one column (laid out by AlertLayout), made
    // before the close button so the button stays on top.
    UiText* columns[2];
    for (int i = 0; i < 2; ++i) {
        columns[i] = &ui::Text(s, panel, i == 0 ? "AlertColumnLeft" : "AlertColumnRight",
                               {360, kAlertCenterY - 8}, {300, kAlertSize.y - 184}, "", 32,
                               Color::White(), TextAlign::Left);
        columns[i]->wrap = false;  // a report's lines are short; one never breaks in two
        columns[i]->alignTop = true;
        columns[i]->gameObject().SetActive(false);
    }
    UiButton& close = ui::Button(
        s, panel, "AlertClose", {360, kAlertCenterY + kAlertSize.y / 2 - 52}, {200, 72}, "OK",
        [&box] { box.SetActive(false); }, 40);

    auto& layout = box.Add<AlertLayout>();
    layout.panel = panel.Get<UiRect>();
    layout.title = &title;
    layout.message = &message;
    layout.close = &close.gameObject();
    layout.columns[0] = columns[0];
    layout.columns[1] = columns[1];
    script.titleText = &title;
    script.messageText = &message;
    script.alert = &box;
    script.alertDialog = panel.Get<UiRect>();
    box.SetActive(false);

    parts.alertObject = &holder;
    parts.alert = &script;
}

void BuildGameHud(Scene& s, GameSceneParts& parts) {
    GameObject& root = ui::Root(s, "HudLayer", ui::layer::kBase);
    if (!parts.canvas) parts.canvas = &root;

    GameObject& top = ui::Panel(s, root, "HudPanel", {kCanvasW / 2, kHudHeight / 2},
                                {kCanvasW, kHudHeight}, "ui/panel_dark", false);
    top.Get<UiImage>()->color = Color(1, 1, 1, 0.88f);

    // Top row: what the player owns, and the clock of a time-attack run.
    UiText& money =
        Readout(s, top, "Money", "icon/money", {36, kRowY[0]}, 164, Color::Hex(0xffd24a));
    UiText& moon =
        Readout(s, top, "MoonCoins", "icon/mooncoin", {264, kRowY[0]}, 80, Color::Hex(0xbfe3ff));
    UiText& clock = ui::Text(s, top, "TimeAttackClock", {530, kRowY[0]}, {340, kIconSize}, "", 36,
                             Color::White(), TextAlign::Right);
    clock.outline = true;

    // The three bars; hull and air widen with their upgrade levels.
    const char* barIcons[3] = {"icon/hull", "icon/air", "icon/food"};
    for (int i = 0; i < 3; ++i)
        ui::Image(s, top, std::string(barIcons[i]).substr(5) + "Icon", {36, kRowY[i + 1]},
                  {kIconSize, kIconSize}, barIcons[i]);
    UiSlider& hull = Bar(s, top, "HullBar", kRowY[1], Color::Hex(0x4fd16b));
    UiSlider& air = Bar(s, top, "AirBar", kRowY[2], Color::Hex(0x48b8ff));
    UiSlider& food = Bar(s, top, "FoodBar", kRowY[3], Color::Hex(0xff9a3c));

    // Counts beside the bars: cargo, mothership storage, then bombs and spare tanks.
    UiText& cargo = Readout(s, top, "Cargo", "icon/cargo", {kCountX, kRowY[1]}, 140);
    UiText& storage = Readout(s, top, "Storage", "icon/storage", {kCountX, kRowY[2]}, 140);
    UiText& bombs = Readout(s, top, "Bombs", "icon/bomb", {kCountX, kRowY[3]}, 48);
    UiText& tanks = Readout(s, top, "Tanks", "icon/tank", {kCountX + 108, kRowY[3]}, 48);

    // The pressure gauge: the dial, and its fill sweeping round as the depth nears the limit.
    ui::Image(s, top, "PressureGauge", kGaugeCenter, {kGaugeSize, kGaugeSize}, "ui/gauge");
    UiImage& knob =
        ui::Image(s, top, "PressureFill", kGaugeCenter, {kGaugeSize, kGaugeSize}, "ui/gauge_fill");
    knob.fill = UiImage::Fill::Radial;
    knob.fillAmount = 0;
    knob.gameObject().Add<GaugeTint>().fill = &knob;
    // The limit: where the sweep ends, at the top of the dial, marked red, and its depth
    // written in the middle.
    ui::Image(s, top, "PressureLimitMark", {kGaugeCenter.x, kGaugeCenter.y - kGaugeSize / 2 + 6},
              {8, 18}, "ui/white", Color::Hex(0xff4a3a));
    UiText& limit = ui::Text(s, top, "PressureLimit", kGaugeCenter, {kGaugeSize, 40}, "", 32,
                             Color::Hex(0xffd0c8));
    limit.bold = true;
    limit.outline = true;
    limit.wrap = false;

    // The depth, in rows below the surface, between the coins and a time-attack clock.
    UiText& depth = ui::Text(s, top, "Depth", {470, kRowY[0]}, {156, kIconSize}, "Depth 0", 32,
                             Color::Hex(0x9fe8ff), TextAlign::Left);
    depth.outline = true;
    depth.wrap = false;

    // Names on the bars, so hull, air and food read at a glance.
    const char* barNames[3] = {"Hull", "Air", "Food"};
    for (int i = 0; i < 3; ++i) {
        UiText& name =
            ui::Text(s, top, std::string(barNames[i]) + "Label", {kBarLeft + 8 + 60, kRowY[i + 1]},
                     {120, kBarHeight}, barNames[i], 32, Color::White(), TextAlign::Left);
        name.outline = true;
        name.bold = true;
        name.wrap = false;
    }

    // The warning strip, just under the HUD; it grows a line per warning.
    GameObject& warnings = s.Create("Warnings", &root);
    warnings.SetPosition({kCanvasW / 2, kWarningTop, 0});
    auto& warningsRect = warnings.Add<UiRect>();  // draws nothing; the strip's first line
    warningsRect.size = {600, 56};
    warningsRect.pivot = {0.5f, 0};
    GameObject& strip = ui::Panel(s, warnings, "WarningPanel", {kCanvasW / 2, kWarningTop},
                                  {600, 56}, "ui/panel_warning", false);
    strip.Get<UiRect>()->pivot = {0.5f, 0};
    UiText& warning = ui::Text(s, strip, "WarningMessage", {kCanvasW / 2, kWarningTop + 8},
                               {560, 40}, "", 34, Color::Hex(0xfff3b0));
    warning.gameObject().Get<UiRect>()->pivot = {0.5f, 0};
    warning.wrap = false;
    warning.bold = true;
    warning.outline = true;
    strip.SetActive(false);

    // The counters named, for a first dive: a card in the play view that takes no taps.
    constexpr float kLegendY = 640;
    GameObject& legendRoot = ui::Root(s, "HudLegendLayer", ui::layer::kHudLegend);
    GameObject& legend = ui::Panel(s, legendRoot, "HudLegend", {kCanvasW / 2, kLegendY}, {600, 248},
                                   "ui/panel_dark", false);
    legend.Get<UiImage>()->color = Color(1, 1, 1, 0.92f);
    struct Named {
        const char* icon;
        const char* name;
    };
    static constexpr Named kNamed[10] = {
        {"icon/money", "Money"},    {"icon/mooncoin", "Moon Coins"},
        {"icon/hull", "Hull"},      {"icon/cargo", "Cargo"},
        {"icon/air", "Air"},        {"icon/storage", "Storage"},
        {"icon/food", "Crew food"}, {"icon/bomb", "Bombs"},
        {"icon/pressure", "Depth"}, {"icon/tank", "Spare tanks"},
    };
    for (int i = 0; i < 10; ++i) {
        const float x = i % 2 == 0 ? 100 : 390, y = kLegendY - 96 + float(i / 2) * 48;
        ui::Image(s, legend, std::string("LegendIcon") + kNamed[i].name, {x, y}, {40, 40},
                  kNamed[i].icon);
        ui::Text(s, legend, std::string("LegendName") + kNamed[i].name, {x + 130, y}, {220, 44},
                 kNamed[i].name, 32, Color::White(), TextAlign::Left)
            .wrap = false;
    }

    // Saves that do not land are said just under the HUD, over every panel, and the warnings
    // make room for the line.
    ui::AddSaveNotice(s, kHudHeight + 4, &warnings);

    SubmarineVitals* v = parts.vitals;
    if (!v) return;
    auto& readout = root.Add<DepthReadout>();
    readout.vitals = v;
    readout.depthText = &depth;
    readout.limitText = &limit;
    auto& legendShow = root.Add<HudLegend>();
    legendShow.vitals = v;
    legendShow.card = &legend;
    auto& docked = root.Add<WarningsWhileDocked>();
    docked.vitals = v;
    docked.strip = &warnings;
    v->capacityText = &cargo;
    v->moneyText = &money;
    v->moonCoinText = &moon;
    v->motherCapacityText = &storage;
    v->bombNumber = &bombs;
    v->tankNumber = &tanks;
    v->hpSlider = &hull;
    v->oxSlider = &air;
    v->foodSlider = &food;
    v->pressKnob = &knob;
    v->warningPanel = &strip;
    v->warningMessage = &warning;
    v->timeAttackText = &clock;
}

}  // namespace sd
