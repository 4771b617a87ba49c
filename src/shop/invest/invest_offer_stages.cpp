/*
 * Builds the row of stage tiles by copying a template, colours them from the profile and keeps one
 * selected. A tap travels from the tile's toggle through OnToggle and the Selected event to
 * SelectStage, which marks the tile and fires StageChanged for whoever shows its details.
 * UpdateStages only recolours and relabels, so selection and frame stay as they were. The strip's
 * indexes count from 0, a tile's Stage from 1.
 */
#include "shop/invest/invest_offer_stages.h"

#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "shop/invest/invest_offer_helper.h"
#include "ui/text/localization.h"

REFLECT(InvestOfferStagesSettings, Component, FIELD(collectedBackground), FIELD(collectedText),
        FIELD(availableBackground), FIELD(availableText), FIELD(notAvailableBackground),
        FIELD(notAvailableText));
REFLECT(InvestOfferStage, Component, FIELD(toggle), FIELD(selectedFrame), FIELD(background),
        FIELD(stageLabel), OPTIONAL(selectedMark));
REFLECT(InvestOfferStages, Component, FIELD(stageTemplate), FIELD(stagesSettings),
        FIELD(stageParent));

// ---- one stage ----

void InvestOfferStage::Awake() {
  toggle->changed += {this, &InvestOfferStage::OnToggle};
}

void InvestOfferStage::OnToggle(bool on) {
  // Switching off is ignored; otherwise the tile being left would select itself again.
  if (on) Selected.Fire(this);
}

void InvestOfferStage::Init(int32_t stage, UiColor backgroundColor, UiColor textColor) {
  Stage = stage;
  background->SetColor(backgroundColor);
  stageLabel->SetColor(textColor);
  stageLabel->SetText(Format("{0} {1}", Localize(LabelStageKey), stage));
}

void InvestOfferStage::Select() {
  toggle->SetIsOn(true);
}

void InvestOfferStage::ShowSelected(bool on) {
  // The mark is the one optional field of a tile, so a template may come without it.
  if (SceneObject* mark = selectedMark.get()) mark->SetActive(on);
}

void InvestOfferStage::ShowFrame() {
  selectedFrame->SetActive(true);
}

// ---- the strip ----

void InvestOfferStages::CreateStages(int32_t count) {
  if (!settings) DependencyInjector::InjectObject(*this);
  // A repeated call replaces the strip; the old tiles have to go or they would stay beside the new
  // ones.
  for (const Ref<InvestOfferStage>& stage : stages_)
    if (InvestOfferStage* s = stage.get()) Destroy(s->GameObject());
  stages_.clear();
  selectedStage_ = nullptr;
  InvestOfferStage* model = stageTemplate.get();
  SceneObject* parent = stageParent.get();
  if (!model || !parent) return;
  model->GameObject()->SetActive(false);
  for (int32_t i = 0; i < count; ++i) {
    Ptr<SceneObject> copy = Instantiate(*model->GameObject(), parent);
    copy->SetName(Format("Stage-{0}", i + 1));
    copy->SetActive(true);
    InvestOfferStage* stage = copy->GetComponent<InvestOfferStage>();
    if (!stage) continue;
    if (SceneObject* frame = stage->selectedFrame.get()) frame->SetActive(false);
    stage->ShowSelected(false);
    InitStage(*stage, i);
    stage->Selected += {this, &InvestOfferStages::SelectStage};
    stages_.push_back(stage);
  }
  // Done once all tiles exist and listen, since selecting walks the full list to set the marks. An
  // empty strip keeps no selection and fires nothing.
  if (!stages_.empty()) SelectStage(stages_.front().get());
  // 3 completed stages give 2, the third tile. None completed gives -1 and no frame, as does an
  // index past the last tile.
  const int32_t last = settings ? InvestOfferHelper::CompletedStages(*settings) - 1 : -1;
  if (last >= 0 && last < static_cast<int32_t>(stages_.size()))
    if (InvestOfferStage* framed = stages_[last].get()) framed->ShowFrame();
}

void InvestOfferStages::InitStage(InvestOfferStage& stage, int32_t index) {
  const InvestOfferStagesSettings* colours = stagesSettings.get();
  if (!colours) {
    // Without the colour component all tiles look alike, whatever their state.
    stage.Init(index + 1, 0xFFFFFFFF, 0x07081AFF);
    return;
  }
  UiColor ground = colours->NotAvailableBackground();
  UiColor text = colours->NotAvailableText();
  // Claimed is tested first because a claimed stage is normally completed too. With 3 completed
  // and index 0 claimed, tile 0 is collected, 1 and 2 are available and 3 is not.
  if (settings && InvestOfferHelper::IsClaimed(*settings, index)) {
    ground = colours->CollectedBackground();
    text = colours->CollectedText();
  } else if (settings && index < InvestOfferHelper::CompletedStages(*settings)) {
    ground = colours->AvailableBackground();
    text = colours->AvailableText();
  }
  stage.Init(index + 1, ground, text);
}

void InvestOfferStages::UpdateStages() {
  for (size_t i = 0; i < stages_.size(); ++i)
    if (InvestOfferStage* stage = stages_[i].get()) InitStage(*stage, static_cast<int32_t>(i));
}

void InvestOfferStages::SelectStage(InvestOfferStage* stage) {
  if (!stage || stage == selectedStage_.get()) return;
  // Set before Select below: switching the toggle on can lead back here through OnToggle, and the
  // check above then ends the loop.
  selectedStage_ = stage;
  for (const Ref<InvestOfferStage>& other : stages_)
    if (InvestOfferStage* s = other.get()) s->ShowSelected(s == stage);
  stage->Select();
  StageChanged.Fire();
}

int32_t InvestOfferStages::SelectedStage() const {
  const InvestOfferStage* stage = selectedStage_.get();
  return stage ? stage->Stage - 1 : -1;
}
