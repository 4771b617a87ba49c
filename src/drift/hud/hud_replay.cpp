/*
 * Shows a drift race replay: each frame the score panels pull the newest tick record from their
 * models and compare it with the figures they last showed, so a change in numbers is what triggers
 * text, counting and state changes. HudReplay sets up both panels with the two models swapped, so
 * each measures its lead against the other. Key presses and button methods end in the same calls;
 * pausing and speed both go through SetPause, which writes the engine's time scale. Init has to
 * come before the panels have anything to show, as they do nothing without a model.
 */
#include "drift/hud/hud_replay.h"

#include "core/input/gamepad_input.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_tick_models.h"
#include "engine/input/input.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/animation/tweens.h"
#include "ui/text/localization.h"
#include "wire/DriftTickData.h"

#include <cfloat>

REFLECT(HudRealtimeLeadingAnimation, Component,
        reflect::Field<Self, &Self::leadingScoreAnimationPaths>("leadingScoreAnimation"));
REFLECT(RealtimeScore, Component, FIELD(playerName), FIELD(totalScore), FIELD(currentScore),
        OPTIONAL(stateText), OPTIONAL(leadingAnimation), OPTIONAL(totalScoreUp),
        OPTIONAL(currentCount));
REFLECT(HudReplay, Component, FIELD(btnBack), FIELD(nextCam), FIELD(pause), FIELD(speedControl),
        FIELD(pauseIcon), FIELD(nowSpeed), FIELD(timeMinutes), FIELD(timeSeconds),
        FIELD(playerScore), FIELD(opponentScore), METHOD(Back), METHOD(NextCam),
        METHOD(TogglePause), METHOD(NextSpeed));

namespace {

// An unset label is skipped, so optional texts can be passed without a check.
void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

// A score with the drift points' mark before it.
std::string Points(int value) {
  return "\u00AC" + std::to_string(value);
}

}  // namespace

// ---- HudRealtimeLeadingAnimation ----

void HudRealtimeLeadingAnimation::Init(const IDriftTickModel* own, const IDriftTickModel* other) {
  own_ = own;
  other_ = other;
  // False means not armed: the mark waits for a tick on which this side is not ahead before it can
  // be shown.
  leadingScoreAnimationPlayed_ = false;
  ShowAll(false);
}

void HudRealtimeLeadingAnimation::ShowAll(bool on) {
  SceneObject* root = GameObject();
  if (!root) return;
  for (const std::string& path : leadingScoreAnimationPaths)
    if (SceneObject* o = root->Find(path)) o->SetActive(on);
}

// The flag makes each switch happen once per change of lead. At 0 to 0 the marks are hidden and
// the flag set; at 500 to 300 they are shown and it is cleared; at 500 to 500 they are hidden and
// it is set again.
void HudRealtimeLeadingAnimation::LateUpdate() {
  const Ptr<wire::DriftTickData> own = own_ ? own_->LatestTickData() : nullptr;
  const Ptr<wire::DriftTickData> other = other_ ? other_->LatestTickData() : nullptr;
  // Until both sides have a record the marks stay as they are.
  if (!own || !other) return;
  if (own->TotalScore() > other->TotalScore()) {
    if (leadingScoreAnimationPlayed_) {
      ShowAll(true);
      leadingScoreAnimationPlayed_ = false;
    }
  } else if (!leadingScoreAnimationPlayed_) {
    ShowAll(false);
    leadingScoreAnimationPlayed_ = true;
  }
}

// ---- RealtimeScore ----

void RealtimeScore::Init(const IDriftTickModel* shown, const std::string& name,
                         const IDriftTickModel* other) {
  if (HudRealtimeLeadingAnimation* lead = leadingAnimation.get()) lead->Init(shown, other);
  playerData_ = shown;
  lastScore_ = 0;
  lastTotalScore_ = 0;
  // Set directly, not through Play, which would ignore a state equal to the current one; the text
  // is cleared below.
  state_ = "Success";
  SetText(playerName, name);
  SetText(totalScore, Points(0));
  if (AutoCount* count = currentCount.get()) count->SetNumericFormat("\u00AC0", "");
  ShowCurrent(0, 0);
  SetText(stateText, "");
}

void RealtimeScore::ShowCurrent(int from, int to) {
  AutoCount* count = currentCount.get();
  // Stopped first, so that a count still running cannot write over the new figure.
  if (count) count->Stop();
  // A new figure is counted up to; a drift banked or lost drops to nothing at once.
  if (count && to > from && count->GameObject() && count->GameObject()->ActiveInHierarchy()) {
    count->Count(from, to)->Play();
    return;
  }
  SetText(currentScore, Points(to));
}

void RealtimeScore::Play(const char* state) {
  // LateUpdate asks for "ShowInAir" on every frame in the air, so a repeat must cost nothing.
  if (state_ == state) return;
  state_ = state;
  SetText(stateText, state_ == "ShowInAir" ? Localize("hudReplayInAir") : std::string());
}

void RealtimeScore::LateUpdate() {
  if (!playerData_) return;
  const Ptr<wire::DriftTickData> latest = playerData_->LatestTickData();
  if (!latest) return;
  if (latest->InAir()) Play("ShowInAir");
  if (latest->TotalScore() > lastTotalScore_) {
    // A drift was banked.
    if (AutoAnimation* up = totalScoreUp.get()) up->Play();
    // Back to zero, so a drift score still in the record is counted up from 0 on the next frame.
    lastScore_ = 0;
    ShowCurrent(0, 0);
    Play("Success");
  } else if (latest->Score() == 0 && lastScore_ != 0) {
    // A drift was lost.
    lastScore_ = 0;
    ShowCurrent(0, 0);
    Play("Fail");
  } else if (latest->Score() != lastScore_) {
    // The old figure is the count's start, so it is replaced only afterwards: 120 then 180 counts
    // from 120 to 180.
    ShowCurrent(lastScore_, latest->Score());
    lastScore_ = latest->Score();
    Play("ShowDrift");
  }
  // Compared by inequality, so a total that falls is also redrawn, though it does not count as
  // banked.
  if (latest->TotalScore() != lastTotalScore_ || !totalScore || totalScore->Text().empty())
    SetText(totalScore, Points(latest->TotalScore()));
  lastTotalScore_ = latest->TotalScore();
}

// ---- HudReplay ----

void HudReplay::Awake() {
  // Chosen before SetPause, which reads the index for the scale and the label.
  speedIndex_ = kNormalSpeed;
  SetPause(false);
}

void HudReplay::Init(DriftRaceTimer* timer, const IDriftTickModel* player,
                     const IDriftTickModel* opponent, const std::string& opponentName,
                     int raceSeconds) {
  timer_ = timer;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (RealtimeScore* p = playerScore.get())
    p->Init(player, profile ? profile->Username() : "", opponent);
  opponentScore->Init(opponent, opponentName, player);
  // Stands until the timer ticks.
  ShowTime(raceSeconds * 1000);
}

void HudReplay::ShowTime(int milliseconds) {
  // Cuts to whole tenths, without rounding: 83456 ms gives 1 minute and 234 tenths, shown as
  // "1:23.4".
  const int minutes = milliseconds / 60000, tenths = (milliseconds % 60000) / 100;
  time_ = Format("{0}:{1:00}.{2}", minutes, tenths / 10, tenths % 10);
  SetText(timeMinutes, Format("{0}", minutes));
  SetText(timeSeconds, Format("{0:00}.{1}", tenths / 10, tenths % 10));
}

void HudReplay::SetPause(bool paused) {
  paused_ = paused;
  if (Runtime* r = Runtime::Current()) r->SetTimeScale(paused ? 0 : kSpeeds[speedIndex_].scale);
  SetText(nowSpeed, kSpeeds[speedIndex_].text);
  pauseIcon->SetPicture(paused ? "play" : "pause");
}

void HudReplay::TogglePause() {
  Runtime* r = Runtime::Current();
  // Judged by the engine's actual time scale, not by paused_; even the slowest speed, 0.25, is
  // well above the threshold.
  SetPause(r && r->TimeScale() > FLT_EPSILON);
}

void HudReplay::NextSpeed() {
  // Wraps from the last speed to the first: index 4 (x4) goes to 0. Picking a speed also resumes a
  // paused replay.
  speedIndex_ = (speedIndex_ + 1) % static_cast<int>(std::size(kSpeeds));
  SetPause(false);
}

void HudReplay::Back() {
  OnBack.Fire();
}

void HudReplay::NextCam() {
  OnNextCam.Fire();
}

void HudReplay::LateUpdate() {
  if (Input* input = Input::Current()) {
    // The pad's B goes back here as on every screen.
    if (input->GetKeyDown(Key::Escape) || input->GetKeyDown(Key::Backspace) ||
        GamepadInput::GetDown(GamepadInput::Button::B))
      Back();
    if (input->GetKeyDown(Key::C)) NextCam();
    if (input->GetKeyDown(Key::Space)) TogglePause();
    if (input->GetKeyDown(Key::Tab)) NextSpeed();
  }
  if (DriftRaceTimer* t = timer_.get(); t && t->IsTicking())
    ShowTime(static_cast<int>(t->SecondsLeft() * 1000));
}

void HudReplay::OnDisable() {
  // Leaving the replay, paused or fast, gives the game its normal speed back.
  if (Runtime* r = Runtime::Current()) r->SetTimeScale(1);
}

void HudReplay::OnDestroy() {
  if (Runtime* r = Runtime::Current()) r->SetTimeScale(1);
}
