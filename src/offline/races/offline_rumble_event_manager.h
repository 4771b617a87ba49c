// The rumble service of offline mode: entering, polling, leaving and ending a rumble race are
// answered at once from presets that the scenarios may set, and an error mode makes every
// answer fail with the error they chose. Each request hands out the same preset record until
// the next preset replaces it. Main thread only.
#pragma once

#include <exception>
#include <optional>
#include <vector>

#include "events/rumble_event_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "offline/shop/offline_shop_builders.h"
#include "wire/ResponseError.h"
#include "wire/RumbleState.h"

class OfflineRumbleEventManager : public RumbleEventManager {
  REFLECTED;

 public:
  enum class PrizeType : int32_t {
    Funds = 0,
    PremiumFunds = 1,
    Consumables = 2,
    PrizeBoxes = 3,
    WildCards = 4
  };

  OfflineRumbleEventManager();
  ~OfflineRumbleEventManager() override;

  void SendEnterRumbleRequest(const Ptr<wire::Rumble>& rumble,
                              Callback<Ptr<wire::RumbleEnterResponse>> onSuccess,
                              Callback<> onFailure) override;
  void SendRumbleStatusRequest(int32_t emoticonId,
                               Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
                               Callback<std::exception_ptr> onFailure) override;
  void SendRumbleStatusRequest(int32_t emoticonId,
                               Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
                               Client::FailureHandler failureHandler) override;
  void SendRumbleLeaveRequest(Callback<Ptr<wire::RumbleLeaveResponse>> onSuccess,
                              Callback<> onFailure) override;
  void SendRaceEndRequest(const Ptr<wire::RaceDetails>& details,
                          Callback<Ptr<wire::RumbleRaceEndResponse>> onSuccess,
                          Callback<std::exception_ptr> onFailure) override;

  // Presets and builders of the scenarios.
  void SetEnterRumblerResponse(std::optional<bool> quest = std::nullopt,
                               std::optional<int32_t> currentProgress = std::nullopt,
                               std::optional<int32_t> maxProgress = std::nullopt);
  void SetRumbleStatusResponse(wire::RumbleState state,
                               std::optional<int32_t> countdown = std::nullopt,
                               Ptr<wire::RumbleLeaderboard> leaderboard = nullptr,
                               bool questReward = false);
  void SetResponseError(wire::ResponseError error);
  void ClearResponseError();
  Ptr<wire::RumbleQuest> CreateRumbleQuest(const std::vector<PrizeType>& kinds);
  // The player first, then `opponents` test racers; the first two opponents share the bank.
  Ptr<wire::RumbleLeaderboard> CreateRumblerLeaderboard(int32_t opponents,
                                                        Ptr<wire::Price> bankShare = nullptr);
  Ptr<wire::Prize> CreatePrize(const std::vector<PrizeType>& kinds);
  // One set of two rumbles: id 1 for 99 premium currency and id 2 for 999 funds, ten racers
  // each; the automation puts it on the session to open the rumble event.
  Ptr<wire::RumbleSets> CreateRumblerSet();
  static Ptr<wire::Rumble> CreateRumble(const Ptr<wire::Price>& price, int32_t id,
                                        int32_t maxParticipants);
  // Places 0 to 2 sharing 50, 40 and 30 per cent of the bank, with no prize.
  static Ptr<List<Ptr<wire::PlacePrize>>> CreateRumblerPlaces();

  // In a game played offline the rumble keeps time as a server would: the field fills for
  // `kPlayWaitSeconds` after entering, then the race starts, and the rumble completes
  // `kPlayWaitSeconds` after the player's race ends. Entering takes the fee from the player's
  // balance (an entry he cannot pay fails and changes nothing); the field is the rumble's
  // racers under their own names and cars, who race times close to the player's once his race
  // is in; leaving before the start gives the fee back, and a leave once the race has started
  // answers that it started; the standings rank everyone by time, and at the end the places
  // with a prize share the bank, the player's share going onto his balance. Each entry carries
  // the rumble quest at the progress of this run, and the completed answer carries it one
  // rumble further (never past its end). Without it the presets answer unchanged.
  void PlayOnTheClock() { playOnTheClock_ = true; }
  static constexpr int64_t kPlayWaitSeconds = 10;
  // A rival's time is the player's times a factor within this much either way.
  static constexpr float kPlayRivalSpread = 0.06f;

  const Ptr<wire::RumbleEnterResponse>& EnterPreset() const { return rumbleEnterResponse_; }
  const Ptr<wire::RumbleStatusResponse>& StatusPreset() const { return rumbleStatusResponse_; }

  Inject<OfflineWorld> world{this};
  Inject<OfflineShopBuilders> shopBuilders{this};
  Inject<OfflineRaceBuilders> raceBuilders{this};

 private:
  std::exception_ptr Failure() const;

  Ptr<wire::RumbleEnterResponse> rumbleEnterResponse_;
  Ptr<wire::RumbleStatusResponse> rumbleStatusResponse_;
  bool shouldReturnError_ = false;
  // The played clock: when the player entered and when his race ended (0: not yet).
  bool playOnTheClock_ = false;
  int64_t enteredAt_ = 0, raceEndedAt_ = 0;
  // The rumble entered on the clock, its field, and whether its end has been paid.
  Ptr<wire::Rumble> played_;
  Ptr<wire::RumbleLeaderboard> playedField_;
  bool playedPaid_ = false;
  // The rumbles raced to their end on the clock this run: the quest's progress.
  int32_t playedProgress_ = 0;
  void UpdatePlayedStatus();
  bool ChargePlayedEntry(const wire::Rumble& rumble);
  // A rumble left before its start: the fee goes back onto the balance and the entry is gone.
  void ReturnPlayedEntry();
  Ptr<wire::RumbleLeaderboard> CreatePlayedField(const wire::Rumble& rumble);
  void RecordPlayedRace(const wire::RaceDetails* details);
  void PayPlayedShares();
  Ptr<wire::RumbleQuest> PlayedQuest();
  wire::ResponseError error_{};
};
