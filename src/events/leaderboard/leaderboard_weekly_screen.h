// The weekly (short-term) tournament's standings: the top hundred and, for a player further
// down, an empty row and the seven places around him. Every row shows the racer's car, the time
// behind the leader and the colour of the prize range its place falls into; the header shows the
// event's name, the number of racers and the countdown, at whose end the events reload and the
// screen closes. The prizes button shows the event's place prizes.
//
//   auto* board = uiManager->Open<LeaderboardWeeklyScreen>();
//   board->Init(model, event);   // right after opening
//
// A failed load closes the screen. Main thread only.
#pragma once

#include <cstdint>

#include "events/leaderboard/common_leaderboard_screen.h"
#include "net/async_client.h"

class CarAssetManager;
class GameShortTermEventModel;
class LeaderboardWeeklyPrizes;
class UiButton;
class UiText;
class VipManager;

class LeaderboardWeeklyScreen : public CommonLeaderboardScreen {
  REFLECTED;

 public:
  static constexpr const char* PlayersCountLocKey = "lblNumberOfParticipants";
  static constexpr int32_t LeaderboardSize = 100;

  Inject<VipManager> _vipManager{this};
  Inject<CarAssetManager> _carAssetManager{this};
  Ref<LeaderboardWeeklyPrizes> _weeklyPrizes;
  Ref<UiButton> _prizesButton;
  Ref<UiText> _playersCountLabel, _eventNameLabel;
  Ref<SceneObject> _loading;  // optional: shown until the rows are in

  void Init(const Ptr<GameEventModel>& model, const Ptr<::GameEvent>& event);
  void OnPrizesPressed();
  // Back closes the prizes panel first, then the standings.
  void OnBackPressed() override;

  Ptr<List<Ptr<wire::LeaderboardEntry>>> PlayerEntries() const;
  bool Loading() const { return _loadingState; }

  // The prize range colour of a place: the colour of the first listed prize reaching it
  // (transparent when that prize has none), transparent beyond the last, white for colour 0.
  static UiColor RewardColor(const Ptr<List<Ptr<wire::PlacePrize>>>& prizes, int32_t rank);

 protected:
  void OnTimerEnded() override;

 private:
  void OnTop(Ptr<wire::ShortTermLeaderboardResponse> response);
  void OnNearPlayer(Ptr<wire::ShortTermLeaderboardResponse> response);
  void Fill();
  void CreateRow(const Ptr<wire::LeaderboardEntry>& entry);
  void CreateEmptyRow();
  void Fail(Failure);

  Ptr<GameShortTermEventModel> _shortTermModel;
  Ptr<wire::ShortTermLeaderboardResponse> _shortTermTopResponse, _shortTermPlayerResponse;
  bool _loadingState = false;
};
