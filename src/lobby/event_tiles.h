// Event tiles: the lobby's entrance to one kind of game event. A second component on a lobby
// tile that binds it to an event type: from the current car's events and the event service it
// decides whether the tile is active, locked or loading, fills the name, emblem, info lines,
// reward icon and countdowns, reloads the events when a countdown ends, and opens the event's
// screen on a press. Pages make them by event type (`EventTile::ClassFor`) and call `Init` once
// and `UpdateTile` on every lobby update; tutorials find them by type and wait for
// `EventReloaded`. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/EventType.h"
#include "wire/UnlockableContent.h"
#include "wire/wire_fwd.h"

class EventTicketsManager;
class GameEvent;
class GameEventManager;
class GameEventModel;
class LobbyTile;
class RaceAwardsModel;
class RumbleEventManager;
class SeasonManager;
class Settings;
class SpriteManager;
class TickersManager;
class UIAssetManager;
class UIManager;
class Texture2D;
class UiPicture;
class UiSprite;

class EventTile : public Component {
  REFLECTED;

 public:
  static constexpr const char* InfoBackground = "LobbyTileInfoBackground";
  // The atlas names this picture with a Cyrillic first letter.
  static constexpr const char* CupIcon = "\xD1\x81up";
  // The first info line's look: its backdrop's preferred size and its left padding.
  static constexpr float DistanceBackgroundWidth = 100;
  static constexpr float DistanceBackgroundHeight = 50;
  static constexpr float FirstInfoLineLeftPadding = 10;

  Inject<UIManager> UiManager{this};
  Inject<::Settings> Settings{this};
  Inject<::TickersManager> TickersManager{this};
  Inject<UIAssetManager> UiAssetManager{this};
  Inject<::SpriteManager> SpriteManager{this};
  Inject<::GameEventManager> GameEventManager{this};
  Inject<EventTicketsManager> eventTicketsManager{this};

  wire::EventType EventType{};
  int32_t CurrentIndex = 0;
  Ptr<::GameEvent> GameEvent;
  Event<> EventReloaded;

  // The tile class for an event type; null for types without one.
  static const TypeInfo* ClassFor(wire::EventType type);

  void Init(float fontSize);
  virtual void UpdateTile();
  void ReloadEvents(Callback<> onReloaded = {});
  bool EventsReloading() const { return eventsReloading_; }
  LobbyTile* Tile() const;

 protected:
  virtual void SetInfoLines() = 0;
  virtual void OnEnabledTileClick() = 0;
  virtual void OnDisabledTileClick();
  virtual wire::UnlockableContent CareerTickerUnlockableContent() const {
    return wire::UnlockableContent::EVENT_GROUP_CAREER;
  }
  virtual void InitTimer() {}
  virtual void SetBackgroundAndName(float fontSize);
  virtual Ptr<UiSprite> GetBackgroundSprite(wire::EventType type);
  virtual std::string GetBackgroundSpriteName(wire::EventType type) const;
  virtual void InitLocked();
  virtual void SetLockedInfoLines();

  void InitActive();
  void InitLoading();
  void InjectServices();
  bool IsUnlocked(wire::UnlockableContent content) const;
  int64_t ServerNow() const;
  Ptr<UiSprite> MainSprite(const char* name) const;
  // Info line 0 on the distance chip, width 100, height 50, padded by 10; `icon`, when given,
  // stands before the text.
  void SetFirstInfoLine(const std::string& text, float leftPadding = FirstInfoLineLeftPadding,
                        Ptr<UiSprite> icon = nullptr);
  // A countdown on an info line towards a server timestamp.
  void SetupTimer(int line, int64_t end, const std::string& finishedText, Callback<> onFinished);
  void SetupTickets(int line);
  // The countdown to the next free tickets, with the drift or drag ticket's icon.
  void SetupTicketsTimer(int line, int64_t end, bool drift, Callback<> onFinished);
  void ShowConsumableOf(const Ptr<List<Ptr<wire::PrizeConsumable>>>& consumables,
                        bool firstPositive);
  // The same from a race's awards (kinds to amounts); null awards show nothing.
  void ShowConsumableOf(const Ptr<RaceAwardsModel>& awards, bool firstPositive);
  // From the awards of the opponent the event has chosen.
  void ShowSelectedOpponentsConsumable(const ::GameEventModel* model);
  // Opens the screen when the game has it; says on the ticker that it comes later otherwise.
  void OpenScreen(const char* className);

  float fontSize_ = 38;

 private:
  bool eventsReloading_ = false;
};

// Tiles driven by the event service's model of their type.
class EventModelTile : public EventTile {
  REFLECTED;

 public:
  Ptr<::GameEventModel> GameEventModel;
  void UpdateTile() override;

  virtual void UpdateTileWithModel();

 protected:
  virtual bool ShouldPrepareEventModel() const = 0;
  bool PrepareNotValid() const;
};

class EventTileCareer : public EventTile {
  REFLECTED;

 public:
  void UpdateTile() override;
  void PlayNewIfFirstRace();

 protected:
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  void InitLocked() override;

 private:
  bool newScheduled_ = false;
};

class EventTileCarSeries : public EventTile {
  REFLECTED;

 public:
  // The partner's page the Overdrive series asks the player to follow; empty opens nothing.
  std::string partnerPageUrl;
  // Back from the partner's page: the series is open, once said.
  void OnApplicationPause(bool paused) override;
  void UpdateTile() override;

 protected:
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  void SetBackgroundAndName(float fontSize) override;
};

class EventTileRatingLadder : public EventTile {
  REFLECTED;

 public:
  void UpdateTile() override;

 protected:
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_RATING;
  }
};

class EventTileRumble : public EventTile {
  REFLECTED;

 public:
  Inject<RumbleEventManager> rumbleManager{this};
  void UpdateTile() override;

 protected:
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  void SetBackgroundAndName(float fontSize) override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_RUMBLE;
  }
};

// The car the event introduces stands on its own background, "EventTiles/CarIntroductionBG", in
// a picture under the tile's background picture; without a car the tile shows the default
// car-introduction picture and hides that car picture.
class EventTileCarIntroduction : public EventTile {
  REFLECTED;

 public:
  static constexpr const char* BackgroundName = "CarIntroductionBG";

  void UpdateTile() override;
  // The car picture under the background, made the first time a car is shown; null before.
  UiPicture* CarImage() const;

 protected:
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  void InitTimer() override;
  void SetBackgroundAndName(float fontSize) override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_CAR_INTRO;
  }

 private:
  // The thumbnail of the car the event names, else of the current car while an unlocked
  // car-introduction event is listed; null when neither.
  Ptr<Texture2D> CarThumbnail() const;
  UiPicture* FindCarImage(UiPicture* background, bool create);
  Ref<UiPicture> carImage_;
};

// Placed in templates only: a training race with nothing to show but its name.
class EventTileTraining : public EventModelTile {
  REFLECTED;

 protected:
  bool ShouldPrepareEventModel() const override { return false; }
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_TRAINING;
  }
};

// Placed in templates only: the holiday's races, with their cooldown between them.
class EventTileHoliday : public EventTile {
  REFLECTED;

 public:
  void UpdateTile() override;

 protected:
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  void InitTimer() override;
  void SetLockedInfoLines() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_HOLIDAY;
  }
};

// The model kinds whose preparation asks only that the cached answer be stale.
class EventTileSpecialRaceSet : public EventModelTile {
  REFLECTED;

 protected:
  bool ShouldPrepareEventModel() const override { return PrepareNotValid(); }
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_SPECIAL;
  }
};

class EventTileDriversBattle : public EventModelTile {
  REFLECTED;

 protected:
  bool ShouldPrepareEventModel() const override { return PrepareNotValid(); }
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_DAILY_NEW;
  }
};

class EventTileClanTournament : public EventModelTile {
  REFLECTED;

 protected:
  bool ShouldPrepareEventModel() const override;
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_DAILY;
  }
};

class EventTileUndergroundChallenge : public EventModelTile {
  REFLECTED;

 protected:
  bool ShouldPrepareEventModel() const override;
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_UNDERGROUND_REACTION;
  }
};

class EventTileRealtimeBet : public EventModelTile {
  REFLECTED;

 public:
  static constexpr const char* ProfileIcon = "Profile_new";
  // The least time between two reloads for the next distance, in seconds of the server's clock.
  static constexpr int64_t kDueDistanceRetrySeconds = 5;
  void Update() override;

 protected:
  bool ShouldPrepareEventModel() const override;
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_REALTIME;
  }

 private:
  int64_t retryAt_ = 0;  // Unix seconds: no reload for the next distance before it
};

class EventTileTeamTournament : public EventModelTile {
  REFLECTED;

 public:
  static constexpr float REFRESH_TIME = 10;  // seconds
  static constexpr const char* CalendarIcon = "Calendar";
  void UpdateTile() override;
  void Update() override;

 protected:
  bool ShouldPrepareEventModel() const override;
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  void OnDisabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_TEAM;
  }

 private:
  bool InTeam() const;
  void ShowTeamLogo();
  float intermediateStateRefreshTimer_ = 0;
  bool allowReloadEvents_ = false;
  bool teamLogoRequested_ = false;
};

// Leaderboard kinds: the player's position and the time to the next round.
class EventTileLeaderboard : public EventModelTile {
  REFLECTED;

 protected:
  bool ShouldPrepareEventModel() const override;
  void SetInfoLines() override;
  virtual wire::ServerNotificationType NotificationType() const = 0;
  int64_t NextEventTimestamp() const;
};

class EventTileShortTermLeaderboard : public EventTileLeaderboard {
  REFLECTED;

 protected:
  // While a holiday runs, its own picture where the game has one.
  Ptr<UiSprite> GetBackgroundSprite(wire::EventType type) override;
  void OnEnabledTileClick() override;
  wire::ServerNotificationType NotificationType() const override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_SHORT_TERM;
  }
};

class EventTileLeagueLeaderboard : public EventTileLeaderboard {
  REFLECTED;

 protected:
  void OnEnabledTileClick() override;
  wire::ServerNotificationType NotificationType() const override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_LEAGUE_LEADERBOARD;
  }
};

// The season's drag league; the drift season below is the same over the drift stages.
class EventTileLeagueTournament : public EventTileLeaderboard {
  REFLECTED;

 public:
  Inject<::SeasonManager> seasonManager{this};
  void UpdateTile() override;
  void Update() override;
  virtual bool IsDrift() const { return false; }

 protected:
  bool ShouldPrepareEventModel() const override { return false; }
  void SetInfoLines() override;
  void OnEnabledTileClick() override;
  wire::ServerNotificationType NotificationType() const override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::EVENT_GROUP_LEAGUE_LEADERBOARD;
  }
  void RequestSeasonStatus();

  bool checkStageState_ = false;
  int64_t stageEndTimestamp_ = 0;
  int64_t checkedSecond_ = 0;
  bool visualTimerInited_ = false;
};

class EventTileDriftSeason : public EventTileLeagueTournament {
  REFLECTED;

 public:
  bool IsDrift() const override { return true; }

 protected:
  void OnEnabledTileClick() override;
  wire::UnlockableContent CareerTickerUnlockableContent() const override {
    return wire::UnlockableContent::DRIFT_SEASONS;
  }
};
