// Sends the lobby sync and keeps the number of players online up to date; can take one
// lobby-sync answer ahead of time (a new player's pre-sync) and hand it to the next caller.
// Failure callbacks take no arguments: a caller learns that the exchange failed, not why.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/Distance.h"
#include "wire/wire_fwd.h"

class CarSeriesManager;
class Client;
class Settings;

class LobbyRequestsManager : public Object {
  REFLECTED;

 public:
  LobbyRequestsManager();
  ~LobbyRequestsManager() override;

  Event<> OnOnlinePlayersCountChange;
  Event<> OnLobbySync;
  float OfflineModTimeForTests = 0;

  virtual void LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess, Callback<> onFailure);
  // The career race's start and end. A rent car id below 0 means none; the end request
  // carries the race details when given, and the two flags only when they are set.
  virtual void StartRaceCareer(int32_t rentCarId,
                               Callback<Ptr<wire::CareerRaceStartResponse>> onSuccess,
                               Callback<> onFailure);
  virtual void EndRaceCareer(const std::string& token, const Ptr<wire::RaceDetails>& raceDetails,
                             bool cheatWin, bool disqualified, int32_t rentCarId,
                             Callback<Ptr<wire::CareerRaceEndResponse>> onSuccess,
                             Callback<> onFailure);
  // The rating ladder's start at the last ladder distance, and its end.
  virtual void StartRaceRatingLadder(Callback<Ptr<wire::RatingLadderStartResponse>> onSuccess,
                                     Callback<> onFailure);
  virtual void EndRaceRatingLadder(const std::string& token,
                                   const Ptr<wire::RaceDetails>& raceDetails, bool cheatWin,
                                   Callback<Ptr<wire::RatingLadderRaceEndResponse>> onSuccess,
                                   Callback<> onFailure);
  // The car-series race of the current series and set, and its end.
  virtual void StartRaceCarSeries(Callback<Ptr<wire::CarSeriesRaceStartResponse>> onSuccess,
                                  Callback<> onFailure);
  virtual void EndRaceCarSeries(const std::string& token, const Ptr<wire::RaceDetails>& raceDetails,
                                bool cheatWin,
                                Callback<Ptr<wire::CarSeriesRaceEndResponse>> onSuccess,
                                Callback<> onFailure);
  // The league tournament's race, drag or drift (`drift` is always sent), and its end: a drag
  // race passes its race details, a drift race its drift details.
  virtual void StartRaceLeagueTournament(bool isDrift,
                                         Callback<Ptr<wire::SeasonRaceStartResponse>> onSuccess,
                                         Callback<> onFailure);
  virtual void EndRaceLeagueTournament(const std::string& token,
                                       const Ptr<wire::RaceDetails>& raceDetails,
                                       const Ptr<wire::DriftRaceDetails>& driftRaceDetails,
                                       bool cheatWin,
                                       Callback<Ptr<wire::SeasonRaceEndResponse>> onSuccess,
                                       Callback<> onFailure);

  // The rating-ladder distance the player chose last, kept per profile; a mile without one.
  wire::Distance LastRatingLadderDistance() const;

  void LobbyPreSync();
  // The next LobbySync answers with `answer` at once, without a request (none: it sends one).
  void KeepForNextSync(Ptr<wire::LobbySyncResponse> answer);
  Ptr<wire::EventsVersions> BuildEventsVersions() const;

  Inject<Settings> settings{this};
  Inject<Client> client{this};
  Inject<CarSeriesManager> carSeriesManager{this};

 private:
  void OnLobbyResponseSync(const Ptr<wire::LobbySyncResponse>& response,
                           const Callback<Ptr<wire::LobbySyncResponse>>& onSuccess);

  Ptr<wire::LobbySyncResponse> cacheResponse_;
};
