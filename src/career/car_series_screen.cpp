#include "career/car_series_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "career/career_race_loader.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/cars.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/career_manager.h"
#include "events/event_restrictions.h"
#include "events/game_event_manager.h"
#include "lobby/lobby_screen.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "ui/canvas/running_line.h"
#include "ui/localization.h"
#include "ui/localization_extensions.h"
#include "ui/ui_format.h"
#include "ui/ui_manager.h"
#include "wire/CarClassTier.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSetUITheme.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/Opponent.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/SpecialSeries.h"
#include "wire/Variant.h"

REFLECT(CarSeriesSpecialMarker, Component, FIELD(text));
REFLECT(CarSeriesStageTile, Component, FIELD(button), FIELD(title), FIELD(progressTxt),
        FIELD(countTxt), FIELD(notificationMarker), FIELD(completedHolder), FIELD(classesRoot),
        FIELD(classTemplate), FIELD(rewardText));
REFLECT(CarSeriesRaceTile, Component, FIELD(button), FIELD(raceTitle), FIELD(opponentNameTxt),
        FIELD(raceStateName), FIELD(rewardText), FIELD(lockIcon), FIELD(activeBackground),
        FIELD(carImg));
REFLECT(CarSeriesFooter, Component, FIELD(classRestrictionFooter), FIELD(carsLine),
        FIELD(carsLineTemplate));
REFLECT(CarSeriesScreen, ScreenController, FIELD(screenSkeleton));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void SetActive(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

int32_t RaceCount(const Ptr<wire::CarSeries>& s) {
  return s && s->Races() ? s->Races()->Count() : 0;
}

// What a prize shows on a tile: its funds, or the number of its items.
std::string PrizeText(const Ptr<wire::Prize>& prize) {
  if (!prize) return {};
  if (prize->Funds() > 0) {
    return std::string(UiFormat::CASH_ICON_SDF) + " " + Format("{0:n0}", prize->Funds());
  }
  int32_t items = 0;
  if (prize->Consumables()) {
    for (const auto& c : *prize->Consumables()) items += c ? c->Amount() : 0;
  }
  return items > 0 ? Format(Localize("labelItemsCount"), items) : std::string();
}

Ptr<Session> SessionOf(const Settings* settings) {
  return settings && settings->Profile() ? settings->Profile()->Session : nullptr;
}

}  // namespace

// --- marker ---------------------------------------------------------------------------------

void CarSeriesSpecialMarker::Init(CarSeriesMarkerType type) {
  DependencyInjector::InjectObject(*this);
  std::string shown;
  int32_t value = static_cast<int32_t>(type);
  if (value >= 1 && value <= 5 && carSeriesManager) {
    auto set = carSeriesManager->CurrentSet();
    const auto& names = set ? set->LocalizedSpecialSeries() : nullptr;
    auto key = static_cast<wire::SpecialSeries>(value);
    if (names && names->Contains(key)) {
      shown = LocalizationExtensions::ParseServerLocalization(names->Get(key));
    }
  }
  if (shown.empty()) shown = Localize("CarSeriesMarker_" + std::string(EnumName(type)));
  SetText(text, shown);
}

// --- stage tile -----------------------------------------------------------------------------

int32_t CarSeriesStageTile::ProgressPercent(int32_t currentRace, int32_t raceCount) {
  if (raceCount <= 0) return 0;
  double share = static_cast<double>(currentRace) * 100.0 / raceCount;
  return std::clamp(static_cast<int32_t>(std::nearbyint(share)), 0, 100);
}

std::string CarSeriesStageTile::SeriesName(const Ptr<wire::CarSeries>& series, int32_t index) {
  std::string name = series && series->LocalizedName()
                         ? LocalizationExtensions::ParseServerLocalization(series->LocalizedName())
                         : std::string();
  return name.empty() ? Format(Localize("labelCarSeriesNumber"), index + 1) : name;
}

CareerStageTileSkeleton* CarSeriesStageTile::TileSkeleton() const {
  return GameObject()->GetComponent<CareerStageTileSkeleton>();
}

void CarSeriesStageTile::Init(int32_t stageIndex) {
  DependencyInjector::InjectObject(*this);
  stageIndex_ = stageIndex;
  if (UiButton* b = button.get(); b && !subscribed_) {
    b->clicked += {this, &CarSeriesStageTile::OnTap};
    subscribed_ = true;
  }
  series_ = carSeriesManager ? carSeriesManager->GetStageByIndex(stageIndex) : nullptr;
  SetText(title, SeriesName(series_, stageIndex));
  int32_t count = RaceCount(series_);
  int32_t current = series_ ? series_->CurrentRaceNr() : 0;
  completed_ = current >= count;
  auto restriction = carSeriesManager ? carSeriesManager->GetStageRestriction(stageIndex) : nullptr;
  locked_ = restriction && !restriction->HaveExactApplicablePlayerCars();
  SetText(progressTxt, Format("{0}%", ProgressPercent(current, count)));
  SetText(countTxt, Format("{0}/{1}", std::min(current, count), count));
  SetText(rewardText, PrizeText(series_ ? series_->Award() : nullptr));
  // The classes the series admits, as badges.
  if (SceneObject* templ = classTemplate.get(); templ && classesRoot) {
    templ->SetActive(false);
    if (restriction) {
      for (const auto& pair : restriction->CarClassesRequired) {
        Ptr<SceneObject> badge = Instantiate(*templ, classesRoot.get());
        badge->SetActive(true);
        ClassBadges::Show(*badge, pair->CarClass(), pair->Tier());
      }
    }
  }
  auto session = SessionOf(settings.ptr().get());
  bool justAdvanced = session && session->CarSeriesRaceCompleted &&
                      stageIndex == session->CurrentCarSeriesStageIndex;
  SetActive(completedHolder, completed_);
  if (CareerStageTileSkeleton* s = TileSkeleton()) {
    s->SampleState(completed_ && !justAdvanced ? "Completed" : locked_ ? "Locked" : "Normal");
  }
  RefreshNewMarker();
}

bool CarSeriesStageTile::Seen() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return true;
  const std::vector<int32_t>& seen = profile->CrossSessionData->CarSeriesSeen();
  return std::find(seen.begin(), seen.end(), stageIndex_) != seen.end();
}

void CarSeriesStageTile::RefreshNewMarker() {
  SetActive(notificationMarker, !Seen() && !locked_);
}

void CarSeriesStageTile::OnTap() {
  if (!Seen()) {
    settings->Profile()->CrossSessionData->AddCarSeriesNewSeriesShown(stageIndex_);
    RefreshNewMarker();
  }
  if (completed_) return;
  if (settings && settings->Profile() && settings->Profile()->CarSeriesData) {
    settings->Profile()->CarSeriesData->SetCurrentSerie(stageIndex_);
  }
  OnClicked.Fire(this);
}

CarSeriesStageTile* CarSeriesStageTile::CloneAsRaceHeader(SceneObject* parent) {
  if (!parent) return nullptr;
  Ptr<SceneObject> o =
      Resources::LoadTemplate("Career/Element-CarSeries-StageTile")->Instantiate(parent);
  o->SetName(GameObject()->Name() + "-RaceHeader");
  auto* header = o->GetComponent<CarSeriesStageTile>();
  if (!header) return nullptr;
  header->Init(stageIndex_);
  if (UiRect* r = o->GetComponent<UiRect>()) {
    r->SetAnchor(Anchor::center);
    r->SetPos({0, 0});
  }
  // TODO(RewardsManager): the series award as one big reward view under the header.
  return header;
}

// --- race tile ------------------------------------------------------------------------------

CareerRaceTileSkeleton* CarSeriesRaceTile::TileSkeleton() const {
  return GameObject()->GetComponent<CareerRaceTileSkeleton>();
}

void CarSeriesRaceTile::Init(const Ptr<wire::CarSeries>& series, int32_t stageIndex,
                             int32_t raceIndex) {
  DependencyInjector::InjectObject(*this);
  series_ = series;
  stageIndex_ = stageIndex;
  raceIndex_ = raceIndex;
  int32_t c = series ? series->CurrentRaceNr() : 0;
  due_ = raceIndex == c;
  if (UiButton* b = button.get(); b && !subscribed_) {
    b->clicked += {this, &CarSeriesRaceTile::OnTap};
    subscribed_ = true;
  }
  if (CareerRaceTileSkeleton* s = TileSkeleton()) {
    if (c < raceIndex) {
      s->SampleDisbled();
    } else if (raceIndex < c) {
      s->SampleComplete();
    } else {
      s->PlayHighlighted();
    }
  }
  SetText(raceTitle, Format(Localize("labelRaceNumberArg"), raceIndex + 1));
  const auto& race = series && series->Races() && raceIndex < series->Races()->Count()
                         ? (*series->Races())[static_cast<size_t>(raceIndex)]
                         : Ptr<wire::CarSeriesRace>();
  const auto& opponent = race && race->Opponent() ? race->Opponent()->Opponent() : nullptr;
  SetText(opponentNameTxt, opponent ? opponent->Name() : std::string());
  // TODO(RewardsManager): mini reward views of the award (a warning past four of them); the
  // tile shows the funds or the number of items until then.
  SetText(rewardText, PrizeText(race ? race->Award() : nullptr));
  SetActive(lockIcon, c < raceIndex);
  SetActive(activeBackground, due_);
  const auto& opponentCar = race && race->Opponent() ? race->Opponent()->OpponentCar() : nullptr;
  if (carImg && opponentCar && settings->Cars()) {
    if (Ptr<Cars::Car> stock = settings->Cars()->Item(opponentCar->CarId())) {
      CarAssetManager::ShowThumbnail(
          carImg.get(), DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(stock));
    }
  }
  RefreshState();
}

void CarSeriesRaceTile::OnEnable() {
  if (series_) RefreshState();
}

void CarSeriesRaceTile::RefreshState() {
  restrictions_ = carSeriesManager ? carSeriesManager->GetStageRestriction(series_) : nullptr;
  std::string key;
  int32_t c = series_ ? series_->CurrentRaceNr() : 0;
  if (due_ && restrictions_ && settings) {
    if (restrictions_->CurrentCarApplies(*settings, nullptr)) {
      key = "buttonLabelRace";
    } else if (!restrictions_->ExactApplicablePlayerCarIds.empty()) {
      key = "buttonChangeCar";
    } else {
      key = "buttonLabelCarDealer";
    }
  } else if (due_) {
    key = "buttonLabelRace";
  } else if (raceIndex_ < c) {
    key = "labelCompleted";
  }
  SetText(raceStateName, key.empty() ? std::string() : Localize(key));
}

void CarSeriesRaceTile::OnTap() {
  if (!due_ || !series_) return;
  const TypeInfo* mode = TypeInfo::Find("CarSeriesRace");
  if (!mode) {
    LobbyTile::ShowNotYetOpen();
    return;
  }
  if (auto session = SessionOf(settings.ptr().get())) {
    const auto& data = settings->Profile()->CarSeriesData;
    session->CurrentCarSeriesSetIndex = data ? data->CurrentSet() : 0;
    session->CurrentCarSeriesStageIndex = stageIndex_;
  }
  const auto& race = (*series_->Races())[static_cast<size_t>(raceIndex_)];
  DependencyInjector::Resolve<GameEventManager>()->RunRaceWithSuitableCar(
      restrictions_, race->RaceTrack(), wire::EventType::CAR_SERIES, *mode, raceIndex_);
}

// --- footer ---------------------------------------------------------------------------------

void CarSeriesFooter::ShowCarsLine(const EventRestrictions& restriction) {
  RunningLine* line = carsLine.get();
  if (!line || !carsLineTemplate) return;
  line->RemoveContent();
  const bool any = !restriction.CarBrandsRequired.empty() || !restriction.CarModelsRequired.empty();
  line->GameObject()->SetActive(any);
  if (!any) return;
  UiRect* content = line->ContentRoot();
  if (!content) return;
  auto add = [&](const std::string& picture, const std::string& name) {
    Ptr<SceneObject> entry = Instantiate(*carsLineTemplate, content->GameObject());
    entry->SetActive(true);
    if (SceneObject* logo = entry->Find("Logo")) {
      if (auto* p = logo->GetComponent<UiPicture>()) p->SetPicture(picture);
      logo->SetActive(!picture.empty());
    }
    if (SceneObject* label = entry->Find("Name"))
      if (auto* t = label->GetComponent<UiText>()) t->SetText(name);
  };
  for (int32_t brand : restriction.CarBrandsRequired) {
    std::string name = Localize("brand_" + std::to_string(brand));
    std::string file = name;
    std::erase(file, ' ');
    add("sprites/Brands/" + file, name);
  }
  const auto& cars = DependencyInjector::Resolve<Settings>()->Cars();
  for (int32_t model : restriction.CarModelsRequired) {
    Ptr<Cars::Car> car = cars ? cars->Item(model) : nullptr;
    if (car) add("", car->ModelName());
  }
  line->Run();
}

void CarSeriesFooter::Init(int32_t stageIndex) {
  DependencyInjector::InjectObject(*this);
  auto restriction = carSeriesManager ? carSeriesManager->GetStageRestriction(stageIndex) : nullptr;
  if (!restriction) {
    GameObject()->SetActive(false);
    return;
  }
  ShowCarsLine(*restriction);
  ClassRestrictionFooter* footer = classRestrictionFooter.get();
  if (!footer) return;
  footer->GameObject()->SetActive(!restriction->CarClassesRequired.empty());
  if (!restriction->CarClassesRequired.empty()) {
    footer->InitSuitableClasses(restriction->CarClassesRequired);
  }
}

// --- screen ---------------------------------------------------------------------------------

void CarSeriesScreen::OnAwake() {
  if (CareerScreenSkeleton* sk = screenSkeleton.get()) {
    // TODO(PrizeBoxManager): ShowCarSeriesReward when a finished series' end has played.
    if (UiText* t = sk->RaceHeaderTxt.get()) t->SetText(Localize("labelCarSeries"));
  }
}

void CarSeriesScreen::InitAfterRace(Callback<> overrideBackButton) {
  startFromRaceList_ = true;
  if (CareerScreenSkeleton* sk = screenSkeleton.get()) {
    if (overrideBackButton) {
      sk->RegisterBackButtonAction(std::move(overrideBackButton));
    } else {
      sk->ClearBackButtonAction();
    }
  }
}

void CarSeriesScreen::OnBackPressed() {
  if (screenSkeleton && screenSkeleton->OverrideBackButton()) return;
  ScreenController::OnBackPressed();
}

void CarSeriesScreen::OnClose() {
  if (auto session = SessionOf(settings.ptr().get())) {
    session->CurrentCarSeriesSetIndex = -1;
    session->CurrentCarSeriesStageIndex = -1;
  }
}

void CarSeriesScreen::SampleStart() {
  if (screenSkeleton) screenSkeleton->SampleHide();
}

void CarSeriesScreen::AnimateShow(Callback<> done) {
  if (!screenSkeleton) {
    done.Fire();
    return;
  }
  screenSkeleton->AnimateShow({{this, [this] { return LoadContent(); }}}, std::move(done));
}

void CarSeriesScreen::AnimateHide(Callback<> done) {
  if (!screenSkeleton) {
    done.Fire();
    return;
  }
  screenSkeleton->AnimateHide(std::move(done));
}

SceneObject* CarSeriesScreen::HeaderParent() const {
  CareerScreenSkeleton* sk = screenSkeleton.get();
  UiRect* place = sk ? sk->StagePlaceholderTargetPos.get() : nullptr;
  if (!place) return nullptr;
  SceneObject* parent = place->GameObject();
  std::vector<Ptr<SceneObject>> old(parent->Children().begin(), parent->Children().end());
  for (const Ptr<SceneObject>& c : old) Destroy(c.get());
  return parent;
}

void CarSeriesScreen::OrderStages(std::vector<int32_t>& order,
                                  std::map<size_t, CarSeriesMarkerType>& markers) {
  order.clear();
  markers.clear();
  auto set = carSeriesManager ? carSeriesManager->CurrentSet() : nullptr;
  int32_t count = set && set->Series() ? set->Series()->Count() : 0;
  if (set && set->HasUiTheme() && set->UiTheme() != wire::CarSeriesSetUITheme::REGULAR) {
    markers[0] = CarSeriesMarkerType::InProgress;
    for (int32_t i = 0; i < count; ++i) order.push_back(i);
    return;
  }
  std::map<int32_t, std::vector<int32_t>> special;    // 6, 7 and 8, each in set order
  std::vector<std::pair<int32_t, int32_t>> numbered;  // value, index
  std::vector<int32_t> progress, restricted, completed;
  for (int32_t i = 0; i < count; ++i) {
    auto series = carSeriesManager->GetStageByIndex(i);
    if (series->HasSpecialSeries()) {
      int32_t v = static_cast<int32_t>(series->SpecialSeries());
      if (v >= 6 && v <= 8) {
        special[v].push_back(i);
      } else {
        numbered.emplace_back(v, i);
      }
      continue;
    }
    auto restriction = carSeriesManager->GetStageRestriction(i);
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
  int32_t lastSpecial = -1;
  auto addSpecial = [&](int32_t value, int32_t index) {
    if (value != lastSpecial) markers[order.size()] = static_cast<CarSeriesMarkerType>(value);
    lastSpecial = value;
    order.push_back(index);
  };
  for (const auto& [value, indexes] : special) {
    for (int32_t i : indexes) addSpecial(value, i);
  }
  for (const auto& [value, i] : numbered) addSpecial(value, i);
  std::sort(progress.begin(), progress.end(), [this](int32_t a, int32_t b) {
    auto sa = carSeriesManager->GetStageByIndex(a), sb = carSeriesManager->GetStageByIndex(b);
    double pa = RaceCount(sa) > 0 ? static_cast<double>(sa->CurrentRaceNr()) / RaceCount(sa) : 0;
    double pb = RaceCount(sb) > 0 ? static_cast<double>(sb->CurrentRaceNr()) / RaceCount(sb) : 0;
    return pa != pb ? pa > pb : a < b;
  });
  for (auto [group, type] : {std::pair{&progress, CarSeriesMarkerType::InProgress},
                             std::pair{&restricted, CarSeriesMarkerType::Restricted},
                             std::pair{&completed, CarSeriesMarkerType::Completed}}) {
    if (group->empty()) continue;
    markers[order.size()] = type;
    for (int32_t i : *group) order.push_back(i);
  }
}

Ptr<CareerScreenSkeleton::AnimationControls> CarSeriesScreen::LoadContent() {
  CareerScreenSkeleton* sk = screenSkeleton.get();
  UiScrollRect* list = sk ? sk->StageList.get() : nullptr;
  SceneObject* root = CareerScreenSkeleton::ContentRoot(list);
  stageTiles_.clear();
  if (root) {
    std::vector<int32_t> order;
    std::map<size_t, CarSeriesMarkerType> markers;
    OrderStages(order, markers);
    for (size_t p = 0; p < order.size(); ++p) {
      if (auto m = markers.find(p); m != markers.end()) {
        Ptr<SceneObject> o =
            Resources::LoadTemplate("Career/Element-CarSeries-SpecialMarker")->Instantiate(root);
        o->SetName("Element-CarSeries-SpecialMarker-" + std::string(EnumName(m->second)));
        if (auto* marker = o->GetComponent<CarSeriesSpecialMarker>()) marker->Init(m->second);
      }
      Ptr<SceneObject> o =
          Resources::LoadTemplate("Career/Element-CarSeries-StageTile")->Instantiate(root);
      o->SetName(Format("Element-CarSeries-StageTile-{0}", order[p]));
      auto* tile = o->GetComponent<CarSeriesStageTile>();
      if (!tile) continue;
      tile->Init(order[p]);
      tile->OnClicked += {this, &CarSeriesScreen::OnTileTapped};
      stageTiles_.push_back(tile);
    }
    sk->Align(list);
    sk->SnapContentToMin(list);
    for (const auto& t : stageTiles_) {
      if (t && !t->Completed()) {
        CareerRaceLoader::Focus(*uiManager, *this, t->button.get());
        break;
      }
    }
  }
  auto session = SessionOf(settings.ptr().get());
  if (!startFromRaceList_ || !session || session->CurrentCarSeriesSetIndex == -1) return nullptr;
  startFromRaceList_ = false;
  return StartFromRaceList();
}

Ptr<CareerScreenSkeleton::AnimationControls> CarSeriesScreen::StartFromRaceList() {
  auto session = SessionOf(settings.ptr().get());
  CarSeriesStageTile* tile = nullptr;
  for (const auto& t : stageTiles_) {
    if (t && t->StageIndex() == session->CurrentCarSeriesStageIndex) tile = t.get();
  }
  if (!tile) return nullptr;
  CareerScreenSkeleton* sk = screenSkeleton.get();
  sk->SnapToCenter(sk->StageList.get(), tile->GameObject(), false);
  CarSeriesStageTile* header = tile->CloneAsRaceHeader(HeaderParent());
  sk->StartFromRaceList(header ? header->TileSkeleton() : nullptr, tile->TileSkeleton());
  return FillRaces(tile->StageIndex());
}

Ptr<CareerScreenSkeleton::AnimationControls> CarSeriesScreen::FillRaces(int32_t i) {
  auto controls = New<CareerScreenSkeleton::AnimationControls>();
  CareerScreenSkeleton* sk = screenSkeleton.get();
  UiScrollRect* list = sk ? sk->RaceList.get() : nullptr;
  SceneObject* root = CareerScreenSkeleton::ContentRoot(list);
  if (!root) return controls;
  sk->ClearList(list);
  auto series = carSeriesManager ? carSeriesManager->GetStageByIndex(i) : nullptr;
  raceTiles_.clear();
  auto session = SessionOf(settings.ptr().get());
  int32_t count = RaceCount(series);
  int32_t c = series ? series->CurrentRaceNr() : 0;
  for (int32_t r = 0; r < count; ++r) {
    Ptr<SceneObject> o =
        Resources::LoadTemplate("Career/Element-CarSeries-RaceTile")->Instantiate(root);
    o->SetName(Format("Element-CarSeries-RaceTile-{0}-{1}", i, r));
    auto* tile = o->GetComponent<CarSeriesRaceTile>();
    if (!tile) continue;
    tile->Init(series, i, r);
    if (r == c) controls->NextSelected = tile->TileSkeleton();
    if (session && session->CarSeriesRaceCompleted && (c == r + 1 || c == count) &&
        r + 1 == std::min(c, count)) {
      controls->PrevSelected = tile->TileSkeleton();
    }
    raceTiles_.push_back(tile);
    if (tile->IsDue()) CareerRaceLoader::Focus(*uiManager, *this, tile->button.get());
  }
  sk->Align(list);
  if (SceneObject* footerRoot = sk->FooterRoot.get()) {
    Ptr<SceneObject> o =
        Resources::LoadTemplate("Career/Element-CarSeries-RaceFooter")->Instantiate(footerRoot);
    o->SetName("Element-CarSeries-RaceFooter");
    if (auto* footer = o->GetComponent<CarSeriesFooter>()) footer->Init(i);
  }
  if (session) session->CarSeriesRaceCompleted = false;
  return controls;
}

void CarSeriesScreen::OnTileTapped(CarSeriesStageTile* tile) {
  CareerScreenSkeleton* sk = screenSkeleton.get();
  if (!tile || !sk || sk->IsRacesListOpened()) return;
  // TODO(CarSeriesFunnelAnalytics): SendCarSeriesStagePressed.
  int32_t stage = tile->StageIndex();
  CarSeriesStageTile* header = tile->CloneAsRaceHeader(HeaderParent());
  sk->FoldStageList(header ? header->TileSkeleton() : nullptr, tile->TileSkeleton(),
                    {{this, [this, stage] {
                        auto controls = FillRaces(stage);
                        screenSkeleton->OpenRaceList(controls, {});
                      }}});
}

void CarSeriesScreen::OpenCarSeriesStage(const Ptr<wire::CarSeries>& series) {
  if (!series) return;
  for (const auto& t : stageTiles_) {
    if (t && t->Series() && t->Series()->Id() == series->Id()) {
      OnTileTapped(t.get());
      return;
    }
  }
}
