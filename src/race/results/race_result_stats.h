#pragma once

// The blocks of the older drag result screen: the two racers' panels, the table of times and
// the bar with every gear shift and nitro shot. The result screen fills them once the race
// has ended; the detailed-result popup reuses the two statistics blocks.

#include "engine/runtime/component.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"
#include "race/results/statistics_utils.h"
#include "wire/Distance.h"
#include "wire/EventType.h"

#include <functional>
#include <string>
#include <vector>

class FullPlayerStatistics;
namespace wire {
class LeagueLevelRating;
}
class FullStatistics;
class Planimator;
class PlayerCar;
class SceneObject;
class SwitchData;
class Texture2D;
class UiPicture;
class UiRect;
class UiText;

// The racer's country flag on `flag`, which goes off for a hidden profile or an unknown country.
void ShowCountryFlag(UiPicture* flag, const FullStatistics& stats);
// The car's rank and its class badge, both off without a car.
void ShowCarRankAndClass(UiText* rank, SceneObject* badge, const PlayerCar* car);

// One mark on the shift bar: the number of the shift, where along the bar it sits, and how
// good the shift was (its colour and grade; the time, speed and rpm where the layout has them).
class RaceStatsShiftInfo : public Component {
  REFLECTED;

 public:
  // The grades' colours.
  static constexpr UiColor COLOR_NA{0x646464FF};
  static constexpr UiColor COLOR_BAD{0xB31313FF};
  static constexpr UiColor COLOR_GOOD{0xD8A501FF};
  static constexpr UiColor COLOR_PERFECT{0x40C915FF};

  Ref<UiText> number;
  Ref<UiRect> rect;
  // Optional, by layout.
  std::vector<std::string> colorWidgetPaths;  // in data `colorWidgets`: tinted by the grade
  Ref<UiText> timeLabel, speedLabel, rpmLabel, gradeLabel;
  Ref<UiRect> nitroDurationWidget;
  // The tick on the bar where the shift was made, a child of the mark (optional, by layout).
  Ref<UiRect> anchorTransform;
  // The line that carries the mark's figures away from the bar, anchored to the mark by its
  // number so that neighbouring marks' figures stand at different heights, and the figures at
  // its far end, a child of the line (both optional, by layout).
  Ref<UiRect> infoLineRect, anchorLineRect;

  // Nothing recorded: the mark is hidden.
  void ResetData();
  // A recorded shift or nitro shot; a nitro mark is placed along `barLength` by where it began.
  void SetData(const SwitchData& data, float barLength);
  // The mark's number (negative counts a top row downwards), the number of marks and x. The
  // info line grows by a step for each number: 6 for fewer than 6 marks, 5 for 6 or 7, 4 for
  // more; from 0 up it stands above the mark, below 0 it hangs under it.
  void SetNumberAndXPos(int value, int count, float x);
  static int StackStep(int count);
  // The colour and text of a grade; an early shift reads as not graded.
  static UiColor GradeColor(Grade grade);
  static const char* GradeText(Grade grade);

  bool HasData() const { return hasData_; }
  int Number() const { return number_; }
  float XPos() const { return x_; }

 private:
  void ApplyGrade(Grade grade);
  // Keeps the tick at the shift's place on the bar, wherever the mark stands.
  void PlaceAnchor();
  bool hasData_ = false;
  int number_ = 0;
  float x_ = 0;
  float anchorX_ = 0;  // where along the bar the shift was made
};

// The distance marks under a shift bar: the 60 ft mark and the standard distances a race of
// its length passes, each placed along the bar by its share of the race distance.
class RaceStatsDistanceMarks : public Component {
  REFLECTED;

 public:
  Ref<UiRect> distance1MarkTransform, distance12MarkTransform, distance14MarkTransform,
      distance18MarkTransform, distance60FTMarkTransform, distance165FTMarkTransform,
      distance330FTMarkTransform, distance1000FTMarkTransform;
  float maxXPos = 1000;  // the finish's x along the bar

  void SetDistanceMarks(wire::Distance distance);
  // The mark of a standard distance; null for one without a mark.
  UiRect* Mark(wire::Distance distance) const;
};

// The time block of one racer: eight labels.
class OpponentTimeStats : public Component {
  REFLECTED;

 public:
  Ref<UiText> opponentTotalTime, opponentReactionTime, opponent60AccelTime, opponent100AccelTime,
      opponentTopSpeed, opponent60ftTime, opponent330ftTime, opponent14MileTime;

  void Init(const FullStatistics* stats, const std::vector<wire::Distance>& splits);
};

class PlayerTimeStats : public OpponentTimeStats {
  REFLECTED;

 public:
  Ref<SceneObject> newRecordGO;
  uint32_t newRecordColor = 0x35E08AFF;

  void Init(const FullStatistics* stats, const std::vector<wire::Distance>& splits, bool newRecord);
};

class RaceResultTimeStats : public Component {
  REFLECTED;

 public:
  Ref<PlayerTimeStats> playerTimeStats;
  Ref<OpponentTimeStats> opponentTimeStats;
  Ref<SceneObject> opponentStatsGO;
  Ref<UiText> labelDistance1, labelDistance2, labelDistance3, label60Accel, label100Accel;

  void Init(const FullPlayerStatistics* player, const FullStatistics* opponent, bool newRecord);
  static std::vector<wire::Distance> GetSubDistancesByDistance(wire::Distance distance);
};

class RaceResultShiftStats : public Component {
  REFLECTED;

 public:
  // The gear markers are the shift-info children of these objects, in order.
  Ref<SceneObject> playerShiftGearsRoot, raceDrivePlayerShiftGearsRoot,
      raceDriveOpponentShiftGearsRoot;
  std::vector<Ref<RaceStatsShiftInfo>> playerShiftGears;
  Ref<RaceStatsShiftInfo> playerShiftNitro;
  std::vector<Ref<RaceStatsShiftInfo>> raceDrivePlayerShiftGears, raceDriveOpponentShiftGears;
  Ref<RaceStatsShiftInfo> raceDrivePlayerShiftNitro, raceDriveOpponentShiftNitro;
  Ref<RaceStatsDistanceMarks> raceStatsDistanceMarks, raceDriverStatsDistanceMarks;
  Ref<SceneObject> commonStats, raceDriverStats;
  float maxShiftInfoXPos = 1000;
  float maxShiftAnchorXPos = 1000;
  float maxInfosDistance = 120;

  void Init(const FullPlayerStatistics* player, const FullStatistics* opponent);
  // Places one racer's shifts; shifts beyond the last marker are not shown.
  void SetUpStatistics(const FullStatistics& stats,
                       const std::vector<Ref<RaceStatsShiftInfo>>& gears, RaceStatsShiftInfo* nitro,
                       int direction);
};

// One racer's panel: name, car, team, time and rating. Both result screens fill one per racer;
// the newer one's entrance reads the time, winner flag and car area from it.
class RaceResultOpponentInfo : public Component {
  REFLECTED;

 public:
  Ref<UiText> time, carRank, carName, teamName, rankLabel, playerName;
  Ref<SceneObject> rankGO, lockedProfile, vipFrame, rankIcon;
  // The car's class and tier badge (a `ui/kit/class_badge`), and the racer's flag.
  Ref<SceneObject> carClass;
  Ref<UiPicture> country;
  // The racer's portrait and the car's picture; either may be left unset by a layout.
  Ref<UiPicture> avatar, carImage;
  // The face of the seconds unit after the time; empty draws it in the time's own.
  std::string timeUnitFont;
  std::vector<std::string> winnerObjectPaths;  // in data `winnerObjects`: shown on a winner only
  // In data `winnerLooks`: parts whose style shows its "winner" state on the winner's card
  // (the card's own style does too), so that either racer's card takes the winner's look.
  std::vector<std::string> winnerLookPaths;
  // Each plays its first state: the rank coming in, the count going up or down, and the
  // league icon going out and coming back rising or falling. Any may be left unset.
  Ref<Planimator> rankShowAnim, rankUpAnim, rankDownAnim, rankIconHideAnim, rankIconUpAnim,
      rankIconDownAnim;
  // Beside the rank while it counts: green and turned up for a rise, red and turned down for a
  // fall. The picture points right at rest.
  Ref<UiPicture> changingArrowMarker;
  // Seconds after the results open before the rank comes in; the older screen waits one.
  float rankLeadIn = 0;
  float rankCountDelay = 2;
  float rankCountDuration = 2;
  // The time the card shows, seconds.
  float raceTime = 0;

  virtual void Init(wire::EventType eventType, const FullStatistics& stats);
  std::string GetPlayerName() const;
  virtual std::string GetCarName() const;
  // The opponent's catalogue car picture; the player's card shows the player's own car.
  virtual Ptr<Texture2D> GetCarThumbnail() const;
  // The badge faded in after the times: none on the opponent's card.
  virtual UiRect* TimeDifference() const { return nullptr; }
  // The rectangle holding the car picture; none without one.
  UiRect* CarArea() const;
  // A loaded portrait; none leaves the card as it is.
  void SetAvatar(const Ptr<Texture2D>& picture);
  void HideRating();
  void HideIncorrectData(bool hideRating);
  virtual void ShowLeagueRating() {}
  // A real-time bet race: `rankLeadIn` after the results open the rank comes in, counts from the
  // previous rating to the new one after `rankCountDelay`, and its icon changes once the count
  // is done.
  [[nodiscard]] Routine RankAnimation();
  bool RankCounting() const { return rankCounting_; }
  bool HasCountableTime() const { return hasCountableTime_; }
  bool IsWinner() const { return isWinner_; }
  // Marks the winner's card: its winner objects show and its looks take the winner's state.
  void SetWinner(bool winner);
  // The time as the count-up shows it on the way to `raceTime`.
  void SetDisplayedTime(float seconds);
  // Seconds with three decimals and the unit, the unit in `timeUnitFont` when one is set.
  std::string FormatTime(float seconds) const;
  static std::string FormatTime(float seconds, const std::string& unitFont);

 protected:
  bool IsPlayer() const;
  void ShowRating(const wire::LeagueLevelRating& rating);
  void ShowCountry(const FullStatistics& stats);
  const FullStatistics* stats_ = nullptr;
  bool rankCounting_ = false;
  bool hasCountableTime_ = false;
  bool isWinner_ = false;
  wire::EventType eventType_ = wire::EventType::TRAINING;
};

class RaceResultPlayerInfo : public RaceResultOpponentInfo {
  REFLECTED;

 public:
  Ref<UiText> failTime, newRecord, engineProblem, leagueLabel;
  Ref<SceneObject> leagueIcon, timeContainer;
  // The badge's ground, coloured for a record or for the time lost.
  Ref<SceneObject> timeDiffBackground;
  std::string failTimeBackgroundColor = "lost_ground@0.9";
  std::string newRecordBackgroundColor = "record_ground@0.9";

  void Init(wire::EventType eventType, const FullStatistics& stats) override;
  std::string GetCarName() const override;
  Ptr<Texture2D> GetCarThumbnail() const override;
  UiRect* TimeDifference() const override;
  void ShowLeagueRating() override;
  void SetBestTime(float difference);
  void SetFailTime(float difference);
  void SetEngineProblem(const std::string& text);

 private:
  void ShowDifference(bool record, float difference);
};

class RaceResultMain : public Component {
  REFLECTED;

 public:
  Ref<RaceResultPlayerInfo> playerResultInfo;
  Ref<RaceResultOpponentInfo> opponentResultInfo;
  Ref<SceneObject> winAnimation, looseAnimation, likeBtn;
  Ref<UiText> likeCnt;

  void Init(const FullPlayerStatistics* player, const FullStatistics* opponent,
            wire::EventType eventType, bool newRecord, float difference);
  void Update() override;
  // Each loaded portrait goes to its card.
  void SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent);
  // The like button, only for another player's run; a like shows the count the server answers
  // and stops the button, a failure hides it.
  void SetLikeButton();
  void OnLikePressed();
  // The panel that plays once the screen is up: the win one, or the lose one.
  SceneObject* PlayedAnimation() const { return played_.get(); }

 private:
  Ref<SceneObject> played_;
  float delay_ = -1;
  bool playNextFrame_ = false;
  const FullStatistics* opponent_ = nullptr;
  int64_t likedPlayerId_ = 0, likedPlayerCarId_ = 0;
  bool liked_ = false;
};

// Seconds with three decimals and the unit: forced ("0.000") or optional ("0.###").
std::string ResultSeconds(float seconds, bool forced);

// A racer's short profile, or the hidden-profile ticker for a racer who hides it.
void ShowRacerProfile(const FullStatistics* stats);
