/*
 * Turns the tracker's scoring events and its per-frame figures into what the score panel shows.
 * OnScoring handles the moments: a drift starting, a bonus, a loss or a banking, each of which
 * sets flags, plays a plate state or queues a trick message. LateUpdate then polls the tracker
 * while scoreTracking_ is set and feeds the message queue whether or not a drift is on. A banked
 * total is shown only when FinishBanking runs, normally at the end of the "Completed" plate, and
 * bankingPending_ marks the time in between. Init has to come before any of this, since it
 * subscribes to the tracker.
 */
#include "drift/hud/hud_player_score.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/input/haptics_manager.h"
#include "core/log.h"
#include "drift/hud/hud_replay.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/animation/tweens.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"

// The data name "trickTexts" fills trickTextPaths, not the member called trickTexts, which Awake
// resolves from those paths.
REFLECT(HudPlayerScore, Component, OPTIONAL(playerName), OPTIONAL(totalScoreRect),
        OPTIONAL(totalScoreCount), OPTIONAL(totalScoreJump),
        OPTIONAL(totalScoreAccumulationProgressImage),
        OPTIONAL(totalScoreAccumulationProgressAnimation), OPTIONAL(leadingAnimation),
        OPTIONAL(scoreRect), OPTIONAL(scorePlanimator), OPTIONAL(currentScoreCount),
        OPTIONAL(scoreIncreaseAnim), OPTIONAL(comboMultiplierText), OPTIONAL(comboFillSmall),
        OPTIONAL(comboFillBig), OPTIONAL(trickRoot), OPTIONAL(multiplierBonusLabel),
        OPTIONAL(trickMessagePlanimator), reflect::Field<Self, &Self::trickTextPaths>("trickTexts"),
        OPTIONAL(bonusScoreCollected), OPTIONAL(bonusMultiplierCollected));

namespace {
// How long a trick message stays without a player to time it (a headless race).
constexpr float kTrickSeconds = 1.4f;
// The drift mark before every number, all digits, no grouping.
constexpr const char* kScorePattern = "\u00AC0";
constexpr const char* kAccumulationState = "Progress";

std::string Points(int value) {
  return "\u00AC" + std::to_string(value);
}

void Fill(const Ref<UiRect>& fill, float share) {
  if (UiRect* r = fill.get()) r->SetScale({std::clamp(share, 0.0f, 1.0f), 1});
}

void Play(const Ref<AutoAnimation>& anim) {
  if (AutoAnimation* a = anim.get()) a->Play({});
}

void Stop(const Ref<AutoAnimation>& anim) {
  if (AutoAnimation* a = anim.get()) a->Cancel(true);
}
}  // namespace

// Resolves the trick labels and puts the panel in its resting state, with a total of 0 and the
// drift plate hidden. Paths that lead to no object or to no text are skipped.
void HudPlayerScore::Awake() {
  trickTexts.clear();
  for (const std::string& path : trickTextPaths)
    if (SceneObject* o = GameObject()->Find(path))
      if (UiText* t = o->GetComponent<UiText>()) trickTexts.emplace_back(t);
  for (const Ref<AutoCount>& count : {currentScoreCount, totalScoreCount})
    if (AutoCount* c = count.get()) c->SetNumericFormat(kScorePattern, "");
  if (UiText* name = playerName.get()) {
    const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
    name->SetText(profile ? profile->Username() : std::string());
  }
  lastTotalScore_ = 0;
  if (AutoCount* c = totalScoreCount.get()) c->Count(0, 0)->Cancel(true);
  if (SceneObject* t = trickRoot.get()) t->SetActive(false);
  if (Planimator* p = scorePlanimator.get(); p && p->ContainsState("Hide")) p->Sample01("Hide", 1);
  DeactivateScore();
}

// May be called again with other data: the old tracker is unsubscribed before data_ is
// overwritten, as afterwards it could no longer be reached and would go on sending events here.
void HudPlayerScore::Init(const HudSinglePlayerData& data) {
  Log::Assert(data.IsValid());
  if (data_.RaceTracker) data_.RaceTracker->Scoring().RemoveOwner(this);
  data_ = data;
  if (data_.RaceTracker) data_.RaceTracker->Scoring() += {this, &HudPlayerScore::OnScoring};
  lastScore_ = data_.RaceTracker ? data_.RaceTracker->Score() : 0;
  if (Planimator* p = trickMessagePlanimator.get(); p && !p->States.empty())
    p->Sample01(p->States.front().StateName(), 0);
}

// The tracker may outlive the panel, so its events must stop reaching this object.
void HudPlayerScore::OnDestroy() {
  if (data_.RaceTracker) data_.RaceTracker->Scoring().RemoveOwner(this);
}

// Stores the permission apart from the drift's own state. Switched on between drifts, the panel
// stays hidden until AnyStarting applies scoreAllowed_; switched off during a drift, it hides
// while scoring goes on underneath.
void HudPlayerScore::ActivateScore(bool active) {
  scoreAllowed_ = active;
  if (SceneObject* o = scoreRect ? scoreRect->GameObject() : nullptr)
    o->SetActive(active && scoreTracking_);
}

void HudPlayerScore::HoldScoreInSight() {
  scoreAllowed_ = true;
  if (SceneObject* o = scoreRect ? scoreRect->GameObject() : nullptr) o->SetActive(true);
  // While a drift is scored the plate is already up, so its running animation is left alone.
  if (scoreTracking_) return;
  // The panel would otherwise stand as its last lost or banked plate left it, faded out.
  if (bankingPending_) FinishBanking();
  if (Planimator* p = scorePlanimator.get(); p && p->ContainsState("Show")) p->Sample01("Show", 1);
}

void HudPlayerScore::DeactivateScore() {
  if (SceneObject* o = scoreRect ? scoreRect->GameObject() : nullptr) o->SetActive(false);
}

// Without a planimator, or without that state in it, onEnd runs at once inside this call. A
// headless banking therefore still completes, and callers must set their flags before calling.
void HudPlayerScore::PlayScoreState(const char* state, Callback<> onEnd) {
  Planimator* p = scorePlanimator.get();
  if (p && p->ContainsState(state))
    p->Play(state, std::move(onEnd));
  else
    onEnd.Fire();
}

void HudPlayerScore::InjectOverrideTotalScoreFormat(std::string format) {
  overrideTotalScoreFormat_ = std::move(format);
  // Clearing the format leaves the label as it is; the next banking counts the total in the usual
  // way.
  if (overrideTotalScoreFormat_.empty()) return;
  if (AutoCount* c = totalScoreCount.get()) {
    c->Cancel(false);
    if (UiText* label = c->label.get()) label->SetText(TotalText(lastTotalScore_));
  }
}

void HudPlayerScore::InjectRealtimeOpponent(const IDriftTickModel* player,
                                            const IDriftTickModel* opponent) {
  if (HudRealtimeLeadingAnimation* lead = leadingAnimation.get()) lead->Init(player, opponent);
}

// With "{0}/1500" a total of 900 reads "900/1500"; without a format it is the mark followed by
// 900.
std::string HudPlayerScore::TotalText(int total) const {
  return overrideTotalScoreFormat_.empty() ? Points(total)
                                           : Format(overrideTotalScoreFormat_, total);
}

void HudPlayerScore::SetAccumulationProgress(float progress) {
  Fill(totalScoreAccumulationProgressImage, progress);
  if (Planimator* p = totalScoreAccumulationProgressAnimation.get();
      p && p->ContainsState(kAccumulationState))
    p->Sample01(kAccumulationState, progress);
}

// Counts from the total last shown to the tracker's, so lastTotalScore_ may change only at the
// end. A formatted total is written directly, after stopping any count that could write over the
// label.
void HudPlayerScore::UpdateTotalScore() {
  const int total = data_.RaceTracker ? data_.RaceTracker->TotalScore() : lastTotalScore_;
  if (AutoCount* c = totalScoreCount.get()) {
    if (overrideTotalScoreFormat_.empty()) {
      c->Count(lastTotalScore_, total)->Play({});
    } else {
      c->Cancel(false);
      if (UiText* label = c->label.get()) label->SetText(TotalText(total));
    }
  }
  Play(totalScoreJump);
  lastTotalScore_ = total;
}

// Reached from the end of "Completed", from a new drift or from HoldScoreInSight. The last two
// check bankingPending_ first, so a total already shown is not banked a second time.
void HudPlayerScore::FinishBanking() {
  bankingPending_ = false;
  SetAccumulationProgress(0);
  UpdateTotalScore();
}

void HudPlayerScore::OnScoring(DriftScoringType type, float value) {
  Log::InfoFormat("Drift scoring {0}: {1}", static_cast<int>(type), value);
  DriftRaceTracker* tracker = data_.RaceTracker.get();
  HapticsManager* haptics = hapticsManager.get();
  switch (type) {
    case DriftScoringType::DriftHighSpeed:
    case DriftScoringType::DriftSlipAngle:
    case DriftScoringType::DriftClippingPoint:
      messagesQueue_.push_back(type);
      break;
    case DriftScoringType::PerfectDrift:
      // Replaces whatever is waiting, so a perfect drift is the next message shown.
      messagesQueue_ = {type};
      break;
    case DriftScoringType::AnyStarting:
      // A drift begun before the last one's banking has played out banks it now: the new
      // panel's "Show" cuts "Completed" short, and its end would never come.
      if (bankingPending_) FinishBanking();
      scoreTracking_ = true;
      if (SceneObject* o = scoreRect ? scoreRect->GameObject() : nullptr)
        o->SetActive(scoreAllowed_);
      PlayScoreState("Show");
      // The new drift counts up from nothing: if the tracker reads 120 and then 150, the counts
      // run 0 to 120 and 120 to 150.
      lastScore_ = 0;
      if (AutoCount* c = currentScoreCount.get()) c->Count(0, 0)->Cancel(true);
      if (haptics) haptics->HapticFeedbackImpactLight();
      break;
    case DriftScoringType::BonusScoreCollected:
      // The two bonus pops exclude each other, so the other one is stopped before this one plays.
      Stop(bonusMultiplierCollected);
      Play(bonusScoreCollected);
      if (haptics) haptics->HapticFeedbackImpactLight();
      break;
    case DriftScoringType::BonusScoreMultiplierCollected:
      Stop(bonusScoreCollected);
      Play(bonusMultiplierCollected);
      // A value of 0.5 reads "+0.5".
      multiplierBonus_ = Format("+{0:0.0}", value);
      if (UiText* label = multiplierBonusLabel.get()) label->SetText(multiplierBonus_);
      PlayScoreState("Multiplier Bonus");
      if (haptics) haptics->HapticFeedbackImpactLight();
      break;
    case DriftScoringType::AllLost:
      scoreTracking_ = false;
      PlayScoreState("Lost", {{this, [this] { DeactivateScore(); }}});
      SetAccumulationProgress(0);
      lastScore_ = tracker ? tracker->Score() : 0;
      if (AutoCount* c = currentScoreCount.get()) c->Cancel(false);
      Stop(scoreIncreaseAnim);
      // Messages earned in a lost drift are dropped; after a banking, those still waiting play
      // out.
      messagesQueue_.clear();
      if (haptics) haptics->HapticFeedbackFailure();
      break;
    case DriftScoringType::TotalScoreAccumulated:
      scoreTracking_ = false;
      // Set before the plate plays: its callback can run inside PlayScoreState and clear the flag,
      // which would otherwise be left set after the banking was done.
      bankingPending_ = true;
      PlayScoreState("Completed", {{this, [this] {
                                      DeactivateScore();
                                      FinishBanking();
                                    }}});
      lastScore_ = tracker ? tracker->Score() : 0;
      if (haptics) haptics->HapticFeedbackSuccess();
      break;
    default:
      Log::Assert(false, "an unknown drift scoring event");
      break;
  }
}

// Uses the tracker without a null check: LateUpdate calls this only with valid data and while
// scoreTracking_ is set, which only a tracker's event does.
void HudPlayerScore::UpdateScoring() {
  DriftRaceTracker* tracker = data_.RaceTracker.get();
  if (tracker->Score() != lastScore_) {
    if (AutoCount* c = currentScoreCount.get()) c->Count(lastScore_, tracker->Score())->Play({});
    Play(scoreIncreaseAnim);
    lastScore_ = tracker->Score();
  }
  const float m = tracker->ScoreMultiplier();
  // The tolerance is tiny: two multipliers above 2 pass only when they are equal, so "MAX" needs
  // the maximum itself and not a value near it.
  if (std::abs(m - tracker->DriftMaxScoreMultiplier()) <= std::numeric_limits<float>::epsilon()) {
    multiplier_ = "MAX";
    // A bonus's amount plays out before the multiplier's plate lights up again.
    Planimator* p = scorePlanimator.get();
    // This runs every frame, so the plate is started only if it isn't already current; otherwise
    // it would restart each time.
    if (p && !p->IsCurrentState("MAX Multiplier") &&
        !(p->Playing() && p->IsCurrentState("Multiplier Bonus")))
      PlayScoreState("MAX Multiplier");
  } else {
    multiplier_ = Format("x{0:0.0}", m);
  }
  if (UiText* label = comboMultiplierText.get()) label->SetText(multiplier_);
  SetAccumulationProgress(tracker->TotalScoreAccumulationProgress());
  Fill(comboFillSmall, tracker->DriftScoreMultiplierCooldownProgress());
  Fill(comboFillBig, tracker->DriftScoreMultiplierProgress());
  flight_ = tracker->IsCarFlight();
  if (SceneObject* t = trickRoot.get(); t && t->ActiveSelf() != flight_) t->SetActive(flight_);
}

// Shows one message at a time, the next only once the current one has ended. The planimator
// decides when that is, or the countdown in trickTime_ where there is none.
void HudPlayerScore::UpdateTrickMessages(float dt) {
  Planimator* player = trickMessagePlanimator.get();
  trickTime_ -= dt;
  const bool playing = player ? player->Playing() : trickTime_ > 0;
  // Forgets the text only when nothing follows it.
  if (!playing && !trick_.empty() && messagesQueue_.empty()) trick_.clear();
  if (playing || messagesQueue_.empty()) return;
  // The highest enum value goes first, whatever the order of arrival.
  std::sort(messagesQueue_.begin(), messagesQueue_.end(),
            [](DriftScoringType a, DriftScoringType b) { return int(a) > int(b); });
  static const char* names[] = {"DriftHighSpeed", "DriftSlipAngle", "DriftClippingPoint",
                                "PerfectDrift"};
  // The enum value is the index, so the table must keep the enum's order, and only types that have
  // a name here may be queued.
  trick_ = Localize(names[static_cast<int>(messagesQueue_.front())]);
  messagesQueue_.erase(messagesQueue_.begin());
  for (const Ref<UiText>& label : trickTexts)
    if (UiText* t = label.get()) t->SetText(trick_);
  if (player && !player->States.empty()) player->Play(player->States.front().StateName());
  trickTime_ = kTrickSeconds;
}

void HudPlayerScore::LateUpdate() {
  if (!data_.IsValid()) return;
  Runtime* runtime = Runtime::Current();
  const float dt = runtime ? static_cast<float>(runtime->DeltaTime()) : 0;
  if (scoreTracking_) UpdateScoring();
  // Kept outside the scoreTracking_ check so that messages go on playing after their drift has
  // ended.
  UpdateTrickMessages(dt);
}
