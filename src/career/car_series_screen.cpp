/*
 * Runs the car-series screen and fills its tiles, markers and footer. LoadContent puts the two
 * list components on the skeleton's scroll rects; they create the tiles, and each tile draws its
 * state from the series data and the stage's restriction. A stage tile's tap updates the profile
 * and then fires OnClicked for the stage list, while a race tile's tap stores the set and stage
 * indexes in the session and asks the event manager to run the race. InitAfterRace makes the next
 * LoadContent reopen the races at those indexes, and OnClose resets them to -1.
 */
#include "career/car_series_screen.h"

#include "core/extensions/object_extensions.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/reward_views.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "career/car_series_lists.h"
#include "career/career_race_loader.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/career_manager.h"
#include "events/game_event_manager.h"
#include "events/restrictions/event_restrictions.h"
#include "lobby/lobby_screen.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "tutorial/tutorials_manager.h"
#include "ui/animation/ui_play_sound.h"
#include "ui/canvas/running_line.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/timer.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSetUITheme.h"
#include "wire/ClientResource.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/Opponent.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/SpecialSeries.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"

class CarSeriesRace;
// Its type comes from its own source, so that this one needs none of its header.
extern template const TypeInfo& ScreenType<CarSeriesRace>();

REFLECT(CarSeriesSpecialMarker, Component, FIELD(text));
// Init relies on classTemplate being bound, whereas the references marked OPTIONAL are tested
// before they are used.
REFLECT(CarSeriesStageTile, Component, FIELD(foreground), OPTIONAL(background), FIELD(button),
        FIELD(title), FIELD(progressTxt), FIELD(countTxt), FIELD(notificationMarker),
        FIELD(completedHolder), FIELD(classesRoot), FIELD(classTemplate), FIELD(rewardText),
        FIELD(rewardRoot), OPTIONAL(timer), OPTIONAL(runningLineBrands), OPTIONAL(brandPrefab),
        METHOD(OnTap));
REFLECT(CarSeriesRaceTile, Component, FIELD(button), FIELD(raceTitle), FIELD(opponentNameTxt),
        FIELD(raceStateName), FIELD(rewardsParent), FIELD(lockIcon), FIELD(activeBackground),
        FIELD(carImg), OPTIONAL(background), FIELD(stateIndicatorImg), FIELD(stateColorSettings),
        OPTIONAL(audioClip), METHOD(OnTap));
REFLECT(CarSeriesFooter, Component, FIELD(classRestrictionFooter), FIELD(carsLine),
        FIELD(brandPrefab), FIELD(brandNamePrefab), FIELD(modelPrefab), FIELD(separatorPrefab),
        FIELD(spaceBetweenBrandsPrefab), FIELD(ownedModelColor));
REFLECT(CarSeriesScreenSkeleton, CareerScreenSkeleton);
REFLECT(CarSeriesScreen, ScreenController, FIELD(screenSkeleton));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

// Shows the series picture of `resource` on `picture`; false, and the picture untouched, when
// there is no such picture.
bool ShowSeriesPicture(UiPicture* picture, wire::ClientResource resource) {
  if (!picture) return false;
  // The sprite is looked up by the name of the enum constant, so a picture must be stored under
  // the name of its resource.
  const std::string name =
      CarSeriesStageTile::SeriesTilesFolder + std::string(wire::EnumName(resource));
  Ptr<UiSprite> sprite = DependencyInjector::Resolve<UIAssetManager>()->LoadSprite(name, true);
  if (!sprite) return false;
  sprite->ApplyTo(picture);
  return true;
}

void SetActive(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

int32_t RaceCount(const Ptr<wire::CarSeries>& s) {
  return s && s->Races() ? s->Races()->Count() : 0;
}

// What a prize shows on a tile: its funds, or the number of its items.
std::string PrizeText(const Ptr<wire::Prize>& prize) {
  // Funds win over items: a prize with both shows only the money. A prize with neither gives an
  // empty text.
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

void CarSeriesSpecialMarker::Init(MarkerType type) {
  DependencyInjector::InjectObject(*this);
  std::string shown;
  int32_t value = static_cast<int32_t>(type);
  // Only values 1 to 5 can take a name from the set. The number is reused as a wire::SpecialSeries
  // key, just as OrderStages casts a series' value to a MarkerType, so the two enums have to agree
  // in their numbers.
  if (value >= 1 && value <= 5 && carSeriesManager) {
    auto set = carSeriesManager->CurrentSet();
    const auto& names = set ? set->LocalizedSpecialSeries() : nullptr;
    auto key = static_cast<wire::SpecialSeries>(value);
    if (names && names->Contains(key)) {
      shown = LocalizationExtensions::ParseServerLocalization(names->Get(key));
    }
  }
  // Reached for the other markers, and also when the set has no name for the key or its text
  // parses to nothing.
  if (shown.empty()) shown = Localize("CarSeriesMarker_" + std::string(EnumName(type)));
  SetText(text, shown);
}

// --- stage tile -----------------------------------------------------------------------------

int32_t CarSeriesStageTile::ProgressPercent(int32_t currentRace, int32_t raceCount) {
  // With the default rounding mode nearbyint sends halves to the even number: 1 of 8 is 12.5 and
  // shows 12, 3 of 8 is 37.5 and shows 38. So 199 of 200 already reads 100, and the percentage
  // must not be used to tell whether a series is finished.
  if (raceCount <= 0) return 0;
  double share = static_cast<double>(currentRace) * 100.0 / raceCount;
  return std::clamp(static_cast<int32_t>(std::nearbyint(share)), 0, 100);
}

// Without a usable name the series is numbered from one, so index 0 reads as number 1.
std::string CarSeriesStageTile::SeriesName(const Ptr<wire::CarSeries>& series, int32_t index) {
  std::string name = series && series->LocalizedName()
                         ? LocalizationExtensions::ParseServerLocalization(series->LocalizedName())
                         : std::string();
  return name.empty() ? Format(Localize("labelCarSeriesNumber"), index + 1) : name;
}

CareerStageTileSkeleton* CarSeriesStageTile::TileSkeleton() const {
  return GameObject()->GetComponent<CareerStageTileSkeleton>();
}

// Runs both for the tiles of the list and for the header that CloneAsRaceHeader makes. It only
// adds badges and never clears them, so call it once per tile object.
void CarSeriesStageTile::Init(int32_t stageIndex) {
  DependencyInjector::InjectObject(*this);
  stageIndex_ = stageIndex;
  series_ = carSeriesManager ? carSeriesManager->GetStageByIndex(stageIndex) : nullptr;
  InitPicture();
  SetText(title, SeriesName(series_, stageIndex));
  int32_t count = RaceCount(series_);
  int32_t current = series_ ? series_->CurrentRaceNr() : 0;
  // A missing series, or one without races, gives 0 >= 0 and counts as completed, which makes
  // OnTap refuse to open it.
  completed_ = current >= count;
  auto restriction = carSeriesManager ? carSeriesManager->GetStageRestriction(stageIndex) : nullptr;
  // Locking changes the look and hides the new marker, but OnTap does not test it, so the races of
  // a locked series can still be opened.
  locked_ = restriction && !restriction->HaveExactApplicablePlayerCars();
  SetText(progressTxt, Format("{0}%", ProgressPercent(current, count)));
  // Capped so that a counter past the end still reads as full: 11 of 10 shows 10/10.
  SetText(countTxt, Format("{0}/{1}", std::min(current, count), count));
  SetText(rewardText, PrizeText(series_ ? series_->Award() : nullptr));
  // The classes the series admits, as badges.
  classTemplate->SetActive(false);
  if (restriction) {
    for (const auto& pair : restriction->CarClassesRequired) {
      Ptr<SceneObject> badge = Instantiate(*classTemplate, classesRoot.get());
      badge->SetActive(true);
      ClassBadges::Show(*badge, pair->CarClass(), pair->Tier());
    }
  }
  // A series that names no class takes every car, and says so.
  if (!restriction || restriction->CarClassesRequired.empty()) {
    Ptr<SceneObject> badge = Instantiate(*classTemplate, classesRoot.get());
    badge->SetActive(true);
    ClassBadges::ShowAny(*badge);
  }
  // A series open for a limited time counts down to its end.
  if (Timer* countdown = timer.get()) {
    // A series without an interval hides the timer, so a countdown placed in the template does not
    // show on a permanent series.
    const auto& interval = series_ ? series_->ActiveInterval() : nullptr;
    countdown->GameObject()->SetActive(static_cast<bool>(interval));
    if (interval) countdown->Init(interval->Ends(), {}, "", "");
  }
  InitBrandsLine(restriction.get());
  auto session = SessionOf(settings.ptr().get());
  // When the last race has just been won, completed_ is already true, but this flag keeps the tile
  // out of its Completed look for this build. It works only while FillRaces has not yet cleared
  // CarSeriesRaceCompleted.
  bool justAdvanced = session && session->CarSeriesRaceCompleted &&
                      stageIndex == session->CurrentCarSeriesStageIndex;
  SetActive(completedHolder, completed_);
  if (CareerStageTileSkeleton* s = TileSkeleton()) {
    s->SampleState(completed_ && !justAdvanced ? "Completed" : locked_ ? "Locked" : "Normal");
  }
  RefreshNewMarker();
}

void CarSeriesStageTile::InitBrandsLine(const EventRestrictions* restriction) {
  RunningLine* line = runningLineBrands.get();
  // Remembered for TakeBrandsLine, which reads only this cache to place the copied strip. A tile
  // that never had a strip has no parent here and takes none over.
  if (line && !runningLineParentCache_) runningLineParentCache_ = line->GameObject()->Parent();
  // Held until it is let go below: running the line drops the line's inactive children at once,
  // the template among them when it lives in the line.
  Ptr<SceneObject> templ(brandPrefab.get());
  UiRect* content = line ? line->ContentRoot() : nullptr;
  if (!templ || !content) return;
  templ->SetActive(false);
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  const std::vector<Ptr<Cars::Car>> active =
      settings && settings->Cars() ? settings->Cars()->Active() : std::vector<Ptr<Cars::Car>>{};
  // Stands in when the series has no restriction, so that both cases go through the same filter
  // and loop.
  EventRestrictions none;
  std::vector<std::string> shown;  // one logo per brand or atelier
  for (const Ptr<Cars::Car>& car : (restriction ? *restriction : none).FilterCarModels(active)) {
    if (!car) continue;
    const std::optional<wire::TuningAtelier> atelier = car->TuningAtelier();
    // An atelier's car is keyed by the atelier alone, so a plain and a tuned car of one brand make
    // two entries. The prefixes keep a brand and an atelier of the same name apart.
    const std::string key = atelier ? "atelier:" + std::string(wire::EnumName(*atelier))
                                    : "brand:" + CarInfoView::BrandText(*car);
    if (std::find(shown.begin(), shown.end(), key) != shown.end()) continue;
    Ptr<UiSprite> sprite = atelier ? assets->GetTuningAtelierLogoFromAtlas(*atelier)
                                   : assets->GetBrandLogoFromAtlas(CarInfoView::BrandText(*car));
    // A key without a sprite is not recorded, so the next car with that key tries again, and the
    // numbers in the logo names run from 0 without gaps.
    if (!sprite) continue;
    shown.push_back(key);
    Ptr<SceneObject> logo = Instantiate(*templ, content->GameObject());
    logo->SetName("Brand-" + std::to_string(shown.size() - 1));
    logo->SetActive(true);
    if (auto* picture = logo->GetComponentInChildren<UiPicture>(true)) sprite->ApplyTo(picture);
  }
  line->Run();
  // With the template destroyed and the field cleared, a second call finds no template and returns
  // before touching the strip.
  Destroy(templ.get());
  brandPrefab = nullptr;
}

// Copies the other tile's strip and leaves the original in place. Init must have run on this tile
// first, since InitBrandsLine stores the parent used here.
void CarSeriesStageTile::TakeBrandsLine(const CarSeriesStageTile& other) {
  RunningLine* theirs = other.runningLineBrands.get();
  SceneObject* parent = runningLineParentCache_.get();
  if (!theirs || !parent) return;
  Ptr<SceneObject> copy = Instantiate(*theirs->GameObject(), parent);
  copy->SetName(theirs->GameObject()->Name());
  // The copy takes the old strip's place among its siblings, under the reward card.
  if (RunningLine* mine = runningLineBrands.get()) {
    // A sibling index means something only under the same parent, and it has to be read before the
    // old strip is destroyed.
    if (mine->GameObject()->Parent() == parent)
      copy->SetSiblingIndex(mine->GameObject()->SiblingIndex());
    Destroy(mine->GameObject());
  }
  runningLineBrands = copy->GetComponent<RunningLine>();
  if (RunningLine* line = runningLineBrands.get()) line->Run();
}

// Without both skeletons nothing is taken over. The state is cloned first, so the name tested
// afterwards is the one that came from the header.
void CarSeriesStageTile::OnBackFromRaces(CarSeriesStageTile* header) {
  CareerStageTileSkeleton* mine = TileSkeleton();
  CareerStageTileSkeleton* theirs = header ? header->TileSkeleton() : nullptr;
  if (!mine || !theirs) return;
  mine->CloneState(*theirs);
  if (mine->CurrentStateName() != "Completed") TakeBrandsLine(*header);
}

// The default pictures replace a missing id, not a missing sprite: a series whose id has no
// picture keeps what the template shows.
void CarSeriesStageTile::InitPicture() {
  ShowSeriesPicture(background.get(), series_ && series_->HasBackgroundResourceId()
                                          ? series_->BackgroundResourceId()
                                          : wire::ClientResource::SERIE_BACK_1);
  ShowSeriesPicture(foreground.get(), series_ && series_->HasResourceId()
                                          ? series_->ResourceId()
                                          : wire::ClientResource::SERIE_ICON_1);
}

// Without a profile or its cross-session data the series counts as seen. No marker appears then,
// and OnTap may reach through both pointers unchecked once this returns false.
bool CarSeriesStageTile::Seen() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return true;
  const std::vector<int32_t>& seen = profile->CrossSessionData->CarSeriesSeen();
  return std::find(seen.begin(), seen.end(), stageIndex_) != seen.end();
}

void CarSeriesStageTile::RefreshNewMarker() {
  SetActive(notificationMarker, !Seen() && !locked_);
}

// The tap is recorded as seen before the completed test, so a finished series loses its marker
// although it does not open. The current series is stored before OnClicked fires, so listeners
// already find it in the profile.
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

// Builds a fresh tile from the template and runs Init on it instead of copying this object. It
// returns null without a parent or a tile component, and the stage list then passes a null header
// skeleton on.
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
  // Must follow Init, which stores the strip's parent. The strip that Init built for the header
  // gives way to a copy of this tile's.
  header->TakeBrandsLine(*this);
  // Back from the races (not at a series' end) this tile takes the header's look and strip.
  if (CareerStageTileSkeleton* s = header->TileSkeleton()) {
    // A Ref is captured, not the raw pointer, because HeaderParent destroys the header when the
    // next one is made. OnBackFromRaces returns early when it gets null.
    Ref<CarSeriesStageTile> headerRef = header;
    s->OnBackToStageList += {this, [this, headerRef] { OnBackFromRaces(headerRef.get()); }};
  }
  // The header shows what finishing the series pays: one big reward view, wild cards and
  // prize boxes grouped; its text stands in only when the award has nothing to show.
  PrizeExtention::ExtractPrizeConfig config;
  config.ShouldGroupWildCards = true;
  config.ShouldGroupPrizeBoxes = true;
  if (header->rewardRoot && series_ &&
      rewardsManager->SpawnReward<BigRewardController>(series_->Award(), header->rewardRoot.get(),
                                                       &config)) {
    if (UiText* t = header->rewardText.get()) t->GameObject()->SetActive(false);
    // The card covers the tile's middle, where the race count would show through.
    if (UiText* t = header->countTxt.get()) t->GameObject()->SetActive(false);
  }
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
  // With c at 2, races 0 and 1 are complete, race 2 is due and highlighted, and race 3 onwards is
  // disabled. With c equal to the number of races no tile is due.
  due_ = raceIndex == c;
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
  // An index past the end gives a null race; the opponent's name, the award and the car below are
  // then treated as absent.
  const auto& race = series && series->Races() && raceIndex < series->Races()->Count()
                         ? (*series->Races())[static_cast<size_t>(raceIndex)]
                         : Ptr<wire::CarSeriesRace>();
  const auto& opponent = race && race->Opponent() ? race->Opponent()->Opponent() : nullptr;
  SetText(opponentNameTxt, opponent ? opponent->Name() : std::string());
  // Removes the rewards of an earlier Init, or placeholders from the template, before new views
  // are spawned under the same parent.
  TransformExtensions::DestroyEachChild(rewardsParent.get());
  auto views = rewardsManager->SpawnRewards<MiniRewardController>(race ? race->Award() : nullptr,
                                                                  rewardsParent.get(), nullptr);
  // Going over the limit is only logged: the surplus views are not removed.
  if (static_cast<int>(views.size()) > MAX_NUMBER_OF_REWARDS) {
    Log::Warning(Format("To Many rewards, max rewards {0} showing rewards {1}",
                        MAX_NUMBER_OF_REWARDS, views.size()));
  }
  rewardsParent->SetActive(!views.empty());
  SetActive(lockIcon, c < raceIndex);
  SetActive(activeBackground, due_);
  InitBackground();
  const auto& opponentCar = race && race->Opponent() ? race->Opponent()->OpponentCar() : nullptr;
  if (opponentCar && settings->Cars()) {
    // A car id that the catalogue does not know leaves the template's picture in place.
    if (Ptr<Cars::Car> stock = settings->Cars()->Item(opponentCar->CarId())) {
      CarAssetManager::ShowThumbnail(
          carImg.get(), DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(stock));
    }
  }
  // Comes last because it reads series_, raceIndex_ and due_, all set above.
  RefreshState();
}

void CarSeriesRaceTile::InitBackground() {
  // Behind a race the series' icon stands in for a missing background.
  ShowSeriesPicture(background.get(), series_ && series_->HasBackgroundResourceId()
                                          ? series_->BackgroundResourceId()
                                          : wire::ClientResource::SERIE_ICON_1);
}

// The tile can be enabled before Init has given it a series, which is what the test is for. Later
// calls pick up a change of the player's car, but due_ keeps the value that Init set.
void CarSeriesRaceTile::OnEnable() {
  if (series_) RefreshState();
}

bool CarSeriesRaceTile::RaceColorSettings::ParseData(const DataNode& node, RaceColorSettings& out,
                                                     ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, "colours expected: {RaceCurrentCar, ChangeCar, NoSuitableCar}");
    return false;
  }
  // Parsing goes on after a bad entry, so one pass reports every error. On failure out may be
  // partly filled, and a key that is absent leaves its colour unchanged.
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    UiColor* target = entry.key == "RaceCurrentCar"  ? &out.RaceCurrentCar
                      : entry.key == "ChangeCar"     ? &out.ChangeCar
                      : entry.key == "NoSuitableCar" ? &out.NoSuitableCar
                                                     : nullptr;
    if (!target) {
      ctx.Error(entry.value, "unknown key " + entry.key);
      ok = false;
      continue;
    }
    // Parse stands on the left of && on purpose: with ok first, one earlier error would stop the
    // remaining colours from being parsed.
    ok = FieldTraits<UiColor>::Parse(entry.value, *target, ctx) && ok;
  }
  return ok;
}

// Works out the label and the indicator colour again from the current restriction. It also stores
// the restriction in restrictions_, which OnTap later hands to the event manager.
void CarSeriesRaceTile::RefreshState() {
  restrictions_ = carSeriesManager ? carSeriesManager->GetStageRestriction(series_) : nullptr;
  std::string key;
  int32_t c = series_ ? series_->CurrentRaceNr() : 0;
  // Only the due race shows the indicator, and only when there is a restriction to judge the
  // player's cars by.
  const bool indicated = due_ && restrictions_ && settings;
  stateIndicatorImg->GameObject()->SetActive(indicated);
  if (indicated) {
    const RaceColorSettings& colours = stateColorSettings;
    UiColor colour;
    // The order of the tests matters: a current car that fits means race, otherwise any owned car
    // that fits means change car, and only with no such car does the label point to the dealer.
    if (restrictions_->CurrentCarApplies(*settings, nullptr)) {
      key = "buttonLabelRace";
      colour = colours.RaceCurrentCar;
    } else if (!restrictions_->ExactApplicablePlayerCarIds.empty()) {
      key = "buttonChangeCar";
      colour = colours.ChangeCar;
    } else {
      key = "buttonLabelCarDealer";
      colour = colours.NoSuitableCar;
    }
    stateIndicatorImg->SetColor(colour);
  } else if (due_) {
    // A due race without a restriction gets the plain race label and no indicator. A race still to
    // come matches no branch, so its label is emptied.
    key = "buttonLabelRace";
  } else if (raceIndex_ < c) {
    key = "labelCompleted";
  }
  SetText(raceStateName, key.empty() ? std::string() : Localize(key));
}

// Taps on won and on locked races end here, so only the due race can be started.
void CarSeriesRaceTile::OnTap() {
  if (!due_ || !series_) return;
  if (DependencyInjector::Resolve<TutorialsManager>()->IsTutorialActiveByType(
          wire::TutorialType::CAR_SERIES))
    CarSeriesFunnelAnalytics::SendCarSeriesRacePressed(raceIndex_ + 1);
  const TypeInfo* mode = &ScreenType<CarSeriesRace>();
  // Stored before the race is launched, because LoadContent and StartFromRaceList read both values
  // when the player comes back. Without series data the set index is 0 and not -1, since
  // LoadContent takes -1 to mean that there is nothing to return to.
  if (auto session = SessionOf(settings.ptr().get())) {
    const auto& data = settings->Profile()->CarSeriesData;
    session->CurrentCarSeriesSetIndex = data ? data->CurrentSet() : 0;
    session->CurrentCarSeriesStageIndex = stageIndex_;
  }
  // The index is not checked here: FillRaces makes tiles only for indexes below the race count.
  const auto& race = (*series_->Races())[static_cast<size_t>(raceIndex_)];
  // The service leads to a car that suits, or to the dealer filtered to the series' cars. It
  // takes the race's number counted from one, which the series' funnel steps report.
  if (DependencyInjector::Resolve<GameEventManager>()->RunRaceWithSuitableCar(
          restrictions_, race->RaceTrack(), wire::EventType::CAR_SERIES, *mode, raceIndex_ + 1))
    if (UIPlaySound* sound = audioClip.get()) sound->Play();
}

// --- footer ---------------------------------------------------------------------------------

void CarSeriesFooter::ShowCarsLine(const EventRestrictions& restriction) {
  RunningLine* line = carsLine.get();
  UiRect* content = line ? line->ContentRoot() : nullptr;
  // The templates are hidden before the early return, so they do not show as entries even when
  // there is no line to fill.
  for (const Ref<SceneObject>* templ :
       {&brandPrefab, &brandNamePrefab, &modelPrefab, &separatorPrefab, &spaceBetweenBrandsPrefab})
    SetActive(*templ, false);
  if (!content) return;
  line->RemoveContent();
  auto& settings = *DependencyInjector::Resolve<Settings>();
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  const auto& profile = settings.Profile();
  const PlayerCars* owned = profile && profile->PlayerCars ? profile->PlayerCars.get() : nullptr;
  // The admitted cars by brand and atelier, in order of first appearance, each in catalogue
  // order.
  struct Group {
    std::string brand;
    std::optional<wire::TuningAtelier> atelier;
    std::vector<Ptr<Cars::Car>> cars;
  };
  std::vector<Group> groups;
  const std::vector<Ptr<Cars::Car>> active =
      settings.Cars() ? settings.Cars()->Active() : std::vector<Ptr<Cars::Car>>{};
  for (const Ptr<Cars::Car>& car : restriction.FilterCarModels(active)) {
    if (!car) continue;
    std::string brand = CarInfoView::BrandText(*car);
    std::optional<wire::TuningAtelier> atelier = car->TuningAtelier();
    // Brand and atelier must both match, so a brand's tuned cars form a group apart from its plain
    // ones. The linear search keeps the groups in order of first appearance.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return g.brand == brand && g.atelier == atelier;
    });
    // Inserting may move the vector's storage, so the iterator is taken from insert and not kept
    // from the search.
    if (it == groups.end()) it = groups.insert(groups.end(), Group{brand, atelier, {}});
    it->cars.push_back(car);
  }
  SceneObject* root = content->GameObject();
  // A template that is not set adds nothing and gives null, which the callers below test, so a
  // strip may do without some of its parts.
  auto add = [root](const Ref<SceneObject>& templ) -> SceneObject* {
    if (!templ) return nullptr;
    Ptr<SceneObject> entry = Instantiate(*templ, root);
    entry->SetActive(true);
    return entry.get();
  };
  auto text = [](SceneObject* entry) {
    return entry ? entry->GetComponentInChildren<UiText>(true) : nullptr;
  };
  // Counts models over all groups. Reaching the limit ends the inner loop first, so the group in
  // progress still gets its closing gap before the outer test stops the rest.
  int32_t shown = 0;
  for (const Group& group : groups) {
    if (shown >= MAX_CAR_MODELS) break;
    if (SceneObject* logo = add(brandPrefab)) {
      Ptr<UiSprite> sprite = group.atelier ? assets->GetTuningAtelierLogoFromAtlas(*group.atelier)
                                           : assets->GetBrandLogoFromAtlas(group.brand);
      if (auto* picture = logo->GetComponentInChildren<UiPicture>(true); picture && sprite)
        sprite->ApplyTo(picture);
    }
    // A group with two models reads: logo, brand, model, mark, brand, model, gap.
    std::vector<std::string> models;
    SceneObject* last = nullptr;
    for (const Ptr<Cars::Car>& car : group.cars) {
      const std::string& model = car->ModelName();
      // Several catalogue cars can share a model name. The first one stands for them all, and the
      // ownership colour is decided by its id alone.
      if (std::find(models.begin(), models.end(), model) != models.end()) continue;
      models.push_back(model);
      if (UiText* t = text(add(brandNamePrefab))) t->SetText(group.brand);
      if (UiText* t = text(add(modelPrefab))) {
        t->SetText(model);
        if (owned && owned->HasStockCar(car->Id())) t->SetColor(ownedModelColor);
      }
      // Kept so that the mark after the group's final model can be removed. That removal is
      // immediate because the children are counted further down.
      last = add(separatorPrefab);
      if (++shown >= MAX_CAR_MODELS) break;
    }
    // The group ends in a gap, not in a mark.
    if (last) DestroyImmediate(last);
    add(spaceBetweenBrandsPrefab);
  }
  // Shown before it runs, so that the strip measures its mask.
  line->GameObject()->SetActive(root->ChildCount() > 0);
  line->Run();
  Log::Info("Running line child count " + std::to_string(root->ChildCount()));
  // A strip that stands still ends without the last brand's gap.
  if (!line->ContentIsWider() && root->ChildCount() > 1)
    DestroyImmediate(root->Children().back().get());
}

void CarSeriesFooter::Init(int32_t stageIndex) {
  DependencyInjector::InjectObject(*this);
  auto restriction = carSeriesManager ? carSeriesManager->GetStageRestriction(stageIndex) : nullptr;
  // Without a restriction there is nothing to list, so the whole footer is hidden and not just its
  // parts.
  if (!restriction) {
    GameObject()->SetActive(false);
    return;
  }
  ShowCarsLine(*restriction);
  ClassRestrictionFooter* footer = classRestrictionFooter.get();
  if (!footer) return;
  // A restriction may name no class and still limit the cars. The strip is shown then without the
  // class part.
  footer->GameObject()->SetActive(!restriction->CarClassesRequired.empty());
  if (!restriction->CarClassesRequired.empty()) {
    footer->InitSuitableClasses(restriction->CarClassesRequired);
  }
}

// --- skeleton -------------------------------------------------------------------------------

void CarSeriesScreenSkeleton::StartTutorial() {
  DependencyInjector::Resolve<TutorialsManager>()->StartTutorial(
      wire::TutorialType::UNDERGROUND_TOURNAMENT, 0);
}

// --- screen ---------------------------------------------------------------------------------

void CarSeriesScreen::OnAwake() {
  // A finished series' end has played: its award, then any box it brought.
  screenSkeleton->OnStageCompleteAnimated +=
      {this, [] { DependencyInjector::Resolve<PrizeBoxManager>()->ShowCarSeriesReward({}); }};
  screenSkeleton->RaceHeaderTxt->SetText(Localize("labelCarSeries"));
}

// Call it before the screen is shown, since LoadContent reads the flag while the content loads.
// Without an override the back action is cleared, so one left from an earlier visit does not stay
// in force.
void CarSeriesScreen::InitAfterRace(Callback<> overrideBackButton) {
  startFromRaceList_ = true;
  if (overrideBackButton) {
    screenSkeleton->RegisterBackButtonAction(std::move(overrideBackButton));
  } else {
    screenSkeleton->ClearBackButtonAction();
  }
}

// The skeleton's override goes first; when it reports the press as handled, the base class does
// not see it.
void CarSeriesScreen::OnBackPressed() {
  if (screenSkeleton->OverrideBackButton()) return;
  ScreenController::OnBackPressed();
}

void CarSeriesScreen::OnClose() {
  // With -1 as the set index LoadContent starts at the stage list, even if InitAfterRace has been
  // called.
  if (auto session = SessionOf(settings.ptr().get())) {
    session->CurrentCarSeriesSetIndex = -1;
    session->CurrentCarSeriesStageIndex = -1;
  }
}

void CarSeriesScreen::SampleStart() {
  screenSkeleton->SampleHide();
}

// LoadContent is passed as a callback, so the lists are built when the skeleton asks for them and
// not at this call.
void CarSeriesScreen::AnimateShow(Callback<> done) {
  screenSkeleton->AnimateShow({{this, [this] { return LoadContent(); }}}, std::move(done));
}

void CarSeriesScreen::AnimateHide(Callback<> done) {
  screenSkeleton->AnimateHide(std::move(done));
}

// Reuses a component already on the list's object, so loading the content again does not add a
// second one.
template <class T>
T* CarSeriesScreen::ListOn(const Ref<UiScrollRect>& list) {
  if (!list) return nullptr;
  SceneObject* o = list->GameObject();
  T* component = o->GetComponent<T>();
  return component ? component : o->AddComponent<T>().get();
}

// The race list is set up before the stage list, which keeps a reference to it and calls its
// FillRaces from StartFromRaceList. Null is returned for an ordinary start at the stage list.
Ptr<CareerScreenSkeleton::AnimationControls> CarSeriesScreen::LoadContent() {
  CarSeriesScreenSkeleton* sk = screenSkeleton.get();
  RaceList = ListOn<CarSeriesRaceList>(sk->RaceList);
  StageList = ListOn<CarSeriesStageList>(sk->StageList);
  if (RaceList) RaceList->Init(sk, this);
  if (StageList) StageList->Init(sk, RaceList.get(), this);
  auto session = SessionOf(settings.ptr().get());
  if (!startFromRaceList_ || !session || session->CurrentCarSeriesSetIndex == -1 || !StageList)
    return nullptr;
  // Used up only once the race list is really opened: if a condition above fails, the request
  // stays pending for the next load.
  startFromRaceList_ = false;
  return StageList->StartFromRaceList();
}

void CarSeriesScreen::OpenCarSeriesStage(const Ptr<wire::CarSeries>& series) {
  if (StageList) StageList->OpenCarSeriesStage(series);
}

// The result is a reference, so a static empty vector answers calls made before the content has
// loaded.
const std::vector<Ref<CarSeriesStageTile>>& CarSeriesScreen::StageTiles() const {
  static const std::vector<Ref<CarSeriesStageTile>> kNone;
  return StageList ? StageList->StageTiles() : kNone;
}

const std::vector<Ref<CarSeriesRaceTile>>& CarSeriesScreen::RaceTiles() const {
  static const std::vector<Ref<CarSeriesRaceTile>> kNone;
  return RaceList ? RaceList->Races() : kNone;
}
