/*
 * Runs the garage view where cards point at parts of the current car and lead to its upgrade
 * categories, suspension and tuning. Enabling the view first gets the right car into the garage; a
 * routine then turns the podium, waits for the camera and only after that sets up the cards. One
 * slot index ties together a card's name, car part, lock and pivot. The tutorial state is worked
 * out after the cards and decides on hints, tint and the back button. Commands close this view
 * before the next screen opens, and a separate component colours the unit marks.
 */
#include "upgrades/screens/vm_upgrade_categories.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_camera_controllers.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "core/device/system_tools.h"
#include "engine/render/camera.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "lobby/top_panel.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/races_helper.h"
#include "services/analytics/funnel_analytics.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/goods/purchase_good_popup_placement.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/garage_category_views.h"
#include "upgrades/screens/upgrade_tutorial_view.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeUnit.h"
#include "wire/record.h"

REFLECT(VMUpgradeCategories, ViewModelWithContextAbstract, FIELD(upgradeCategories),
        FIELD(upgradesPivots), FIELD(leftLineForPivots), FIELD(tutorialView),
        FIELD(tutorialTintController), METHOD(SelectEngine), METHOD(SelectInduction),
        METHOD(SelectDrivetrain), METHOD(SelectIntake), METHOD(SelectTires), METHOD(SelectWeight),
        METHOD(SelectNitro), METHOD(SelectSuspension), METHOD(GoToTuning));
REFLECT(UnitConfiguration, Component, FIELD(BorderWidget), FIELD(BackgroundWidget),
        FIELD(MarkInstalledWidget), FIELD(MarkNotInstalledWidget));
REFLECT(CarUpgradeCategoryUnitsApplier, Component, FIELD(category), FIELD(suspension), FIELD(unit1),
        FIELD(unit2), FIELD(unit3), FIELD(unit4), FIELD(unit5));

namespace {

using C = wire::UpgradeCategory;
using U = wire::UnlockableContent;

// The car part a slot points at.
SceneObject* LocatorOf(const CarGeometry& g, size_t slot) {
  // The order must match SlotNames and the slots table in CalculateUpgrCategorySetup, since all
  // three are read with one index: slot 5, for instance, is tuning in each.
  SceneObject* const locators[] = {
      g.drivetrainLocator.get(), g.engineLocator.get(),     g.forcedInductionLocator.get(),
      g.intakeLocator.get(),     g.gripLocator.get(),       g.tuningLocator.get(),
      g.nitrousLocator.get(),    g.suspensionLocator.get(), g.weightLocator.get()};
  return slot < std::size(locators) ? locators[slot] : nullptr;
}

// The angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negation are the same rotation, so the sign of the dot product is dropped
  // and the result lies between 0 and 180. The cap keeps rounding from pushing acos out of its
  // domain. A dot product of 0.7071 gives 2 * 0.7854 * 57.29578, about 90 degrees.
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * 57.29578f;
}

// Blends the components and normalises the result, which follows the same arc as a spherical
// interpolation, though not at a constant speed. Expects t between 0 and 1.
glm::quat Lerp(const glm::quat& from, glm::quat to, float t) {
  if (glm::dot(from, to) < 0) to = -to;  // the short way round
  return glm::normalize(glm::quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                  from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

// The name at an index is both the slot's key in the set-up map and the scene object name that
// FindMarker looks for, so spelling and case count; tuning is the one in mixed case.
const std::array<const char*, VMUpgradeCategories::kSlotCount>& VMUpgradeCategories::SlotNames() {
  static const std::array<const char*, kSlotCount> names = {
      "DRIVETRAIN", "ENGINE", "FORCED_INDUCTION", "INTAKE", "TIRES",
      "Tuning",     "NITRO",  "SUSPENSION",       "WEIGHT"};
  return names;
}

VMUpgradeCategories::VMUpgradeCategories()
    : popupPlacement_(New<PurchaseGoodPopupPlacement>(wire::GoodPopupPlacement::UPGRADES)) {}
VMUpgradeCategories::~VMUpgradeCategories() = default;

// The result is a reference, so the case without settings needs an object that outlives the call,
// here a static null pointer. Callers have to test for null.
const Ptr<::Profile>& VMUpgradeCategories::Profile() const {
  static const Ptr<::Profile> none;
  return settings ? settings->Profile() : none;
}

Ptr<::PlayerCar> VMUpgradeCategories::PlayerCar() const {
  const Ptr<::Profile>& profile = Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

AbstractGarageEnvironment* VMUpgradeCategories::Environment() const {
  return env_.get();
}

void VMUpgradeCategories::OnAwake() {
  ViewModelWithContextAbstract::OnAwake();
  for (const std::string& path : upgradeCategories) {
    // A path without a category view adds no marker. That is harmless, as markers are looked up by
    // name and not by index.
    SceneObject* o = GameObject()->Find(path);
    if (auto* view = o ? o->GetComponent<UpgradeCategoryView>() : nullptr)
      markers_.emplace_back(view);
  }
  // A path that finds nothing still takes its place as a null entry: pivots are used by slot
  // index, and leaving one out would shift all the cards after it.
  for (const std::string& path : upgradesPivots) pivots_.emplace_back(GameObject()->Find(path));
}

// --- showing --------------------------------------------------------------------------------

void VMUpgradeCategories::OnEnable() {
  ViewModelWithContextAbstract::OnEnable();
  // The cards are hidden until InitCategories gives them a pivot and a state, which happens only
  // once the podium and the camera have settled.
  for (const Ref<UpgradeCategoryView>& marker : markers_)
    if (marker) marker->GameObject()->SetActive(false);
  env_ = environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  Ptr<::PlayerCar> car = PlayerCar();
  AbstractGarageEnvironment* env = env_.get();
  // Compared by identity: the garage must already show this very car object, not merely one of the
  // same model. Nothing has to load then.
  if (env && car && env->CurrentPlayerCar().get() == car.get()) {
    inited_ = true;
  } else {
    inited_ = false;
    if (env && car && uiManager) {
      // Input stays locked from here until the car has been shown and the loading screen, if there
      // is one, has hidden. Only then does done release it and set inited_, which TurnPodium waits
      // for.
      carLoadLock_.Take(uiManager.get());
      Ref<AbstractGarageEnvironment> held(env);
      // The garage can be gone by the time the loading screen is up, so the callback holds a Ref
      // and tests it again instead of using the raw pointer.
      Callback<> load{{this, [this, held, car] {
                         if (!held) return;
                         held->ShowPlayerCar(car, {{this, [this] {
                                                      auto done = [this] {
                                                        carLoadLock_.Release();
                                                        inited_ = true;
                                                      };
                                                      Loading* loading = uiManager->GetLoading();
                                                      if (loading)
                                                        loading->Hide({{this, done}});
                                                      else
                                                        done();
                                                    }}});
                       }}};
      Loading* loading = uiManager->GetLoading();
      // The car is swapped behind the loading screen. If that is already shown, or there is none,
      // the load starts at once; otherwise it waits until ShowDefault calls back.
      if (!loading || loading->Shown())
        load.Fire();
      else
        loading->ShowDefault(std::move(load));
    } else {
      // No garage or no car: the cards stay hidden, the view still answers back.
      inited_ = true;
    }
  }
  // Started in every case, also while the car is still loading, because the routine does its own
  // waiting.
  StartRoutine(TurnPodium());
}

// Brings the podium to its unturned pose, waits for the camera and then calls Init. The order
// matters: the set-up stores the positions of the car's parts once, and a podium still turning
// would carry the parts away from them.
Routine VMUpgradeCategories::TurnPodium() {
  while (!inited_ || !Shown()) co_await NextFrame{};
  AbstractGarageEnvironment* env = env_.get();
  GarageCarView* carView = env ? env->viewCarController.get() : nullptr;
  if (carView) carView->SetEnabled(false);
  // The car view's own podium is preferred and the environment's is the fallback. With neither,
  // the turn is skipped and the cards are still set up.
  Ref<SceneObject> podium = carView && carView->Podium() ? carView->Podium()
                            : env                        ? env->podium.get()
                                                         : nullptr;
  if (podium) {
    const glm::quat start = podium->LocalRotation();
    const glm::quat target{1, 0, 0, 0};
    // The speed is the share of the turn done per second, so a larger turn takes longer. An angle
    // near 0 gives 2, half a second; 120 degrees give 1, one second; the largest possible angle,
    // 180, gives 0.5, two seconds. It never drops to zero, so the loop below ends.
    const float speed = 2.0f - AngleBetween(start, target) / 120.0f;
    // Eased in and out; the turn ends once t reaches 1, and the last rotation set stays.
    auto turnTo = [&](float t) {
      // The podium is tested at each step because it can disappear while the routine is suspended.
      // The cosine maps t = 0.25 to about 0.15 and t = 0.5 to 0.5, so the turn starts and ends
      // slowly.
      if (podium)
        podium->SetLocalRotation(Lerp(start, target, 0.5f - 0.5f * std::cos(t * 3.1415927f)));
    };
    float t = 0;
    turnTo(t);
    co_await EndOfFrame{};
    t += static_cast<float>(Time::deltaTime()) * speed;
    while (t < 1) {
      turnTo(t);
      co_await EndOfFrame{};
      t += static_cast<float>(Time::deltaTime()) * speed;
    }
  }
  GarageCameraMover* mover = env_ ? env_->cameraMover.get() : nullptr;
  // The mover is fetched again after each frame, as the garage can go away during the wait. The
  // loop then ends and Init still runs.
  while (mover && !mover->IsPolarDesired(2.0f)) {
    co_await NextFrame{};
    mover = env_ ? env_->cameraMover.get() : nullptr;
  }
  Init();
}

// Clearing the map forces a full computation, since CalculateUpgrCategorySetup fills it only when
// it is empty. InitCategories needs the filled map, and CheckTutorial comes after both because it
// looks at which unlocks are still in the profile's list.
void VMUpgradeCategories::Init() {
  upgrCategorySetup_.clear();
  CalculateUpgrCategorySetup();
  InitCategories();
  CheckTutorial();
  // Read only after CheckTutorial has decided it; the flag covers the nitro and the suspension
  // tutorial alike.
  if (upgradeTutorial_) {
    topPanelType = TopPanelType::DisabledPremiumShop;
    if (uiManager)
      if (TopPanel* panel = uiManager->GetTopPanel<TopPanel>()) panel->UpdatePanel(this);
  }
  FireGamepadCheckReady();
}

// Does two jobs. On an empty map it computes all slots, which also uses up the profile's fresh
// unlocks and so must not be repeated by chance. After that, and on every later call, it has the
// cards refresh their circles. Without a car it does neither.
void VMUpgradeCategories::CalculateUpgrCategorySetup() {
  AbstractGarageEnvironment* env = env_.get();
  CarGarage* car = env ? env->CurrentCar() : nullptr;
  if (!car) return;
  if (upgrCategorySetup_.empty()) {
    auto* geometry = car->GameObject()->GetComponentInChildren<CarGeometry>();
    const Ptr<::Profile>& profile = Profile();
    if (!geometry || !profile) return;
    const ::Locks& locks = profile->Locks();
    List<int32_t>& unlocks = *profile->UpgradesUnlocks;
    // Each freshly unlocked content is taken out of the list as its slot is computed, whatever
    // the lock, so that its unlock plays once.
    auto take = [&unlocks](U content) { return unlocks.Remove(static_cast<int32_t>(content)); };
    const bool suspensionLockedForCar =
        suspensionManager && suspensionManager->SuspensionIsLockedForCurrentCar();
    struct Slot {
      bool locked;
      U content;
    };
    // Same order as SlotNames and LocatorOf. A missing tuning or suspension manager counts as
    // locked. Suspension has two locks, the player's progress and the current car, and either one
    // is enough.
    const Slot slots[kSlotCount] = {
        {!locks.IsUnlockedUpgrade(C::DRIVETRAIN), U::UPGRADE_DRIVETRAIN},
        {!locks.IsUnlockedUpgrade(C::ENGINE), U::UPGRADE_ENGINE},
        {!locks.IsUnlockedUpgrade(C::FORCED_INDUCTION), U::UPGRADE_FORCED_INDUCTION},
        {!locks.IsUnlockedUpgrade(C::INTAKE), U::UPGRADE_INTAKE},
        {!locks.IsUnlockedUpgrade(C::TIRES), U::UPGRADE_TIRES},
        {!(tuningManager && tuningManager->TuningUnlocked()), U::GEARBOX_TUNING},
        {!locks.IsUnlockedUpgrade(C::NITRO), U::UPGRADE_NITRO},
        {!(suspensionManager && suspensionManager->SuspensionUnlocked()) || suspensionLockedForCar,
         U::SUSPENSION_TUNING},
        {!locks.IsUnlockedUpgrade(C::WEIGHT), U::UPGRADE_WEIGHT}};
    for (size_t i = 0; i < kSlotCount; ++i) {
      UpgradeCategorySetup setup;
      SceneObject* locator = LocatorOf(*geometry, i);
      // A part without a locator falls back to the car's own position, so that its card still has
      // a point to refer to.
      setup.carPartPos = locator ? locator->Position() : car->GameObject()->Position();
      setup.isLocked = slots[i].locked;
      const bool found = take(slots[i].content);
      // On a car that cannot have suspension tuning the card plays no unlock, though its entry in
      // the list is used up all the same.
      setup.unlockAnimation =
          slots[i].content == U::SUSPENSION_TUNING ? found && !suspensionLockedForCar : found;
      upgrCategorySetup_.Set(SlotNames()[i], setup);
    }
  }
  for (const Ref<UpgradeCategoryView>& marker : markers_)
    if (marker) marker->SetCircle();
}

UpgradeCategoryView* VMUpgradeCategories::FindMarker(const std::string& name) const {
  for (const Ref<UpgradeCategoryView>& marker : markers_)
    if (marker && marker->GameObject()->Name() == name) return marker.get();
  return nullptr;
}

void VMUpgradeCategories::ShowTint(SceneObject* pivot, UpgradeCategoryView& marker) {
  TutorialTintController* tint = tutorialTintController.get();
  auto* rect = pivot ? pivot->GetComponent<UiRect>() : nullptr;
  if (!tint || !rect) return;
  // The clear area is centred on the pivot and 15 units larger than the card on both axes: a card
  // of 100 by 60 gives 115 by 75.
  tint->SetNoTintedArea(rect->WorldRect().Center(), marker.Size() + glm::vec2(15, 15));
}

void VMUpgradeCategories::InitCategories() {
  size_t i = 0;
  for (const auto& [key, setup] : upgrCategorySetup_) {
    // Counted before the card is looked up, so that a missing card does not shift the pivots and
    // line sides of those after it. The index is right only while the map iterates in the order in
    // which the slots were filled.
    const size_t slot = i++;
    UpgradeCategoryView* marker = FindMarker(key);
    if (!marker) continue;  // the slot's pivot stays unused
    SceneObject* pivot = slot < pivots_.size() ? pivots_[slot].get() : nullptr;
    // The list may be shorter than the number of slots; a slot past its end counts as not left.
    const bool left = slot < leftLineForPivots.size() && leftLineForPivots[slot] != 0;
    marker->Init(this, pivot, setup.carPartPos, setup.isLocked, left, setup.unlockAnimation);
    if (setup.unlockAnimation && upgradeTutorial_) ShowTint(pivot, *marker);
  }
  // Opens the way for Update. An earlier call from there could fill the map and use up the unlocks
  // before the cards were ready to show them.
  categoriesInited_ = true;
}

void VMUpgradeCategories::Update() {
  ViewModelWithContextAbstract::Update();
  AbstractGarageEnvironment* env = env_.get();
  Camera* camera = env ? env->mainCamera.get() : nullptr;
  if (!camera) return;
  const glm::quat rotation = camera->GameObject()->Rotation();
  // Skips frames in which the camera has hardly turned; the limit corresponds to about 0.16
  // degrees. The comparison is with the last rotation acted upon, not with the previous frame, so
  // a slow drift adds up and is noticed in the end.
  if (glm::dot(rotation, cameraRotation_) > 0.999999f) return;
  cameraRotation_ = rotation;
  if (categoriesInited_) CalculateUpgrCategorySetup();
}

// --- tutorials ------------------------------------------------------------------------------

void VMUpgradeCategories::CheckTutorial() {
  const Ptr<::Profile>& profile = Profile();
  // The nitro tutorial has precedence: the suspension one is considered further down only when
  // this is false. Afterwards the flag stands for either of them, and OnBackPressed ignores the
  // back button while it is set.
  upgradeTutorial_ = UpgradesHelper::IsUpgradeNitroTutorialAvailable(profile.get());
  if (upgradeTutorial_) {
    UpgradeCategoryView* nitro = FindMarker("NITRO");
    // While the nitro unlock is still listed the hint is held back, as the card has its unlock to
    // play first. Otherwise the hint is shown here at once, with the arrow shifted by half the
    // card's height: a card 80 high gives -40.
    const bool pending =
        profile && profile->UpgradesUnlocks->Contains(static_cast<int32_t>(U::UPGRADE_NITRO));
    if (nitro && !pending) {
      ShowTint(nitro->GameObject()->Parent(), *nitro);
      UnlockAnimationFinished(nitro->GameObject(), 0, -nitro->Size().y / 2);
    }
  } else {
    tutorialView->Hide();
    tutorialTintController->Disable();
  }
  if (!upgradeTutorial_ && suspensionManager &&
      (suspensionManager->ShouldShowSuspensionTutorial() ||
       suspensionManager->SuspensionTutorialInProgress)) {
    // The suspension card plays its unlock at the next set-up.
    if (profile && !profile->UpgradesUnlocks->Contains(static_cast<int32_t>(U::SUSPENSION_TUNING)))
      profile->UpgradesUnlocks->Add(static_cast<int32_t>(U::SUSPENSION_TUNING));
    // Once set, this flag alone keeps the tutorial on at later checks, even if
    // ShouldShowSuspensionTutorial has turned false by then. This view never clears it.
    suspensionManager->SuspensionTutorialInProgress = true;
    upgradeTutorial_ = true;
  }
}

void VMUpgradeCategories::OnShow() {
  ViewModelWithContextAbstract::OnShow();
  // A suspension tutorial in progress and the purchase popup exclude each other, so the two do not
  // compete for the player. The tutorial is started only while it does not yet count as shown.
  const bool suspensionTutorial =
      suspensionManager && suspensionManager->SuspensionTutorialInProgress;
  if (upgradeTutorial_ && suspensionTutorial && !suspensionManager->SuspensionTutorialShown())
    suspensionManager->ShowSuspensionTutorial({});
  if (!suspensionTutorial && popupPlacement_)
    popupPlacement_->Show(uiManager.get(), shopScrollManager.get(), {});
}

// Puts the tutorial hint and its arrow at a card. CheckTutorial also calls it directly when there
// is no unlock to wait for. Outside a tutorial it does nothing, so an ordinary unlock ends without
// a hint.
void VMUpgradeCategories::UnlockAnimationFinished(SceneObject* marker, float shiftX, float shiftY) {
  UpgradeTutorialView* hint = tutorialView.get();
  if (!upgradeTutorial_ || !hint || !marker) return;
  hint->Show(Localize("labelUpgTutor8"));
  hint->ShowHorizontalArrow(marker, {shiftX, shiftY});
}

void VMUpgradeCategories::HighlightIfGamepad(SceneObject* item) {
  Ptr<SystemTools> tools = DependencyInjector::Resolve<SystemTools>();
  if (!item || !tools || !tools->IsGamepadPresent()) return;
  if (CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr)
    input->SetSelected(item);
}

// --- commands -------------------------------------------------------------------------------

void VMUpgradeCategories::SelectEngine() {
  CheckCategory(C::ENGINE, U::UPGRADE_ENGINE, "labelTooltipEngine");
}
void VMUpgradeCategories::SelectInduction() {
  CheckCategory(C::FORCED_INDUCTION, U::UPGRADE_FORCED_INDUCTION, "labelTooltipForced");
}
void VMUpgradeCategories::SelectDrivetrain() {
  CheckCategory(C::DRIVETRAIN, U::UPGRADE_DRIVETRAIN, "labelTooltipDrivetrain");
}
void VMUpgradeCategories::SelectIntake() {
  CheckCategory(C::INTAKE, U::UPGRADE_INTAKE, "labelTooltipIntake");
}
void VMUpgradeCategories::SelectTires() {
  CheckCategory(C::TIRES, U::UPGRADE_TIRES, "labelTooltipTires");
}
void VMUpgradeCategories::SelectWeight() {
  CheckCategory(C::WEIGHT, U::UPGRADE_WEIGHT, "labelTooltipWeight");
}
void VMUpgradeCategories::SelectNitro() {
  CheckCategory(C::NITRO, U::UPGRADE_NITRO, "labelTooltipNitrous");
}

// Asks the profile's locks at the moment of the press instead of relying on the state the card was
// set up with, so a category unlocked in the meantime opens. For a locked one the ticker text is
// built from the key and the content.
void VMUpgradeCategories::CheckCategory(wire::UpgradeCategory category,
                                        wire::UnlockableContent content, const char* tickerKey) {
  const Ptr<::Profile>& profile = Profile();
  if (profile && profile->Locks().IsUnlocked(content)) {
    OpenCategory(category);
    return;
  }
  if (tickersManager && settings)
    tickersManager->ShowLocalizedMessage(
        LocalizationExtensions::LocalizeUnlockMessage(*settings, tickerKey, content));
}

void VMUpgradeCategories::SelectCategory(wire::UpgradeCategory category) {
  OpenCategory(category);
}

// The next screen is opened from the close callback, so the two do not overlap. The callback holds
// the UI manager and not this view, which it therefore does not need any more. Init has to follow
// Open directly; the 0 means that no stored blueprint is selected.
void VMUpgradeCategories::OpenCategory(wire::UpgradeCategory category) {
  Ptr<UIManager> ui = uiManager.ptr();
  CloseScreen({{Keep{ui}, [ui, category] {
                  if (auto* screen = ui->Open<UpgradesScreenController>())
                    screen->Init(category, 0);
                }}});
}

void VMUpgradeCategories::SelectSuspension() {
  // The car's own restriction is tested first, so on such a car its message wins even if the
  // player has not unlocked suspension tuning either.
  if (suspensionManager && suspensionManager->SuspensionIsLockedForCurrentCar()) {
    if (tickersManager) tickersManager->ShowMessage("labelContentIsNotAvailable");
    return;
  }
  if (suspensionManager && suspensionManager->SuspensionUnlocked()) {
    Ptr<UIManager> ui = uiManager.ptr();
    CloseScreen({{Keep{ui}, [ui] { ui->Open<SuspensionTuningScreen>(); }}});
    return;
  }
  if (tickersManager && settings)
    tickersManager->ShowLocalizedMessage(LocalizationExtensions::LocalizeUnlockMessage(
        *settings, "labelTooltipSuspension", U::SUSPENSION_TUNING));
}

void VMUpgradeCategories::GoToTuning() {
  if (!tuningManager || !tuningManager->TuningUnlocked()) {
    if (tickersManager) tickersManager->ShowMessage("labelLockTuning");
    return;
  }
  // The lock travels inside the callback, so input stays blocked while the view closes. It is let
  // go just before the tuning opens, and only if it is still valid by then.
  Ptr<InputLock> lock = uiManager->LockInput();
  Ptr<TuningManager> tuning = tuningManager.ptr();
  CloseScreen({{Keep{tuning}, [tuning, lock] {
                  if (lock && lock->IsValid()) lock->Unlock();
                  tuning->OpenTuning();
                }}});
}

// Redraws the nodes of the matching category only. The suspension card is left out by its flag,
// because its units follow the suspension upgrades and not an upgrade category. The tutorial check
// is repeated so that hint and tint follow the state after the install.
void VMUpgradeCategories::OnUpgradeInstalled(wire::UpgradeCategory category) {
  for (const Ref<UpgradeCategoryView>& marker : markers_)
    if (marker && !marker->suspension && marker->Category() == category) marker->UpdateNodes();
  CheckTutorial();
}

// --- quick install --------------------------------------------------------------------------

void VMUpgradeCategories::PrepareBeforeInstallUpgrade(
    Callback<Ptr<UpgradeItemDataModel>, Ptr<wire::Price>, wire::UpgradeCategory> success,
    wire::UpgradeCategory category) {
  // Only the first default upgrade of the category is offered for a quick install. When there is
  // none, or its price is unknown, the category screen opens instead and success is not called.
  // Otherwise success may come at once or only after the player has dealt with the missing funds.
  Ptr<List<Ptr<UpgradeItemDataModel>>> defaults = UpgradesHelper::GetDefaultUpgrades(category);
  if (!defaults || defaults->empty() || !(*defaults)[0]) {
    OpenCategory(category);
    return;
  }
  Ptr<UpgradeItemDataModel> model = (*defaults)[0];
  // A standard part whose price the price list lacks is not sent: its category shows it as not
  // for sale.
  if (!model->InstallPriceKnown) {
    OpenCategory(category);
    return;
  }
  const Ptr<wire::Price>& price = model->InstallPrice;
  // CheckIsEnough gets a copy, so that whatever the conversion and the funds check do to the price
  // does not reach the model. What success receives on this path is that copy.
  if (price && !PriceChecks::IsEnough(price.get(), Profile().get())) {
    CheckIsEnough(wire::Clone(price), {{this, [success, model, category](Ptr<wire::Price> paid) {
                                          success.Fire(model, paid, category);
                                        }}});
    return;
  }
  // The price can be null here, for an upgrade without an install price, so success has to cope
  // with that.
  success.Fire(model, price, category);
}

// Offers to cover a shortfall and calls success only after the offer is accepted and the funds
// check passes. If something it needs is missing it returns quietly, and the caller gets no
// answer.
void VMUpgradeCategories::CheckIsEnough(Ptr<wire::Price> required,
                                        Callback<Ptr<wire::Price>> success) {
  const Ptr<::Profile>& profile = Profile();
  Ptr<::PlayerCar> car = PlayerCar();
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  if (!required || !profile || !stock || !settings || !uiManager) return;
  Ptr<wire::Price> missing =
      PriceChecks::SubtractMissingToPremiumIfRequired(*required, *settings, *profile, *stock);
  auto* screen = uiManager->Open<NotEnoughFundsAndConsumablesScreen>();
  if (!screen) return;
  Ptr<PriceManager> prices = priceManager.ptr();
  // The same required object goes through the conversion, the screen and CheckFunds, so success
  // receives the price as it stands after all of them. The callbacks hold the price manager, which
  // keeps the chain independent of this view's own fields.
  screen->Init(missing, required,
               {{Keep{prices},
                 [prices, required, success] {
                   prices->CheckFunds(
                       required, {{Keep{prices}, [required, success] { success.Fire(required); }}},
                       {}, true, false);
                 }}},
               {});
}

// --- back -----------------------------------------------------------------------------------

void VMUpgradeCategories::OnBackPressed() {
  // A tutorial swallows the press, so the player cannot leave halfway through it.
  if (upgradeTutorial_ || !uiManager) return;
  const Ptr<::Profile>& profile = Profile();
  if (uiManager->IsLastSceneRace()) {
    UpgradeFunnelAnalytics::SendBackFromUpgradePressed(
        !(profile && profile->Locks().IsUnlockedUpgrade(C::FORCED_INDUCTION)));
    ScenesFunnelAnalytics::SendLobbyOpening();
  }
  const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
  // LoadCareerRace stands last because it acts: it is tried only when the setting is on and the
  // third career race is still open. If it returns true the player is already on the way there; if
  // false, the lobby loads as usual.
  if (config && profile && config->ReturnToCareerAfterNitroUpdated() &&
      !RacesHelper::IsThirdCareerRaceCompleted(*profile) && RacesHelper::LoadCareerRace(*profile))
    return;
  uiManager->LoadScene(SceneName::Lobby);
}

// --- units applier --------------------------------------------------------------------------

const uint32_t CarUpgradeCategoryUnitsApplier::BlueColor = 0x29B2E9FF;    // 41, 178, 233
const uint32_t CarUpgradeCategoryUnitsApplier::YellowColor = 0xDDAB00FF;  // 221, 171, 0
// The three tables share one index. 0 is an empty unit, 1 an installed upgrade without plus
// points, and each plus point moves one row on. The last row turns the look around: a yellow mark
// on black instead of a black mark on a colour.
const std::array<uint32_t, 5> CarUpgradeCategoryUnitsApplier::UnitBorderColors = {
    0x808080FF, 0xFFFFFFFF, BlueColor, YellowColor, YellowColor};
const std::array<uint32_t, 5> CarUpgradeCategoryUnitsApplier::UnitBackgroundColors = {
    0x808080FF, 0xFFFFFFFF, BlueColor, YellowColor, 0x000000FF};
const std::array<uint32_t, 5> CarUpgradeCategoryUnitsApplier::UnitMarkInstalledColors = {
    0x000000FF, 0x000000FF, 0x000000FF, 0x000000FF, YellowColor};

void CarUpgradeCategoryUnitsApplier::Start() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<::PlayerCar> car =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Without a car the widgets are not touched and keep the look they have in the scene.
  if (!car) return;
  UnitConfiguration* units[5] = {unit1.get(), unit2.get(), unit3.get(), unit4.get(), unit5.get()};
  if (suspension) {
    // Suspension has four upgrade types for five unit places, so the border of the last place is
    // switched off.
    if (UnitConfiguration* last = units[4]; last && last->BorderWidget)
      last->BorderWidget->GameObject()->SetActive(false);
    const wire::SuspensionTuningType types[] = {
        wire::SuspensionTuningType::LOCK_KIT, wire::SuspensionTuningType::FRONT_COILOVERS,
        wire::SuspensionTuningType::REAR_COILOVERS, wire::SuspensionTuningType::ANTI_ROLL_BARS};
    for (size_t i = 0; i < 4; ++i) {
      Ptr<wire::SuspensionTuningUpgrade> upgrade = car->GetActiveSuspensionUpgrade(types[i]);
      // Adding 1 keeps 0 free for a type without an upgrade: a level value of 0 gives index 1, a
      // value of 2 gives 3.
      Apply(units[i], upgrade ? static_cast<int>(upgrade->Level()) + 1 : 0);
      indices_[i] = upgrade ? static_cast<int>(upgrade->Level()) + 1 : 0;
    }
    return;
  }
  wire::UpgradeCategory cat = C::ENGINE;
  wire::EnumFromName(category, cat);
  Ptr<Cars::Car> stock = car->StockCar();
  Ptr<UpgradesHelper::ActiveMap> active = UpgradesHelper::GetActiveUpgrades(*car, cat);
  Ptr<UpgradesHelper::BoughtMap> bought = UpgradesHelper::GetPurchasedUpgrades(*car, cat);
  for (size_t i = 0; i < 5; ++i) {
    // Relies on the values of UpgradeUnit running from 0 to 4 in the order of the unit fields.
    const auto unit = static_cast<wire::UpgradeUnit>(i);
    UnitConfiguration* config = units[i];
    if (!stock || !PlayerCarUpgrades::HasUpgrade(*stock, cat, unit)) {
      if (config && config->BorderWidget) config->BorderWidget->GameObject()->SetActive(false);
      // -1 marks a unit that this car does not have, as opposed to 0 for one that exists but is
      // empty.
      indices_[i] = -1;
      continue;
    }
    int index = 0;
    const int32_t* activeId = active ? active->Find(unit) : nullptr;
    const auto* purchased = bought ? bought->Find(unit) : nullptr;
    // An active id counts only if the unit also has purchased upgrades. The unit then shows as
    // installed with at least index 1, even when the id itself is not among them. Two plus points
    // give index 3, yellow on yellow.
    if (activeId && purchased && *purchased) {
      index = 1;
      if (const Ptr<wire::PlayerCarUpgrade>* upgrade = (*purchased)->Find(*activeId);
          upgrade && *upgrade)
        index = std::max(1, static_cast<int>((*upgrade)->PlusPoints()) + 1);
    }
    // Plus points past the tables show the top colour.
    index = std::min(index, kColorCount - 1);
    Apply(config, index);
    indices_[i] = index;
  }
}

// Colours one unit and shows one of its two marks, the installed one above 0 and the other at
// exactly 0. A null unit or widget is skipped, so a card may leave some of them unset.
void CarUpgradeCategoryUnitsApplier::Apply(UnitConfiguration* unit, int index) {
  if (!unit) return;
  // The clamp protects the table lookups only; the marks below are still chosen by the index as it
  // was passed.
  const auto i = static_cast<size_t>(std::clamp(index, 0, kColorCount - 1));
  if (UiGraphic* g = unit->BorderWidget.get()) g->SetColor(UiColor{UnitBorderColors[i]});
  if (UiGraphic* g = unit->BackgroundWidget.get()) g->SetColor(UiColor{UnitBackgroundColors[i]});
  if (UiGraphic* g = unit->MarkInstalledWidget.get()) {
    g->SetColor(UiColor{UnitMarkInstalledColors[i]});
    g->GameObject()->SetActive(index > 0);
  }
  if (UiGraphic* g = unit->MarkNotInstalledWidget.get()) g->GameObject()->SetActive(index == 0);
}
