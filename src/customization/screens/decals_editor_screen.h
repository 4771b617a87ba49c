// The decals mode: the car's three decal views (left, top, right), the decals of the view shown
// as a list ending with the plus that adds one (nine at most a view), and the editing of one
// decal: moved, scaled and turned on the car by `CurrentDecalEditor`, flipped, mirrored onto the
// other side, coloured (shapes only), deleted or finished. `NewDecalSelectionController` picks a
// new decal from the packs, telling why a locked one cannot be taken. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "customization/screens/customization_main_screen.h"
#include "wire/DecalView.h"

class ColorPicker;
class CurrentDecalEditor;
class Texture2D;
class UiPicture;
class UiText;
class VMDecalsEditorContext;
class DecalPackDesc;
class TickersManager;
class VMGamepadDecalEditor;
class ViewDataDecal;
class VipManager;
namespace wire {
class CustomizationAsset;
class DecalLayer;
}  // namespace wire

class ApplicationEventDispatcher;

class VMDecalsEditor : public VMCustomizationBase {
  REFLECTED;

 public:
  Inject<::DecalLibrary> decalLibrary{this};
  Inject<::ApplicationEventDispatcher> applicationEventDispatcher{this};

  glm::vec2 cameraFovCenter{0.6f, 0.5f};
  float fov = 40, fov43Scale = 1.4f;

  // Set from the template.
  Ref<CurrentDecalEditor> decalEditor;
  Ref<ColorPicker> colorPicker;
  Ref<SceneObject> resetButton, applyButton, gamepadHelp, sidesPanel, editingPanel, list,
      deleteAllButton, mirrorButton, flipButton, deleteButton, cameraPlacers;
  std::string rowTemplate = "customization/decal_row";

  void SelectSide(const std::string& side);
  void DeleteAllDecals();
  // The editing buttons, passed to the decal being edited.
  void ResetDecalColor();
  void DoneEditDecal();
  void MirrorDecal();
  void FlipDecal();
  void DeleteDecal();
  // The decal being edited goes on in the pad's overlay (`VMGamepadDecalEditor`), the same
  // editor placing it; the on-screen tools hide meanwhile. Null when no decal is edited.
  VMGamepadDecalEditor* OpenGamepadDecalEditor();
  // A press on the list's item at `index` (the plus last): edits that decal, or adds one.
  void SelectItem(int index);
  void OnBackPressed() override;
  void PreviewCar() override {}

  const Ptr<VMDecalsEditorContext>& Context() const { return context_; }
  // The view's decals, then the plus item while the view has room.
  const std::vector<Ptr<ViewDataDecal>>& CurrentSideDecals() const;
  bool IsDeleteAllAvailable() const;
  bool IsMirroringAvailable() const;
  // Which of the two panels is shown: the views with their list, or the editing tools.
  bool EnableSidesPanel() const;
  bool EnableEditingPanel() const;
  bool NewDecalEditing() const;
  bool PlusAddedToList() const;
  // Adds a layer of `asset` to the view shown and edits it (what a pick in the selection does).
  void OnDecalLoaded(const Ptr<wire::CustomizationAsset>& asset);

  void Initialize() override;
  void ResetCarView() override;

 protected:
  void OnAwake() override;
  void OnClose() override;

 private:
  void Refill();
  // The list's rows for the context's decals of the view shown.
  void FillRows();
  // Keys and the pad go from each view button down to the first row and back up.
  void LinkSideButtonsToRows(SceneObject* content);
  // The list's choice changed: a decal goes into editing, the plus adds one.
  void OnDecalSelected();
  void OnDecalEditingModeChanged(bool on);
  void OnAddNewDecal();
  void OnNewDecalSelectionFinished(const Ptr<wire::CustomizationAsset>& info);
  void LeaveEditingMode();
  void ShowSidePanel(bool sides);
  void OnSideChanged(const std::string& side);
  void PlaceCamera();
  void OnGamepadDecalEditorClosed();
  // The window came back or changed its size: a decal being edited is finished as by Back.
  void OnAppResumeOrScreenSizeChanged();

  Ptr<VMDecalsEditorContext> context_;
  bool selectingNewDecal_ = false;
  Ref<VMGamepadDecalEditor> gamepadEditor_;
};

// One pack of the decal selection: its emblem and name, the edge of the pack shown and the new
// mark while it holds a decal not seen yet. A pack the player moves away from has been seen.
class DecalPackSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::CustomizationManager> customizationManager{this};

  // Set from the template.
  Ref<UiPicture> packIconTexture;
  Ref<UiText> packNameLabel;
  Ref<SceneObject> selectionGO, newMarker;

  Ptr<DecalPackDesc> decalPackDesc;
  bool isCurrentlySelected = false;

  void Init(const Ptr<DecalPackDesc>& pack);
  // The selection's pack changed; `selected` tells whether it is this one.
  void UpdateSelection(bool selected);

  void Awake() override;
};

// One decal of the pack shown: its picture, the new mark until it is pressed, and the lock of
// one the player cannot take yet.
class DecalSubcontroller : public Component {
  REFLECTED;

 public:
  struct DecalData {
    Ptr<Texture2D> Icon;
    Ptr<wire::CustomizationAsset> Asset;
    bool Locked = false;
  };

  Inject<::CustomizationManager> customizationManager{this};

  // Set from the template.
  Ref<UiPicture> decalIconTexture;
  Ref<SceneObject> newMarker, lockGO;

  DecalData Data;

  // `assetName` is the decal's picture for a decal without an icon.
  void Init(DecalData data, const std::string& assetName);
  // Pressed: the decal has been seen.
  void OnPressed();

  void Awake() override;
};

class NewDecalSelectionController : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::VipManager> vipManager{this};
  Inject<::DecalLibrary> decalLibrary{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::CustomizationManager> customizationManager{this};

  // Set from the template.
  Ref<SceneObject> decalPackList, decalList;
  std::string packTemplate = "customization/decal_pack";
  std::string decalTemplate = "customization/decal_choice";

  Ptr<wire::CustomizationAsset> SelectedNewDecalInfo;
  Event<Ptr<wire::CustomizationAsset>> Finished;

  // A pack's decals fill the list; the pack left behind has been seen.
  void OnDecalPackSelected(int index);
  // Takes the decal as the result, or tells why it is locked.
  void OnDecalSelected(int index);
  bool IsLocked(const wire::CustomizationAsset& asset) const;
  void OnBackPressed() override;

 protected:
  void OnStart() override;

 private:
  void Finish(Ptr<wire::CustomizationAsset> asset);

  std::vector<Ptr<DecalPackDesc>> packs_;
  std::vector<Ref<DecalPackSubcontroller>> packElements_;
  std::vector<Ref<DecalSubcontroller>> decals_;
  int selectedPack_ = -1;
};
