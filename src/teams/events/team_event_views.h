#pragma once
// The team tournament's pieces inside its briefing: the icon of what the tournament asks for (a
// class band, or the brand of the one car model it takes) with the tournament's name, and its
// opponents, one card each with place, names, passed marks, logo and what a race pays.
//
//   briefing->teamEventInfo->Init(teamModel);   // rebuilds every card
//
// Cards are "000-Opponent" on, in the model's order, under the handler's `opponentsRoot`. They
// take the keys; the row they sit in scrolls to the card the keys are on. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class Settings;
class GameEventOpponentModel;
class GameTeamEventModel;
class RewardsView;
class TeamLogoApplier;
class UIManager;
class UiPicture;
class UiText;

class TeamEventIconHandler : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::CarAssetManager> carAssetManager{this};
  Ref<SceneObject> iconD, iconC, iconB, iconB1, iconAA1, iconRaceDC, iconRaceBB1, iconRaceAA1S,
      iconRaceS1, iconBrand;
  Ref<UiPicture> brandTexture;

  // No classes, or a car id above 0: the brand of that car when the catalogue has it.
  void Init(const std::string& eventName, const Ptr<List<Ptr<wire::CarClassTier>>>& classes,
            int32_t carId);
  void HideAll();
  void Activate(SceneObject* icon);
  // The icon shown; null for none.
  SceneObject* Shown() const;
  // Upper case, every blank doubled.
  static std::string SpacedUpper(const std::string& text);

 protected:
  // Each band's icon shows the classes of its band.
  void Awake() override;

 private:
  SceneObject* Band(size_t level) const;
  void Show(const Ptr<List<Ptr<wire::CarClassTier>>>& classes, int32_t carId);
  std::string eventName_;
};

class TeamEventOpponentView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> passedLose, passedWin;
  Ref<UiText> positionLabel, teamNameLabel, nameLabel;
  Ref<TeamLogoApplier> teamLogo;
  Ref<RewardsView> rewardsView;

  void Init(const std::string& objectName, const Ptr<GameEventOpponentModel>& opponent,
            Callback<> onClick);
  void OnClick();

 private:
  Callback<> onClick_;
};

class TeamEventInfoHandler : public Component {
  REFLECTED;

 public:
  Inject<::UIManager> uiManager{this};
  Ref<SceneObject> objectEventInfo, opponentTemplate, opponentsRoot;
  Ref<TeamEventIconHandler> iconHandler;

  void Init(const GameTeamEventModel& model);
  void Clear();
  void OnClick() {}
  const std::vector<Ref<SceneObject>>& OpponentsList() const { return opponents_; }
  void Update() override;

 protected:
  void Awake() override;

 private:
  // A card the keys land on turns whole into the row's view, with the middles of its
  // neighbours, so that the next arrow reaches the card beside it.
  void KeepKeysInView();

  std::vector<Ref<SceneObject>> opponents_;
  Ref<SceneObject> keptInView_;
};
