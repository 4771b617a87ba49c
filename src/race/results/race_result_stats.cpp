/*
 * Turns the statistics of one or two racers into the parts of the result screen: the racer cards,
 * the time table, the shift bar and the win or lose badge. Cards share a base whose Init fills the
 * common fields, and the player's card adds the record, deficit, engine and league parts around
 * it. A card keeps the address of its statistics, so these must outlive it or its next Init. After
 * the fill, two things go on over later frames: the rating count, run as a routine, and the badge,
 * driven by Update.
 */
#include "race/results/race_result_stats.h"

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "core/settings/acceleration_figure.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "race/rules/distance_utils.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/animation/toolkit_tweens.h"
#include "ui/animation/tweens.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/planimator.h"
#include "wire/LeagueLevelRating.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The parts marked OPTIONAL are tested for null before use in the methods below, while `rect` is
// used without a test and must be set in the layout.
REFLECT(RaceStatsShiftInfo, Component, FIELD(number), FIELD(rect),
        reflect::Field<Self, &Self::colorWidgetPaths>("colorWidgets"), OPTIONAL(timeLabel),
        OPTIONAL(speedLabel), OPTIONAL(rpmLabel), OPTIONAL(gradeLabel),
        OPTIONAL(nitroDurationWidget), OPTIONAL(anchorTransform), OPTIONAL(infoLineRect),
        OPTIONAL(anchorLineRect));
REFLECT(RaceStatsDistanceMarks, Component, FIELD(distance1MarkTransform),
        FIELD(distance12MarkTransform), FIELD(distance14MarkTransform),
        FIELD(distance18MarkTransform), FIELD(distance60FTMarkTransform),
        FIELD(distance165FTMarkTransform), FIELD(distance330FTMarkTransform),
        FIELD(distance1000FTMarkTransform), FIELD(maxXPos));
REFLECT(OpponentTimeStats, Component, FIELD(opponentTotalTime), FIELD(opponentReactionTime),
        FIELD(opponent60AccelTime), FIELD(opponent100AccelTime), FIELD(opponentTopSpeed),
        FIELD(opponent60ftTime), FIELD(opponent330ftTime), FIELD(opponent14MileTime));
REFLECT(PlayerTimeStats, OpponentTimeStats, FIELD(newRecordGO), FIELD(newRecordColor));
REFLECT(RaceResultTimeStats, Component, FIELD(playerTimeStats), FIELD(opponentTimeStats),
        FIELD(opponentStatsGO), FIELD(labelDistance1), FIELD(labelDistance2), FIELD(labelDistance3),
        FIELD(label60Accel), FIELD(label100Accel));
// Two sets of markers are kept: one for the player alone, and a raceDrive pair that shows player
// and opponent together.
REFLECT(RaceResultShiftStats, Component, FIELD(playerShiftGearsRoot), FIELD(playerShiftNitro),
        FIELD(raceDrivePlayerShiftGearsRoot), FIELD(raceDriveOpponentShiftGearsRoot),
        FIELD(raceDrivePlayerShiftNitro), FIELD(raceDriveOpponentShiftNitro),
        FIELD(raceStatsDistanceMarks), FIELD(raceDriverStatsDistanceMarks), FIELD(commonStats),
        FIELD(raceDriverStats), FIELD(maxShiftInfoXPos), FIELD(maxShiftAnchorXPos),
        FIELD(maxInfosDistance));
REFLECT(RaceResultOpponentInfo, Component, FIELD(time), OPTIONAL(carRank), FIELD(carName),
        FIELD(teamName), OPTIONAL(rankLabel), FIELD(playerName), OPTIONAL(rankGO),
        OPTIONAL(lockedProfile), OPTIONAL(vipFrame), OPTIONAL(rankIcon), OPTIONAL(carClass),
        OPTIONAL(country), FIELD(avatar), FIELD(carImage), FIELD(timeUnitFont),
        reflect::Field<Self, &Self::winnerObjectPaths>("winnerObjects"),
        reflect::Field<Self, &Self::winnerLookPaths>("winnerLooks"), OPTIONAL(rankShowAnim),
        OPTIONAL(rankUpAnim), OPTIONAL(rankDownAnim), OPTIONAL(rankIconHideAnim),
        OPTIONAL(rankIconUpAnim), OPTIONAL(rankIconDownAnim), OPTIONAL(changingArrowMarker),
        FIELD(rankLeadIn), FIELD(rankCountDelay), FIELD(rankCountDuration));
REFLECT(RaceResultPlayerInfo, RaceResultOpponentInfo, FIELD(failTime), FIELD(newRecord),
        FIELD(engineProblem), OPTIONAL(leagueLabel), OPTIONAL(leagueIcon), FIELD(timeContainer),
        OPTIONAL(timeDiffBackground), FIELD(failTimeBackgroundColor),
        FIELD(newRecordBackgroundColor));
REFLECT(RaceResultMain, Component, FIELD(playerResultInfo), FIELD(opponentResultInfo),
        FIELD(winAnimation), FIELD(looseAnimation), FIELD(likeBtn), FIELD(likeCnt),
        METHOD(OnLikePressed));

namespace {

// The ratings count with a pulse of a tenth of a second between equal scales: the figures only
// count, they do not swell.
constexpr float kCountPulse = 0.1f;

void PlayFirstState(const Ref<Planimator>& animation) {
  if (Planimator* p = animation.get()) p->PlayDefault();
}

// Puts the object in the opening pose of its first state without playing it. An animation with no
// states is passed over, since there is no first one to take.
void SampleFirstFrame(const Ref<Planimator>& animation) {
  if (Planimator* p = animation.get(); p && !p->States.empty())
    p->Sample01(p->States.front().StateName(), 0);
}

void SetLabel(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

void Show(const Ref<UiText>& label, bool shown) {
  if (UiText* t = label.get()) t->GameObject()->SetActive(shown);
}

Settings* CurrentSettings() {
  return DependencyInjector::Resolve<Settings>().get();
}

// Gives null if settings, profile or session is missing. The pointer is borrowed from the profile,
// so it is for use at once and not for keeping.
const Session* CurrentSession() {
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->Session.get() : nullptr;
}

}  // namespace

// `forced` keeps three decimals, so 12.5 reads as 12.500; without it trailing zeros are dropped
// and it reads as 12.5.
std::string ResultSeconds(float seconds, bool forced) {
  return LocalizationExtensions::ToLocalizedSec(
      Format(forced ? "{0:0.000}" : "{0:0.###}", seconds));
}

void ShowRacerProfile(const FullStatistics* stats) {
  // With no statistics, as in a race without an opponent, a press does nothing.
  if (!stats) return;
  if (stats->HiddenProfile) {
    if (auto tickers = DependencyInjector::Resolve<TickersManager>())
      tickers->ShowMessage("labelTickerProfileHidden");
    return;
  }
  if (auto profiles = DependencyInjector::Resolve<ShortProfileManager>())
    profiles->ShowProfileScreen(stats->PlayerId, {});
}

// ---- shift markers ----

void RaceStatsShiftInfo::ResetData() {
  // Clearing hasData_ also makes PlaceAnchor hide the tick. The old places stay in the fields
  // until SetData and SetNumberAndXPos write new ones.
  hasData_ = false;
  number_ = 0;
  if (SceneObject* o = GameObject()) o->SetActive(false);
}

void RaceStatsShiftInfo::SetData(const SwitchData& data, float barLength) {
  hasData_ = true;
  if (SceneObject* o = GameObject()) o->SetActive(true);
  // The position is a share of the bar, held to 0 to 1 so that the tick cannot leave it: 0.25 on a
  // bar of 800 gives 200.
  anchorX_ = std::clamp(data.RelativePosition, 0.0f, 1.0f) * barLength;
  // A nitro marker goes straight to its true place here. When SetUpStatistics lays out the row,
  // SetNumberAndXPos moves it again, as it does the gear markers.
  if (data.Type == SwitchType::NITRO) {
    x_ = anchorX_;
    rect->SetPos({x_, rect->pos.y});
  }
  // This uses the x_ known so far; SetNumberAndXPos places the tick again once the marker has its
  // final place.
  PlaceAnchor();
  SetLabel(timeLabel, LocalizationExtensions::ToLocalizedSec(data.Time, 3, true));
  SetLabel(speedLabel, LocalizationExtensions::ToLocalizedSpeed(data.Speed, 1, true));
  SetLabel(rpmLabel, LocalizationExtensions::ToLocalizedRPM(data.Rpm));
  ApplyGrade(data.Grade);
  // The width is the nitro's share of the bar, cut to whole units, plus 2: a share of 0.25 on a
  // bar of 500 gives 127. The 2 keeps a very short use visible.
  if (UiRect* n = nitroDurationWidget.get()) {
    n->SetSize(
        {static_cast<float>(static_cast<int>(data.LengthPercents * barLength) + 2), n->Size().y});
  }
}

// Grades other than the three named fall to the neutral colour, in step with the text chosen by
// GradeText.
UiColor RaceStatsShiftInfo::GradeColor(Grade grade) {
  switch (grade) {
    case Grade::PERFECT:
      return COLOR_PERFECT;
    case Grade::GOOD:
      return COLOR_GOOD;
    case Grade::OVERREV:
      return COLOR_BAD;
    default:
      return COLOR_NA;
  }
}

const char* RaceStatsShiftInfo::GradeText(Grade grade) {
  switch (grade) {
    case Grade::PERFECT:
      return "labelPerfect";
    case Grade::GOOD:
      return "labelGood";
    case Grade::OVERREV:
      return "labelOverRevStat";
    default:
      return "labelNA";
  }
}

void RaceStatsShiftInfo::ApplyGrade(Grade grade) {
  const UiColor color = GradeColor(grade);
  for (const std::string& path : colorWidgetPaths) {
    // The path "." stands for the marker's own object. Paths that lead nowhere, or to an object
    // without a graphic, are skipped.
    SceneObject* o = path == "." ? GameObject() : GameObject()->Find(path);
    if (auto* g = o ? o->GetComponent<UiGraphic>() : nullptr) g->SetColor(color);
  }
  SetLabel(gradeLabel, Localize(GradeText(grade)));
}

// The step between line heights shrinks as markers are added, so the tallest line stays about the
// same: 5 markers reach 30, 7 reach 35 and 8 reach 32.
int RaceStatsShiftInfo::StackStep(int count) {
  if (count < 6) return 6;
  return count <= 7 ? 5 : 4;
}

namespace {

// An edge's anchor as the toolkit gives it: its share of the target's height from the target's
// bottom (0) to its top (1), and units upward from there.
struct EdgeAnchor {
  float relative;
  float offset;
};

// Anchors the rectangle's top and bottom edges to its parent, the rectangle that it follows;
// its horizontal place stays as the layout has it. Rectangles count y down from the top.
void AnchorTopAndBottom(UiRect& r, EdgeAnchor top, EdgeAnchor bottom) {
  // The y parts of the anchors are overwritten below and the x parts kept, so the preset has to be
  // applied before the anchor becomes custom.
  r.ApplyAnchorPreset();
  r.anchor = Anchor::custom;
  // The share is turned round because EdgeAnchor counts from the bottom and the rectangle from the
  // top: a relative of 1, the target's top, becomes 0.
  r.anchor_min.y = 1 - top.relative;
  r.anchor_max.y = 1 - bottom.relative;
  // Edges tied to the same height make a fixed size. With offsets 16 and -2 the rectangle is 18
  // high and starts 16 above that height. Edges tied to different heights stretch with the parent
  // instead, and the offsets become margins.
  if (top.relative == bottom.relative) {
    r.pivot.y = 0;
    r.size.y = top.offset - bottom.offset;
    r.pos.y = -top.offset;
  } else {
    r.pos.y = 0;
    r.margin.y = -top.offset;
    r.margin.w = bottom.offset;
  }
  // The fields were written directly, so the layout has to be told that they changed.
  r.MarkLayoutDirty();
}

}  // namespace

// The sign of `value` picks the side of the marker and its size the length of the line; the label
// shows the number without its sign.
void RaceStatsShiftInfo::SetNumberAndXPos(int value, int count, float x) {
  number_ = value;
  x_ = x;
  SetLabel(number, std::to_string(std::abs(value)));
  rect->SetPos({x, rect->pos.y});
  if (UiRect* line = infoLineRect.get()) {
    // Number 3 of 5 gives 18, so the line runs from 22 above the marker's top to 2 inside it.
    // Number -3 mirrors that at the bottom edge, and both lines are 24 long.
    const auto a = static_cast<float>(value * StackStep(count));
    if (value >= 0) {
      AnchorTopAndBottom(*line, {1, a + 4}, {1, -2});
    } else {
      AnchorTopAndBottom(*line, {0, 2}, {0, a - 4});
    }
  }
  // The figures sit beyond the line's far end: over its top above the mark, under its bottom
  // below it.
  if (UiRect* end = anchorLineRect.get()) {
    end->ApplyAnchorPreset();
    end->anchor = Anchor::custom;
    end->anchor_min.y = end->anchor_max.y = value >= 0 ? 0.0f : 1.0f;
    end->pivot.y = value >= 0 ? 1.0f : 0.0f;
    end->pos.y = 0;
    end->MarkLayoutDirty();
  }
  // The tick is placed relative to the marker, which has just moved, so its offset must be worked
  // out again.
  PlaceAnchor();
}

void RaceStatsShiftInfo::PlaceAnchor() {
  UiRect* anchor = anchorTransform.get();
  if (!anchor) return;
  // A marker without data hides its tick. With data, a tick at 200 on a marker at 150 gets an
  // offset of 50.
  anchor->GameObject()->SetActive(hasData_);
  // The tick is the mark's child: its place along the bar less the mark's own.
  anchor->SetPos({anchorX_ - x_, anchor->pos.y});
}

// Gives null for a distance that has no mark as well as for a mark that is not set, so callers
// test the result.
UiRect* RaceStatsDistanceMarks::Mark(wire::Distance distance) const {
  using D = wire::Distance;
  switch (distance) {
    case D::DISTANCE_1:
      return distance1MarkTransform.get();
    case D::DISTANCE_1_2:
      return distance12MarkTransform.get();
    case D::DISTANCE_1_4:
      return distance14MarkTransform.get();
    case D::DISTANCE_1_8:
      return distance18MarkTransform.get();
    case D::DISTANCE_60FT:
      return distance60FTMarkTransform.get();
    case D::DISTANCE_165FT:
      return distance165FTMarkTransform.get();
    case D::DISTANCE_330FT:
      return distance330FTMarkTransform.get();
    case D::DISTANCE_1000FT:
      return distance1000FTMarkTransform.get();
    default:
      return nullptr;
  }
}

void RaceStatsDistanceMarks::SetDistanceMarks(wire::Distance distance) {
  using D = wire::Distance;
  // Every mark is hidden first, so that none stays from a race over another distance.
  for (D d : {D::DISTANCE_1, D::DISTANCE_1_2, D::DISTANCE_1_4, D::DISTANCE_1_8, D::DISTANCE_60FT,
              D::DISTANCE_165FT, D::DISTANCE_330FT, D::DISTANCE_1000FT}) {
    if (UiRect* m = Mark(d)) m->GameObject()->SetActive(false);
  }
  const float length = DistanceUtils::Meters(distance);
  // A distance of no length leaves the marks hidden and keeps the division below from a zero
  // divisor.
  if (length <= 0) return;
  auto place = [&](D d) {
    UiRect* m = Mark(d);
    if (!m) return;
    m->GameObject()->SetActive(true);
    // A mark stands at its share of the race length: one halfway through the race lands at half of
    // maxXPos, and the finish at maxXPos.
    m->SetPos({DistanceUtils::Meters(d) / length * maxXPos, m->pos.y});
  };
  if (length >= DistanceUtils::Meters(D::DISTANCE_60FT)) place(D::DISTANCE_60FT);
  std::vector<D> further;
  // Each list runs from the nearest further split to the finish itself. A distance without a list
  // here gets at most the 60 ft mark.
  switch (distance) {
    case D::DISTANCE_1:
      further = {D::DISTANCE_1_8, D::DISTANCE_1_4, D::DISTANCE_1_2, D::DISTANCE_1};
      break;
    case D::DISTANCE_1_2:
      further = {D::DISTANCE_330FT, D::DISTANCE_1_8, D::DISTANCE_1000FT, D::DISTANCE_1_4,
                 D::DISTANCE_1_2};
      break;
    case D::DISTANCE_1_4:
      further = {D::DISTANCE_165FT, D::DISTANCE_330FT, D::DISTANCE_1_8, D::DISTANCE_1000FT,
                 D::DISTANCE_1_4};
      break;
    case D::DISTANCE_1_8:
      further = {D::DISTANCE_165FT, D::DISTANCE_330FT, D::DISTANCE_1_8};
      break;
    default:
      break;
  }
  for (D d : further) place(d);
}

// ---- time table ----

std::vector<wire::Distance> RaceResultTimeStats::GetSubDistancesByDistance(
    wire::Distance distance) {
  using D = wire::Distance;
  // Every case returns exactly three splits, in rising order; RaceResultTimeStats::Init reads the
  // first three without checking the size.
  switch (distance) {
    case D::DISTANCE_1:
      return {D::DISTANCE_60FT, D::DISTANCE_1_4, D::DISTANCE_1_2};
    case D::DISTANCE_1_2:
      return {D::DISTANCE_60FT, D::DISTANCE_1_8, D::DISTANCE_1_4};
    case D::DISTANCE_1_4:
      return {D::DISTANCE_60FT, D::DISTANCE_330FT, D::DISTANCE_1_8};
    default:
      return {D::DISTANCE_60FT, D::DISTANCE_165FT, D::DISTANCE_330FT};
  }
}

void OpponentTimeStats::Init(const FullStatistics* stats,
                             const std::vector<wire::Distance>& splits) {
  const std::string na = Localize("labelNA");
  Ref<UiText>* all[] = {&opponentTotalTime,    &opponentReactionTime, &opponent60AccelTime,
                        &opponent100AccelTime, &opponentTopSpeed,     &opponent60ftTime,
                        &opponent330ftTime,    &opponent14MileTime};
  // A racer who is missing or did not finish gets the placeholder in every row, even if some
  // partial times were recorded.
  if (!stats || stats->DNF) {
    for (Ref<UiText>* label : all) SetLabel(*label, na);
    return;
  }
  SetLabel(opponentTotalTime, stats->Time > 0 ? ResultSeconds(stats->Time, true) : na);
  // Zero is accepted as a reaction time, so the test differs from that of the total time, where
  // zero means there is none.
  SetLabel(opponentReactionTime,
           stats->ReactionTime >= 0 ? ResultSeconds(stats->ReactionTime, false) : na);
  // The unit system chooses between the two recorded accelerations, and the caption set in
  // RaceResultTimeStats::Init follows the same choice. Values of 1 second or less are shown as not
  // available.
  const float accel =
      AccelerationFigure::Seconds(Options::IsMetric(), stats->Time60, stats->Time100Kmh);
  SetLabel(opponent60AccelTime, accel > 1 ? ResultSeconds(accel, false) : na);
  SetLabel(opponent100AccelTime, stats->Time100 > 1 ? ResultSeconds(stats->Time100, false) : na);
  SetLabel(opponentTopSpeed, stats->TopSpeed > 1
                                 ? Format("{0:0.###}", stats->TopSpeed) + " " +
                                       Localize(Options::IsMetric() ? "speed-metric" : "speed")
                                 : na);
  Ref<UiText>* split[] = {&opponent60ftTime, &opponent330ftTime, &opponent14MileTime};
  // The labels take the splits by position, whatever distance their names mention; a shorter list
  // leaves the remaining labels as they are.
  for (size_t i = 0; i < 3 && i < splits.size(); ++i)
    SetLabel(*split[i], stats->GetDistanceDataTimeString(splits[i]));
}

// The record changes the marker and the colour of the total; the figures themselves come from the
// base.
void PlayerTimeStats::Init(const FullStatistics* stats, const std::vector<wire::Distance>& splits,
                           bool newRecord) {
  Show(newRecordGO, newRecord);
  if (newRecord) opponentTotalTime->SetColor(newRecordColor);
  OpponentTimeStats::Init(stats, splits);
}

void RaceResultTimeStats::Init(const FullPlayerStatistics* player, const FullStatistics* opponent,
                               bool newRecord) {
  // The player's race distance sets the splits for both columns, so each row compares the same
  // distance. Without a player the quarter mile is used.
  std::vector<wire::Distance> splits =
      GetSubDistancesByDistance(player ? player->RaceDistance() : wire::Distance::DISTANCE_1_4);
  playerTimeStats->Init(player, splits, newRecord);
  opponentTimeStats->Init(opponent, splits);
  SetLabel(labelDistance1, Localize(splits[0]));
  SetLabel(labelDistance2, Localize(splits[1]));
  SetLabel(labelDistance3, Localize(splits[2]));
  bool metric = Options::IsMetric();
  SetLabel(label60Accel, Localize(AccelerationFigure::CaptionKey(metric)));
  SetLabel(label100Accel,
           Localize(metric ? "carAccelerationTime100-metric" : "carAccelerationTime100"));
}

// ---- shift bar ----

namespace {

// Direct children that carry the marker component are taken, in child order. That order matters:
// SetUpStatistics gives the first to the start and the following ones to the gear shifts.
std::vector<Ref<RaceStatsShiftInfo>> MarkersUnder(const Ref<SceneObject>& root) {
  std::vector<Ref<RaceStatsShiftInfo>> markers;
  if (SceneObject* r = root.get()) {
    for (const Ptr<SceneObject>& child : r->Children()) {
      if (auto* info = child->GetComponent<RaceStatsShiftInfo>()) markers.emplace_back(info);
    }
  }
  return markers;
}

}  // namespace

void RaceResultShiftStats::Init(const FullPlayerStatistics* player,
                                const FullStatistics* opponent) {
  // The markers are collected once and kept for later fills; a list that is still empty is looked
  // for again.
  if (playerShiftGears.empty()) playerShiftGears = MarkersUnder(playerShiftGearsRoot);
  if (raceDrivePlayerShiftGears.empty())
    raceDrivePlayerShiftGears = MarkersUnder(raceDrivePlayerShiftGearsRoot);
  if (raceDriveOpponentShiftGears.empty())
    raceDriveOpponentShiftGears = MarkersUnder(raceDriveOpponentShiftGearsRoot);
  RaceStatsDistanceMarks* marks = nullptr;
  // A test drive opponent gets its own markers: the player's are numbered below the bar and the
  // opponent's above it. In other races the player's shifts are shown alone.
  if (opponent && opponent->IsTestDrive) {
    Show(commonStats, false);
    Show(raceDriverStats, true);
    if (player)
      SetUpStatistics(*player, raceDrivePlayerShiftGears, raceDrivePlayerShiftNitro.get(), -1);
    SetUpStatistics(*opponent, raceDriveOpponentShiftGears, raceDriveOpponentShiftNitro.get(), 1);
    marks = raceDriverStatsDistanceMarks.get();
  } else {
    if (player) SetUpStatistics(*player, playerShiftGears, playerShiftNitro.get(), -1);
    Show(commonStats, true);
    Show(raceDriverStats, false);
    marks = raceStatsDistanceMarks.get();
  }
  // The marks follow the player's race distance, so without a player they are left as they were.
  if (marks && player) marks->SetDistanceMarks(player->RaceDistance());
}

void RaceResultShiftStats::SetUpStatistics(const FullStatistics& stats,
                                           const std::vector<Ref<RaceStatsShiftInfo>>& gears,
                                           RaceStatsShiftInfo* nitro, int direction) {
  // Every marker is emptied before the fill, so a run with fewer shifts than the last leaves none
  // of the old ones showing.
  for (const Ref<RaceStatsShiftInfo>& g : gears)
    if (RaceStatsShiftInfo* m = g.get()) m->ResetData();
  if (nitro) nitro->ResetData();
  std::vector<RaceStatsShiftInfo*> shown;
  // Slot 0 belongs to the start, so the first gear shift goes to slot 1.
  size_t nextGear = 1;
  if (stats.SwitchDataList) {
    for (const Ptr<SwitchData>& s : *stats.SwitchDataList) {
      if (!s) continue;
      switch (s->Type) {
        case SwitchType::NITRO:
          if (!nitro) break;
          // Nitro is scaled by the length for anchors, gear shifts and the start by the length for
          // markers.
          nitro->SetData(*s, maxShiftAnchorXPos);
          shown.push_back(nitro);
          break;
        case SwitchType::GEAR:
          // A run with more shifts than the bar has markers shows the ones that fit.
          if (nextGear >= gears.size() || !gears[nextGear]) {
            // A shift with no marker still uses up its slot, so the shifts after it keep their
            // own.
            ++nextGear;
            break;
          }
          gears[nextGear]->SetData(*s, maxShiftInfoXPos);
          shown.push_back(gears[nextGear].get());
          ++nextGear;
          break;
        case SwitchType::START:
          if (gears.empty() || !gears[0]) break;
          gears[0]->SetData(*s, maxShiftInfoXPos);
          // The start goes to the front wherever it stands in the data, so it gets number 1 and
          // the leftmost place.
          shown.insert(shown.begin(), gears[0].get());
          break;
        default:
          break;
      }
    }
  }
  int n = static_cast<int>(shown.size());
  // With nothing to show, the markers stay hidden as ResetData left them.
  if (n == 0) return;
  // The row is centred, with gaps no wider than maxInfosDistance. With a length of 700 and a limit
  // of 120, five markers run from 110 to 590. Nine are squeezed to gaps of 87.5 and fill the whole
  // length. One marker has no gap, which avoids dividing by zero, and stands at 350.
  float spacing = n > 1 ? std::min(maxInfosDistance, maxShiftInfoXPos / (n - 1)) : 0;
  float x = (maxShiftInfoXPos - spacing * (n - 1)) / 2;
  for (int i = 0; i < n; ++i) {
    // Direction -1 gives the numbers -1 to -n, which SetNumberAndXPos draws below the bar;
    // otherwise they are positive and go above.
    shown[i]->SetNumberAndXPos(direction == -1 ? -(i + 1) : i + 1, n, x);
    x += spacing;
  }
}

// ---- panels ----

bool RaceResultOpponentInfo::IsPlayer() const {
  // The type of the statistics tells the player from an opponent; with none set the cast gives
  // null and the answer is no.
  return dynamic_cast<const FullPlayerStatistics*>(stats_) != nullptr;
}

std::string RaceResultOpponentInfo::GetPlayerName() const {
  if (!stats_) return "";
  // A career opponent is named by a text key built from the previous stage and race, both counted
  // from 1: stage index 2 and race index 4 give "3-5-opponent". The player's own card does not
  // take this path.
  if (eventType_ == wire::EventType::CAREER && !IsPlayer()) {
    const Session* session = CurrentSession();
    int stage = session ? session->CareerPrevStageIndex : Session::DefaultCareerPrevStageIndexValue;
    int race = session ? session->CareerPrevRaceIndex : -1;
    return Localize(std::to_string(stage + 1) + "-" + std::to_string(race + 1) + "-opponent");
  }
  // A player without a name yet (offline, before the first sign-in) reads as "You".
  if (stats_->PlayerName.empty() && IsPlayer()) return Localize("labelYou");
  return stats_->PlayerName;
}

std::string RaceResultOpponentInfo::GetCarName() const {
  return stats_ ? stats_->CarName() : std::string();
}

Ptr<Texture2D> RaceResultOpponentInfo::GetCarThumbnail() const {
  Ptr<CarAssetManager> assets = DependencyInjector::Resolve<CarAssetManager>();
  if (!assets) return nullptr;
  // An opponent's car is pictured as its stock model. With no car known, an empty one is passed on
  // and the asset manager decides what to return.
  return assets->GetCarThumbnail(stats_ && stats_->PlayerCar ? stats_->PlayerCar->StockCar()
                                                             : Ptr<Cars::Car>());
}

void RaceResultOpponentInfo::SetAvatar(const Ptr<Texture2D>& picture) {
  if (picture) CarAssetManager::ShowThumbnail(avatar.get(), picture);
}

void RaceResultOpponentInfo::Init(wire::EventType eventType, const FullStatistics& stats) {
  // A card filled again starts its rank over.
  StopAllRoutines();
  rankCounting_ = false;
  eventType_ = eventType;
  // The address is kept, not a copy: the name and picture getters below read it at once, and the
  // rank routine reads it frames later. It and eventType_ must therefore be set before the getters
  // are called.
  stats_ = &stats;
  SetLabel(playerName, GetPlayerName());
  const Ptr<PlayerCar>& car = stats.PlayerCar;
  ShowCarRankAndClass(carRank.get(), carClass.get(), car.get());
  SetLabel(teamName, stats.TeamName.empty() ? Localize("labelRaceResltNoTeam") : stats.TeamName);
  SetLabel(carName, GetCarName());
  CarAssetManager::ShowThumbnail(carImage.get(), GetCarThumbnail());
  raceTime = stats.Time;
  // The comparison with epsilon treats a zero or negative time as no time at all.
  if (stats.Time <= std::numeric_limits<float>::epsilon()) {
    // A run without a time reads as not finished, as one word.
    hasCountableTime_ = false;
    std::string text = Localize("labelRTMDNF");
    std::erase(text, ' ');
    SetLabel(time, text);
  } else {
    // A time recorded for a run that did not finish is kept in raceTime but not marked as
    // countable, and the label shows the mark instead.
    hasCountableTime_ = !stats.DNF;
    SetLabel(time, stats.DNF ? Localize("labelRTMDNF") : FormatTime(stats.Time));
  }
  Show(lockedProfile, stats.HiddenProfile && !stats.HasSpecialAppearance());
  ShowCountry(stats);
  Show(vipFrame, !stats.HiddenProfile && stats.VipFrameActive);
  if (stats.Rating) SetLabel(rankLabel, std::to_string(stats.Rating->Rating()));
  // HideRating may have switched this object off in an earlier fill. It must be active again,
  // because RankAnimation plays it only when it is active in the hierarchy.
  if (SceneObject* show = rankShowAnim ? rankShowAnim->GameObject() : nullptr) {
    show->SetActive(true);
    SampleFirstFrame(rankShowAnim);
  }
  SampleFirstFrame(rankIconHideAnim);
  if (UiPicture* arrow = changingArrowMarker.get()) arrow->GameObject()->SetActive(false);
  // Only a bet race shows the racer's rating, counting it to its new value.
  if (eventType == wire::EventType::REALTIME_BET) {
    // A racer the server sent no rating for shows no empty rating.
    Show(rankGO, stats.Rating != nullptr);
    Show(rankLabel, true);
    // The rating the count starts from is there from the first frame, so that the label does
    // not show the new one and then fall back to the old one when the count begins.
    if (stats.Rating) {
      const Ptr<wire::LeagueLevelRating>& before = stats.PreviousRating;
      ShowRating(before && before->Rating() != stats.Rating->Rating() ? *before : *stats.Rating);
    }
    // The count needs an active, enabled card; on another the label keeps the rating that was just
    // set.
    if (IsActiveAndEnabled()) StartRoutine(RankAnimation());
  } else {
    HideRating();
  }
}

void ShowCountryFlag(UiPicture* flag, const FullStatistics& stats) {
  if (!flag) return;
  Ptr<SpriteManager> sprites = DependencyInjector::Resolve<SpriteManager>();
  // A hidden profile, an empty country or a missing sprite all end in no sprite, and the flag is
  // then switched off instead of keeping an earlier picture.
  Ptr<UiSprite> sprite = !stats.HiddenProfile && !stats.CountryIcon.empty() && sprites
                             ? sprites->GetCountryIcon(stats.CountryIcon)
                             : nullptr;
  flag->GameObject()->SetActive(sprite != nullptr);
  if (sprite) sprite->ApplyTo(flag);
}

// Either widget may be null and is then passed over. Without a car both are hidden, so no rank or
// class remains from a card filled before.
void ShowCarRankAndClass(UiText* rank, SceneObject* badge, const PlayerCar* car) {
  if (rank) {
    rank->GameObject()->SetActive(car != nullptr);
    // The gear in the deeper orange of its own, beside the figure in the rank's orange.
    if (car)
      rank->SetText("<color=#F65C01>" + std::string(UiFormat::CPR_ICON_SDF) + "</color>" +
                    std::to_string(car->CarRank()));
  }
  if (badge) {
    badge->SetActive(car != nullptr);
    if (car) ClassBadges::Show(*badge, car->Class(), car->Tier());
  }
}

void RaceResultOpponentInfo::ShowCountry(const FullStatistics& stats) {
  ShowCountryFlag(country.get(), stats);
}

// The area is the rectangle of the picture's parent; null if the picture, its parent or that
// rectangle is missing.
UiRect* RaceResultOpponentInfo::CarArea() const {
  UiPicture* picture = carImage.get();
  SceneObject* parent = picture ? picture->GameObject()->Parent() : nullptr;
  return parent ? parent->GetComponent<UiRect>() : nullptr;
}

void RaceResultOpponentInfo::SetWinner(bool winner) {
  isWinner_ = winner;
  SceneObject* root = GameObject();
  if (!root) return;
  for (const std::string& path : winnerObjectPaths) {
    if (SceneObject* o = root->Find(path)) o->SetActive(winner);
  }
  // The empty look takes the winner's state off again, so a card can be switched either way.
  const std::string look = winner ? "winner" : "";
  if (auto* styled = root->GetComponent<UiStyled>()) styled->SetRestState(look);
  for (const std::string& path : winnerLookPaths) {
    SceneObject* o = root->Find(path);
    if (auto* styled = o ? o->GetComponent<UiStyled>() : nullptr) styled->SetRestState(look);
  }
}

void RaceResultOpponentInfo::SetDisplayedTime(float seconds) {
  SetLabel(time, FormatTime(seconds));
}

std::string RaceResultOpponentInfo::FormatTime(float seconds) const {
  return FormatTime(seconds, timeUnitFont);
}

std::string RaceResultOpponentInfo::FormatTime(float seconds, const std::string& unitFont) {
  std::string text = LocalizationExtensions::ToLocalizedSec(seconds, 3, true);
  const size_t blank = text.find(' ');
  // With a unit font, "12.345 s" is split at its first blank and the unit is wrapped in that font.
  // Without a font, or when the text has no blank, the spaces are removed and it reads "12.345s".
  if (unitFont.empty() || blank == std::string::npos) {
    std::erase(text, ' ');
    return text;
  }
  std::string number = text.substr(0, blank);
  std::string unit = text.substr(blank + 1);
  std::erase(number, ' ');
  return number + "<font=\"" + unitFont + "\">" + unit + "</font>";
}

// Sets the number and the league icon together, so the count's start and end show a matching pair.
void RaceResultOpponentInfo::ShowRating(const wire::LeagueLevelRating& rating) {
  SetLabel(rankLabel, std::to_string(rating.Rating()));
  if (SceneObject* icon = rankIcon.get()) {
    // A rating without a league icon shows its number alone.
    icon->SetActive(!rating.IconName().empty());
    if (auto* picture = icon->GetComponent<UiPicture>(); picture && !rating.IconName().empty())
      picture->SetPicture("sprites/Main/" + rating.IconName());
  }
}

// Runs over many frames: a lead-in, the card's entrance, the arrow, the count and last the icon
// change. Init stops the routines of the card before it starts a new one, so two counts do not run
// on the same label.
Routine RaceResultOpponentInfo::RankAnimation() {
  if (rankLeadIn > 0) co_await Seconds{rankLeadIn};
  // The league count starts here and is not waited for, so it runs beside the rest of this
  // routine.
  ShowLeagueRating();
  if (Planimator* show = rankShowAnim.get(); show && show->GameObject()->ActiveInHierarchy())
    show->PlayDefault();
  const FullStatistics* stats = stats_;
  if (!stats || !stats->Rating) co_return;
  // Both ratings are held by pointers of the routine's own, so they remain through the waits
  // below.
  Ptr<wire::LeagueLevelRating> now = stats->Rating;
  Ptr<wire::LeagueLevelRating> before = stats->PreviousRating;
  // Without an earlier rating, or with an equal one, there is nothing to count and the present
  // rating is shown at once.
  if (!before || before->Rating() == now->Rating()) {
    ShowRating(*now);
    co_return;
  }
  ShowRating(*before);
  const bool rose = before->Rating() < now->Rating();
  // Equal ratings have already returned, so the arrow has just two cases; its colour and its
  // quarter turn both follow `rose`.
  if (UiPicture* arrow = changingArrowMarker.get()) {
    arrow->SetColor(rose ? UiColor{0x00FF00FF} : UiColor{0xFF0000FF});
    if (auto* rect = arrow->GameObject()->GetComponent<UiRect>())
      rect->SetRotation(rose ? -90 : 90);
    arrow->GameObject()->SetActive(true);
  }
  if (rankCountDelay > 0) co_await Seconds{rankCountDelay};
  // The rank counts from the old rating to the new one.
  PlayFirstState(rose ? rankUpAnim : rankDownAnim);
  // The flag is true for the length of the count alone: it is set after the delay and cleared when
  // the tween ends.
  rankCounting_ = true;
  const int from = before->Rating(), to = now->Rating();
  // Both scales are 1, so just the digits change: from 1500 to 1525, for example, over
  // rankCountDuration.
  Ref<TweenLabelScaleAndDigits> count = TweenLabelScaleAndDigits::Begin(
      rankLabel.get(), rankCountDuration, kCountPulse, 1, 1, from, to);
  // The tween is looked up again in each frame; the wait ends when it is disabled or no longer
  // exists.
  while (TweenLabelScaleAndDigits* c = count.get()) {
    if (!c->Enabled()) break;
    co_await NextFrame{};
  }
  rankCounting_ = false;
  if (UiPicture* arrow = changingArrowMarker.get()) arrow->GameObject()->SetActive(false);
  // The icon changes once the count has arrived, and only when the league level did: the old
  // one goes out, the new one comes in rising or falling.
  if (before->IconName() == now->IconName()) co_return;
  // The swap waits until the old icon has gone out. Without a hide animation the new icon is set
  // straight away.
  if (Planimator* hide = rankIconHideAnim.get()) {
    hide->PlayDefault();
    while (hide->Playing()) co_await NextFrame{};
  }
  ShowRating(*now);
  PlayFirstState(rose ? rankIconUpAnim : rankIconDownAnim);
  // The going-out left the icon gone; the coming-in now draws it from its rest.
  SampleFirstFrame(rankIconHideAnim);
}

void RaceResultOpponentInfo::HideRating() {
  // The entrance is stopped before its object is switched off, and Init switches that object on
  // again for the next fill.
  if (Planimator* show = rankShowAnim.get()) {
    show->Stop();
    show->GameObject()->SetActive(false);
  }
  Show(rankIcon, false);
  Show(rankLabel, false);
  Show(rankGO, false);
}

// Must come after Init, which would write the time and the countable flag again.
void RaceResultOpponentInfo::HideIncorrectData(bool hideRating) {
  if (hideRating) HideRating();
  SetLabel(time, Localize("labelNA"));
  // The entrance must not count a time up over the mark.
  hasCountableTime_ = false;
}

void RaceResultPlayerInfo::Init(wire::EventType eventType, const FullStatistics& stats) {
  // The optional parts are hidden before the base Init, because that can start the routine whose
  // ShowLeagueRating shows the league again.
  Show(timeContainer, false);
  Show(engineProblem, false);
  SetLabel(leagueLabel, std::to_string(stats.RTMLeagueRatingBefore));
  Show(leagueIcon, false);
  Show(leagueLabel, false);
  RaceResultOpponentInfo::Init(eventType, stats);
}

// The player's card uses the visual name of the car, where the base uses its plain one.
std::string RaceResultPlayerInfo::GetCarName() const {
  return stats_ ? stats_->VisualCarName() : std::string();
}

Ptr<Texture2D> RaceResultPlayerInfo::GetCarThumbnail() const {
  Ptr<CarAssetManager> assets = DependencyInjector::Resolve<CarAssetManager>();
  // The player's own car is passed here, not its stock model as for an opponent.
  return assets ? assets->GetCarThumbnail(stats_ ? stats_->PlayerCar : Ptr<::PlayerCar>())
                : nullptr;
}

UiRect* RaceResultPlayerInfo::TimeDifference() const {
  SceneObject* badge = timeContainer.get();
  return badge ? badge->GetComponent<UiRect>() : nullptr;
}

void RaceResultPlayerInfo::ShowLeagueRating() {
  // Applies to player statistics with an active league; for others the label and icon stay hidden,
  // as Init left them.
  auto* stats = dynamic_cast<const FullPlayerStatistics*>(stats_);
  if (!stats || !stats->HasActiveRTMLeague) return;
  Show(leagueIcon, true);
  Show(leagueLabel, true);
  SetLabel(leagueLabel, std::to_string(stats->RTMLeagueRatingBefore));
  TweenLabelScaleAndDigits::Begin(leagueLabel.get(), rankCountDuration, kCountPulse, 1, 1,
                                  stats->RTMLeagueRatingBefore, stats->RTMLeagueRatingAfter);
}

// Record and deficit share one badge, with one of the two labels shown. The sign comes from
// `record` and not from the number, so callers pass a difference without a sign: 0.045 reads
// "-0.045s" for a record and "+0.045s" for a deficit.
void RaceResultPlayerInfo::ShowDifference(bool record, float difference) {
  Show(timeContainer, true);
  Show(newRecord, record);
  Show(failTime, !record);
  std::string text =
      (record ? "-" : "+") + LocalizationExtensions::ToLocalizedSec(difference, 3, true);
  std::erase(text, ' ');
  SetLabel(record ? newRecord : failTime, text);
  if (SceneObject* ground = timeDiffBackground.get()) {
    if (auto* plate = ground->GetComponent<UiPlate>())
      plate->SetFill(record ? newRecordBackgroundColor : failTimeBackgroundColor);
  }
}

void RaceResultPlayerInfo::SetBestTime(float difference) {
  ShowDifference(true, difference);
}

void RaceResultPlayerInfo::SetFailTime(float difference) {
  ShowDifference(false, difference);
}

void RaceResultPlayerInfo::SetEngineProblem(const std::string& text) {
  Show(engineProblem, true);
  SetLabel(engineProblem, text);
}

void RaceResultMain::Init(const FullPlayerStatistics* player, const FullStatistics* opponent,
                          wire::EventType eventType, bool newRecord, float difference) {
  if (RaceResultPlayerInfo* info = playerResultInfo.get(); player) {
    // The card is filled first, because its Init hides the badge and the engine notice that the
    // cases below may show.
    info->Init(eventType, *player);
    // At most one notice is shown. A record needs a win with a sound engine, a blown engine comes
    // before a stalled one, and the deficit is for a plain loss: 12.800 against 12.345 shows
    // +0.455. A win without a record shows none.
    if (newRecord && player->Winner && !player->EngineBlown && !player->EngineStalled) {
      info->SetBestTime(difference);
    } else if (player->EngineBlown) {
      info->SetEngineProblem(Localize("labelSRMEngineBlown"));
    } else if (player->EngineStalled) {
      info->SetEngineProblem(Localize("labelSRMStalled"));
    } else if (!player->Winner && opponent && opponent->Time > 0 && !opponent->DNF) {
      // A deficit needs the opponent's time; against none there is nothing to show.
      info->SetFailTime(std::fabs(player->Time - opponent->Time));
    }
  }
  RaceResultOpponentInfo* info = opponentResultInfo.get();
  info->GameObject()->SetActive(opponent != nullptr);
  if (opponent) {
    info->Init(eventType, *opponent);
    // This corrects what the Init above has just written. The opponent's rating is hidden as well
    // only when the player did not finish either.
    if (opponent->DNF || opponent->Time <= 0) info->HideIncorrectData(player && player->DNF);
  }
  opponent_ = opponent;
  SetLikeButton();
  // A race without an opponent counts as won; with an opponent but no player statistics it counts
  // as lost.
  bool won = !opponent || (player && player->Winner);
  played_ = won ? winAnimation : looseAnimation;
  // Both badges are hidden, so one left from an earlier result cannot show while Update counts the
  // delay down.
  Show(winAnimation, false);
  Show(looseAnimation, false);
  delay_ = 0.1f;
  playNextFrame_ = false;
}

void RaceResultMain::SetLikeButton() {
  SetLabel(likeCnt, "");
  // A new fill allows a new like, since the opponent may be another racer.
  liked_ = false;
  likedPlayerId_ = opponent_ ? opponent_->PlayerId : 0;
  likedPlayerCarId_ = opponent_ && opponent_->PlayerCar ? opponent_->PlayerCar->Id() : 0;
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const int64_t own = settings && settings->Profile() ? settings->Profile()->Id() : 0;
  // The button needs a positive id that is not the player's own, so it stays hidden without an
  // opponent. Without a profile the own id is 0, which no positive id equals.
  Show(likeBtn, likedPlayerId_ > 0 && likedPlayerId_ != own);
}

void RaceResultMain::OnLikePressed() {
  if (liked_) return;
  Ptr<ShortProfileManager> profiles = DependencyInjector::Resolve<ShortProfileManager>();
  if (!profiles) return;
  // Set before the request goes out, so a second press while the answer is pending sends nothing.
  // It stays set after a failure, when the button is hidden.
  liked_ = true;
  profiles->LikeOppponentCar(likedPlayerCarId_, likedPlayerId_,
                             {{this,
                               [this](int32_t count) {
                                 SetLabel(likeCnt, std::to_string(count));
                                 if (auto* button = likeBtn->GetComponent<UiButton>())
                                   button->SetInteractable(false);
                               }}},
                             {{this, [this](Failure) { Show(likeBtn, false); }}});
}

void RaceResultMain::SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent) {
  // The two cards take their portraits separately, so one can arrive while the other is still
  // missing.
  playerResultInfo->SetAvatar(player);
  opponentResultInfo->SetAvatar(opponent);
}

// A tenth of a second after the fill the badge shows at its first pose, and it plays from the
// frame after, once its planimator has woken with the object.
void RaceResultMain::Update() {
  // Once the delay has run out and no play is waiting, each later frame ends here until Init sets
  // the delay again.
  if (!playNextFrame_ && delay_ < 0) return;
  SceneObject* badge = played_.get();
  Planimator* animation = badge ? badge->GetComponent<Planimator>() : nullptr;
  // This is the frame after the badge was shown. The flag is cleared first, so the animation
  // starts once.
  if (playNextFrame_) {
    playNextFrame_ = false;
    if (animation) animation->PlayDefault();
    return;
  }
  // Unscaled time keeps the delay the same when the game's time is slowed or stopped. In frames of
  // 0.03 seconds the delay goes 0.07, 0.04, 0.01, -0.02, so the badge shows in the fourth frame
  // and plays in the fifth.
  delay_ -= static_cast<float>(Time::unscaledDeltaTime());
  if (delay_ >= 0) return;
  Show(played_, true);
  if (animation) {
    // The first pose is set in the same frame as the object is shown, so the badge does not appear
    // in another pose before it plays.
    SampleFirstFrame(Ref<Planimator>(animation));
    playNextFrame_ = true;
  }
}
