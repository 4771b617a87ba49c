// The lobby's pages: one screenful each of tiles that lead to features, with a badge on the
// page's navigation button counting what is new there. Most pages build their tiles in code,
// in fixed columns and sizes, so every player sees the same arrangement; some tiles come from
// the page's template. The lobby screen initialises every page once after its first sync
// (`InitPage`), updates the page shown after every sync and snap (`UpdatePage`) and tells the
// pages when it closes. Main thread only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "lobby/lobby_tile.h"
#include "wire/EventType.h"
#include "wire/UnlockableContent.h"
#include "wire/wire_fwd.h"

class CrossSessionData;
class EventTile;
class LobbyCareerStageCounter;
class LobbyCrewPanel;
class LobbyFeatureTile;
class LobbyFreeRewardTile;
class LobbySeasonLeaderboardTile;
class Settings;
class ShopScrollManager;
class VipManager;
namespace RacePass {
class RacePassLobbyTile;
}
class SpecialOfferTile;
class SpriteManager;
class SuspensionManager;
class TickersManager;
class Timer;
class UiPicture;
class UIManager;
class UiText;
class UiSprite;

enum class LobbyPageType : int32_t {
  Garage = 0,
  Home = 1,
  Seasons = 2,
  Career = 3,
  Hardcore = 4,
  Store = 5,
};
REFLECT_ENUM(LobbyPageType, Garage, Home, Seasons, Career, Hardcore, Store);

namespace LobbyPageHelper {
inline constexpr const char* GarageSpritePath = "EventTiles/Garage";
// The digits of a distance's name: "1" for DISTANCE_1, "<b>1</b>/4" for DISTANCE_1_4; a
// length in feet is its number with the unit, "<b>85</b> ft" for DISTANCE_85FT.
std::string GetDistance(wire::Distance distance);
// The same with the mile after a mile's fraction, "<b>1</b>/4 mile"; feet and DISTANCE_0 as
// GetDistance gives them.
std::string GetDistanceWithUnit(wire::Distance distance);
// Left, right, top, bottom.
glm::vec4 GetDistanceBackgroundPadding(float left);
Ptr<UiSprite> LoadGarageSprite();
// Puts the active profile's current car on the tile's emblem: its garage picture (with
// `garageButton`, once the garage has drawn it) or its thumbnail. The tile keeps its own
// emblem when no picture of the car exists.
void ShowCurrentCar(LobbyTile* tile, bool garageButton);
// The goods of the shop's "free" tab that can be taken now; 0 without such a tab.
int CountToWatchOffers(Settings* settings);
// When a free good can be taken again: its next video's time, or the end of the cooldown it
// waits out after it was taken (a good given once a day), whichever is later.
int64_t NextFreeTime(const ShopScrollManager& shop, const wire::PurchaseGood& good);
}  // namespace LobbyPageHelper

// One page; its place among the lobby's pages is its position.
class LobbyPage : public Component {
  REFLECTED;

 public:
  // The garage tiles whose lock the profile remembers.
  enum class TileType : int32_t {
    Market = 0,
    Storage = 1,
    Upgrades = 2,
    CarDealer = 3,
    Team = 4,
    MyCars = 5,
    Customization = 6
  };

  LobbyPageType pageType = LobbyPageType::Home;
  std::string tileTemplate = "lobby/lobby_tile";  // code-built tiles are copies of this
  Ref<SceneObject> tilesLayoutTransform;          // where code-built tiles and columns go
  Ref<SceneObject> pageButtonNewMarkGO;           // the badge on the page's navigation button
  Ref<UiText> pageButtonNewMarkLabel;
  Ref<LobbyCrewPanel> crewPanel;
  // The template's feature tiles, found at initialisation and updated with the page.
  std::vector<Ref<LobbyFeatureTile>> lobbyTiles;

  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  Inject<::SuspensionManager> suspensionManager{this};

  LobbyPageType PageType() const { return pageType; }
  void InitPage();
  void UpdatePage();
  void UpdateCrew();
  void OnLobbyPageDestroyed();
  EventTile* GetEventTile(wire::EventType type) const;
  void UpdatePageNotificationCount();
  void SetPageMark(bool on);
  void OnMyCarsBtn();
  virtual int CountNotification();
  const std::vector<Ref<LobbyTile>>& Tiles() const { return tiles_; }
  const std::vector<Ref<EventTile>>& EventTiles() const { return eventTiles_; }

 protected:
  virtual void InitPageInternal() {}
  virtual void UpdatePageInternal() {}
  virtual void OnLobbyPageDestroyedInternal() {}

  SceneObject* CreateVerticalSublayout(SceneObject* parent, float spacing, float leftPadding = 0);
  SceneObject* CreateHorizontalSublayout(SceneObject* parent, float spacing, float leftPadding = 0);
  // A sublayout named after its kind, numbered after the first so that every tile has a path of
  // its own.
  SceneObject* CreateSublayout(SceneObject* parent, bool vertical, float spacing,
                               float leftPadding);
  LobbyTile* InstantiateTile(LobbyTileType type, glm::vec2 size, SceneObject* parent,
                             const std::string& name);
  void InitLobbyTile(LobbyTile* tile, glm::vec2 size, const LobbyTileType* type);
  LobbyTile* CreateLobbyDesktopTile(LobbyTileType type, SceneObject* parent, bool isNew,
                                    bool isLocked, const Ptr<UiSprite>& background,
                                    const std::string& title, glm::vec2 size, float fontSize,
                                    Callback<> pressed, Callback<> lockedPressed,
                                    const std::string& name);
  LobbyTile* CreateAndInitEventTile(LobbyTileType type, glm::vec2 size, wire::EventType eventType,
                                    SceneObject* parent, const std::string& suffix, int index,
                                    float fontSize);
  // Event tiles placed in the template: initialised and registered.
  void InitTemplateEventTiles();
  void UpdateEventTiles();
  void InitFeatureTiles();
  void UpdateFeatureTiles();
  // Places the tiles of every sublayout made, the lower ones shifted along the lean.
  void ArrangeSublayouts();
  Ptr<CrossSessionData> Cross() const;

  std::vector<Ref<EventTile>> eventTiles_;

 private:
  struct Sublayout {
    Ref<SceneObject> object;
    bool vertical;
    float spacing, leftPadding;
  };
  std::vector<Sublayout> sublayouts_;
  std::vector<Ref<LobbyTile>> tiles_;
  bool initialised_ = false;
  bool leavingForGarage_ = false;  // a second press while the garage loads would load it again
};

// A page with event tiles: those of its template are initialised with it.
class LobbyPageWithEvents : public LobbyPage {
  REFLECTED;

 protected:
  void InitPageInternal() override { InitTemplateEventTiles(); }
};

// The hub: the garage, car series and career tiles, with the template's feature tiles.
class LobbyPageHome : public LobbyPageWithEvents {
  REFLECTED;

 public:
  static constexpr glm::vec2 GarageAndCarSeriesTileSize{530, 260};
  static constexpr glm::vec2 CareerTileSize{540, 550};
  static constexpr float VerticalLayoutSpacing = 29;
  static constexpr float CareerLabelFontSize = 70;

  Ref<LobbyFreeRewardTile> freeRewardTile;
  Ref<LobbyTile> onlineTile, eventsTile;  // the hub's ways to the event pages
  // The ad quest's button in the lobby's navigation: its countdown to the next day, its
  // picture and its mark. Found under the lobby screen's "Navigation/Button-AdQuest" (its
  // "Timer", "Icon" and "QuestMark") when the template sets none; a missing part is left alone.
  Ref<SceneObject> adQuestTimerRoot;
  Ref<Timer> nextAdQuestTimer;
  Ref<UiPicture> adQuestButtonImage;
  Ref<SceneObject> adQuestNotificationGO;
  std::string availableAdQuestSprite = "play-circle";
  std::string unavailableAdQuestSprite = "timer-sand";

  int CountNotification() override;
  int CountUnlockedEvents();
  void RefreshCarSeriesRecommendation();
  // Today's quest video already collected: the countdown to the server's next midnight, the
  // waiting picture and no mark; else the play picture and the mark.
  void RefreshAdQuestButton();
  bool IsCurrentRewardCollected(int32_t day);

 protected:
  void InitPageInternal() override;
  void UpdatePageInternal() override;

 private:
  void FindAdQuestButton();

  Ref<LobbyTile> carSeriesLobbyTile_;
  Ref<LobbyTile> garageTile_;
};

// A hub laid out in its template: the template's event tiles, two tiles that lead to the
// seasons and the career event pages, and the career stage counter (each may be left out).
class LobbyPageRace : public LobbyPageWithEvents {
  REFLECTED;

 public:
  Ref<LobbyTile> onlineTile, eventsTile;
  Ref<LobbyCareerStageCounter> careerStageCounter;

 protected:
  void InitPageInternal() override;
  void UpdatePageInternal() override;
};

// Seasons, team tournament, rumble and real-time bets.
class LobbyPageSeasons : public LobbyPageWithEvents {
  REFLECTED;

 public:
  static constexpr glm::vec2 SeasonsTileSize{661, 260};
  static constexpr glm::vec2 TeamEventsTileSize{444, 550};
  static constexpr glm::vec2 RumbleAndLiveTileSize{541, 260};
  static constexpr float VerticalLayoutSpacing = 28;

  Ref<LobbySeasonLeaderboardTile> seasonLeaderboardTile;

 protected:
  void InitPageInternal() override;
  void UpdatePageInternal() override;
};

// Direct shortcuts: the three stages of the drift tutorial and three shop screens.
class LobbyPageHardcore : public LobbyPageWithEvents {
  REFLECTED;

 public:
  // Room for a focused tile's ring and glow between a stage and the shortcut below it.
  static constexpr float VerticalLayoutSpacing = 32;

 protected:
  void InitPageInternal() override;
  void UpdatePageInternal() override;
};

// Underground, car introduction, the short-term leaderboard and four box tiles.
class LobbyPageCareer : public LobbyPageWithEvents {
  REFLECTED;

 public:
  static constexpr glm::vec2 UndergroundTileSize{446, 552};
  static constexpr glm::vec2 ChallengeAndWeeklyTileSize{653, 262};
  static constexpr glm::vec2 BoxTileSize{257, 262};
  static constexpr float VerticalLayoutSpacing = 28;
  static constexpr float FontSizeForSmallTiles = 25;

 protected:
  void InitPageInternal() override;
  void UpdatePageInternal() override;
};

// The garage: its template's tiles, with the upgrades and mechanic tiles that unlock by progress.
class LobbyPageGarage : public LobbyPage {
  REFLECTED;

 public:
  Inject<::TickersManager> tickersManager{this};
  Inject<::SpriteManager> spriteManager{this};
  Inject<::VipManager> vipManager{this};
  Ref<LobbyTile> upgradesTile, mechanicTile, carDealerTile, marketTile, storageTile;
  // One place, two tiles: the VIP club's while the club runs, the settings' otherwise.
  Ref<SceneObject> vipTile, settingsTile;
  // Locked with the atelier's logo while the current car's atelier forbids styling it; a press
  // then says so instead of opening the styling.
  Ref<LobbyTile> customizationTile;

  int CountNotification() override { return blueprints_; }
  LobbyTile* UpgradesTile() const { return upgradesTile.get(); }

 protected:
  void InitPageInternal() override;
  void UpdatePageInternal() override;

 private:
  void SaveLockedTiles();
  void LockTilesByProgress();
  void CheckBrokenCar();
  void CheckVipClub();
  void CheckMarketLock();
  bool CurrentCarBroken() const;
  bool CurrentCarAtelierLocked() const;
  std::optional<wire::TuningAtelier> CurrentCarAtelier() const;
  void CheckAtelierLock();
  void UpdateCounters();
  void UnlockCheck(LobbyTile* tile, TileType id, wire::UnlockableContent content);
  void OnUpgradesPressed();
  void OnUpgradesLockedPressed();
  void OnMechanicLockedPressed();
  bool HasLockedTile(TileType id);
  int blueprints_ = 0;
};

// The store: offers, the car dealer, the fortune wheel and the gifts.
class LobbyPageStore : public LobbyPage {
  REFLECTED;

 public:
  Ref<LobbyTile> storeTile, carDealerTile, fortuneWheelTile, freeGiftTile, dailyGiftTile;
  Ref<SpecialOfferTile> offerBanners;  // the offer tile's banners
  Ref<RacePass::RacePassLobbyTile> racePassTile;
  LobbyTile* StoreTile() const { return storeTile.get(); }
  // The free gifts' and the ad quest's marks, and the badge that counts the marked tiles: the
  // lobby keeps them true while another page is shown (a free good taken from the hub).
  void RefreshMarks();
  // "{0}D {1}H", "{0}H {1}M" or the take-it text, to the next midnight of the server's clock.
  static std::string DailyGiftTimeLabel(int64_t nowSeconds);

 protected:
  void InitPageInternal() override;
  void UpdatePageInternal() override;

 private:
  bool bannersSetUp_ = false;  // the set-up turned the first banner: its update turns none
};
