#pragma once

// A list of race stages for a draggable, focused toolkit list: one model per stage, the stages
// before the current one finished, the last one marked.

#include <cstdint>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "ui/layout/toolkit_layout_list.h"

class RaceStageModel : public Object {
 public:
  int32_t StageNumber = 0;
  bool IsFinished = false;
  bool IsCurrent = false;
  bool IsLast = false;
};

class RaceStageListController : public Component, public IToolkitLayoutListDataProvider {
  REFLECTED;

 public:
  // The list, set from the template; it is given this controller as its data provider.
  Ref<ToolkitLayoutListAbstract> List;
  Event<> SelectionChange;

  // `stageRaces` holds each stage's race number, in order; `currentRace` the race due now.
  void ApplyRaceStages(const std::vector<int32_t>& stageRaces, int32_t currentRace);
  // The first stage whose race number is at least `currentRace`; the stage count when none is.
  static int32_t GetCurrentStage(const std::vector<int32_t>& stageRaces, int32_t currentRace);
  const std::vector<Ptr<RaceStageModel>>& Items() const { return items_; }

  Object* ProviderObject() override { return this; }
  Event<>& OnSelectionChange() override { return SelectionChange; }
  bool Ready() const override { return ready_; }
  int Count() const override { return static_cast<int>(items_.size()); }
  bool SetUpElement(ToolkitLayoutListsElement* element) override;
  int FocusIndex() const override { return 0; }
  void SelectIndex(int) override {}

 private:
  std::vector<Ptr<RaceStageModel>> items_;
  bool ready_ = false;
};
