/*
 * Fills and runs the dealer's row of car tiles. The filter's entries become tiles through a pool,
 * which makes each tile once, parks it hidden and finds it again by entry, by ids or by the tile
 * itself. A refill parks the tiles on show, moves the in-stock cars' tiles into the scrolling
 * content and reports the new list one frame later; the out-of-stock cars wait behind a button.
 * Presses and selections made by code meet in one handler, which marks the tile, stores the pair
 * of entry and tile and then tells the listeners.
 */
#include "cars/dealer/car_shop_tile_list.h"

#include <algorithm>
#include <cmath>

#include "car_scene/looks/car_picture_renderer.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_condition_manager.h"
#include "cars/car_info_view.h"
#include "cars/garage/show_all_cars_button.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "race/modes/race_shop_test_drive.h"
#include "shop/funds/price_manager.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/badge_color_config.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarOfferEntry.h"
#include "wire/Config.h"
#include "wire/CustomBadge.h"

REFLECT(CarTileShop, CarTileBase, FIELD(cprLabel), FIELD(classBadge), OPTIONAL(offerBackground),
        FIELD(badgeRoot), FIELD(badgeBackground), FIELD(badgeText), FIELD(outOfStockCarColor),
        FIELD(bestForDrag), FIELD(bestForDrift), FIELD(bestForDriftDrag));
REFLECT(CarDealerUICarsPool, Component, FIELD(tileTemplate), FIELD(poolParent));
REFLECT(CarShopTileList, Component, FIELD(pool), FIELD(snapList), FIELD(showAllCarsButtonTemplate),
        METHOD(ShowAllCars));

namespace {

// Packs the channels as RGBA with red in the top byte. Values outside 0 to 1 are clamped first, so
// no channel can spill into its neighbour: (1, 0.5, 0, 1) gives 255, 128, 0, 255, that is
// 0xFF8000FF.
UiColor ToUiColor(const glm::vec4& c) {
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
  };
  return UiColor(byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a));
}

// ASCII letters only: the badge's own texts are English or come in upper case already.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The list's content; before the list has started, its scroll rectangle's.
UiRect* ContentOf(SnapList* list) {
  if (!list) return nullptr;
  if (UiRect* content = list->ContentRoot()) return content;
  auto* scroll = list->GameObject()->GetComponent<UiScrollRect>();
  return scroll ? scroll->content.get() : nullptr;
}

// A list that is absent from the config counts as empty.
bool InList(const Ptr<List<int32_t>>& list, int32_t id) {
  return list && list->Contains(id);
}

}  // namespace

// --- CarTileShop ---

std::string CarTileShop::NameFor(const Cars::CustomBuildOrStock& entry) {
  // Car 42 gives the prefix followed by "42", and a custom build of it "42-cb". Two builds of one
  // car share a name, so the pool looks tiles up by entry or build id and not by this name.
  std::string name = NamePrefix + std::to_string(entry.Car ? entry.Car->Id() : 0);
  if (entry.CustomBuild) name += "-cb";
  return name;
}

// May run again on a tile in use, as UpdateSelected does. It drops the selected look, so a caller
// that wants the tile to stay selected must call Select afterwards. Without a car the tile is left
// with no badge and no selection.
void CarTileShop::Init(const Ptr<FilteredCar>& car) {
  entry_ = car;
  // Hidden first because SetBadge only ever shows the badge; when none of its cases applies, one
  // from an earlier fill would stay.
  if (SceneObject* b = badgeRoot.get()) b->SetActive(false);
  Unselect();
  if (!car || !car->Car()) return;
  const Cars::CustomBuildOrStock& entry = *car->CustomBuildOrStock;
  const Cars::Car& stock = *entry.Car;
  SetCommonInfo(entry.Car);
  if (SceneObject* b = classBadge.get()) ClassBadges::Show(*b, stock.Class(), stock.Tier());
  if (SceneObject* o = offerBackground.get())
    o->SetActive(carConditionManager->IsMLCar(stock, entry.CustomBuild) &&
                 carConditionManager->IsMLCarAvailable(stock));
  SetEntryIcon();
  if (UiPicture* p = thumbnail.get()) {
    // Cars for which IsMLCar holds keep the full colour even when out of stock; white leaves the
    // picture's own colours as they are.
    const bool dim = !carConditionManager->IsMLCar(stock, entry.CustomBuild) &&
                     carConditionManager->IsOutOfStock(stock, entry.CustomBuild);
    p->SetColor(dim ? outOfStockCarColor : UiColor(0xFFFFFFFF));
  }
  // Only a custom build has a rank to show; a stock car gets an empty text, which also clears an
  // earlier one.
  if (UiText* t = cprLabel.get()) {
    t->SetText(entry.CustomBuild ? "<color=#F65C01FF>^</color>" +
                                       std::to_string(entry.CustomBuild->PotentialRank())
                                 : std::string());
  }
  SetBadge();
  const auto& config = settings->Config()->GetThriftData();
  const bool drag = InList(config->DragBestCars(), stock.Id());
  const bool drift = InList(config->DriftBestCars(), stock.Id());
  // A car on both lists takes the combined colour rather than either single one. A car on neither
  // leaves the labels' colours alone.
  if (drag || drift) {
    const UiColor c = drag && drift ? bestForDriftDrag : (drag ? bestForDrag : bestForDrift);
    if (UiText* t = brandLabel.get()) t->SetColor(c);
    if (UiText* t = modelLabel.get()) t->SetColor(c);
  }
}

// Kept apart from Init so that the picture can be requested again by itself, once the renderer
// reports a car, without touching the badge, the labels or the selection.
void CarTileShop::SetEntryIcon() {
  if (!entry_ || !carAssetManager) return;
  const Cars::CustomBuildOrStock& entry = *entry_->CustomBuildOrStock;
  carAssetManager->ShowCarThumbnail(thumbnail.get(), entry.Car, entry.CustomBuild);
}

void CarTileShop::ShowBadge(const std::string& text, UiColor background, UiColor color) {
  if (SceneObject* b = badgeRoot.get()) b->SetActive(true);
  if (UiPlate* p = badgeBackground.get()) p->SetColor(background);
  if (UiText* t = badgeText.get()) {
    t->SetColor(color);
    t->SetText(text);
  }
}

void CarTileShop::SetBadge() {
  // The config is fetched on first need and kept. While it can't be had, the default colours stand
  // in and the next call asks again.
  if (!badges_ && uiAssetManager) badges_ = uiAssetManager->GetBadgeConfig();
  BadgeColorConfig fallback;
  const BadgeColorConfig& colors = badges_ ? *badges_ : fallback;
  const Cars::CustomBuildOrStock& entry = *entry_->CustomBuildOrStock;
  const Cars::Car& car = *entry.Car;
  auto show = [this](const std::string& text, const BadgeColorConfig::BadgeConfig& c) {
    ShowBadge(text, c.SpriteColor, c.TextColor);
  };
  // The first case that holds wins, so the order is the priority. A new car with a 20 percent
  // offer shows the sale text with "20%" on a second line, and its new-car label is not reached.
  // If no case holds, the badge stays hidden as Init left it.
  if (Ptr<wire::CustomBadge> badge = entry.CarCustomBadge()) {
    ShowBadge(badge->Text(), ToUiColor(BaseTypesExtensions::IntToColor(badge->BkgrColor())),
              ToUiColor(BaseTypesExtensions::IntToColor(badge->TextColor())));
  } else if (Ptr<wire::CarOfferEntry> offer =
                 priceManager->GetCarOffer(entry.Car, entry.CustomBuild)) {
    std::string text = Upper(Localize("labelSaleDealer"));
    if (offer->HasDiscountInPercent())
      text += "\n" + std::to_string(offer->DiscountInPercent()) + "%";
    show(text, colors.discountConfig);
  } else if (carConditionManager->IsTuned(car)) {
    show(Localize("labelTuningAtelier"), colors.tuningAtelierConfig);
  } else if (entry.CustomBuild) {
    show(Localize("labelCusomBuildMarker"), colors.customBuildConfig);
  } else if (carConditionManager->IsNew(car)) {
    show(Localize("labelNewCar"), colors.newCarConfig);
  } else if (carConditionManager->IsOutOfStock(car) &&
             !carConditionManager->IsMLCar(car, entry.CustomBuild)) {
    show(Localize("labelOutOfStock"), colors.outOfStockConfig);
  } else if (carConditionManager->IsInStock(car)) {
    show(Localize("labelINStock"), colors.inStockConfig);
  }
}

// --- CarDealerUICarsPool ---

CarTileShop* CarDealerUICarsPool::Make(const Ptr<FilteredCar>& car) {
  SceneObject* parent = poolParent ? poolParent.get() : GameObject();
  Ptr<Template> t = Resources::LoadTemplate(tileTemplate);
  if (!t) {
    Log::Error("The dealer's tile template " + tileTemplate + " is missing");
    return nullptr;
  }
  Ptr<SceneObject> object = t->Instantiate(parent);
  auto* tile = object ? object->GetComponent<CarTileShop>() : nullptr;
  // The instance already hangs under the parent, so it has to be destroyed here or it would stay
  // there with no entry in the pool.
  if (!tile) {
    Log::Error("The dealer's tile template " + tileTemplate + " has no CarTileShop");
    if (object) Destroy(object.get());
    return nullptr;
  }
  object->SetName(CarTileShop::NameFor(*car->CustomBuildOrStock));
  tile->Init(car);
  tiles_.emplace_back(car, Ref<CarTileShop>(tile));
  // The tile is handed back hidden and under the pool's parent; whoever asked for it must move it
  // and switch it on.
  AddElementToPool(tile);
  return tile;
}

// A null condition lets every valid entry through. Entries that are turned down here can still get
// a tile later, since GetElement makes one on demand.
void CarDealerUICarsPool::CreateAllCarsPool(const std::vector<Ptr<FilteredCar>>& cars,
                                            const CarsFilter& filter, Condition condition) {
  for (const Ptr<FilteredCar>& car : cars) {
    if (car && car->Car() && (!condition || condition(filter, *car->CustomBuildOrStock))) Make(car);
  }
  poolCreated_ = true;
}

// Matches the entry itself, not its ids, and makes a tile when there is none yet. Null comes back
// only for an entry without a car or when the template fails.
CarTileShop* CarDealerUICarsPool::GetElement(const Ptr<FilteredCar>& car) {
  if (!car || !car->Car()) return nullptr;
  for (auto& [entry, tile] : tiles_) {
    if (entry == car) return tile.get();
  }
  return Make(car);
}

// Unlike the lookup by entry, this one never makes a tile: null means that the pool has none for
// this pair. The tile found may be parked and hidden.
CarTileShop* CarDealerUICarsPool::GetElement(int32_t carId,
                                             const std::string& customBuildId) const {
  for (const auto& [entry, tile] : tiles_) {
    if (entry->Id() == carId && entry->CustomBuildOrStock->CustomBuildId() == customBuildId)
      return tile.get();
  }
  return nullptr;
}

Ptr<FilteredCar> CarDealerUICarsPool::GetElement(const CarTileShop* tile) const {
  for (const auto& [entry, t] : tiles_) {
    if (t.get() == tile) return entry;
  }
  return nullptr;
}

// Parking only moves and hides the tile. Its pair stays in the pool's list, so the same tile is
// found when its car is listed again.
void CarDealerUICarsPool::AddElementToPool(CarTileShop* tile) {
  if (!tile) return;
  SceneObject* object = tile->GameObject();
  object->SetParent(poolParent ? poolParent.get() : GameObject(), false);
  object->SetActive(false);
}

// --- CarShopTileList ---

bool CarShopTileList::IsInitialCarButtonAvailable(const CarsFilter& filter,
                                                  const Cars::CustomBuildOrStock& entry) {
  // Stock cars always pass. A custom build passes only while the filter requires no custom
  // condition check and its car is not a tuning atelier one.
  if (!entry.CustomBuild) return true;
  if (filter.Conditions()->IsCheckForIsCustomConditionRequired()) return false;
  return !(entry.Car && entry.Car->TuningAtelier());
}

// ListUpdated fires inside this call when the filter is unchanged, but a frame later after a
// refill. Listeners must therefore be attached before Init is called.
void CarShopTileList::Init() {
  if (!carsFilter->FilterChanged() && filteredCars_) {
    ListUpdated.Fire();
    return;
  }
  filteredCars_ = carsFilter->GetFilteredCars();
  // The pool is filled once, from all cars and not just the filtered ones; later filter changes
  // reuse its tiles.
  if (CarDealerUICarsPool* p = pool.get(); p && !p->PoolCreated())
    p->CreateAllCarsPool(carsFilter->GetAllCars(), *carsFilter, &IsInitialCarButtonAvailable);
  RefillList();
}

// Appends to what is already shown, in the order given; clearing the row is RefillList's job.
void CarShopTileList::AddTiles(const std::vector<Ptr<FilteredCar>>& cars) {
  CarDealerUICarsPool* p = pool.get();
  UiRect* content = ContentOf(snapList.get());
  if (!p || !content) return;
  for (const Ptr<FilteredCar>& car : cars) {
    // Tested again here because the filter may have changed since the pool was filled.
    if (!car || !IsInitialCarButtonAvailable(*carsFilter, *car->CustomBuildOrStock)) continue;
    CarTileShop* tile = p->GetElement(car);
    if (!tile) continue;
    shown_.emplace_back(car, Ref<CarTileShop>(tile));
    // A pooled tile answers only the list that shows it now.
    tile->Pressed.Clear();
    tile->Pressed +=
        {this, [this](CarTileBase* pressed) { OnTilePressed(static_cast<CarTileShop*>(pressed)); }};
    tile->GameObject()->SetParent(content->GameObject(), false);
    tile->GameObject()->SetActive(true);
  }
}

// The selection is left alone on purpose of SelectStartCar, which looks for the same car in the
// new list.
void CarShopTileList::RefillList() {
  for (auto& [car, tile] : shown_) {
    if (CarTileShop* t = tile.get(); t && pool) pool->AddElementToPool(t);
  }
  shown_.clear();
  // An empty result stands in for a missing one, so the reads below need no null checks.
  if (!filteredCars_) filteredCars_ = New<FilteredCars>();
  AddTiles(filteredCars_->InStockCars);
  // The old button goes in every case, since the new list may have no out-of-stock cars and then
  // gets none.
  if (SceneObject* old = showAll_.get()) Destroy(old);
  showAll_ = nullptr;
  UiRect* content = ContentOf(snapList.get());
  if (!filteredCars_->OutOfStockCars.empty() && content && !showAllCarsButtonTemplate.empty()) {
    if (Ptr<Template> t = Resources::LoadTemplate(showAllCarsButtonTemplate)) {
      Ptr<SceneObject> button = t->Instantiate(content->GameObject());
      button->SetName("Button-ShowAllCars");
      if (auto* showAll = button->GetComponent<::ShowAllCarsButton>())
        showAll->Init({{this, &CarShopTileList::ShowAllCars}});
      showAll_ = button.get();
    }
  }
  StartRoutine(LayOut());
}

Routine CarShopTileList::LayOut() {
  // Holds a reference to the list while the routine is suspended, so the members used after the
  // wait still exist.
  Ptr<CarShopTileList> keep(this);
  if (SnapList* list = snapList.get()) {
    if (UiScrollRect* scroll = list->Scroll()) scroll->SetEnabled(true);
    list->Align(false);
  }
  // The row is aligned again after a frame has passed, and only then are the listeners told, so
  // they start from a row that has been laid out. The snap list is read afresh because it may have
  // gone meanwhile.
  co_await NextFrame{};
  if (SnapList* list = snapList.get()) list->Align(false);
  ListUpdated.Fire();
}

// The button is removed before the tiles are added, so a second press can't append the same cars
// twice. The out-of-stock tiles follow the in-stock ones, the selection stays and ListUpdated does
// not fire.
void CarShopTileList::ShowAllCars() {
  if (SceneObject* old = showAll_.get()) Destroy(old);
  showAll_ = nullptr;
  if (!filteredCars_) return;
  if (SnapList* list = snapList.get()) list->Align(true);
  AddTiles(filteredCars_->OutOfStockCars);
  if (SnapList* list = snapList.get()) list->Align(true);
}

std::vector<CarTileShop*> CarShopTileList::ShownTiles() const {
  std::vector<CarTileShop*> tiles;
  for (const auto& [car, tile] : shown_) {
    if (tile) tiles.push_back(tile.get());
  }
  return tiles;
}

// Tries the car selected before, then the test drive's car, then the first tile; each step is
// reached only if the one before found no tile. The handler is removed before it is added, so
// repeated calls leave a single subscription.
void CarShopTileList::SelectStartCar() {
  if (listeningToRenderer_ && carPictureRenderer)
    carPictureRenderer->OnCarRendered -= {this, &CarShopTileList::OnCarRendered};
  if (carPictureRenderer) {
    carPictureRenderer->OnCarRendered += {this, &CarShopTileList::OnCarRendered};
    listeningToRenderer_ = true;
  }
  if (selected_.first) {
    for (const auto& [car, tile] : shown_) {
      // Compares car ids because a refill may bring new entry objects for the same cars. The build
      // is not compared, so the first shown entry with that id is taken.
      if (car->Id() == selected_.first->Id()) {
        if (TrySelectCar(car)) return;
        break;
      }
    }
  }
  if (Ptr<PlayerCar> testCar = RaceShopTestDrive::CustomPlayerCar) {
    const Ptr<wire::CarCustomBuild>& build = RaceShopTestDrive::CustomBuildCar;
    if (TrySelectWithCustomId(testCar->CarId(), build ? build->Id() : std::string())) return;
  }
  SelectFirstCarInList();
}

// Looks among the shown tiles first, then in the whole pool by ids. A tile found only in the pool
// may be hidden; it is selected all the same, without scrolling to it.
bool CarShopTileList::TrySelectCar(const Ptr<FilteredCar>& car) {
  if (!car || !pool) return false;
  for (const auto& [entry, tile] : shown_) {
    if (entry == car) return SelectCar(tile.get());
  }
  return SelectCar(pool->GetElement(car->Id(), car->CustomBuildOrStock->CustomBuildId()));
}

bool CarShopTileList::TrySelectWithCustomId(int32_t carId, const std::string& customBuildId) {
  if (!pool) return false;
  return SelectCar(pool->GetElement(carId, customBuildId));
}

void CarShopTileList::SelectFirstCarInList() {
  UiRect* content = ContentOf(snapList.get());
  if (!content) return;
  for (const Ptr<SceneObject>& child : content->GameObject()->Children()) {
    auto* tile = child ? child->GetComponent<CarTileShop>() : nullptr;
    // Skips the button that shows all cars, which has no CarTileShop, and tiles that are switched
    // off.
    if (!tile || !child->ActiveSelf()) continue;
    snapList->SnapToMinBound(tile->Rect(), SnapList::SelectType::SnapImmediate);
    // The gamepad focus is set here as well because OnTilePressed returns early, before its own
    // focus step, when this tile is already the selected one.
    if (uiManager) {
      if (ScreenController* screen = uiManager->ActiveScreen()) {
        if (UiButton* b = tile->SelectButton()) screen->UpdateGamepadSelected(b);
      }
    }
    OnTilePressed(tile);
    return;
  }
}

// True means that a tile was found, not that the selection changed: for the tile already selected
// OnCarSelected does not fire.
bool CarShopTileList::SelectCar(CarTileShop* tile) {
  if (!tile) return false;
  if (SnapList* list = snapList.get(); list && tile->GameObject()->ActiveInHierarchy())
    list->SnapCenter(tile->Rect(), SnapList::SelectType::SnapImmediate);
  OnTilePressed(tile);
  return true;
}

// The common end of presses and of selections by code. Pressing the selected tile again does
// nothing, so the listeners don't load the same car twice.
void CarShopTileList::OnTilePressed(CarTileShop* tile) {
  if (!tile || tile == selected_.second.get() || !pool) return;
  Ptr<FilteredCar> car = pool->GetElement(tile);
  if (!car) return;
  if (CarTileShop* previous = selected_.second.get()) previous->Unselect();
  tile->Select();
  // Stored before the event fires, so that listeners asking for the selection get the new car and
  // not the previous one.
  selected_ = {car, Ref<CarTileShop>(tile)};
  if (SnapList* list = snapList.get(); list && tile->GameObject()->ActiveInHierarchy())
    list->SnapCenter(tile->Rect(), SnapList::SelectType::RunAnimation);
  if (uiManager) {
    if (ScreenController* screen = uiManager->ActiveScreen()) {
      if (UiButton* b = tile->SelectButton()) screen->UpdateGamepadSelected(b);
    }
  }
  OnCarSelected.Fire();
}

void CarShopTileList::UpdateSelected() {
  if (CarTileShop* tile = selected_.second.get()) {
    tile->Init(selected_.first);
    // Init has just cleared the selected look, so it is put back here.
    tile->Select();
  }
}

// Only the selected tile asks for its picture again; the others keep theirs.
void CarShopTileList::OnCarRendered() {
  if (CarTileShop* tile = selected_.second.get()) tile->SetEntryIcon();
}

// The flag makes a second call harmless, which matters because OnDestroy calls this too. After
// closing, SelectStartCar subscribes again.
void CarShopTileList::OnClose() {
  if (listeningToRenderer_ && carPictureRenderer)
    carPictureRenderer->OnCarRendered -= {this, &CarShopTileList::OnCarRendered};
  listeningToRenderer_ = false;
}

void CarShopTileList::OnDestroy() {
  OnClose();
}
