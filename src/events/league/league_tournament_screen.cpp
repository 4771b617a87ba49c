/*
 * Shows a season as a set of stage tiles and starts races in the running stage.
 * LeagueTournamentScreen::Init copies tiles for the previous, the active and the upcoming stages
 * of the chosen track, and a tile fills itself from its stage. Restrictions are computed into an
 * EventRestrictions object held by the tile, which marks the restriction rows and goes along when
 * a race is started. Tile countdowns lead back to the screen, which closes when a stage begins or
 * ends. Tiles and standings take turns on the screen, and LinkKeys must run again when the visible
 * buttons change.
 */
#include "events/league/league_tournament_screen.h"

#include <algorithm>
#include <set>

#include "career/briefings/distance_icons_settings.h"
#include "career/briefings/opponent_view.h"
#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/restrictions/event_restrictions.h"
#include "events/season_manager.h"
#include "events/tickets/event_tickets_controller.h"
#include "events/tickets/event_tickets_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "race/modes/league_tournament_race.h"
#include "teams/leaderboards/season_stage_header_controller.h"
#include "teams/leaderboards/season_stage_leaderboard_page.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/widgets/timer.h"
#include "wire/CarClassTier.h"
#include "wire/ClientResource.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/EventRestrictions.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Season.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonStageInfo.h"
#include "wire/Surface.h"
#include "wire/UnixTimeInterval.h"
#include "wire/record.h"

class DriftSeasonRace;
// Its type comes from its own source, so that this one needs none of its header.
extern template const TypeInfo& ScreenType<DriftSeasonRace>();

REFLECT(LTRestrictionEntry, Component, OPTIONAL(passedGO), OPTIONAL(nonPassedGO));
REFLECT(SimpleRestriction, LTRestrictionEntry, FIELD(label));
REFLECT(IconRestriction, LTRestrictionEntry, FIELD(picture));
REFLECT(BrandModelEntry, Component, FIELD(brandLabel), FIELD(modelLabel));
REFLECT(BrandModelRestriction, LTRestrictionEntry, FIELD(entry));
REFLECT(LTStageRestrictions, Component, FIELD(_restrictionsContent), FIELD(engineRestriction),
        FIELD(brandRestriction), FIELD(brandModelRestriction), FIELD(potentialRankRestriction),
        FIELD(weightRestriction), FIELD(countryRestriction), FIELD(carClassRestriction),
        FIELD(powerRestriction), FIELD(tuningAtelieRestriction));
REFLECT(BaseLTStageTile, Component, FIELD(title), OPTIONAL(background));
REFLECT(FinishedLTStageTile, BaseLTStageTile, FIELD(rewardLabel));
REFLECT(NonFinishedLTStageTile, BaseLTStageTile, FIELD(stageRestrictions), FIELD(timer),
        FIELD(distanceImage));
REFLECT(ActiveLTStageTile, NonFinishedLTStageTile, OPTIONAL(rainImage), OPTIONAL(raceTimeGo),
        FIELD(driftRaceTime), FIELD(raceButton), METHOD(OnClick));
REFLECT(LeagueTournamentScreen, PlanimatedScreen, FIELD(stagesRoot), FIELD(leaderboardRoot),
        FIELD(leaderboardButtonRoot), FIELD(leaderboardButton), FIELD(activeTileTemplate),
        FIELD(finishedTileTemplate), FIELD(upcomingTileTemplate), FIELD(tilesRoot),
        FIELD(activeStageNameLabel), FIELD(tipLabel), FIELD(tips), FIELD(eventsTicketsController),
        FIELD(headerController), FIELD(leaderboardPage), METHOD(CloseSeasonScreen),
        OPTIONAL(backButton), METHOD(OnBackPressed), METHOD(OpenLeaderboard));
// Instantiated here so that other sources can name this screen's type through an extern
// declaration alone, as this one does for DriftSeasonRace.
template const TypeInfo& ScreenType<LeagueTournamentScreen>();

namespace {

void SetActive(const Ref<SceneObject>& o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

int64_t ServerNow() {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  // Without settings the clock reads 0, which makes any stage with a positive start count as
  // upcoming in Init.
  return settings ? settings->CurrentServerTimestamp() : 0;
}

// The lobby lies under the screen (it was opened from a tile), rather than a race scene that
// has to make way for the lobby.
bool OverTheLobby(UIManager& ui) {
  return ui.GetScreen<LobbyScreen>() != nullptr;
}

// Tickets and the race start both take their event type from here, so the two stay on the same
// event.
wire::EventType SeasonType(bool isDrift) {
  return isDrift ? wire::EventType::DRIFT_SEASON : wire::EventType::SEASON;
}

// Narrows the label's box, its left edge kept, to the width that wraps its text evenly.
void WrapEvenly(UiText& label) {
  UiRect* rect = label.GetComponent<UiRect>();
  if (!rect) return;
  const float width = LeagueTournamentScreen::EvenWrapWidth(label, rect->size.x);
  // The left edge lies at pos.x - pivot.x * size.x. With pos 200, pivot 0.5 and a width going from
  // 400 to 300, pos becomes 150 and the edge stays at 0. The old width is needed here, so size.x
  // is written afterwards.
  rect->pos.x += rect->pivot.x * (width - rect->size.x);
  rect->size.x = width;
  rect->MarkLayoutDirty();
}

}  // namespace

float LeagueTournamentScreen::EvenWrapWidth(UiText& label, float width) {
  // The height at the designed width sets the limit: a narrower box is accepted as long as the
  // text grows no taller than this.
  const float height = label.Measure(width).y;
  if (height <= 0 || label.Measure(0).x <= width) return width;  // one line: as designed
  // The narrowest box that takes no more lines: the last line then ends as far out as the rest.
  float fits = width, tooNarrow = width / 2;
  // A bisection: fits is a width known to hold the text, tooNarrow the lower end. For a width of
  // 400 the span starts as 200 to 400 and is halved seven times, to under 2 units. The 0.5 in the
  // comparison absorbs rounding in the measured height.
  while (fits - tooNarrow > 2) {
    const float mid = (fits + tooNarrow) / 2;
    (label.Measure(mid).y > height + 0.5f ? tooNarrow : fits) = mid;
  }
  // The upper end is returned because it has been measured to fit; the lower one may cost another
  // line.
  return fits;
}

// --- restrictions ---------------------------------------------------------------------------

void LTRestrictionEntry::SetShown(bool shown) {
  if (GameObject()->ActiveSelf() != shown) GameObject()->SetActive(shown);
}

void LTRestrictionEntry::SetPassed(bool restricted, bool passed) {
  // An unrestricted entry shows neither mark, whatever passed says.
  SetActive(passedGO, restricted && passed);
  SetActive(nonPassedGO, restricted && !passed);
}

void SimpleRestriction::SetText(const std::string& text) {
  label->SetText(text);
}

void LTRestrictionEntry::ClearItems() {
  // The list holds copies alone, so the template survives and can be copied again. A copy may
  // already have gone with its parent, hence the test.
  for (const Ref<SceneObject>& o : items_)
    if (o) Destroy(o.get());
  items_.clear();
}

SceneObject* LTRestrictionEntry::AddCopy(SceneObject* templ) {
  if (!templ) return nullptr;
  // The copy becomes a sibling of its template, and it is noted in items_ so that ClearItems can
  // remove it before the row is filled again.
  Ptr<SceneObject> copy = Instantiate(*templ, templ->Parent());
  if (!copy) return nullptr;
  copy->SetActive(true);
  items_.emplace_back(copy.get());
  return copy.get();
}

UiPicture* IconRestriction::AddIcon() {
  SceneObject* copy = AddCopy(picture ? picture->GameObject() : nullptr);
  return copy ? copy->GetComponent<UiPicture>() : nullptr;
}

BrandModelEntry* BrandModelRestriction::AddEntry() {
  SceneObject* copy = AddCopy(entry ? entry->GameObject() : nullptr);
  return copy ? copy->GetComponent<BrandModelEntry>() : nullptr;
}

void LTStageRestrictions::Init(const EventRestrictions& r) {
  const bool any = r.CarBrandRestricted || r.CarClassRestricted || r.CarCountryRestricted ||
                   r.CarCPRRestricted || r.CarEngineRestricted || r.CarModelRestricted ||
                   r.CarPowerRestricted || r.CarWeightRestricted || r.TuningAtelierRestricted;
  // One restriction of the nine is enough to show the block; with none the whole content is
  // hidden.
  SetActive(_restrictionsContent, any);
  // The rows that show plain text differ just in their fields, so a table drives them. The text is
  // a reference into r, which outlives the table.
  struct Simple {
    SimpleRestriction* entry;
    bool restricted, passed;
    const std::string& text;
  };
  const Simple simple[] = {
      {engineRestriction.get(), r.CarEngineRestricted, r.CarEnginePassed, r.CarEngineRestriction},
      {brandRestriction.get(), r.CarBrandRestricted, r.CarBrandPassed, r.CarBrandRestriction},
      {potentialRankRestriction.get(), r.CarCPRRestricted, r.CarCPRPassed, r.CarCPRRestriction},
      {weightRestriction.get(), r.CarWeightRestricted, r.CarWeightPassed, r.CarWeightRestriction},
      {powerRestriction.get(), r.CarPowerRestricted, r.CarPowerPassed, r.CarPowerRestriction},
      {tuningAtelieRestriction.get(), r.TuningAtelierRestricted, r.TuningAtelierPassed,
       r.TuningAtelierRestriction},
  };
  for (const Simple& s : simple) {
    if (!s.entry) continue;
    s.entry->SetShown(s.restricted);
    if (!s.restricted) continue;
    s.entry->SetPassed(true, s.passed);
    s.entry->SetText(s.text);
  }
  if (IconRestriction* countries = countryRestriction.get()) {
    countries->SetShown(r.CarCountryRestricted);
    // Icons of an earlier call go first, even when the country is no longer restricted; otherwise
    // they would pile up.
    countries->ClearIcons();
    if (r.CarCountryRestricted) {
      countries->SetPassed(true, r.CarCountryPassed);
      for (int32_t id : r.CarCountryRequired) {
        UiPicture* picture = countries->AddIcon();
        Ptr<UiSprite> icon = spriteManager ? spriteManager->GetCountryIcon(id) : nullptr;
        if (picture && icon) icon->ApplyTo(picture);
      }
    }
  }
  if (IconRestriction* classes = carClassRestriction.get()) {
    classes->SetShown(r.CarClassRestricted);
    classes->ClearIcons();
    if (r.CarClassRestricted) {
      classes->SetPassed(true, r.CarClassPassed);
      for (const Ptr<wire::CarClassTier>& tier : r.CarClassesRequired) {
        UiPicture* picture = tier ? classes->AddIcon() : nullptr;
        Ptr<UiSprite> logo = carAssetManager ? carAssetManager->GetClassTierLogo(*tier) : nullptr;
        if (picture && logo) logo->ApplyTo(picture);
      }
    }
  }
  if (BrandModelRestriction* models = brandModelRestriction.get()) {
    models->ClearEntries();
    // A model the catalogue lacks has no name to show, so it is left out; a row that would name
    // none of its models is left out whole rather than shown empty.
    std::vector<Ptr<Cars::Car>> cars;
    if (r.CarModelRestricted)
      for (int32_t id : r.CarModelsRequired) {
        Ptr<Cars::Car> car = settings && settings->Cars() ? settings->Cars()->Item(id) : nullptr;
        if (car) {
          cars.push_back(car);
          continue;
        }
        static std::set<int32_t> warned;  // the season's stages repeat it on every tile
        // The insert reports true just the first time an id is seen, and the set is static, so a
        // missing car is logged once per run.
        if (warned.insert(id).second)
          Log::Warning(Format("A season stage asks for car {0}, which the catalogue lacks", id));
      }
    // The cars are gathered before this point because the row's visibility depends on how many
    // were found. If the stage names three cars and the catalogue lacks one, two entries appear
    // and the bar stands after the first.
    models->SetShown(!cars.empty());
    if (!cars.empty()) {
      models->SetPassed(true, r.CarModelPassed);
      for (size_t i = 0; i < cars.size(); ++i) {
        BrandModelEntry* e = models->AddEntry();
        if (!e) break;
        // Every model but the last is followed by a bar.
        const bool last = i + 1 == cars.size();
        // Dereferencing settings holds here because a car in the list can have come only from its
        // catalogue.
        e->brandLabel->SetText(OpponentModelFiller::GetBrandName(*settings, cars[i]->Id()));
        e->modelLabel->SetText(cars[i]->ModelName() + (last ? "" : " | "));
      }
    }
  }
}

void LTStageRestrictions::UpdateRestrictionsPassed(const EventRestrictions& r) {
  // Refreshes the marks alone; texts, icons and visibility stay as Init left them, so r has to
  // come from the same stage's restrictions.
  const std::pair<LTRestrictionEntry*, std::pair<bool, bool>> marks[] = {
      {brandModelRestriction.get(), {r.CarModelRestricted, r.CarModelPassed}},
      {carClassRestriction.get(), {r.CarClassRestricted, r.CarClassPassed}},
      {countryRestriction.get(), {r.CarCountryRestricted, r.CarCountryPassed}},
      {engineRestriction.get(), {r.CarEngineRestricted, r.CarEnginePassed}},
      {brandRestriction.get(), {r.CarBrandRestricted, r.CarBrandPassed}},
      {potentialRankRestriction.get(), {r.CarCPRRestricted, r.CarCPRPassed}},
      {weightRestriction.get(), {r.CarWeightRestricted, r.CarWeightPassed}},
      {powerRestriction.get(), {r.CarPowerRestricted, r.CarPowerPassed}},
      {tuningAtelieRestriction.get(), {r.TuningAtelierRestricted, r.TuningAtelierPassed}},
  };
  for (const auto& [entry, state] : marks)
    if (entry) entry->SetPassed(state.first, state.second);
}

// --- tiles ----------------------------------------------------------------------------------

void BaseLTStageTile::Init(const Ptr<wire::SeasonStageInfo>& stage) {
  stageInfo_ = stage;
  title->SetText(SeasonManager::GetStageName(stage));
  if (!background || !stage) return;
  const wire::ClientResource id = stage->HasBackgroundResourceId()
                                      ? stage->BackgroundResourceId()
                                      : wire::ClientResource::SEASON_BACK_1;
  // The enum value's name doubles as the file name under Seasons. The existence test needs the
  // full path with its extension, while LoadTexture2D takes the shorter name.
  const std::string name = "Seasons/" + std::string(wire::EnumName(id));
  // The backgrounds are designer pictures; a stage naming one the game lacks leaves the tile on
  // its own plate, with no earlier stage's picture kept over it.
  if (Resources::Exists("ui/sprites/" + name + ".svg") && uiAssetManager)
    if (Ptr<UiSprite> sprite = uiAssetManager->LoadTexture2D(name)) {
      sprite->ApplyTo(background.get());
      return;
    }
  background->SetPicture({});
}

std::string BaseLTStageTile::Title() const {
  return title ? title->text : std::string();
}

void FinishedLTStageTile::Init(const Ptr<wire::SeasonStageInfo>& stage) {
  BaseLTStageTile::Init(stage);
  if (rewardLabel)
    rewardLabel->SetText(stage && stage->HasCollectedSeasonPoints()
                             ? "+ª" + std::to_string(stage->CollectedSeasonPoints())
                             : "+ª0");
}

void NonFinishedLTStageTile::Init(const Ptr<wire::SeasonStageInfo>& stage) {
  BaseLTStageTile::Init(stage);
  const bool restricted = stage && stage->Restrictions();
  stageRestrictions->GameObject()->SetActive(restricted);
  // Reset first, so that a tile set up for an unrestricted stage does not carry the limits of an
  // earlier one into the race start.
  eventRestrictions_ = nullptr;
  if (restricted && settings) {
    eventRestrictions_ = New<::EventRestrictions>();
    eventRestrictions_->FillRestrictions(stage->Restrictions(), *settings);
    stageRestrictions->Init(*eventRestrictions_);
  }
  const bool withDistance = stage && stage->HasDistance();
  if (distanceImage) {
    distanceImage->GameObject()->SetActive(withDistance);
    if (withDistance)
      if (Ptr<DistanceIconsSettings> icons = DistanceIconsSettings::Load())
        if (std::string icon = icons->IconOf(stage->Distance()); !icon.empty())
          distanceImage->SetPicture(icon);
  }
  // The countdown starts once the screen on top has been shown.
  if (ScreenController* top = uiManager ? uiManager->ActiveScreen() : nullptr)
    top->OnShown += {this, &NonFinishedLTStageTile::SetTimer};
  else
    SetTimer();
}

void NonFinishedLTStageTile::SetTimer() {
  if (!timer || !stageInfo_ || !stageInfo_->ActiveInterval()) return;
  // An upcoming stage counts down to its start; ActiveLTStageTile::SetTimer counts to the end
  // instead. Either way the expiry reaches OnStageFinished, because the tiles then no longer match
  // the season.
  timer->Init(static_cast<int32_t>(stageInfo_->ActiveInterval()->Starts()),
              {{this, &NonFinishedLTStageTile::OnStageFinished}}, "", "");
}

void NonFinishedLTStageTile::UpdateRestrictions() {
  if (!stageInfo_ || !stageInfo_->Restrictions() || !settings || !stageRestrictions) return;
  // The limits are judged afresh, since the player's car may have changed. The new object also
  // replaces the one that OnClick hands to the race start, so the marks and the race go by the
  // same verdict.
  eventRestrictions_ = New<::EventRestrictions>();
  eventRestrictions_->FillRestrictions(stageInfo_->Restrictions(), *settings);
  stageRestrictions->UpdateRestrictionsPassed(*eventRestrictions_);
}

void NonFinishedLTStageTile::OnStageFinished() {
  UIManager* ui = uiManager.get();
  if (!ui) return;
  // The season screen closes itself when it is the active one. With another screen on top, or
  // none, the lobby scene is loaded directly.
  if (auto* screen = dynamic_cast<LeagueTournamentScreen*>(ui->ActiveScreen()))
    screen->CloseSeasonScreen();
  else
    ui->LoadScene(SceneName::Lobby);
}

void ActiveLTStageTile::InitActive(const Ptr<wire::SeasonStageInfo>& stage, bool isDrift) {
  isDriftMode_ = isDrift;
  // Runs before the drift part, as it may switch the distance picture on, which a drift stage then
  // has to switch off again.
  NonFinishedLTStageTile::Init(stage);
  SetActive(rainImage,
            stage && stage->HasSurface() && stage->Surface() == wire::Surface::WET_ASPHALT);
  if (!isDrift) return;
  // A drift stage is raced for a time, not over a distance.
  distanceImage->GameObject()->SetActive(false);
  SetActive(raceTimeGo, false);
  const int32_t seconds = stage && stage->Drift() ? stage->Drift()->RaceTimeInSeconds() : 0;
  if (driftRaceTime) {
    // The parent test below keeps the tile itself out of it: a label placed directly under the
    // tile has the tile as its parent, and no group to switch on.
    driftRaceTime->SetText(DateUtils::FormatTime(seconds, DateUtils::TimeFormat::HMS, false));
    // The race time stands under its caption, beside the stage's own countdown.
    if (SceneObject* group = driftRaceTime->GameObject()->Parent(); group && group != GameObject())
      group->SetActive(true);
  }
}

void ActiveLTStageTile::SetTimer() {
  if (!timer || !stageInfo_ || !stageInfo_->ActiveInterval()) return;
  timer->Init(static_cast<int32_t>(stageInfo_->ActiveInterval()->Ends()),
              {{this, &ActiveLTStageTile::OnStageFinished}}, "", "");
}

void ActiveLTStageTile::OnClick() {
  if (!stageInfo_ || !gameEventManager) return;
  // The drift mode is named by its class alone: its header brings the whole drift race with it.
  const TypeInfo* race =
      isDriftMode_ ? &ScreenType<DriftSeasonRace>() : &LeagueTournamentRace::StaticType();
  // The race gets the limits as last computed by Init or UpdateRestrictions, or null for a stage
  // that has none.
  gameEventManager->RunRaceWithSuitableCar(eventRestrictions_, stageInfo_->RaceTrack(),
                                           SeasonType(isDriftMode_), *race, 0);
}

// --- the screen -----------------------------------------------------------------------------

template <class T>
T* LeagueTournamentScreen::AddTile(const Ref<T>& prototype) {
  if (!prototype || !tilesRoot) return nullptr;
  Ptr<SceneObject> copy = Instantiate(*prototype->GameObject(), tilesRoot.get());
  if (!copy) return nullptr;
  copy->SetActive(true);
  T* tile = copy->GetComponent<T>();
  if (tile) tiles_.emplace_back(tile);
  return tile;
}

void LeagueTournamentScreen::Init(bool isDrift) {
  isDriftMode_ = isDrift;
  season_ = seasonManager->Season();
  // The order of the AddTile calls is the order of the season: previous, active, upcoming. Any of
  // the three may be missing, and its tiles are then left out.
  if (Ptr<wire::SeasonStageInfo> previous = seasonManager->GetPrevStage(isDrift))
    if (FinishedLTStageTile* tile = AddTile(finishedTileTemplate)) tile->Init(previous);
  Ptr<wire::SeasonStageInfo> active = seasonManager->GetActiveStage(isDrift);
  // Between stages the name is blanked and no active tile is stored, so LinkKeys starts from the
  // leaderboard or back button.
  if (!active) {
    activeStageNameLabel->SetText("");
  } else if (ActiveLTStageTile* tile = AddTile(activeTileTemplate)) {
    tile->InitActive(active, isDrift);
    activaStageTile_ = tile;
    // A stage the server left unnamed still has a title: the track's season.
    const std::string title = tile->Title();
    if (activeStageNameLabel)
      activeStageNameLabel->SetText(!title.empty() ? title
                                                   : Localize(isDrift ? "DRIFT_SEASON" : "SEASON"));
  }
  const int64_t now = ServerNow();
  if (season_ && season_->Stages()) {
    for (const Ptr<wire::SeasonStageInfo>& stage : *season_->Stages()) {
      // Running and past stages are left out, and so is one starting exactly now. At time 1000,
      // stages starting at 900 and 1000 are skipped and one starting at 1500 gets a tile.
      if (!stage || !stage->ActiveInterval() || stage->ActiveInterval()->Starts() <= now) continue;
      // A stage of the other track has a drift block exactly when it is a drift stage.
      if (static_cast<bool>(stage->Drift()) != isDrift) continue;
      if (NonFinishedLTStageTile* tile = AddTile(upcomingTileTemplate)) tile->Init(stage);
    }
  }
  if (tipLabel) {
    // An empty list must not reach the random pick, which would index into nothing.
    tipLabel->SetText(tips.empty() ? std::string()
                                   : Localize(tips[static_cast<size_t>(Random::Shared().Range(
                                         0, static_cast<int>(tips.size())))]));
    WrapEvenly(*tipLabel);
  }
  // Comes after the copies are made. They live under tilesRoot, so switching off the template's
  // parent takes the template from view.
  if (activeTileTemplate && activeTileTemplate->GameObject()->Parent())
    activeTileTemplate->GameObject()->Parent()->SetActive(false);
  InitLeaderboard();
  // The standings have not been opened yet, so the header gets no player entry or group;
  // CloseLeaderboard passes them later.
  headerController->Init(seasonManager->GetLeague(isDrift), nullptr, nullptr);
  InitTickets();
  // Comes last, because the links depend on which buttons the steps above left visible.
  LinkKeys();
}

SceneObject* LeagueTournamentScreen::TopBarBack() const {
  auto* top = uiManager ? uiManager->GetTopPanel<TopPanel>() : nullptr;
  UiButton* back = top ? top->backButton.get() : nullptr;
  return back ? back->GameObject() : nullptr;
}

void LeagueTournamentScreen::LinkKeys() {
  auto selectable = [](SceneObject* o) {
    // An object counts as reachable when it is visible together with its parents and carries a
    // UiSelectable; a button in a hidden root gives null.
    return o && o->ActiveInHierarchy() ? o->GetComponent<UiSelectable>() : nullptr;
  };
  ActiveLTStageTile* tile = activaStageTile_.get();
  SceneObject* race = tile && tile->raceButton ? tile->raceButton->GameObject() : nullptr;
  SceneObject* board = leaderboardButton ? leaderboardButton->GameObject() : nullptr;
  SceneObject* back = backButton ? backButton->GameObject() : nullptr;
  SceneObject* footer = selectable(board) ? board : back;
  // The race button is preferred, then the leaderboard button, then back. With the first two
  // visible, race leads down to the leaderboard and up to the top bar, and both footer buttons
  // lead up to race.
  SelectedItem = selectable(race) ? race : footer;
  if (UiSelectable* s = selectable(race)) {
    s->nav_down = footer;
    s->nav_up = TopBarBack();
  }
  for (SceneObject* o : {board, back})
    if (UiSelectable* s = selectable(o)) s->nav_up = SelectedItem.get();
  // Down from the top bar's back button comes back to the screen's main control.
  if (SceneObject* top = TopBarBack())
    if (auto* s = top->GetComponent<UiSelectable>()) s->nav_down = SelectedItem.get();
}

void LeagueTournamentScreen::InitTickets() {
  EventTicketsController* widget = eventsTicketsController.get();
  if (!widget) return;
  const wire::EventType type = SeasonType(isDriftMode_);
  EventTicketsManager* tickets = eventTicketsManager.get();
  if (!tickets || !tickets->IsTicketsEnabledForEvent(type)) {
    widget->GameObject()->SetActive(false);
    return;
  }
  widget->GameObject()->SetActive(true);
  // Free tickets already due (a restore time past, or no record yet) are granted, not counted
  // down to.
  if (!tickets->CheckIfEnoughTickets(type) &&
      tickets->GetTimestampOfNextFreeTickets(type) <=
          DependencyInjector::Resolve<::Settings>()->CurrentServerTimestamp())
    tickets->AddFreeTickets(type);
  // Asked again because the grant above may have changed the answer. For a player short of tickets
  // at time 1200, a restore time of 1000 has them added and counted, while one of 1500 leads to
  // the countdown below.
  if (tickets->CheckIfEnoughTickets(type)) {
    widget->InitWithTickets(tickets->GetAvaliableTickets(type), isDriftMode_,
                            tickets->GetFreeTicketsLimit(type));
    return;
  }
  // When the countdown ends, the callback grants the tickets and runs InitTickets again, which
  // picks the count or a new countdown. The manager is fetched anew then, since it may be gone by
  // that time.
  widget->InitWithTimer(static_cast<int32_t>(tickets->GetTimestampOfNextFreeTickets(type)),
                        isDriftMode_, {{this, [this, type] {
                                          if (EventTicketsManager* t = eventTicketsManager.get())
                                            t->AddFreeTickets(type);
                                          InitTickets();
                                        }}});
}

void LeagueTournamentScreen::InitLeaderboard() {
  SetActive(leaderboardRoot, false);
  SetActive(leaderboardButtonRoot, seasonManager->HasLeaderboardOfActiveStage(isDriftMode_));
  if (SeasonStageLeaderboardPage* page = leaderboardPage.get(); page && !pageSubscribed_) {
    // CloseLeaderboard runs this method again, so the flag keeps the Failure handler from being
    // added a second time.
    pageSubscribed_ = true;
    page->headerController = headerController;
    // A failure may come in after the player has gone back to the tiles; the standings are then
    // hidden and there is nothing to close.
    page->Failure += {this, [this] {
                        if (LeaderboardShown()) CloseLeaderboard();
                      }};
  }
}

void LeagueTournamentScreen::CloseLeaderboard() {
  SetActive(leaderboardRoot, false);
  SetActive(stagesRoot, true);
  // Decides whether the leaderboard button is offered, which LinkKeys needs to know next.
  InitLeaderboard();
  LinkKeys();
  // The keys stood in the standings, which are gone now: they go back to the button that
  // opened them, or to the race when it is not offered.
  if (CanvasInputModule* input = uiManager->InputModule()) {
    SceneObject* selected = input->Selected();
    if (!selected || !selected->ActiveInHierarchy()) {
      SceneObject* button = leaderboardButton ? leaderboardButton->GameObject() : nullptr;
      input->SetSelected(button && button->ActiveInHierarchy() ? button : SelectedItem.get());
    }
  }
  SeasonStageLeaderboardPage* page = leaderboardPage.get();
  if (headerController)
    headerController->Init(seasonManager->GetLeague(isDriftMode_),
                           page ? page->PlayerEntry() : nullptr,
                           page ? page->PlayerGroup() : nullptr);
}

bool LeagueTournamentScreen::LeaderboardShown() const {
  return leaderboardRoot && leaderboardRoot->ActiveSelf();
}

void LeagueTournamentScreen::OpenLeaderboard() {
  SetActive(stagesRoot, false);
  // The root goes on before the page loads: the Failure handler acts just while LeaderboardShown()
  // holds, so an error raised within the page's Init would otherwise be dropped.
  SetActive(leaderboardRoot, true);
  leaderboardPage->Init(isDriftMode_);
}

void LeagueTournamentScreen::OnShow() {
  // A car changed meanwhile is marked against the running stage's restrictions.
  if (ActiveLTStageTile* tile = activaStageTile_.get()) tile->UpdateRestrictions();
  // OnHide cut the link from the top bar, so it is made again when the screen returns.
  LinkKeys();
}

// The link is cut just when it still points at this screen's SelectedItem; one that another screen
// has set in the meantime stays.
void LeagueTournamentScreen::OnHide() {
  // The bar serves the next screen too: it keeps no way into this one.
  if (SceneObject* top = TopBarBack())
    if (auto* s = top->GetComponent<UiSelectable>(); s && s->nav_down.get() == SelectedItem.get())
      s->nav_down = nullptr;
}

void LeagueTournamentScreen::OnBackPressed() {
  // Back in the standings returns to the tiles; leaving the screen takes a second press.
  if (LeaderboardShown()) {
    CloseLeaderboard();
    return;
  }
  if (OverTheLobby(*uiManager))
    CloseScreen();
  else
    uiManager->LoadScene(SceneName::Lobby);
}

void LeagueTournamentScreen::CloseSeasonScreen() {
  // Several tiles may run countdowns and more than one can expire at the same moment, so the first
  // call wins and later ones do nothing.
  if (isClosing_) return;
  isClosing_ = true;
  // A shown screen over the lobby closes at once, a shown one without it loads the lobby scene,
  // and one still opening waits for OnShown.
  if (OverTheLobby(*uiManager) && Shown()) {
    CloseScreen();
    return;
  }
  if (!Shown()) {
    // Still showing: it closes once the show has finished.
    OnShown += {this, [this] { CloseScreen(); }};
    return;
  }
  uiManager->LoadScene(SceneName::Lobby);
}
