/*
 * Builds a list of headers and empty places for cars, then lends a limited set of pooled tiles to
 * the places that come into sight. Each load method starts with `ResetPool`, adds headers and
 * places, and ends with `Layout`; from then on `Update` asks `pool_` what changed and queues the
 * moves of the tiles. A place, its tile and `selectedToggle_` share one `TileContent`, so a choice
 * outlasts the tile that showed it. Until the first load has made the pool, `Update` does nothing.
 */
#include "cars/garage/car_select_list_manager.h"

#include "engine/runtime/data_map.h"
#include "engine/runtime/data_node.h"

#include <algorithm>
#include <set>

#include "career/class_badges.h"
#include "cars/car_class_level_extensions.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_screen.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/restrictions/event_restrictions.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/scroll_helper.h"
#include "ui/widgets/snap_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/network_common_constants.h"

REFLECT(CarSelectCategory, Component, FIELD(title), FIELD(collectionCounterRoot), FIELD(titleImage),
        FIELD(colors), FIELD(collectionRoot), FIELD(collectionCompleteRoot), FIELD(colorSettings));
REFLECT(CarSelectListManager, Component, FIELD(scroll), FIELD(scrollMask), FIELD(categoryPrefab),
        FIELD(tilePrefab), FIELD(tilePlaceholder), FIELD(listRoot), FIELD(poolRoot),
        FIELD(carShopTile), FIELD(toggleGroup));

namespace {

void Show(SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// Gives null for an empty path or a template that does not load, and the callers in this file
// check for it.
Ptr<SceneObject> Make(const std::string& path, SceneObject* parent) {
  Ptr<Template> t = path.empty() ? nullptr : Resources::LoadTemplate(path);
  return t ? t->Instantiate(parent) : nullptr;
}

// Owned cars by rank points, highest first; equal ranks keep their order.
void ByRank(std::vector<Ptr<PlayerCar>>& cars) {
  // The sort is stable, so cars with the same rank do not swap places from one load to the next.
  SortDescendingStable(cars, [](const PlayerCar& c) { return c.CarRank(); });
}

}  // namespace

// --- CarSelectCategory ---

std::string CarSelectCategory::CollectionText(int32_t owned, int32_t total, bool rightToLeft) {
  // With 3 of 12 cars owned the text is "3/12", or "12/3" for a right-to-left language; the
  // numbered places in the format allow the swap without touching the arguments.
  return rightToLeft ? Format("{1}/{0}", owned, total) : Format("{0}/{1}", owned, total);
}

bool CarSelectCategory::CategoryColorSettings::ParseData(const DataNode& node,
                                                         CategoryColorSettings& out,
                                                         ParseContext& ctx) {
  return ParseMap(node, "header colours: {BrandColor, ClassColor, ...}", ctx,
                  {{"BrandColor", out.BrandColor},
                   {"ClassColor", out.ClassColor},
                   {"ApplicableCars", out.ApplicableCars},
                   {"NotApplicableCars", out.NotApplicableCars},
                   {"FavouriteCars", out.FavouriteCars}});
}

void CarSelectCategory::SetColors(UiColor color) {
  // These are paths below the header. One that finds no object, or an object without a graphic, is
  // passed over.
  for (const std::string& path : colors) {
    SceneObject* o = GameObject()->Find(path);
    if (UiGraphic* graphic = o ? o->GetComponent<UiGraphic>() : nullptr) graphic->SetColor(color);
  }
}

void CarSelectCategory::InitBrand(const std::string& brandName, const BrandListInfo& brandsInfo) {
  DependencyInjector::InjectObject(*this);
  if (UiText* t = title.get()) {
    t->GameObject()->SetActive(true);
    t->SetText(brandName);
  }
  Show(titleImage.get(), false);
  SetColors(colorSettings.BrandColor);
  Show(collectionRoot.get(), true);
  // A brand counts as complete when `MissingCars` has no entry for it. Whoever fills the map must
  // leave out a brand with nothing missing, since an empty list under its name would still hide
  // the mark.
  Show(collectionCompleteRoot.get(), !brandsInfo.MissingCars.contains(brandName));
  // A brand absent from a map counts as 0. The lookup uses `find` because the maps are const,
  // where `[]` is not available.
  auto count = [&](const std::map<std::string, int32_t>& m) {
    auto it = m.find(brandName);
    return it == m.end() ? 0 : it->second;
  };
  if (UiText* counter = collectionCounterRoot.get()) {
    counter->SetText(CollectionText(count(brandsInfo.UniqueBrandCars),
                                    count(brandsInfo.TotalBrandCars),
                                    IsRightToLeft(Options::GetLanguage())));
  }
}

void CarSelectCategory::InitClass(wire::CarClassTierCode classCode) {
  DependencyInjector::InjectObject(*this);
  // A class header shows a badge in place of the text, so the title is hidden here and the image
  // hidden by the other kinds of header.
  if (UiText* t = title.get()) t->GameObject()->SetActive(false);
  SceneObject* badge = titleImage.get();
  const auto& pairs = wire::network_commonConstants::CAR_CLASS_TIER();
  // The code stands for a class and a tier together, and the badge needs them apart. The second
  // argument is the fallback, so an unknown code gives null and takes the branch that hides the
  // badge.
  Ptr<wire::CarClassTier> pair = pairs ? pairs->Get(classCode, nullptr) : nullptr;
  if (badge && pair) {
    ClassBadges::Show(*badge, pair->CarClass(), pair->Tier());
    badge->SetActive(true);
  } else {
    // A missing class leaves the image empty.
    Show(badge, false);
  }
  SetColors(colorSettings.ClassColor);
  Show(collectionRoot.get(), false);
}

void CarSelectCategory::InitCustomFilter(CarSelectTile::CAR_SUITABILITY carSuitability) {
  DependencyInjector::InjectObject(*this);
  Show(titleImage.get(), false);
  Show(collectionRoot.get(), false);
  using S = CarSelectTile::CAR_SUITABILITY;
  const char* key = carSuitability == S::SUITABLE        ? "labelCarSuitable"
                    : carSuitability == S::PART_SUITABLE ? "labelCarPartSuitable"
                                                         : "labelCarNotSuitable";
  if (UiText* t = title.get()) {
    t->GameObject()->SetActive(true);
    t->SetText(Localize(key));
  }
  // Partly suitable cars share the colour of suitable ones; the title alone tells the two headers
  // apart.
  SetColors(carSuitability == S::NON_SUITABLE ? colorSettings.NotApplicableCars
                                              : colorSettings.ApplicableCars);
}

void CarSelectCategory::InitFavoutiteCars() {
  DependencyInjector::InjectObject(*this);
  Show(titleImage.get(), false);
  Show(collectionRoot.get(), false);
  if (UiText* t = title.get()) {
    t->GameObject()->SetActive(true);
    t->SetText(Localize("labelLatestCars"));
  }
  SetColors(colorSettings.FavouriteCars);
}

// --- CarSelectListManager ---

void CarSelectListManager::Awake() {
  // `Update` switches both directions off while input is disabled, so the template's own settings
  // are kept here to be restored later.
  if (UiScrollRect* s = scroll.get()) {
    isScrollVertical_ = s->vertical;
    isScrollHorizontal_ = s->horizontal;
  }
  // The tile's home has to be noted before a list borrows it, because `ResetPool` needs it to
  // bring the tile back.
  if (SceneObject* shop = carShopTile.get()) {
    shopTileHome_ = shop->Parent();
    shop->SetActive(false);
  }
}

// Covers the cars that hold a tile at this moment. The lookups and refreshes built on it therefore
// do not reach cars scrolled out of sight.
std::vector<CarSelectTile*> CarSelectListManager::TilesInUse() const {
  std::vector<CarSelectTile*> tiles;
  for (const auto& loan : pool_.InUse) {
    if (CarSelectTile* t = loan.view.get()) tiles.push_back(t);
  }
  return tiles;
}

void CarSelectListManager::ResetPool() {
  SceneObject* list = listRoot.get();
  SceneObject* parking = poolRoot.get();
  // The dealer tile is lent to a list and outlives it.
  if (SceneObject* shop = carShopTile.get(); shop && shopTileHome_) {
    // This has to come before the list's children are destroyed below, or the borrowed tile would
    // go with the header it sits under.
    shop->SetActive(false);
    shop->SetParent(shopTileHome_.get(), false);
  }
  if (!poolMade_) {
    poolMade_ = true;
    if (list) {
      // Counting down keeps the remaining indices right whether a destroyed child leaves its
      // parent at once or later.
      for (int i = list->ChildCount() - 1; i >= 0; --i) Destroy(list->Child(i));
    }
    currentCars_.clear();
    for (int i = 0; i < PoolSize; ++i) {
      Ptr<SceneObject> o = Make(tilePrefab, parking);
      CarSelectTile* tile = o ? o->GetComponent<CarSelectTile>() : nullptr;
      // All tiles come from the same template, so one without a `CarSelectTile` ends the loop
      // instead of being skipped, and the pool stays smaller than `PoolSize`.
      if (!tile) break;
      o->SetName("Element-CarTile-QuickSelect-" + std::to_string(i));
      if (::CarTile* carTile = tile->CarTile()) {
        if (UiToggle* toggle = carTile->Toggle()) {
          toggle->group = toggleGroup;
          if (UiToggleGroup* group = toggleGroup.get()) group->Register(toggle);
          // The handler holds a `Ref` and resolves it when the toggle changes; `OnTileToggled`
          // ignores a null tile.
          Ref<CarSelectTile> ref(tile);
          toggle->changed += {this, [this, ref](bool on) { OnTileToggled(ref.get(), on); }};
        }
      }
      tile->OnCurrentCarSelected += {this, &CarSelectListManager::OnCurrentCarRefresh};
      pool_.Available.push_back(Ref<CarSelectTile>(tile));
    }
    // The first call ends here, as no tile has been lent yet and there is nothing to take back.
    return;
  }
  // Lent tiles leave the list at once and not through the queue, because the list's children are
  // destroyed just below and a tile still among them would be lost. Moves still waiting in the
  // queue are dropped too, as they may point at places about to go.
  for (CarSelectTile* tile : pool_.ClearSpawned().ReturnedToPool) {
    if (tile && parking) tile->GameObject()->SetParent(parking, false);
  }
  // A new list fills from its first place on.
  poolPlacementQueue.Clear();
  poolPlacementQueue.UpdateDirection = PoolPlacementQueue::ChangeParentDirection::LeftToRight;
  if (list) {
    for (int i = list->ChildCount() - 1; i >= 0; --i) Destroy(list->Child(i));
  }
}

SceneObject* CarSelectListManager::AddHeader(const std::string& name) {
  Ptr<SceneObject> o = Make(categoryPrefab, listRoot.get());
  if (o) o->SetName("Element-Category-" + name);
  return o.get();
}

void CarSelectListManager::AddPlaceholder(SceneObject* header, Content content) {
  // Without a header the place goes directly under the list, so the cars still appear when no
  // header could be made.
  Ptr<SceneObject> o = Make(tilePlaceholder, header ? header : listRoot.get());
  UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr;
  if (!rect || !content) return;
  // Named by the player car's id, or by the catalogue id of a car the player does not own.
  const int64_t id = content->PlayerCar  ? content->PlayerCar->Id()
                     : content->StockCar ? content->StockCar->Id()
                                         : 0;
  o->SetName("Element-CarTile-Placeholder-" + std::to_string(id));
  pool_.AddPlaceholder(rect, std::move(content));
}

void CarSelectListManager::AddCars(SceneObject* header, std::vector<Ptr<PlayerCar>> cars,
                                   bool byRank, CarSelectTile::CAR_SUITABILITY suitability,
                                   const Callback<>& onSelected) {
  // `cars` is this method's own copy, so sorting it leaves the caller's list alone. Without
  // `byRank` the order given is kept.
  if (byRank) ByRank(cars);
  for (const Ptr<PlayerCar>& car : cars) {
    // Each entry gets a content of its own, and selection compares contents, not cars. A car
    // listed both as a favourite and under its brand thus has two entries, and picking one does
    // not mark the other.
    auto content = New<CarSelectTile::TileContent>();
    content->PlayerCar = car;
    content->PlayerCarSuitability = suitability;
    content->OnSelected = onSelected;
    AddPlaceholder(header, content);
  }
}

void CarSelectListManager::AddFavourites() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->PlayerCars) return;
  SceneObject* header = AddHeader("Favourite");
  if (auto* category = header ? header->GetComponent<CarSelectCategory>() : nullptr)
    category->InitFavoutiteCars();
  // Not sorted by rank, so the favourites keep the order the profile gives them.
  AddCars(header, profile->PlayerCars->FavouriteCars(), false,
          CarSelectTile::CAR_SUITABILITY::SUITABLE, {});
}

void CarSelectListManager::LoadBrands(const CarSelectCategory::BrandListInfo& brandsInfo,
                                      bool loadFavourites) {
  ResetPool();
  if (loadFavourites) AddFavourites();
  // The loop follows `PlayerCars`, so a brand needs a key there, even with an empty list, for its
  // missing cars to be shown.
  for (const auto& [brandName, cars] : brandsInfo.PlayerCars) {
    SceneObject* header = AddHeader(brandName);
    if (auto* category = header ? header->GetComponent<CarSelectCategory>() : nullptr)
      category->InitBrand(brandName, brandsInfo);
    AddCars(header, cars, true, CarSelectTile::CAR_SUITABILITY::SUITABLE, {});
    auto missing = brandsInfo.MissingCars.find(brandName);
    if (missing == brandsInfo.MissingCars.end()) continue;
    for (const Ptr<Cars::Car>& car : missing->second) {
      auto content = New<CarSelectTile::TileContent>();
      // Leaving `PlayerCar` unset is what marks the car as not owned: `OnTileToggled` then reports
      // it through `OnStockSelected`.
      content->StockCar = car;
      AddPlaceholder(header, content);
    }
  }
  Layout();
}

void CarSelectListManager::LoadClass(const std::vector<ClassGroup>& classes, bool loadFavourites) {
  ResetPool();
  if (loadFavourites) AddFavourites();
  for (const auto& [code, cars] : classes) {
    SceneObject* header = AddHeader(std::string(wire::EnumName(code)));
    if (auto* category = header ? header->GetComponent<CarSelectCategory>() : nullptr)
      category->InitClass(code);
    AddCars(header, cars, true, CarSelectTile::CAR_SUITABILITY::SUITABLE, {});
  }
  Layout();
}

void CarSelectListManager::LoadCustomFilter(const std::vector<Ptr<PlayerCar>>& suitableCars,
                                            const std::vector<Ptr<PlayerCar>>& partSuitableCars,
                                            const std::vector<Ptr<PlayerCar>>& notSuitableCars,
                                            const std::vector<int32_t>& stockModelsAllowed,
                                            Callback<> onCurrentCarSelected) {
  ResetPool();
  using S = CarSelectTile::CAR_SUITABILITY;
  SceneObject* allowed = AddHeader("Allowed");
  auto* allowedCategory = allowed ? allowed->GetComponent<CarSelectCategory>() : nullptr;
  // The first header takes one of three fillings: suitable cars, else partly suitable ones, else
  // the dealer tile. With 2 suitable and 5 partly suitable cars it lists just the 2.
  if (!suitableCars.empty()) {
    if (allowedCategory) allowedCategory->InitCustomFilter(S::SUITABLE);
    AddCars(allowed, suitableCars, false, S::SUITABLE, onCurrentCarSelected);
  } else if (!partSuitableCars.empty()) {
    if (allowedCategory) allowedCategory->InitCustomFilter(S::PART_SUITABLE);
    AddCars(allowed, partSuitableCars, false, S::PART_SUITABLE, onCurrentCarSelected);
  } else if (SceneObject* shop = carShopTile.get()) {
    // No car qualifies: the dealer, filtered to the models the event wants.
    if (allowedCategory) allowedCategory->InitCustomFilter(S::SUITABLE);
    shop->SetParent(allowed, false);
    shop->SetActive(true);
    if (auto* button = shop->GetComponentInChildren<UiButton>(true)) {
      // The press carries the models the event wants, which `on_click` cannot.
      button->clicked.Clear();
      // The dealer tile is reused from load to load, so the `Clear` above also drops the handler
      // of an earlier list. The model ids are captured by copy, since the caller's list may be
      // gone by the time of the press.
      UIExtensions::ListenClick(*button, {this, [this, stockModelsAllowed] {
                                            // The dealer opens on the models the event wants.
                                            Ptr<CarsFilter> filter =
                                                DependencyInjector::Resolve<CarsFilter>();
                                            // The reset has to come before the model ids are set:
                                            // it drops choices left from earlier, and done
                                            // afterwards it would drop the ids as well.
                                            filter->Reset();
                                            filter->SetModelIdsFilter(stockModelsAllowed);
                                            CarSelectScreen::OpenDealer(*uiManager);
                                          }});
    }
  }
  SceneObject* notAllowed = AddHeader("NotAllowed");
  if (auto* category = notAllowed ? notAllowed->GetComponent<CarSelectCategory>() : nullptr)
    category->InitCustomFilter(S::NON_SUITABLE);
  // The callback stays empty here, as `onCurrentCarSelected` is meant for the cars under the first
  // header.
  AddCars(notAllowed, notSuitableCars, false, S::NON_SUITABLE, {});
  Layout();
}

void CarSelectListManager::Layout() {
  // The canvas is rebuilt before the snap, so that the snap works on rects laid out with the new
  // children.
  if (UiCanvas* canvas = uiManager ? uiManager->Canvas() : nullptr) canvas->Rebuild();
  UiScrollRect* s = scroll.get();
  SceneObject* list = listRoot.get();
  if (s && list && list->ChildCount() > 0) {
    if (UiRect* first = list->Child(0)->GetComponent<UiRect>()) {
      SnapExtensions::SnapTileMax(*s, *first);
      poolPlacementQueue.UpdateDirection = PoolPlacementQueue::ChangeParentDirection::LeftToRight;
    }
  }
}

void CarSelectListManager::Update() {
  if (!poolMade_) return;
  if (UiScrollRect* s = scroll.get()) {
    const bool input = uiManager && uiManager->IsInputEnabled();
    // Written on each update, so scrolling returns by itself once input is enabled again, while a
    // direction the template had off stays off.
    s->vertical = isScrollVertical_ && input;
    s->horizontal = isScrollHorizontal_ && input;
  }
  UiToggleGroup* group = toggleGroup.get();
  // The chosen car may be out of sight, and then no live tile is switched on. The group has to
  // allow that while toggles are set below; the rule of one choice returns after the loops.
  if (group) group->allow_switch_off = true;
  if (UiRect* mask = scrollMask.get()) {
    const auto& changes = pool_.Update(*mask);
    for (const auto& [placeholder, tile, content] : changes.ReleasedLive) {
      if (!tile || !placeholder) continue;
      // The tile fills its placeholder once it moves in.
      if (auto* rect = tile->GameObject()->GetComponent<UiRect>()) {
        rect->SetAnchor(Anchor::stretch);
        rect->SetMargin({0, 0, 0, 0});
        rect->SetPos({0, 0});
      }
      // This only queues the move, so the tile may still hang under its old parent when `Init`
      // fills it on the next line.
      poolPlacementQueue.Queue(tile->GameObject(), placeholder->GameObject());
      tile->Init(content);
      // Silent, so that a tile coming into sight is not taken for a choice by the player. If a
      // chosen place scrolls out and returns with a different tile, the content still matches and
      // the new tile shows as chosen.
      if (::CarTile* carTile = tile->CarTile(); carTile && carTile->Toggle())
        UIExtensions::SwitchSilently(*carTile->Toggle(), content == selectedToggle_);
      if (tile->IsCurrentPlayerCar()) currentCars_.push_back(Ref<CarSelectTile>(tile));
    }
    for (CarSelectTile* tile : changes.ReturnedToPool) {
      // Returning tiles use the same queue as arriving ones, so the moves of a tile lent out again
      // soon after go through one place.
      if (tile) poolPlacementQueue.Queue(tile->GameObject(), poolRoot.get());
    }
  }
  if (group) group->allow_switch_off = false;
  // Moves are spread over frames, so `pool_` can count a tile as lent before it has reached the
  // list. `FollowKeys` checks for that case.
  poolPlacementQueue.UpdateParentChange(MovesPerFrame);
  FollowKeys();
}

// Only the places in sight have tiles, so an arrow finds nothing past the view's edge: the list
// brings the tile that the keys came to into its middle, and the places beside it come into
// sight and get their tiles before the next key. The mouse and touch scroll for themselves.
void CarSelectListManager::FollowKeys() {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  UiScrollRect* s = scroll.get();
  if (!input || !s || !input->KeysInUse()) {
    // Forgotten as soon as the keys are out of use, so the next key brings its tile to the middle
    // even if it is the one followed last.
    followedTile_ = nullptr;
    return;
  }
  CarSelectTile* tile = nullptr;
  // The selected object can be a control inside a tile, so the search climbs the parents until it
  // meets one.
  for (SceneObject* o = input->Selected(); o && !tile; o = o->Parent())
    tile = o->GetComponent<CarSelectTile>();
  // A tile already followed is not centred again, which leaves the list free to move while the
  // selection stays put.
  if (!tile || tile == followedTile_.get()) return;
  // A tile still on its way from the pool has no place in the list yet.
  SceneObject* list = listRoot.get();
  bool inList = false;
  for (SceneObject* o = tile->GameObject()->Parent(); o && list && !inList; o = o->Parent())
    inList = o == list;
  UiRect* rect = inList ? tile->GameObject()->GetComponent<UiRect>() : nullptr;
  // `followedTile_` is not set yet at this point, so a tile still on its way is tried again on the
  // next update until it arrives.
  if (!rect) return;
  followedTile_ = tile;
  // The last argument is 0 for a horizontal list and 1 for a vertical one; a list that scrolls
  // both ways is treated as horizontal.
  UIExtensions::ScrollToCenter(*s, *rect, isScrollHorizontal_ ? 0 : 1);
}

void CarSelectListManager::OnTileToggled(CarSelectTile* tile, bool on) {
  // Choosing another tile also switches the old one off, and that change is ignored here. So is
  // switching on what is already chosen, for instance when its tile is clicked again.
  if (!on || !tile || !tile->Content() || tile->Content() == selectedToggle_) return;
  selectedToggle_ = tile->Content();
  if (selectedToggle_->PlayerCar) {
    OnPlayerCarSelected.Fire(selectedToggle_->PlayerCar);
  } else {
    OnStockSelected.Fire(selectedToggle_->StockCar);
  }
}

void CarSelectListManager::OnCurrentCarRefresh() {
  // The tiles gathered in `Update` as the current car's may no longer show it, so they work out
  // their mark again before listeners hear of the change.
  for (const Ref<CarSelectTile>& tile : currentCars_) {
    if (CarSelectTile* t = tile.get()) t->UpdateCurrentCarMark();
  }
  OnCarChanged.Fire();
}

void CarSelectListManager::RefreshCarName() {
  for (CarSelectTile* tile : TilesInUse()) {
    // Tiles of catalogue cars are left out, since only an owned car can be renamed.
    if (tile->Content() && tile->Content()->PlayerCar) tile->RefreshCarName();
  }
}

void CarSelectListManager::RefreshCar(const Ptr<PlayerCar>& car) {
  if (!car) return;
  for (CarSelectTile* tile : TilesInUse()) {
    Ptr<CarSelectTile::TileContent> content = tile->Content();
    if (content && content->PlayerCar == car) {
      // The changed car's tile is filled anew from the content it already has, which keeps it
      // matching `selectedToggle_`. Tiles of other owned cars just work out their mark again.
      tile->Init(content);
    } else if (content && content->PlayerCar) {
      tile->UpdateCurrentCarMark();
    }
  }
}

// Searches the tiles in use and gives the first match, so null can also mean that the fitting car
// has no tile right now.
SceneObject* CarSelectListManager::GetCarByClass(wire::CarClassLevel carClass) {
  for (CarSelectTile* tile : TilesInUse()) {
    const auto& car = tile->Content() ? tile->Content()->PlayerCar : nullptr;
    if (car && CarClassLevelExtensions::GetCarClassLevel(car->Tier(), car->Class()) == carClass)
      return tile->GameObject();
  }
  return nullptr;
}

// Searches as `GetCarByClass` does, but gives the tile's action button in place of the whole tile.
SceneObject* CarSelectListManager::GetCarSelectorByClass(wire::CarClassLevel carClass) {
  for (CarSelectTile* tile : TilesInUse()) {
    const auto& car = tile->Content() ? tile->Content()->PlayerCar : nullptr;
    if (car && CarClassLevelExtensions::GetCarClassLevel(car->Tier(), car->Class()) == carClass)
      return tile->ActionButton();
  }
  return nullptr;
}
