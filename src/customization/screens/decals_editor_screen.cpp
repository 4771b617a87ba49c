/*
 * Lets the player place, recolour, mirror, flip and delete decals on one view of the car at a
 * time, and pick new ones from packs. A context shared with the decal editor holds the chosen
 * side, the row items, the selection and the editing mode, and its events drive the screen.
 * Choosing a row starts an edit, or opens the pack screen if the row is the plus. The pack screen
 * reports an asset or null through Finished; a usable asset becomes a layer, the rows are rebuilt
 * and that layer is selected. The end of an edit rebuilds the rows again.
 */
#include "customization/screens/decals_editor_screen.h"

#include <algorithm>

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "customization/screens/gamepad_decal_editor_screen.h"
#include "customization/session/color_picker.h"
#include "customization/session/current_decal_editor.h"
#include "engine/render/mesh.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/AchievementLevel.h"
#include "wire/Config.h"
#include "wire/CustomizationAsset.h"
#include "wire/DecalLayer.h"
#include "wire/Profile.h"

REFLECT(VMDecalsEditor, VMCustomizationBase, FIELD(cameraFovCenter), FIELD(fov), FIELD(fov43Scale),
        FIELD(decalEditor), FIELD(colorPicker), FIELD(resetButton), FIELD(applyButton),
        FIELD(gamepadHelp), FIELD(sidesPanel), FIELD(editingPanel), FIELD(list),
        FIELD(deleteAllButton), FIELD(mirrorButton), FIELD(flipButton), FIELD(deleteButton),
        FIELD(cameraPlacers), FIELD(rowTemplate), METHOD(SelectSide), METHOD(DeleteAllDecals),
        METHOD(OpenGamepadDecalEditor), METHOD(ResetDecalColor), METHOD(DoneEditDecal),
        METHOD(MirrorDecal), METHOD(FlipDecal), METHOD(DeleteDecal));
REFLECT(DecalPackSubcontroller, Component, FIELD(packIconTexture), FIELD(packNameLabel),
        FIELD(selectionGO), FIELD(newMarker));
REFLECT(DecalSubcontroller, Component, FIELD(decalIconTexture), FIELD(newMarker), FIELD(lockGO));
REFLECT(NewDecalSelectionController, PlanimatedScreen, FIELD(decalPackList), FIELD(decalList),
        FIELD(packTemplate), FIELD(decalTemplate));

using wire::DecalView;

namespace {

UIManager& Ui() {
  return *DependencyInjector::Resolve<UIManager>();
}

// Accepts null, so template fields left unset need no test where it is called.
void SetActive(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Null when the garage environment is not a customization one, so callers test the result before
// use.
GarageCameraMover* Mover() {
  auto* env = DependencyInjector::Resolve<EnvironmentManager>()
                  ->GetGarageEnvironment<CustomizationEnvironment>();
  return env ? env->cameraMover.get() : nullptr;
}

// The decal's icon on a list element, from the library's picture of it.
// A decal without an icon of its own shows its picture.
void ShowIcon(SceneObject* element, const std::string& assetName, Ptr<Texture2D> icon) {
  SceneObject* o = element ? element->Find("Icon") : nullptr;
  auto* picture = o ? o->GetComponent<UiPicture>() : nullptr;
  if (!picture) return;
  if (!icon && !assetName.empty())
    icon = DependencyInjector::Resolve<DecalLibrary>()->GetDecalTexture(assetName);
  // The prefix keeps a decal's texture name apart from that of a pack, which is set under
  // "decalpack:".
  if (icon) picture->SetTexture("decal:" + assetName, icon.get());
  // The generic picture also steps in when a texture was given but the element still has no
  // picture after SetTexture.
  if (!icon || picture->Picture().empty()) picture->SetPicture("sticker");
}

Ptr<SceneObject> Spawn(const std::string& templatePath, SceneObject* parent,
                       const std::string& name) {
  Ptr<SceneObject> made = Resources::LoadTemplate(templatePath)->Instantiate(parent);
  made->SetName(name);
  // Switched on explicitly, so the copy shows even if the template itself is kept inactive.
  made->SetActive(true);
  return made;
}

// Rows go under a child named Content when the list has one, else straight under the list. The
// result is null only for a null list.
SceneObject* ContentOf(SceneObject* list) {
  if (!list) return nullptr;
  SceneObject* content = list->Find("Content");
  return content ? content : list;
}

void Clear(SceneObject* content) {
  if (!content) return;
  // A destroyed child leaves the list at once: walk a copy, or every second row stays.
  const std::vector<Ptr<SceneObject>> rows = content->Children();
  for (const Ptr<SceneObject>& child : rows) Destroy(child.get());
}

// The lowest achievement level of the profile's level version that unlocks the decal; 0 when
// no level does.
int32_t RequiredAchievementLevel(Settings& settings, int32_t decalId) {
  const Ptr<::Profile>& profile = settings.Profile();
  const Ptr<::Config>& config = settings.Config();
  if (!profile || !config || !config->GetThriftData()) return 0;
  int32_t required = 0;
  if (const auto& levels = config->GetThriftData()->AchievementLevels())
    for (const auto& level : *levels) {
      if (!level || level->Version() != profile->Thrift()->AchievementLevelVersion()) continue;
      if (!level->UnlockDecals() || !level->UnlockDecals()->Contains(decalId)) continue;
      // Zero means none found yet, so the first match is taken whatever its level. Matches at
      // levels 12, 7 and 9, in that order, leave 12, then 7, then 7.
      if (required == 0 || level->Level() < required) required = level->Level();
    }
  return required;
}

// The view buttons of the sides panel.
const std::pair<const char*, const char*> kSideButtons[] = {
    {"LEFT", "Buttons/01-Button-Side-Left"},
    {"TOP", "Buttons/02-Button-Side-Top"},
    {"RIGHT", "Buttons/03-Button-Side-Right"}};

}  // namespace

// --- VMDecalsEditor ---

void VMDecalsEditor::OnAwake() {
  VMCustomizationBase::OnAwake();
  // The events are connected before this screen changes anything in the context, so the first
  // selection and mode change are already heard.
  context_ = VMDecalsEditorContext::Make();
  context_->DecalEditingModeChanged += {this, &VMDecalsEditor::OnDecalEditingModeChanged};
  context_->SelectionChanged += {this, &VMDecalsEditor::OnDecalSelected};
  context_->SideChanged += {this, &VMDecalsEditor::OnSideChanged};
  applicationEventDispatcher->OnScreenSizeChanged +=
      {this, &VMDecalsEditor::OnAppResumeOrScreenSizeChanged};
  applicationEventDispatcher->OnResume += {this, &VMDecalsEditor::OnAppResumeOrScreenSizeChanged};
  ShowSidePanel(true);
  if (ColorPicker* picker = colorPicker.get()) {
    // Set before the handler is connected, so the starting white cannot count as a change by the
    // player and bring up the reset button.
    picker->SetColor(glm::vec4(1));
    picker->OnChangedByUser += {this, [this] {
                                  if (CurrentDecalEditor* editor = decalEditor.get())
                                    editor->OnColorChanged(colorPicker->Color());
                                  SetActive(resetButton.get(), true);
                                }};
    SetActive(picker->GameObject(), false);
  }
  if (CurrentDecalEditor* editor = decalEditor.get()) {
    // The editor reports the colour it went back to; the picker follows it, and the reset button
    // hides until the next change made by hand.
    editor->OnResetColor += {this, [this](glm::vec4 color) {
                               colorPicker->SetColor(color);
                               SetActive(resetButton.get(), false);
                             }};
    SetActive(editor->GameObject(), false);
  }
  // While a decal is edited the arrows turn and resize it: Done keeps the keys' focus (the
  // editor takes F, M and Delete for the other tools).
  if (SceneObject* done = applyButton.get())
    if (auto* s = done->GetComponent<UiSelectable>()) {
      s->explicit_navigation = true;
      s->nav_up = s->nav_down = s->nav_left = s->nav_right = done;
    }
  SetActive(resetButton.get(), false);
  SetActive(applyButton.get(), false);
  // The side buttons name their side, which a template's click cannot pass.
  if (SceneObject* panel = sidesPanel.get())
    for (const auto& [side, button] : kSideButtons) {
      // The handler captures its own copy of the name, as it runs long after this loop has ended.
      std::string name(side);
      if (SceneObject* b = panel->Find(button))
        UIExtensions::ListenClick(*b, {this, [this, name] { SelectSide(name); }});
    }
}

void VMDecalsEditor::ResetDecalColor() {
  decalEditor->ResetColor();
}

void VMDecalsEditor::DoneEditDecal() {
  decalEditor->DoneEditDecal();
}

void VMDecalsEditor::MirrorDecal() {
  decalEditor->Mirror();
}

void VMDecalsEditor::FlipDecal() {
  decalEditor->Flip();
}

void VMDecalsEditor::DeleteDecal() {
  decalEditor->DeleteDecal();
}

void VMDecalsEditor::Initialize() {
  VMCustomizationBase::Initialize();
  if (GarageCameraMover* mover = Mover()) {
    // Only a 4:3 screen gets the scaled value: a fov of 30 with a scale of 1.2 would give 36 there
    // and stay 30 elsewhere.
    const float f = systemTools->Is43ScreenAspect() ? fov * fov43Scale : fov;
    mover->SetDesired(f, cameraFovCenter);
  }
  SelectSide("RIGHT");
  // Paired with EndDecalEdit in OnClose; keep the two in step.
  CustomizationManager->BeginDecalEdit();
  CustomizationManager->CacheDecalLayers(DecalView::RIGHT, nullptr);
  if (CurrentDecalEditor* editor = decalEditor.get()) {
    // OnAwake left the editor's object off. It is turned on before it is bound to the context it
    // shares with this screen.
    SetActive(editor->GameObject(), true);
    editor->Bind(context_);
  }
}

void VMDecalsEditor::SelectSide(const std::string& side) {
  // Written first, because Refill and PlaceCamera both read the side from the context.
  context_->CurrentSelectedCarSide = side;
  Refill();
  if (GarageCameraMover* mover = Mover()) {
    // The top view has its own gyro limits, -1 to 7.9 in place of 5 to 15. OnClose puts 5 and 15
    // back, so the top view's range does not outlast the screen.
    mover->gyroPolarMin = side == "TOP" ? -1 : 5;
    mover->gyroPolarMax = side == "TOP" ? 7.9f : 15;
  }
  PlaceCamera();
}

void VMDecalsEditor::OnSideChanged(const std::string& side) {
  // The mirror's glance at the other view: the list stays, the camera goes.
  PlaceCamera();
  // All the buttons are visited, so the mark of the view just left is cleared in the same pass
  // that sets the new one.
  if (SceneObject* panel = sidesPanel.get())
    for (const auto& [s, button] : kSideButtons)
      if (SceneObject* b = panel->Find(button)) SetActive(b->Find("Mark"), side == s);
}

void VMDecalsEditor::PlaceCamera() {
  SceneObject* placers = cameraPlacers.get();
  if (!placers) return;
  // The placers are looked up by side name. All are turned off first, so the chosen one is
  // activated afresh even when the side has not changed, and two can't be active together.
  for (const Ptr<SceneObject>& child : placers->Children()) child->SetActive(false);
  if (SceneObject* placer = placers->Find(context_->CurrentSelectedCarSide))
    placer->SetActive(true);
  // Asked for after the placer is turned on, so this screen's field of view is the last request
  // the mover gets.
  if (GarageCameraMover* mover = Mover()) {
    const float f = systemTools->Is43ScreenAspect() ? fov * fov43Scale : fov;
    mover->SetDesired(f, cameraFovCenter);
  }
}

void VMDecalsEditor::ResetCarView() {
  VMCustomizationBase::ResetCarView();
  // Covers a call made before OnAwake has made the context or before a side is chosen, when there
  // is no placer to go back to.
  if (context_ && !context_->CurrentSelectedCarSide.empty()) PlaceCamera();
}

void VMDecalsEditor::Refill() {
  DecalView side = DecalView::RIGHT;
  wire::EnumFromName(context_->CurrentSelectedCarSide, side);
  // Mirroring works between the left and right views; the top has no opposite, so the button is
  // hidden there.
  context_->IsMirroringAvailable = side != DecalView::TOP;
  SetActive(mirrorButton.get(), context_->IsMirroringAvailable);
  // Passing true asks for the session's current layers, while OnDecalSelected passes false to get
  // those the session started from.
  context_->UpdateSideDecals(CustomizationManager->GetSideDecals(static_cast<int>(side), true));
  FillRows();
  // Removing all is offered only while the car wears a decal.
  context_->IsDeleteAllAvailable = CustomizationManager->HasDecals();
  if (SceneObject* o = deleteAllButton.get()) {
    if (auto* button = o->GetComponent<UiButton>())
      button->SetInteractable(context_->IsDeleteAllAvailable);
    o->SetActive(context_->IsDeleteAllAvailable);
  }
  // Called directly, so the marks and the camera match the rebuilt rows even when the side itself
  // did not change.
  OnSideChanged(context_->CurrentSelectedCarSide);
}

// The screen keeps no copy of this state: this getter and those after it read the context that the
// editor is bound to as well.
const std::vector<Ptr<ViewDataDecal>>& VMDecalsEditor::CurrentSideDecals() const {
  return context_->CurrentSideDecals;
}

bool VMDecalsEditor::IsDeleteAllAvailable() const {
  return context_->IsDeleteAllAvailable;
}

bool VMDecalsEditor::IsMirroringAvailable() const {
  return context_->IsMirroringAvailable;
}

bool VMDecalsEditor::EnableSidesPanel() const {
  return context_->EnableSidesPanel;
}

bool VMDecalsEditor::EnableEditingPanel() const {
  return context_->EnableEditingPanel;
}

bool VMDecalsEditor::NewDecalEditing() const {
  return context_->NewDecalEditing;
}

bool VMDecalsEditor::PlusAddedToList() const {
  return context_->PlusAddedToList;
}

void VMDecalsEditor::FillRows() {
  SceneObject* content = ContentOf(list.get());
  Clear(content);
  if (!content) return;
  const std::vector<Ptr<ViewDataDecal>>& items = context_->CurrentSideDecals;
  for (size_t i = 0; i < items.size(); ++i) {
    const ViewDataDecal& item = *items[i];
    // The plus is an item of the list like the decals, but its row has a fixed name and no icon. A
    // decal at index 3 gets the name Element-0003.
    const bool plus = item.IsPlus();
    Ptr<SceneObject> row =
        Spawn(rowTemplate, content,
              plus ? std::string("Button-AddDecal") : Format("Element-{0:0000}", i));
    SetActive(row->Find("Plus"), plus);
    if (!plus) {
      ShowIcon(row.get(), decalLibrary->GetDecalAssetName(item.DecalInfo.get()).value_or(""),
               item.DecalTexture);
    } else if (SceneObject* o = row->Find("Icon")) {
      o->SetActive(false);
    }
    // The handler keeps the index into CurrentSideDecals, not the item. That holds because each
    // refill replaces the rows together with the list, so no row outlives the order it was
    // numbered by.
    const int index = static_cast<int>(i);
    UIExtensions::ListenClick(*row, {this, [this, index] { SelectItem(index); }});
  }
  // Needed after each rebuild: the side buttons' downward links would otherwise still point at a
  // row that Clear has destroyed.
  LinkSideButtonsToRows(content);
}

void VMDecalsEditor::LinkSideButtonsToRows(SceneObject* content) {
  // The rows start at the left edge, far below the right view's button: found by position,
  // only the left view's button reached them. Every view button leads down to the first row,
  // and the rows lead up to the button of the view shown.
  SceneObject* panel = sidesPanel.get();
  if (!panel || !content) return;
  // Null when there are no rows, which also drops the downward link left from an earlier fill.
  SceneObject* first = content->Children().empty() ? nullptr : content->Children()[0].get();
  SceneObject* shown = nullptr;
  for (const auto& [side, path] : kSideButtons) {
    SceneObject* button = panel->Find(path);
    if (!button) continue;
    if (auto* selectable = button->GetComponent<UiSelectable>()) selectable->nav_down = first;
    if (context_->CurrentSelectedCarSide == side) shown = button;
  }
  for (const Ptr<SceneObject>& row : content->Children())
    if (auto* selectable = row ? row->GetComponent<UiSelectable>() : nullptr)
      selectable->nav_up = shown;
}

void VMDecalsEditor::SelectItem(int index) {
  // Rows are deaf during an edit, so the selection cannot change under the editor.
  if (context_->DecalEditingMode) return;
  // A press on the item chosen already (the plus after a selection left without a decal) acts
  // again.
  if (index >= 0 && index == context_->SelectedIndex())
    OnDecalSelected();
  else
    context_->SetSelectedIndex(index);
}

void VMDecalsEditor::OnDecalSelected() {
  const int index = context_->SelectedIndex();
  if (context_->DecalEditingMode || index < 0) return;
  // A pointer of its own keeps the item alive even if one of the calls below rebuilds the list it
  // came from.
  const Ptr<ViewDataDecal> item = context_->CurrentSideDecals[index];
  if (item->IsPlus()) {
    OnAddNewDecal();
    return;
  }
  DecalView side = DecalView::RIGHT;
  wire::EnumFromName(context_->CurrentSelectedCarSide, side);
  Ptr<List<Ptr<wire::DecalLayer>>> start =
      CustomizationManager->GetSideDecals(static_cast<int>(side), false);
  // The session's layers are copies of the start's: a layer is the start's when one of them
  // equals it field by field.
  context_->NewDecalEditing =
      !(start &&
        std::any_of(start->begin(), start->end(), [&item](const Ptr<wire::DecalLayer>& layer) {
          // Null entries never match. If the session has no starting list for this side, the decal
          // counts as new.
          return layer && layer->Equals(*item->DecalLayer);
        }));
  // Must be set before the mode is turned on: OnDecalEditingModeChanged makes the restore layer
  // from it and binds the editor to the context.
  context_->CurrentSelectedDecal = item;
  ShowSidePanel(false);
  context_->SetDecalEditingMode(true);
  SetActive(gamepadHelp.get(), systemTools->IsGamepadPresent());
  // The item's own decal is preferred, and the library is asked only when it has none. The type
  // matters because the colour picker is offered for shapes alone.
  Ptr<Decal> decal = item->Decal ? item->Decal : decalLibrary->GetDecal(item->DecalInfo.get());
  const bool shape = decal && decal->decalType == Decal::DecalType::Shape;
  if (ColorPicker* picker = colorPicker.get()) {
    SetActive(picker->GameObject(), shape);
    // A layer without a colour of its own starts the picker at white.
    picker->SetColor(item->DecalLayer->HasColor()
                         ? BaseTypesExtensions::IntToColor(item->DecalLayer->Color())
                         : glm::vec4(1));
  }
  // There is nothing to reset yet; the first change by the player in the picker shows the button.
  SetActive(resetButton.get(), false);
  SetActive(applyButton.get(), true);
  if (SceneObject* o = applyButton.get()) {
    SelectedItem = o;
    // Played by keys, the next Return takes the placed decal instead of only showing Done.
    CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
    if (input && input->KeysInUse()) input->SetSelected(o);
  }
}

// Keeps the context's flags and the two panels in step, with exactly one panel shown.
// OnAddNewDecal and OpenGamepadDecalEditor hide a panel without this method, because they want
// neither on screen.
void VMDecalsEditor::ShowSidePanel(bool sides) {
  context_->EnableSidesPanel = sides;
  context_->EnableEditingPanel = !sides;
  SetActive(sidesPanel.get(), sides);
  SetActive(editingPanel.get(), !sides);
}

void VMDecalsEditor::OnDecalEditingModeChanged(bool on) {
  if (on) {
    SetActive(applyButton.get(), true);
    // Done before the editor is bound, so what it keeps is the layer as it stood when this edit
    // began.
    if (context_->CurrentSelectedDecal) context_->CurrentSelectedDecal->CreateRestoreDecalLayer();
    // The editor starts placing the newly selected layer.
    if (CurrentDecalEditor* editor = decalEditor.get()) {
      // The object is normally on since Initialize, so it goes off first to make the next call a
      // real activation.
      SetActive(editor->GameObject(), false);
      SetActive(editor->GameObject(), true);
      editor->Bind(context_);
    }
    return;
  }
  ShowSidePanel(true);
  SetActive(colorPicker->GameObject(), false);
  SetActive(applyButton.get(), false);
  SetActive(resetButton.get(), false);
  // Dropped before Refill, which replaces the items this selection was taken from.
  context_->CurrentSelectedDecal = nullptr;
  context_->NewDecalEditing = false;
  Refill();
  // Done was the focused control and is gone: played by keys, the button of the view shown
  // takes the focus, so the keys go on from where the player is.
  if (SceneObject* panel = sidesPanel.get())
    for (const auto& [side, button] : kSideButtons)
      if (context_->CurrentSelectedCarSide == side)
        if (SceneObject* b = panel->Find(button)) {
          SelectedItem = b;
          CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
          if (input && input->KeysInUse()) input->SetSelected(b);
        }
}

// Serves Back as well as a resume or screen size change in the middle of an edit. In each case the
// decal is finished as it stands, not thrown away.
void VMDecalsEditor::LeaveEditingMode() {
  ShowSidePanel(true);
  SetActive(gamepadHelp.get(), false);
  // Finishing through the editor redraws everything and records the actions.
  if (CurrentDecalEditor* editor = decalEditor.get(); editor && context_->CurrentSelectedDecal)
    editor->DoneEditDecal();
  else
    context_->SetDecalEditingMode(false);
}

void VMDecalsEditor::OnBackPressed() {
  // Back takes two presses from an edit: the first ends it and stays on this screen, the second
  // returns to the hub.
  if (context_->DecalEditingMode) {
    LeaveEditingMode();
    return;
  }
  BackToMain(CustomizationButton::Decals);
}

void VMDecalsEditor::OnAppResumeOrScreenSizeChanged() {
  if (context_->DecalEditingMode) LeaveEditingMode();
}

void VMDecalsEditor::OnClose() {
  // The dispatcher is shared and not owned by this screen, so handlers left on it could still be
  // called after the close.
  applicationEventDispatcher->OnScreenSizeChanged.RemoveOwner(this);
  applicationEventDispatcher->OnResume.RemoveOwner(this);
  CustomizationManager->EndDecalEdit();
  if (GarageCameraMover* mover = Mover()) {
    mover->gyroPolarMin = 5;
    mover->gyroPolarMax = 15;
  }
  VMCustomizationBase::OnClose();
}

void VMDecalsEditor::DeleteAllDecals() {
  Alert* alert = uiManager->GetAlert();
  if (!alert) return;
  // Nothing is removed until the player confirms; the other answer has an empty callback.
  alert->Confirm("labelDecalsDeleteConfirm", "labelYes",
                 {{this,
                   [this] {
                     CustomizationManager->RemoveAllDecals();
                     // The cart holds no decal the car no longer wears.
                     CustomizationManager->RefreshDecalsActions();
                     // Also hides the delete-all button, since HasDecals is read again there after
                     // the removal.
                     Refill();
                   }}},
                 "labelNo", {});
}

VMGamepadDecalEditor* VMDecalsEditor::OpenGamepadDecalEditor() {
  if (!context_->DecalEditingMode || !context_->CurrentSelectedDecal) return nullptr;
  // An overlay already open is returned as it is, so a second press does not stack another on top.
  if (VMGamepadDecalEditor* open = gamepadEditor_.get()) return open;
  auto* pad = Ui().OpenOverlay<VMGamepadDecalEditor>();
  if (!pad) return nullptr;
  // The pad works on the same selected item and the same editor as this screen, so what it changes
  // needs no copying back.
  pad->CurrentSelectedCarSide = context_->CurrentSelectedCarSide;
  pad->CurrentSelectedDecal = context_->CurrentSelectedDecal;
  pad->editor = decalEditor;
  gamepadEditor_ = pad;
  // The component keeps placing the decal under the overlay; only its on-screen tools go.
  context_->EnableEditingPanel = false;
  // ShowSidePanel(true) would hide the tools too, but it would also bring back the side buttons
  // during the edit.
  SetActive(editingPanel.get(), false);
  SetActive(colorPicker->GameObject(), false);
  pad->OnClosed += {this, &VMDecalsEditor::OnGamepadDecalEditorClosed};
  return pad;
}

void VMDecalsEditor::OnGamepadDecalEditorClosed() {
  VMGamepadDecalEditor* pad = gamepadEditor_.get();
  // Read before the reference to the pad is dropped on the next line.
  const bool ended = pad && pad->EditingEnded();
  gamepadEditor_ = nullptr;
  if (ended || !context_->CurrentSelectedDecal) {
    // Done or Delete on the pad: the decal is finished here as it would be by the tools.
    SetActive(gamepadHelp.get(), false);
    context_->SetDecalEditingMode(false);
    return;
  }
  // The pad was closed with the decal still being edited, so the edit goes on here: the tools
  // return, the editor is bound again, and the picker comes back only for a shape.
  ShowSidePanel(false);
  if (CurrentDecalEditor* editor = decalEditor.get()) editor->Bind(context_);
  Ptr<Decal> decal = decalLibrary->GetDecal(context_->CurrentSelectedDecal->DecalInfo.get());
  if (ColorPicker* picker = colorPicker.get())
    SetActive(picker->GameObject(), decal && decal->decalType == Decal::DecalType::Shape);
}

void VMDecalsEditor::OnAddNewDecal() {
  // Keeps a repeated press on the plus from opening a second pack screen. The flag is cleared when
  // Open fails or when the selection reports back.
  if (selectingNewDecal_) return;
  selectingNewDecal_ = true;
  context_->EnableSidesPanel = false;
  SetActive(sidesPanel.get(), false);
  auto* selection = Ui().Open<NewDecalSelectionController>();
  if (!selection) {
    selectingNewDecal_ = false;
    ShowSidePanel(true);
    return;
  }
  selection->Finished += {this, &VMDecalsEditor::OnNewDecalSelectionFinished};
}

void VMDecalsEditor::OnNewDecalSelectionFinished(const Ptr<wire::CustomizationAsset>& info) {
  // Back on the pack screen sends null, so a cancelled choice takes the else branch too: it is
  // logged and the side buttons return.
  if (info && info->Id() > 0) {
    OnDecalLoaded(info);
  } else {
    Log::Warning("VMDecalEditor:OnShownAfterSelectNew decal info is bad [" +
                 (info ? info->ToString() : std::string()) + "]");
    ShowSidePanel(true);
  }
  // Cleared last, so a selection of the plus raised while the result is being handled opens
  // nothing.
  selectingNewDecal_ = false;
}

void VMDecalsEditor::OnDecalLoaded(const Ptr<wire::CustomizationAsset>& asset) {
  // An asset the library has no decal for is turned down before any layer is added to the car.
  Ptr<Decal> decal = asset ? decalLibrary->GetDecal(asset.get()) : nullptr;
  if (!asset || !decal) {
    Log::ReleaseInfo("Something is null [" + (asset ? asset->ToString() : std::string()) + "][" +
                     (decal ? decal->assetName : std::string()) + "]");
    ShowSidePanel(true);
    return;
  }
  DecalView side = DecalView::RIGHT;
  wire::EnumFromName(context_->CurrentSelectedCarSide, side);
  Ptr<wire::DecalLayer> layer = CustomizationManager->AddDecal(side, *asset);
  // Has to sit between the two calls: AddDecal changes the manager's layers, and the new one can
  // be selected only after the context's items have been rebuilt from them.
  Refill();
  context_->SelectDecalByLayer(layer);
}

// --- DecalPackSubcontroller ---

void DecalPackSubcontroller::Awake() {
  // The injected members must be filled before Init, which asks customizationManager about new
  // decals.
  DependencyInjector::InjectObject(*this);
}

void DecalPackSubcontroller::Init(const Ptr<DecalPackDesc>& pack) {
  decalPackDesc = pack;
  if (UiText* label = packNameLabel.get()) label->SetText(Localize("labelDecals" + pack->name));
  if (UiPicture* picture = packIconTexture.get()) {
    if (pack->icon)
      picture->SetTexture("decalpack:" + pack->name, pack->icon.get());
    else
      picture->SetPicture("sticker");
  }
  isCurrentlySelected = false;
  SetActive(selectionGO.get(), false);
  // One unseen decal is enough to mark the pack: with four decals of which three were seen, the
  // marker still shows.
  bool fresh = false;
  for (const auto& decal : pack->info) fresh = fresh || customizationManager->IsNewDecal(decal.id);
  SetActive(newMarker.get(), fresh);
}

// Called on all the pack elements at each choice. Going from pack 0 to pack 2, pack 0 has its
// decals recorded as seen and loses its mark, pack 1 was and is unselected and keeps its mark, and
// pack 2 loses its mark at once while its decals stay new until it is left.
void DecalPackSubcontroller::UpdateSelection(bool selected) {
  // An element that is not active in the scene, or was never given a pack, keeps its state
  // untouched.
  if (!GameObject()->ActiveInHierarchy() || !decalPackDesc) return;
  SetActive(selectionGO.get(), selected);
  // The pack shown needs no mark; one left behind has been seen whole.
  if (!selected && isCurrentlySelected)
    for (const auto& decal : decalPackDesc->info)
      customizationManager->AddToSeenNewDecals(decal.id);
  if (selected || isCurrentlySelected) SetActive(newMarker.get(), false);
  isCurrentlySelected = selected;
}

// --- DecalSubcontroller ---

void DecalSubcontroller::Awake() {
  DependencyInjector::InjectObject(*this);
}

void DecalSubcontroller::Init(DecalData data, const std::string& assetName) {
  Data = std::move(data);
  // The argument has been moved from by now, so the member is what must be read from here on.
  ShowIcon(GameObject(), assetName, Data.Icon);
  SetActive(lockGO.get(), Data.Locked);
  SetActive(newMarker.get(), Data.Asset && customizationManager->IsNewDecal(Data.Asset->Id()));
}

void DecalSubcontroller::OnPressed() {
  // The mark is hidden only when the manager's answer is true; a decal without an asset is not
  // reported at all.
  if (Data.Asset && customizationManager->AddToSeenNewDecals(Data.Asset->Id()))
    SetActive(newMarker.get(), false);
}

// --- NewDecalSelectionController ---

void NewDecalSelectionController::OnStart() {
  PlanimatedScreen::OnStart();
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Without a profile or a current car the pack list stays empty, and the screen opens with
  // nothing to choose.
  if (profile && car) packs_ = decalLibrary->GetDecalPacks(*profile, *car);
  SceneObject* content = ContentOf(decalPackList.get());
  Clear(content);
  for (size_t i = 0; i < packs_.size() && content; ++i) {
    Ptr<SceneObject> element = Spawn(packTemplate, content, Format("Pack-{0:0000}", i));
    auto* pack = element->GetComponent<DecalPackSubcontroller>();
    if (!pack) continue;
    pack->Init(packs_[i]);
    const int index = static_cast<int>(i);
    UIExtensions::ListenClick(*element, {this, [this, index] { OnDecalPackSelected(index); }});
    packElements_.emplace_back(pack);
  }
  // Fills decals_ for the first pack, which has to happen before the focus is taken from its front
  // element below.
  if (!packs_.empty()) OnDecalPackSelected(0);
  // The keys start on the first decal of the pack shown, so Return takes it; opened by the
  // mouse, the choice waits there for the first key without a ring.
  if (!decals_.empty() && decals_.front()) {
    SelectedItem = decals_.front()->GameObject();
    if (CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr)
      if (input->KeysInUse()) input->SetSelected(SelectedItem.get());
  }
}

bool NewDecalSelectionController::IsLocked(const wire::CustomizationAsset& asset) const {
  const Ptr<::Profile>& profile = settings->Profile();
  const bool forbidden = profile && Locks::IsPurchaseForbidden(asset, *profile);
  // A VIP decal is locked only while the VIP customization right is inactive. This test needs no
  // profile, while the purchase test is skipped without one.
  const bool vipLocked = asset.HasVip() && asset.Vip() && !vipManager->IsCustomizationActive();
  return forbidden || vipLocked;
}

void NewDecalSelectionController::OnDecalPackSelected(int index) {
  if (index < 0 || index >= static_cast<int>(packs_.size())) return;
  selectedPack_ = index;
  for (size_t i = 0; i < packElements_.size(); ++i)
    if (DecalPackSubcontroller* pack = packElements_[i].get())
      pack->UpdateSelection(static_cast<int>(i) == index);
  const DecalPackDesc& pack = *packs_[index];
  // Names and icons are matched to pack.info by index. Where either array is shorter, the element
  // gets a null icon or an empty name, and ShowIcon picks the fallback.
  std::vector<std::string> names = pack.getDecalAssetNameArray();
  std::vector<Ptr<Texture2D>> icons = decalLibrary->GetIcons(names);
  SceneObject* content = ContentOf(decalList.get());
  Clear(content);
  decals_.clear();
  for (size_t i = 0; i < pack.info.size(); ++i) {
    Ptr<wire::CustomizationAsset> asset =
        customizationManager->GetDecalAsset(decalLibrary->GetDecalId(pack.name, pack.info[i].name));
    // Entries without an asset are left out of the grid, so decals_ can be shorter than pack.info.
    if (!asset || !content) continue;
    Ptr<SceneObject> element =
        Spawn(decalTemplate, content, Format("Element-{0:0000}", decals_.size()));
    auto* decal = element->GetComponent<DecalSubcontroller>();
    if (!decal) continue;
    decal->Init({i < icons.size() ? icons[i] : nullptr, asset, IsLocked(*asset)},
                i < names.size() ? names[i] : std::string());
    // The handler must carry the place in decals_, not i. If the second of three entries has no
    // asset, the first and third get places 0 and 1, and that is what OnDecalSelected looks up.
    const int at = static_cast<int>(decals_.size());
    UIExtensions::ListenClick(*element, {this, [this, at] { OnDecalSelected(at); }});
    decals_.emplace_back(decal);
  }
  // Right reads the grid on from the end of a row to the next row's first decal, and stays on
  // the pack's last one: nothing past the grid's right edge is the pack's to go to.
  for (size_t i = 0; i < decals_.size(); ++i)
    if (DecalSubcontroller* decal = decals_[i].get())
      if (auto* s = decal->GetComponent<UiSelectable>()) {
        // Linked in a second pass because an element's successor does not exist yet when the
        // element is made. With three decals the links run 0 to 1, 1 to 2 and 2 to itself.
        DecalSubcontroller* next = i + 1 < decals_.size() ? decals_[i + 1].get() : decal;
        s->nav_right = next ? next->GameObject() : decal->GameObject();
      }
}

void NewDecalSelectionController::OnDecalSelected(int index) {
  if (index < 0 || index >= static_cast<int>(decals_.size())) return;
  DecalSubcontroller* element = decals_[index].get();
  if (!element || !element->Data.Asset) return;
  // Runs before the lock is looked at, so pressing a locked decal also counts as having seen it.
  element->OnPressed();
  const DecalSubcontroller::DecalData& data = element->Data;
  if (!data.Locked) {
    Finish(data.Asset);
    return;
  }
  // The reasons are tried in order: achievement level, VIP, then unknown. If level 12 is required,
  // a player at level 9 is told 12, while one at 12 or above falls through to the VIP test.
  const int32_t level = RequiredAchievementLevel(*settings, data.Asset->Id());
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && level > 0 && profile->Thrift()->AchievementLevel() < level) {
    tickersManager->ShowLocalizedMessage(LocalizationExtensions::Localize(
        "errorLabelItemLockedByAchievement", Format("{0:0}", level)));
  } else if (data.Asset->HasVip() && data.Asset->Vip() && !vipManager->IsCustomizationActive()) {
    tickersManager->ShowLocalizedMessage(LocalizationExtensions::Localize(
        "labelVipWarningTicker", vipManager->GetCustomizationActiveLevel()));
  } else {
    tickersManager->ShowMessage("errorLabelItemLockedUnknownReason");
  }
}

void NewDecalSelectionController::Finish(Ptr<wire::CustomizationAsset> asset) {
  SelectedNewDecalInfo = std::move(asset);
  Ptr<wire::CustomizationAsset> result = SelectedNewDecalInfo;
  // Finished fires from the close callback and not here, so the editor acts on the choice after
  // the close. The callback holds its own pointer to the result.
  CloseScreen({{this, [this, result] { Finished.Fire(result); }}});
}

// Back has to fire Finished as well: otherwise the editor's selectingNewDecal_ would stay set and
// its plus would stop answering.
void NewDecalSelectionController::OnBackPressed() {
  Finish(nullptr);
}
