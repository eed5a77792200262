// The alert box and the heads-up display of the "Game" scene. Portrait phone layout on the
// 720 x 1280 canvas: the HUD keeps to the top, the play view has the middle, and the bottom
// 300 px are left to the on-screen controls.
#include <algorithm>
#include <string>

#include "scenes/game_scene.h"
#include "scenes/ui_kit.h"
#include "state/submarine_vitals.h"
#include "vitals/alert_script.h"

namespace sd {

namespace {

// Keeps the box's texts and close button inside the panel while its height follows the size of
// the alert (a two-line report gets a panel twice as tall).
class AlertLayout : public Behaviour {
  public:
    UiRect* panel = nullptr;
    GameObject* title = nullptr;
    UiRect* message = nullptr;
    GameObject* close = nullptr;

    void OnStart() override { Fit(); }
    void OnFrame() override { Fit(); }

  private:
    void Fit() {
        float h = panel->size.y;
        title->localPosition.y = -h / 2 + 44;
        message->gameObject().localPosition.y = -8;
        message->size.y = std::max(0.0f, h - 184);
        close->localPosition.y = h / 2 - 52;
    }
};

// Between the HUD and the controls, also at twice the height.
constexpr float kAlertCenterY = 536;
constexpr Vec2 kAlertSize{640, 320};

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
    return t;
}

}  // namespace

void BuildAlertBox(Scene& s, GameSceneParts& parts) {
    GameObject& root = ui::Root(s, "AlertLayer", 50);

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
    UiButton& close = ui::Button(
        s, panel, "AlertClose", {360, kAlertCenterY + kAlertSize.y / 2 - 52}, {200, 72}, "OK",
        [&box] { box.SetActive(false); }, 40);

    auto& layout = box.Add<AlertLayout>();
    layout.panel = panel.Get<UiRect>();
    layout.title = &title.gameObject();
    layout.message = message.gameObject().Get<UiRect>();
    layout.close = &close.gameObject();

    script.titleText = &title;
    script.messageText = &message;
    script.alert = &box;
    script.alertDialog = panel.Get<UiRect>();
    box.SetActive(false);

    parts.alertObject = &holder;
    parts.alert = &script;
}

void BuildGameHud(Scene& s, GameSceneParts& parts) {
    GameObject& root = ui::Root(s, "HudLayer", 0);
    if (!parts.canvas) parts.canvas = &root;

    GameObject& top = ui::Panel(s, root, "HudPanel", {kCanvasW / 2, kHudHeight / 2},
                                {kCanvasW, kHudHeight}, "ui/panel_dark", false);
    top.Get<UiImage>()->color = Color(1, 1, 1, 0.88f);

    // Top row: what the player owns, and the clock of a time-attack run.
    UiText& money =
        Readout(s, top, "Money", "icon/money", {36, kRowY[0]}, 132, Color::Hex(0xffd24a));
    UiText& moon =
        Readout(s, top, "MoonCoins", "icon/mooncoin", {232, kRowY[0]}, 80, Color::Hex(0xbfe3ff));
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
    UiText& bombs = Readout(s, top, "Bombs", "icon/bomb", {kCountX, kRowY[3]}, 40);
    UiText& tanks = Readout(s, top, "Tanks", "icon/tank", {kCountX + 100, kRowY[3]}, 40);

    // The pressure gauge: the dial, and its fill sweeping round as the depth nears the limit.
    ui::Image(s, top, "PressureGauge", kGaugeCenter, {kGaugeSize, kGaugeSize}, "ui/gauge");
    UiImage& knob =
        ui::Image(s, top, "PressureFill", kGaugeCenter, {kGaugeSize, kGaugeSize}, "ui/gauge_fill");
    knob.fill = UiImage::Fill::Radial;
    knob.fillAmount = 0;

    // The warning strip, just under the HUD; it grows a line per warning.
    GameObject& strip = ui::Panel(s, root, "WarningPanel", {kCanvasW / 2, kWarningTop}, {600, 56},
                                  "ui/panel_dark", false);
    strip.Get<UiRect>()->pivot = {0.5f, 0};
    strip.Get<UiImage>()->color = Color::Hex(0xff5a4a, 0.8f);  // the surface shows through
    UiText& warning = ui::Text(s, strip, "WarningMessage", {kCanvasW / 2, kWarningTop + 8},
                               {560, 40}, "", 34, Color::Hex(0xfff3b0));
    warning.gameObject().Get<UiRect>()->pivot = {0.5f, 0};
    warning.wrap = false;
    warning.bold = true;
    warning.outline = true;
    strip.SetActive(false);

    SubmarineVitals* v = parts.vitals;
    if (!v) return;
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
