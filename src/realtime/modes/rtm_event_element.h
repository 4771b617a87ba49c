#pragma once

// The two event cards of the real-time mode selection: one for drag races for a bet, one for
// live drift races. A card asks the server for its mode's state, then shows the player's
// personal and team leagues (active, upcoming or none) with their countdown, points and
// division, and the entry fee on its race button. Its race button starts the opponent search
// when the player can pay the fee; its leaderboard button opens the league tables.
//
//   card->Init(screen);   // each time the selection screen is enabled
//
// A card's countdowns run its initialization again when they reach zero, so an open card
// follows league and distance or track changes by itself. A card whose league has just been
// completed asks its screen to leave for the lobby, where the final results are shown. Every
// answer that comes back after the card is gone is dropped. Main thread only.

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/held_input_lock.h"
#include "wire/wire_fwd.h"

class DriftManager;
class DriftRealtimeGameManager;
class GameEventManager;
class GameRealtimeBetEventModel;
class Planimator;
class RTMSelectScreen;
class SceneObject;
class Settings;
class TeamLogoController;
class TeamsManager;
class TickersManager;
class Timer;
class UIManager;
class UIAssetManager;
class UiPicture;
class UiText;

// A card's block of league statistics: points, division and title, with the team's logo in a
// team league.
class RTMPlayerStats : public Component {
  REFLECTED;

 public:
  Ref<UiText> playerPoints, playerDivision, infoTitle;
  Ref<TeamLogoController> logoController;  // optional

  void Enable();
  void Disable();
  // Points as a whole number, the division and the title; the logo shown when there is one.
  void SetInfo(int32_t points, const std::string& division, const std::string& title,
               const Ptr<wire::TeamLogo>& logo);
  void ClearView();
};

class RTMEventElement : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<TeamsManager> teamsManager{this};

  // Set from the template.
  Ref<Timer> leagueTimer;
  Ref<SceneObject> leagueTimerGo;
  Ref<UiText> leagueName, titleText, bodyText, buttonRacePrice;
  Ref<SceneObject> altInfoGo, playerStatsRoot;
  Ref<RTMPlayerStats> personalRatingStats, teamRatingStats;
  Ref<Planimator> statsPlanimator;  // optional: "RatingInfo", "personal", "team"
  Ref<SceneObject> mainButtonGo, leagueUpcomingText;

  int32_t betEntryFee = 0;
  Ptr<wire::RealtimeLeague> activePersonalLeagueData, activeTeamLeagueData;
  Ref<RTMSelectScreen> mainScreen;

  bool IsUpdateInProgress() const { return updateInProgress_; }

  void Init(RTMSelectScreen* screen);
  // The race button: the repair choice for a blown engine, the search when the fee is paid,
  // else the not-enough-funds screen for what is missing.
  void StartRace();
  // Only with an active league remembered.
  void ShowLeaderBoard();
  void OnLeagueCompleted();

  virtual bool IsDrift() const { return false; }
  virtual std::string NextLeagueTextKey() const { return "labelLeagueNextComingSoon"; }

 protected:
  virtual void InitInternal() {}
  virtual void StartRaceInternal() {}
  virtual void InitLocked();

  void ClearView();
  void UpdateUpcomingLeagueInfo(int32_t fee, const Ptr<wire::RealtimeLeague>& league);
  void UpdateActiveLeagueInfo(int32_t fee, const Ptr<wire::RealtimeLeague>& personal,
                              const Ptr<wire::RealtimeLeague>& team);
  void SetRatingStats(const Ptr<wire::RealtimeLeague>& league, bool team);
  void StartTimers(int32_t serverTimestamp);
  void SetUpdateInProgress(bool value) { updateInProgress_ = value; }

 private:
  void ShowFee(int32_t fee);
  bool updateInProgress_ = false;
};

class RTMDragEventElement : public RTMEventElement {
  REFLECTED;

 public:
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<GameEventManager> gameEventManager{this};

  // The distance of the races now and the time until it changes.
  Ref<SceneObject> distancetimerGo;
  Ref<UiPicture> distanceSpite;  // optional
  Ref<UiText> distanceText;      // optional: the distance's name
  Ref<Timer> distanceTimer;

  const Ptr<GameRealtimeBetEventModel>& EventModel() const { return eventModel_; }

 protected:
  void InitInternal() override;
  void StartRaceInternal() override;
  void InitLocked() override;

 private:
  void OnPrepared();
  Ptr<GameRealtimeBetEventModel> eventModel_;
  HeldInputLock lock_;
};

class RTMDriftEventElement : public RTMEventElement {
  REFLECTED;

 public:
  Inject<DriftRealtimeGameManager> driftRealtimeGameManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<DriftManager> driftManager{this};

  Ref<SceneObject> driftUnavaliableGO;
  Ref<Planimator> unlockPlanimator;  // optional
  // The track of the races now, one picture per track, and the time until it changes.
  Ref<SceneObject> trackTimerGo;
  Ref<SceneObject> dockDay, dockNight, trackDay, trackNight, trackDay_2, trackNight_2,
      driftNorthLapDay, driftNorthLapNight;
  Ref<Timer> trackTimer;

  bool DriftLocked() const { return driftLocked_; }
  bool IsDrift() const override { return true; }
  std::string NextLeagueTextKey() const override { return "labelDriftLeagueNextSoon"; }

  void OnLockedClicked();
  void ShowUnlockAnimation();
  // "labelUnlockNotifEventLobby" with the stage and race of the career where drift real-time
  // races unlock, both counted from one.
  std::string CareerUnlockText() const;
  // The picture that stands for a track, or null for a track that is not a drift track.
  SceneObject* TrackImage(wire::RaceTrack track) const;

 protected:
  void InitInternal() override;
  void StartRaceInternal() override;
  void InitLocked() override;

 private:
  void OnStatus(const Ptr<wire::DriftRealtimeStatusResponse>& response);
  void RefreshTrackTimer();
  void OpenSearch();
  bool driftLocked_ = false;
  HeldInputLock unlockLock_;
};
