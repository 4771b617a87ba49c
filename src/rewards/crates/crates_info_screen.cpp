/*
 * Fills the crate information screen from the crate's configuration: InitView hands the content
 * options to DropChances and two sets of car ids to the carousels. DropChances merges options of
 * one group, turns weights into percentages of the total and makes the rows, heaviest first. Each
 * carousel runs a routine that waits, slides its two pictures and swaps their roles. A carousel
 * needs Init before StartScrolling, which returns at once without two car ids. Hiding the screen
 * stops the routines and puts the pictures back; showing it starts them again.
 */
#include "rewards/crates/crates_info_screen.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "rewards/crates/crate_views.h"
#include "rewards/crates/crates.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CrateConfig.h"
#include "wire/CrateContentOption.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"
#include "wire/thrift_extensions.h"

namespace Crates {

// The two labels are optional in the template, so SetCurrentCarDescription tests each one before
// writing to it.
REFLECT(CarsCarouselView, Component, FIELD(scrollTime), FIELD(delayTime), FIELD(carParent),
        FIELD(currentCar), FIELD(nextCar), OPTIONAL(currentCarBrandLabel),
        OPTIONAL(currentCarModelLabel));
REFLECT(DropChance, Component, FIELD(icon), FIELD(chanceLabel));
REFLECT(DropChances, Component, FIELD(dropChanceParent));
REFLECT(CratesInfoScreen, PlanimatedScreen, FIELD(buyCrateButton), FIELD(buyCratesButton),
        FIELD(cratePurchasingRewards), FIELD(dropChances), FIELD(firstCarsCarouselView),
        FIELD(secondCarsCarouselView), METHOD(Close));

// ---- the car carousel ----

int32_t CarsCarouselView::CurrentCarId() const {
  // IncrementCarsIndex wraps the index, so 0 is the answer for an empty list. While the carousel
  // runs, the index names the car in the waiting picture, one ahead of the car in the centre; only
  // inside Scroll, between the swap and SetNextCarImage, does it name the centre car.
  return currentCarIndex_ < static_cast<int32_t>(carIds_.size()) ? carIds_[currentCarIndex_] : 0;
}

UiPicture* CarsCarouselView::ShownPicture() const {
  return current_.get();
}

UiPicture* CarsCarouselView::WaitingPicture() const {
  return next_.get();
}

bool CarsCarouselView::IsCarsLessThanMinCarsForScrolling() const {
  return carIds_.size() < static_cast<size_t>(MinCarsForScrolling);
}

// isScrolling_ stays true through the pauses between slides as well, so a second StartScrolling
// cannot start a second Cycle beside the first.
bool CarsCarouselView::IsScrollingAvailable() const {
  return !isScrolling_ && carIds_.size() > 1;
}

void CarsCarouselView::Init(const Ptr<Set<int32_t>>& carIds) {
  // Injection comes first because SetCarsImage below reads settings and carAssetManager.
  DependencyInjector::InjectObject(*this);
  carIds_.clear();
  currentCarIndex_ = 0;
  if (carIds)
    for (int32_t id : *carIds) carIds_.push_back(id);
  current_ = currentCar;
  next_ = nextCar;
  // With no car or one, neither pictures nor labels are written and the start positions stay
  // unrecorded; StopScrolling makes the same test for that reason.
  if (IsCarsLessThanMinCarsForScrolling()) return;
  // These are the places of the two roles, not of the two pictures: after a swap the other picture
  // is current_, and StopScrolling still puts it at currentStart_.
  if (current_) currentStart_ = current_->GameObject()->GetComponent<UiRect>()->Pos();
  if (next_) nextStart_ = next_->GameObject()->GetComponent<UiRect>()->Pos();
  SetCarsImage();
}

void CarsCarouselView::SetCarsImage() {
  SetCurrentCar();
  SetNextCarImage();
}

void CarsCarouselView::SetCurrentCar() {
  const int32_t id = CurrentCarId();
  SetCarTexture(current_.get(), id);
  SetCurrentCarDescription(GetCar(id));
}

// Advances first, then loads. With ids 7, 9 and 12, Init shows 7 and loads 9 here; after the first
// slide 9 is in the centre and 12 is loaded; after the second the index wraps and 7 waits again.
void CarsCarouselView::SetNextCarImage() {
  IncrementCarsIndex();
  SetCarTexture(next_.get(), CurrentCarId());
}

void CarsCarouselView::SetCurrentCarDescription(const Ptr<::Cars::Car>& car) {
  if (UiText* brand = currentCarBrandLabel.get())
    brand->SetText(car ? CarInfoView::BrandText(*car) : std::string());
  if (UiText* model = currentCarModelLabel.get())
    model->SetText(car ? car->ModelName() : std::string());
}

void CarsCarouselView::IncrementCarsIndex() {
  if (carIds_.empty()) return;
  currentCarIndex_ = (currentCarIndex_ + 1) % static_cast<int32_t>(carIds_.size());
}

void CarsCarouselView::StartScrolling() {
  if (!IsScrollingAvailable()) return;
  isScrolling_ = true;
  StartRoutine(Cycle());
}

// A slide may be cut short half-way. The swap and the index step happen only after a full slide,
// so resetting both positions is enough: the same car is in the centre again and the same one
// waits.
void CarsCarouselView::StopScrolling() {
  StopAllRoutines();
  isScrolling_ = false;
  if (IsCarsLessThanMinCarsForScrolling()) return;
  if (UiPicture* shown = current_.get())
    shown->GameObject()->GetComponent<UiRect>()->SetPos(currentStart_);
  if (UiPicture* waiting = next_.get())
    waiting->GameObject()->GetComponent<UiRect>()->SetPos(nextStart_);
}

// Has no end of its own; StopAllRoutines in StopScrolling ends it, whether it is in the pause or
// inside a slide.
Routine CarsCarouselView::Cycle() {
  while (true) {
    co_await Seconds{delayTime};
    co_await Scroll();
  }
}

Routine CarsCarouselView::Scroll() {
  UiRect* shown = current_ ? current_->GameObject()->GetComponent<UiRect>() : nullptr;
  UiRect* waiting = next_ ? next_->GameObject()->GetComponent<UiRect>() : nullptr;
  if (!shown || !waiting) co_return;
  // One step is the parent's width. With a width of 400 and the waiting picture at x 400, half of
  // scrollTime puts the outgoing picture at -200 and the incoming one at 200.
  const float width = carParent->LocalRect().Width();
  const glm::vec2 shownStart = shown->Pos();
  const glm::vec2 shownTarget{-width, shownStart.y};
  const glm::vec2 waitingStart = waiting->Pos();
  const glm::vec2 waitingTarget{0, waitingStart.y};
  float timer = 0;
  while (timer < scrollTime) {
    timer += static_cast<float>(Time::deltaTime());
    // The last frame usually overshoots: with a scrollTime of 0.6, a timer of 0.62 gives 1.03, and
    // the clamp keeps both pictures from passing their targets.
    const float t = scrollTime > 0 ? std::clamp(timer / scrollTime, 0.0f, 1.0f) : 1.0f;
    shown->SetPos(shownStart + (shownTarget - shownStart) * t);
    waiting->SetPos(waitingStart + (waitingTarget - waitingStart) * t);
    co_await NextFrame{};
  }
  // The outgoing picture jumps from the left edge to the waiting place on the right, ready to
  // bring in the following car. It has to move before the swap, while shown still stands for the
  // outgoing picture.
  shown->SetPos(waitingStart);
  waiting->SetPos(waitingTarget);
  std::swap(current_, next_);
  // The index still names the car that has just arrived, so its description is written before
  // SetNextCarImage moves the index on.
  SetCurrentCarDescription(GetCar(CurrentCarId()));
  SetNextCarImage();
}

Ptr<::Cars::Car> CarsCarouselView::GetCar(int32_t carId) const {
  const Ptr<::Cars>& cars = settings ? settings->Cars() : nullptr;
  return cars ? cars->Item(carId) : nullptr;
}

void CarsCarouselView::SetCarTexture(UiPicture* picture, int32_t carId) {
  if (!picture) return;
  Ptr<::Cars::Car> car = GetCar(carId);
  if (!car) {
    // The carousel shows what the configuration names; a car this catalogue lacks stays blank.
    Log::Warning(Format("The crate carousel has no catalogue car {0}", carId));
    picture->SetPicture("");
    return;
  }
  if (carAssetManager) carAssetManager->ShowCarThumbnail(picture, car, nullptr);
}

// ---- drop chances ----

void DropChance::Init(const Ptr<UiSprite>& iconSprite, float chanceValue) {
  if (iconSprite)
    iconSprite->ApplyTo(icon.get());
  else
    icon->SetPicture("");
  chanceLabel->SetText(Format("{0:F}{1}", chanceValue, ChancePostfix));
}

void DropChance::Enable() {
  GameObject()->SetActive(true);
}

void DropChances::Init(const Ptr<::Cars>& cars,
                       const Ptr<List<Ptr<wire::CrateContentOption>>>& drop) {
  DependencyInjector::InjectObject(*this);
  cars_ = cars;
  carsDropInfo_.clear();
  blueprintsDropInfo_.clear();
  otherDropInfo_.clear();
  // The total has to be complete before a row is made, as each percentage is a share of it; hence
  // CombineDrop runs before CreateDropChances.
  totalProbability_ = 0;
  CombineDrop(drop);
  CreateDropChances();
}

void DropChances::CombineDrop(const Ptr<List<Ptr<wire::CrateContentOption>>>& drop) {
  if (!drop) return;
  for (const Ptr<wire::CrateContentOption>& option : *drop) {
    if (!option) continue;
    // Counts each option that is not null, grouped or not, so that the rows' shares are taken from
    // the whole table.
    totalProbability_ += option->Probability();
    const Ptr<wire::Prize>& prize = option->Prize();
    // The first matching kind decides the group: a prize with both cars and blueprints is grouped
    // as a car. The count tests also guard the [0] reads in the branches and in StorePrizeCar.
    if (prize && prize->HasPrizeCars() && prize->PrizeCars() && prize->PrizeCars()->Count() > 0) {
      StorePrizeCar(option);
    } else if (prize && prize->HasBlueprints() && prize->Blueprints() &&
               prize->Blueprints()->Count() > 0) {
      StoreSpecificDrop(blueprintsDropInfo_, (*prize->Blueprints())[0]->PlusPoints(), option);
    } else if (prize && prize->HasSuspensionUpgrades() && prize->SuspensionUpgrades() &&
               prize->SuspensionUpgrades()->Count() > 0) {
      // Upgrades share the list and the key range of blueprints: an upgrade of level 2 and a
      // blueprint with 2 plus points end up in one row.
      StoreSpecificDrop(blueprintsDropInfo_,
                        static_cast<int32_t>((*prize->SuspensionUpgrades())[0]->Level()), option);
    } else {
      // A set but empty list groups nowhere: the option gets a row of its own.
      otherDropInfo_.push_back(option);
    }
  }
}

void DropChances::StorePrizeCar(const Ptr<wire::CrateContentOption>& option) {
  const int32_t carId = (*option->Prize()->PrizeCars())[0]->CarId();
  StoreSpecificDrop(carsDropInfo_, GetCarClassTierSum(carId), option);
}

// Adds the weight to the entry with the same key, or appends a new one. Two options of key 5 with
// weights 30 and 20 leave one entry of 50, which keeps the prize, and so the icon, of the first.
void DropChances::StoreSpecificDrop(Grouped& into, int32_t key,
                                    const Ptr<wire::CrateContentOption>& option) {
  for (auto& [stored, merged] : into) {
    if (stored != key) continue;
    merged->SetProbability(merged->Probability() + option->Probability());
    return;
  }
  // A copy: the configuration's own option keeps its weight.
  into.emplace_back(key, ThriftExtensions::CopyTo(*option, New<wire::CrateContentOption>()));
}

int32_t DropChances::GetCarClassTierSum(int32_t carId) const {
  Ptr<::Cars::Car> car = GetCar(carId);
  // Cars the catalogue lacks all get this key, so they are merged into a single row.
  if (!car) return -1;
  return static_cast<int32_t>(car->Tier()) + static_cast<int32_t>(car->Class());
}

Ptr<::Cars::Car> DropChances::GetCar(int32_t carId) const {
  return cars_ ? cars_->Item(carId) : nullptr;
}

void DropChances::CreateDropChances() {
  // The starting order, which settles ties, is ungrouped options, then cars, then blueprints and
  // upgrades.
  std::vector<Ptr<wire::CrateContentOption>> listed = otherDropInfo_;
  for (const auto& [key, option] : carsDropInfo_) listed.push_back(option);
  for (const auto& [key, option] : blueprintsDropInfo_) listed.push_back(option);
  // Highest weight first; equal weights keep the listed order.
  std::vector<size_t> order(listed.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // std::sort does not keep equal elements in order, so the index serves as second key: weights
  // 10, 40, 10 give the order 1, 0, 2.
  std::sort(order.begin(), order.end(), [&listed](size_t a, size_t b) {
    const int32_t wa = listed[a]->Probability(), wb = listed[b]->Probability();
    return wa != wb ? wa > wb : a < b;
  });
  std::vector<Ptr<wire::CrateContentOption>> rows;
  for (size_t i : order) rows.push_back(listed[i]);
  for (const Ptr<wire::CrateContentOption>& option : rows) CreateDropChance(option);
}

void DropChances::CreateDropChance(const Ptr<wire::CrateContentOption>& option) {
  if (!uiAssetManager) return;
  auto* row =
      uiAssetManager->InstantiatePrefab<DropChance>(DropChancePrefab, dropChanceParent.get());
  if (!row) return;
  // A weight of 3 in a total of 40 gives 7.5. The conversion to float comes before the
  // multiplication, so a large weight cannot overflow an int; a total of zero gives 0 instead of a
  // division by zero.
  const float chance = totalProbability_ > 0 ? static_cast<float>(option->Probability()) * 100.0f /
                                                   static_cast<float>(totalProbability_)
                                             : 0.0f;
  row->Init(option->Prize() ? GetDropIcon(*option->Prize()) : nullptr, chance);
  row->Enable();
  rows_.push_back(row);
}

// The first kind found supplies the picture, and the first item of its list stands for the rest.
// Blueprints are tested before funds, and cars last. A null result is allowed: DropChance::Init
// handles it.
Ptr<UiSprite> DropChances::GetDropIcon(const wire::Prize& prize) {
  if (!spriteManager) return nullptr;
  SpriteManager& sprites = *spriteManager;
  if (prize.Blueprints() && prize.Blueprints()->Count() > 0)
    return sprites.GetBlueprintUpgradeIcon(*(*prize.Blueprints())[0]);
  if (prize.HasFunds()) return sprites.GetFundIcon();
  if (prize.WildCards() && prize.WildCards()->Count() > 0)
    return sprites.GetWildCardSprite((*prize.WildCards())[0]->Type());
  if (prize.Coupons() && prize.Coupons()->Count() > 0) return sprites.GetCouponSprite();
  if (prize.Consumables() && prize.Consumables()->Count() > 0)
    return sprites.GetConsumableIcon((*prize.Consumables())[0]->Consumable());
  if (prize.BlueprintImprovers() && prize.BlueprintImprovers()->Count() > 0)
    return sprites.GetImpoverSprite((*prize.BlueprintImprovers())[0]->Type());
  if (prize.CarBoosters() && prize.CarBoosters()->Count() > 0)
    return sprites.GetBoosterIcon((*prize.CarBoosters())[0]->CarBooster());
  if (prize.PrizeCars() && prize.PrizeCars()->Count() > 0) {
    Ptr<::Cars::Car> car = GetCar((*prize.PrizeCars())[0]->CarId());
    if (!car || !uiAssetManager) return nullptr;
    return uiAssetManager->LoadSpriteFromAtlas(
        CarClassLevelExtensions::GetIconName(car->Tier(), car->Class()), "Main");
  }
  return nullptr;
}

// ---- the screen ----

void CratesInfoScreen::Init(::Crates::Crates* crates) {
  crates_ = crates;
  InitView();
}

void CratesInfoScreen::InitView() {
  // Releases the previous view before its pointer is replaced.
  if (commonCratesView_) commonCratesView_->Dispose();
  commonCratesView_ = New<CommonCratesView>();
  commonCratesView_->viewSource = "crates_info";
  // The widgets are handed over before Init and UpdateView run on the view.
  commonCratesView_->buyCrateButton = buyCrateButton;
  commonCratesView_->buyCratesButton = buyCratesButton;
  commonCratesView_->cratePurchasingRewards = cratePurchasingRewards;
  commonCratesView_->Init(crates_.get());
  commonCratesView_->InitSubscriptionsOnEvents();
  commonCratesView_->UpdateView();
  // Without crates or a configuration the lists below are null, which gives no rows and carousels
  // that do not start.
  Ptr<wire::CrateConfig> config = crates_ ? crates_->CrateConfig() : nullptr;
  dropChances->Init(settings ? settings->Cars() : nullptr, config ? config->Contents() : nullptr);
  firstCarsCarouselView->Init(config ? config->RewardedCarsIds() : nullptr);
  firstCarsCarouselView->StartScrolling();
  secondCarsCarouselView->Init(config ? config->RewardedFeaturedCarsIds() : nullptr);
  secondCarsCarouselView->StartScrolling();
}

void CratesInfoScreen::Close() {
  CloseScreen();
}

// Does nothing for a carousel that InitView has already started or that has no cars yet, so it
// does not matter which of the two runs first.
void CratesInfoScreen::OnShow() {
  for (CarsCarouselView* carousel : {firstCarsCarouselView.get(), secondCarsCarouselView.get()})
    if (carousel) carousel->StartScrolling();
}

void CratesInfoScreen::OnHide() {
  for (CarsCarouselView* carousel : {firstCarsCarouselView.get(), secondCarsCarouselView.get()})
    if (carousel) carousel->StopScrolling();
}

void CratesInfoScreen::OnClose() {
  if (commonCratesView_) commonCratesView_->Dispose();
}

}  // namespace Crates
