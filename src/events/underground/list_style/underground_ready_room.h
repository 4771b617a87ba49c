// The list-style underground ready room: the stage strip (raced, current and ahead, each with
// its cash and prize card), the distance, the races and attempts left, and the four opponents
// prepared for the stage. Picking an opponent records it on the event and leads to the boosters
// screen; without a pick, with a blown engine or with a stale prepare the race is refused.
//
// The four games and the attempts left that each event showed last are kept for the program's
// life (`cachedOpponents`): a card whose opponent the server replaced since falls out with the
// old opponent and comes back with the new one, and the attempts markers count down from the
// value of the last showing. Both animations play when the room is shown. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "events/restrictions/underground_challenge_rules.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class GameEvent;
class GameEventManager;
class QorAnimationUCReadyRoomAttempts;
class QorAnimationUCReadyRoomOpponents;
class TickersManager;
class UiPicture;
class UiText;
class UndergroundListCard;
class ViewDataUndergroundReadyRoom;
class ViewDataUndergroundStage;

// One stage of the strip: its pin with the stage's number, its cash and its prize card.
class UndergroundListStage : public Component {
  REFLECTED;

 public:
  enum class Look { Completed, Current, Ahead };
  Ref<UiText> number, prize;
  Ref<UiPicture> card;
  Ref<SceneObject> pin, done;

  void Show(const ViewDataUndergroundStage& stage, Look look);
};

class VMUndergroundReadyRoom : public ViewModelWithContextAbstract {
  REFLECTED;

 public:
  using GameEventCache = UndergroundChallengeRules::GameEventCache;
  static constexpr const char* ChooseRivalKey = "labelUCChooseRival";
  static constexpr const char* SyncLostMessageKey = "SYNCHRONIZATION_LOST";
  static constexpr int Opponents = 4;

  Inject<CarAssetManager> carAssetManager{this};
  Inject<GameEventManager> gameEventManager{this};
  Inject<TickersManager> tickersManager{this};

  // Set from the template.
  Ref<QorAnimationUCReadyRoomOpponents> opponentsAnimation;
  Ref<QorAnimationUCReadyRoomAttempts> attemptsAnimation;
  Ref<UndergroundListCard> opponent1, opponent2, opponent3, opponent4;
  Ref<SceneObject> stageList, attempts;
  Ref<UiText> distanceLabel, racesLabel, attemptsLabel;
  std::string stagePrefab = "events/underground/Element-UndergroundListStage";

  // The replacement table of this family: games and attempts left per event, last shown.
  static GameEventCache& cachedOpponents() { return GameEventCache::ListStyle(); }

  ViewDataUndergroundReadyRoom* ContextReadyRoom() const;

  void OnOpponent1Clicked() { Pick(0); }
  void OnOpponent2Clicked() { Pick(1); }
  void OnOpponent3Clicked() { Pick(2); }
  void OnOpponent4Clicked() { Pick(3); }
  void OnRace();
  void OnBackPressed() override;

  // Builds the stage context of stage `index` from its prize; throws for a card colour without
  // a picture.
  static void SetUndergroundStage(ViewDataUndergroundStage& stage, int32_t index,
                                  const wire::Prize* prize);
  // Per card, whether the current game differs from the stored one.
  static std::array<bool, 4> CalcReplacedOpponents(const GameEvent& event,
                                                   const GameEventCache::Showing& cached);
  static void Cache(const GameEvent& event);

 protected:
  void OnStart() override;
  void OnShow() override;

 private:
  void Pick(int index);
  void SetAttempts(const GameEvent& event);
  void SetOpponents(const GameEvent& event);
  void SetOpponent(const wire::ShortOpponentGame* game, int index);
  void SetCurrentOpponents();
  void ShowStages();
  std::array<UndergroundListCard*, 4> Cards() const;
  Ptr<::GameEvent> CurrentEvent() const;
  void LeaveToBriefing();

  bool started_ = false;
};
