/*
 * Plays the result screen's entrance with coroutines that turn elapsed time into positions,
 * alphas, scales and figures. Play fills in missing references, caches the cars' rest places and
 * starts IntroRoutine, which waits a frame, pauses the cards' layout, reads their rest places and
 * then drives the Apply methods from one Timeline. It starts RewardsRoutine for the award rows,
 * which runs on its own clock. The indices in cards_ and carOrder_ point into participants, so
 * that list must not change while the intro runs. Cutting a play short goes through StopRoutines
 * and then ShowFinalState.
 */
#include "race/results/race_result_intro.h"

#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards_view.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

REFLECT(RaceResultIntro, Component, FIELD(startDelay), FIELD(useUnscaledTime),
        FIELD(cardsStartOffset), FIELD(cardsStartAlpha), FIELD(cardsStagger),
        FIELD(carsDelayAfterCards), FIELD(carsStartOffset), FIELD(carsStartAlpha),
        FIELD(carsStagger), FIELD(loserCarDelay), FIELD(timeCountFrom),
        FIELD(timeDifferenceStartAlpha), FIELD(rewardsDelayAfterCards), FIELD(rowStartScale),
        FIELD(rowStartAlpha), FIELD(rowsStagger), FIELD(participantsRoot), OPTIONAL(rewardsView),
        METHOD(Play));

namespace {

float Lerp(float a, float b, float k) {
  return a + (b - a) * k;
}

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, float k) {
  return a + (b - a) * k;
}

// Rounds halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. nearbyint follows the
// current rounding mode, so the mode is set for the call and then put back.
int RoundEven(double v) {
  int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  double r = std::nearbyint(v);
  std::fesetround(previous);
  return static_cast<int>(r);
}

// A count's figure on its way from one total to the next, in double: single precision would
// end a total above 16,777,216 on a neighbouring number.
int CountFigure(int from, int to, float k) {
  return RoundEven(static_cast<double>(from) + (static_cast<double>(to) - from) * k);
}

}  // namespace

float RaceResultIntro::Step::End() const {
  return delay + std::max(0.0f, duration);
}

float RaceResultIntro::Step::Evaluate(float time) const {
  // A step without a length jumps from start to end at its delay; this also keeps the division
  // below away from zero.
  if (duration <= 0) return Apply(time >= delay ? 1.0f : 0.0f);
  return Apply(std::clamp((time - delay) / duration, 0.0f, 1.0f));
}

float RaceResultIntro::Step::Apply(float t) const {
  float u = 1 - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutQuad:
      return 1 - u * u;
    case Ease::OutCubic:
      return 1 - u * u * u;
    case Ease::OutQuart:
      return 1 - u * u * u * u;
    case Ease::OutBack: {
      // s runs from -1 to 0. The curve passes 1 and comes back: with overshoot 1.70158, t 0.5
      // gives about 1.088, so a car slides a little beyond its rest place before settling.
      float c = overshoot, s = t - 1;
      return 1 + (c + 1) * s * s * s + c * s * s;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3.0f) / 2;
    case Ease::Custom:
      return customCurve.Evaluate(t);
  }
  return t;
}

// Phases build on earlier ends: cards, then cars together with the time count, then the time
// difference. With the default fields, two cards and two cars, cardsEnd is 0.5 + 0.45 = 0.95,
// carsPhase 0.95, carsEnd 0.95 + 0.7 = 1.65, differencePhase 0.95 + 0.8 = 1.75 and introEnd 1.75 +
// 0.3 = 2.05. The award rows start at 0.95, alongside the cars.
RaceResultIntro::Timeline RaceResultIntro::ComputeTimeline(int cards, int cars,
                                                           bool winnerAmongCars) const {
  Timeline t;
  float loser = winnerAmongCars ? loserCarDelay : 0;
  t.cardsPhase = startDelay;
  t.cardsEnd = startDelay + cardsStagger * std::max(0, cards - 1) +
               std::max(cardsMove.End(), cardsFade.End());
  t.carsPhase = t.cardsEnd + carsDelayAfterCards;
  t.differencePhase = t.carsPhase + timeCount.End();
  t.carsEnd = t.carsPhase + carsStagger * std::max(0, cars - 1) + std::max(0.0f, loser) +
              std::max(carsMove.End(), carsFade.End());
  t.introEnd = std::max(
      {t.cardsEnd, t.carsEnd, t.differencePhase, t.differencePhase + timeDifferenceFade.End()});
  t.rewardsStart = std::max(0.0f, t.cardsEnd + rewardsDelayAfterCards);
  return t;
}

float RaceResultIntro::FrameTime() const {
  return static_cast<float>(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Reads the cars' places once and keeps them across plays, since the cars are moved while playing
// and a later read could take an offset place for the rest. carRests_ runs parallel to
// participants, so an entry without a car gets a filler.
void RaceResultIntro::CacheCarRests() {
  if (carRestsCached_) return;
  carRests_.clear();
  for (const Participant& p : participants) {
    UiRect* car = p.carArea.get();
    carRests_.push_back(car ? car->Pos() : glm::vec2{0, 0});
  }
  carRestsCached_ = true;
}

// The time and the flags are read now, so the card must already be filled in; later changes to it
// are not picked up. Adding a participant also drops the cached car places, which no longer match
// the list.
void RaceResultIntro::AddParticipant(RaceResultOpponentInfo* card) {
  if (!card) return;
  Participant p;
  p.card = card->GameObject()->GetComponent<UiRect>();
  p.carArea = card->CarArea();
  p.timeDifference = card->TimeDifference();
  p.hasCountableTime = card->HasCountableTime();
  p.raceTime = card->raceTime;
  p.winner = card->IsWinner();
  Ref<RaceResultOpponentInfo> owner = card;
  p.setDisplayedTime = [owner](float t) {
    if (RaceResultOpponentInfo* c = owner.get()) c->SetDisplayedTime(t);
  };
  participants.push_back(std::move(p));
  carRestsCached_ = false;
}

void RaceResultIntro::EnsureReferences() {
  const bool missing =
      participants.empty() || std::any_of(participants.begin(), participants.end(),
                                          [](const Participant& p) { return !p.card; });
  if (missing) {
    Log::Warning(
        "RaceResultIntro: participants not assigned, using the cards found in the screen.");
    participants.clear();
    for (RaceResultOpponentInfo* card :
         GameObject()->GetComponentsInChildren<RaceResultOpponentInfo>(true))
      AddParticipant(card);
    carRestsCached_ = false;
  }
  if (!participantsRoot && !participants.empty() && participants.front().card) {
    Log::Warning("RaceResultIntro: participantsRoot not assigned, using the cards' parent.");
    SceneObject* parent = participants.front().card->GameObject()->Parent();
    participantsRoot = parent ? parent->GetComponent<UiRect>() : nullptr;
  }
}

// layoutPaused_ is set even when no enabled layout is found, because IntroRoutine reads it as a
// sign that the cards are still moving. Only a layout switched off here is switched on again, so
// one that was already off stays off.
void RaceResultIntro::PauseLayout(bool paused) {
  layoutPaused_ = paused;
  if (!paused) {
    if (UiLayout* layout = pausedLayout_.get()) layout->SetEnabled(true);
    pausedLayout_ = nullptr;
    return;
  }
  UiRect* root = participantsRoot.get();
  UiLayout* layout = root ? root->GameObject()->GetComponent<UiLayout>() : nullptr;
  if (layout && layout->Enabled()) {
    // The cards stay where the layout put them while they move on their own; a change since
    // the last pass (the winner moved first) is laid out now.
    if (UiCanvas* canvas = root->Canvas()) canvas->Rebuild();
    for (const Participant& p : participants) {
      UiRect* card = p.card.get();
      if (card && card->GameObject()->Parent() == root->GameObject() && card->Visible())
        card->SetPos(card->LaidOutPos());
    }
    layout->SetEnabled(false);
    pausedLayout_ = layout;
  }
}

void RaceResultIntro::Play() {
  EnsureReferences();
  CacheCarRests();
  // A running play is first brought to its end state, so the restart does not begin from cards
  // halfway along.
  if (IsPlaying()) {
    StopRoutines();
    ShowFinalState();
  }
  if (IsActiveAndEnabled()) {
    pendingPlay_ = false;
    introRunning_ = true;
    StartRoutine(IntroRoutine(++generation_));
  } else {
    pendingPlay_ = true;
  }
}

void RaceResultIntro::Finish() {
  if (!IsPlaying()) return;
  StopRoutines();
  ShowFinalState();
}

void RaceResultIntro::OnEnable() {
  if (!pendingPlay_) return;
  pendingPlay_ = false;
  introRunning_ = true;
  StartRoutine(IntroRoutine(++generation_));
}

void RaceResultIntro::OnDisable() {
  // Switching the screen off ends the sequence on its final state; pendingPlay_ is not set, so it
  // does not resume on the next enable.
  if (!IsPlaying()) return;
  StopRoutines();
  ShowFinalState();
}

void RaceResultIntro::StopRoutines() {
  // A routine resumed after this finds its generation out of date and leaves at the check that
  // follows its wait, before it touches a property.
  ++generation_;
  StopAllRoutines();
  introRunning_ = rewardsRunning_ = false;
}

// cards_ holds indices into participants, while cardRests_ is indexed by place in cards_, so both
// must keep the same order. Later cards lag by one stagger each: at p 0.6 with a stagger of 0.5,
// the second card is 0.1 seconds into its move.
void RaceResultIntro::ApplyCards(float p) {
  for (size_t i = 0; i < cards_.size(); ++i) {
    UiRect* card = participants[cards_[i]].card.get();
    if (!card) continue;
    float t = p - cardsStagger * static_cast<float>(i);
    card->SetPos(Lerp(cardRests_[i] + cardsStartOffset, cardRests_[i], cardsMove.Evaluate(t)));
    card->SetAlpha(Lerp(cardsStartAlpha, 1, cardsFade.Evaluate(t)));
  }
}

void RaceResultIntro::ApplyCars(float p) {
  for (size_t k = 0; k < carOrder_.size(); ++k) {
    int a = carOrder_[k];
    UiRect* car = participants[a].carArea.get();
    if (!car || a >= static_cast<int>(carRests_.size())) continue;
    float t =
        p - (carsStagger * static_cast<float>(k) + (participants[a].winner ? 0 : loserDelay_));
    car->SetPos(Lerp(carRests_[a] + carsStartOffset, carRests_[a], carsMove.Evaluate(t)));
    car->SetAlpha(Lerp(carsStartAlpha, 1, carsFade.Evaluate(t)));
  }
}

void RaceResultIntro::ApplyTimes(float p) {
  // Clamped because an easing such as OutBack passes 1 and would show a time above the real one.
  float k = std::clamp(timeCount.Evaluate(p), 0.0f, 1.0f);
  float f = Lerp(timeCountFrom, 1, k);
  for (const Participant& part : participants) {
    if (part.hasCountableTime && part.setDisplayedTime) part.setDisplayedTime(f * part.raceTime);
  }
}

void RaceResultIntro::ApplyDifference(float p) {
  float alpha = Lerp(timeDifferenceStartAlpha, 1, timeDifferenceFade.Evaluate(p));
  for (const Participant& part : participants) {
    if (UiRect* d = part.timeDifference.get()) d->SetAlpha(alpha);
  }
}

void RaceResultIntro::ApplyRow(UiRect* row, float t) {
  if (!row) return;
  float s = Lerp(rowStartScale, 1, rowScale.Evaluate(t));
  row->SetScale({s, s});
  row->SetAlpha(Lerp(rowStartAlpha, 1, rowFade.Evaluate(t)));
}

void RaceResultIntro::ShowFinalState() {
  // The cards at rest.
  for (size_t i = 0; i < cards_.size() && i < cardRests_.size(); ++i) {
    if (UiRect* card = participants[cards_[i]].card.get()) {
      card->SetAlpha(1);
      card->SetPos(cardRests_[i]);
    }
  }
  PauseLayout(false);
  for (auto& [row, cash] : rewardRows_) ApplyRow(row.get(), 1e9f);
  RaceRewardsView* view = rewardsView.get();
  if (view && !rewardRows_.empty() && !view->VideoOfferWatched) {
    view->SetDisplayedTotal(view->TotalFunds());
  }
  if (!carRestsCached_) return;
  for (size_t a = 0; a < participants.size() && a < carRests_.size(); ++a) {
    Participant& p = participants[a];
    if (UiRect* car = p.carArea.get()) {
      car->SetPos(carRests_[a]);
      car->SetAlpha(1);
    }
    if (p.hasCountableTime && p.setDisplayedTime) p.setDisplayedTime(p.raceTime);
    if (UiRect* d = p.timeDifference.get()) d->SetAlpha(1);
  }
}

Routine RaceResultIntro::IntroRoutine(int generation) {
  // The cards and cars that take part, in the order of the cards among their siblings.
  auto sibling = [this](int i) {
    UiRect* card = participants[i].card.get();
    return card ? card->GameObject()->SiblingIndex() : 0;
  };
  cards_.clear();
  carOrder_.clear();
  for (int i = 0; i < static_cast<int>(participants.size()); ++i) {
    UiRect* card = participants[i].card.get();
    if (!card || !card->GameObject()->ActiveSelf()) continue;
    cards_.push_back(i);
    if (participants[i].carArea) carOrder_.push_back(i);
  }
  // Ties keep the participants' order.
  auto bySibling = [&](int a, int b) {
    return sibling(a) != sibling(b) ? sibling(a) < sibling(b) : a < b;
  };
  std::sort(cards_.begin(), cards_.end(), bySibling);
  std::sort(carOrder_.begin(), carOrder_.end(), bySibling);
  for (int i : cards_) participants[i].card->SetAlpha(0);
  bool winnerAmongCars = false;
  for (int a : carOrder_) winnerAmongCars = winnerAmongCars || participants[a].winner;
  loserDelay_ = winnerAmongCars ? loserCarDelay : 0;
  // A time before the phase evaluates to the start values, so with delays of zero or more the
  // cars, times and difference do not flash their end state during the first frame.
  ApplyCars(-1);
  ApplyTimes(-1);
  ApplyDifference(-1);
  rewardRows_.clear();
  RaceRewardsView* view = rewardsView.get();
  if (view && view->IsRewardsPanelVisible()) {
    for (const auto& [row, cash] : view->GetVisibleRows()) rewardRows_.emplace_back(row, cash);
    for (auto& [row, cash] : rewardRows_) ApplyRow(row.get(), -1);
    if (!rewardRows_.empty() && !view->VideoOfferWatched) view->SetDisplayedTotal(0);
  }
  co_await NextFrame{};
  if (generation != generation_) co_return;

  // The cards' rest places, then the timeline.
  cardRests_.clear();
  PauseLayout(true);
  for (int i : cards_) cardRests_.push_back(participants[i].card->Pos());
  Timeline t = ComputeTimeline(static_cast<int>(cards_.size()), static_cast<int>(carOrder_.size()),
                               winnerAmongCars);
  float elapsed = 0;
  // With no rows there is no RewardsRoutine to start, and the exit test below must not wait for
  // one.
  bool rewardsStarted = rewardRows_.empty();
  while (true) {
    if (!rewardsStarted && elapsed >= t.rewardsStart) {
      rewardsStarted = true;
      rewardsRunning_ = true;
      StartRoutine(RewardsRoutine(generation));
    }
    if (layoutPaused_) {
      ApplyCards(elapsed - t.cardsPhase);
      if (elapsed >= t.cardsEnd) ApplyCards(1e9f), PauseLayout(false);
    }
    ApplyCars(elapsed - t.carsPhase);
    ApplyTimes(elapsed - t.carsPhase);
    ApplyDifference(elapsed - t.differencePhase);
    // The intro also waits for the rewards to start. rewardsRunning_ is set before introRunning_
    // is cleared, so IsPlaying has no gap between the two, even when rewardsDelayAfterCards puts
    // rewardsStart after introEnd.
    if (elapsed >= t.introEnd && rewardsStarted) {
      if (layoutPaused_) ApplyCards(1e9f), PauseLayout(false);
      introRunning_ = false;
      co_return;
    }
    co_await NextFrame{};
    if (generation != generation_) co_return;
    elapsed += FrameTime();
  }
}

// Rows pop in one stagger apart, and a landed row moves the total's target. With the default
// fields and rows of 100, 50 and 25, they land at 0.25, 0.75 and 1.25 seconds, and the targets are
// 100, 150 and then TotalFunds.
Routine RaceResultIntro::RewardsRoutine(int generation) {
  RaceRewardsView* view = rewardsView.get();
  float rowDuration = std::max(rowScale.End(), rowFade.End());
  size_t landed = 0;
  int sum = 0, displayed = 0, countFrom = 0, countTarget = 0;
  float countStart = -1;
  float elapsed = 0;
  while (true) {
    for (size_t i = 0; i < rewardRows_.size(); ++i) {
      ApplyRow(rewardRows_[i].first.get(), elapsed - rowsStagger * static_cast<float>(i));
    }
    while (landed < rewardRows_.size() &&
           elapsed >= rowsStagger * static_cast<float>(landed) + rowDuration) {
      bool last = landed + 1 == rewardRows_.size();
      // The last target comes from the view, so the count ends on TotalFunds even when the rows
      // add up to something else.
      int target = last && view ? view->TotalFunds() : sum + rewardRows_[landed].second;
      ++landed;
      sum = target;
      // A row worth 0 leaves the target as it is and does not restart the count. A new count
      // starts from the figure on show, so one cut short goes on without a jump.
      if (target != countTarget) {
        countFrom = displayed;
        countTarget = target;
        countStart = elapsed;
      }
    }
    bool done = true;
    // countStart stays at -1 until a target changes; without a count, done remains true and the
    // routine can end.
    if (countStart >= 0) {
      done = elapsed - countStart >= totalCount.End();
      float k = done ? 1.0f : totalCount.Evaluate(elapsed - countStart);
      displayed = done ? countTarget : CountFigure(countFrom, countTarget, k);
      view = rewardsView.get();
      if (view && !view->VideoOfferWatched) view->SetDisplayedTotal(displayed);
    }
    if (landed == rewardRows_.size() && done) {
      rewardsRunning_ = false;
      co_return;
    }
    co_await NextFrame{};
    if (generation != generation_) co_return;
    elapsed += FrameTime();
  }
}
