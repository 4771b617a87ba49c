/*
 * Draws the two graphs of the gearbox tuning screen: speed against rpm with one line per gear, and
 * torque with power against rpm. Init builds axes, grid and gear lines once, then each slider move
 * reported by the panel redraws both graphs from the tuning manager's current gearbox. Data values
 * become plot positions through the unit count and the unit values stored in each graph, so markup
 * and unit values have to be set before anything is drawn. Line objects are kept between redraws
 * and made again only when the number of segments changes. Electric cars show just the speed
 * graph, with tilted substitute lines and no axis numbers.
 */
#include "upgrades/tuning/gearbox/tuning_graphs.h"

#include <algorithm>
#include <cmath>

#include "car_scene/physics/car_calculator.h"
#include "core/settings/options.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/tuning/gearbox/tuning_gearbox_panel.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/CarDetails.h"
#include "wire/GearboxTuning.h"
#include "wire/TorqueCurveSample.h"
#include "wire/network_profile_constants.h"

REFLECT(Graph, Component, REQUIRED(plot), REQUIRED(xAxisUnitPrefab), REQUIRED(yAxisUnitPrefab),
        FIELD(gridPrefab), REQUIRED(linePrefab));
REFLECT(TuningGraphsRpmLine, Component, FIELD(currentRpmTxt));
REFLECT(TuningGraphs, Component, FIELD(graphToggle), REQUIRED(rpmSpeedGraph),
        REQUIRED(powerTorqueGraph), FIELD(firstGearColor), FIELD(torqueColor), FIELD(powerColor),
        FIELD(gearColor), FIELD(rpmLine), FIELD(speedUnitsName), FIELD(rpmUnitsHeader),
        FIELD(rpmGraphHeader), FIELD(powerUnitsName), FIELD(torqueUnitsName), FIELD(powerAxis),
        FIELD(powerAxisUnitPrefab), FIELD(torqueOffTabText), FIELD(smoothCurves));

namespace {

namespace K = wire::network_profileConstants;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}

// Gives null when the settings, the profile, its car list or the current car is absent, so callers
// need a single check.
Ptr<PlayerCar> CurrentCar(const Settings* settings) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// Centres a rectangle on a point measured from its parent's top left corner. The anchors are
// written out rather than taken from a preset: a preset's pivot comes back when a rectangle of
// a graph that is hidden at the time wakes up, and would shift it by half its size.
void CentreAt(UiRect& rect, glm::vec2 centre) {
  rect.anchor = Anchor::custom;
  rect.anchor_min = rect.anchor_max = {0, 0};
  rect.pivot = {0.5f, 0.5f};
  rect.SetPos(centre);
  rect.MarkLayoutDirty();
}

// The copy is placed beside the prefab under the same parent and switched on, because the prefab
// itself is kept hidden. The result is null when the copy carries no text component, and callers
// check for that.
UiText* MakeLabel(SceneObject& prefab, glm::vec2 centre, const std::string& text) {
  Ptr<SceneObject> made = Instantiate(prefab, prefab.Parent());
  made->SetActive(true);
  auto* rect = made->GetComponent<UiRect>();
  if (rect) CentreAt(*rect, centre);
  auto* label = made->GetComponent<UiText>();
  if (label) label->SetText(text);
  return label;
}

}  // namespace

// --- graph ----------------------------------------------------------------------------------

glm::vec2 Graph::PlotSize() const {
  if (!plot) return {0, 0};
  const ui::Rect& r = plot->LocalRect();
  glm::vec2 s{r.Width(), r.Height()};
  // Before the first layout the rectangle is not resolved yet; its size is what it will be.
  if (s.x <= 0 || s.y <= 0) s = plot->Size();
  return s;
}

// Works only once per graph: a later call returns at once, so the unit count of the first call
// stays in force for both the labels and PlotPoint.
void Graph::GenerateAxisMarkup(int units, bool electric) {
  if (markupGenerated_) return;
  unitsCount_ = std::max(1, units);
  markupGenerated_ = true;
  const glm::vec2 size = PlotSize();
  const int n = unitsCount_;
  if (yAxisUnitPrefab) yAxisUnitPrefab->SetActive(false);
  if (xAxisUnitPrefab) xAxisUnitPrefab->SetActive(false);
  if (gridPrefab) gridPrefab->SetActive(false);
  // The prefabs' own positions serve as label offsets. A y label takes its column from the prefab
  // and adds the prefab's y to its grid height; an x label uses only the y part, as its column
  // comes from the cell.
  const glm::vec2 yOff = yAxisUnitPrefab && yAxisUnitPrefab->GetComponent<UiRect>()
                             ? yAxisUnitPrefab->GetComponent<UiRect>()->Pos()
                             : glm::vec2{-40, 0};
  const glm::vec2 xOff = xAxisUnitPrefab && xAxisUnitPrefab->GetComponent<UiRect>()
                             ? xAxisUnitPrefab->GetComponent<UiRect>()->Pos()
                             : glm::vec2{0, 24};
  verticalUnits_.clear();
  horizontalUnits_.clear();
  for (int i = 0; i < n; ++i) {
    // y grows downwards, so label i sits on the upper edge of cell i + 1. With a height of 300 and
    // 6 units, label 0 is at 250 and label 5 at 0.
    const float y = size.y - size.y * static_cast<float>(i + 1) / static_cast<float>(n);
    if (yAxisUnitPrefab)
      verticalUnits_.push_back(MakeLabel(*yAxisUnitPrefab, {yOff.x, y + yOff.y}, ""));
  }
  // The x labels are made from the far end in, each put first, so entry i is cell i + 1's.
  for (int i = 0; i < n; ++i) {
    // With a width of 600 and 6 units the first label made is at 600 and the last at 100;
    // inserting at the front leaves the one at 100 as entry 0.
    const float x = size.x * static_cast<float>(n - i) / static_cast<float>(n);
    if (xAxisUnitPrefab)
      horizontalUnits_.insert(horizontalUnits_.begin(),
                              Ref<UiText>(MakeLabel(*xAxisUnitPrefab, {x, size.y + xOff.y}, "")));
  }
  // Created in order; the x list runs the other way, so its creation index is n - 1 - i.
  for (int i = 0; i < n; ++i) {
    // Electric cars show no numbers. Above 10 units every second label is hidden to leave room:
    // with 12 units the y axis keeps 1, 3 up to 11, while the x axis, counted from the far end,
    // keeps 2, 4 up to 12.
    const bool hide = electric || (n > 10 && i % 2 == 1);
    if (UiText* t = verticalUnits_[i].get()) t->GameObject()->SetActive(!hide);
    if (i < static_cast<int>(horizontalUnits_.size()))
      if (UiText* t = horizontalUnits_[n - 1 - i].get()) t->GameObject()->SetActive(!hide);
  }
  for (int i = 0; i < n; ++i) {
    // Fractions run from 1/n to 1, so the last pair of grid lines lies on the right and top
    // borders and none is drawn along the two axes. With 4 units they are at 0.25, 0.5, 0.75 and
    // 1.
    const float f = static_cast<float>(i + 1) / static_cast<float>(n);
    for (bool vertical : {false, true}) {
      Ptr<SceneObject> cell = Instantiate(*gridPrefab, gridPrefab->Parent());
      cell->SetActive(true);
      if (auto* r = cell->GetComponent<UiRect>()) {
        CentreAt(*r, vertical ? glm::vec2{size.x * f, size.y / 2}
                              : glm::vec2{size.x / 2, size.y * (1 - f)});
        r->SetSize(vertical ? glm::vec2{2, size.y} : glm::vec2{size.x, 2});
      }
    }
  }
}

// Replaces the whole set of line objects and returns a copy of the new list, which is empty
// without a prefab. New lines carry the prefab's look, so the caller has to colour them again.
std::vector<Ref<UiLine>> Graph::GenerateLineImages(size_t count) {
  // The old objects have to be destroyed before the list is cleared, or they would stay on the
  // plot with nothing left to move them.
  for (const auto& image : images_)
    if (image) Destroy(image->GameObject());
  images_.clear();
  if (!linePrefab) return images_;
  linePrefab->SetActive(false);
  for (size_t i = 0; i < count; ++i) {
    Ptr<SceneObject> made = Instantiate(*linePrefab, linePrefab->Parent());
    made->SetName("Line-" + std::to_string(i));
    made->SetActive(true);
    images_.push_back(made->GetComponent<UiLine>());
  }
  return images_;
}

// Besides writing the labels, this stores the units that PlotPoint scales by, so it has to run
// before lines or the rpm marker are placed. Entry i shows (i + 1) units: a unit of 1000 gives
// 1000, 2000 and so on.
void Graph::UpdateUnitValues(int xUnit, int yUnit) {
  xUnitVal_ = xUnit;
  yUnitVal_ = yUnit;
  for (size_t i = 0; i < horizontalUnits_.size(); ++i)
    if (UiText* t = horizontalUnits_[i].get()) t->SetText(std::to_string((i + 1) * xUnit));
  for (size_t i = 0; i < verticalUnits_.size(); ++i)
    if (UiText* t = verticalUnits_[i].get()) t->SetText(std::to_string((i + 1) * yUnit));
}

// Plot coordinates start at the top left with y downwards, so the data origin, at the bottom left,
// has the full height as its y.
glm::vec2 Graph::Origin() const {
  return {0, PlotSize().y};
}

glm::vec2 Graph::MaxX() const {
  return PlotSize();
}

glm::vec2 Graph::MaxY() const {
  return {0, 0};
}

// The full range of an axis is unit count times unit value. With 8 units of 1000 rpm on a plot 400
// high, 6000 rpm is the fraction 0.75 and lands at y = 400 - 400 * 0.75 = 100. Values outside the
// range are held on the border, and a unit of 0 is treated as a range of 1 to avoid dividing by
// zero.
glm::vec2 Graph::PlotPoint(glm::vec2 data) const {
  const glm::vec2 o = Origin();
  const float sx = 1.0f / static_cast<float>(std::max(1, unitsCount_ * xUnitVal_));
  const float sy = 1.0f / static_cast<float>(std::max(1, unitsCount_ * yUnitVal_));
  const float fx = std::clamp(data.x * sx, 0.0f, 1.0f);
  const float fy = std::clamp(data.y * sy, 0.0f, 1.0f);
  return {o.x + (MaxX().x - o.x) * fx, o.y + (MaxY().y - o.y) * fy};
}

void Graph::Place(UiLine* line, glm::vec2 p0, glm::vec2 p1) {
  if (!line) return;
  // Visibility is set on every call, so a segment hidden earlier as too short reappears once it
  // grows.
  const float length = glm::length(p1 - p0);
  // A segment shorter than a unit would be a dot: it is not shown.
  line->GameObject()->SetActive(length > 1);
  if (length >= 1) line->SetPoints({p0, p1});
}

// Returns true when the line objects were made again. They have lost their colours then, and the
// caller must set them; otherwise the old colours remain.
bool Graph::DrawLines(const std::vector<Line>& lines) {
  bool rebuilt = false;
  if (images_.empty() || images_.size() != lines.size()) {
    GenerateLineImages(lines.size());
    rebuilt = true;
  }
  for (size_t i = 0; i < lines.size() && i < images_.size(); ++i)
    Place(images_[i].get(), PlotPoint(lines[i].Start), PlotPoint(lines[i].End));
  return rebuilt;
}

// Unlike DrawLines this never makes line objects: the caller has to bring their number in step
// first, or the surplus segments are not drawn. Only the start of each segment is used; its end is
// computed from the final drive.
void Graph::DrawElectricCarFakeLines(const std::vector<Line>& lines, int32_t finalDrive) {
  const glm::vec2 o = Origin();
  const float x = MaxX().x, y = MaxY().y;
  // A final drive of 1000 or less gives 0, a level line to the right border. The value 1 would put
  // the end in the top left corner, and the clamp keeps the end between these two.
  const float m = std::clamp(static_cast<float>(finalDrive - 1000) /
                                 static_cast<float>(K::GEARBOX_TUNING_FINAL_DRIVE_MAX_VALUE),
                             0.0f, 1.0f);
  for (size_t i = 0; i < lines.size() && i < images_.size(); ++i) {
    const glm::vec2 p0 = PlotPoint(lines[i].Start);
    // A larger final drive tilts the segment from the right border towards the top left.
    const glm::vec2 p1{x + (o.x - x) * m, p0.y + (y - p0.y) * m};
    Place(images_[i].get(), p0, p1);
  }
}

// --- rpm marker -----------------------------------------------------------------------------

void TuningGraphsRpmLine::UpdateRpmLine(const Graph& graph, int32_t overRev) {
  auto* rect = GameObject()->GetComponent<UiRect>();
  if (rect) {
    // Only the height is taken from the plot point; the marker keeps its own x. The graph's rpm
    // unit has to be current, and a limiter above the axis leaves the marker on the top border.
    const glm::vec2 p = graph.PlotPoint({0, static_cast<float>(overRev)});
    glm::vec2 pos = rect->Pos();
    pos.y = p.y;
    rect->SetPos(pos);
  }
  if (currentRpmTxt) currentRpmTxt->SetText(std::to_string(overRev));
}

// --- graphs ---------------------------------------------------------------------------------

int TuningGraphs::ScaleUnit(float max, int units) {
  // Rounds the maximum up to a multiple of 50, then picks a label step that grows with it. For 312
  // on 8 units: 350, step 10, 350 / 8 = 43.75, rounded up to 50, so the axis ends at 400. Both
  // roundings go up, so the maximum fits on the axis. A maximum of 0 gives a unit of 0.
  const double a = std::ceil(max / 50.0) * 50.0;
  const double step = a < 400 ? 10 : a < 800 ? 20 : a < 2000 ? 30 : 50;
  return static_cast<int>(step * std::ceil(a / std::max(1, units) / step));
}

// Keeps the given points and adds two on the curve in each gap, at one and two thirds, so n points
// become 3n - 2: 4 become 10. Fewer than two points come back unchanged.
std::vector<glm::vec2> TuningGraphs::Smooth(const std::vector<glm::vec2>& points) {
  const size_t n = points.size();
  if (n < 2) return points;
  // Tangents smoothed with no weight: each inner key takes the mean of its two slopes.
  std::vector<float> slope(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    // Two points at the same x would divide by zero; their slope counts as flat.
    const float dx = points[i + 1].x - points[i].x;
    slope[i] = dx != 0 ? (points[i + 1].y - points[i].y) / dx : 0;
  }
  AnimationCurve curve;
  for (size_t i = 0; i < n; ++i) {
    // The end keys have one neighbour and take its slope. An inner key between slopes 2 and 4 gets
    // 3, used on both sides so that the curve has no kink there.
    float t = i == 0 ? slope[0] : i == n - 1 ? slope[n - 2] : (slope[i - 1] + slope[i]) / 2;
    curve.AddKey({points[i].x, points[i].y, t, t});
  }
  std::vector<glm::vec2> out;
  out.reserve(3 * n - 2);
  out.push_back(points[0]);
  for (size_t i = 0; i + 1 < n; ++i) {
    const float x0 = points[i].x, x1 = points[i + 1].x;
    for (float f : {0.33333334f, 0.6666667f}) {
      const float x = x0 + (x1 - x0) * f;
      out.push_back({x, curve.Evaluate(x)});
    }
    out.push_back(points[i + 1]);
  }
  return out;
}

bool TuningGraphs::IsElectric() const {
  auto car = CurrentCar(settings.get());
  return car && car->IsElectricCar();
}

void TuningGraphs::Start() {
  if (graphToggle) graphToggle->changed += {this, &TuningGraphs::OnGraphToggle};
  // Called once by hand so that the visible graph matches the toggle from the start; without a
  // toggle the speed graph is shown.
  OnGraphToggle(graphToggle && graphToggle->IsOn());
}

// The two conditions are opposites, so exactly one graph is chosen, and for an electric car it is
// the speed graph whatever the toggle says.
void TuningGraphs::OnGraphToggle(bool torque) {
  if (rpmSpeedGraph) rpmSpeedGraph->GameObject()->SetActive(!torque || IsElectric());
  if (powerTorqueGraph) powerTorqueGraph->GameObject()->SetActive(torque && !IsElectric());
}

void TuningGraphs::Init(TuningGearboxPanel* panel) {
  // Subscribing comes before the built check because the panel can be made again: each new panel
  // has to be connected, while the graphs are built only once.
  if (panel) panel->OnGearboxSliderMove += {this, &TuningGraphs::UpdatedGraphs};
  if (built_ || !rpmSpeedGraph || !powerTorqueGraph) return;
  built_ = true;
  TuningManager* tuning = tuningManager.get();
  if (!tuning || !tuning->StockGearbox()) return;
  // The constant is a percentage added to the stock limiter. Sizing the rpm axes by this raised
  // limit, not by the current limiter, keeps them fixed while the slider moves.
  const int32_t maxOverRev = RoundEven(tuning->StockGearbox()->OverRevLimiter() *
                                       (1 + K::OVER_REV_LIMITER_MAX_VALUE / 100.0));
  const bool electric = IsElectric();
  // One unit per 1000 rpm, with the extra one covering the remainder: 8250 gives 9 units and an
  // axis up to 9000.
  rpmSpeedGraph->GenerateAxisMarkup(maxOverRev / 1000 + 1, electric);
  auto current = tuning->CurrentGearbox();
  const size_t gears = current && current->Gears() ? current->Gears()->size() : 0;
  auto images = rpmSpeedGraph->GenerateLineImages(gears);
  // Colours are set here because DrawLines reports a rebuild only when the number of segments
  // differs from the lines just made.
  for (size_t i = 0; i < images.size(); ++i)
    if (images[i]) images[i]->SetColor(i == 0 ? firstGearColor : gearColor);
  if (speedUnitsName)
    speedUnitsName->SetText(electric ? ElectricVehicleSpeedUnitsLocalization
                                     : Localize(Options::IsMetric() ? "labelKMH" : "labelMPH"));
  // The torque graph needs its markup and units before UpdatedGraphs plots the first curves on it.
  SetUpTorqueGraph(maxOverRev);
  UpdatedGraphs();
  if (electric) {
    if (torqueOffTabText) torqueOffTabText->SetActive(false);
    if (graphToggle) {
      graphToggle->SetIsOn(false);
      graphToggle->SetInteractable(false);
    }
    if (rpmLine) rpmLine->GameObject()->SetActive(false);
    if (rpmGraphHeader) rpmGraphHeader->SetText(Localize(ElectricVehicleRpmGraphLocalizationKey));
    if (rpmUnitsHeader) rpmUnitsHeader->SetText(ElectricVehicleRpmAxisLocalization);
  } else if (rpmGraphHeader) {
    rpmGraphHeader->SetText(Localize(CommonVehicleRpmGraphLocalizationKey));
  }
}

namespace {

// Follows the current car to its active upgrades result and that result's torque curve, and gives
// null if any link is absent. The rpm limit is passed on to the conversion.
Ptr<List<Ptr<wire::TorqueCurveSample>>> DisplayCurve(const Settings* settings, int32_t limit) {
  auto car = CurrentCar(settings);
  auto result = car ? PlayerCarUpgrades::GetActiveUpgradesResult(*car) : nullptr;
  const auto& curve = result ? result->TorqueCurve() : nullptr;
  if (!curve) return nullptr;
  return CarCalculator::ConvertTorqueCurveForView(*curve, limit);
}

}  // namespace

void TuningGraphs::SetUpTorqueGraph(int32_t maxOverRev) {
  auto curve = DisplayCurve(settings.get(), maxOverRev);
  // Torque and power share one vertical scale, so the top is the larger of both over all samples.
  // It is taken with the highest limiter and is not recomputed when a slider moves. Without a
  // curve it stays 0, and so does the unit.
  float top = 0;
  if (curve)
    for (const auto& s : *curve)
      if (s)
        top = std::max(
            {top, CarCalculator::TorqueSystemSensible(*s), CarCalculator::PowerSystemSensible(*s)});
  const int n = maxOverRev / 1000 + 1;
  yUnit = ScaleUnit(static_cast<float>(RoundEven(top)), n);
  powerTorqueGraph->GenerateAxisMarkup(n, IsElectric());
  powerTorqueGraph->UpdateUnitValues(1000, yUnit);
  if (powerAxis && powerAxisUnitPrefab) {
    powerAxisUnitPrefab->SetActive(false);
    const float h = powerTorqueGraph->plot ? powerTorqueGraph->plot->Size().y : 0;
    const glm::vec2 off = powerAxisUnitPrefab->GetComponent<UiRect>()
                              ? powerAxisUnitPrefab->GetComponent<UiRect>()->Pos()
                              : glm::vec2{0, 0};
    for (int i = 0; i < n; ++i) {
      const float y = h - h * static_cast<float>(i + 1) / static_cast<float>(n);
      UiText* t =
          MakeLabel(*powerAxisUnitPrefab, {off.x, y + off.y}, std::to_string(yUnit * (i + 1)));
      // Thins the labels in the same case as the graph's own axis: 10000 rpm is the first limit
      // that gives 11 units, where the markup starts to hide every second number.
      if (t && maxOverRev > 9999 && i % 2 == 1) t->GameObject()->SetActive(false);
    }
  }
  const bool metric = Options::IsMetric();
  if (powerUnitsName) {
    std::string text = Localize(metric ? "UpgradeParam_POWER_suffix_metric"
                                       : "UpgradeParam_POWER_suffix_imperial");
    // Only the letters a to z are raised, so other bytes of the localized text pass through
    // unchanged.
    if (!metric)
      for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    powerUnitsName->SetText(text);
  }
  if (torqueUnitsName)
    torqueUnitsName->SetText(Localize(metric ? "UpgradeParam_NITRO_TORQUE_suffix_metric"
                                             : "UpgradeParam_NITRO_TORQUE_suffix_imperial"));
}

// The gearbox is fetched again on each call, since the panel writes slider values straight into
// the one the manager holds.
void TuningGraphs::UpdatedGraphs() {
  UpdateGraphs(tuningManager ? tuningManager->CurrentGearbox() : nullptr);
}

void TuningGraphs::UpdateGraphs(const Ptr<wire::GearboxTuning>& tuning) {
  UpdateSpeedGraph(tuning);
  BuildTorqueGraph(tuning);
}

void TuningGraphs::UpdateSpeedGraph(const Ptr<wire::GearboxTuning>& tuning) {
  TuningManager* manager = tuningManager.get();
  if (!tuning || !manager || !rpmSpeedGraph) return;
  const auto table = manager->GetTuningGraph(*tuning);
  const bool metric = Options::IsMetric();
  auto speedOf = [metric](const CarCalculator::RpmSpeed& e) {
    return metric ? e.SpeedKmh() : e.SpeedMph();
  };
  float fastest = 0;
  for (const auto& e : table) fastest = std::max(fastest, speedOf(e));
  // The speed unit follows the fastest entry, so the x axis can rescale on every move. It must be
  // set before the lines and the marker are placed, as both are scaled by it.
  rpmSpeedGraph->UpdateUnitValues(
      ScaleUnit(static_cast<float>(RoundEven(fastest)), rpmSpeedGraph->UnitsCount()), 1000);
  std::vector<Graph::Line> lines;
  // Neighbouring entries form the start and end of one gear's line: 12 entries give 6 lines. An
  // odd entry at the end has no partner and is left out.
  for (size_t g = 0; g + 1 < table.size(); g += 2)
    lines.push_back({{speedOf(table[g]), table[g].Rpm}, {speedOf(table[g + 1]), table[g + 1].Rpm}});
  if (IsElectric()) {
    // DrawElectricCarFakeLines does not create lines, so their number is matched here.
    if (rpmSpeedGraph->Images().size() != lines.size())
      rpmSpeedGraph->GenerateLineImages(lines.size());
    rpmSpeedGraph->DrawElectricCarFakeLines(lines, tuning->FinalDrive());
  } else if (rpmSpeedGraph->DrawLines(lines)) {
    const auto& images = rpmSpeedGraph->Images();
    for (size_t i = 0; i < images.size(); ++i)
      if (images[i]) images[i]->SetColor(i == 0 ? firstGearColor : gearColor);
  }
  if (rpmLine) rpmLine->UpdateRpmLine(*rpmSpeedGraph, tuning->OverRevLimiter());
}

void TuningGraphs::BuildTorqueGraph(const Ptr<wire::GearboxTuning>& tuning) {
  if (!tuning || !powerTorqueGraph) return;
  // Here the curve is taken with the current limiter, so it changes as the over-rev slider moves,
  // against the fixed scale from SetUpTorqueGraph.
  auto curve = DisplayCurve(settings.get(), tuning->OverRevLimiter());
  if (!curve || curve->size() < 2) return;
  std::vector<glm::vec2> torque, power;
  for (const auto& s : *curve) {
    if (!s) continue;
    const float rpm = static_cast<float>(s->Rpm());
    torque.push_back({rpm, CarCalculator::TorqueSystemSensible(*s)});
    power.push_back({rpm, CarCalculator::PowerSystemSensible(*s)});
  }
  // Null samples were skipped, so the count is checked again. With fewer than two points there is
  // no segment, and the lines drawn before stay as they are.
  if (torque.size() < 2) return;
  if (smoothCurves) {
    torque = Smooth(torque);
    power = Smooth(power);
  }
  std::vector<Graph::Line> lines;
  // All torque segments come first, then as many power segments, since both lists are filled in
  // pairs. The colouring below relies on it: 10 samples smoothed to 28 points give 27 segments
  // each, so of 54 lines the first 27 get the torque colour.
  for (size_t i = 0; i + 1 < torque.size(); ++i) lines.push_back({torque[i], torque[i + 1]});
  for (size_t i = 0; i + 1 < power.size(); ++i) lines.push_back({power[i], power[i + 1]});
  if (powerTorqueGraph->DrawLines(lines)) {
    const auto& images = powerTorqueGraph->Images();
    for (size_t i = 0; i < images.size(); ++i)
      if (images[i]) images[i]->SetColor(i < images.size() / 2 ? torqueColor : powerColor);
  }
}
