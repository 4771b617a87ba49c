/*
 * Runs the pause menu of a drift race: it leads out of the pause and edits the player's control
 * settings in place. OnAwake wires the toggles and sliders to handlers and loads the profile's
 * stored values, while Init separately receives the race's timer, permissions and restart action.
 * Scheme toggles go through the control manager and the other controls write to the profile's
 * configuration; both routes end in StoreConfig. The exits share leaving_, so once one has begun
 * closing the screen the others do nothing. Resume and the control editor also ask MayLeavePause.
 */
#include "drift/screens/drift_pause_screen.h"
#include "drift/controls/controls_editor_screen.h"
#include "drift/controls/drift_control_manager.h"
#include "ui/screens/ui_manager.h"

#include "core/log.h"
#include "drift/race/drift_race_timer.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/device_services.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "wire/DriftControlsConfig.h"

REFLECT(DriftPauseScreen, ScreenController, FIELD(lobbyBtn), FIELD(tuningBtn), FIELD(restartBtn),
        FIELD(helpshiftBtn), FIELD(controlEditorBtn), FIELD(autoSteering), FIELD(arrowsScheme),
        FIELD(wheelScheme), FIELD(steeringSliderScheme), FIELD(tiltScheme), FIELD(pedalScheme),
        FIELD(accelerationSliderScheme), FIELD(autoAccelerationScheme),
        FIELD(tractionControlSlider), FIELD(sensitivityMultSlider), FIELD(gravityMultSlider),
        FIELD(accelUpSlider), FIELD(accelDownSlider), FIELD(tractionControlLabel),
        FIELD(sensitivityMultLabel), FIELD(gravityMultLabel), FIELD(accelUpLabel),
        FIELD(accelDownLabel), METHOD(Resume), METHOD(Restart), METHOD(ReturnToLobby),
        METHOD(ReturnToTuning), METHOD(OnConstructor), METHOD(HelpShift));

namespace {

// The formatter keeps the value between the two calls below, so each label passes its own; a null
// label leaves it untouched.
void ShowValue(UiText* label, NumericString& formatter, double value) {
  if (!label) return;
  formatter.SetValue(value);
  label->SetText(formatter.ToString());
}

}  // namespace

void DriftPauseScreen::OnAwake() {
  SelectedItem = GameObject()->Find("Panel/Actions/Resume");
  // The handler copies the control out of `s`, because the vector that the scheme list returns is
  // gone once the loop ends.
  for (bool steering : {true, false})
    for (const DriftControlToggle& s : steering ? SteeringSchemes() : AccelSchemes())
      if (UiToggle* t = s.toggle.get())
        t->changed += {this, [this, control = s.control, steering](bool on) {
                         OnSchemeToggled(control, steering, on);
                       }};
  UpdateSchemeToggles();
  autoSteering->changed += {this, [this](bool on) { AutoSteering(on); }};
  // Drops the float the slider sends, as the bound method reads the slider itself; the null check
  // lets a template leave a slider out.
  auto slide = [this](UiSlider* slider, void (DriftPauseScreen::*method)()) {
    if (slider) slider->changed_by_user += {this, [this, method](float) { (this->*method)(); }};
  };
  slide(tractionControlSlider.get(), &DriftPauseScreen::TractionControlLevel);
  slide(sensitivityMultSlider.get(), &DriftPauseScreen::SensitivityMultiplyer);
  slide(gravityMultSlider.get(), &DriftPauseScreen::GravityMultiplyer);
  slide(accelUpSlider.get(), &DriftPauseScreen::AccelUpMultiplyer);
  slide(accelDownSlider.get(), &DriftPauseScreen::AccelDownMultiplyer);
  LoadControlValues();
}

void DriftPauseScreen::OnShow() {
  // The flag is set when the control editor opens, so the show that follows re-reads the schemes;
  // for the first show OnAwake has already set them.
  if (!needToUpdateSelectedControls_) return;
  needToUpdateSelectedControls_ = false;
  UpdateSchemeToggles();
}

std::vector<DriftPauseScreen::DriftControlToggle> DriftPauseScreen::SteeringSchemes() const {
  using K = wire::DriftHudControl;
  return {{arrowsScheme, K::LEFT_ARROW},
          {wheelScheme, K::WHEEL},
          {steeringSliderScheme, K::STEERING_SLIDER},
          {tiltScheme, K::GYROSCOPE}};
}

std::vector<DriftPauseScreen::DriftControlToggle> DriftPauseScreen::AccelSchemes() const {
  using K = wire::DriftHudControl;
  return {{pedalScheme, K::ACCELERATION_PEDAL},
          {accelerationSliderScheme, K::ACCELERATION_SLIDER},
          {autoAccelerationScheme, K::AUTO_ACCELERATION}};
}

void DriftPauseScreen::UpdateSchemeToggles() {
  DriftControlManager* m = controlManager.get();
  if (!m) return;
  // Silent setting matters here: a plain change would run OnSchemeToggled, which calls back into
  // this method.
  for (bool steering : {true, false})
    for (const DriftControlToggle& s : steering ? SteeringSchemes() : AccelSchemes())
      if (UiToggle* t = s.toggle.get()) t->SetIsOnSilently(m->Contains(s.control));
}

void DriftPauseScreen::OnSchemeToggled(wire::DriftHudControl control, bool steering, bool on) {
  DriftControlManager* m = controlManager.get();
  // Switching a scheme off chooses nothing: the toggle shows the stored scheme again.
  if (m && on) {
    if (steering)
      m->SwapSteeringControl(control);
    else
      m->SwapAccelerationControl(control);
    StoreConfig();
  }
  UpdateSchemeToggles();
}

void DriftPauseScreen::Init(const DriftRaceTimer* timer, bool timeFrozen, bool allowLobby,
                            bool allowTuning, bool allowControlEditor, bool showHelp,
                            std::function<void()> onRestart) {
  // The timer is a borrowed raw pointer and has to stay alive while the screen may still ask it
  // for the time left.
  raceTimer_ = timer;
  timeFrozen_ = timeFrozen;
  onRestart_ = std::move(onRestart);
  lobbyBtn->SetActive(allowLobby);
  tuningBtn->SetActive(allowTuning);
  helpshiftBtn->SetActive(showHelp);
  controlEditorBtn->SetActive(allowControlEditor);
  // Tests the member, since the parameter has already been moved from.
  restartBtn->SetActive(static_cast<bool>(onRestart_));
}

bool DriftPauseScreen::MayLeavePause(float minimumSecondsLeft) const {
  // A frozen race or a missing timer sets no limit. With 0.3 seconds left in a running race,
  // Resume (0.2) still works while the control editor (0.4) is refused.
  return timeFrozen_ || !raceTimer_ || raceTimer_->SecondsLeft() >= minimumSecondsLeft;
}

void DriftPauseScreen::Resume() {
  if (leaving_ || !MayLeavePause(0.2f)) return;
  leaving_ = true;
  CloseScreen();
}

void DriftPauseScreen::GamepadNavigationShown() {
  ScreenController::GamepadNavigationShown();
  // The pause is opened from the keys or a pad as often as by a press: it starts on Resume, so
  // that one Return goes back to the race. A mouse press elsewhere takes the choice away.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* resume = SelectedItem.get();
  // A choice already made is kept, and Resume is selected only while it is active and the input
  // module can reach it by raycast.
  if (input && !input->Selected() && resume && resume->ActiveInHierarchy() &&
      input->IsRaycastable(resume))
    input->SetSelected(resume);
}

void DriftPauseScreen::OnBackPressed() {
  Resume();
}

void DriftPauseScreen::Leave(std::function<void()> then) {
  if (leaving_) return;
  // Set before closing, so a second press while the screen closes can't queue another next step.
  // Unlike Resume, this path has no time check.
  leaving_ = true;
  // Closing releases the race's pause (its time or its input) before the next step runs.
  CloseScreen({{Keep{uiManager.ptr()}, [then = std::move(then)] { then(); }}});
}

void DriftPauseScreen::Restart() {
  if (!onRestart_) return;
  Leave(onRestart_);
}

void DriftPauseScreen::ReturnToLobby() {
  Leave([ui = uiManager.ptr()] {
    if (ui) ui->LoadScene(SceneName::Lobby);
  });
}

void DriftPauseScreen::ReturnToTuning() {
  Leave([ui = uiManager.ptr()] {
    if (ui) ui->LoadScene(SceneName::Garage, &SuspensionTuningScreen::StaticType(), {}, false, {});
  });
}

void DriftPauseScreen::OnConstructor() {
  // A refusal implies a running race with a timer, so the time logged below is the timer's own and
  // the 0.0 is just a fallback.
  if (!MayLeavePause(0.4f)) {
    Log::InfoFormat("Pause is not allowed, it's only {0} race secs left",
                    raceTimer_ ? raceTimer_->SecondsLeft() : 0.0f);
    return;
  }
  // This isn't an exit: leaving_ stays false, and the flag makes the next OnShow pick up schemes
  // changed in the editor.
  needToUpdateSelectedControls_ = true;
  if (UIManager* ui = uiManager.get()) ui->Open<ControlsEditorScreen>();
}

void DriftPauseScreen::HelpShift() {
  if (GrooveManager* g = grooveManager.get()) g->ShowFAQ(true);
}

// --- control values ---

void DriftPauseScreen::LoadControlValues() {
  Profile* profile = settings && settings->Profile() ? settings->Profile().get() : nullptr;
  // Without a profile the controls keep the values they already have and nothing is stored.
  if (!profile) return;
  bool filled = false;
  // With nothing stored, the controls service makes the player's configuration with its own
  // defaults; only what is still missing after that is filled here.
  if (!profile->DriftControlsConfig) {
    if (DriftControlManager* m = controlManager.get()) m->DriftControlsConfig();
    if (!profile->DriftControlsConfig)
      profile->DriftControlsConfig = New<wire::DriftControlsConfig>();
    filled = true;
  }
  wire::DriftControlsConfig& c = *profile->DriftControlsConfig;
  // Each field is filled only when absent, so values the player has stored survive. The comma puts
  // both the assignment and the flag under the `if`.
  if (!c.HasAutoSteering()) c.SetAutoSteering(true), filled = true;
  if (!c.HasTractionControlLevel()) c.SetTractionControlLevel(0), filled = true;
  if (!c.HasAccelUpMultiplyer()) c.SetAccelUpMultiplyer(5), filled = true;
  if (!c.HasAccelDownMultiplyer()) c.SetAccelDownMultiplyer(5), filled = true;
  if (!c.HasGravityMultiplyer()) c.SetGravityMultiplyer(4), filled = true;
  if (!c.HasSensitivityMultiplyer()) c.SetSensitivityMultiplyer(4), filled = true;
  // One write covers all the fields filled above, and an already complete configuration causes
  // none.
  if (filled) StoreConfig();
  // Silent, or the change would run AutoSteering and store the value just read.
  autoSteering->SetIsOnSilently(c.AutoSteering());
  auto place = [](UiSlider* slider, double value) {
    if (slider) slider->SetValue(static_cast<float>(value));
  };
  place(tractionControlSlider.get(), c.TractionControlLevel());
  place(sensitivityMultSlider.get(), c.SensitivityMultiplyer());
  place(gravityMultSlider.get(), c.GravityMultiplyer());
  place(accelUpSlider.get(), c.AccelUpMultiplyer());
  place(accelDownSlider.get(), c.AccelDownMultiplyer());
  if (UiText* l = tractionControlLabel.get()) {
    // The level is formatted as an integer, unlike the four multipliers, which go to ShowValue as
    // doubles.
    tcSliderStr_.SetValue(static_cast<int64_t>(c.TractionControlLevel()));
    l->SetText(tcSliderStr_.ToString());
  }
  ShowValue(sensitivityMultLabel.get(), sensSliderStr_, c.SensitivityMultiplyer());
  ShowValue(gravityMultLabel.get(), gravitySliderStr_, c.GravityMultiplyer());
  ShowValue(accelUpLabel.get(), accelUpStr_, c.AccelUpMultiplyer());
  ShowValue(accelDownLabel.get(), accelDownStr_, c.AccelDownMultiplyer());
}

wire::DriftControlsConfig* DriftPauseScreen::Config() const {
  // Looked up anew for each change and never created here: null means no profile or no
  // configuration yet, and the handlers that use it then store nothing.
  Profile* profile = settings && settings->Profile() ? settings->Profile().get() : nullptr;
  return profile ? profile->DriftControlsConfig.get() : nullptr;
}

void DriftPauseScreen::StoreConfig() {
  if (settings) settings->Persist();
}

void DriftPauseScreen::AutoSteering(bool on) {
  wire::DriftControlsConfig* c = Config();
  if (!c) return;
  c->SetAutoSteering(on);
  StoreConfig();
}

void DriftPauseScreen::TractionControlLevel() {
  wire::DriftControlsConfig* c = Config();
  UiSlider* slider = tractionControlSlider.get();
  if (!c || !slider) return;
  // The cast drops the fraction: a slider at 2.7 stores 2, and the label shows 2 because it reads
  // the stored level back.
  c->SetTractionControlLevel(static_cast<int32_t>(slider->Value()));
  StoreConfig();
  if (UiText* l = tractionControlLabel.get()) {
    tcSliderStr_.SetValue(static_cast<int64_t>(c->TractionControlLevel()));
    l->SetText(tcSliderStr_.ToString());
  }
}

void DriftPauseScreen::Multiplier(UiSlider* slider, UiText* label, NumericString& formatter,
                                  void (wire::DriftControlsConfig::*set)(double)) {
  wire::DriftControlsConfig* c = Config();
  // A slider at 4.5 passes 4.5 to the given setter and to the label. A missing label doesn't stop
  // the value being stored.
  if (!c || !slider) return;
  (c->*set)(slider->Value());
  StoreConfig();
  ShowValue(label, formatter, slider->Value());
}

void DriftPauseScreen::SensitivityMultiplyer() {
  Multiplier(sensitivityMultSlider.get(), sensitivityMultLabel.get(), sensSliderStr_,
             &wire::DriftControlsConfig::SetSensitivityMultiplyer);
}

void DriftPauseScreen::GravityMultiplyer() {
  Multiplier(gravityMultSlider.get(), gravityMultLabel.get(), gravitySliderStr_,
             &wire::DriftControlsConfig::SetGravityMultiplyer);
}

void DriftPauseScreen::AccelUpMultiplyer() {
  Multiplier(accelUpSlider.get(), accelUpLabel.get(), accelUpStr_,
             &wire::DriftControlsConfig::SetAccelUpMultiplyer);
}

void DriftPauseScreen::AccelDownMultiplyer() {
  Multiplier(accelDownSlider.get(), accelDownLabel.get(), accelDownStr_,
             &wire::DriftControlsConfig::SetAccelDownMultiplyer);
}
