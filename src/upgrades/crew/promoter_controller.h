// The crew promoter's screen. On the first tab the player picks one of four multiplier options
// (a free one and three paid ones) that give the profile promoter races; on the second the
// clan tournament or the drivers battle of the current car, which the promoter makes raceable.
// Accepting wakes a resting promoter for premium when needed, checks the funds and sends the
// promoter request through the crew service; the screen closes after every request.
//
// The event screens open it and then call OpenEventsTab and SelectDriversBattle (or
// SelectRaceClub) once it has started. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class CrewManager;
class GameEventManager;
class InputLock;
class TickersManager;
class UiButton;
class UiPicture;
class UiText;
class ViewDataCrewMember;

class PromoterController : public ToolkitScreenController {
  REFLECTED;

 public:
  enum class PromoterTab : int32_t { ConsumableMultiplier = 0, UnlockEvents = 1 };
  static constexpr int32_t FREE_MULTIPLIERS = 3;

  Inject<::CrewManager> crewManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::GameEventManager> gameEventManager{this};

  // Set from the template.
  Ref<SceneObject> tabConsumables, tabEvents, lockObject, tabConsumablesSelection,
      tabEventsSelection, raceClubEventSelection, driversBattleEventSelection;
  Ref<UiText> labelEventInfo, labelLockTimer;
  // The four multiplier options in option order, as paths below the screen; each holds its
  // selection mark "Selected" and its price label "Price/Label".
  std::vector<std::string> optionPaths;
  Ref<SceneObject> tabConsumablesButton, tabEventsButton, closeButton;
  Ref<UiButton> acceptButton, raceClubEventButton, driversBattleEventButton;
  Ref<UiPicture> promoterImage;

  // The commands of the buttons.
  void OpenConsumableTab();
  void OpenEventsTab();
  void BuyConsumablesMultiplier1() { SelectMultiplier(0); }
  void BuyConsumablesMultiplier2() { SelectMultiplier(1); }
  void BuyConsumablesMultiplier3() { SelectMultiplier(2); }
  void BuyConsumablesMultiplier4() { SelectMultiplier(3); }
  void SelectRaceClub();
  void SelectDriversBattle();
  void OnAcceptClicked();
  void Close();
  void OnBackPressed() override;

  PromoterTab SelectedTab() const { return selectedTab_; }
  std::optional<int32_t> SelectedMultiplier() const { return selectedMultiplier_; }
  std::optional<wire::EventType> SelectedEvent() const { return selectedEvent_; }
  // Whether accepting would act now (it is dimmed otherwise).
  bool AcceptEnabled() const { return acceptEnabled_; }
  // Whether the current car has the event and it is (andActive) or is not yet raceable.
  bool IsPromoterEventAvailable(wire::EventType eventType, bool andActive) const;
  // The price id of an option, none for the free one.
  static std::optional<int32_t> OptionPriceId(int option);

  // Opens the screen and, once it has started, its events tab with that event chosen.
  static void OpenForEvent(wire::EventType eventType);

  void Update() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;

 private:
  std::vector<Ref<SceneObject>> consumableSelection, consumableButtons;
  std::vector<Ref<UiText>> consumablePriceLabels;
  void SelectMultiplier(int option);
  void UpdateCrewLock(bool force);
  void UpdateStatusText();
  void UseCrewPromoter(Ptr<wire::Price> unlockPrice);
  void OnUseSuccess();
  void OnUseFail();
  // The car's events again, then the screen closes, even when the reload fails: the event is
  // raceable on the server by then.
  [[nodiscard]] Routine ReloadEventsAndClose();
  void SetAccept(bool enabled);
  void ReleaseLock();

  bool crewLocked_ = true;
  bool acceptEnabled_ = true;
  std::string acceptLockMessage_;  // the key a press on the disabled accept button shows
  bool started_ = false;
  std::optional<int32_t> selectedMultiplier_;
  std::optional<wire::EventType> selectedEvent_;
  Ptr<ViewDataCrewMember> crew_;
  HeldInputLock inputLock_;
  PromoterTab selectedTab_ = PromoterTab::ConsumableMultiplier;
  // The awake price waiting for the screen to be shown again (hidden under the awake popup).
  Ptr<wire::Price> pendingUnlockPrice_;
};
