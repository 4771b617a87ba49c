// The season screen of one track (drag or drift): a strip of stage tiles with the last finished
// stage and the season points it brought, the running stage (or the qualification) with its
// restrictions, distance, weather, countdown and race button, and the coming stages with their
// restrictions and the countdown to their start; a random tip and the track's tickets.
//
// Lifetime: opened by `SeasonManager::OpenLeagueTournamentScreen` once the season status has
// been asked for, which calls `Init`. A countdown that runs out closes the screen (or, outside
// it, loads the lobby): the season is asked for again the next time. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class EventRestrictions;
class EventTicketsController;
class EventTicketsManager;
class GameEventManager;
class SeasonManager;
class SeasonStageHeaderController;
class SeasonStageLeaderboardPage;
class SpriteManager;
class Timer;
class UIAssetManager;
class UiButton;
class UiPicture;
class UiText;

// One kind of restriction in a stage tile: its block and the marks of whether the current car
// passes. The three kinds below add what the block shows of what the stage asks.
class LTRestrictionEntry : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> passedGO, nonPassedGO;

  void SetShown(bool shown);
  void SetPassed(bool restricted, bool passed);
  // The copies made from the kind's template, in order.
  const std::vector<Ref<SceneObject>>& Items() const { return items_; }

 protected:
  // A shown copy of the template beside it; the copies go with ClearItems.
  SceneObject* AddCopy(SceneObject* templ);
  void ClearItems();

 private:
  std::vector<Ref<SceneObject>> items_;
};

// A restriction told in one line of text: engine, brand, rank, weight, power, tuning atelier.
class SimpleRestriction : public LTRestrictionEntry {
  REFLECTED;

 public:
  Ref<UiText> label;
  void SetText(const std::string& text);
};

// A restriction shown as pictures, one a country or class asked for, each a copy of `picture`.
class IconRestriction : public LTRestrictionEntry {
  REFLECTED;

 public:
  Ref<UiPicture> picture;
  // The previous pictures go.
  void ClearIcons() { ClearItems(); }
  UiPicture* AddIcon();
};

// One model a stage asks for: its brand and its model name.
class BrandModelEntry : public Component {
  REFLECTED;

 public:
  Ref<UiText> brandLabel, modelLabel;
};

// The models a stage asks for, one entry each, made from `entry`.
class BrandModelRestriction : public LTRestrictionEntry {
  REFLECTED;

 public:
  Ref<BrandModelEntry> entry;
  void ClearEntries() { ClearItems(); }
  BrandModelEntry* AddEntry();
};

class LTStageRestrictions : public Component {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};
  Inject<SpriteManager> spriteManager{this};
  Inject<::Settings> settings{this};

  Ref<SceneObject> _restrictionsContent;
  Ref<SimpleRestriction> engineRestriction, brandRestriction, potentialRankRestriction,
      weightRestriction, powerRestriction, tuningAtelieRestriction;
  Ref<BrandModelRestriction> brandModelRestriction;
  Ref<IconRestriction> countryRestriction, carClassRestriction;

  void Init(const EventRestrictions& restrictions);
  void UpdateRestrictionsPassed(const EventRestrictions& restrictions);
};

class BaseLTStageTile : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<::SeasonManager> seasonManager{this};

  Ref<UiText> title;
  Ref<UiPicture> background;

  virtual void Init(const Ptr<wire::SeasonStageInfo>& stage);
  virtual void SetTimer() {}
  std::string Title() const;
  const Ptr<wire::SeasonStageInfo>& StageInfo() const { return stageInfo_; }

 protected:
  Ptr<wire::SeasonStageInfo> stageInfo_;
};

class FinishedLTStageTile : public BaseLTStageTile {
  REFLECTED;

 public:
  Ref<UiText> rewardLabel;
  void Init(const Ptr<wire::SeasonStageInfo>& stage) override;
};

class NonFinishedLTStageTile : public BaseLTStageTile {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Ref<LTStageRestrictions> stageRestrictions;
  Ref<Timer> timer;
  Ref<UiPicture> distanceImage;

  void Init(const Ptr<wire::SeasonStageInfo>& stage) override;
  void SetTimer() override;
  void UpdateRestrictions();
  const Ptr<::EventRestrictions>& Restrictions() const { return eventRestrictions_; }

 protected:
  // The countdown ran out: the season is asked for again when the screen is next opened.
  void OnStageFinished();
  Ptr<::EventRestrictions> eventRestrictions_;
};

class ActiveLTStageTile : public NonFinishedLTStageTile {
  REFLECTED;

 public:
  Inject<::GameEventManager> gameEventManager{this};
  Ref<SceneObject> rainImage, raceTimeGo;
  Ref<UiText> driftRaceTime;
  Ref<UiButton> raceButton;

  // The running stage of the track; a drift stage shows its race time instead of a distance.
  void InitActive(const Ptr<wire::SeasonStageInfo>& stage, bool isDrift);
  void SetTimer() override;
  void OnClick();
  bool IsDrift() const { return isDriftMode_; }

 private:
  bool isDriftMode_ = false;
};

class LeagueTournamentScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<EventTicketsManager> eventTicketsManager{this};
  Inject<::SeasonManager> seasonManager{this};

  Ref<SceneObject> stagesRoot, leaderboardRoot, leaderboardButtonRoot;
  Ref<UiButton> leaderboardButton, backButton;
  Ref<ActiveLTStageTile> activeTileTemplate;
  Ref<FinishedLTStageTile> finishedTileTemplate;
  Ref<NonFinishedLTStageTile> upcomingTileTemplate;
  Ref<SceneObject> tilesRoot;
  Ref<UiText> activeStageNameLabel, tipLabel;
  std::vector<std::string> tips;  // text keys
  Ref<EventTicketsController> eventsTicketsController;
  Ref<SeasonStageHeaderController> headerController;
  // The stage group's standings, shown instead of the tiles.
  Ref<SeasonStageLeaderboardPage> leaderboardPage;

  void Init(bool isDrift);
  void CloseSeasonScreen();
  void OnBackPressed() override;
  void OpenLeaderboard();

  bool IsDrift() const { return isDriftMode_; }
  ActiveLTStageTile* ActiveTile() const { return activaStageTile_.get(); }
  // The width, at most `width`, at which the label's text wraps evenly: a text of one line
  // keeps `width`; a longer one the narrowest width that needs no more lines than `width`.
  static float EvenWrapWidth(UiText& label, float width);
  const std::vector<Ref<BaseLTStageTile>>& Tiles() const { return tiles_; }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  // The keys start on the running stage's race button and reach the footer and the top bar
  // from it, which lie too far to its side for the nearest-control rule.
  void LinkKeys();
  SceneObject* TopBarBack() const;
  template <class T>
  T* AddTile(const Ref<T>& prototype);
  void InitTickets();
  void InitLeaderboard();
  // Back to the tiles, the header showing what the standings told of the player.
  void CloseLeaderboard();
  bool LeaderboardShown() const;

  Ptr<wire::Season> season_;
  bool isDriftMode_ = false;
  bool isClosing_ = false;
  bool pageSubscribed_ = false;
  Ref<ActiveLTStageTile> activaStageTile_;
  std::vector<Ref<BaseLTStageTile>> tiles_;
};
