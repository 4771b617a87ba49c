/*
 * Re-scores a recorded drift run from its delta-coded points and lets a developer step through the
 * result as coloured boxes. DebugDetails rebuilds each tick from the one before it, feeds it to a
 * DriftScoreTracker in the order of the live race, and has TrackingTicks encode it again. The
 * component half reads two records in Awake and hands them to Build, which makes the boxes and
 * keeps the re-scored ticks. From then on ShowTick alone moves the current index, on which the car
 * box and the overlay text depend.
 */
#include "drift/tracking/drift_verifier.h"

#include <cmath>
#include <exception>

#include "content/tracks/mesh_builder.h"
#include "core/log.h"
#include "drift/tracking/drift_score_tracker.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "wire/BoxQ.h"
#include "wire/CarDetails.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/DriftScene.h"
#include "wire/DriftVerificationDetails.h"
#include "wire/Tuple4Q.h"
#include "wire/serialization.h"

REFLECT(DriftVerifier, Component, FIELD(sceneThrift), FIELD(detailsThrift), OPTIONAL(overlay));

namespace {

// The sum is made on unsigned values because signed overflow is undefined in C++, while unsigned
// addition wraps. A raw 100 with a delta of -30 still gives 70. An unset component keeps its
// previous value.
Fint Moved(Fint previous, bool set, int64_t delta) {
  if (!set) return previous;
  return Fint::FromRaw(
      static_cast<int64_t>(static_cast<uint64_t>(previous.Raw()) + static_cast<uint64_t>(delta)));
}

// Allocates a new block on each call, so writing this tick's scores cannot alter a block that an
// earlier tick still holds. The tracker must have been started, since Reset reads both of its
// calculators.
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

// Each of the four components is moved on its own and the result is not normalised, so the decoded
// raw values stay exactly those that were encoded.
QuatFint DriftVerifier::DeltaDecode(const QuatFint& previous, const wire::Tuple4Q* delta) {
  if (!delta) return previous;
  return {
      Moved(previous.x, delta->HasX(), delta->X()), Moved(previous.y, delta->HasY(), delta->Y()),
      Moved(previous.z, delta->HasZ(), delta->Z()), Moved(previous.w, delta->HasW(), delta->W())};
}

// An empty result means that the race, the configuration or the points were missing, and the
// details are then unchanged. Otherwise there is one returned tick for each tracking point.
std::vector<TrackingTick> DriftVerifier::DebugDetails(wire::DriftVerificationDetails& details) {
  std::vector<TrackingTick> kept;
  const Ptr<wire::DriftRaceDetails>& race = details.RaceDetails();
  const Ptr<wire::DriftRaceConfig>& config = details.DriftConfig();
  if (!race || !config || !race->TrackingPoints() || race->TrackingPoints()->empty()) return kept;
  const auto& points = *race->TrackingPoints();
  const int n = points.Count();
  DriftScoreTracker scores;
  scores.StartTracking(*config);
  // Sized to the input: the loop and the block before it end exactly n ticks, so the planned
  // points suffice.
  TrackingTicks ticks(n);

  int32_t fixedTicks = 0;
  ticks.StartTick(fixedTicks, 0);
  {
    // The first point holds absolute values, not deltas, so it is read directly. It is the
    // starting state only: it is snapshotted without passing through the score tracker.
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
    // The final point shares the fixed tick count of the point before it. With four points and an
    // interval of K the counts are 0, K, 2K, 2K.
    if (i < n - 1) fixedTicks += network_driftConstants::TRACKING_TICK_INTERVAL;
    ticks.StartTick(fixedTicks, point ? point->TrackingTypes() : 0);
    TrackingTick& t = ticks.Current();
    const TrackingTick& previous = ticks.Previous();
    t.CarPosition = DeltaDecode(previous.CarPosition, point ? point->CarPosition().get() : nullptr);
    t.SetCarOrientation(
        DeltaDecode(previous.CarRotation, point ? point->CarRotation().get() : nullptr));
    // Needs the new position in place first. A point without a position delta leaves the
    // difference at zero, and so the velocity too.
    t.SetCarVelocity((t.CarPosition - previous.CarPosition) / TrackingTick::DeltaTimeInSeconds());
    // StartTick has already stored the wheel flags, but it left the count of raised wheels at
    // zero. Adding each flagged wheel again brings the count in line with the flags.
    for (int w = 0; w < network_driftConstants::CAR_WHEELS_COUNT; ++w)
      if (t.ContainsTrackingType(static_cast<TrackingTick::Type>(
              static_cast<int>(TrackingTick::Type::CAR_FRONT_LEFT_WHEEL_ABOVE_ROAD) + w)))
        t.AddCarWheelAboveRoad(w);
    // The point tells only which bonuses were taken; their score and multiplier come from the
    // details' list. An id that the list lacks adds nothing.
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
    // The largest proximity to a hard obstacle since the previous point scores in the drift.
    if (point && point->HasCarProximityToHardObstacles())
      t.CarProximityToHardObstacles = Fint::FromRaw(point->CarProximityToHardObstacles());
    // The fixed steps run before the tracking tick, so timers and cooldowns have advanced by a
    // whole interval when Tick reads them. The final point gets no fixed steps, in keeping with
    // its unchanged tick count.
    if (i < n - 1) {
      for (int k = 0; k < network_driftConstants::TRACKING_TICK_INTERVAL; ++k)
        scores.LateFixedTick();
    } else if (race->TotalScore() == -1) {
      // The run was interrupted: its score was dropped before the final point.
      scores.InterruptTracking();
    } else {
      // The final point repeats the last regular tick: the race banked its score there, before
      // the final point was taken, so nothing the final point holds changes the total.
      scores.AccumulateTotalScore();
    }
    scores.Tick(t);
    // Taken after Tick, so the snapshot shows the scores with this point already applied.
    Snapshot(t, scores);
    ticks.EndTick();
    // A copy is needed because TrackingTicks has just two tick objects and resets this one for
    // reuse two starts later.
    kept.push_back(t.Clone());
  }
  // The race is changed only after the loop: points refers to the list being replaced, and the
  // loop reads the reported total to recognise an interrupted run.
  auto encoded = New<List<Ptr<wire::DriftRaceTrackingPoint>>>();
  for (const Ptr<wire::DriftRaceTrackingPoint>& p : ticks.GetTrackingPoints()) encoded->Add(p);
  race->SetTrackingPoints(encoded);
  // Truncation drops the fraction toward zero: 1234.9 becomes 1234, and a total of -1 stays -1.
  race->SetTotalScore(static_cast<int32_t>(std::trunc(scores.TotalScore().ToDouble())));
  return kept;
}

// --- the verification scene ---

namespace {

// Returns null for an empty path without a log line, and for a missing or malformed file with a
// warning. One bad file therefore does not keep the other record from being shown.
template <class T>
Ptr<T> ReadRecord(const std::string& path) {
  if (path.empty()) return nullptr;
  std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(path);
  if (!bytes) {
    Log::Warning("DriftVerifier: no file " + path);
    return nullptr;
  }
  try {
    return Serialization::ReadCompactThrift<T>(*bytes);
  } catch (const std::exception& e) {
    Log::Warning("DriftVerifier: " + path + " is no record: " + e.what());
    return nullptr;
  }
}

glm::vec3 Vector(const Ptr<wire::Tuple4Q>& t) {
  return t ? FintExtensions::ToVector3(*t) : glm::vec3(0);
}

// A unit cube of one colour at the object's origin; the object's scale gives its size.
void AddCube(SceneObject& at, const glm::vec4& color, const std::string& name) {
  MeshBuilder m;
  m.Box(glm::vec3(0, 0, 0), glm::vec3(1), color);
  auto r = at.AddComponent<MeshRenderer>();
  r->mesh = m.Build(name);
  r->material = Resources::Load<Material>("materials/track/glow");
  r->castShadows = false;
  r->receiveShadows = false;
}

// The parent object is created even when there is no list. The index advances for null entries
// too, so names keep their list positions: with a null second entry, road_1 is an empty object and
// the third box is still road_2.
void AddBoxes(SceneObject& root, const char* parentName, const char* prefix,
              const Ptr<List<Ptr<wire::BoxQ>>>& boxes, const glm::vec4& color) {
  Ptr<SceneObject> parent = SceneObject::Create(parentName, &root);
  if (!boxes) return;
  int index = 0;
  for (const Ptr<wire::BoxQ>& box : *boxes) {
    const std::string name = prefix + std::to_string(index++);
    Ptr<SceneObject> o = SceneObject::Create(name, parent.get());
    if (!box) continue;
    o->SetPosition(Vector(box->Center()));
    // The record's angles are in degrees, while glm builds a quaternion from Euler angles in
    // radians.
    o->SetRotation(glm::quat(glm::radians(Vector(box->EulerAngles()))));
    o->SetLocalScale(Vector(box->Size()));
    AddCube(*o, color, name);
  }
}

}  // namespace

// Either record may be null, which Build accepts. The local pointers keep both records alive
// during the call.
void DriftVerifier::Awake() {
  Ptr<wire::DriftScene> scene = ReadRecord<wire::DriftScene>(sceneThrift);
  Ptr<wire::DriftVerificationDetails> details =
      ReadRecord<wire::DriftVerificationDetails>(detailsThrift);
  Build(scene.get(), details.get());
}

// The two arguments work independently: without details the boxes are still built, but there are
// no ticks and no car. The details are not const because re-scoring rewrites the race inside them.
void DriftVerifier::Build(const wire::DriftScene* scene, wire::DriftVerificationDetails* details) {
  SceneObject* self = GameObject();
  if (scene && self) {
    AddBoxes(*self, "Roads", "road_", scene->Roads(), {0, 1, 0, 1});
    AddBoxes(*self, "Obstacles", "obstacle_", scene->Obstacles(), {1, 0, 0, 1});
    AddBoxes(*self, "Boundaries", "boundary_", scene->Boundaries(), {0, 0, 1, 1});
  }
  if (!details || !self) return;
  ticks_ = DebugDetails(*details);
  Ptr<SceneObject> car = SceneObject::Create("Car", self);
  car_ = car.get();
  // The box is a child of the car object, so its size and centre offset stay in the car's frame
  // and ShowTick needs to move only the parent.
  Ptr<SceneObject> shape = SceneObject::Create("Shape", car.get());
  if (const Ptr<wire::CarDetails>& c = details->CarDetails()) {
    using Upgrades::FromFixedFloat;
    shape->SetLocalScale(
        {FromFixedFloat(c->Width()), FromFixedFloat(c->Height()), FromFixedFloat(c->Length())});
    shape->SetLocalPosition(
        {FromFixedFloat(c->CenterX()), FromFixedFloat(c->CenterY()), FromFixedFloat(c->CenterZ())});
  }
  AddCube(*shape, {1, 1, 0, 1}, "VerifierCar");
  // Comes last because it needs both the ticks and the car. With no ticks it does nothing, and the
  // car box stays where it was created.
  ShowTick(0);
}

// An index outside the list is ignored, so stepping past either end stays on the current tick.
// This check also keeps tickIndex_ valid for OverlayText.
void DriftVerifier::ShowTick(int index) {
  if (index < 0 || index >= static_cast<int>(ticks_.size())) return;
  tickIndex_ = index;
  const TrackingTick& tick = ticks_[static_cast<size_t>(index)];
  if (SceneObject* car = car_.get()) {
    car->SetPosition(tick.CarPosition.ToVector3());
    car->SetRotation(tick.CarRotation.ToQuaternion());
  }
  if (UiText* text = overlay.get()) text->SetText(OverlayText());
}

// Gives an empty string when there are no ticks. Otherwise the flags come from the recorded
// tracking types, not from the re-scored values.
std::string DriftVerifier::OverlayText() const {
  if (ticks_.empty()) return {};
  const TrackingTick& tick = ticks_[static_cast<size_t>(tickIndex_)];
  using T = TrackingTick::Type;
  auto line = [&tick](const char* label, T type) {
    return std::string("\n") + label + (tick.ContainsTrackingType(type) ? "True" : "False");
  };
  return "TICK: " + std::to_string(tickIndex_) + line("CAR_COLLISION: ", T::CAR_COLLISION) +
         line("CAR_CRASH: ", T::CAR_CRASH) +
         line("SCORE_PENALTY_COLLISION: ", T::SCORE_PENALTY_COLLISION) +
         line("FRONT_LEFT_WHEEL_ABOVE_ROAD: ", T::CAR_FRONT_LEFT_WHEEL_ABOVE_ROAD) +
         line("FRONT_RIGHT_WHEEL_ABOVE_ROAD: ", T::CAR_FRONT_RIGHT_WHEEL_ABOVE_ROAD) +
         line("REAR_LEFT_WHEEL_ABOVE_ROAD: ", T::CAR_REAR_LEFT_WHEEL_ABOVE_ROAD) +
         line("REAR_RIGHT_WHEEL_ABOVE_ROAD: ", T::CAR_REAR_RIGHT_WHEEL_ABOVE_ROAD);
}

// Leaves the range check to ShowTick. If both keys go down in the same frame, the right arrow
// wins.
void DriftVerifier::Update() {
  Input* input = Input::Current();
  if (!input || ticks_.empty()) return;
  if (input->GetKeyDown(Key::RightArrow)) {
    ShowTick(tickIndex_ + 1);
  } else if (input->GetKeyDown(Key::LeftArrow)) {
    ShowTick(tickIndex_ - 1);
  }
}
