#include "drift/tracking/drift_verifier.h"

#include <cmath>

#include "drift/tracking/drift_score_tracker.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/DriftVerificationDetails.h"
#include "wire/Tuple4Q.h"

namespace {

Fint Moved(Fint previous, bool set, int64_t delta) {
  if (!set) return previous;
  return Fint::FromRaw(
      static_cast<int64_t>(static_cast<uint64_t>(previous.Raw()) + static_cast<uint64_t>(delta)));
}

void Snapshot(TrackingTick& tick, const DriftScoreTracker& tracker) {
  tick.Debug = std::make_shared<TrackingTick::DebugData>();
  tick.Debug->Reset(tracker);
}

}  // namespace

Vec3Fint DriftVerifier::DeltaDecode(const Vec3Fint& previous, const wire::Tuple4Q* delta) {
  if (!delta) return previous;
  return {Moved(previous.x, delta->HasX(), delta->X()),
          Moved(previous.y, delta->HasY(), delta->Y()),
          Moved(previous.z, delta->HasZ(), delta->Z())};
}

QuatFint DriftVerifier::DeltaDecode(const QuatFint& previous, const wire::Tuple4Q* delta) {
  if (!delta) return previous;
  return {
      Moved(previous.x, delta->HasX(), delta->X()), Moved(previous.y, delta->HasY(), delta->Y()),
      Moved(previous.z, delta->HasZ(), delta->Z()), Moved(previous.w, delta->HasW(), delta->W())};
}

std::vector<TrackingTick> DriftVerifier::DebugDetails(wire::DriftVerificationDetails& details) {
  std::vector<TrackingTick> kept;
  const Ptr<wire::DriftRaceDetails>& race = details.RaceDetails();
  const Ptr<wire::DriftRaceConfig>& config = details.DriftConfig();
  if (!race || !config || !race->TrackingPoints() || race->TrackingPoints()->empty()) return kept;
  const auto& points = *race->TrackingPoints();
  const int n = points.Count();
  DriftScoreTracker scores;
  scores.StartTracking(*config);
  TrackingTicks ticks(n);

  int32_t fixedTicks = 0;
  ticks.StartTick(fixedTicks, 0);
  {
    const Ptr<wire::DriftRaceTrackingPoint>& first = points[0];
    TrackingTick& t = ticks.Current();
    if (first && first->CarPosition()) t.CarPosition = Vec3Fint(*first->CarPosition());
    if (first && first->CarRotation()) t.SetCarOrientation(QuatFint(*first->CarRotation()));
    Snapshot(t, scores);
    ticks.EndTick();
    kept.push_back(t.Clone());
  }
  for (int i = 1; i < n; ++i) {
    const Ptr<wire::DriftRaceTrackingPoint>& point = points[static_cast<size_t>(i)];
    fixedTicks += network_driftConstants::TRACKING_TICK_INTERVAL;
    ticks.StartTick(fixedTicks, point ? point->TrackingTypes() : 0);
    TrackingTick& t = ticks.Current();
    const TrackingTick& previous = ticks.Previous();
    t.CarPosition = DeltaDecode(previous.CarPosition, point ? point->CarPosition().get() : nullptr);
    t.SetCarOrientation(
        DeltaDecode(previous.CarRotation, point ? point->CarRotation().get() : nullptr));
    t.SetCarVelocity((t.CarPosition - previous.CarPosition) / TrackingTick::DeltaTimeInSeconds());
    for (int w = 0; w < network_driftConstants::CAR_WHEELS_COUNT; ++w)
      if (t.ContainsTrackingType(static_cast<TrackingTick::Type>(
              static_cast<int>(TrackingTick::Type::CAR_FRONT_LEFT_WHEEL_ABOVE_ROAD) + w)))
        t.AddCarWheelAboveRoad(w);
    if (point && point->HasBonusPointIds() && details.BonusPoints()) {
      const int64_t held = point->BonusPointIds();
      for (const Ptr<wire::DriftRaceBonusPoint>& bonus : *details.BonusPoints()) {
        if (!bonus) continue;
        const int id = static_cast<int>(bonus->Id());
        if (TrackingTick::ContainsFlag(held, id))
          t.AddBonusPoint(id, bonus->BonusScore(),
                          Fint::FromFixedFloat(bonus->BonusScoreMultiplier()));
      }
    }
    for (int k = 0; k < network_driftConstants::TRACKING_TICK_INTERVAL; ++k) scores.LateFixedTick();
    scores.Tick(t);
    if (i == n - 1) scores.AccumulateTotalScore();
    Snapshot(t, scores);
    ticks.EndTick();
    kept.push_back(t.Clone());
  }
  auto encoded = New<List<Ptr<wire::DriftRaceTrackingPoint>>>();
  for (const Ptr<wire::DriftRaceTrackingPoint>& p : ticks.GetTrackingPoints()) encoded->Add(p);
  race->SetTrackingPoints(encoded);
  race->SetTotalScore(static_cast<int32_t>(std::trunc(scores.TotalScore().ToDouble())));
  return kept;
}
