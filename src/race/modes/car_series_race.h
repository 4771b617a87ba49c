#pragma once

// A car-series race: race `currentRaceNr` of the current series of the current set. The start
// request gives the token and the opponent, the end request sends the player's run, and the
// answer's race number moves the series on. Afterwards the series prize (when the series is
// complete) and the car-series screen follow; its back button leads to the lobby. A failed
// request leaves for the lobby.
//
// Lifetime: the root component of a race scene loaded with this mode.

#include "race/modes/two_car_race.h"

#include <cstdint>

class LobbyRequestsManager;
namespace wire {
class CarSeries;
class CarSeriesData;
class CarSeriesRace;
class CarSeriesRaceStartResponse;
class CarSeriesRaceEndResponse;
}  // namespace wire

class CarSeriesRace : public TwoCarRace {
  REFLECTED;

 public:
  Inject<LobbyRequestsManager> requestsManager{this};
  Ptr<wire::CarSeriesData> carSeriesData;
  Ptr<wire::CarSeries> currentSerie;

  // The series being raced: entry `currentSerie` of the current set; null when there is none.
  static Ptr<wire::CarSeries> CurrentSerie(const Ptr<wire::CarSeriesData>& data);

  void SceneInitialized() override;
  wire::Distance GetDistance() const override;
  std::string GetOpponentName() const override;
  void InitRace() override;
  void StartRace() override;
  void WaitAndReportRaceEnd(float time) override;
  void SendEndRace() override;
  void OpenResultView() override;
  // The race's prizes; a closed prize box opens after them only while the series goes on (the
  // series prize comes after the race).
  void ShowPrizes(Callback<> onShown) override;
  void ProcessAfterRace() override;
  virtual void OnStartSucces(const Ptr<wire::CarSeriesRaceStartResponse>& response);
  // The car-series screen's back button after a race: to the lobby. The race scene is gone
  // by then, so it needs only the screens.
  static void OnCarSeriesClose(UIManager& ui);

  // The race number of the series before the end answer came.
  int32_t PreviousRaceNum = 0;

 protected:
  bool ReportsRaceEnd() const override { return true; }

 private:
  void OnEndSuccess(const Ptr<wire::CarSeriesRaceEndResponse>& response);
  [[nodiscard]] Routine LeaveRace();
  Ptr<wire::CarSeriesRace> CurrentRace() const;

  bool leaving_ = false;
};
