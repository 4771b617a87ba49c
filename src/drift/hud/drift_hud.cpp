/*
 * Runs the race HUD for a single race, a real-time match, the tutorial and a replay. One of the
 * Init methods supplies the car, timer and tracker, or for a replay its tick models; Show and Hide
 * then only set a target alpha. LateUpdate does the frame's work: it fades the HUD, reads the
 * pause and camera keys, follows the input device, shows the opponent's score and finally
 * refreshes the car's figures. A replay hides the main panels and hands over to its own overlay,
 * while the tutorial adds an overlay that decides which parts are visible.
 */
#include "drift/hud/drift_hud.h"

#include "drift/race/drift_tick_models.h"
#include "engine/runtime/optional_reference.h"
#include "wire/DriftTickData.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "car_scene/car_drift_race.h"
#include "car_scene/physics/physics_car.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "drift/controls/hud_controls_builder.h"
#include "drift/hud/hud_player_score.h"
#include "drift/hud/hud_replay.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_input_collector.h"
#include "drift/race/drift_race_environment.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/input/input.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/vehicle.h"
#include "ui/text/localization.h"

REFLECT(DriftHud, Component, OPTIONAL(opponentRealtimeRoot), OPTIONAL(waitingForOpponent),
        OPTIONAL(opponentDisconnected), OPTIONAL(opponentName), OPTIONAL(opponentScore),
        OPTIONAL(controlsBuilder), OPTIONAL(playerScore), OPTIONAL(speedOutline), FIELD(hudRoot),
        FIELD(tahometerRoot), FIELD(timePanelRoot), FIELD(playerTotalScoreRoot), FIELD(countdown),
        FIELD(pauseBtn), FIELD(cameraBtn), FIELD(speedText), FIELD(speedUnits), FIELD(gearText),
        FIELD(timeMinutes), FIELD(timeSeconds), FIELD(countdownText), FIELD(controlsHint),
        FIELD(gearFill), FIELD(driftIndicator));
REFLECT(DriftHudButton, Component, FIELD(action), METHOD(Click));

namespace {
// About 0.18, the alpha of the lamp and the speed figure below the drift speed.
constexpr float kDim = 47.0f / 255.0f;
}  // namespace

// UpdateCar uses all three without a check of its own, so LateUpdate tests this each frame before
// calling it.
bool HudSinglePlayerData::IsValid() const {
  return Car.get() && RaceTimer.get() && RaceTracker;
}

void DriftHud::SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void DriftHud::SetActive(const Ref<SceneObject>& o, bool active) {
  if (SceneObject* s = o.get()) s->SetActive(active);
}

void DriftHud::Awake() {
  SetActive(opponentRealtimeRoot, false);
  SetActive(waitingForOpponent, false);
  SetActive(opponentDisconnected, false);
  SetActive(pauseBtn, false);
  SetActive(countdown, false);
  // A HUD whose template names no score panel gets one here, ahead of the Init methods that pass
  // it the race data.
  if (!playerScore.get()) playerScore = GameObject()->AddComponent<HudPlayerScore>().get();
  gear_ = "0";
  SetText(gearText, gear_);
  SetText(speedUnits, Options::IsMetric() ? "km/h" : "mp/h");
  // Starts fully transparent; the HUD appears through Show or ShowImmediate.
  if (UiRect* r = GameObject()->GetComponent<UiRect>()) r->SetAlpha(0);
  SetDevice("Keyboard");
}

void DriftHud::SetDevice(const std::string& device) {
  // LateUpdate calls this every frame, so an unchanged device returns before any work.
  if (device == device_) return;
  device_ = device;
  RefreshControlsHint();
}

// Builds the text key from the device and the hidden buttons, the camera part first: a gamepad
// with only the camera hidden gives "hudDriftPadNoCamera", a keyboard with both hidden
// "hudDriftKeysNoCameraNoPause". Each combination needs its own localized text, and code that
// shows or hides either button has to call this afterwards.
void DriftHud::RefreshControlsHint() {
  const bool camera = cameraBtn && cameraBtn->ActiveSelf();
  const bool pause = pauseBtn && pauseBtn->ActiveSelf();
  std::string key = device_ == "Gamepad" ? "hudDriftPad" : "hudDriftKeys";
  if (!camera) key += "NoCamera";
  if (!pause) key += "NoPause";
  if (key == hintKey_) return;
  hintKey_ = key;
  SetText(controlsHint, Localize(key));
}

void DriftHud::SetInputCollector(DriftInputCollector* input) {
  input_ = input;
  if (HudControlsBuilder* b = controlsBuilder.get()) {
    // The builder gets the collector before its Init runs.
    b->SetInputCollector(input);
    b->Init();
  }
}

DriftInputCollector* DriftHud::InputCollector() const {
  return input_.get();
}

void DriftHud::InitSinglePlayer(const HudSinglePlayerData& data, int raceSeconds) {
  Log::Assert(data.IsValid());
  data_ = data;
  if (HudPlayerScore* score = playerScore.get()) score->Init(data);
  // For 90 seconds this is "1:30.0", and the two labels read "1" and "30.0". They keep the full
  // race time until the tracker starts scoring, when UpdateCar takes over.
  time_ = Format("{0}:{1:00}.0", raceSeconds / 60, raceSeconds % 60);
  SetText(timeMinutes, Format("{0}", raceSeconds / 60));
  SetText(timeSeconds, Format("{0:00}.0", raceSeconds % 60));
}

void DriftHud::InitRealtime(const HudSinglePlayerData& data, const IDriftTickModel* player,
                            const IDriftTickModel* opponent, const std::string& name,
                            int raceSeconds) {
  InitSinglePlayer(data, raceSeconds);
  playerTicks_ = player;
  opponentTicks_ = opponent;
  // No shown score yet: -1 differs from a total of 0, so the next LateUpdate writes the label even
  // then.
  opponentShown_ = -1;
  SetActive(opponentRealtimeRoot, true);
  SetText(opponentName, name);
  SetText(opponentScore, "0");
  if (HudPlayerScore* score = playerScore.get()) score->InjectRealtimeOpponent(player, opponent);
}

HudReplay* DriftHud::InitReplay(DriftRaceTimer* timer, const IDriftTickModel* player,
                                const IDriftTickModel* opponent, const std::string& name,
                                int raceSeconds) {
  // From here on LateUpdate skips the keys and the car's figures, and Show no longer brings up the
  // controls. No method here sets it back.
  replayMode_ = true;
  for (const Ref<SceneObject>* o :
       {&tahometerRoot, &timePanelRoot, &playerTotalScoreRoot, &pauseBtn, &cameraBtn,
        &opponentRealtimeRoot, &waitingForOpponent, &opponentDisconnected})
    SetActive(*o, false);
  if (HudPlayerScore* score = playerScore.get()) score->ActivateScore(false);
  SetActive(controlsRoot(), false);
  if (HudControlsBuilder* b = controlsBuilder.get()) b->GameObject()->SetActive(false);
  // The main panels are already hidden when this returns null, so the caller is left with an empty
  // HUD and no replay overlay.
  if (!GameObject()->GetComponent<UiRect>() || !Resources::Exists("HUD/Element-ReplayHud.yaml"))
    return nullptr;
  // A second call reuses the overlay and just initialises it again with the new data.
  if (!replay_.get()) {
    Ptr<SceneObject> object =
        Resources::LoadTemplate("HUD/Element-ReplayHud")->Instantiate(GameObject());
    object->SetName("ReplayHud");
    replay_ = object->GetComponent<HudReplay>();
  }
  HudReplay* replay = replay_.get();
  if (!replay) return nullptr;
  replay->GameObject()->SetActive(true);
  replay->Init(timer, player, opponent, name, raceSeconds);
  return replay;
}

HudReplay* DriftHud::Replay() const {
  return replay_.get();
}

void DriftHud::ShowWaitingMessage() {
  SetActive(waitingForOpponent, true);
}

void DriftHud::OpponentDisconnected() {
  // Shown once the HUD has faded in, not while it is still appearing.
  disconnectPending_ = true;
}

void DriftHud::ShowDisconnectedMessage() {
  if (opponentRealtimeRoot && opponentRealtimeRoot->ActiveInHierarchy())
    SetActive(waitingForOpponent, false);
  SetActive(opponentDisconnected, true);
}

HudTutorial* DriftHud::InitTutorial(const HudSinglePlayerData& data, int raceSeconds) {
  InitSinglePlayer(data, raceSeconds);
  // A repeated call renews the race data above but keeps the overlay and its callbacks.
  if (tutorial_) return tutorial_.get();
  SceneObject* self = GameObject();
  SceneObject* parent = self ? self->Parent() : nullptr;
  // The overlay goes under the HUD's parent, beside the HUD, so it does not fade with it and is
  // not removed with it; OnDestroy does that.
  if (!parent || !Resources::Exists("HUD/Element-DriftTutorialHud.yaml")) return nullptr;
  Ptr<SceneObject> overlay =
      Resources::LoadTemplate("HUD/Element-DriftTutorialHud")->Instantiate(parent);
  overlay->SetName("DriftTutorialHud");
  tutorial_ = overlay->GetComponent<HudTutorial>();
  // A message shows the controls only while the step lets the player drive.
  if (HudTutorial* t = tutorial_.get()) {
    t->OnMessageShown = {
        {this, [this](bool controls) { ActivatePartsForTutor(false, false, false, controls); }}};
    t->OnPause = {{this, &DriftHud::PressPause}};
  }
  SetActive(controlsRoot(), true);
  return tutorial_.get();
}

HudTutorial* DriftHud::Tutorial() const {
  return tutorial_.get();
}

void DriftHud::ActivatePartsForTutor(bool tachometer, bool score, bool total, bool controls) {
  SetActive(cameraBtn, false);
  SetActive(timePanelRoot, false);
  // The pause is the tutorial's way out to the lobby, so it shows in every build.
  SetActive(pauseBtn, true);
  SetActive(tahometerRoot, tachometer);
  SetActive(playerTotalScoreRoot, total);
  if (HudPlayerScore* panel = playerScore.get()) panel->ActivateScore(score);
  SetActive(controlsRoot(), controls);
  if (HudControlsBuilder* b = controlsBuilder.get()) b->GameObject()->SetActive(controls);
  // Comes last, because the hint's text depends on the button states set above.
  RefreshControlsHint();
}

void DriftHud::HighlightTutorControls(const std::vector<wire::DriftHudControl>& kinds,
                                      bool highlight, Callback<> onPointerDown) {
  HudTutorial* t = tutorial_.get();
  // Without a tutorial overlay the call does nothing, and onPointerDown is dropped unfired.
  if (!t) return;
  // The controls are made visible before their rectangles are collected for the highlight.
  ActivatePartsForTutor(false, true, false, true);
  std::vector<Ref<UiRect>> rects;
  if (HudControlsBuilder* b = controlsBuilder.get())
    for (UiRect* r : b->CollectRects(kinds, highlight)) rects.emplace_back(r);
  // The panel with the key hint is highlighted along with the on-screen controls, or alone when
  // there is no builder.
  if (UiRect* r = ControlsRect()) rects.push_back(r);
  t->HighlightRect(rects, std::move(onPointerDown));
}

void DriftHud::HighlightTutorPlayerScore() {
  HudTutorial* t = tutorial_.get();
  if (!t) return;
  ActivatePartsForTutor(false, true, false, false);
  // The prompt may come between drifts, when the panel is away: it is held up to be seen.
  if (HudPlayerScore* score = playerScore.get()) score->HoldScoreInSight();
  t->HighlightRect({ScoreRect()});
}

void DriftHud::HighlightTutorTotalScore() {
  HudTutorial* t = tutorial_.get();
  if (!t) return;
  ActivatePartsForTutor(false, false, true, false);
  t->HighlightRect({TotalScoreRect()});
}

void DriftHud::InjectPlayerScoreFormat(std::string format) {
  if (HudPlayerScore* score = playerScore.get())
    score->InjectOverrideTotalScoreFormat(std::move(format));
}

UiRect* DriftHud::ScoreRect() const {
  HudPlayerScore* score = playerScore.get();
  return score ? score->ScoreRect() : nullptr;
}

UiRect* DriftHud::TotalScoreRect() const {
  HudPlayerScore* score = playerScore.get();
  return score ? score->TotalScoreRect() : nullptr;
}

UiRect* DriftHud::ControlsRect() const {
  SceneObject* o = controlsRoot().get();
  return o ? o->GetComponent<UiRect>() : nullptr;
}

// The controls panel is taken to be the parent of the hint label. Without that label the reference
// is empty, and SetActive on it does nothing.
Ref<SceneObject> DriftHud::controlsRoot() const {
  UiText* hint = controlsHint.get();
  return hint ? Ref<SceneObject>(hint->GameObject()->Parent()) : Ref<SceneObject>();
}

void DriftHud::Show() {
  shown_ = true;
  targetAlpha_ = 1;
  // Settings changed in the pause take effect here.
  if (HudControlsBuilder* b = controlsBuilder.get(); b && !replayMode_) b->Show();
}

void DriftHud::ShowImmediate() {
  // Show sets the target alpha that the next line copies, so it has to run first.
  Show();
  alpha_ = targetAlpha_;
  if (UiRect* r = GameObject()->GetComponent<UiRect>()) r->SetAlpha(alpha_);
}

// Without `immediately` only the target changes, and LateUpdate fades the HUD out over the next
// frames.
void DriftHud::Hide(bool immediately) {
  shown_ = false;
  targetAlpha_ = 0;
  if (immediately) {
    alpha_ = 0;
    if (UiRect* r = GameObject()->GetComponent<UiRect>()) r->SetAlpha(0);
  }
}

// Replaces any earlier pause callback. Awake hides the button, and PressPause ignores a hidden
// one, so until this call or the tutorial shows it the pause keys do nothing.
void DriftHud::EnablePause(Callback<> onPause) {
  onPause_ = std::move(onPause);
  SetActive(pauseBtn, true);
  RefreshControlsHint();
}

Routine DriftHud::Countdown(float seconds) {
  SetActive(countdown, true);
  SetActive(waitingForOpponent, false);
  Runtime* runtime = Runtime::Current();
  const double start = runtime ? runtime->Time() : 0;
  // Without a runtime the loop is skipped and the countdown goes straight to "GO!".
  while (runtime && runtime->Time() - start < seconds) {
    const double left = seconds - (runtime->Time() - start);
    // Rounded up, so a 3 second countdown shows 3, 2, 1 for a full second each and no 0: with 2.1
    // seconds gone, 0.9 are left and it reads 1.
    SetText(countdownText, Format("{0}", static_cast<int>(std::ceil(left))));
    co_await NextFrame{};
  }
  SetText(countdownText, "GO!");
  co_await Seconds{0.6f};
  SetActive(countdown, false);
}

void DriftHud::PressPause() {
  // The button's visibility is the permission to pause, for the keys, the click and the tutorial
  // alike.
  if (SceneObject* b = pauseBtn.get(); b && b->ActiveInHierarchy()) onPause_.Fire();
}

void DriftHud::PressCamera() {
  // The key does what the button does, and nothing while the button is hidden.
  SceneObject* b = cameraBtn.get();
  if (!b || !b->ActiveInHierarchy()) return;
  if (DriftRaceEnvironment* env = DriftRaceEnvironment::Find())
    if (DriftCameraController* camera = env->CameraController()) camera->NextCamera();
}

// Needs valid race data: car, tracker and timer are used unchecked.
void DriftHud::UpdateCar() {
  CarDriftRace* car = data_.Car.get();
  DriftRaceTracker* tracker = data_.RaceTracker.get();
  DriftRaceTimer* timer = data_.RaceTimer.get();
  const bool metric = Options::IsMetric();
  const float kmh = car->SpeedKMH();
  // Cut down to a whole number, not rounded: 100 km/h is 62.14 mph and shows as 62.
  speed_ = Format("{0}", static_cast<int>(metric ? kmh : kmh * 0.6213712f));
  SetText(speedText, speed_);
  // The tracker's minimum is in m/s, so it is scaled to km/h: 10 m/s lights the lamp from 36 km/h.
  // The comparison stays in km/h whichever unit is displayed.
  indicatorLit_ = kmh >= tracker->DriftMinSpeedMetersPerSecond() * 3.6f;
  // The lamp and the speed read dim while the car is too slow to score.
  if (UiPlate* lamp = driftIndicator.get()) {
    if (UiRect* r = lamp->GameObject()->GetComponent<UiRect>())
      r->SetAlpha(indicatorLit_ ? 1 : kDim);
  }
  if (UiText* text = speedText.get())
    if (UiRect* r = text->GameObject()->GetComponent<UiRect>())
      r->SetAlpha(indicatorLit_ ? 1 : kDim);
  // At that alpha the figure alone is faint on its plate: its outline stands in full.
  if (UiText* outline = speedOutline.get()) {
    SetText(speedOutline, speed_);
    if (SceneObject* o = outline->GameObject(); o && o->ActiveSelf() == indicatorLit_)
      o->SetActive(!indicatorLit_);
  }
  const int gear = car->Gear();
  gear_ = gear < 0 ? "R" : Format("{0}", gear);
  SetText(gearText, gear_);
  if (UiRect* fill = gearFill.get();
      fill && car->PhysicsCarComponent && car->PhysicsCarComponent->HasCar()) {
    const vehicle::Vehicle& v = car->PhysicsCarComponent->Car();
    // The full scale is a whole number of thousands above the limiter: 7200 rpm gives floor(7.6) +
    // 1 = 8, so 8000, while 7700 gives 9000. The clamp keeps it between 1000 and 11000, so the
    // division below cannot be by zero.
    const float scale =
        (std::clamp(std::floor(v.RevLimiter() / 1000 + 0.4f), 0.0f, 10.0f) + 1) * 1000;
    fill->SetScale({std::clamp(v.EngineRpm() / scale, 0.0f, 1.0f), 1});
  }
  // Outside scoring the labels keep the last time written.
  if (tracker->IsScoreTracking()) {
    const int ms = static_cast<int>(timer->SecondsLeft() * 1000);
    // With about 83.47 seconds left, ms is near 83470: 1 minute and 234 tenths, shown as "1:23.4".
    // The tenths are cut off, not rounded.
    const int minutes = ms / 60000, tenths = (ms % 60000) / 100;
    time_ = Format("{0}:{1:00}.{2}", minutes, tenths / 10, tenths % 10);
    SetText(timeMinutes, Format("{0}", minutes));
    SetText(timeSeconds, Format("{0:00}.{1}", tenths / 10, tenths % 10));
  }
}

void DriftHud::OnDestroy() {
  if (HudTutorial* t = tutorial_.get())
    if (SceneObject* overlay = t->GameObject()) Destroy(overlay);
  tutorial_ = nullptr;
}

void DriftHud::LateUpdate() {
  Runtime* runtime = Runtime::Current();
  const float dt = runtime ? static_cast<float>(runtime->UnscaledDeltaTime()) : 0;
  if (alpha_ != targetAlpha_) {
    // The alpha moves by 3 per second, so a full fade takes a third of a second: steps of 0.1 s
    // give 0.3, 0.6, 0.9, 1. The min and max stop it exactly on the target, which ends the fade.
    // The unscaled time keeps it independent of the game's time scale.
    alpha_ = targetAlpha_ > alpha_ ? std::min(targetAlpha_, alpha_ + dt * 3)
                                   : std::max(targetAlpha_, alpha_ - dt * 3);
    if (UiRect* r = GameObject()->GetComponent<UiRect>()) r->SetAlpha(alpha_);
  }
  if (Input* input = Input::Current(); input && !replayMode_) {
    // While the tutorial waits on a message, the back key is its skip; a press that went down
    // and up within this frame has already skipped it by now.
    const bool tutorBack =
        tutorial_ && (tutorial_->CanSkip() || tutorial_->SkippedByBackThisFrame());
    // The pad's Start is joystick button 11 (assets/input/bindings.yaml), as the hint says.
    if ((input->GetKeyDown(Key::Escape) && !tutorBack) || input->GetKeyDown(Key::P) ||
        input->GetKeyDown(static_cast<Key>(330 + 11)))
      PressPause();
    if (input->GetKeyDown(Key::C) || input->GetKeyDown(static_cast<Key>(330 + 3))) PressCamera();
  }
  if (DriftInputCollector* in = input_.get()) SetDevice(in->Device());
  // Waits for a HUD that is both wanted and fully opaque; the flag is cleared so that the message
  // is raised once per disconnect.
  if (disconnectPending_ && shown_ && alpha_ >= 1) {
    disconnectPending_ = false;
    ShowDisconnectedMessage();
  }
  if (opponentTicks_) {
    Ptr<wire::DriftTickData> latest = opponentTicks_->LatestTickData();
    // An opponent without ticks yet counts as 0, and the label is rewritten only when the total
    // changes.
    const int score = latest ? latest->TotalScore() : 0;
    if (score != opponentShown_) {
      opponentShown_ = score;
      SetText(opponentScore, Format("{0}", score));
    }
  }
  // A replay shows its own panels; the main ones stay hidden.
  if (!data_.IsValid() || replayMode_) return;
  UpdateCar();
}

void DriftHudButton::Click() {
  // Climbs from the button itself to the nearest HUD above it, so the button needs no reference to
  // one. The search ends at that HUD even when the action is neither of the two known names.
  for (SceneObject* o = GameObject(); o; o = o->Parent()) {
    if (DriftHud* hud = o->GetComponent<DriftHud>()) {
      if (action == "pause") hud->PressPause();
      if (action == "camera") hud->PressCamera();
      return;
    }
  }
}
