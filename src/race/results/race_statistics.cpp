/*
 * Records how a car runs a race: its gear shifts, nitro use, top speed and the times at which it
 * passes speed and distance marks. An Init call has to come first, because it creates the
 * containers that the resets and updates use without a null check. CarStart then restarts the
 * clock, UpdateStatistics adds data tick by tick, and CarFinish stores the given time and
 * completes what is still open. Shifts and nitro go into SwitchDataList as shares of the race
 * length, while DistanceData holds one entry per distance mark. The three longer Init variants
 * also fill in who is driving, from a test drive, an opponent or the player's profile.
 */
#include "race/results/race_statistics.h"

#include "net/opponent_game_wrapper.h"
#include "wire/Opponent.h"

#include "player/player_cars.h"

#include "car_scene/physics/car_calculator.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/vehicle/vehicle.h"
#include "player/profile.h"
#include "player/session.h"
#include "race/rules/distance_utils.h"
#include "rewards/vip/vip_manager.h"
#include "ui/text/localization.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/TeamLogo.h"

#include <algorithm>
#include <cmath>

REFLECT(SimpleStatistics, Component, FIELD(Time), FIELD(BestTime), FIELD(TopSpeed),
        FIELD(PlayerName), FIELD(RaceDistanceInMeters));
REFLECT(FullStatistics, SimpleStatistics, FIELD(ReactionTime), FIELD(Time60), FIELD(Time100),
        FIELD(Time100Kmh), FIELD(DNF));
REFLECT(FullPlayerStatistics, FullStatistics, FIELD(Winner), FIELD(EngineBlown),
        FIELD(EngineStalled), FIELD(TotalSlipTicks));

namespace {

// The race clock: fixed-step time, the same at every frame rate.
double RaceClock() {
  // Without a runtime the clock stands at 0, so elapsed times come out as 0 instead of failing.
  Runtime* r = Runtime::Current();
  return r ? r->FixedTime() : 0.0;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// In the default rounding mode ties go to the even number: 6500.5 gives 6500 and 6501.5 gives
// 6502. Only launch revs are rounded this way; the revs of shifts, nitro and distance marks are
// truncated by a cast.
int RoundHalfEven(float v) {
  return static_cast<int>(std::nearbyint(v));
}

// 60 and 100 mph expressed in km/h, about 96.56 and 160.93.
constexpr float kMph60InKmh = 60 / 0.6213712f;
constexpr float kMph100InKmh = 100 / 0.6213712f;

}  // namespace

SwitchData::SwitchData(float time, float speed, int rpm, ::Grade grade)
    : Time(time), Speed(speed), Rpm(rpm), Grade(grade) {}

Ptr<SwitchData> SwitchData::Start(int rpm, ::Grade grade) {
  auto s = New<SwitchData>(0.0f, 0.0f, rpm, grade);
  s->Type = SwitchType::START;
  return s;
}

Ptr<SwitchData> SwitchData::Gear(float relativePosition, float time, float speed, int rpm,
                                 ::Grade grade) {
  auto s = New<SwitchData>(time, speed, rpm, grade);
  s->Type = SwitchType::GEAR;
  s->RelativePosition = Clamp01(relativePosition);
  return s;
}

// lengthShare is a fraction from 0 to 1, as is LengthPercents despite its name. EARLY only fills
// the constructor's grade argument, since nitro use is not graded.
Ptr<SwitchData> SwitchData::Nitro(float relativePosition, float lengthShare, float time,
                                  float speed, int rpm) {
  auto s = New<SwitchData>(time, speed, rpm, ::Grade::EARLY);
  s->Type = SwitchType::NITRO;
  s->RelativePosition = Clamp01(relativePosition);
  s->LengthPercents = Clamp01(lengthShare);
  return s;
}

void SimpleStatistics::Init(RacingCar* car, std::string name) {
  Car = car;
  PlayerName = std::move(name);
  SwitchDataList = New<List<Ptr<SwitchData>>>();
}

// Time and BestTime are left alone here. nitroIndex_ also keeps its old value, which is harmless
// because it is read only after nitroOn_ has been set, and that happens together with a new index.
void SimpleStatistics::Reset() {
  nitroOn_ = false;
  // The car counts as being in first gear from the start, so the first shift recorded is the one
  // that leaves it.
  lastGear_ = 1;
  startTime_ = RaceClock();
  nitroStartPos_ = 0;
  SwitchDataList->clear();
  TopSpeed = -1;
}

void SimpleStatistics::CarStart(float distance) {
  Reset();
  RaceDistanceInMeters = distance;
}

void SimpleStatistics::CarStart(float distance, float rpm, float optimalLaunchRpm, float window) {
  CarStart(distance);
  Grade grade = StatisticsUtils::CalculateRpmGrade(rpm, optimalLaunchRpm, window);
  SwitchDataList->Add(SwitchData::Start(RoundHalfEven(rpm), grade));
}

void SimpleStatistics::CarFinish(float time) {
  if (RacingCar* car = Car.get()) TopSpeed = std::max(TopSpeed, car->Speed());
  // Nitro still burning at the line never gets its switch-off tick, so its length is taken up to
  // the finish: started at 300 m of 400 m, it gets 1 - 0.75 = 0.25.
  if (nitroOn_ && nitroIndex_ < SwitchDataList->Count() && RaceDistanceInMeters > 0) {
    (*SwitchDataList)[nitroIndex_]->LengthPercents =
        Clamp01(1 - nitroStartPos_ / RaceDistanceInMeters);
  }
  Time = time;
}

float SimpleStatistics::GetCurrentTime() const {
  // The subtraction is done in double and only the small difference is narrowed, which keeps the
  // precision when the runtime clock has grown large.
  return static_cast<float>(RaceClock() - startTime_);
}

wire::Distance SimpleStatistics::RaceDistance() const {
  return DistanceUtils::RoundUp(RaceDistanceInMeters);
}

// Acts only on the tick where nitro switches on or off. Switching on adds an entry with length 0;
// switching off goes back and fills in the length.
void SimpleStatistics::RecordTick(float position) {
  RacingCar* car = Car.get();
  if (!car) return;
  float speed = car->Speed();
  float length = RaceDistanceInMeters > 0 ? RaceDistanceInMeters : 1;
  auto& physics = car->Physics();
  bool nitro = car->IsNitroActive();
  if (nitro != nitroOn_) {
    nitroOn_ = nitro;
    if (nitro) {
      nitroStartPos_ = position;
      // The index is kept because gear shifts can be appended while nitro burns, so the nitro
      // entry need not be the last one when it ends.
      nitroIndex_ = SwitchDataList->Count();
      SwitchDataList->Add(SwitchData::Nitro(position / length, 0, GetCurrentTime(), speed,
                                            static_cast<int>(physics.EngineRpm())));
    } else if (nitroIndex_ < SwitchDataList->Count()) {
      (*SwitchDataList)[nitroIndex_]->LengthPercents =
          Clamp01((position - nitroStartPos_) / length);
    }
  }
}

void FullStatistics::Awake() {
  // Reset does not touch ReactionTime, so a value recorded later survives a restart of the
  // statistics.
  ReactionTime = -1;
}

std::string FullStatistics::CarName() const {
  return PlayerCar ? PlayerCar->ModelName() : std::string();
}

std::string FullStatistics::VisualCarName() const {
  return PlayerCar ? PlayerCar->VisualName() : std::string();
}

void FullStatistics::Reset() {
  SimpleStatistics::Reset();
  Time = -1;
  playerAccelMs_ = -1;
  playerSpeedMs_ = -1;
  Time60 = -1;
  Time100 = -1;
  Time100Kmh = -1;
  RaceStartGrade = Grade::EARLY;
  DistanceData->clear();
}

void FullStatistics::CarStart(float distance, float rpm, float optimalLaunchRpm, float window) {
  SimpleStatistics::CarStart(distance, rpm, optimalLaunchRpm, window);
  RaceStartGrade = StatisticsUtils::CalculateRpmGrade(rpm, optimalLaunchRpm, window);
  DistanceData->Set(wire::Distance::DISTANCE_0,
                    New<SwitchData>(0.0f, 0.0f, RoundHalfEven(rpm), RaceStartGrade));
}

void FullStatistics::CarFinish(float time) {
  SimpleStatistics::CarFinish(time);
  float speed = Car ? Car->Speed() : 0.0f;
  // The mark of the race distance gets the official time passed in, not one worked out from
  // positions; UpdateDistance leaves this key free for it.
  DistanceData->Set(RaceDistance(), New<SwitchData>(time, speed, 0, RaceStartGrade));
  // Marks the car did not record get a zero entry, so lookups after the finish find all four.
  // After a quarter-mile race the half mile and mile read 0.
  for (wire::Distance d : {wire::Distance::DISTANCE_1_8, wire::Distance::DISTANCE_1_4,
                           wire::Distance::DISTANCE_1_2, wire::Distance::DISTANCE_1}) {
    if (!DistanceData->Contains(d)) {
      DistanceData->Set(d, New<SwitchData>(0.0f, 0.0f, 0, Grade::EARLY));
    }
  }
}

void FullStatistics::UpdateStatistics(float position, Grade grade, int ticks, bool finished) {
  RacingCar* car = Car.get();
  if (!car) return;
  auto& physics = car->Physics();
  float speed = car->Speed();
  if (speed > 0.1f && speed > TopSpeed) TopSpeed = speed;
  if (!finished) {
    int gear = physics.Gear();
    // Gear 0 is passed over without updating lastGear_: 1, 0, 2 records one shift into 2, and 1,
    // 0, 1 records none.
    if (gear != lastGear_ && gear != 0) {
      float length = RaceDistanceInMeters > 0 ? RaceDistanceInMeters : 1;
      SwitchDataList->Add(SwitchData::Gear(position / length, GetCurrentTime(), speed,
                                           static_cast<int>(physics.EngineRpm()), grade));
      lastGear_ = gear;
    }
  }
  RecordTick(position);
  bool metric = Options::IsMetric();
  // The marks follow the metric option, so the car's speed must be in the matching unit. Time60
  // and Time100 thus mean mph in both settings, and Time100Kmh means 100 km/h, about 62.14 mph.
  float mark60 = metric ? kMph60InKmh : 60.0f;
  float mark100 = metric ? kMph100InKmh : 100.0f;
  float mark100Kmh = metric ? 100.0f : 100.0f * 0.6213712f;
  // A negative value means not reached yet, so only the first crossing counts and later slowing
  // down changes nothing. The time is that of the current tick, without interpolation.
  if (Time60 < 0 && speed >= mark60) Time60 = GetCurrentTime();
  if (Time100 < 0 && speed >= mark100) Time100 = GetCurrentTime();
  if (Time100Kmh < 0 && speed >= mark100Kmh) Time100Kmh = GetCurrentTime();
  float velocity = car->BodyVelocityX();
  playerAccelMs_ = (velocity - playerSpeedMs_) / vehicle::kFixedStep;
  if (DistanceUtils::ValidDistance(position)) UpdateDistance(position, ticks, speed);
  // Stored last, because the acceleration above needs the previous tick's velocity and
  // UpdateDistance passes that same velocity on to the crossing calculation.
  playerSpeedMs_ = velocity;
}

void FullStatistics::UpdateDistance(float position, int ticks, float speed) {
  wire::Distance key = DistanceUtils::RoundDown(position);
  // Keeps the first crossing of each mark. The start is already present from CarStart, and the
  // finish is left to CarFinish.
  if (key == RaceDistance() || DistanceData->Contains(key)) return;
  float crossed = CarCalculator::DistanceCrossTime(
      DistanceUtils::ToValue(key), Car->TrackPosition(), playerSpeedMs_, playerAccelMs_, ticks);
  // The time is the calculated moment of crossing, while speed and revs are those of the current
  // tick.
  DistanceData->Set(
      key,
      New<SwitchData>(crossed, speed, static_cast<int>(Car->Physics().EngineRpm()), Grade::EARLY));
}

float FullStatistics::GetDistanceTime(wire::Distance distance) const {
  // A missing entry and a zero filler both give 0, so callers cannot tell them apart from the
  // result.
  const Ptr<SwitchData>* d = DistanceData->Find(distance);
  return d && *d ? (*d)->Time : 0.0f;
}

// Puts a new entry in place of the old one, keeping its speed and revs but setting the grade to
// EARLY. Anyone still holding the old entry does not see the new time.
void FullStatistics::SetDistanceTime(wire::Distance distance, float time) {
  const Ptr<SwitchData>* d = DistanceData->Find(distance);
  float speed = d && *d ? (*d)->Speed : 0.0f;
  int rpm = d && *d ? (*d)->Rpm : 0;
  DistanceData->Set(distance, New<SwitchData>(time, speed, rpm, Grade::EARLY));
}

void FullPlayerStatistics::UpdateStatistics(float position, Grade grade, int ticks, bool finished) {
  FullStatistics::UpdateStatistics(position, grade, ticks, finished);
  RacingCar* car = Car.get();
  if (!car) return;
  // Wheels 0 and 1 are checked for the forward gear type, otherwise 2 and 3. Each wheel counts
  // separately, so one tick with both skidding adds 2.
  int a = car->IsForwardGearType() ? 0 : 2;
  for (int w : {a, a + 1}) {
    if (car->GetSkidVolume(w) > 0.1f) ++TotalSlipTicks;
  }
}

std::vector<RaceRewardEntry> FullPlayerStatistics::GetAllRewards() const {
  return RaceRewards::GetAllRewards(Awards.get(), AwardResult.get());
}

std::string FullStatistics::GetDistanceDataTimeString(wire::Distance distance) const {
  const Ptr<SwitchData>* d = DistanceData->Find(distance);
  // The label appears only when there is no entry; a zero filler from CarFinish is shown as 0.000.
  if (!d || !*d) return Localize("labelNA");
  return Format("{0:0.000}", (*d)->Time);
}

void FullStatistics::InitTestDrive(RacingCar* car, Ptr<::PlayerCar> playerCar, std::string name) {
  IsTestDrive = true;
  Init(car, std::move(name));
  // The result screen shows this car's picture, class and rank on the racer's card.
  PlayerCar = std::move(playerCar);
  Rating = wire::LeagueLevelRating::Initial();
  PlayerId = 0;
  TeamLogo = nullptr;
  ClanID = -1;
  HiddenProfile = false;
  TeamName.clear();
  VipFrameActive = false;
  DistanceData = New<Map<wire::Distance, Ptr<SwitchData>>>();
}

// Name, team and special appearance come from the wrapper, so they are set even without an
// opponent record. PlayerCar is not assigned here, and CarName stays empty while it is null.
void FullStatistics::InitOpponent(RacingCar* car, const OpponentGameWrapper& opponent) {
  Init(car, opponent.OpponentName);
  TeamName = opponent.OpponentTeamName;
  SpecialAppearance =
      opponent.HasSpecialAppearance ? static_cast<int>(opponent.SpecialAppearance) : 0;
  DistanceData = New<Map<wire::Distance, Ptr<SwitchData>>>();
  const wire::Opponent* record = opponent.Opponent.get();
  Rating = record && record->LeagueLevelRating() ? record->LeagueLevelRating()
                                                 : wire::LeagueLevelRating::Initial();
  TeamLogo = record ? record->TeamLogo() : nullptr;
  // Without a record the identity fields below keep their earlier values.
  if (!record) return;
  PlayerId = record->Id();
  ClanID = record->HasClan() ? static_cast<float>(record->Clan()) : -1.0f;
  HiddenProfile = record->HiddenProfile();
  VipFrameActive = record->VipAvatarFrameActive();
  FacebookId = record->FacebookId();
  GoogleId = record->GoogleId();
  GravatarId = record->GravatarId();
  CountryIcon = record->CountryIcon();
}

void FullStatistics::InitPlayer(RacingCar* car, const ::Profile* profile,
                                Ptr<::PlayerCar> playerCar) {
  const wire::Profile* record = profile ? profile->Thrift().get() : nullptr;
  Init(car, record ? record->Username() : std::string());
  // The rating must be read before playerCar is moved into PlayerCar below, since the parameter
  // can no longer be relied on after the move.
  Rating = profile && playerCar ? profile->GetRating(playerCar->Id())
                                : wire::LeagueLevelRating::Initial();
  TeamLogo = nullptr;
  PlayerCar = std::move(playerCar);
  DistanceData = New<Map<wire::Distance, Ptr<SwitchData>>>();
  // A record exists only when profile is not null, so the code below may use profile directly.
  if (!record) return;
  PlayerId = record->Id();
  ClanID = record->HasClan() ? static_cast<float>(record->Clan()) : -1.0f;
  HiddenProfile = record->HiddenProfile();
  TeamName = profile->Session ? profile->Session->TeamName() : std::string();
  Ptr<VipManager> vip = DependencyInjector::Resolve<VipManager>();
  VipFrameActive = vip && vip->IsAvatarFrameActive();
  FacebookId = record->FacebookId();
  GoogleId = record->GoogleId();
  GravatarId = profile->GravatarId().value_or(std::string());
  CountryIcon = "country_" + std::to_string(record->CountryId());
}
