#pragma once

// The racers' half of the drag result screen: the player's and the opponent's cards, the
// new-record check, the winner marks (the winner's card goes first among its siblings, so a
// column layout puts it on top), the like button and the way to the detailed statistics.
// The result screen owns it and fills it once the race has ended.

#include "engine/runtime/component.h"
#include "wire/EventType.h"

class FullPlayerStatistics;
class FullStatistics;
class RaceResultOpponentInfo;
class RaceResultPlayerInfo;
class SceneObject;
class Texture2D;
class UiText;

class RaceResultPlayersView : public Component {
  REFLECTED;

 public:
  Ref<UiText> likeCount;
  Ref<SceneObject> likeButton, playerProfileButton, opponentProfileButton, moreInfoButton;
  Ref<RaceResultPlayerInfo> playerResultInfo;
  Ref<RaceResultOpponentInfo> opponentResultInfo;

  // The statistics stay with the race, which outlives the screen; the opponent's may be none.
  void Init(FullPlayerStatistics* playerStats, FullStatistics* opponentStats,
            wire::EventType eventType, bool carBoosters, bool finished, bool shouldCheckRecord);
  // Whether the run beat the old record by at least a millisecond, and by how much (seconds).
  static bool CheckNewRecord(const FullPlayerStatistics& stats, bool carBoosters,
                             float& difference);
  // Each given portrait goes to its card; a missing one leaves the card as it is.
  void SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent);
  // Likes the opponent's car; the counter shows the new count, a failure hides the button.
  void OnLikePressed();
  // The detailed statistics of both racers.
  void OpenMoreInfo();
  // The racer's short profile, or the hidden-profile ticker.
  void OnPlayerProfilePressed();
  void OnOpponentProfilePressed();

 private:
  void SetUpPlayerCard(const FullPlayerStatistics& player, const FullStatistics* opponent,
                       bool record, float recordDifference);
  void SetUpLikeButton();
  void MoveWinnerFirst();

  Ref<FullPlayerStatistics> playerStats_;
  Ref<FullStatistics> opponentStats_;
  wire::EventType eventType_ = wire::EventType::TRAINING;
  bool carBoosters_ = false, shouldCheckRecord_ = false;
  bool liked_ = false;
};
