// The lobby's small self-updating panels: the crew icons (racer, manager, promoter), the tip of
// the day with the number of players online, the career stage counter, the free-gift button
// and the free-reward tile that counts the shop's free goods. Pages call the operations named here;
// the rest happens when a panel starts, is enabled or hears its events. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "lobby/lobby_tile.h"
#include "wire/CrewSpeciality.h"
#include "wire/UnlockableContent.h"
#include "wire/wire_fwd.h"

class CrewManager;
class LeaderboardManager;
class RunningLine;
class SeasonTileLeaderboardEntryController;
class MechanicManager;
class SeasonManager;
class Timer;
class CrossSessionData;
class LobbyRequestsManager;
class Settings;
class ShopScrollManager;
class TickersManager;
class TkTween;
class UiRect;
class UIManager;
class VideoOffersManager;
class UiPicture;
class UiPlate;
class UiText;

// One crew icon of the lobby's bar.
class LobbyCrew : public Component {
  REFLECTED;

 public:
  LobbyCrew();
  ~LobbyCrew() override;
  Inject<::Settings> settings{this};
  Inject<::CrewManager> crewManager{this};
  Ref<UiPicture> IconImage;
  Ref<UiPicture> ProgressImage;
  // Over the icon while the member rests, filling up as the rest runs out.
  Ref<UiPicture> IconOverlayImage;
  Ref<SceneObject> ProgressGO, LockMarkGO, ReadyMarkGO, SleepIconGO;
  wire::CrewSpeciality Speciality = wire::CrewSpeciality::RACER;
  UiColor lockedColor{0xFFFFFF4D};

  bool Locked() const { return locked_; }
  const Ptr<wire::CrewMember>& Member() const { return member_; }

  void Init();
  void FullRefresh();
  void OnCrewMemberDestroyed();
  void Update() override;
  virtual void RefreshMember();
  // Whether the icon must keep refreshing once a second.
  virtual bool RefreshIcon() = 0;

 protected:
  void Refresh();
  void OnMarksChanged();
  bool RefreshIconWithSleep();
  // The bar of races left, against the largest count seen; stored per profile.
  void ShowRacesLeft(int32_t count, bool ready, int32_t (CrossSessionData::*maximum)(),
                     void (CrossSessionData::*setMaximum)(int32_t));

  Ptr<wire::CrewMember> member_;
  bool locked_ = false;
  bool update_ = false;
  bool subscribed_ = false;
  float timer_ = 0;
};

// The racer: a finished work waits as a reward; a running one fills the progress.
class LobbyCrewRacer : public LobbyCrew {
  REFLECTED;

 public:
  LobbyCrewRacer();
  ~LobbyCrewRacer() override;
  void RefreshMember() override;
  bool RefreshIcon() override;
};

// The manager and the promoter rest after each use; their bars show the races left.
class LobbyCrewManager : public LobbyCrew {
  REFLECTED;

 public:
  LobbyCrewManager();
  ~LobbyCrewManager() override;
  void RefreshMember() override;
  bool RefreshIcon() override { return RefreshIconWithSleep(); }
};

class LobbyCrewPromoter : public LobbyCrew {
  REFLECTED;

 public:
  LobbyCrewPromoter();
  ~LobbyCrewPromoter() override;
  void RefreshMember() override;
  bool RefreshIcon() override { return RefreshIconWithSleep(); }
};

class LobbyCrewPanel : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<::CrewManager> crewManager{this};
  Inject<::TickersManager> tickersManager{this};
  Ref<LobbyCrew> crewMemberRacer, crewMemberManager, crewMemberPromoter;

  void Init();
  void UpdateCrew();
  void OnCrewPanelDestroyed();
  // The crew buttons, bound in the template.
  void CrewRacer();
  void CrewManager();
  void CrewPromoter();
  void CrewMechanic();

 private:
  // True when the speciality is open; otherwise the ticker says where it unlocks.
  bool CheckUnlocked(wire::CrewSpeciality speciality, const char* key,
                     wire::UnlockableContent content);
};

// The crew mechanic's indicator: locked, resting (with its bar) or ready.
class LobbyCrewMechanic : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::MechanicManager> mechanicManager{this};
  Ref<UiPicture> icon;
  Ref<UiPlate> progressBar;
  Ref<SceneObject> progressRoot, readyIndicator, lockIndicator;
  UiColor lockedImageColor{0xFFFFFF4D};
  UiColor normalImageColor{0xFFFFFFFF};
  UiColor LockedColor() const { return lockedImageColor; }
  UiColor NormalColor() const { return normalImageColor; }

  void OnEnable() override;
  void Update() override;
  void UpdateIndicators();

 private:
  bool inCooldownPrevFrame_ = false;
  bool locked_ = false;
};

// A tip of the day and the number of players online.
class LobbyInfoPanel : public Component {
  REFLECTED;

 public:
  static constexpr const char* TIP_LOCALIZATION_PREFIX = "labelTipOfTheDay_";
  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<LobbyRequestsManager> lobbyRequestsManager{this};
  Ref<UiText> tipLbl, onlineCntLbl;

  void Start() override;
  void OnDestroy() override;
  void OnOnlinePlayersChanged();
  void OnClick();
};

// "Stage 3/9" of the career.
class LobbyCareerStageCounter : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Ref<UiText> stageCounterLabel;
  void UpdateCounter();
};

// The free-gift button's look: it moves while one of the free-gift screen's videos can be
// watched now; the lobby's ad buttons element takes its press. Hidden where the platform shows
// no videos.
class LobbyFreeGift : public Component {
  REFLECTED;

 public:
  // Set from the template; each may be left out. They play in the order scale, colour,
  // position, and stop together.
  Ref<TkTween> autoPosition, autoColor, autoScale;
  Inject<VideoOffersManager> videoManager{this};

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  // Whether the tweens play: a video of the free-gift screen is active and one is loaded.
  bool Animating() const { return animating_; }

 private:
  void RefreshAnimation();
  bool subscribed_ = false;
  bool animating_ = false;
};

// The free goods of the shop that can be taken now, or the time to the next.
class LobbyFreeRewardTile : public Component {
  REFLECTED;

 public:
  Inject<ShopScrollManager> shopScrollManager{this};
  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Ref<UiText> offersAvailableText;
  Ref<SceneObject> offersAvailableRoot, offersNotAvailableBannerRoot, offersAvailableBannerRoot,
      timerRoot;
  // A gleam that sweeps across its clipping parent every ShinePause seconds while the tile is
  // shown, taking ShineTime seconds.
  Ref<UiRect> shineFx;
  static constexpr float ShinePause = 10;
  static constexpr float ShineTime = 0.7f;

  void Start() override;
  // While enabled the tile's press opens the shop at its free goods.
  void OnEnable() override;
  void OnDisable() override;
  void Init();
  void OpenShop();

 private:
  [[nodiscard]] Routine ShineLoop(int generation);
  [[nodiscard]] Routine Sweep(int generation);
  void Shine();
  int available_ = 0;
  int shineGeneration_ = 0;
};

// The running season's tile: its month, number and year, the time left and its top five.
class LobbySeasonLeaderboardTile : public LobbyTile {
  REFLECTED;

 public:
  static constexpr int TOP_ENTRIES_COUNT = 5;
  static constexpr wire::UnlockableContent UNLOCKABLE_CONTENT =
      wire::UnlockableContent::EVENT_GROUP_LEAGUE_LEADERBOARD;

  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::SeasonManager> seasonManager{this};
  Inject<::LeaderboardManager> leaderboardManager{this};
  Ref<UiText> nameNumberText, nameYearText, timeLeftText, topText;
  Ref<SceneObject> timeLeftRoot, prefixTimeLeftRoot;
  Ref<Timer> timeLeftTimer;
  Ref<RunningLine> topRunningLine;  // the top text and the entries run past in it
  // Kept hidden: the running line's top text and rows are copies of them.
  Ref<SeasonTileLeaderboardEntryController> topEntryController;

  void Init();
  void UpdateTile();
  // The texts running past: the top text, then one per entry ("<rank>. <name>").
  std::vector<std::string> RunningTexts() const;
  // The standings last drawn; null while none is shown.
  const Ptr<wire::SeasonLeaderboardResponse>& Shown() const { return leaderboardResponse_; }

 private:
  void Lock();
  void Load();
  void Clear();
  void Redraw(const Ptr<wire::SeasonLeaderboardResponse>& response);
  bool Unlocked() const;
  Ptr<wire::SeasonLeaderboardResponse> leaderboardResponse_;
};
