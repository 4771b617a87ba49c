/*
 * Fills the two pages from the tuning manager: best race times per distance, and a table with one
 * row for each test run of the chosen distance and surface. TuningStats::Start turns on the toggle
 * of the manager's selected distance, which leads through DistanceSelected to FillTable. FillTable
 * makes the rows, and each row's Init writes its labels and enters its figures in column bests
 * shared by the whole program. The order matters: reset the bests, fill every row, then mark the
 * winners in bold.
 */
#include "upgrades/tuning/gearbox/tuning_stats.h"

#include <cstdio>
#include <limits>

#include "core/settings/acceleration_figure.h"
#include "core/settings/options.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GearboxTuning.h"
#include "wire/OpponentGame.h"
#include "wire/RaceDetails.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/tuning_test_race_data_extenstion.h"

REFLECT(TuningTestdrive, Component, REQUIRED(bestResult18), REQUIRED(bestResult14),
        REQUIRED(bestResult12), REQUIRED(bestResult1), FIELD(rainToggle), FIELD(eighthMileButton),
        FIELD(quarterMileButton), FIELD(halfMileButton), FIELD(mileButton), METHOD(OnEighthMile),
        METHOD(OnQuarterMile), METHOD(OnHalfMile), METHOD(OnMile));
REFLECT(TuningStatEntry, Component, FIELD(index), FIELD(carAccel60), FIELD(carAccel100),
        FIELD(topSpeed), FIELD(quarterDist), FIELD(halfDist), FIELD(totalTime), FIELD(actionText),
        FIELD(toggle), FIELD(loadBtn), METHOD(OnLoad));
REFLECT(TuningStats, Component, FIELD(distanceToggles), FIELD(quarterDistance), FIELD(halfDistance),
        REQUIRED(entryPrefab), FIELD(rainToggle), OPTIONAL(noRuns));

using wire::Distance;

// --- test drive -----------------------------------------------------------------------------

void TuningTestdrive::Start() {
  UpdateRecords();
  if (rainToggle) {
    rainToggle->changed += {this, &TuningTestdrive::OnRain};
    if (tuningManager)
      rainToggle->SetIsOn(tuningManager->SelectedSurface == wire::Surface::WET_ASPHALT);
  }
}

void TuningTestdrive::OnRain(bool on) {
  if (tuningManager) tuningManager->ToggleRainSurface(on);
  UpdateRecords();
}

// Asks the manager for the best race of each distance on the selected surface. A label reads "-"
// when the race, its opponent game or its details are absent, or when there is no formatter.
// Without a manager the labels keep their text.
void TuningTestdrive::UpdateRecords() {
  TuningManager* tuning = tuningManager.get();
  if (!tuning) return;
  const std::pair<Distance, UiText*> rows[] = {{Distance::DISTANCE_1_8, bestResult18.get()},
                                               {Distance::DISTANCE_1_4, bestResult14.get()},
                                               {Distance::DISTANCE_1_2, bestResult12.get()},
                                               {Distance::DISTANCE_1, bestResult1.get()}};
  for (const auto& [distance, label] : rows) {
    if (!label) continue;
    auto best = tuning->GetBestRace(distance, tuning->SelectedSurface);
    const auto& game = best ? best->OpponentGame() : nullptr;
    const auto& details = game ? game->RaceDetails() : nullptr;
    label->SetText(details && formatManager ? formatManager->FormatRaceTime(details->RaceTime())
                                            : "-");
  }
}

void TuningTestdrive::SelectDistance(Distance distance) {
  if (!tuningManager) return;
  // LoadTuningRace takes no arguments, so the distance has to be in the manager before the call.
  tuningManager->SetSelectedDistance(distance);
  tuningManager->LoadTuningRace();
}

void TuningTestdrive::OnEighthMile() {
  SelectDistance(Distance::DISTANCE_1_8);
}
void TuningTestdrive::OnQuarterMile() {
  SelectDistance(Distance::DISTANCE_1_4);
}
void TuningTestdrive::OnHalfMile() {
  SelectDistance(Distance::DISTANCE_1_2);
}
void TuningTestdrive::OnMile() {
  SelectDistance(Distance::DISTANCE_1);
}

// --- one row --------------------------------------------------------------------------------

namespace {

// The leader of one column: its figure, the label that shows it and that label's text without the
// bold tags, kept so the tags can be taken off again.
struct Best {
  float value;
  Ref<UiText> text;
  std::string plain;
};
constexpr float kMax = std::numeric_limits<float>::max();
// Every column starts from the worst possible figure, so the first real one wins: times from the
// largest float, speed from its negative because there the larger figure leads. The rows share
// these, so only one table can be filled at a time.
Best bestAccel60{kMax}, bestAccel100{kMax}, bestSpeed{-kMax}, bestQuarterDist{kMax},
    bestHalfDist{kMax}, bestTotalDist{kMax};
Best* const allBests[] = {&bestAccel60,     &bestAccel100, &bestSpeed,
                          &bestQuarterDist, &bestHalfDist, &bestTotalDist};

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

void SetText(UiText* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void Consider(Best& best, float value, bool larger, UiText* label) {
  if (!label) return;
  if (larger ? value > best.value : value < best.value) {
    best.value = value;
    best.text = label;
    best.plain = label->Text();
  }
}

}  // namespace

void TuningStatEntry::ResetFormatLeaderboard() {
  for (Best* b : allBests)
    if (UiText* t = b->text.get()) t->SetText(b->plain);
  for (Best* b : allBests) *b = Best{kMax, nullptr, {}};
  // The loop gave the speed column the start of a time column, which no speed could exceed.
  bestSpeed.value = -kMax;
}

// The text is rebuilt from the plain copy, so repeated calls don't nest the tags.
void TuningStatEntry::ApplyCurrentLeaderbord(bool bold) {
  for (Best* b : allBests)
    if (UiText* t = b->text.get()) t->SetText(bold ? "<b>" + b->plain + "</b>" : b->plain);
}

// Writes the labels first and enters the bests after, because Consider copies the label's text. A
// null run is stored but leaves the labels as they were.
void TuningStatEntry::Init(const Ptr<wire::TuningTestRaceData>& run, int n, Distance raceDistance) {
  RaceData = run;
  if (!run) return;
  SetText(index.get(), std::to_string(n));
  // The stored figures are whole thousandths: 5432 shows as "5.43", and anything below 1 as not
  // available.
  auto accel = [](int32_t fixed) {
    return fixed < 1 ? Localize("labelNA") : Number(fixed / 1000.0);
  };
  // The first column follows the player's units; a run saved without its time to 100 km/h
  // has none to show in metric ones.
  const float shown = AccelerationFigure::Seconds(
      Options::IsMetric(), static_cast<float>(run->Time60()),
      run->HasTime100Kmh() ? static_cast<float>(run->Time100Kmh()) : -1.0f);
  // Zero means there is no figure: accel then shows the not-available text, and the check before
  // Consider keeps it out of the bests.
  const int32_t accel60 = shown > 0 ? static_cast<int32_t>(shown) : 0;
  SetText(carAccel60.get(), accel(accel60));
  SetText(carAccel100.get(), accel(run->Time100()));
  // A run that recorded no top speed reads as such, never as a speed of zero.
  SetText(topSpeed.get(), accel(run->TopSpeed()));
  // The pair comes with the half distance first. For a quarter mile, half is 1/8 mile and quarter
  // is 330 feet.
  const auto [half, quarter] = TuningStats::SplitsOf(raceDistance);
  const float tq = TuningTestRaceDataExtenstion::GetTimeSec(run, quarter);
  const float th = TuningTestRaceDataExtenstion::GetTimeSec(run, half);
  const float tt = TuningTestRaceDataExtenstion::GetTimeSec(run, raceDistance);
  // A distance the run holds no time for (the lookup's -1) reads as no time and is never a
  // column's best.
  auto seconds = [](float t) {
    return t < 0 ? Localize("labelNA") : LocalizationExtensions::ToLocalizedSec(t, 3, true);
  };
  SetText(quarterDist.get(), seconds(tq));
  SetText(halfDist.get(), seconds(th));
  SetText(totalTime.get(), seconds(tt));
  // Without these checks a missing time of 0 would beat every real one.
  if (accel60 > 0) Consider(bestAccel60, static_cast<float>(accel60), false, carAccel60.get());
  if (run->Time100() > 0)
    Consider(bestAccel100, static_cast<float>(run->Time100()), false, carAccel100.get());
  if (run->TopSpeed() > 0)
    Consider(bestSpeed, static_cast<float>(run->TopSpeed()), true, topSpeed.get());
  if (tq >= 0) Consider(bestQuarterDist, tq, false, quarterDist.get());
  if (th >= 0) Consider(bestHalfDist, th, false, halfDist.get());
  if (tt >= 0) Consider(bestTotalDist, tt, false, totalTime.get());
  TuningManager* tuning = tuningManager.get();
  // Compares the objects, not their contents: only the very run the manager holds as its last race
  // is ticked.
  if (toggle && tuning && tuning->LastRace && tuning->LastRace.get() == run.get())
    toggle->SetIsOn(true);
  if (tuning && tuning->CurrentGearbox())
    SetText(actionText.get(), Localize("labelTuningRaceStatsCurrent"));
}

void TuningStatEntry::OnLoad() {
  LoadEntry.Fire();
}

// --- the table ------------------------------------------------------------------------------

std::pair<Distance, Distance> TuningStats::SplitsOf(Distance raceDistance) {
  // Half of the distance, then a quarter of it: 1/8 mile is 660 feet, which gives 330 and 165.
  // Distances without splits of their own, such as 1000 feet, give one mile twice.
  switch (raceDistance) {
    case Distance::DISTANCE_1:
      return {Distance::DISTANCE_1_2, Distance::DISTANCE_1_4};
    case Distance::DISTANCE_1_2:
      return {Distance::DISTANCE_1_4, Distance::DISTANCE_1_8};
    case Distance::DISTANCE_1_4:
      return {Distance::DISTANCE_1_8, Distance::DISTANCE_330FT};
    case Distance::DISTANCE_1_8:
      return {Distance::DISTANCE_330FT, Distance::DISTANCE_165FT};
    default:
      return {Distance::DISTANCE_1, Distance::DISTANCE_1};
  }
}

void TuningStats::Start() {
  distances.clear();
  for (const std::string& path : distanceToggles) {
    SceneObject* o = GameObject()->Find(path);
    // A toggle that isn't found keeps its place as null, so the index still matches the distance
    // in `order`.
    distances.push_back(o ? o->GetComponent<UiToggle>() : nullptr);
  }
  // The toggles are matched to distances by position, so with any other number of paths nothing is
  // wired and the table isn't filled from here.
  if (distances.size() != 4) return;
  const Distance order[] = {Distance::DISTANCE_1_8, Distance::DISTANCE_1_4, Distance::DISTANCE_1_2,
                            Distance::DISTANCE_1};
  for (size_t i = 0; i < 4; ++i)
    if (UiToggle* t = distances[i].get()) {
      const Distance d = order[i];
      t->changed += {this, [this, d](bool on) { DistanceSelected(on, d); }};
    }
  if (rainToggle) {
    if (tuningManager)
      rainToggle->SetIsOnSilently(tuningManager->SelectedSurface == wire::Surface::WET_ASPHALT);
    rainToggle->changed += {this, [this](bool on) {
                              if (tuningManager) tuningManager->ToggleRainSurface(on);
                              FillTable();
                            }};
  }
  // None of the four toggles stands for this distance, so DistanceSelected can't take the first
  // choice for a repeat and skip the fill.
  currentDistance_ = Distance::DISTANCE_1000FT;
  for (const auto& t : distances)
    if (t && t->group) {
      // The group has to allow an empty choice while all toggles are turned off. Turning them off
      // first makes the selected one a real change, even if it was on already, and that change
      // fills the table.
      t->group->allow_switch_off = true;
      break;
    }
  for (const auto& t : distances)
    if (t) t->SetIsOn(false);
  const Distance selected =
      tuningManager ? tuningManager->SelectedDistance() : Distance::DISTANCE_1;
  for (size_t i = 0; i < 4; ++i)
    if (order[i] == selected && distances[i]) distances[i]->SetIsOn(true);
  for (const auto& t : distances)
    if (t && t->group) {
      // From here on the group keeps one distance chosen.
      t->group->allow_switch_off = false;
      break;
    }
}

void TuningStats::DistanceSelected(bool on, Distance distance) {
  // Moving from one toggle to another reports both an off and an on; only the on for a new
  // distance refills the table.
  if (!on || distance == currentDistance_) return;
  currentDistance_ = distance;
  UpdateHeader(distance);
  FillTable();
}

void TuningStats::UpdateHeader(Distance distance) {
  const auto [half, quarter] = SplitsOf(distance);
  if (halfDistance) halfDistance->SetText(Localize(wire::EnumName(half)));
  if (quarterDistance) quarterDistance->SetText(Localize(wire::EnumName(quarter)));
}

void TuningStats::FillTable() {
  for (const auto& row : spawned_)
    if (row) Destroy(row->GameObject());
  // The old rows go before the bests are reset and before the checks below, so without a manager
  // the table ends up empty.
  spawned_.clear();
  // The copies are made from this hidden object, which is why each is switched on after it is
  // made.
  if (entryPrefab) entryPrefab->SetActive(false);
  TuningStatEntry::ResetFormatLeaderboard();
  TuningManager* tuning = tuningManager.get();
  if (!tuning || !entryPrefab) return;
  auto key = New<wire::TuningTestdriveKey>();
  key->SetDistance(currentDistance_);
  key->SetSurface(tuning->SelectedSurface);
  auto runs = tuning->GetTestRaces(key);
  if (runs) {
    int n = 1;
    for (const auto& run : *runs) {
      Ptr<SceneObject> made = Instantiate(*entryPrefab, entryPrefab->Parent());
      made->SetName("Element-TuneStatsLine(Clone)");
      made->SetActive(true);
      auto* row = made->GetComponent<TuningStatEntry>();
      if (!row) continue;
      spawned_.push_back(row);
      row->Init(run, n++, currentDistance_);
      // The handler outlives the loop, so it holds its own pointer instead of the loop's
      // reference.
      Ptr<wire::TuningTestRaceData> data = run;
      row->LoadEntry += {this, [this, data] {
                           LoadRaceData.Fire(TuningTestRaceDataExtenstion::ToGearboxTuning(data));
                         }};
    }
  }
  // Only after the last row is it known who leads each column.
  TuningStatEntry::ApplyCurrentLeaderbord(true);
  if (noRuns) noRuns->SetActive(spawned_.empty());
}
