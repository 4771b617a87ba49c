// The two graphs of the gearbox tuning screen's main page: the gear chart (engine speed against
// road speed, one segment per gear up to the over-rev limiter, with its marker) and the torque
// and power curves cut at the limiter. Both follow every slider move; the presets page shows a
// stored preset on them. An electric car gets a schematic speed and acceleration chart.
//
// `Graph` is the plot: axis labels and grid made once, then segments in data units drawn over
// it, values beyond the axes pinned to the border. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "glm/vec2.hpp"
#include "wire/wire_fwd.h"

class Settings;
class TuningGearboxPanel;
class TuningManager;
class UiLine;
class UiRect;
class UiText;
class UiToggle;

class Graph : public Component {
  REFLECTED;

 public:
  struct Line {
    glm::vec2 Start{0};
    glm::vec2 End{0};
  };

  Inject<::Settings> settings{this};
  Ref<UiRect> plot;                  // the plot area: origin bottom left, axes' ends top right
  Ref<SceneObject> xAxisUnitPrefab;  // label templates, hidden
  Ref<SceneObject> yAxisUnitPrefab;
  Ref<SceneObject> gridPrefab;  // a thin plate, hidden
  Ref<SceneObject> linePrefab;  // a UiLine stretched over the plot, hidden

  bool MarkupGenerated() const { return markupGenerated_; }
  int UnitsCount() const { return unitsCount_; }
  int yUnitVal() const { return yUnitVal_; }
  int xUnitVal() const { return xUnitVal_; }
  const std::vector<Ref<UiLine>>& Images() const { return images_; }

  void GenerateAxisMarkup(int units, bool electric);
  std::vector<Ref<UiLine>> GenerateLineImages(size_t count);
  void UpdateUnitValues(int xUnit, int yUnit);
  // True when the segment images had to be made anew.
  bool DrawLines(const std::vector<Line>& lines);
  void DrawElectricCarFakeLines(const std::vector<Line>& lines, int32_t finalDrive);
  // A data point's place in the plot, in the plot's units from its top left; pinned inside.
  glm::vec2 PlotPoint(glm::vec2 data) const;
  // The plot's origin (bottom left), the right end of the x axis and the top of the y axis, in
  // the plot's units from its top left: the corners that values beyond the axes are pinned to.
  glm::vec2 Origin() const;
  glm::vec2 MaxX() const;
  glm::vec2 MaxY() const;

 private:
  void Place(UiLine* line, glm::vec2 p0, glm::vec2 p1);
  glm::vec2 PlotSize() const;

  bool markupGenerated_ = false;
  int unitsCount_ = 1;
  int yUnitVal_ = 1;
  int xUnitVal_ = 1;
  std::vector<Ref<UiText>> horizontalUnits_;  // last cell first
  std::vector<Ref<UiText>> verticalUnits_;
  std::vector<Ref<UiLine>> images_;
};

class TuningGraphsRpmLine : public Component {
  REFLECTED;

 public:
  Ref<UiText> currentRpmTxt;
  void UpdateRpmLine(const Graph& graph, int32_t overRev);
};

class TuningGraphs : public Component {
  REFLECTED;

 public:
  static constexpr const char* ElectricVehicleRpmAxisLocalization = "Accel";
  static constexpr const char* ElectricVehicleSpeedUnitsLocalization = "Speed";
  static constexpr const char* CommonVehicleRpmGraphLocalizationKey = "labelTuningGraphB";
  static constexpr const char* ElectricVehicleRpmGraphLocalizationKey = "EvTuningSpeedAcceleration";

  Inject<::Settings> settings{this};
  Inject<TuningManager> tuningManager{this};

  Ref<UiToggle> graphToggle;  // on: the torque and power graph
  Ref<Graph> rpmSpeedGraph;
  Ref<Graph> powerTorqueGraph;
  UiColor firstGearColor{0xC6FF1AFF};
  UiColor torqueColor{0x4FD8FFFF};
  UiColor powerColor{0xFF9400FF};
  UiColor gearColor{0xFFFFFFFF};
  Ref<TuningGraphsRpmLine> rpmLine;
  Ref<UiText> speedUnitsName;
  Ref<UiText> rpmUnitsHeader;
  Ref<UiText> rpmGraphHeader;
  Ref<UiText> powerUnitsName;
  Ref<UiText> torqueUnitsName;
  Ref<SceneObject> powerAxis;            // the power side's label column
  Ref<SceneObject> powerAxisUnitPrefab;  // hidden
  Ref<SceneObject> torqueOffTabText;
  bool smoothCurves = true;
  int yUnit = 1;

  void Init(TuningGearboxPanel* panel);
  void UpdatedGraphs();
  void UpdateGraphs(const Ptr<wire::GearboxTuning>& tuning);
  void UpdateSpeedGraph(const Ptr<wire::GearboxTuning>& tuning);
  void BuildTorqueGraph(const Ptr<wire::GearboxTuning>& tuning);
  // The data value of one cell of an axis whose largest value is `max`, over `units` cells.
  static int ScaleUnit(float max, int units);
  // 3n - 2 points on a smooth curve through the n given ones (sorted by x, n >= 2).
  static std::vector<glm::vec2> Smooth(const std::vector<glm::vec2>& points);

  void OnGraphToggle(bool torque);
  void Start() override;

 private:
  void SetUpTorqueGraph(int32_t maxOverRev);
  bool IsElectric() const;
  bool built_ = false;
};
