/*
 * Keeps recent test runs in a map from distance and surface to a list, newest run first. Adding a
 * run and finding the best one each build a new key object, so they rely on the map matching keys
 * by content and not by pointer. The conversion fills the same map from the older per-distance
 * lists.
 */
#include "wire/TuningTestRacesData.h"

#include "wire/Distance.h"
#include "wire/Surface.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/tuning_test_race_data_extenstion.h"

namespace wire {

namespace {

using Runs = List<Ptr<TuningTestRaceData>>;

Ptr<TuningTestdriveKey> MakeKey(Distance distance, Surface surface) {
  auto key = New<TuningTestdriveKey>();
  key->SetDistance(distance);
  key->SetSurface(surface);
  return key;
}

}  // namespace

void TuningTestRacesData::AddRaceData(Distance distance, Surface surface,
                                      Ptr<TuningTestRaceData> run) {
  if (!TestRaces()) SetTestRaces(New<Map<Ptr<TuningTestdriveKey>, Ptr<Runs>>>());
  auto key = MakeKey(distance, surface);
  // A reference to the map's own slot, so the list created below is stored without a second
  // lookup.
  Ptr<Runs>& runs = (*TestRaces())[key];
  if (!runs) runs = New<Runs>();
  runs->Insert(0, std::move(run));
  // New runs enter at the front, so cutting 11 entries to 10 drops the oldest.
  if (runs->Count() > kMaxRunsPerKey) runs->Items().resize(kMaxRunsPerKey);
}

Ptr<Runs> TuningTestRacesData::GetRacesList(const Ptr<TuningTestdriveKey>& key) const {
  if (!TestRaces()) return nullptr;
  return TestRaces()->Get(key);
}

Ptr<TuningTestRaceData> TuningTestRacesData::GetBest(Distance distance, Surface surface) const {
  Ptr<Runs> runs = GetRacesList(MakeKey(distance, surface));
  if (!runs || runs->empty()) return nullptr;
  Ptr<TuningTestRaceData> best = (*runs)[0];
  for (const Ptr<TuningTestRaceData>& run : *runs) {
    // Strictly less keeps the run found first on a tie: times 12.5, 12.1, 12.1 give the second
    // entry.
    if (TuningTestRaceDataExtenstion::GetTimeSec(run, distance) <
        TuningTestRaceDataExtenstion::GetTimeSec(best, distance)) {
      best = run;
    }
  }
  return best;
}

void TuningTestRacesData::ConvertObsoleteContainersToNew() {
  if (!TestRaces()) SetTestRaces(New<Map<Ptr<TuningTestdriveKey>, Ptr<Runs>>>());
  const std::pair<Distance, const Ptr<Runs>*> retired[] = {
      {Distance::DISTANCE_1, &ObsoleteRacesDistance1()},
      {Distance::DISTANCE_1_2, &ObsoleteRacesDistance12()},
      {Distance::DISTANCE_1_4, &ObsoleteRacesDistance14()},
      {Distance::DISTANCE_1_8, &ObsoleteRacesDistance18()},
  };
  for (const auto& [distance, list] : retired) {
    const Ptr<Runs>& runs = *list;
    // Lists emptied by an earlier conversion are skipped, so a repeated call does not replace
    // their runs in the map with nothing.
    if (!runs || runs->empty()) continue;
    // The items go into a new list because the retired one is cleared next; sharing it would empty
    // the map's entry too.
    TestRaces()->Set(MakeKey(distance, Surface::ASPHALT), New<Runs>(runs->Items()));
    runs->clear();
  }
}

}  // namespace wire
