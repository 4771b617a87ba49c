/*
 * Puts the player's profile into a chosen state, opens the tuning screen with the same presses a
 * player makes, and waits until the objects on it match that state. Seeding comes before the
 * screen is loaded: EmptyInventory, MaxUpgradeCurrentCar and UnlockSuspension change the stored or
 * active upgrades, and the presses follow. Init unlocks the content and marks the suspension and
 * drift tutorials as done; the locked and tutorial scenarios override part of that for themselves.
 * The small routines for header buttons, sliders, stars and slot markers take the expected state
 * as arguments, so scenarios share them.
 */
#include "automation/scenarios/ui_test_suspension_tuning.h"

#include <set>
#include <string>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/popups/unlocked_content_popup_manager.h"
#include "offline/garage/offline_suspension_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "tutorial/tutorial_element.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/tuning/suspension/suspension_tuning_panel.h"
#include "upgrades/tuning/suspension/suspension_upgrade_popup.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UnlockableContent.h"
#include "wire/record.h"

class GiftRewardPopupScreen;
class SuspensionTuningScreen;
class UpgradeCategoriesScreen;
class VMInventory;

REFLECT(UITestSuspensionTuning, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestSuspensionTuning)
UI_SET_UP(UITestSuspensionTuning, Init)
UI_TEST(UITestSuspensionTuning, SuspensionLocked)
UI_TEST(UITestSuspensionTuning, Empty)
UI_TEST(UITestSuspensionTuning, UpgradeCategory)
UI_TEST(UITestSuspensionTuning, MarketShortcut)
UI_TEST(UITestSuspensionTuning, TuneSuspension)
UI_TEST(UITestSuspensionTuning, Testdrive)
UI_TEST(UITestSuspensionTuning, SuspensionTutorialCanBeCompleted)

namespace {

using U = wire::UnlockableContent;
using wire::SuspensionTuningType;

}  // namespace

// Sliders are numbered from 1: Slider(1) gives Element-Suspension-Slider-1/SliderAdv/Slider.
std::string UITestSuspensionTuning::Slider(int index) {
  return "Element-Suspension-Slider-" + std::to_string(index) + "/SliderAdv/Slider";
}

Routine UITestSuspensionTuning::Init() {
  co_await UITestGenericFunctions::Init();
  // The cast gives null when the resolved service is not the offline one, which is why later uses
  // of this field test it first. The tutorial flag is set through the base type and does not
  // depend on the cast.
  suspensionManager = dynamic_cast<OfflineSuspensionManager*>(
      DependencyInjector::Resolve<SuspensionManager>().get());
  DependencyInjector::Resolve<SuspensionManager>()->SetTutorialFinished();
  // The first list is unlocked and the second locked; SuspensionLocked passes the suspension in
  // the second one to reverse this.
  SetUnlockedContent({U::SUSPENSION_TUNING, U::EVENT_GROUP_DRIFT}, {});
  if (auto profile = ActiveProfile(); profile && profile->CrossSessionData)
    profile->CrossSessionData->SetDriftTutorialShown(true);
}

// Builds a filtered list and stores it in place of the old one, so nothing is removed from a list
// while it is being walked. Items without a suspension upgrade are kept, null entries are dropped,
// and a profile with no inventory ends up with an empty list.
void UITestSuspensionTuning::EmptyInventory() {
  auto profile = ActiveProfile();
  auto kept = New<List<Ptr<wire::InventoryItem>>>();
  if (const auto& items = profile->Thrift()->InventoryItems()) {
    for (const auto& item : *items)
      if (item && !item->HasSuspensionTuningUpgrade()) kept->Add(item);
  }
  profile->Thrift()->SetInventoryItems(kept);
  if (suspensionManager) suspensionManager->CreateSuspensionInventory = false;
}

// Replaces the car's whole set of active upgrades with four, one for each type, all at the FULL
// level and tied to the car's id. The map is keyed by ids drawn from the offline world, not by
// type. The inventory is left as it was. An active profile with a current car is required.
void UITestSuspensionTuning::MaxUpgradeCurrentCar() {
  auto car = ActiveProfile()->PlayerCars->CurrentCar();
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  auto active = New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>();
  for (SuspensionTuningType type :
       {SuspensionTuningType::LOCK_KIT, SuspensionTuningType::FRONT_COILOVERS,
        SuspensionTuningType::REAR_COILOVERS, SuspensionTuningType::ANTI_ROLL_BARS}) {
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(type);
    upgrade->SetLevel(wire::SuspensionTuningLevel::FULL);
    upgrade->SetCarId(car->CarId());
    active->Set(DependencyInjector::Resolve<OfflineWorld>()->NextId(), upgrade);
  }
  car->Thrift()->SetSuspensionActiveUpgrades(active);
}

Routine UITestSuspensionTuning::LoadScreen() {
  co_await LoadLobbyGarage();
  co_await Press("Tile-Upgrades");
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await Press("SUSPENSION");
  co_await WaitFor(New<ScreenAppeared<SuspensionTuningScreen>>());
  // The panel is awaited as well as its screen, because callers go on to its buttons and sliders
  // at once.
  co_await WaitFor(New<ComponentAppeared<SuspensionTuningPanel>>());
}

// TuneSuspension shows how the three states combine: a moved slider gives true, true, true; saving
// it gives false, false, true; returning to stock gives true, true, false until that is saved too.
// Save and Reset thus go together, while the stock button has a state of its own.
Routine UITestSuspensionTuning::TopPanelActive(bool saveActive, bool resetActive,
                                               bool stockActive) {
  co_await CheckInteractable("Header/Save", saveActive);
  co_await CheckInteractable("Header/Btn-Reset", resetActive);
  co_await CheckInteractable("Header/Btn-ResetStock", stockActive);
}

Routine UITestSuspensionTuning::SlidersActive(bool active) {
  for (int i = 1; i <= 3; ++i) co_await CheckInteractable(Slider(i), active);
}

// Checks hidden stars as well as visible ones. With stars at 2, the first and second must be
// visible and the third hidden; 0 expects all three hidden.
Routine UITestSuspensionTuning::HeaderStarsEnabled(int stars) {
  static const char* const kStars[] = {"Element-Suspension-Category/name/Image-UpgradeMarker",
                                       "Element-Suspension-Category/name/Image-UpgradeMarker (1)",
                                       "Element-Suspension-Category/name/Image-UpgradeMarker (2)"};
  for (int k = 1; k <= 3; ++k) co_await WaitFor(New<ObjectVisible>(kStars[k - 1], stars >= k));
}

// Markers are expected to fill up from the first slot: 0 means none of the four is visible, 4
// means all are. A count of 2 stands for slots 1 and 2, so a marker on slot 3 alone cannot be
// expressed.
Routine UITestSuspensionTuning::UpgradeMarkersActive(int activeMarkers) {
  for (int n = 1; n <= 4; ++n)
    co_await WaitFor(
        New<ObjectVisible>("Slot-" + std::to_string(n) + "/MarkerNew", activeMarkers >= n));
}

Routine UITestSuspensionTuning::SuspensionLocked() {
  // Overrides the unlock made by Init, and has to do so before the garage loads.
  SetUnlockedContent({}, {U::SUSPENSION_TUNING});
  co_await LoadLobbyGarage();
  co_await Press("Tile-Upgrades");
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await Press("SUSPENSION");
  // The press on the locked entry is answered by a ticker and not by the tuning screen, so
  // LoadScreen, which waits for that screen, cannot be used here.
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
}

Routine UITestSuspensionTuning::Empty() {
  // The inventory is emptied before the screen loads, so the slots have no new upgrade to mark and
  // the sliders stay disabled.
  EmptyInventory();
  co_await LoadScreen();
  co_await TopPanelActive(false, false, false);
  co_await SlidersActive(false);
  co_await HeaderStarsEnabled(0);
  co_await UpgradeMarkersActive(0);
  co_await WaitFor(New<ObjectAppeared>("Element-Suspension-UpgradeButton"));
  co_await Press("Slot-4");
}

Routine UITestSuspensionTuning::UpgradeCategory() {
  // The offline player starts without funds, and an install costs one.
  ActiveProfile()->SetFunds(1000);
  co_await LoadScreen();
  co_await TopPanelActive(false, false, false);
  co_await SlidersActive(false);
  co_await HeaderStarsEnabled(0);
  // The inventory is not emptied in this scenario, so all four slots are expected to announce a
  // new upgrade although none is installed yet.
  co_await UpgradeMarkersActive(4);
  co_await Press("Element-Suspension-UpgradeButton");
  co_await WaitFor(New<ComponentAppeared<SuspensionUpgradePopup>>());
  for (const char* star : {"DesignTitle/Star-1", "DesignTitle/Star-2", "DesignTitle/Star-3"})
    co_await WaitFor(New<ObjectVisible>(star, false));
  for (int i = 0; i < 3; ++i)
    co_await WaitFor(
        New<ObjectAppeared>("Element-SuspensionUpgradeTileSmall-" + std::to_string(i)));
  co_await WaitFor(New<ObjectAppeared>("Btn-Market"));
  // A tile has no upgrade button until it is selected. This is checked on all three first, so the
  // button pressed below is known to come from the press on the tile's content.
  for (int i = 0; i < 3; ++i)
    co_await WaitFor(New<ObjectDisappeared>("Element-SuspensionUpgradeTileSmall-" +
                                            std::to_string(i) + "/ButtonSelector/Button-Upgrade"));
  // Tile 2 is the third one, counted from zero. Installing it is expected to take the category
  // from no stars straight to three, with no need to install the smaller tiles before it.
  co_await Press("Element-SuspensionUpgradeTileSmall-2/Content");
  co_await Press("Element-SuspensionUpgradeTileSmall-2/ButtonSelector/Button-Upgrade");
  // The popup has to be gone before the sliders behind it are checked.
  co_await WaitFor(New<Predicate>("no active upgrade popup",
                                  [] { return !FindActiveObject("Element-Suspension-Popup"); }));
  co_await SlidersActive(true);
  co_await WaitFor(New<ObjectDisappeared>("Element-Suspension-UpgradeButton"));
  co_await HeaderStarsEnabled(3);
  // Unlike UpgradeMarkersActive, this asks about raycasting and looks at the first slot alone.
  co_await WaitRaycastable("Slot-1/MarkerNew", false);
}

Routine UITestSuspensionTuning::MarketShortcut() {
  EmptyInventory();
  // The offline player starts without funds, and the lot and its install cost some.
  ActiveProfile()->SetFunds(100000);
  co_await LoadScreen();
  co_await Press("Slot-4");
  // The fourth category has no third slider, so its disappearance shows that the panel has
  // switched slots before the upgrade button is pressed.
  co_await WaitFor(New<ObjectDisappeared>(Slider(3)));
  co_await Press("Element-Suspension-UpgradeButton");
  co_await WaitFor(New<ComponentAppeared<SuspensionUpgradePopup>>());
  co_await Press("Btn-Market");
  co_await WaitFor(New<ScreenAppeared<VMInventory>>());
  co_await WaitFor(New<ObjectAppeared>("Element-0000"));
  co_await Press("Button-Buy");
  // Buying returns to the upgrade popup without another press. The inventory was emptied at the
  // start, so the tile awaited next stands for the upgrade just bought.
  co_await WaitFor(New<ComponentAppeared<SuspensionUpgradePopup>>());
  co_await WaitFor(New<ObjectAppeared>("Element-SuspensionUpgradeTileSmall-0"));
  co_await Press("Element-SuspensionUpgradeTileSmall-0/Content");
  co_await Press("Element-SuspensionUpgradeTileSmall-0/ButtonSelector/Button-Upgrade");
  co_await WaitFor(New<ObjectDisappeared>("Element-Suspension-UpgradeButton"));
}

Routine UITestSuspensionTuning::TuneSuspension() {
  MaxUpgradeCurrentCar();
  co_await LoadScreen();
  co_await SlidersActive(true);
  // The index serves both as slot number and, cast below, as the type's numeric value. The four
  // types therefore have to keep the values 1 to 4 in the order of the slots.
  for (int i = 1; i <= 4; ++i) {
    co_await Press("Slot-" + std::to_string(i));
    const size_t count =
        SuspensionExtensions::GetParameters(static_cast<SuspensionTuningType>(i)).size();
    // The number of sliders differs between categories, so it is taken from the category's
    // parameters instead of a fixed three.
    for (size_t k = 1; k <= count; ++k) {
      auto found = New<ObjectAppeared>(Slider(static_cast<int>(k)));
      co_await WaitFor(found);
      Ref<UiSlider> slider = found->Found() ? found->Found()->GetComponent<UiSlider>() : nullptr;
      Check(slider != nullptr, Slider(static_cast<int>(k)) + " is a slider");
      // The position is remembered as a fraction of the range and turned back into a value
      // afterwards. On a slider from -2 to 2, a remembered 0.75 gives -2 + 0.75 * 4 = 1. Putting
      // it back keeps one slider's change from carrying over into the check of the next.
      const float remembered = slider->Normalized();
      slider->SetValue(slider->min);
      co_await TopPanelActive(true, true, true);
      slider->SetValue(slider->min + remembered * (slider->max - slider->min));
    }
  }
  // The loop leaves slot 4 selected, so this is the first slider of the fourth category.
  auto first = New<ObjectAppeared>(Slider(1));
  co_await WaitFor(first);
  Ref<UiSlider> slider = first->Found()->GetComponent<UiSlider>();
  slider->SetValue(slider->min);
  co_await Press("Header/Btn-Reset");
  // Reset has just undone the move to the minimum, so the slider is moved again to give Save a
  // change to store.
  slider->SetValue(slider->min);
  co_await Press("Header/Save");
  // After saving there is nothing left to save or reset, but the stored values still differ from
  // stock.
  co_await TopPanelActive(false, false, true);
  co_await Press("Header/Btn-ResetStock");
  // Going back to stock is itself an unsaved change: Save and Reset come back, and the stock
  // button goes off until something moves away from stock again.
  co_await TopPanelActive(true, true, false);
  co_await Press("Header/Save");
}

// Leaves the change unsaved. Testdrive starts its drive with it pending, while the tutorial
// presses Save next.
Routine UITestSuspensionTuning::MaxFirstSlider() {
  auto first = New<ObjectAppeared>(Slider(1));
  co_await WaitFor(first);
  Ref<UiSlider> slider = first->Found()->GetComponent<UiSlider>();
  Check(slider != nullptr, Slider(1) + " is a slider");
  slider->SetValue(slider->max);
}

Routine UITestSuspensionTuning::Testdrive() {
  MaxUpgradeCurrentCar();
  co_await LoadScreen();
  co_await MaxFirstSlider();
  co_await Press("Btn-TestDrive");
  // Matches the start of the scene's name, so the scenario does not depend on which race scene the
  // drive uses.
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
}

void UITestSuspensionTuning::UnlockSuspension() {
  auto profile = ActiveProfile();
  if (profile->CrossSessionData) {
    profile->CrossSessionData->SetShowTutorialDriftSeason(true);
    profile->CrossSessionData->SetShowTutorialDriftRealtime(true);
    profile->CrossSessionData->SetDriftTutorialShown(false);
  }
  DependencyInjector::Resolve<SuspensionManager>()->SetSuspensionTutorialShown(false);
  // The unlock is recorded in three places: the list of recent unlocks, the unlocked content, and
  // the profile's upgrade unlocks.
  DependencyInjector::Resolve<UnlockedContentPopupManager>()->recentlyUnlocked.push_back(
      U::SUSPENSION_TUNING);
  SetUnlockedContent({U::SUSPENSION_TUNING}, {});
  profile->UpgradesUnlocks->Add(static_cast<int32_t>(U::SUSPENSION_TUNING));
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(SuspensionTuningType::LOCK_KIT);
  upgrade->SetLevel(wire::SuspensionTuningLevel::FULL);
  upgrade->SetCarId(profile->PlayerCars->CurrentCar()->CarId());
  // No funds are given in this scenario, unlike in UpgradeCategory, and the kit that the tutorial
  // installs is marked free.
  upgrade->SetFree(true);
  auto item = New<wire::InventoryItem>();
  item->SetId(DependencyInjector::Resolve<OfflineWorld>()->NextId());
  item->SetAmount(1);
  item->SetUnmarketable(true);
  item->SetSuspensionTuningUpgrade(upgrade);
  // The profile may have no inventory list yet, so one is made before the item is added.
  if (!profile->Thrift()->InventoryItems())
    profile->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  profile->Thrift()->InventoryItems()->Add(item);
  if (suspensionManager) suspensionManager->CreateSuspensionInventory = false;
}

Routine UITestSuspensionTuning::CompleteSuspensionTutorial() {
  co_await WaitScreenAppeared<GiftRewardPopupScreen>();
  co_await Press("ActionButton");
  co_await WaitScreenAppeared<UpgradeCategoriesScreen>();
  co_await WaitFor(New<ObjectAppeared>("TutorialPopup"));
  SceneObject* label = FindActiveObject("TutorialPopup/InfoLabel");
  Check(label && label->GetComponent<UiText>() &&
            label->GetComponent<UiText>()->Text() == Localize("labelUpgTutor8"),
        "the hint points at the suspension that has just opened");
  // The screen holds the input and frames its suspension entry alone: that press goes through
  // the frame, and the rest of the tutorial waits until the lock has gone with it.
  co_await WaitFor(New<Predicate>("suspension entry framed", [] {
    // An entry that is missing, or has no tutorial element, counts as not framed yet and the wait
    // continues.
    SceneObject* entry = FindActiveObject("Categories/SUSPENSION");
    auto* element = entry ? entry->GetComponent<TutorialElement>() : nullptr;
    return element && element->IsActive();
  }));
  auto ui = DependencyInjector::Resolve<UIManager>();
  Check(!ui->IsInputEnabled(), "the categories hold the input while the suspension is framed");
  Ref<SceneObject> entry = FindActiveObject("Categories/SUSPENSION");
  // Input is disabled at this point, so the press is made directly on the entry's selectable: down
  // now, up one frame later.
  SelectableExtensions::SimulatePress(entry->GetComponent<UiSelectable>(), true);
  co_await EndOfFrame{};
  // A frame has passed since the press, so the entry is tested again before it is released.
  if (entry) SelectableExtensions::SimulatePress(entry->GetComponent<UiSelectable>(), false);
  co_await WaitScreenAppeared<SuspensionTuningScreen>();
  co_await WaitFor(New<Predicate>("input back", [ui] { return ui->IsInputEnabled(); }));
  co_await WaitFor(New<ObjectAppeared>("SuspensionTutorial"));
  // The order is the tutorial's own. Dialogs 1, 2 and 6 are closed with their buttons; between
  // them the slot, the upgrade button and the third tile are pressed for real. Dialog 9 follows
  // once the slider has been moved and saved.
  for (const char* path :
       {"SuspensionTutorial/SuspensionTutor1/TutDialog/Btn",
        "SuspensionTutorial/SuspensionTutor2/TutDialog/Btn", "Slot-1",
        "Element-Suspension-UpgradeButton", "Element-SuspensionUpgradeTileSmall-2/Content",
        "Element-SuspensionUpgradeTileSmall-2/ButtonSelector/Button-Upgrade",
        "SuspensionTutorial/SuspensionTutor6/TutDialog/Btn"})
    co_await Press(path);
  co_await MaxFirstSlider();
  co_await Press("Header/Save");
  co_await Press("SuspensionTutorial/SuspensionTutor9/TutDialog/Btn");
}

Routine UITestSuspensionTuning::SuspensionTutorialCanBeCompleted() {
  UnlockSuspension();
  // Has to follow UnlockSuspension, which sets this same flag to false.
  ActiveProfile()->CrossSessionData->SetDriftTutorialShown(true);
  // The lobby screen is not awaited, since the first screen the tutorial expects is the gift
  // popup.
  co_await LoadScene(SceneName::Lobby);
  co_await CompleteSuspensionTutorial();
}
