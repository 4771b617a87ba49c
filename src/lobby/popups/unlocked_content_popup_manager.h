#pragma once
// Tells the player what the server has just unlocked for him: an event group, a crew member,
// gearbox tuning, customization and the like, each with a popup that presents it and offers to
// go there.
//
// `Init` (once, at start) listens to the profile updates: whatever an update newly unlocks is
// appended to `recentlyUnlocked` in ascending content value (the first download of a profile
// unlocks nothing), and the upgrade kinds also to the profile's `UpgradesUnlocks`, which the
// upgrade screens mark as new. Switching the active profile forgets the list.
//
// `ProcessUnlocksAndShowPopups` shows the popup of the first pending content that has one.
// Declining a popup shows the next; when none is left, the close callback runs. Accepting
// leads into the feature and ends the series: what is still pending waits for the next call.
// Content without a popup is passed over. The career race asks after its results:
//
//   unlocked->ProcessUnlocksAndShowPopups({this, &Race::OnUnlocksShown});
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/EventType.h"
#include "wire/UnlockableContent.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class GameEventManager;
class LobbyRequestsManager;
class PopupsManager;
class Profile;
class Settings;
class SuspensionManager;
class TeamsManager;
class TutorialRemoteConfigManager;
class TutorialsManager;
class UIManager;
struct EventsPopupConfig;

class UnlockedContentPopupManager : public Object {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};
  Inject<TeamsManager> teamsManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<GameEventManager> gameEventManager{this};
  Inject<LobbyRequestsManager> lobbyRequestsManager{this};
  Inject<PopupsManager> popupsManager{this};
  Inject<SuspensionManager> suspensionManager{this};
  Inject<TutorialsManager> tutorialsManager{this};
  Inject<TutorialRemoteConfigManager> tutorialRemoteConfigManager{this};

  // The content not presented yet, oldest first. The scenarios add to it.
  std::vector<wire::UnlockableContent> recentlyUnlocked;

  // Listens to the profile updates and switches; later calls do nothing.
  void Init();
  // True when a popup opened or content without one was passed over; false when nothing was
  // pending, or customization came first while a tuning-atelier car is selected.
  bool ProcessUnlocksAndShowPopups(Callback<> onClosed);

  ~UnlockedContentPopupManager() override;

 private:
  void CollectUnlocks(const Ptr<Profile>& local, const Ptr<wire::Profile>& incoming);
  void ForgetUnlocks(const Ptr<Profile>& profile);
  // False for content without a popup.
  bool ShowPopup(wire::UnlockableContent content, const Callback<>& onClosed);

  struct EventPopup {
    const char* background;
    wire::EventType type;
    std::vector<std::string> lines;  // text keys
    const char* title = nullptr;     // a text key; null: "labelEventUnlocked" with the event
  };
  void ShowEventPopup(const EventPopup& popup, Callback<> open, const Callback<>& onClosed);
  void ShowCrewPopup(EventsPopupConfig config, bool cancel, Callback<> accept,
                     const Callback<>& onClosed);
  void ShowTuningPopup(const Callback<>& onClosed);
  void ShowChestTutorial();
  void ShowCustomizationPopup(const Callback<>& onClosed);
  // The informing screen with a header and a text (keys); continue runs `action`.
  void ShowInforming(const char* header, const char* text, Callback<> action);
  // A lobby sync, the current car's events again, and the briefing counted as opened; then
  // `opener`. A failed sync leaves the briefing unopened.
  void SyncAndRecordBriefing(wire::EventType type, Callback<> opener);
  // The lobby scene with `T` opened in it once it is up.
  template <class T>
  void OpenInLobby();
  void LoadLobby();

  bool initialized_ = false;
};
