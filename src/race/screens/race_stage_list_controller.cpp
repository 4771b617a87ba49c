/*
 * Turns race numbers into one model per stage and hands itself to the list as provider;
 * SetUpElement refuses elements until ApplyRaceStages has run.
 */
#include "race/screens/race_stage_list_controller.h"

REFLECT(RaceStageListController, Component, FIELD(List));

// Expects ascending numbers. With stages {3, 6, 9}, race 4 gives 1; race 10 gives 3, so every
// stage is then finished and none is current.
int32_t RaceStageListController::GetCurrentStage(const std::vector<int32_t>& stageRaces,
                                                 int32_t currentRace) {
  for (size_t i = 0; i < stageRaces.size(); ++i) {
    if (stageRaces[i] >= currentRace) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(stageRaces.size());
}

void RaceStageListController::ApplyRaceStages(const std::vector<int32_t>& stageRaces,
                                              int32_t currentRace) {
  ready_ = true;
  items_.clear();
  const int32_t current = GetCurrentStage(stageRaces, currentRace);
  for (size_t i = 0; i < stageRaces.size(); ++i) {
    auto model = New<RaceStageModel>();
    model->StageNumber = static_cast<int32_t>(i);
    model->IsCurrent = static_cast<int32_t>(i) == current;
    model->IsFinished = static_cast<int32_t>(i) < current;
    items_.push_back(model);
  }
  if (!items_.empty()) items_.back()->IsLast = true;
  if (ToolkitLayoutListAbstract* list = List.get()) list->SetUpDataProvider(this, true);
}

bool RaceStageListController::SetUpElement(ToolkitLayoutListsElement* element) {
  if (!ready_ || !element) return false;
  const int index = element->Index();
  // The index comes from the element, so it is checked against the models of the latest rebuild.
  if (index < 0 || index >= Count() || !items_[static_cast<size_t>(index)]) return false;
  element->SetContext(index, items_[static_cast<size_t>(index)]);
  return true;
}
