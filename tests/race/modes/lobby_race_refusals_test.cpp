// The rating ladder and the car series race, their start or end refused by the server: the race
// is given up for the lobby, whose buttons work, and a refused end was asked for once.
#include "race/modes/car_series_race.h"
#include "race/modes/race_rating_ladder.h"

#include <functional>
#include <string>

#include "../race_scene_fixture.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_lobby_requests_manager.h"
#include "player/profile.h"
#include "ui/screens/scene_initializer.h"
#include "wire/CarSeriesRaceEndResponse.h"
#include "wire/CarSeriesRaceStartResponse.h"
#include "wire/RaceDetails.h"
#include "wire/RatingLadderRaceEndResponse.h"
#include "wire/RatingLadderStartResponse.h"

namespace {

// Offline answers, with the start or the end of either mode refused.
class Refusing : public OfflineLobbyRequestsManager {
 public:
  // The two flags apply to both modes alike, and the counters are shared between them, so one
  // object should serve one race if its counts are to be exact.
  bool refuseStart = false, refuseEnd = false;
  int starts = 0, ends = 0;

  void StartRaceRatingLadder(Callback<Ptr<wire::RatingLadderStartResponse>> onSuccess,
                             Callback<> onFailure) override {
    // Counted before the refusal is decided, here and in the other three overrides, so a refused
    // request is still seen as sent.
    ++starts;
    if (refuseStart) return onFailure.Fire();
    OfflineLobbyRequestsManager::StartRaceRatingLadder(onSuccess, onFailure);
  }
  void EndRaceRatingLadder(const std::string& token, const Ptr<wire::RaceDetails>& details,
                           bool cheat, Callback<Ptr<wire::RatingLadderRaceEndResponse>> onSuccess,
                           Callback<> onFailure) override {
    ++ends;
    if (refuseEnd) return onFailure.Fire();
    OfflineLobbyRequestsManager::EndRaceRatingLadder(token, details, cheat, onSuccess, onFailure);
  }
  void StartRaceCarSeries(Callback<Ptr<wire::CarSeriesRaceStartResponse>> onSuccess,
                          Callback<> onFailure) override {
    ++starts;
    if (refuseStart) return onFailure.Fire();
    OfflineLobbyRequestsManager::StartRaceCarSeries(onSuccess, onFailure);
  }
  void EndRaceCarSeries(const std::string& token, const Ptr<wire::RaceDetails>& details, bool cheat,
                        Callback<Ptr<wire::CarSeriesRaceEndResponse>> onSuccess,
                        Callback<> onFailure) override {
    ++ends;
    if (refuseEnd) return onFailure.Fire();
    OfflineLobbyRequestsManager::EndRaceCarSeries(token, details, cheat, onSuccess, onFailure);
  }
};

using LobbyRaceRefusalsTest = race::testing::OfflineRaceSceneTest;

// Runs four races, each mode once with its start refused and once with its end refused. A failed
// ASSERT ends the whole test, so later combinations are then not run, while a failed EXPECT lets
// the loop go on.
TEST_F(LobbyRaceRefusalsTest, ARefusedStartOrEndLeavesTheRaceForAWorkingLobby) {
  struct Mode {
    const char* name;
    // Loading is deferred to a call so that each pass gets its own race, made after that pass's
    // requests are installed. Returning the common base pointer lets one loop body drive both
    // modes.
    std::function<TwoCarRace*()> load;
  };
  const Mode modes[] = {
      {"rating ladder", [this]() -> TwoCarRace* { return LoadRace<RaceRatingLadder>(); }},
      {"car series", [this]() -> TwoCarRace* { return LoadRace<CarSeriesRace>(); }},
  };
  for (const Mode& mode : modes) {
    for (bool refuseStart : {true, false}) {
      // Names the combination in any failure message, for example "car series, end refused", as
      // the loop's checks share the same lines.
      SCOPED_TRACE(std::string(mode.name) + (refuseStart ? ", start refused" : ", end refused"));
      // A new object for each pass starts the counters at zero, which the exact counts at the end
      // of the pass rely on.
      auto requests = New<Refusing>();
      requests->refuseStart = refuseStart;
      // Exactly one of the two is refused: the end can be reached only if the start was answered.
      requests->refuseEnd = !refuseStart;
      DependencyInjector::ReplaceComponent<LobbyRequestsManager>(requests);
      TwoCarRace* race = mode.load();
      ASSERT_NE(race, nullptr);
      // With the start refused there is no race to drive, so that case goes straight to waiting
      // for the lobby.
      if (!refuseStart) {
        ASSERT_TRUE(UntilInControl(race));
        DriveByKeys(race, [&] { return race->LeftForLobby(); });
        EXPECT_FALSE(race->ResultShown());
      }
      ASSERT_TRUE(Until([&] {
        auto* lobby = Ui().GetScreen<LobbyScreen>();
        // A lobby that is shown but still has input locked does not satisfy the wait, which is how
        // working buttons are checked.
        return lobby && lobby->Shown() && Ui().IsInputEnabled();
      }));
      EXPECT_EQ(requests->starts, 1);
      // A refused start must send no end, giving 1 and 0; a refused end must not be retried,
      // giving 1 and 1.
      EXPECT_EQ(requests->ends, refuseStart ? 0 : 1);
    }
  }
}

}  // namespace
