#pragma once
// The one service through which the game raises tickers: short banners that slide in over the
// current screen and leave by themselves.
//
// Tickers wait in one queue and are shown one at a time, only while nothing more important is
// on screen: no loading overlay, no ticker already showing, no drag race running and no prize
// box being opened. A message already waiting, or on screen, is not queued twice. Leaving for
// any scene but the lobby drops what is waiting. Main thread only.

#include <deque>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Loading;
class PlayerManager;
class PlayerCar;
class Profile;
class Scene;
class ScreenController;
class Settings;
class Ticker;
class UIManager;

enum class TickerDataType : int32_t {
  Achievement = 0,
  Message = 1,
  AchievementLevel = 2,
  CarLikes = 3,
  TeamsMessage = 4,
  RacePassLevelUp = 5,
  RacePassQuestPassed = 6,
};

struct TickerData {
  std::string Header;
  std::string Message;  // localized already
  TickerDataType Type = TickerDataType::Message;
  Ptr<wire::Achievement> Achievement;
  Ptr<wire::AchievementLevel> AchievementLevel;
  int32_t Counter = 0;
};

// The banner colours; a settings asset ("GameplaySettings/TickersManagerSettings/...").
class TickersManagerSettings : public Object {
  REFLECTED;

 public:
  std::string defaultColor = "#2E3A8C";  // a theme colour name or #RRGGBB
  std::string racePassColor = "#7A2FD0";
  UiColor DefaultColor() const;
  UiColor RacePassColor() const;
  static Ptr<TickersManagerSettings> Load();
};

// Turns a queued entry into the UI root's banner.
class TickersDisplayer : public Object {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};

  explicit TickersDisplayer(Callback<> onClosed);
  // False when the kind is not one the displayer shows.
  bool TryShowTicker(const TickerData& entry);
  // The UI root's banner, fetched again after a scene change rebuilt the root.
  Ticker* GetTicker();
  const TickerData& CurrentTicker() const { return current_; }
  void Dispose();

 private:
  std::string AchievementLevelText(const wire::AchievementLevel& level) const;
  Callback<> onClosed_;
  TickerData current_;
  Ptr<TickersManagerSettings> colours_;
  Ref<Ticker> ticker_;
};

class TickersManager : public Object {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<::PlayerManager> playerManager{this};

  TickersManager();
  ~TickersManager() override;

  // While set, achievements in profile updates raise no tickers.
  bool DisableAchievementsProcessOnProfileUpdate = false;

  void ShowMessage(const std::string& key);
  void ShowMessage(const std::string& key, const std::vector<std::string>& parameters);
  void ShowMessage(TickerDataType type, const std::string& header, const std::string& message,
                   int32_t counter);
  void ShowLocalizedMessage(const std::string& message);
  void ShowTeamsMessage(const std::string& key);
  void ShowLocalizedTeamsMessage(const std::string& message);
  void ShowAchievementsList(const std::vector<Ptr<wire::Achievement>>& achievements);
  void ShowAchievementLevel(const Ptr<wire::AchievementLevel>& level);
  void ShowCarLikes(int likes);
  void CheckAndShowNextTicker();
  size_t Count() const { return queue_.size(); }
  const std::deque<TickerData>& Queue() const { return queue_; }

  // Whether a ticker may be shown now.
  bool CanShow();
  // After a game-event sync: once per finished short-term leaderboard that the player ended
  // outside the prized places, a banner naming it.
  void HandleGameEventsSync(const Ptr<PlayerCar>& car,
                            const Ptr<wire::ChallengeEventSyncDetails>& details);
  TickersDisplayer* Displayer() const { return displayer_.get(); }

 protected:
  void PostConstruct();
  void Dispose();

 private:
  void QueueMessage(TickerData entry);
  void QueueAchievement(TickerData entry);
  void ShowIfAllowed();
  void ShowNextTicker();
  // Sends the shown server tickers for the server to drop; those it took are forgotten.
  void SuppressTickersOnServer();
  void OnScreenClosed(ScreenController* screen);
  void OnSceneLoaded(Scene* scene);
  void OnLoadingHidden();
  void OnTickerClosed();
  void OnBeforeProfileUpdate(const Ptr<::Profile>& profile, const Ptr<wire::Profile>& update);
  void ReportTeamChange(const ::Profile& profile, wire::Profile& update);
  void ReportSoldItems(const ::Profile& profile, const wire::Profile& update);

  std::deque<TickerData> queue_;
  Ptr<TickersDisplayer> displayer_;
  Ref<Loading> loading_;
};
