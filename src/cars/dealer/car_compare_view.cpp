/*
 * Compares two dealer cars by their race times, drawn as four-cornered outlines that glide to
 * their new shape. CarCompareView decides which entry is current and which is compared, and passes
 * their times to CarsStatsDiagram, one graph index per role. The diagram turns times into target
 * points using the slowest and fastest times of the car list, so OnListUpdate must supply that
 * range before the outlines can move. Update then steps the points towards their targets and
 * redraws the lines that changed.
 */
#include "cars/dealer/car_compare_view.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/Distance.h"
#include "wire/RaceTimes.h"

REFLECT(CarsStatsDiagram, Component, FIELD(lineList), FIELD(AnimationSpeed));
REFLECT(CarCompareView, Component, FIELD(carsStatsDiagram), FIELD(currentCarModel),
        FIELD(comparingCarModel), FIELD(currentCarLegend), FIELD(comparingCarLegend),
        FIELD(compareCars), FIELD(use1000gearUpgrade), FIELD(currentCarGraphIndex),
        FIELD(comparingCarGraphIndex));

namespace {

// A step of the points' glide, seconds of game time.
constexpr float kStep = 0.01f;

float TimeOf(const Ptr<Map<wire::Distance, int32_t>>& map, wire::Distance d) {
  // A missing time counts as endlessly slow, which Coordinate clamps to the slowest time and so to
  // the innermost position.
  if (!map) return FLT_MAX;
  const int32_t* t = map->Find(d);
  return t ? *t / 1000.0f : FLT_MAX;
}

}  // namespace

// --- CarsStatsDiagram ---

UiLine* CarsStatsDiagram::At(int graphIndex) const {
  if (graphIndex < 0 || graphIndex >= static_cast<int>(lineList.size()))
    throw std::out_of_range("unsupported car stats index " + std::to_string(graphIndex));
  // The lines are looked up once and kept until the number of paths changes. A path that finds
  // nothing is stored as null, which keeps the two lists the same length, so callers must check
  // the result for null.
  if (found_.size() != lineList.size()) {
    found_.clear();
    for (const std::string& path : lineList) {
      SceneObject* o = GameObject()->Find(path);
      found_.emplace_back(o ? o->GetComponent<UiLine>() : nullptr);
    }
  }
  return found_[graphIndex].get();
}

float CarsStatsDiagram::Coordinate(float seconds, float slowest, float fastest) {
  // The fastest time is normally the smaller number, so the bounds are sorted first: std::clamp
  // needs the low one before the high one.
  const float lo = std::min(slowest, fastest), hi = std::max(slowest, fastest);
  const float clamped = std::clamp(seconds, lo, hi);
  // With a single time there is no range to divide by, and the point stays at the inner position.
  if (fastest == slowest) return 25;
  // The slowest time lands on 25 and the fastest on 95. With 20 s slowest and 10 s fastest, 15 s
  // gives (15 - 20) / (10 - 20) * 70 + 25 = 60.
  return (clamped - slowest) / (fastest - slowest) * 70 + 25;
}

void CarsStatsDiagram::SetRaceTimes(const MileTime& slowest, const MileTime& fastest) {
  slowestTimeMile = slowest.TimeMile / 1000.0f;
  slowestTime1_2Mile = slowest.Time1_2Mile / 1000.0f;
  slowestTime1_4Mile = slowest.Time1_4Mile / 1000.0f;
  slowestTime1_8Mile = slowest.Time1_8Mile / 1000.0f;
  fastestTimeMile = fastest.TimeMile / 1000.0f;
  fastestTime1_2Mile = fastest.Time1_2Mile / 1000.0f;
  fastestTime1_4Mile = fastest.Time1_4Mile / 1000.0f;
  fastestTime1_8Mile = fastest.Time1_8Mile / 1000.0f;
  // From now on the per-graph SetRaceTimes can place points. Targets set earlier are not
  // recomputed here, so the caller has to pass each graph's times again, as OnListUpdate does
  // through Redraw.
  isMaxRaceTimeCalculated = true;
}

void CarsStatsDiagram::SetGraphEnable(int graphIndex, bool enable) {
  if (UiLine* line = At(graphIndex); line && line->GameObject())
    line->GameObject()->SetActive(enable);
}

const std::vector<glm::vec2>& CarsStatsDiagram::Points(int graphIndex) const {
  // Called only for its range check, which throws before a negative index could reach lines_.
  At(graphIndex);
  static const std::vector<glm::vec2> none;
  return graphIndex < static_cast<int>(lines_.size()) ? lines_[graphIndex].points : none;
}

void CarsStatsDiagram::SetRaceTimes(int graphIndex, const Ptr<wire::RaceTimes>& raceTimes) {
  UiLine* line = At(graphIndex);
  if (lines_.size() < lineList.size()) lines_.resize(lineList.size());
  Line& l = lines_[graphIndex];
  const auto& map = !raceTimes         ? nullptr
                    : UseUpgradedTimes ? raceTimes->FullUpgradedTime()
                                       : raceTimes->StockTime();
  if (!map) {
    // Dropping the points makes the next car with times grow from the centre again instead of
    // gliding from the old shape.
    l.points.clear();
    l.targets.clear();
    Redraw(graphIndex);
    if (line && line->GameObject()) line->GameObject()->SetActive(false);
    return;
  }
  while (l.points.size() < 5) l.points.emplace_back(0, 0);
  // Gives targets the same five entries and makes the outline rest where it is until the time
  // range is known.
  l.targets = l.points;
  if (!isMaxRaceTimeCalculated) {
    Redraw(graphIndex);
    return;
  }
  const float eighth =
      Coordinate(TimeOf(map, wire::Distance::DISTANCE_1_8), slowestTime1_8Mile, fastestTime1_8Mile);
  const float mile =
      Coordinate(TimeOf(map, wire::Distance::DISTANCE_1), slowestTimeMile, fastestTimeMile);
  const float half =
      Coordinate(TimeOf(map, wire::Distance::DISTANCE_1_2), slowestTime1_2Mile, fastestTime1_2Mile);
  const float quarter =
      Coordinate(TimeOf(map, wire::Distance::DISTANCE_1_4), slowestTime1_4Mile, fastestTime1_4Mile);
  // Each distance has its own diagonal, told by the signs, so a faster time pushes that corner
  // further out. The 1/8 mile corner is set twice because four corners need five points to close
  // the outline.
  l.targets[Mile1_8Index] = {eighth, eighth};
  l.targets[MileIndex] = {-mile, mile};
  l.targets[Mile1_2Index] = {-half, -half};
  l.targets[Mile1_4Index] = {quarter, -quarter};
  l.targets[Mile1_8Index2] = {eighth, eighth};
}

void CarsStatsDiagram::Update() {
  stepTimer_ += static_cast<float>(Time::deltaTime());
  if (stepTimer_ < kStep) return;
  // The surplus is dropped, so one call makes at most one step and a long frame is not caught up.
  stepTimer_ = 0;
  for (size_t g = 0; g < lines_.size(); ++g) {
    Line& l = lines_[g];
    bool moved = false;
    for (size_t i = 0; i < l.points.size() && i < l.targets.size(); ++i) {
      glm::vec2& p = l.points[i];
      const glm::vec2 t = l.targets[i];
      // A point this close counts as arrived, so an outline at rest is not redrawn.
      if (std::hypot(t.x - p.x, t.y - p.y) <= 0.05f) continue;
      auto step = [this](float from, float to) {
        const float d = to - from;
        // The step is cut to the distance left, so a point cannot overshoot and swing: at a speed
        // of 2, going from 94.5 to 95 moves 0.5. Both axes step separately.
        return from + std::copysign(std::min(AnimationSpeed, std::fabs(d)), d);
      };
      p = {step(p.x, t.x), step(p.y, t.y)};
      moved = true;
    }
    if (moved) Redraw(static_cast<int>(g));
  }
}

void CarsStatsDiagram::Redraw(int graphIndex) {
  UiLine* line = At(graphIndex);
  if (!line) return;
  auto* rect = line->GameObject()->GetComponent<UiRect>();
  // Without a UiRect the outline is drawn for a 200 x 200 area.
  const glm::vec2 size =
      rect ? glm::vec2(rect->LocalRect().Width(), rect->LocalRect().Height()) : glm::vec2(200, 200);
  std::vector<glm::vec2> drawn;
  // Maps -100..100 on both axes to the line's rectangle, with y reversed: in 200 x 200, the point
  // (60, 60) is drawn at (160, 40).
  for (const glm::vec2& p : lines_[graphIndex].points)
    drawn.emplace_back((p.x + 100) / 200 * size.x, (100 - p.y) / 200 * size.y);
  line->SetPoints(std::move(drawn));
}

// --- CarCompareView ---

void CarCompareView::Awake() {
  if (UiToggle* t = compareCars.get()) t->SetIsOnSilently(false);
  if (UiToggle* t = use1000gearUpgrade.get()) t->SetIsOnSilently(false);
  if (SceneObject* o = comparingCarLegend.get()) o->SetActive(false);
  if (CarsStatsDiagram* d = carsStatsDiagram.get()) {
    // An index outside lineList makes At throw; here that only means there is no line to hide, and
    // the view goes on.
    try {
      d->SetGraphEnable(comparingCarGraphIndex, false);
    } catch (const std::out_of_range&) {
    }
  }
}

void CarCompareView::OnEnable() {
  if (UiToggle* t = compareCars.get()) t->changed += {this, &CarCompareView::OnCompareToggled};
  if (UiToggle* t = use1000gearUpgrade.get())
    t->changed += {this, &CarCompareView::OnUpgradedToggled};
}

void CarCompareView::OnDisable() {
  if (UiToggle* t = compareCars.get()) t->changed -= {this, &CarCompareView::OnCompareToggled};
  if (UiToggle* t = use1000gearUpgrade.get())
    t->changed -= {this, &CarCompareView::OnUpgradedToggled};
}

void CarCompareView::OnListUpdate(const std::vector<Ptr<FilteredCar>>& cars) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  int32_t slow[4] = {0, 0, 0, 0}, fast[4] = {kMax, kMax, kMax, kMax};
  // This order must match the one in which MileTime takes its values below: mile, half, quarter,
  // eighth.
  const wire::Distance order[4] = {wire::Distance::DISTANCE_1, wire::Distance::DISTANCE_1_2,
                                   wire::Distance::DISTANCE_1_4, wire::Distance::DISTANCE_1_8};
  // The range runs from the slowest stock time to the fastest fully upgraded one, for each
  // distance by itself. Stock times of 14000 and 12000 with upgraded times of 9000 and 8000 give
  // 14000 to 8000, so both settings of the upgrade toggle share one scale.
  for (const Ptr<FilteredCar>& car : cars) {
    const Ptr<wire::RaceTimes>& times =
        car && car->Car() ? car->Car()->Thrift()->RaceTimes() : nullptr;
    if (!times) continue;
    for (int i = 0; i < 4; ++i) {
      const int32_t* stock = times->StockTime() ? times->StockTime()->Find(order[i]) : nullptr;
      const int32_t* best =
          times->FullUpgradedTime() ? times->FullUpgradedTime()->Find(order[i]) : nullptr;
      slow[i] = std::max(slow[i], stock ? *stock : 0);
      fast[i] = std::min(fast[i], best ? *best : 0);
    }
  }
  if (CarsStatsDiagram* d = carsStatsDiagram.get()) {
    d->SetRaceTimes(MileTime{slow[0], slow[1], slow[2], slow[3]},
                    MileTime{fast[0], fast[1], fast[2], fast[3]});
  }
  Redraw();
}

void CarCompareView::Redraw() {
  CarsStatsDiagram* d = carsStatsDiagram.get();
  if (!d) return;
  // No check of Car is needed here, since SetComparingCar stores only entries that have one.
  if (comparingCar_)
    d->SetRaceTimes(comparingCarGraphIndex, comparingCar_->Car->Thrift()->RaceTimes());
  if (currentCar_) d->SetRaceTimes(currentCarGraphIndex, currentCar_->Car->Thrift()->RaceTimes());
}

void CarCompareView::OnCompareToggled(bool on) {
  if (on || !comparingCar_) return;
  // Keeps the entry, because the next call clears comparingCar_. When comparing is switched off,
  // the compared car takes over as the current one.
  Ptr<Cars::CustomBuildOrStock> comparing = comparingCar_;
  SetComparingCar(nullptr);
  SetCurrentCar(comparing);
}

void CarCompareView::OnUpgradedToggled(bool on) {
  // Must be set before Redraw, as the diagram reads it when choosing between stock and upgraded
  // times.
  if (CarsStatsDiagram* d = carsStatsDiagram.get()) d->UseUpgradedTimes = on;
  Redraw();
}

void CarCompareView::OnCarSelected(const Ptr<Cars::CustomBuildOrStock>& entry) {
  if (UiToggle* t = compareCars.get(); t && t->IsOn()) {
    SetComparingCar(entry);
  } else {
    SetCurrentCar(entry);
  }
}

void CarCompareView::SetCurrentCar(const Ptr<Cars::CustomBuildOrStock>& entry) {
  if (entry == currentCar_) return;
  currentCar_ = entry;
  // Comes before the return below, so that clearing the current car also hides the legends.
  UpdateLegends();
  CarsStatsDiagram* d = carsStatsDiagram.get();
  if (!entry || !entry->Car) return;
  // Shown before the times are passed on, because SetRaceTimes hides the line again when the car
  // has none.
  if (d) d->SetGraphEnable(currentCarGraphIndex, true);
  if (UiText* t = currentCarModel.get()) t->SetText(entry->Car->ShortModelName());
  if (d) d->SetRaceTimes(currentCarGraphIndex, entry->Car->Thrift()->RaceTimes());
}

void CarCompareView::SetComparingCar(const Ptr<Cars::CustomBuildOrStock>& entry) {
  // Null goes through even when nothing is compared, so the compared line is hidden in every such
  // call.
  if (entry == comparingCar_ && entry) return;
  CarsStatsDiagram* d = carsStatsDiagram.get();
  // Picking the current car for comparison ends the comparison, since both outlines would be the
  // same.
  if (!entry || entry == currentCar_ || !entry->Car) {
    comparingCar_ = nullptr;
    if (d) d->SetGraphEnable(comparingCarGraphIndex, false);
  } else {
    comparingCar_ = entry;
    if (d) d->SetGraphEnable(comparingCarGraphIndex, true);
    if (UiText* t = comparingCarModel.get()) t->SetText(entry->Car->ShortModelName());
    if (d) d->SetRaceTimes(comparingCarGraphIndex, entry->Car->Thrift()->RaceTimes());
  }
  UpdateLegends();
}

void CarCompareView::UpdateLegends() {
  // The legends tell two outlines apart, so they appear only while both cars are set.
  const bool both = currentCar_ && comparingCar_;
  if (SceneObject* o = currentCarLegend.get()) o->SetActive(both);
  if (SceneObject* o = comparingCarLegend.get()) o->SetActive(both);
}
