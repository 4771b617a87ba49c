// The invest offer's strip of career stages: one tile per configured stage prize, coloured as
// collected, reached (ready to claim) or not reached yet, the tile of the last completed stage
// framed. One tile is selected at a time; the first is selected when the strip is made. The
// tiles are copies of a template tile kept hidden under the strip. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

class Settings;
class UiPlate;
class UiText;
class UiToggle;

// The strip's colours per state of a stage.
class InvestOfferStagesSettings : public Component {
  REFLECTED;

 public:
  UiColor collectedBackground{0x2D3473FF}, collectedText{0x8C94C6FF};
  UiColor availableBackground{0xD4FF2AFF}, availableText{0x07081AFF};
  UiColor notAvailableBackground{0x1B2050FF}, notAvailableText{0xBCC3EEFF};

  UiColor CollectedBackground() const { return collectedBackground; }
  UiColor CollectedText() const { return collectedText; }
  UiColor AvailableBackground() const { return availableBackground; }
  UiColor AvailableText() const { return availableText; }
  UiColor NotAvailableBackground() const { return notAvailableBackground; }
  UiColor NotAvailableText() const { return notAvailableText; }
};

class InvestOfferStage : public Component {
  REFLECTED;

 public:
  static constexpr const char* LabelStageKey = "labelStage";

  // Set from the template.
  Ref<UiToggle> toggle;
  Ref<SceneObject> selectedFrame;
  Ref<UiPlate> background;
  Ref<UiText> stageLabel;
  Ref<SceneObject> selectedMark;  // the look of the selected tile

  int32_t Stage = 0;  // counted from 1
  Event<InvestOfferStage*> Selected;

  void Init(int32_t stage, UiColor backgroundColor, UiColor textColor);
  // Switches its toggle on.
  void Select();
  void ShowFrame();
  void ShowSelected(bool on);

  void Awake() override;

 private:
  void OnToggle(bool on);
};

class InvestOfferStages : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<InvestOfferStage> stageTemplate;
  Ref<InvestOfferStagesSettings> stagesSettings;
  Ref<SceneObject> stageParent;

  Event<> StageChanged;

  // Makes `count` tiles (the old ones go), selects the first and frames the last completed.
  void Init(int32_t count) { CreateStages(count); }
  void CreateStages(int32_t count);
  // Colours every tile anew from the profile.
  void UpdateStages();
  // Nothing when the tile is selected already.
  void SelectStage(InvestOfferStage* stage);
  // The selected tile's stage index, counted from 0; -1 without one.
  int32_t SelectedStage() const;
  const std::vector<Ref<InvestOfferStage>>& Stages() const { return stages_; }

 private:
  void InitStage(InvestOfferStage& stage, int32_t index);
  std::vector<Ref<InvestOfferStage>> stages_;
  Ref<InvestOfferStage> selectedStage_;
};
