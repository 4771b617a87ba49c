#pragma once
// The team events of the coming team tournament: one row per event with its icon and name, its
// distance, how many players and how many of the player's own team are registered, and the car
// classes it admits. A row registers the team, leaves the event, or (while another event holds
// the team) switches to it after a confirmation. Each showing reloads the team and then asks
// the server for the registration state; a registration the server grants closes the screen.
//
//   uiManager->Open<TeamEventsController>();
//
// Rows are "Events/Scroll/List/Element-0000" on, in the server's order, in a pooled scrolling
// list: a row's object is made as it comes near the view and filled each time it is switched
// on. Main thread only.

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class ErrorHandler;
class GameEventManager;
class NotificationManager;
class TeamsManager;
class TickersManager;
class UiButton;
class UiPicture;
class UiText;
class UListItem;
class UniversalList;

// A team event's icon (its class level, or the brand of its car) and its name.
class TeamEventIconApplier : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::CarAssetManager> carAssetManager{this};

  Ref<SceneObject> iconD, iconC, iconB, iconB1, iconAA1, iconRaceDC, iconRaceBB1, iconRaceAA1S,
      iconRaceS1, iconBrand;
  Ref<UiPicture> brandTexture;

  // Shows the icon and writes the given name, upper-cased with its spaces doubled.
  void Apply(int32_t carId, const std::vector<Ptr<wire::CarClassTier>>& classes,
             const std::string& eventName);
  // Shows the icon and writes the applier's own name of the event, with the day when given.
  void Apply(int32_t carId, const std::vector<Ptr<wire::CarClassTier>>& classes,
             std::optional<wire::TeamEventStage> stage = std::nullopt);

  std::string SetUpByCarId(int32_t carId, std::optional<wire::TeamEventStage> stage);
  std::string SetUpByClass(wire::CarClassLevel level, std::optional<wire::TeamEventStage> stage);
  void HideAll();

  // The greatest level among the classes; D for none.
  static wire::CarClassLevel ToCarClassLevel(const std::vector<Ptr<wire::CarClassTier>>& classes);
  // Upper-cased, every space doubled, and the day (as it stands) after two spaces.
  static std::string LocalizeEventName(const std::string& key,
                                       std::optional<wire::TeamEventStage> stage,
                                       const std::string& carModelName);
  static std::string Shout(const std::string& text);

 private:
  void WriteLabels(const std::string& text);
};

class TeamEventsController;

class TeamEventsItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<TeamEventIconApplier> iconApplier;
  Ref<UiText> distanceLabel, participantsCountLabel, membersCountLabel;
  // The classes the event admits, one class badge each ("Badge0", "Badge1" ...).
  Ref<SceneObject> carClassTiersApplier;
  Ref<SceneObject> joinButtonRoot, leaveButtonRoot;
  Ref<UiButton> joinButton, leaveButton;

  void Init(const Ptr<wire::TeamEventRegistrationInfo>& teamEvent, bool teamEventStarted,
            GameEventManager* gameEventManager);
  const Ptr<wire::TeamEventRegistrationInfo>& TeamEvent() const { return teamEvent_; }
  // What a press on the disabled join button shows; empty while it is enabled.
  const std::string& LockMessage() const { return lockMessage_; }

  // "DISTANCE_1_4" as "1/4 mile" with only its first letter upper-cased.
  static std::string TitleCase(const std::string& text);

 private:
  Ptr<wire::TeamEventRegistrationInfo> teamEvent_;
  std::string lockMessage_;
};

class TeamEventsController : public ToolkitScreenController {
  REFLECTED;

 public:
  using Events = Ptr<List<Ptr<wire::TeamEventRegistrationInfo>>>;

  Inject<::TeamsManager> teamsManager{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::NotificationManager> notificationManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::ErrorHandler> errorHandler{this};

  Ref<SceneObject> loadingRoot, teamEventsRoot;
  Ref<UniversalList> teamEventsList;

  void OnOpenHelpPressed();
  void OnJoinTeamEventPressed(const Ptr<wire::TeamEventRegistrationInfo>& teamEvent);
  void OnLeaveTeamEventPressed(const Ptr<wire::TeamEventRegistrationInfo>& teamEvent);

  void SetLoading(bool isLoading);
  void RefreshView(const Events& teamEvents, bool teamEventRegistered, bool teamEventStarted);
  bool Loading() const;
  bool HasRegisteredTeamEvent() const { return hasRegisteredTeamEvent_; }
  // The rows that have objects, in list order.
  std::vector<TeamEventsItemSubcontroller*> Rows() const;

  void Update() override;

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void LoadTeam();
  void OnLoadTeamSuccess(const Ptr<wire::Team>& team);
  // Closes the screen and leaves the failure to the server link's usual handling.
  bool OnLoadTeamFailure(std::exception_ptr failure);
  void LoadTeamEvents();
  void OnLoadTeamEventsSuccess(const Ptr<wire::TeamEventRegisterResponse>& response);
  // The server is still closing the tournament's day.
  void OnLoadTeamEventsServerInProgress(const Ptr<wire::TeamEventRegisterResponse>& response);
  void OnLoadTeamEventsFailure(std::exception_ptr failure);
  void LeaveTeamEvent();
  void OnLeaveTeamEventSuccess(const Ptr<wire::TeamEventUnregisterResponse>& response);
  // Closes the screen and tells why; the failure counts as handled. Also the switch's failure.
  bool OnLeaveTeamEventFailureHandler(std::exception_ptr failure);
  void JoinTeamEvent(const Ptr<wire::TeamEventRegistrationInfo>& teamEvent);
  void OnJoinTeamEventSuccess(const Ptr<wire::TeamEventRegisterResponse>& response);
  void OnJoinTeamEventServerInProgress(const Ptr<wire::TeamEventRegisterResponse>& response);
  void OnJoinTeamEventFailure(std::exception_ptr failure);
  void OnRejoinTeamEventPressed(const Ptr<wire::TeamEventRegistrationInfo>& teamEvent);
  void UpdateTournamentModel(const Ptr<wire::TeamEventRegisterResponse>& response);
  void AlertThenClose(const std::string& key);
  // The keys on a row's button go with the list while the screen loads: the row is noted when
  // the loading starts, and once the list shows its rows again the keys come back to that row's
  // button (the first row's when it is gone).
  void NoteKeysRow();
  void RestoreKeysRow();
  // Fills a row's object from its item each time the list switches it on, and wires its
  // buttons the first time.
  void OnRowActivated(UListItem* item);

  bool hasRegisteredTeamEvent_ = false;
  bool teamEventStarted_ = false;
  std::vector<Ref<TeamEventsItemSubcontroller>> wired_;
  // The event whose row had the keys when the screen began loading; whether it is to be found.
  int32_t keysEventId_ = 0;
  bool keysToRestore_ = false;
};
