/*
 * Builds a row of car tiles from a template and keeps one of them selected. Init clears the old
 * row, instantiates a tile per car, aligns the row and selects the first tile. A press goes from
 * the tile's Pressed event to OnTilePressed, which moves the selection, scrolls to the tile and
 * announces its car through OnCarSelected. The tiles only draw their state; which one is selected
 * is decided by the list.
 */
#include "cars/tiles/car_tiles.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"

REFLECT(CarTileBase, Component, FIELD(selectionFrame), OPTIONAL(selectButton), FIELD(thumbnail),
        OPTIONAL(classIcon), FIELD(brandLabel), FIELD(modelLabel), METHOD(OnPressed));
REFLECT(CarTileList, Component, FIELD(snapList), FIELD(tileTemplate));

// --- CarTileBase ---

void CarTileBase::Init(const Ptr<Cars::Car>& car) {
  car_ = car;
  Unselect();
  SetCommonInfo(car);
  SetIcon(car);
}

// A null car leaves the texts and the class icon as they are.
void CarTileBase::SetCommonInfo(const Ptr<Cars::Car>& car) {
  if (!car) return;
  if (UiText* t = brandLabel.get()) t->SetText(CarInfoView::BrandText(*car));
  if (UiText* t = modelLabel.get()) t->SetText(car->ShortModelName());
  if (UiPicture* icon = classIcon.get(); icon && carAssetManager) {
    // The logo is looked up by class and tier together, so both are packed into one key object;
    // when no sprite comes back, the icon keeps its picture.
    wire::CarClassTier classTier;
    classTier.SetCarClass(car->Class());
    classTier.SetTier(car->Tier());
    if (Ptr<UiSprite> sprite = carAssetManager->GetClassTierLogo(classTier))
      icon->SetPicture(sprite->PictureName());
  }
}

void CarTileBase::SetIcon(const Ptr<Cars::Car>& car) {
  // A car without a thumbnail yet keeps the template's picture.
  if (car && carAssetManager)
    CarAssetManager::ShowThumbnail(thumbnail.get(), carAssetManager->GetCarThumbnail(car));
}

void CarTileBase::Select() {
  if (SceneObject* f = selectionFrame.get()) f->SetActive(true);
  // The lit look rests beneath the control's own state, so the keys' ring still shows on it.
  if (auto* styled = GameObject()->GetComponent<UiStyled>()) styled->SetRestState("selected");
}

void CarTileBase::Unselect() {
  if (SceneObject* f = selectionFrame.get()) f->SetActive(false);
  if (auto* styled = GameObject()->GetComponent<UiStyled>()) styled->SetRestState("");
}

// Reads the state from the frame itself, so a tile without a selection frame reports false even
// after Select.
bool CarTileBase::IsSelected() const {
  SceneObject* f = selectionFrame.get();
  return f && f->ActiveSelf();
}

UiRect* CarTileBase::Rect() const {
  return GameObject()->GetComponent<UiRect>();
}

void CarTileBase::OnPressed() {
  Pressed.Fire(this);
}

// The template may name a button of its own; without one, the button on the tile's own object
// serves.
UiButton* CarTileBase::SelectButton() const {
  if (UiButton* b = selectButton.get()) return b;
  return GameObject()->GetComponent<UiButton>();
}

// --- CarTileList ---

void CarTileList::Init(const std::vector<Ptr<Cars::Car>>& cars) {
  // The list forgets its tiles and selection before the old content is removed, so nothing here
  // refers to a tile of the former row.
  tiles_.clear();
  selected_ = nullptr;
  selectedData_ = nullptr;
  SnapList* list = snapList.get();
  if (list) list->RemoveContent();
  UiRect* content = list ? list->ContentRoot() : nullptr;
  // Before the list has started, its content is the scroll rectangle's.
  if (!content && list) {
    if (auto* scroll = list->GameObject()->GetComponent<UiScrollRect>())
      content = scroll->content.get();
  }
  // With no content rectangle the tiles go directly under this object.
  SceneObject* parent = content ? content->GameObject() : GameObject();
  int index = 0;
  for (const Ptr<Cars::Car>& car : cars) {
    Ptr<SceneObject> object;
    try {
      object = Resources::LoadTemplate(tileTemplate)->Instantiate(parent);
    } catch (const std::exception& e) {
      Log::Error(std::string("A car tile could not be made: ") + e.what());
      // Each tile uses the same template, so a failure would most likely repeat for the rest; the
      // loop stops, and the tiles made so far stay usable.
      break;
    }
    object->SetName("Tile-Car-" + std::to_string(++index));
    CarTileBase* tile = object->GetComponent<CarTileBase>();
    if (!tile) {
      Log::Error("The car tile template " + tileTemplate + " has no CarTileBase");
      // The object already hangs in the row, so it is removed or it would remain as a dead entry.
      Destroy(object.get());
      break;
    }
    tile->Init(car);
    tile->Pressed += {this, &CarTileList::OnTilePressed};
    tiles_.emplace_back(tile);
  }
  if (list) list->Align(false);
  // Reads the content's size, so it comes after the tiles are in and aligned.
  CentreWhenShort(content);
  if (tiles_.empty()) return;
  // The first tile is selected without firing OnCarSelected, and selectedData_ stays null until
  // the player presses another tile.
  selected_ = tiles_.front();
  selected_->Select();
  if (list) list->SnapToMinBound(selected_->Rect(), SnapList::SelectType::SnapImmediate);
}

void CarTileList::CentreWhenShort(UiRect* content) {
  SnapList* list = snapList.get();
  UiRect* view = list ? list->Rect() : nullptr;
  if (!content || !view) return;
  // A row shorter than its view stands in the middle and does not scroll.
  float room = view->LocalRect().Width() - content->Size().x;
  // With a view 1000 wide, a row of 600 leaves room 400: scrolling is off and the row starts at x
  // = 200. A row of 1400 gives -400, so it scrolls and keeps its position. An exact fit does not
  // scroll and sits at 0.
  if (UiScrollRect* scroll = list->Scroll()) scroll->horizontal = room < 0;
  if (room >= 0) content->SetPos({room / 2, content->Pos().y});
}

void CarTileList::OnTilePressed(CarTileBase* tile) {
  // Pressing the selected tile again changes nothing and fires no event.
  if (!tile || tile == selected_.get()) return;
  auto it = std::find_if(tiles_.begin(), tiles_.end(),
                         [tile](const Ref<CarTileBase>& t) { return t.get() == tile; });
  // Ignores a tile that is not in the current row, such as one left from before the last Init.
  if (it == tiles_.end()) return;
  if (CarTileBase* previous = selected_.get()) previous->Unselect();
  selected_ = tile;
  tile->Select();
  selectedData_ = tile->Car();
  if (SnapList* list = snapList.get())
    list->SnapCenter(tile->Rect(), SnapList::SelectType::RunAnimation);
  if (uiManager) {
    if (ScreenController* screen = uiManager->ActiveScreen()) {
      // Moves the screen's gamepad selection to the pressed tile, so that it agrees with the
      // list's own.
      if (UiButton* b = tile->SelectButton()) screen->UpdateGamepadSelected(b);
    }
  }
  // Fired last, so listeners find the new selection already in place.
  OnCarSelected.Fire(selectedData_);
}
