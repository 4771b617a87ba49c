// The rims mode: `RimPacksScreen` offers the rim packs (the street packs and the brand packs,
// whose rims come in their maker's own colours), with a new mark on a pack that holds a rim
// the player has not seen. A pack opens `VMRims`, the car's rims of that pack: the player fits
// one, colours a street rim on the colour picker, switches between the high and the low tyre
// profile, and resets the colour or the whole rim to stock. Each change is an action of the
// session and shows on the car at once. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "customization/screens/customization_main_screen.h"
#include "engine/binding/bindable.h"

class ColorPicker;
class CustomizationManager;
class TickersManager;
class UiText;
namespace wire {
class CustomizationAsset;
}

enum class RimsBrand { None = 0, FOOSE = 1, TEC = 2, ADV1 = 3, Momo = 4, ForgeStar = 5, CCW = 6 };

// One pack button, set up in the layout.
class RimPack : public Component {
  REFLECTED;

 public:
  RimsBrand _rimsBrand = RimsBrand::None;
  Ref<SceneObject> _marker;
  std::vector<std::string> _pack;
  // Designer shorthand: every rim of the rim table whose name begins with one of these joins
  // the pack.
  std::vector<std::string> prefixes;
  Event<RimPack*> OnClicked;

  // The pack's rim names, the prefixes' rims included.
  std::vector<std::string> Names() const;

  // The pack's button, bound in the template.
  void OnPressed();
};

class RimPacksScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::TickersManager> tickersManager{this};
  Inject<::CustomizationManager> customizationManager{this};

  // Set from the template.
  Ref<SceneObject> packs;  // its children with a RimPack are the packs, in order
  Ref<SceneObject> allRimsButton, previewButton;
  // The rim maker's page that a player likes to unlock its pack.
  std::string tecPageUrl = "https://strevo.example/tecna";

  void OpenPack(RimPack* pack);
  // The maker's pack that opens once the player has liked the maker's page.
  void PackTEC(RimPack* pack);
  void OnApplicationPause(bool paused) override;
  void AllRims();
  void PreviewCar();
  void OnBackPressed() override;
  RimsBrand Brand() const { return brand_; }
  // Gives the keys the pack at this place among the packs (back from its rims); any other
  // place leaves the template's choice.
  void SelectPack(int place);

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void SetNewMarks();
  int PlaceOf(const RimPack* pack) const;
  void OpenRims(std::optional<std::vector<std::string>> names);
  RimsBrand brand_ = RimsBrand::None;
  int opening_ = -1;  // the place of the pack being opened, -1 for all rims
  std::vector<Ref<RimPack>> _rimPacks;
};

// One rim of the rims list.
class ViewDataCustomRims : public BindingContext {
  REFLECTED;

 public:
  Property<int> CustomRimsId{this, "CustomRimsId"};
  Property<std::string> RimsAssetName{this, "RimsAssetName"};
  Property<bool> Selected{this, "Selected"};
  // The car wore it when the styling began.
  Property<bool> Installed{this, "Installed"};
  // In the new rims and not seen yet.
  Property<bool> NewRim{this, "NewRim"};
};

// What the rims list shows: its rims with the one chosen, and whether the camera stands where
// the rims are seen (the camera placer follows it).
class VMRimsContext : public BindingContext {
  REFLECTED;

 public:
  Collection<Ptr<ViewDataCustomRims>> RimsList{this, "RimsList"};
  Property<bool> PlaceCamera{this, "PlaceCamera"};

  // A context that marks its chosen rim: a new choice is the one item `Selected`, and every
  // item of its rim is no longer new.
  static Ptr<VMRimsContext> Make();

 private:
  void OnSelectionChanged();
};

class VMRims : public VMCustomizationBase {
  REFLECTED;

 public:
  // Set from the template.
  Ref<ColorPicker> colorPicker;
  Ref<SceneObject> resetColorButton, resetStockButton, profileButton, tecRimsInfo, list,
      cameraPlacer;
  Ref<UiText> profileButtonLabel, tecRimsNameLabel;
  std::string rowTemplate = "customization/rim_row";

  // Filled by the opener before the screen starts.
  std::vector<Ptr<wire::CustomizationAsset>> Rims;
  RimsBrand Brand = RimsBrand::None;
  int Pack = -1;  // the pack's place among the packs, which has the keys again on back
  bool RimsCanBeColored() const { return Brand == RimsBrand::None; }

  // A press on the rim at `index` of the list.
  void SelectRim(int index);
  void ResetColor();
  void ResetToStock();
  void ToggleLowHighProfile();
  int SelectedIndex() const { return context_ ? context_->RimsList.SelectedIndex() : -1; }
  // Made as the screen initializes; null before.
  const Ptr<VMRimsContext>& Context() const { return context_; }
  // The tyre profile's label: "[555555]{0}″[-]  |  {1}″" while low, the grey on the size not
  // fitted; `high` and `low` are rim diameters in inches.
  static std::string ProfileLabel(bool lowProfile, int high, int low);
  // A wheel locator's rim diameter in inches (halves to the even neighbour).
  static int RimDiameter(float localScaleX);
  // How far the profile button's lower and upper edges stand above the top of the footer.
  static glm::vec2 ProfileButtonEdges(RimsBrand brand);

  // Rim pictures the list draws in one frame; the rest follow in the frames after.
  static constexpr size_t kThumbnailsPerFrame = 4;

  void Initialize() override;
  void ResetCarView() override;
  void OnBackPressed() override;

 private:
  void FillList();
  void OnRimSelected();
  void FocusStartRow();
  void MarkRows();
  void PlaceProfileButton();
  // The rim's face on its row's icon.
  void ShowThumbnail(SceneObject* row, const std::string& assetName);
  // Draws the rows' pictures in list order, kThumbnailsPerFrame a frame; a list filled again
  // stops the run of the list before.
  [[nodiscard]] Routine ShowThumbnails(int fill);
  void OnColorChangedByUser();
  void RefreshButtons();
  std::optional<glm::vec4> CurrentColorOrNone() const;
  glm::vec4 CarRimsColor() const;

  Ptr<VMRimsContext> context_;
  std::vector<Ref<SceneObject>> rows_;  // the list's row of each rim, in list order
  int fills_ = 0;
  bool started_ = false;
};
