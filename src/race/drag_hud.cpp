/*
 * Keeps the HUD's state as plain values: setters take revs, speed, gear and times and turn them
 * into button flags, texts and the dial's scale. Launches and shifts are graded from the revs
 * stored last, so SetRpm and SetOptimalRpm have to run before StartRace or SetGear for the message
 * to fit the moment. SetNitroTime also belongs before StartRace, which copies its result into the
 * nitro button.
 */
#include "race/drag_hud.h"

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"

#include <algorithm>
#include <cmath>

REFLECT(DragHud, Component);

void DragHud::Awake() {
  SetGear(0);
  launchUsable_ = nitroUsable_ = gearUpUsable_ = false;
  currentSpeed_ = 0;
  timeShown_ = false;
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
  // A limiter is rounded up only from about 600 rpm past a thousand, and a car that is not
  // electric gets one thousand more: 7700 gives 8, then a 9000 dial, while 7500 gives 7, then an
  // 8000 dial.
  int n = std::clamp(static_cast<int>(std::floor(revLimiter / 1000 + 0.4f)), 0, 12);
  if (!electric) ++n;
  tachometerMaxRpm_ = static_cast<float>(n * 1000);
  // The offset grows to the negative side with the share of the dial below the red zone: stock
  // 7200 on a 9000 dial gives 7100 / 9000 * -20, about -15.8.
  redZoneX_ = GetStockRevLimiter(stockRevLimiter, idleRpm, electric) / tachometerMaxRpm_ * -20;
}

float DragHud::GetStockRevLimiter(float stock, float idleRpm, bool electric) {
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
  int ceiling = static_cast<int>(std::ceil(speed));
  if (ceiling == currentSpeed_) return;
  currentSpeed_ = ceiling;
}

void DragHud::SetGear(int gear) {
  // A repeated gear ends here, so one shift is graded once even if the gear is set every frame.
  if (gear == gear_) return;
  gear_ = gear;
  // While the gear count is 0 the top gear is unknown and the button is left as it is.
  if (gearsCount_ > 0 && gear_ >= gearsCount_) gearUpUsable_ = false;
  PlayGradeMessage("EarlyShift", "GoodShift", "PerfectShift", "OverRev");
}

void DragHud::StartRace(int launchAndShiftPointCount) {
  raceStarted_ = true;
  nitroUsable_ = hasNitro_;
  gearUpUsable_ = true;
  acceleratorUsable_ = false;
  launchUsable_ = false;
  semaphoreShown_ = false;
  // An early launch has no text, so the message already showing stays.
  PlayGradeMessage(nullptr, "GoodLaunch", "PerfectLaunch", "OverRev");
  (void)launchAndShiftPointCount;
  timeShown_ = true;
}

void DragHud::SetNitroTime(float seconds) {
  hasNitro_ = seconds > 0;
}

void DragHud::SetRaceTime(float seconds) {
  raceTimeText_ = Format("{0:00.000}", seconds);
}

void DragHud::SetReactionTime(float seconds) {
  reactionTimeText_ = Format("{0:0.000}", seconds);
}

void DragHud::ActivateSemaphore() {
  if (semaphoreShown_) launchUsable_ = true;
}

void DragHud::ActivateSemaphoreLight(float fraction) {
  semaphoreFraction_ = fraction;
  // The comparison is exact: partial fractions only move the light, and each call with 1 fires the
  // event.
  if (fraction == 1.0f) OnGreenSemaphoreLight.Fire();
}

void DragHud::PlayCoundownNumber(int n) {
  if (!semaphoreShown_) countdown_ = "Countdown-" + std::to_string(n);
}

void DragHud::PlayCoundownGo() {
  if (!semaphoreShown_) countdown_ = "Countdown-GO";
}

void DragHud::StopCoundown() {
  countdown_.clear();
}

void DragHud::Disqualify() {
  message_ = "Disqualified";
}

void DragHud::EngineBlown() {
  message_ = "EngineBlown";
  gearUpUsable_ = nitroUsable_ = false;
}

void DragHud::EngineStalled() {
  message_ = "EngineStalled";
  gearUpUsable_ = nitroUsable_ = false;
}

void DragHud::PlayerFinished() {
  timeShown_ = false;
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
  if (text) message_ = text;
}
