#pragma once

// Per-racer statistics of a drag race, recorded in the race's fixed ticks: the launch, each
// shift and nitro shot, top speed, 0-60 and 0-100 mph, the time at each standard distance
// passed and wheel spin. The result screens and the player's race details read them.
//
// Times are seconds and -1 means "not yet"; speeds are in the unit shown to the player
// (km/h when metric, mph otherwise). Clocks count fixed steps, so the figures do not depend
// on the frame rate.

#include "car_scene/racing_car.h"
#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "race/results/race_rewards.h"
#include "race/results/statistics_utils.h"
#include "wire/Distance.h"
#include "wire/TeamLogo.h"

#include <string>

namespace wire {
class RaceAwards;
class RaceAwardResult;
class LeagueLevelRating;
class RealtimeBet;
}  // namespace wire

class PlayerCar;
class Profile;

enum class SwitchType { NEVERMIND = 0, NITRO = 1, GEAR = 2, START = 3 };
REFLECT_ENUM(SwitchType, NEVERMIND, NITRO, GEAR, START);

// One recorded event of a run.
class OpponentGameWrapper;

class SwitchData : public Object {
 public:
  SwitchData() = default;
  SwitchData(float time, float speed, int rpm, Grade grade);
  static Ptr<SwitchData> Start(int rpm, Grade grade);
  static Ptr<SwitchData> Gear(float relativePosition, float time, float speed, int rpm,
                              Grade grade);
  static Ptr<SwitchData> Nitro(float relativePosition, float lengthShare, float time, float speed,
                               int rpm);

  SwitchType Type = SwitchType::NEVERMIND;
  float RelativePosition = 0;  // 0..1 of the race distance
  float LengthPercents = 0;    // nitro: share of the distance driven with it, 0..1
  float Time = 0;              // s
  float Speed = 0;
  int Rpm = 0;
  ::Grade Grade = ::Grade::EARLY;
};

class SimpleStatistics : public Component {
  REFLECTED;

 public:
  void Init(RacingCar* car, std::string name);

  virtual void Reset();
  // The start of a run over `distance` metres.
  void CarStart(float distance);
  // The start with the launch graded against the optimal launch rpm and its window.
  virtual void CarStart(float distance, float rpm, float optimalLaunchRpm, float window);
  virtual void CarFinish(float time);
  // Seconds of race clock since the last reset.
  float GetCurrentTime() const;
  wire::Distance RaceDistance() const;

  float Time = -1;
  float BestTime = 0;
  float TopSpeed = -1;
  std::string PlayerName;
  Ptr<List<Ptr<SwitchData>>> SwitchDataList = New<List<Ptr<SwitchData>>>();
  RacingCarRef Car;
  float RaceDistanceInMeters = 0;

 protected:
  // A tick's nitro record: the start of a shot and, when it ends, its share of the distance.
  void RecordTick(float position);

  bool nitroOn_ = false;
  int lastGear_ = 1;
  int nitroIndex_ = 0;
  double startTime_ = 0;
  float nitroStartPos_ = 0;
};

class FullStatistics : public SimpleStatistics {
  REFLECTED;

 public:
  void Awake() override;
  void Reset() override;
  using SimpleStatistics::CarStart;
  void CarStart(float distance, float rpm, float optimalLaunchRpm, float window) override;
  void CarFinish(float time) override;
  // One fixed tick: `position` m from the start line, the grade of the last shift, the ticks
  // since the green light and whether the car has finished.
  virtual void UpdateStatistics(float position, Grade grade, int ticks, bool finished);

  // The recorded time at a standard distance; 0 when it was not passed.
  float GetDistanceTime(wire::Distance distance) const;
  void SetDistanceTime(wire::Distance distance, float time);
  // The time at a distance as shown: seconds with three decimals, or "labelNA" localized.
  std::string GetDistanceDataTimeString(wire::Distance distance) const;
  // The local player, from the active profile.
  // `playerCar` is the garage car the player races: the result card shows its picture, name,
  // class and rank, and the racer its league rating.
  void InitPlayer(RacingCar* car, const ::Profile* profile, Ptr<::PlayerCar> playerCar);
  // A recorded opponent: its names from the wrapper (a special appearance's own), the rest from
  // its opponent record.
  void InitOpponent(RacingCar* car, const OpponentGameWrapper& opponent);
  // The racer of a test drive in `playerCar`: no rating, team, clan or avatar frame.
  void InitTestDrive(RacingCar* car, Ptr<::PlayerCar> playerCar, std::string name);
  bool HasSpecialAppearance() const { return SpecialAppearance != 0; }

  // The raced car (the player's own, or the opponent's as the run names it); null when not known.
  std::string CarName() const;
  // The player's name for the car, else its model name.
  std::string VisualCarName() const;

  float ReactionTime = -1;
  // An opponent's team logo as its record carries it; null for the player, a test drive and an
  // opponent without a team.
  Ptr<wire::TeamLogo> TeamLogo;
  float ClanID = -1;
  Ptr<::PlayerCar> PlayerCar;
  float Time60 = -1;
  float Time100 = -1;
  // The time to 100 km/h, s, whatever the units; -1 until reached. Kept on this device only:
  // the server hears of the 60 and 100 mph times.
  float Time100Kmh = -1;
  Grade RaceStartGrade = Grade::EARLY;
  Ptr<Map<wire::Distance, Ptr<SwitchData>>> DistanceData =
      New<Map<wire::Distance, Ptr<SwitchData>>>();
  Ptr<wire::LeagueLevelRating> PreviousRating;
  Ptr<wire::LeagueLevelRating> Rating;
  bool HiddenProfile = false;
  int64_t PlayerId = 0;
  bool VipFrameActive = false;
  std::string TeamName, FacebookId, GoogleId, GravatarId, CountryIcon;
  bool IsTestDrive = false;
  bool DNF = false;
  int SpecialAppearance = 0;
  int RTMLeagueRatingBefore = 0;
  int RTMLeagueRatingAfter = 0;

 private:
  void UpdateDistance(float position, int ticks, float speed);

  float playerAccelMs_ = -1;
  float playerSpeedMs_ = -1;
};

class FullPlayerStatistics : public FullStatistics {
  REFLECTED;

 public:
  void UpdateStatistics(float position, Grade grade, int ticks, bool finished) override;
  std::vector<RaceRewardEntry> GetAllRewards() const;

  bool Draw = false;
  bool Winner = false;
  bool EngineBlown = false;
  bool EngineStalled = false;
  float OldRecord = 0;
  float OldTopSpeed = 0;
  int TotalSlipTicks = 0;
  Ptr<wire::RaceAwards> Awards;
  Ptr<wire::RaceAwardResult> AwardResult;
  Ptr<wire::RealtimeBet> RtmBetEntryFee;
  bool HasCompletedRTMLeague = false;
  bool HasActiveRTMLeague = false;
};
