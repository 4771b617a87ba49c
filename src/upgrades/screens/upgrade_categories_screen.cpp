/*
 * Runs the garage screen where the player picks an upgrade category, suspension or tuning. OnAwake
 * makes the controller that answers questions about the car and its locks, OnEnable brings the
 * current car into the garage, and OnStart connects the entries and fills the view. UpdateView
 * gathers the car's figures and the state of each entry, and using up the pending unlocks is part
 * of that. Choosing an entry closes the screen first and opens the next one from the closing
 * callback. OnShow starts the nitro or suspension tutorial, and BackButtonBehaviour decides where
 * the back button leads.
 */
#include "upgrades/screens/upgrade_categories_screen.h"

#include <string>

#include "car_scene/garage/garage_environment.h"
#include "car_scene/physics/standing_start.h"
#include "career/class_badges.h"
#include "cars/car_info_view.h"
#include "cars/garage/garage_screen.h"
#include "cars/measurement_unit.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "player/catalogue/upgrades.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/funnel_analytics.h"
#include "social/tickers/tickers_manager.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorial_view.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/upgrade_tutorial_view.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/TutorialType.h"
#include "wire/record.h"

REFLECT(UpgradeCategoriesController, Object);
REFLECT(UpgradeCategoriesScreen, PlanimatedScreen, FIELD(carInfoView), FIELD(classBadge),
        REQUIRED(categoriesView), OPTIONAL(tutorialBlockPanel), FIELD(tutorialElementsSelector),
        FIELD(suspensionButton), OPTIONAL(tutorialView));
// Instantiates the template here explicitly, so that its code is emitted with this source file.
template const TypeInfo& ScreenType<UpgradeCategoriesScreen>();

// --- controller -----------------------------------------------------------------------------

UpgradeCategoriesController::UpgradeCategoriesController()
    : upgradeCategoriesSettings(UpgradeCategoriesSettings::Load()) {}
UpgradeCategoriesController::~UpgradeCategoriesController() = default;

void UpgradeCategoriesController::Init(GarageEnvironment* environment) {
  SceneObject* poi = environment ? environment->pointOfInterest.get() : nullptr;
  if (!poi) return;
  // Just x is replaced; y and z keep the values the scene gave the point. Without an environment
  // or a point nothing happens.
  glm::vec3 p = poi->LocalPosition();
  p.x = EnvCameraPointInteretXPosition;
  poi->SetLocalPosition(p);
}

const Ptr<::Profile>& UpgradeCategoriesController::Profile() const {
  // The function returns a reference, so the case without settings needs a null pointer that
  // outlives the call.
  static const Ptr<::Profile> none;
  return settings ? settings->Profile() : none;
}

Ptr<PlayerCar> UpgradeCategoriesController::CurrentPlayerCar() const {
  const Ptr<::Profile>& profile = Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

bool UpgradeCategoriesController::IsSuspensionUnlocked() const {
  return suspensionManager && suspensionManager->SuspensionUnlocked();
}

// A missing manager gives false here, meaning not locked for the car. The entry still stays closed
// in that case, because IsSuspensionUnlocked is false too.
bool UpgradeCategoriesController::IsSuspensionLockedForCurrentCar() const {
  return suspensionManager && suspensionManager->SuspensionIsLockedForCurrentCar();
}

bool UpgradeCategoriesController::IsTuningAvailable() const {
  return tuningManager && tuningManager->TuningUnlocked();
}

// Asks about a content, not a category; OnCategorySelected gets the content from the category's
// settings entry.
bool UpgradeCategoriesController::IsCategoryAvailable(wire::UnlockableContent content) const {
  const Ptr<::Profile>& profile = Profile();
  return profile && profile->Locks().IsUnlocked(content);
}

const UpgradeCategoriesSettings::UpgradeCategoryData* UpgradeCategoriesController::GetCategoryData(
    wire::UpgradeCategory category) const {
  return upgradeCategoriesSettings ? upgradeCategoriesSettings->GetUpgradeCategory(category)
                                   : nullptr;
}

// Gives the first empty slot's default upgrade and its install price. Both are null when there is
// no car or no slot is empty.
std::pair<Ptr<UpgradeItemDataModel>, Ptr<wire::Price>>
UpgradeCategoriesController::GetDataOfFirstAvailableLightUpgrade(wire::UpgradeCategory category) {
  Ptr<PlayerCar> car = CurrentPlayerCar();
  if (!car) return {};
  // The list is built again when the car or the category differs from last time. An empty list is
  // kept as well, so a full category does not cause a new search at each call.
  if (lastCarForDefaultUpgrades_.get() != car.get() ||
      lastCategoryForDefaultUpgrades_ != category || !lastDefaultUpgrades_) {
    lastCarForDefaultUpgrades_ = car;
    lastCategoryForDefaultUpgrades_ = category;
    lastDefaultUpgrades_ = UpgradesHelper::GetDefaultUpgrades(category);
  }
  if (!lastDefaultUpgrades_ || lastDefaultUpgrades_->empty()) return {};
  const Ptr<UpgradeItemDataModel>& first = (*lastDefaultUpgrades_)[0];
  return {first, first ? first->InstallPrice : nullptr};
}

// --- set-ups --------------------------------------------------------------------------------

namespace CategoriesSetuper {

// Besides building the set-ups, this removes the unlocks it reports from upgradesUnlocks, so that
// each animation is asked for once. A second call with the same list would no longer ask for them.
// Call it once per refresh and pass the result on, as UpdateView does.
UpgradeCategories::UpgradeCategorySetups GetCategoriesSetups(
    const Locks& locks, List<int32_t>& upgradesUnlocks,
    const UpgradeCategoriesController& controller) {
  auto takeUnlock = [&](wire::UnlockableContent content) {
    return upgradesUnlocks.Remove(static_cast<int32_t>(content));
  };
  UpgradeCategories::UpgradeCategorySetups setups;
  using C = wire::UpgradeCategory;
  using U = wire::UnlockableContent;
  // Pairs each category with the content whose unlock is waiting in the list. A category missing
  // here would get no set-up.
  const std::pair<C, U> categories[] = {{C::DRIVETRAIN, U::UPGRADE_DRIVETRAIN},
                                        {C::ENGINE, U::UPGRADE_ENGINE},
                                        {C::FORCED_INDUCTION, U::UPGRADE_FORCED_INDUCTION},
                                        {C::INTAKE, U::UPGRADE_INTAKE},
                                        {C::TIRES, U::UPGRADE_TIRES},
                                        {C::NITRO, U::UPGRADE_NITRO},
                                        {C::WEIGHT, U::UPGRADE_WEIGHT}};
  for (const auto& [category, content] : categories) {
    UpgradeCategories::UpgradeCategorySetup setup;
    setup.IsAvailable = locks.IsUnlockedUpgrade(category);
    setup.NeedPlayUnlockAnimation = takeUnlock(content);
    // The key is the category's wire name, which EntryOf turns back into the category.
    setups.Set(std::string(wire::EnumName(category)), setup);
  }
  const bool lockedForCar = controller.IsSuspensionLockedForCurrentCar();
  UpgradeCategories::UpgradeCategorySetup suspension;
  suspension.IsAvailable = controller.IsSuspensionUnlocked() && !lockedForCar;
  // The order of the test matters: when the car cannot have suspension, takeUnlock is not called,
  // and the unlock stays in the list for a car that can.
  suspension.NeedPlayUnlockAnimation = !lockedForCar && takeUnlock(U::SUSPENSION_TUNING);
  // Suspension and tuning are not upgrade categories, so they use key names of their own, and
  // EntryOf tests for these first.
  setups.Set(SuspensionCategoryName, suspension);
  UpgradeCategories::UpgradeCategorySetup tuning;
  tuning.IsAvailable = controller.IsTuningAvailable();
  tuning.NeedPlayUnlockAnimation = takeUnlock(U::GEARBOX_TUNING);
  setups.Set(TuningCategoryName, tuning);
  return setups;
}

}  // namespace CategoriesSetuper

// --- screen ---------------------------------------------------------------------------------

UpgradeCategoriesScreen::UpgradeCategoriesScreen() = default;
UpgradeCategoriesScreen::~UpgradeCategoriesScreen() = default;

// Call this after OnAwake, which assigns a whole new BackButtonBehaviour and would discard the
// flag.
void UpgradeCategoriesScreen::Init(bool isLastScreenGarage) {
  backButtonBehaviour_.IsLastScreenGarage = isLastScreenGarage;
}

void UpgradeCategoriesScreen::LoadInGarage() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  if (ui) ui->LoadScene<UpgradeCategoriesScreen>(SceneName::Garage);
}

UpgradeCategoriesScreen* UpgradeCategoriesScreen::OpenFromGarage() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  auto* screen = ui ? ui->Open<UpgradeCategoriesScreen>() : nullptr;
  // The screen was opened from the garage, so the first press of back should lead there and not to
  // the lobby.
  if (screen) screen->Init(true);
  return screen;
}

UiRect* UpgradeCategoriesScreen::NitroCategory() const {
  return categoriesView ? categoriesView->nitroCategory.get() : nullptr;
}

namespace {

// The entry the keys left the categories by, as a path under the screen: the way on closes
// this screen and the way back opens a new one, which gives the keys that entry again.
std::string g_keysLeftBy;

}  // namespace

// Has to run before the screen closes, while the selected object is still under it. The old path
// is cleared first, so leaving by pointer or touch makes the next screen start without a
// remembered entry.
void UpgradeCategoriesScreen::RememberKeysEntry() {
  g_keysLeftBy.clear();
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!input || !input->KeysInUse()) return;
  std::string path;
  SceneObject* o = input->Selected();
  // Names are put in front on the way up: a selected Node inside Cards gives Cards/Node. Reaching
  // the top without meeting this screen means the selection lies elsewhere, and o is then null and
  // nothing is stored.
  for (; o && o != GameObject(); o = o->Parent())
    path = path.empty() ? o->Name() : o->Name() + "/" + path;
  if (o) g_keysLeftBy = path;
}

void UpgradeCategoriesScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  // The path is used once and cleared even if no object answers to it, so a stale one cannot
  // affect a later opening.
  if (!g_keysLeftBy.empty()) {
    if (SceneObject* entry = GameObject()->Find(g_keysLeftBy)) SelectedItem = entry;
    g_keysLeftBy.clear();
  }
  controller_ = New<UpgradeCategoriesController>();
  controller_->Init(
      environmentManager ? environmentManager->GetGarageEnvironment<GarageEnvironment>() : nullptr);
  backButtonBehaviour_ =
      BackButtonBehaviour({{this, &UpgradeCategoriesScreen::CloseThen}},
                          {{this, [this] { PlanimatedScreen::OnBackPressed(); }}});
}

void UpgradeCategoriesScreen::OnEnable() {
  ShowCurrentCar();
}

// Does nothing if the garage already shows this car. Otherwise it locks input, brings up the
// loading cover, swaps the car, refreshes the figures and unlocks once the cover has gone.
void UpgradeCategoriesScreen::ShowCurrentCar() {
  if (!controller_) return;
  AbstractGarageEnvironment* environment =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  Ptr<PlayerCar> car = controller_->CurrentPlayerCar();
  if (!environment || !car) return;
  // The cars are compared by address, so it is the same object that counts, not an equal model.
  if (environment->CurrentPlayerCar() && environment->CurrentPlayerCar().get() == car.get()) return;
  if (!uiManager) return;
  // The screen's own lock: it goes with the screen if the player leaves while the car loads.
  LockInput();
  // The environment is held by a Ref because the swap may run after the cover has come up; the
  // callback tests it again before use.
  Ref<AbstractGarageEnvironment> env(environment);
  Callback<> load{{this, [this, env, car] {
                     if (!env) return;
                     env->ShowPlayerCar(car, {{this, [this] {
                                                 // OnEnable can come before OnStart. If the car is
                                                 // ready that early, the refresh is left to OnStart,
                                                 // which sets started_ and calls UpdateView itself.
                                                 if (started_) UpdateView();
                                                 Loading* loading =
                                                     uiManager ? uiManager->GetLoading() : nullptr;
                                                 // Input is released from the end of Hide, so presses
                                                 // do not reach the entries while the cover is still
                                                 // leaving.
                                                 auto release = [this] { UnlockInput(); };
                                                 if (loading)
                                                   loading->Hide({{this, release}});
                                                 else
                                                   release();
                                               }}});
                   }}};
  Loading* loading = uiManager->GetLoading();
  // With no cover to bring up, or one already up, the swap starts at once.
  if (!loading || loading->Shown())
    load.Fire();
  else
    loading->ShowDefault(std::move(load));
}

void UpgradeCategoriesScreen::OnStart() {
  PlanimatedScreen::OnStart();
  if (UpgradeCategoriesView* view = categoriesView.get()) {
    // The handlers are connected in OnStart and not in UpdateView, which can run several times and
    // would connect them again at each refresh.
    view->CategorySelected += {this, &UpgradeCategoriesScreen::OnCategorySelected};
    view->SuspensionSelected += {this, &UpgradeCategoriesScreen::OnSuspensionSelected};
    view->TuningSelected += {this, &UpgradeCategoriesScreen::OnTuningSelected};
  }
  started_ = true;
  UpdateView();
}

// Can be called again whenever the car changes. The figures need the catalogue car, while the
// class badge and the entries are updated without it.
void UpgradeCategoriesScreen::UpdateView() {
  Ptr<PlayerCar> car = controller_ ? controller_->CurrentPlayerCar() : nullptr;
  const Ptr<::Profile>& profile = controller_ ? controller_->Profile() : nullptr;
  if (!car || !profile) return;
  if (car->StockCar()) {
    std::vector<CarInfoUnit> units;
    // A null result leaves the list of figures empty, and the car's name block is still updated.
    if (Ptr<Upgrades::UpgradeResult> result = PlayerCarUpgrades::GetActiveUpgradesResult(*car)) {
      for (const MeasurementUnit& unit :
           MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*result)) {
        // Figures other than power, weight and grip stay marked OTHER but are still passed on.
        CarInfoUnit shown{CarInfoUnit::Attribute::OTHER, unit.quantity, unit.Suffix()};
        if (unit.attribute == wire::UpgradeAttribute::POWER)
          shown.attribute = CarInfoUnit::Attribute::POWER;
        else if (unit.attribute == wire::UpgradeAttribute::WEIGHT)
          shown.attribute = CarInfoUnit::Attribute::WEIGHT;
        else if (unit.attribute == wire::UpgradeAttribute::GRIP)
          shown.attribute = CarInfoUnit::Attribute::GRIP;
        units.push_back(shown);
      }
    }
    // The car's time is the one it runs as it stands: its parts and saved gearbox in it.
    const CarCalculator::StandingStartTimes run = CarCalculator::RunStandingStart(*car);
    // The player's unit setting picks the run: to 100 km/h for metric, to 60 mph otherwise. A time
    // of 0 or less means no usable result and is passed as no value, so 4.2 is given as it is and
    // 0 becomes nullopt.
    const float seconds = Options::IsMetric() ? run.to100Kmh : run.to60Mph;
    carInfoView->UpdateInfo(*car->StockCar(), car->CarRank(), &units,
                            seconds > 0 ? std::optional(seconds) : std::nullopt);
  }
  ClassBadges::Show(*classBadge, car->Class(), car->Tier());
  classBadge->SetActive(true);
  if (UpgradeCategoriesView* view = categoriesView.get()) {
    // The set-ups are kept in a variable because computing them uses up the pending unlocks; the
    // view and the hint must share one result.
    const UpgradeCategories::UpgradeCategorySetups setups = CategoriesSetuper::GetCategoriesSetups(
        profile->Locks(), *profile->UpgradesUnlocks, *controller_);
    view->Init(*controller_, setups);
    ShowUnlockHint(setups);
  }
}

// Turns a set-up key into the object of its entry. Null means an unknown key or an entry the view
// does not have, and callers treat both as nothing to point at.
SceneObject* UpgradeCategoriesScreen::EntryOf(const std::string& key) const {
  UpgradeCategoriesView* view = categoriesView.get();
  if (!view) return nullptr;
  if (key == CategoriesSetuper::SuspensionCategoryName)
    return view->suspension ? view->suspension->GameObject() : nullptr;
  if (key == CategoriesSetuper::TuningCategoryName)
    return view->tuning ? view->tuning->GameObject() : nullptr;
  wire::UpgradeCategory category{};
  if (!wire::EnumFromName(key, category)) return nullptr;
  auto* entry = view->ViewOf(category);
  return entry ? entry->GameObject() : nullptr;
}

// Chooses the entry the bubble points to: a newly unlocked one while a tutorial is on, or else the
// nitro entry when its tutorial is open.
void UpgradeCategoriesScreen::ShowUnlockHint(
    const UpgradeCategories::UpgradeCategorySetups& setups) {
  UpgradeTutorialView* hint = tutorialView.get();
  if (!hint) return;
  const Ptr<::Profile>& profile = controller_ ? controller_->Profile() : nullptr;
  const bool nitro = UpgradesHelper::IsUpgradeNitroTutorialAvailable(profile.get());
  const bool suspension = suspensionManager && suspensionManager->SuspensionTutorialInProgress;
  const bool tutorial =
      nitro || suspension || (tutorialsManager && tutorialsManager->IsTutorialActive());
  // Takes the first fresh unlock that has an entry on screen. If there is none, unlockHintKey_
  // keeps its earlier value: the unlock is reported just once, so a later refresh would otherwise
  // lose the bubble's target.
  for (const auto& [key, setup] : setups)
    if (setup.NeedPlayUnlockAnimation && EntryOf(key)) {
      unlockHintKey_ = key;
      break;
    }
  // The remembered unlock counts only while some tutorial is going on; without one, the target is
  // null and the bubble is hidden.
  SceneObject* target = tutorial && !unlockHintKey_.empty() ? EntryOf(unlockHintKey_) : nullptr;
  if (!target && nitro) target = EntryOf("NITRO");
  // The nitro tutorial brings its own box and frame to this screen; a bubble beside it would say
  // the same thing a second time under the tutorial's dimming.
  if (!target || !target->ActiveInHierarchy() || NitroTutorialRunsHere()) {
    hint->Hide();
    return;
  }
  hint->Show(Localize("labelUpgTutor8"));
  auto* rect = target->GetComponent<UiRect>();
  // The arrow is moved by half the entry's height: an entry 200 units high gives an offset of
  // -100.
  hint->ShowHorizontalArrow(target, {0, rect ? -rect->WorldRect().Height() / 2 : 0});
}

// The tutorial's type is not enough, since it has other stages; the stage must be the one
// StartTutorials begins here.
bool UpgradeCategoriesScreen::NitroTutorialRunsHere() const {
  return tutorialsManager &&
         tutorialsManager->IsTutorialActiveByType(wire::TutorialType::UPGRADE_NITRO) &&
         tutorialsManager->CurrentStage() == NitroTutorialStageIfNitroNotInstalled;
}

void UpgradeCategoriesScreen::CloseThen(Callback<> then) {
  CloseScreen(std::move(then));
}

// A category without a settings entry is logged and ignored. A locked one shows a message that
// says how to unlock it, and the screen stays open.
void UpgradeCategoriesScreen::OnCategorySelected(wire::UpgradeCategory category) {
  const auto* data = controller_ ? controller_->GetCategoryData(category) : nullptr;
  if (!data) {
    Log::Error("the upgrade categories settings have no entry for " +
               std::string(wire::EnumName(category)));
    return;
  }
  if (!controller_->IsCategoryAvailable(data->content)) {
    if (tickersManager && settings)
      tickersManager->ShowLocalizedMessage(LocalizationExtensions::LocalizeUnlockMessage(
          *settings, data->lockTickerLocalizationKey, data->content));
    return;
  }
  // The event is sent after the lock check, so pressing a locked entry during the tutorial is not
  // counted. It is sent for whichever category was chosen while the nitro tutorial is active.
  if (tutorialsManager &&
      tutorialsManager->IsTutorialActiveByType(wire::TutorialType::UPGRADE_NITRO))
    UpgradeFunnelAnalytics::SendNitroUpgradeSelected();
  // A pointer of its own is taken because the callback runs once the screen is closing, when the
  // screen's members should no longer be relied on.
  Ptr<UIManager> ui = uiManager.ptr();
  RememberKeysEntry();
  CloseThen({{Keep{ui}, [ui, category] {
                if (auto* screen = ui->Open<UpgradesScreenController>()) screen->Init(category, 0);
              }}});
}

void UpgradeCategoriesScreen::OnSuspensionSelected() {
  if (!controller_) return;
  // The car's own restriction is tested before the general unlock, since suspension may be
  // unlocked for the player and still not be available for this car. Each case has its own
  // message.
  if (controller_->IsSuspensionLockedForCurrentCar()) {
    if (tickersManager)
      tickersManager->ShowLocalizedMessage(Localize("labelContentIsNotAvailable"));
    return;
  }
  if (controller_->IsSuspensionUnlocked()) {
    Ptr<UIManager> ui = uiManager.ptr();
    // As with the categories, the selected entry is noted before CloseThen, after which it could
    // no longer be found.
    RememberKeysEntry();
    CloseThen({{Keep{ui}, [ui] { ui->Open<SuspensionTuningScreen>(); }}});
    return;
  }
  // Reached when the car allows suspension but the player has not unlocked it yet.
  if (tickersManager && settings)
    tickersManager->ShowLocalizedMessage(LocalizationExtensions::LocalizeUnlockMessage(
        *settings, "labelTooltipSuspension", wire::UnlockableContent::SUSPENSION_TUNING));
}

void UpgradeCategoriesScreen::OnTuningSelected() {
  if (!controller_ || !controller_->IsTuningAvailable()) {
    if (tickersManager) tickersManager->ShowLocalizedMessage(Localize("labelLockTuning"));
    return;
  }
  Ptr<TuningManager> tuning = tuningManager.ptr();
  RememberKeysEntry();
  // The tuning manager opens its own screen, so it is the manager that the callback keeps, not the
  // UI manager.
  CloseThen({{Keep{tuning}, [tuning] { tuning->OpenTuning(); }}});
}

void UpgradeCategoriesScreen::OnShow() {
  PlanimatedScreen::OnShow();
  StartTutorials();
}

// Runs at each show. The nitro tutorial is tried first, and suspension follows only if no tutorial
// is active after that, so two frames do not compete for the screen.
void UpgradeCategoriesScreen::StartTutorials() {
  if (!tutorialsManager) return;
  if (!tutorialsManager->IsTutorialCompleted(wire::TutorialType::UPGRADE_NITRO))
    tutorialsManager->StartTutorial(wire::TutorialType::UPGRADE_NITRO,
                                    NitroTutorialStageIfNitroNotInstalled);
  // UpdateView may have shown the bubble before the tutorial started, when NitroTutorialRunsHere
  // was still false, so it is hidden here as well.
  if (NitroTutorialRunsHere())
    if (UpgradeTutorialView* hint = tutorialView.get()) hint->Hide();
  if (suspensionManager && suspensionManager->SuspensionTutorialInProgress &&
      !tutorialsManager->IsTutorialActive())
    StartSuspensionTutorial();
}

// Frames the suspension button and blocks the rest until it is pressed.
// OnSuspensionTutorialPressed undoes each step, so a step added here needs its counterpart there.
void UpgradeCategoriesScreen::StartSuspensionTutorial() {
  if (tutorialLock_.Held()) return;  // shown again while the frame still waits
  TutorialElementsSelector* selector = tutorialElementsSelector.get();
  SceneObject* button = suspensionButton.get();
  TutorialElement* element = button ? button->GetComponent<TutorialElement>() : nullptr;
  if (!selector || !element) {
    Log::Warning("The suspension entry has no tutorial button to frame");
    return;
  }
  // The lock is taken after the checks above, so that a missing selector or button cannot leave
  // input locked with nothing to press.
  tutorialLock_.Take(uiManager.get());
  if (SceneObject* block = tutorialBlockPanel.get()) block->SetActive(true);
  const TutorialElements elements{Ref<TutorialElement>(element)};
  selector->SetFocusableElements(elements);
  selector->ActivateInteractableElements(elements);
  selector->ShowSelector();
  selector->TutorialElementInteracted +=
      {this, &UpgradeCategoriesScreen::OnSuspensionTutorialPressed};
}

void UpgradeCategoriesScreen::OnSuspensionTutorialPressed(TutorialElement*) {
  // The handler is removed at the first press. Left in place, it would be connected twice the next
  // time the frame is shown.
  tutorialElementsSelector->TutorialElementInteracted -=
      {this, &UpgradeCategoriesScreen::OnSuspensionTutorialPressed};
  tutorialElementsSelector->ClearSelector();
  if (SceneObject* block = tutorialBlockPanel.get()) block->SetActive(false);
  // Releasing the lock also lets StartSuspensionTutorial run again, as it returns early while the
  // lock is held.
  tutorialLock_.Release();
}

void UpgradeCategoriesScreen::OnBackPressed() {
  if (uiManager) backButtonBehaviour_.OnBackPressed(*uiManager);
}

// Has three outcomes. Coming from the garage with its screen still there, the base class handles
// the press; coming from the garage without it, this screen closes and a new garage screen opens;
// in other cases the lobby scene is loaded.
void BackButtonBehaviour::OnBackPressed(UIManager& uiManager) {
  if (IsLastScreenGarage) {
    // The flag serves for one press. If this screen is still open afterwards, the next press leads
    // to the lobby.
    IsLastScreenGarage = false;
    if (uiManager.DoesScreenExist<GarageScreen>()) {
      baseBackPressedAction_.Fire();
      return;
    }
    Ptr<UIManager> ui(&uiManager);
    // The garage screen is opened from the closing callback, so this one is dealt with first; Keep
    // holds the UI manager until then.
    closeScreenAction_.Fire({{Keep{ui}, [ui] { ui->Open<GarageScreen>(); }}});
    return;
  }
  Ptr<UIManager> ui(&uiManager);
  // The lobby event is sent after the scene has loaded, and just when the last scene was a race.
  ui->LoadScene(SceneName::Lobby, Callback<>{{Keep{ui}, [ui] {
                                                if (ui->IsLastSceneRace())
                                                  ScenesFunnelAnalytics::SendLobbyOpened();
                                              }}});
}
