/*
 * Fills the stage list and the race list of the car-series screen and links them through a stage
 * index. OrderStages turns the current set into an order of indexes plus markers keyed by
 * position, Init builds tiles from that, and a tap hands FoldStageList a callback that calls
 * FillRaces. After a race, StartFromRaceList takes the index from the session instead of a tap.
 * Both Init methods have to run first, because they inject the managers and store the skeleton.
 * The session's CarSeriesRaceCompleted flag is read while tiles are built and cleared at the end
 * of FillRaces, so that order matters.
 */
#include "career/car_series_lists.h"

#include <algorithm>
#include <utility>

#include "career/career_race_loader.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "events/career_manager.h"
#include "events/restrictions/event_restrictions.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "services/analytics/funnel_analytics.h"
#include "ui/screens/ui_manager.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSetUITheme.h"
#include "wire/SpecialSeries.h"
#include "wire/record.h"

REFLECT(CarSeriesRaceList, Component);
REFLECT(CarSeriesStageList, Component);

namespace {

int32_t RaceCount(const Ptr<wire::CarSeries>& s) {
  return s && s->Races() ? s->Races()->Count() : 0;
}

Ptr<Session> SessionOf(const Settings* settings) {
  return settings && settings->Profile() ? settings->Profile()->Session : nullptr;
}

}  // namespace

// --- race list ------------------------------------------------------------------------------

void CarSeriesRaceList::Init(CarSeriesScreenSkeleton* skeleton, ScreenController* screen) {
  DependencyInjector::InjectObject(*this);
  skeleton_ = skeleton;
  screen_ = screen;
}

// The result is never null: without list content the controls come back naming no race, and the
// session flag stays set for a later fill.
Ptr<CareerScreenSkeleton::AnimationControls> CarSeriesRaceList::FillRaces(int32_t i) {
  auto controls = New<CareerScreenSkeleton::AnimationControls>();
  CarSeriesScreenSkeleton* sk = skeleton_.get();
  UiScrollRect* list = sk ? sk->RaceList.get() : nullptr;
  SceneObject* root = CareerScreenSkeleton::ContentRoot(list);
  if (!root) return controls;
  TransformExtensions::DestroyEachChild(root);
  currentStage_ = carSeriesManager ? carSeriesManager->GetStageByIndex(i) : nullptr;
  races_.clear();
  auto session = SessionOf(settings.get());
  const int32_t count = RaceCount(currentStage_);
  const int32_t c = currentStage_ ? currentStage_->CurrentRaceNr() : 0;
  for (int32_t r = 0; r < count; ++r) {
    Ptr<SceneObject> o =
        Resources::LoadTemplate("Career/Element-CarSeries-RaceTile")->Instantiate(root);
    o->SetName(Format("Element-CarSeries-RaceTile-{0}-{1}", i, r));
    auto* tile = o->GetComponent<CarSeriesRaceTile>();
    if (!tile) continue;
    tile->Init(currentStage_, i, r);
    // Races below c are won and c itself is due. When c equals count the series is finished, no r
    // matches and NextSelected stays unset.
    if (r == c) controls->NextSelected = tile->TileSkeleton();
    // After a won race: the race just won, or the last one when the series is finished.
    if (session && session->CarSeriesRaceCompleted && (c == r + 1 || c == count) &&
        r + 1 == std::min(c, count)) {
      // With ten races and c at 3 this is r = 2, the third race; with c at 10 it is r = 9, the
      // last.
      controls->PrevSelected = tile->TileSkeleton();
    }
    // Twelve races get separators after the fifth and the tenth. Ten races get only the first of
    // these, since r + 1 < count keeps a separator from trailing the last race.
    if ((r + 1) % 5 == 0 && r + 1 < count && sk->RaceTileSeparator) {
      Ptr<SceneObject> separator = Instantiate(*sk->RaceTileSeparator, root);
      separator->SetName(Format("RaceTileSeparator-{0}", r + 1));
      separator->SetActive(true);
    }
    // GetAvailableRaceTile uses the due race's number as a position in this vector, which holds
    // while each instantiated tile carries its component.
    races_.push_back(tile);
    if (tile->IsDue() && screen_ && uiManager)
      CareerRaceLoader::Focus(*uiManager, *screen_, tile->button.get());
  }
  sk->Align(list, true);
  if (SceneObject* footerRoot = sk->FooterRoot.get()) {
    Ptr<SceneObject> o =
        Resources::LoadTemplate("Career/Element-CarSeries-RaceFooter")->Instantiate(footerRoot);
    o->SetName("Element-CarSeries-RaceFooter");
    if (auto* footer = o->GetComponent<CarSeriesFooter>()) footer->Init(i);
  }
  // Cleared only after the loop, since each pass reads it. The next fill then names no race as
  // just won.
  if (session) session->CarSeriesRaceCompleted = false;
  return controls;
}

CarSeriesRaceTile* CarSeriesRaceList::GetAvailableRaceTile() const {
  const int32_t due = currentStage_ ? currentStage_->CurrentRaceNr() : -1;
  if (due < 0 || due >= static_cast<int32_t>(races_.size())) return nullptr;
  return races_[static_cast<size_t>(due)].get();
}

// --- stage list -----------------------------------------------------------------------------

void CarSeriesStageList::OrderStages(
    CarSeriesManager& manager, std::vector<int32_t>& order,
    std::map<size_t, CarSeriesSpecialMarker::MarkerType>& markers) {
  // The keys of markers are positions in order, not stage indexes: each is the size of order just
  // before its section's first index is pushed.
  order.clear();
  markers.clear();
  auto set = manager.CurrentSet();
  int32_t count = set && set->Series() ? set->Series()->Count() : 0;
  // A themed set keeps its own order under a single marker, with no grouping by restriction or
  // progress. If it is empty, the marker has no position to precede and Init builds nothing.
  if (set && set->HasUiTheme() && set->UiTheme() != wire::CarSeriesSetUITheme::REGULAR) {
    markers[0] = CarSeriesSpecialMarker::MarkerType::InProgress;
    for (int32_t i = 0; i < count; ++i) order.push_back(i);
    return;
  }
  std::map<int32_t, std::vector<int32_t>> special;    // 6, 7 and 8, each in set order
  std::vector<std::pair<int32_t, int32_t>> numbered;  // value, index
  std::vector<int32_t> progress, restricted, completed;
  for (int32_t i = 0; i < count; ++i) {
    auto series = manager.GetStageByIndex(i);
    // A special value decides first, so such a series stays in its special section even when it is
    // finished or restricted.
    if (series->HasSpecialSeries()) {
      int32_t v = static_cast<int32_t>(series->SpecialSeries());
      if (v >= 6 && v <= 8) {
        special[v].push_back(i);
      } else {
        numbered.emplace_back(v, i);
      }
      continue;
    }
    auto restriction = manager.GetStageRestriction(i);
    // Tested before progress, so a finished series whose restriction the player's cars do not meet
    // is listed as restricted, not completed.
    if (restriction && !restriction->HaveExactApplicablePlayerCars()) {
      restricted.push_back(i);
    } else if (series->CurrentRaceNr() < RaceCount(series)) {
      progress.push_back(i);
    } else {
      completed.push_back(i);
    }
  }
  // Set order within a value: the pairs compare by value, then by index.
  std::sort(numbered.begin(), numbered.end());
  // Index 4 with value 6 and indexes 0 and 3 with value 2 give the order 4, 0, 3, with markers at
  // positions 0 and 1. Index 3 repeats the last value and opens no section.
  int32_t lastSpecial = -1;
  auto addSpecial = [&](int32_t value, int32_t index) {
    if (value != lastSpecial)
      markers[order.size()] = static_cast<CarSeriesSpecialMarker::MarkerType>(value);
    lastSpecial = value;
    order.push_back(index);
  };
  for (const auto& [value, indexes] : special) {
    for (int32_t i : indexes) addSpecial(value, i);
  }
  for (const auto& [value, i] : numbered) addSpecial(value, i);
  // The largest share won comes first: 3 of 4 goes before 5 of 10. Equal shares fall back to the
  // index, because std::sort does not keep the order of equal elements.
  std::sort(progress.begin(), progress.end(), [&manager](int32_t a, int32_t b) {
    auto sa = manager.GetStageByIndex(a), sb = manager.GetStageByIndex(b);
    double pa = RaceCount(sa) > 0 ? static_cast<double>(sa->CurrentRaceNr()) / RaceCount(sa) : 0;
    double pb = RaceCount(sb) > 0 ? static_cast<double>(sb->CurrentRaceNr()) / RaceCount(sb) : 0;
    return pa != pb ? pa > pb : a < b;
  });
  for (auto [group, type] :
       {std::pair{&progress, CarSeriesSpecialMarker::MarkerType::InProgress},
        std::pair{&restricted, CarSeriesSpecialMarker::MarkerType::Restricted},
        std::pair{&completed, CarSeriesSpecialMarker::MarkerType::Completed}}) {
    // Skipped before its marker is set, so no heading stands without tiles.
    if (group->empty()) continue;
    markers[order.size()] = type;
    for (int32_t i : *group) order.push_back(i);
  }
}

void CarSeriesStageList::Init(CarSeriesScreenSkeleton* skeleton, CarSeriesRaceList* raceList,
                              ScreenController* screen) {
  DependencyInjector::InjectObject(*this);
  skeleton_ = skeleton;
  raceList_ = raceList;
  screen_ = screen;
  UiScrollRect* list = skeleton ? skeleton->StageList.get() : nullptr;
  SceneObject* root = CareerScreenSkeleton::ContentRoot(list);
  for (const auto& t : stageTiles_)
    if (t) t->OnClicked -= {this, &CarSeriesStageList::OnTileTapped};
  stageTiles_.clear();
  if (!root || !carSeriesManager) return;
  OrderStages(*carSeriesManager, stageOrder_, stageIndexToMarker_);
  for (size_t p = 0; p < stageOrder_.size(); ++p) {
    if (auto m = stageIndexToMarker_.find(p); m != stageIndexToMarker_.end()) {
      Ptr<SceneObject> o =
          Resources::LoadTemplate("Career/Element-CarSeries-SpecialMarker")->Instantiate(root);
      o->SetName("Element-CarSeries-SpecialMarker-" + std::string(EnumName(m->second)));
      if (auto* marker = o->GetComponent<CarSeriesSpecialMarker>()) marker->Init(m->second);
    }
    Ptr<SceneObject> o =
        Resources::LoadTemplate("Career/Element-CarSeries-StageTile")->Instantiate(root);
    o->SetName(Format("Element-CarSeries-StageTile-{0}", stageOrder_[p]));
    auto* tile = o->GetComponent<CarSeriesStageTile>();
    if (!tile) continue;
    tile->Init(stageOrder_[p]);
    tile->OnClicked += {this, &CarSeriesStageList::OnTileTapped};
    stageTiles_.push_back(tile);
  }
  skeleton->Align(list, false);
  skeleton->SnapContentToMin(list);
  if (!screen_ || !uiManager) return;
  for (const auto& t : stageTiles_) {
    if (t && !t->Completed()) {
      CareerRaceLoader::Focus(*uiManager, *screen_, t->button.get());
      break;
    }
  }
}

// More than a getter: it destroys the placeholder's children, so an earlier race header goes
// before the next one is made.
SceneObject* CarSeriesStageList::HeaderParent() const {
  CareerScreenSkeleton* sk = skeleton_.get();
  UiRect* place = sk ? sk->StagePlaceholderTargetPos.get() : nullptr;
  if (!place) return nullptr;
  SceneObject* parent = place->GameObject();
  TransformExtensions::DestroyEachChild(parent);
  return parent;
}

// The header must be cloned before FillRaces runs: its Init reads CarSeriesRaceCompleted to hold
// back the completed look, and FillRaces clears that flag.
Ptr<CareerScreenSkeleton::AnimationControls> CarSeriesStageList::StartFromRaceList() {
  auto session = SessionOf(settings.get());
  CarSeriesStageTile* tile = nullptr;
  for (const auto& t : stageTiles_) {
    if (t && session && t->StageIndex() == session->CurrentCarSeriesStageIndex) tile = t.get();
  }
  CareerScreenSkeleton* sk = skeleton_.get();
  if (!tile || !sk || !raceList_) return nullptr;
  sk->SnapToCenter(sk->StageList.get(), tile->GameObject(), false);
  CarSeriesStageTile* header = tile->CloneAsRaceHeader(HeaderParent());
  sk->StartFromRaceList(header ? header->TileSkeleton() : nullptr, tile->TileSkeleton());
  return raceList_->FillRaces(tile->StageIndex());
}

void CarSeriesStageList::OnTileTapped(CarSeriesStageTile* tile) {
  CareerScreenSkeleton* sk = skeleton_.get();
  if (!tile || !sk || sk->IsRacesListOpened() || !raceList_) return;
  CarSeriesFunnelAnalytics::SendCarSeriesStagePressed();
  int32_t stage = tile->StageIndex();
  CarSeriesStageTile* header = tile->CloneAsRaceHeader(HeaderParent());
  sk->FoldStageList(header ? header->TileSkeleton() : nullptr, tile->TileSkeleton(),
                    {{this, [this, stage] {
                        // The lists are checked again because the callback may run after they are
                        // gone. The stage index is captured by value, so the tapped tile need not
                        // survive.
                        if (!raceList_ || !skeleton_) return;
                        auto controls = raceList_->FillRaces(stage);
                        skeleton_->OpenRaceList(controls, {});
                      }}});
}

// Matches by id, so another object for the same series works too. It enters at OnTileTapped, past
// the tile's own OnTap, so a completed series is not refused here and the profile's seen list and
// current series stay as they were.
void CarSeriesStageList::OpenCarSeriesStage(const Ptr<wire::CarSeries>& series) {
  if (!series) return;
  for (const auto& t : stageTiles_) {
    if (t && t->Series() && t->Series()->Id() == series->Id()) {
      OnTileTapped(t.get());
      return;
    }
  }
}

CarSeriesStageTile* CarSeriesStageList::GetTokyoStreetsSerie() const {
  for (const auto& t : stageTiles_)
    if (t && t->Series() && t->Series()->Id() == TokyoStreetsSerieId) return t.get();
  return nullptr;
}

void CarSeriesStageList::SnapToStage(UiRect* rect) {
  CareerScreenSkeleton* sk = skeleton_.get();
  if (sk && rect) sk->SnapToMinBound(sk->StageList.get(), rect->GameObject(), true);
}
