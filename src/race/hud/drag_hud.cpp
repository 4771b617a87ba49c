/*
 * Shows the race's readouts and turns touches, keys and pad buttons into race events. The race
 * pushes values in through the setters, most of which only store them; LateUpdate then compares
 * the stored state with what the widgets show and writes the differences. Input from every source
 * meets in the Press methods, which check the usable flags before raising an event. StartRace is
 * the turning point: it unlocks shifting and nitro, sends the start lights away and brings in the
 * race readouts. SetNitroTime must come before it, because it copies whether there is nitro.
 */
#include "race/hud/drag_hud.h"

#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/rules/distance_utils.h"
#include "services/analytics/funnel_analytics.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/in_race_emojis.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Career.h"

#include <algorithm>
#include <cmath>

REFLECT(DragHudButton, Component, FIELD(action), METHOD(Down), METHOD(Up));
REFLECT(DragHud, Component, FIELD(timeText), FIELD(reactionText), FIELD(distanceText),
        FIELD(messageText), FIELD(countdownText), FIELD(speedText), FIELD(speedUnitText),
        FIELD(rpmText), FIELD(playerBar), FIELD(opponentBar), FIELD(gradeLamp),
        FIELD(gradeLampMini), FIELD(digits), FIELD(opponentPath), FIELD(tractionLamp),
        FIELD(rainLamp), FIELD(semaphore), FIELD(semaphoreLights), FIELD(tachometer), FIELD(gears),
        FIELD(launchButton), FIELD(nitroButton), FIELD(gasButton), FIELD(shiftButton),
        FIELD(cheatButton), FIELD(rpmBand), FIELD(rpmWindow), FIELD(redZone), FIELD(needle),
        FIELD(tutorMarkAccel), FIELD(tutorMarkGear), FIELD(tutorPointerAccel),
        FIELD(tutorPointerGear), FIELD(tutorPointerNitro), FIELD(timeRoot),
        FIELD(inRaceElementsShowTime),
        reflect::Field<Self, &Self::inRaceElementPaths>("inRaceElements"), FIELD(chromaHud),
        METHOD(ToggleChromaHud), METHOD(PressAccelerator), METHOD(ReleaseAccelerator),
        METHOD(PressGear), METHOD(PressNitro), METHOD(PressLaunch), METHOD(PressCheat));

namespace {

// The tachometer's dial: 220 degrees clockwise from 250 (0 is up).
constexpr float kDialStart = 250;
// Half scale therefore lies at 360 degrees, straight up, and full scale at 470, which is the same
// direction as 110.
constexpr float kDialSweep = 220;
// Sticky messages, such as the one for a missing opponent, ignore this limit and stay until they
// are cleared or replaced.
constexpr float kMessageSeconds = 0.8f;
// The start lights fade out over this long once the race is under way.
constexpr float kSemaphoreHideSeconds = 0.3f;

// Colours are written red, green, blue, alpha. The early colour below is black at 0x33 of 0xFF,
// one fifth opaque, so the lamp looks nearly unlit.
constexpr UiColor kOverRev = 0xFF0000FF;
constexpr UiColor kGood = 0xFFEB04FF;
constexpr UiColor kPerfect = 0x00FF00FF;
constexpr UiColor kEarly = 0x00000033;

// The race time as the composite formatter writes "{0:00.000}": at least two whole digits and
// three decimals, rounded half away from zero. The race sets it every tick, so it is written
// here without the formatter's general machinery; a value out of the plain range goes to it.
std::string RaceTimeDigits(float seconds) {
  const double d = seconds;
  // For example 12.3456 becomes 12346 thousandths, written as "12.346", and 9.5 becomes 9500,
  // written as "09.500".
  const double scaled = std::round(std::fabs(d) * 1000.0);
  // The test is negated on purpose: a NaN fails every comparison, so it goes to the formatter too
  // and never reaches the integer cast.
  if (!(scaled < 1e12)) return Format("{0:00.000}", seconds);
  auto thousandths = static_cast<int64_t>(scaled);
  std::string whole = std::to_string(thousandths / 1000);
  if (whole.size() < 2) whole.insert(whole.begin(), '0');
  int frac = static_cast<int>(thousandths % 1000);
  // A tiny negative value that rounds to zero thousandths, such as -0.0004, gets no minus sign.
  std::string out = d < 0 && thousandths != 0 ? "-" : "";
  out += whole;
  out += '.';
  out += static_cast<char>('0' + frac / 100);
  out += static_cast<char>('0' + frac / 10 % 10);
  out += static_cast<char>('0' + frac % 10);
  return out;
}

UiColor GradeColor(Grade g) {
  switch (g) {
    case Grade::OVERREV:
      return kOverRev;
    case Grade::GOOD:
      return kGood;
    case Grade::PERFECT:
      return kPerfect;
    default:
      return kEarly;
  }
}

// A message keeps the colour of its own grade: by the time it is drawn the needle has moved
// on, and the tachometer's window with it.
UiColor MessageColor(const std::string& message) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // "GoodShift" and "GoodLaunch" share one colour.
  auto starts = [&](const char* prefix) { return message.rfind(prefix, 0) == 0; };
  if (starts("Perfect")) return kPerfect;
  if (starts("Good")) return kGood;
  if (starts("Early")) return 0xBCC3EEFF;  // soft: readable on the banner's dark plate
  if (starts("OverRev")) return 0xFF7A80FF;
  if (starts("Engine") || message == "Disqualified") return kOverRev;
  return 0xFFFFFFFF;
}

void SetActive(const Ref<SceneObject>& o, bool on) {
  // The view calls this every frame, so the object is touched only when its state really changes.
  if (SceneObject* s = o.get(); s && s->ActiveSelf() != on) s->SetActive(on);
}

void SetText(const Ref<UiText>& t, const std::string& text) {
  if (UiText* u = t.get(); u && u->Text() != text) u->SetText(text);
}

UiText* LabelOf(const Ref<SceneObject>& button, const char* child) {
  SceneObject* b = button.get();
  SceneObject* o = b ? b->Find(child) : nullptr;
  return o ? o->GetComponent<UiText>() : nullptr;
}

// Names of the keys and pad buttons that press each control.
struct Binding {
  Key key, alternative;
  int padButton;  // -1: the right trigger
  const char* keyName;
  const char* padName;
};
constexpr Binding kGas{Key::W, Key::UpArrow, -1, "W", "RT"};
constexpr Binding kShift{Key::Space, Key::E, 0, "Space", "A"};
constexpr Binding kNitro{Key::N, Key::LeftShift, 2, "N", "X"};
constexpr Binding kLaunch{Key::L, Key::Return, 3, "L", "Y"};
// Development builds only: the race is won at once.
constexpr Binding kCheat{Key::F8, Key::F8, 6, "F8", "Back"};
constexpr Key kChromaHudKey = Key::F7;

// The reaction time of a jumped start.
constexpr UiColor kDisqualifiedColor{0xB30000FF};  // (0.7, 0, 0, 1)

void SetMultitouch(bool on) {
  // A HUD may run with no UI manager, or with one that is not initialized yet; multitouch is then
  // left as it is.
  if (!DependencyInjector::Has<UIManager>()) return;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (!ui || !ui->IsInitialized()) return;
  if (CanvasInputModule* module = ui->InputModule()) module->multitouch = on;
}

bool Down(const Input& input, const Binding& b) {
  if (input.GetKeyDown(b.key) || input.GetKeyDown(b.alternative)) return true;
  return b.padButton >= 0 && input.GetKeyDown(JoystickButton(b.padButton));
}

}  // namespace

void DragHud::Awake() {
  // A change of gear can post a grade message, which is why message_ is cleared after this call.
  SetGear(0);
  launchUsable_ = nitroUsable_ = gearUpUsable_ = false;
  currentSpeed_ = speedFigure_ = 0;
  message_.clear();
  for (auto [button, key] : {std::pair{&launchButton, "hudLaunch"},
                             {&nitroButton, "hudNitro"},
                             {&gasButton, "hudGas"},
                             {&shiftButton, "hudShift"},
                             {&cheatButton, "hudCheat"}}) {
    if (SceneObject* b = button->get()) {
      if (auto* styled = b->GetComponent<UiStyled>()) styled->SetText(Localize(key));
    }
  }
  SetText(speedUnitText, Localize(Options::IsMetric() ? "speed-metric" : "speed"));
  // The hands need their objects before Disable runs, since that call is what switches them off in
  // the scene.
  handsTutorial.tutorPointerAccel = tutorPointerAccel;
  handsTutorial.tutorPointerGear = tutorPointerGear;
  handsTutorial.tutorPointerNitro = tutorPointerNitro;
  handsTutorial.Disable();
  SetActive(tutorMarkAccel, false);
  SetActive(tutorMarkGear, false);
  // The race's own readouts wait for the start.
  for (SceneObject* element : InRaceElements()) element->SetActive(false);
  SetActive(timeRoot, false);
  if (Options::IsHideHud()) HideControlGraphics();
}

void DragHud::HideControlGraphics() {
  for (const Ref<SceneObject>* button : {&gasButton, &shiftButton, &launchButton, &nitroButton}) {
    SceneObject* b = button->get();
    if (!b) continue;
    // Without its pictures the control's own rectangle takes the touch.
    if (auto* rect = b->GetComponent<UiRect>()) rect->blocks_pointer = true;
    // Hidden children too: a control shown later must not bring its look back.
    for (UiPlate* plate : b->GetComponentsInChildren<UiPlate>(true)) plate->SetEnabled(false);
    for (UiText* text : b->GetComponentsInChildren<UiText>(true)) text->SetEnabled(false);
    for (UiPicture* picture : b->GetComponentsInChildren<UiPicture>(true))
      picture->SetEnabled(false);
  }
}

namespace {

CanvasInputModule* UiKeys() {
  if (!DependencyInjector::Has<UIManager>()) return nullptr;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  return ui && ui->IsInitialized() ? ui->InputModule() : nullptr;
}

}  // namespace

void DragHud::OnEnable() {
  SetMultitouch(true);
  // Once the car is off the pad's shift button shifts gear and nothing else: it does not also
  // press the control the keys have ringed (the tutorial race's sign-in).
  if (CanvasInputModule* keys = UiKeys()) {
    keys->keysOfTheRace = [this](const Input& in) {
      return raceStarted_ && kShift.padButton >= 0 && in.GetKeyUp(JoystickButton(kShift.padButton));
    };
  }
}

void DragHud::OnDisable() {
  SetMultitouch(false);
  // The callback holds a pointer to this HUD, so it has to be withdrawn before the HUD can go
  // away.
  if (CanvasInputModule* keys = UiKeys()) keys->keysOfTheRace = nullptr;
}

std::vector<SceneObject*> DragHud::InRaceElements() const {
  std::vector<SceneObject*> found;
  SceneObject* self = GameObject();
  if (!self) return found;
  // Paths are looked up afresh on each call, and one that leads nowhere is skipped.
  for (const std::string& path : inRaceElementPaths) {
    if (SceneObject* o = self->Find(path)) found.push_back(o);
  }
  return found;
}

Routine DragHud::FadeInRaceElements() {
  struct Fade {
    Ref<UiRect> rect;
    float from;
  };
  std::vector<Fade> fades;
  for (SceneObject* element : InRaceElements()) {
    // Each element fades from the alpha it has now. One starting at 0.2 stands at 0.2 + 0.8 * 0.5
    // = 0.6 halfway through.
    if (auto* rect = element->GetComponent<UiRect>()) fades.push_back({rect, rect->Alpha()});
    element->SetActive(true);
  }
  SetActive(timeRoot, true);
  float timer = 0;
  while (timer < inRaceElementsShowTime) {
    co_await NextFrame{};
    timer += static_cast<float>(Time::deltaTime());
    float share =
        inRaceElementsShowTime > 0 ? std::clamp(timer / inRaceElementsShowTime, 0.0f, 1.0f) : 1.0f;
    for (const Fade& fade : fades) {
      if (UiRect* r = fade.rect.get()) r->SetAlpha(fade.from + (1 - fade.from) * share);
    }
  }
  // A show time of zero (or less) shows them at once.
  for (const Fade& fade : fades) {
    if (UiRect* r = fade.rect.get()) r->SetAlpha(1);
  }
}

void DragHud::ToggleChromaHud() {
  if (SceneObject* o = chromaHud.get()) o->SetActive(!o->ActiveSelf());
}

void DragHud::ShowSmile(std::optional<wire::EmojiPackType> pack, SmileType type,
                        const std::vector<std::string>& frames) {
  OnSmile.Fire(pack, type, frames);
}

void DragHud::SetInGameEmojis(InRaceEmojis* emojis) {
  // Without this the previous emoji panel would go on sending its smiles through this HUD after
  // being replaced.
  if (InRaceEmojis* old = inGameEmojis_.get()) old->PlayerSmile.RemoveOwner(this);
  inGameEmojis_ = emojis;
  if (!emojis) return;
  emojis->PlayerSmile += {this, &DragHud::ShowSmile};
  emojis->Enable();
}

InRaceEmojis* DragHud::InGameEmojis() const {
  return inGameEmojis_.get();
}

void DragHud::DisableEmojis() {
  if (InRaceEmojis* emojis = inGameEmojis_.get()) emojis->SetEnabled(false);
}

void DragHud::SetAccelTutor(bool on) {
  // Switching off clears whichever ring animation is playing, the gear one included, and lets the
  // shift button come back at the next refresh.
  if (!on) {
    tutorialAnimation_.clear();
    gearButtonHidden_ = false;
    return;
  }
  gearButtonHidden_ = true;
  tutorialAnimation_ = kTutorialAcceleration;
  tutorialAge_ = 0;
}

void DragHud::SetGearUpTutor(bool on) {
  if (!on) {
    tutorialAnimation_.clear();
    return;
  }
  // The hand is switched on here together with the ring, but switching the tutor off stops the
  // ring alone; the hand has its own switch.
  SetGearTutorPointerEnabled(true);
  gearButtonHidden_ = false;
  tutorialAnimation_ = kTutorialGearUp;
  tutorialAge_ = 0;
}

void DragHud::SetPointer(bool& flag, bool on, DragHudHandsTutorial::Hand hand) {
  // Repeated calls with the same value must stop here, because ShowHand starts its fade from zero
  // each time.
  if (flag == on) return;
  flag = on;
  Input* input = Input::Current();
  // Hands point at touches; a keyboard or pad alone has its key hints instead.
  if (input && !input->MousePresent()) return;
  if (on)
    handsTutorial.ShowHand(hand);
  else
    handsTutorial.HideHand(hand);
}

void DragHud::SetAccelTutorPointerEnabled(bool on) {
  SetPointer(accelTutorPointer_, on, DragHudHandsTutorial::Hand::Accel);
}

void DragHud::SetGearTutorPointerEnabled(bool on) {
  SetPointer(gearTutorPointer_, on, DragHudHandsTutorial::Hand::Gear);
}

void DragHud::SetNitroTutorPointerEnabled(bool on) {
  SetPointer(nitroTutorPointer_, on, DragHudHandsTutorial::Hand::Nitro);
}

void DragHud::RefreshTutorial() {
  // Unscaled time keeps the hands and rings moving while the game's own time is slowed or stopped.
  const float dt = static_cast<float>(Time::unscaledDeltaTime());
  handsTutorial.Update(dt);
  tutorialAge_ += dt;
  // The rings pulse twice a second while their animation plays.
  for (auto [mark, name] :
       {std::pair{&tutorMarkAccel, kTutorialAcceleration}, {&tutorMarkGear, kTutorialGearUp}}) {
    const bool on = tutorialAnimation_ == name;
    SetActive(*mark, on);
    SceneObject* m = mark->get();
    if (!on || !m) continue;
    if (auto* r = m->GetComponent<UiRect>()) {
      // The phase swings between 0 and 1, which takes the ring's alpha from 0.35 to 1 and its
      // scale from 1 to 1.08.
      const float phase = 0.5f + 0.5f * std::sin(tutorialAge_ * 4.0f * 3.14159265f);
      r->SetAlpha(0.35f + 0.65f * phase);
      r->SetScale({1.0f + 0.08f * phase, 1.0f + 0.08f * phase});
    }
  }
  // Being active while meant to be hidden, or the reverse, makes the two flags equal; only then is
  // the button switched.
  if (SceneObject* shift = shiftButton.get(); shift && shift->ActiveSelf() == gearButtonHidden_)
    shift->SetActive(!gearButtonHidden_);
}

// --- tutorial hands ---

SceneObject* DragHudHandsTutorial::Pointer(Hand hand) const {
  switch (hand) {
    case Hand::Accel:
      return tutorPointerAccel.get();
    case Hand::Gear:
      return tutorPointerGear.get();
    case Hand::Nitro:
      return tutorPointerNitro.get();
  }
  return nullptr;
}

void DragHudHandsTutorial::Disable() {
  for (Hand hand : {Hand::Accel, Hand::Gear, Hand::Nitro}) {
    alpha_[static_cast<int>(hand)] = target_[static_cast<int>(hand)] = 0;
    Apply(hand);
  }
}

void DragHudHandsTutorial::ShowHand(Hand hand) {
  const int i = static_cast<int>(hand);
  alpha_[i] = 0;
  target_[i] = 1;
  Apply(hand);
}

void DragHudHandsTutorial::HideHand(Hand hand) {
  // Only the goal changes here. Update fades the hand from its present alpha, and Apply
  // deactivates the object once it reaches zero.
  target_[static_cast<int>(hand)] = 0;
}

void DragHudHandsTutorial::Update(float dt) {
  const float step = dt / kFadeSeconds;
  for (Hand hand : {Hand::Accel, Hand::Gear, Hand::Nitro}) {
    const int i = static_cast<int>(hand);
    if (alpha_[i] == target_[i]) continue;
    // The min and max stop the step exactly on the target. Without them the alpha would overshoot
    // and the equality test above might never hold.
    alpha_[i] = alpha_[i] < target_[i] ? std::min(target_[i], alpha_[i] + step)
                                       : std::max(target_[i], alpha_[i] - step);
    Apply(hand);
  }
}

void DragHudHandsTutorial::Apply(Hand hand) {
  SceneObject* pointer = Pointer(hand);
  if (!pointer) return;
  const int i = static_cast<int>(hand);
  // A hand stays on while it fades in or out, and goes once it has faded away.
  const bool visible = alpha_[i] > 0 || target_[i] > 0;
  if (pointer->ActiveSelf() != visible) pointer->SetActive(visible);
  if (auto* r = pointer->GetComponent<UiRect>()) r->SetAlpha(alpha_[i]);
}

void DragHud::PressAccelerator() {
  // Touch, keys and trigger share one accelerator, and the race hears only the first press and the
  // last release. Touching the pedal while W is held raises nothing, and neither does letting go
  // of the pedal before W.
  if (pointerHeld_) return;
  pointerHeld_ = true;
  if (!keyHeld_ && !padHeld_) OnAcceleratorDown.Fire();
}

void DragHud::ReleaseAccelerator() {
  if (!pointerHeld_) return;
  pointerHeld_ = false;
  if (!keyHeld_ && !padHeld_) OnAcceleratorUp.Fire();
}

void DragHud::PressGear() {
  // Like the button, the keys and the pad shift only while the gear-up is usable: not before
  // the start, at the top gear or after the engine gave out.
  if (gearUpUsable_) OnGear.Fire();
}

void DragHud::PressNitro() {
  if (!nitroUsable_) return;
  // The shot is used up before the event goes out, so a second press, even one made from a
  // handler, does nothing. StartRace is what makes it usable.
  nitroUsable_ = false;
  nitroLeft_ = hasNitro_ ? 1.0f : 0.0f;
  OnNitro.Fire();
  // The career funnel hears of the press; a HUD without a player has nobody to report.
  if (!DependencyInjector::Has<Settings>()) return;
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (profile && profile->Career) {
    RaceFunnelAnalytics::SendNitroPressed(profile->Career->CurrentStageNr() + 1,
                                          profile->Career->CurrentRaceNr() + 1);
  }
}

void DragHud::PressLaunch() {
  if (launchUsable_) OnLaunch.Fire();
}

void DragHud::PressCheat() {
  if (cheatEnabled_) OnCheat.Fire();
}

void DragHud::Update() {
  ReadKeysAndPad();
  if (nitroLeft_ > 0) {
    // nitroLeft_ is the share of the shot remaining, from 1 down to 0, so the speed acts as shares
    // per second: at 0.5 the shot would last two seconds.
    nitroLeft_ = std::max(0.0f, nitroLeft_ - NitroSpeed() * static_cast<float>(Time::deltaTime()));
  }
  if (!message_.empty() && !stickyMessage_) {
    messageAge_ += static_cast<float>(Time::deltaTime());
    if (messageAge_ > kMessageSeconds) message_.clear();
  }
  // "GO" flashes for a moment as the cars leave; it does not stay over the race.
  if (countdown_ == "Countdown-GO") {
    goAge_ += static_cast<float>(Time::deltaTime());
    if (goAge_ > kGoSeconds) countdown_.clear();
  }
}

void DragHud::ReadKeysAndPad() {
  Input* input = Input::Current();
  if (!input) return;
  // The accelerator is held while any of its keys, the trigger or the on-screen pedal is.
  bool key = input->GetKey(kGas.key) || input->GetKey(kGas.alternative);
  bool pad = input->GetAxis("JoystickRightTrigger") > 0.5f;
  // The pointer's state is the same on both sides of the comparison, so this method raises events
  // for keys and trigger alone; the pointer's own are raised by PressAccelerator and
  // ReleaseAccelerator.
  bool wasHeld = keyHeld_ || padHeld_ || pointerHeld_;
  keyHeld_ = key;
  padHeld_ = pad;
  bool held = keyHeld_ || padHeld_ || pointerHeld_;
  if (held && !wasHeld) OnAcceleratorDown.Fire();
  if (!held && wasHeld) OnAcceleratorUp.Fire();
  if (Down(*input, kShift)) PressGear();
  if (Down(*input, kNitro)) PressNitro();
  if (Down(*input, kLaunch)) PressLaunch();
  if (cheatEnabled_ && Down(*input, kCheat)) PressCheat();
  if (RaceRules::kDevelopmentBuild && input->GetKeyDown(kChromaHudKey)) ToggleChromaHud();
  // An unplugged pad leaves its slot behind with no name.
  const auto& pads = input->JoystickNames();
  bool padPresent =
      std::any_of(pads.begin(), pads.end(), [](const std::string& n) { return !n.empty(); });
  // Labels are rewritten only when a pad comes or goes; keyHintsSet_ forces the first pass, when
  // nothing has been written yet.
  if (padPresent != padShown_ || !keyHintsSet_) {
    padShown_ = padPresent;
    RefreshKeyHints();
  }
}

void DragHud::RefreshKeyHints() {
  keyHintsSet_ = true;
  for (auto [button, binding] : {std::pair{&gasButton, &kGas},
                                 {&shiftButton, &kShift},
                                 {&nitroButton, &kNitro},
                                 {&launchButton, &kLaunch},
                                 {&cheatButton, &kCheat}}) {
    if (UiText* t = LabelOf(*button, "Key")) {
      t->SetText(padShown_ ? binding->padName : binding->keyName);
    }
  }
}

// Drawing is kept out of Update so that it shows the values as they stand after the frame's
// updates.
void DragHud::LateUpdate() {
  RefreshTutorial();
  RefreshView();
}

float DragHud::RpmAngle(float rpm) const {
  // With a 9000 scale, 4500 rpm gives a share of 0.5 and an angle of 360. The clamp holds the
  // needle on the dial beyond either end, and a scale not set yet leaves it at the start.
  float share = tachometerMaxRpm_ > 0 ? std::clamp(rpm / tachometerMaxRpm_, 0.0f, 1.0f) : 0.0f;
  return kDialStart + kDialSweep * share;
}

void DragHud::RefreshView() {
  SetText(timeText, raceTimeText_.empty() ? "00.000" : raceTimeText_);
  SetText(reactionText, reactionTimeText_.empty() ? "0.000" : reactionTimeText_);
  if (UiText* t = reactionText.get(); t && disqualified_ && t->Color() != kDisqualifiedColor)
    t->SetColor(kDisqualifiedColor);
  if (distanceText) {
    std::string name = DistanceUtils::GetSpriteName(distance_);
    static const std::pair<wire::Distance, const char*> kShort[] = {
        {wire::Distance::DISTANCE_1, "1"},         {wire::Distance::DISTANCE_1_2, "1/2"},
        {wire::Distance::DISTANCE_1_4, "1/4"},     {wire::Distance::DISTANCE_1_8, "1/8"},
        {wire::Distance::DISTANCE_1000FT, "1000"},
    };
    // A distance that is not in the table leaves the label as it was.
    for (const auto& [d, text] : kShort) {
      if (d == distance_) SetText(distanceText, text);
    }
  }
  // The remembered value is the unclamped one, so a car past the finish still causes a write when
  // its path changes, though the bar stays full.
  if (UiPlate* p = playerBar.get(); p && shownPlayer_ != playerPath_) {
    shownPlayer_ = playerPath_;
    p->SetFillAmount(std::clamp(playerPath_, 0.0f, 1.0f));
  }
  if (UiPlate* p = opponentBar.get(); p && shownOpponent_ != opponentPath_) {
    shownOpponent_ = opponentPath_;
    p->SetFillAmount(std::clamp(opponentPath_, 0.0f, 1.0f));
  }
  SetActive(opponentPath, opponentPathEnabled_);
  if (UiPlate* p = playerBar.get()) {
    // The bar's parent is switched rather than the bar, so whatever else stands under that parent
    // goes with it.
    if (SceneObject* bar = p->GameObject() ? p->GameObject()->Parent() : nullptr)
      SetActive(bar, playerPathEnabled_);
  }
  if (SceneObject* lamp = tractionLamp.get()) {
    if (auto* r = lamp->GetComponent<UiRect>()) {
      float alpha = tractionControl_ ? 1.0f : 0.1f;
      if (r->Alpha() != alpha) r->SetAlpha(alpha);
    }
  }
  SetActive(rainLamp, surface_ == wire::Surface::WET_ASPHALT);
  // shownMessage_ holds nothing until the first pass, so that pass always runs and hides the empty
  // banner's plate.
  if (!shownMessage_ || message_ != *shownMessage_) {
    shownMessage_ = message_;
    SetText(messageText, message_.empty() ? std::string() : Localize(message_));
    if (UiText* t = messageText.get()) {
      t->SetColor(MessageColor(message_));
      if (SceneObject* o = t->GameObject()) {
        if (SceneObject* plate = o->Parent()) SetActive(plate, !message_.empty());
      }
    }
  }
  // The part after the dash is what gets shown: "Countdown-3" gives "3", while "GO" is replaced by
  // its localized word.
  std::string count = countdown_.empty() ? "" : countdown_.substr(countdown_.find('-') + 1);
  SetText(countdownText, count == "GO" ? Localize("hudGo") : count);
  SetActive(semaphore, semaphoreShown_);
  if (SceneObject* lights = semaphoreLights.get()) {
    // Lights come on from the left as the fraction grows; the last one is the green light.
    int lit =
        static_cast<int>(std::round(semaphoreFraction_ * 3)) + (semaphoreFraction_ > 0 ? 1 : 0);
    // A fraction of 0 lights none, 0.1 one, 1/3 two, 2/3 three and 1 four. Because of the rounding
    // the green light, index 3, already comes on from 5/6. A disqualification turns them all to
    // the over-rev fill, whatever the fraction.
    int i = 0;
    for (const auto& child : lights->Children()) {
      if (auto* plate = child->GetComponent<UiPlate>()) {
        std::string fill = disqualified_ ? "grade_overrev"
                           : i < lit     ? (i == 3 ? "grade_perfect" : "grade_good")
                                         : "plate_hi";
        plate->SetFill(fill);
      }
      ++i;
    }
  }
  RefreshTachometer();
  RefreshButtons();
}

void DragHud::BuildDigits() {
  SceneObject* parent = digits.get();
  // This runs every frame, so the figures are rebuilt only when the number of thousands on the
  // scale changes. A scale of 9000 gives the ten figures 0 to 9.
  int n = static_cast<int>(tachometerMaxRpm_ / 1000);
  if (!parent || n == digitsFor_) return;
  digitsFor_ = n;
  TransformExtensions::DestroyEachChild(parent);
  auto* rect = parent->GetComponent<UiRect>();
  if (!rect) return;
  // One figure per thousand rpm around the dial, the red zone's in the over-rev colour.
  float redFrom = -redZoneX_ / 20 * tachometerMaxRpm_;
  for (int i = 0; i <= n; ++i) {
    auto o = SceneObject::Create("Digit" + std::to_string(i), parent);
    auto r = o->AddComponent<UiRect>();
    float a = glm::radians(RpmAngle(static_cast<float>(i * 1000)));
    r->SetAnchor(Anchor::center);
    r->SetSize({60, 44});
    // Angles run clockwise from the top and canvas y grows downwards, hence sine and minus cosine.
    // At 360 degrees the offset is (0, -190), right above the centre.
    r->SetPos(glm::vec2(std::sin(a), -std::cos(a)) * 190.0f);
    auto t = o->AddComponent<UiText>();
    t->SetType("value");
    t->SetColor(static_cast<float>(i * 1000) >= redFrom ? kOverRev : UiColor(0xFFFFFFFF));
    t->SetText(std::to_string(i));
  }
}

void DragHud::RefreshTachometer() {
  BuildDigits();
  if (UiArc* band = rpmBand.get()) {
    float sweep = RpmAngle(rpm_) - kDialStart;
    if (band->Sweep() != sweep) band->SetSweep(sweep);
  }
  if (UiArc* window = rpmWindow.get()) {
    if (SceneObject* o = window->GameObject(); o && o->ActiveSelf() != optimalMarkShown_)
      o->SetActive(optimalMarkShown_);
    // The optimal rpm is the window's upper edge, not its middle: 7000 with a size of 500 marks
    // 6500 to 7000.
    float from = RpmAngle(optimalRpm_ - optimalRpmSize_);
    float to = RpmAngle(optimalRpm_);
    window->SetStart(from);
    // At least one degree is drawn, so a very narrow window can still be seen.
    window->SetSweep(std::max(1.0f, to - from));
  }
  if (UiArc* red = redZone.get()) {
    // This undoes the scaling in SetRevLimiter and gives back the rpm where the red begins. For
    // 7500 on a 9000 scale the arc starts at about 433 degrees and sweeps the remaining 37.
    float from = RpmAngle(-redZoneX_ / 20 * tachometerMaxRpm_);
    red->SetStart(from);
    red->SetSweep(std::max(0.0f, kDialStart + kDialSweep - from));
  }
  if (UiLine* line = needle.get()) {
    if (auto* r = line->GameObject()->GetComponent<UiRect>()) {
      glm::vec2 size{r->LocalRect().Width(), r->LocalRect().Height()};
      glm::vec2 c = size * 0.5f;
      float a = glm::radians(RpmAngle(rpm_));
      float len = size.x * 0.5f - 24;
      glm::vec2 tip = c + glm::vec2(std::sin(a), -std::cos(a)) * len;
      // The needle is drawn only from 62% of its length outwards, which leaves the middle of the
      // dial free for other readouts.
      glm::vec2 base = c + glm::vec2(std::sin(a), -std::cos(a)) * (len * 0.62f);
      line->SetPoints({base, tip});
    }
  }
  int rpm = static_cast<int>(rpm_);
  // Text and lamp colours follow the whole rpm, so they are renewed only when it changes.
  // SetRevLimiter sets shownRpm_ to -1 to force a pass, as a change to or from an electric car
  // changes the header as well.
  if (rpm != shownRpm_) {
    shownRpm_ = rpm;
    // The header is looked up once per key and language, not at every rpm shown.
    std::string key = GetRpmHeaderLocalization();
    int language = static_cast<int>(Localization::Language());
    if (key != rpmHeaderKey_ || language != rpmHeaderLanguage_) {
      rpmHeaderKey_ = key;
      rpmHeaderLanguage_ = language;
      rpmHeader_ = Localize(key);
    }
    SetText(rpmText, std::to_string(rpm) + " " + rpmHeader_);
    for (UiPlate* lamp : {gradeLamp.get(), gradeLampMini.get()}) {
      if (lamp) lamp->SetColor(GradeColor(RpmGrade()));
    }
    if (UiArc* window = rpmWindow.get()) {
      window->SetColor(RpmGrade() == Grade::PERFECT ? kPerfect : UiColor(0x00FF0099));
    }
  }
  if (speedFigure_ != shownSpeed_) {
    shownSpeed_ = speedFigure_;
    SetText(speedText, std::to_string(std::max(0, speedFigure_)));
  }
}

void DragHud::RefreshButtons() {
  // Gear and gear count are packed into one number, so a change in either redraws the marks:
  // second gear of six is 206.
  if (SceneObject* g = gears.get(); g && shownGear_ != gear_ * 100 + gearsCount_) {
    shownGear_ = gear_ * 100 + gearsCount_;
    for (const auto& child : g->Children()) {
      // Marks are named "Gear" and their number.
      int i = std::atoi(child->Name().c_str() + std::min<size_t>(4, child->Name().size()));
      // A mark called "Gear3" gives 3, and a name of four characters or fewer gives 0. While the
      // number of gears is unknown every mark is shown.
      child->SetActive(gearsCount_ <= 0 || i <= gearsCount_);
      if (auto* plate = child->GetComponent<UiPlate>()) {
        plate->SetFill(i == gear_ ? "selected" : "ink@0.78");
      }
      if (SceneObject* label = child->Find("Label")) {
        if (auto* t = label->GetComponent<UiText>())
          t->SetColor(i == gear_ ? 0x07081AFF : 0xBCC3EEFF);
      }
    }
  }
  // Sets a control's look only; whether a press counts is decided by the flags in the Press
  // methods. The style is changed just when the state differs, as this runs every frame.
  auto usable = [](const Ref<SceneObject>& button, bool on, const char* onState) {
    SceneObject* b = button.get();
    auto* styled = b ? b->GetComponent<UiStyled>() : nullptr;
    std::string state = on ? onState : "disabled";
    if (styled && styled->State() != state) {
      styled->SetState(state);
      // The key hint reads on the lime of a go control.
      if (UiText* key = LabelOf(button, "Key")) {
        key->SetColor(state == "shift" ? UiColor(0x07081AFF) : UiColor(0xBCC3EEFF));
      }
    }
  };
  // Before the start the pedal looks usable so that the player can rev on the line; afterwards
  // acceleratorUsable_ decides, and StartRace clears it.
  usable(gasButton, acceleratorUsable_ || !raceStarted_, "");
  // The shift control lights only where a shift pays: in the window or the good band below it.
  // Elsewhere it stays usable, unlit, so that its light tells the player when to shift.
  const Grade grade = RpmGrade();
  const bool shiftNow = grade == Grade::GOOD || grade == Grade::PERFECT;
  usable(shiftButton, gearUpUsable_, shiftNow ? "shift" : "");
  usable(nitroButton, nitroUsable_, "nitro");
  SetActive(nitroButton, hasNitro_);
  // The shot drains along the nitro button while it burns.
  if (SceneObject* b = nitroButton.get()) {
    if (SceneObject* charge = b->Find("Charge")) {
      charge->SetActive(nitroLeft_ > 0);
      if (auto* plate = charge->GetComponent<UiPlate>()) plate->SetFillAmount(nitroLeft_);
    }
  }
  SetActive(launchButton, launchEnabled_);
  SetActive(cheatButton, cheatEnabled_);
  usable(launchButton, launchUsable_, "");
}

void DragHud::Show() {
  if (SceneObject* o = GameObject()) o->SetActive(true);
}

void DragHud::Hide() {
  if (SceneObject* o = GameObject()) o->SetActive(false);
}

bool DragHud::Shown() const {
  SceneObject* o = GameObject();
  return o && o->ActiveInHierarchy();
}

void DragHud::SetRevLimiter(float revLimiter, float stockRevLimiter, float idleRpm, bool electric) {
  // Adding 0.4 before the floor rounds up from .6: 7800 gives 8 and 7500 gives 7. A car that is
  // not electric gets one more thousand, so 7800 leads to a scale of 9000.
  int n = std::clamp(static_cast<int>(std::floor(revLimiter / 1000 + 0.4f)), 0, 12);
  if (!electric) ++n;
  electric_ = electric;
  shownRpm_ = -1;
  tachometerMaxRpm_ = static_cast<float>(n * 1000);
  // The red zone is kept as an offset from 0 to -20 across the scale. A start at 7500 of 9000
  // becomes about -16.7, and the tachometer and its figures turn it back into rpm, so both places
  // must change together with this one.
  redZoneX_ = GetStockRevLimiter(stockRevLimiter, idleRpm, electric) / tachometerMaxRpm_ * -20;
}

float DragHud::GetStockRevLimiter(float stock, float idleRpm, bool electric) {
  // The red begins 100 rpm below the stock limiter, and for an electric car lower still by its
  // idle rpm: 7600 gives 7500, or 7000 with an electric idle of 500.
  return stock - 100 - (electric ? idleRpm : 0);
}

void DragHud::SetOptimalRpm(float rpm, float size) {
  optimalRpm_ = rpm;
  optimalRpmSize_ = size;
}

void DragHud::SetRpm(float rpm) {
  rpm_ = rpm;
}

Grade DragHud::RpmGrade() const {
  return StatisticsUtils::CalculateRpmGrade(rpm_, optimalRpm_, optimalRpmSize_);
}

void DragHud::SetSpeed(float speed) {
  // The ceiling decides whether the figure changes; the figure itself is the whole speed.
  int ceiling = static_cast<int>(std::ceil(speed));
  // From 99.2 to 100.0 the ceiling stays at 100 and the figure at 99; at 100.1 the ceiling becomes
  // 101 and the figure 100.
  if (ceiling == currentSpeed_) return;
  currentSpeed_ = ceiling;
  speedFigure_ = static_cast<int>(std::trunc(speed));
}

void DragHud::SetGear(int gear) {
  // Setting the same gear again must not post another grade message.
  if (gear == gear_) return;
  gear_ = gear;
  if (gearsCount_ > 0 && gear_ >= gearsCount_) gearUpUsable_ = false;
  // The grade comes from the rpm last given to SetRpm, so the new gear has to be set before the
  // rpm drops to its value after the shift. Otherwise the shift would be judged by the wrong rpm.
  PlayGradeMessage("EarlyShift", "GoodShift", "PerfectShift", "OverRev");
}

void DragHud::StartRace(int launchAndShiftPointCount) {
  raceStarted_ = true;
  // The car launches in first gear: its mark lights up with the start, without a message.
  if (gear_ < 1) gear_ = 1;
  // This is a copy of the moment: SetNitroTime called later shows the button but does not make it
  // usable.
  nitroUsable_ = hasNitro_;
  gearUpUsable_ = true;
  acceleratorUsable_ = false;
  launchUsable_ = false;
  SetSemaphoreEnabled(false);
  // The launch is graded like a shift, by the rpm held at this moment. A launch that is too early
  // passes without a message, hence the null.
  PlayGradeMessage(nullptr, "GoodLaunch", "PerfectLaunch", "OverRev");
  // A car with no shift points past the launch has no window to aim for.
  optimalMarkShown_ = launchAndShiftPointCount > 1;
  if (SceneObject* o = GameObject(); o && o->ActiveInHierarchy()) {
    StartRoutine(FadeInRaceElements());
  } else {
    // A HUD that is not shown has nothing to fade: the elements are simply there.
    for (SceneObject* element : InRaceElements()) {
      element->SetActive(true);
      if (auto* rect = element->GetComponent<UiRect>()) rect->SetAlpha(1);
    }
    SetActive(timeRoot, true);
  }
}

void DragHud::SetNitroTime(float seconds) {
  // Zero or a negative time means a car without nitro, and its button is hidden altogether.
  hasNitro_ = seconds > 0;
  nitroTime_ = hasNitro_ ? seconds : 0;
}

void DragHud::SetRaceTime(float seconds) {
  raceTimeText_ = RaceTimeDigits(seconds);
}

void DragHud::SetReactionTime(float seconds) {
  reactionTimeText_ = Format("{0:0.000}", seconds);
}

void DragHud::SetSemaphoreEnabled(bool on) {
  // A second request to hide during the fade is ignored; it would otherwise start the fade over.
  if (!on && semaphoreShown_ && semaphoreHiding_) return;
  // The new number cancels a fade still running, so that it cannot switch off lights that have
  // just been turned on again.
  ++semaphoreRun_;
  semaphoreHiding_ = false;
  SceneObject* self = GameObject();
  // With nothing to fade, or with the HUD itself inactive, the state changes at once and the alpha
  // is put back to full.
  if (on || !semaphoreShown_ || !self || !self->ActiveInHierarchy()) {
    semaphoreShown_ = on;
    SetSemaphoreAlpha(1);
    return;
  }
  semaphoreHiding_ = true;
  StartRoutine(FadeOutSemaphore(semaphoreRun_));
}

Routine DragHud::FadeOutSemaphore(int run) {
  float timer = 0;
  while (timer < kSemaphoreHideSeconds) {
    co_await NextFrame{};
    if (run != semaphoreRun_) co_return;
    timer += static_cast<float>(Time::deltaTime());
    SetSemaphoreAlpha(1 - std::clamp(timer / kSemaphoreHideSeconds, 0.0f, 1.0f));
  }
  semaphoreHiding_ = false;
  semaphoreShown_ = false;
  // The object is switched off here and not left to the next refresh, because the alpha returns to
  // 1 on the next line and the lights could flash up again.
  SetActive(semaphore, false);
  SetSemaphoreAlpha(1);
}

void DragHud::SetSemaphoreAlpha(float alpha) {
  SceneObject* lights = semaphore.get();
  auto* rect = lights ? lights->GetComponent<UiRect>() : nullptr;
  if (rect && rect->Alpha() != alpha) rect->SetAlpha(alpha);
}

void DragHud::ActivateSemaphore() {
  // Launching by button belongs to the start lights; with the plain countdown the button stays
  // unusable.
  if (semaphoreShown_) launchUsable_ = true;
}

void DragHud::ActivateSemaphoreLight(float fraction) {
  semaphoreFraction_ = fraction;
  // The comparison is exact, so the caller has to pass precisely 1 for the green light; 0.999
  // lights the lamp but raises no event. Each further call with 1 raises it again.
  if (fraction == 1.0f) OnGreenSemaphoreLight.Fire();
}

void DragHud::PlayCoundownNumber(int n) {
  // The lights and the countdown figures exclude each other: while the lights are shown, their
  // fade included, no figure appears.
  if (!semaphoreShown_) countdown_ = "Countdown-" + std::to_string(n);
}

void DragHud::PlayCoundownGo() {
  if (!semaphoreShown_) countdown_ = "Countdown-GO";
  // Update counts the age from here and clears the word when its time is over.
  goAge_ = 0;
}

void DragHud::StopCoundown() {
  countdown_.clear();
}

void DragHud::Disqualify() {
  // The flag outlives the message: RefreshView uses it to colour the reaction time and the start
  // lights.
  disqualified_ = true;
  ShowMessage("Disqualified");
}

void DragHud::EngineBlown() {
  ShowMessage("EngineBlown");
  // PressGear and PressNitro check these flags, so this stops both controls for every input source
  // and also greys out their buttons.
  gearUpUsable_ = nitroUsable_ = false;
}

void DragHud::EngineStalled() {
  ShowMessage("EngineStalled");
  gearUpUsable_ = nitroUsable_ = false;
}

void DragHud::PlayerFinished() {
  SetActive(timeRoot, false);
}

void DragHud::SetWaitingForOpponent(bool waiting) {
  waitingForOpponent_ = waiting;
  if (waiting) {
    ShowMessage("WaitingOpponent");
    // ShowMessage clears the sticky flag, so it has to be set after that call, here and in
    // OpponentDisconnected.
    stickyMessage_ = true;
  } else if (message_ == "WaitingOpponent") {
    // Only the waiting message is removed; one that has replaced it in the meantime is left to run
    // its time.
    message_.clear();
    stickyMessage_ = false;
  }
}

void DragHud::OpponentDisconnected() {
  // Waiting ends first, so its sticky message does not stay up when an opponent marked as crashed
  // makes the next line return.
  SetWaitingForOpponent(false);
  if (opponentCrashed_) return;
  ShowMessage("OpponentDisconnected");
  stickyMessage_ = true;
}

void DragHud::PlayGradeMessage(const char* early, const char* good, const char* perfect,
                               const char* overrev) {
  const char* text = nullptr;
  switch (RpmGrade()) {
    case Grade::EARLY:
      text = early;
      break;
    case Grade::GOOD:
      text = good;
      break;
    case Grade::PERFECT:
      text = perfect;
      break;
    case Grade::OVERREV:
      text = overrev;
      break;
  }
  // A null text means that this grade has nothing to say, and a message already showing is then
  // kept.
  if (text) ShowMessage(text);
}

void DragHud::ShowMessage(std::string key) {
  // There is no queue: a new message replaces the old one at once, starts its time afresh and is
  // not sticky unless the caller makes it so.
  message_ = std::move(key);
  messageAge_ = 0;
  stickyMessage_ = false;
}

void DragHudButton::Down() {
  SceneObject* o = GameObject();
  // The HUD is looked up among the parents at each press, so the button needs no reference of its
  // own but has to stand below the HUD. An action that matches none of the names does nothing.
  DragHud* hud = o ? o->GetComponentInParent<DragHud>() : nullptr;
  if (!hud) return;
  if (action == "gas") hud->PressAccelerator();
  if (action == "shift") hud->PressGear();
  if (action == "nitro") hud->PressNitro();
  if (action == "launch") hud->PressLaunch();
  if (action == "cheat") hud->PressCheat();
}

void DragHudButton::Up() {
  SceneObject* o = GameObject();
  DragHud* hud = o ? o->GetComponentInParent<DragHud>() : nullptr;
  // Only the accelerator is held down; the other controls act on the press and ignore the release.
  if (hud && action == "gas") hud->ReleaseAccelerator();
}

std::string DragHud::GetRpmHeaderLocalization() const {
  return electric_ ? ElectricCarRpmLocalizationKey : CommonCarRpmLocalizationKey;
}
