/*
 * Lets the player pick a race distance on the rating ladder and starts the race against that
 * distance's opponent. A toggle's click reaches the row, which moves the highlight and fires
 * DistanceSelected; the screen then stores the distance in the profile's cross-session data and
 * refills both cards. That stored value is the link between the parts: TryStartRace reads it back
 * to find the opponent, checks the player's engine and the opponent's car, and hands over to
 * StartRace, which loads the track. The screen has to subscribe to the row before it selects the
 * first distance, or that selection would go unheard.
 */
#include "career/rating_ladder_screen.h"

#include <utility>

#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/career_race_loader.h"
#include "career/race_awards_model.h"
#include "core/data/assets_config.h"
#include "core/device/system_tools.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "events/game_event_model.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/lobby_screen.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Opponent.h"
#include "wire/PlayerCar.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/record.h"

REFLECT(RangeToggle, Component, FIELD(label), FIELD(icon), FIELD(button), FIELD(selector),
        METHOD(Click));
// The parent is optional because CreateRange puts the toggles under the row's own object when none
// is set.
REFLECT(DistanceRanges, Component, OPTIONAL(parent), FIELD(togglePrefab), FIELD(iconsSettings));
REFLECT(EventRatingLadderScreen, ScreenController, FIELD(headerText), FIELD(startRaceButton),
        FIELD(closeButton), FIELD(playerCard), FIELD(opponentCard), FIELD(rewardsView),
        FIELD(distanceRanges), METHOD(TryStartRace));

namespace {

void SetText(const Ref<UiText>& label, const std::string& text) {
  label->SetText(text);
}

std::string DistanceKey(wire::Distance d) {
  return std::string(wire::EnumName(d));
}

}  // namespace

// --- toggle ---------------------------------------------------------------------------------

void RangeToggle::Init(const DistanceIconsSettings::Range& range) {
  // The distance is what SelectDistance later searches by, so it must be set before the toggle can
  // be found. An entry without an icon keeps the picture the template came with.
  distance_ = range.Distance;
  if (!range.Icon.empty()) icon->SetPicture(range.Icon);
  SetText(label, Localize(DistanceKey(range.Distance)));
  Deactivate();
}

namespace {

// Ink on the white plate of the chosen distance, white on the others.
void ShowChosen(RangeToggle& toggle, bool chosen) {
  // Colours are written as RGBA with full opacity in the last byte. These literals are what the
  // label and icon get when no theme is current.
  uint32_t colour = chosen ? 0x07081AFF : 0xFFFFFFFF;
  if (UiTheme* theme = UiTheme::Current()) theme->Color(chosen ? "ink" : "white", colour);
  toggle.selector->SetActive(chosen);
  toggle.label->SetColor(UiColor{colour});
  toggle.icon->SetColor(UiColor{colour});
}

}  // namespace

void RangeToggle::Activate() {
  ShowChosen(*this, true);
}

void RangeToggle::Deactivate() {
  ShowChosen(*this, false);
}

// A click only reports itself; the highlight changes when the row answers with Activate, so the
// row can switch off the previous toggle in the same step.
void RangeToggle::Click() {
  OnSelected.Fire(this);
}

// --- toggle row -----------------------------------------------------------------------------

DistanceIconsSettings* DistanceRanges::Settings() {
  // Loaded on first use and kept. While the load gives null, the next call tries again.
  if (!settings_) settings_ = Resources::Load<DistanceIconsSettings>(iconsSettings);
  return settings_.get();
}

std::vector<wire::Distance> DistanceRanges::AllDistances() {
  std::vector<wire::Distance> out;
  if (DistanceIconsSettings* table = Settings())
    for (const auto& range : table->Ranges()) out.push_back(range.Distance);
  return out;
}

// For index 1 and DISTANCE_1_4, cutting the nine characters of "DISTANCE_" leaves "1_4", the
// underscore turns into a dash, and the result is "02-Radio-1-4". An enum name without that prefix
// is kept whole.
std::string DistanceRanges::ToggleName(size_t index, wire::Distance distance) {
  std::string name(wire::EnumName(distance));
  if (name.starts_with("DISTANCE_")) name = name.substr(9);
  for (char& c : name)
    if (c == '_') c = '-';
  return Format("{0:D2}-Radio-{1}", static_cast<int32_t>(index + 1), name);
}

void DistanceRanges::UnsubscribeFromRange(RangeToggle* toggle) {
  if (toggle) toggle->OnSelected -= {this, &DistanceRanges::SelectDistanceByToggle};
}

// Handlers come off before the objects are destroyed, so no toggle can call back into the row on
// its way out. Clearing the selection matters too: SelectDistance ignores the toggle it already
// holds, and the row is about to get new ones.
void DistanceRanges::ClearRanges() {
  for (const auto& t : toggles_) {
    if (RangeToggle* toggle = t.get()) {
      UnsubscribeFromRange(toggle);
      Destroy(toggle->GameObject());
    }
  }
  toggles_.clear();
  selected_ = nullptr;
}

void DistanceRanges::OnDestroy() {
  for (const auto& t : toggles_) UnsubscribeFromRange(t.get());
}

void DistanceRanges::CreateAllRanges() {
  CreateRanges(AllDistances());
}

// Replaces the row instead of adding to it, so calling it again does not double the toggles. The
// selection is lost with the old ones; the caller has to select a distance afterwards.
void DistanceRanges::CreateRanges(const std::vector<wire::Distance>& list) {
  ClearRanges();
  for (wire::Distance d : list) CreateRange(d);
}

void DistanceRanges::CreateRange(wire::Distance distance) {
  DistanceIconsSettings* table = Settings();
  const DistanceIconsSettings::Range* range = table ? table->GetDistance(distance) : nullptr;
  SceneObject* root = parent ? parent.get() : GameObject();
  Ptr<SceneObject> o = Resources::LoadTemplate(togglePrefab)->Instantiate(root);
  // The number comes from the toggles listed so far, so the name must be made before push_back:
  // the first toggle sees size 0 and is named "01-...".
  o->SetName(ToggleName(toggles_.size(), distance));
  auto* toggle = o->GetComponent<RangeToggle>();
  if (!toggle) return;
  // A distance missing from the icon table, possible when CreateRanges is given its own list,
  // still gets a working toggle, only without an icon of its own.
  toggle->Init(range ? *range : DistanceIconsSettings::Range{distance, {}});
  toggle->OnSelected += {this, &DistanceRanges::SelectDistanceByToggle};
  toggles_.push_back(toggle);
}

void DistanceRanges::SelectDistanceByToggle(RangeToggle* toggle) {
  SelectDistance(toggle);
}

void DistanceRanges::SelectDistance(RangeToggle* toggle) {
  if (toggle) SelectDistance(toggle->Distance());
}

// Moves the highlight and announces the distance. A distance without a toggle changes nothing and
// fires nothing, so the earlier selection stands.
void DistanceRanges::SelectDistance(wire::Distance distance) {
  RangeToggle* found = nullptr;
  for (const auto& t : toggles_) {
    if (t && t->Distance() == distance) {
      found = t.get();
      break;
    }
  }
  // The check against the current selection also ends a loop: the event below reaches
  // ChangeDistance, which calls SelectDistance again with the same distance and returns here. For
  // that, selected_ must be set before the event fires.
  if (!found || found == selected_.get()) return;
  if (RangeToggle* previous = selected_.get()) previous->Deactivate();
  selected_ = found;
  found->Activate();
  DistanceSelected.Fire(distance);
}

// --- screen ---------------------------------------------------------------------------------

Ptr<CrossSessionData> EventRatingLadderScreen::Cross() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->CrossSessionData : nullptr;
}

// The distance is stored as a plain integer and cast back here. Without settings, profile or
// cross-session data the answer is DISTANCE_1.
wire::Distance EventRatingLadderScreen::LastDistance() const {
  Ptr<CrossSessionData> cross = Cross();
  return cross ? static_cast<wire::Distance>(cross->LastRatingLadderDistance())
               : wire::Distance::DISTANCE_1;
}

void EventRatingLadderScreen::OnStart() {
  // The cards are filled once up front because the selection further down refills them only if the
  // stored distance has a toggle in the row.
  UpdateOpponents();
  FillRewards();
  SetText(headerText, Localize("RATING_LADDER"));
  DistanceRanges* ranges = distanceRanges.get();
  ranges->DistanceSelected += {this, &EventRatingLadderScreen::ChangeDistance};
  ranges->CreateAllRanges();
  // Nothing below the distance row but the footer, low on the right: down from any distance
  // goes to the race button rather than nowhere.
  for (const Ref<RangeToggle>& t : ranges->Toggles()) {
    if (UiButton* b = t ? t->button.get() : nullptr; b && !b->nav_down)
      b->nav_down = startRaceButton->GameObject();
  }
  // This first selection runs the whole path of a click: the event reaches ChangeDistance, which
  // stores the same distance and refills the cards. If no toggle matches, nothing is selected and
  // the focus is not set.
  ranges->SelectDistance(LastDistance());
  if (RangeToggle* selected = ranges->Selected())
    CareerRaceLoader::Focus(*uiManager, *this, selected->button.get());
}

void EventRatingLadderScreen::OnShow() {
  if (Ptr<CrossSessionData> cross = Cross())
    cross->AddEventTypeIntToOpenedEventBriefings(
        static_cast<int32_t>(wire::EventType::RATING_LADDER));
}

void EventRatingLadderScreen::UpdateOpponents() {
  if (!settings) return;
  playerCard->Init(OpponentModelFiller::FillRatingLadderPlayer(*settings).get());
  opponentCard->Init(OpponentModelFiller::FillRatingLadderOpponent(*settings).get());
}

void EventRatingLadderScreen::FillRewards() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  // Without a profile, a ladder or an award, the awards are null; the strip is still given that
  // null and then hidden, as it is for awards that pay nothing.
  auto awards = RaceAwardsModel::FromPrize(
      profile && profile->RatingLadder ? profile->RatingLadder->Award() : nullptr);
  rewardsView->ApplyAwards(awards.get());
  rewardsView->GameObject()->SetActive(awards && awards->PaysAnything());
}

void EventRatingLadderScreen::ChangeDistance(wire::Distance distance) {
  // The distance is stored before the cards are refilled, since the fillers are handed only the
  // settings and not the distance.
  if (Ptr<CrossSessionData> cross = Cross())
    cross->SetLastRatingLadderDistance(static_cast<int32_t>(distance));
  distanceRanges->SelectDistance(distance);
  UpdateOpponents();
}

// Starts the race unless something needs an answer from the player first. A blown engine comes
// before the opponent's car, and with no current car the engine check is skipped.
void EventRatingLadderScreen::TryStartRace() {
  const auto& current = settings && settings->Profile() && settings->Profile()->PlayerCars
                            ? settings->Profile()->PlayerCars->CurrentCar()
                            : nullptr;
  if (current && current->Thrift()->EngineBlown() && uiManager) {
    // The repair screen gets this same method as a callback, so going on from there runs the
    // checks afresh instead of starting the race directly.
    RepairChoiceScreen::Open(*uiManager, {{this, &EventRatingLadderScreen::TryStartRace}},
                             {{this, &EventRatingLadderScreen::OnBackPressed}});
    return;
  }
  // An opponent's car this client does not carry, or does not know at all: update the game, or
  // race with the stand-in.
  const auto& profile = settings ? settings->Profile() : nullptr;
  const auto& ladder = profile ? profile->RatingLadder : nullptr;
  const wire::Distance distance = LastDistance();
  Ptr<wire::RatingLadderOpponent> entry;
  if (ladder && ladder->Opponents() && ladder->Opponents()->Contains(distance))
    entry = ladder->Opponents()->Get(distance);
  const auto& game = entry ? entry->OpponentGame() : nullptr;
  // Null at any link of the chain gives no stock car, so a distance without an opponent entry ends
  // in the same question as an unknown car.
  const auto stock = game && game->OpponentCar() && settings && settings->Cars()
                         ? settings->Cars()->Item(game->OpponentCar()->CarId())
                         : nullptr;
  if (!stock || !AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, stock->AssetName())) {
    if (Alert* alert = uiManager->GetAlert()) {
      // The race answer calls StartRace, not TryStartRace, which would only ask the same question
      // again. When there is no alert to show, the race starts without asking.
      alert->Confirm("labelUpdateClientOrRidePlaceholder", "labelButtonUpdateNow",
                     {{this, [] { DependencyInjector::Resolve<SystemTools>()->OpenAppInStore(); }}},
                     "buttonLabelRace", {{this, &EventRatingLadderScreen::StartRace}});
      return;
    }
  }
  StartRace();
}

void EventRatingLadderScreen::StartRace() {
  if (Ptr<CrossSessionData> cross = Cross())
    cross->SetLastPlayedEventType(static_cast<int32_t>(wire::EventType::RATING_LADDER));
  const auto& profile = settings ? settings->Profile() : nullptr;
  const auto& ladder = profile ? profile->RatingLadder : nullptr;
  // A ladder that names no track, or no ladder at all, is raced on AmsterdamNight.
  wire::RaceTrack track =
      ladder && ladder->HasRaceTrack() ? ladder->RaceTrack() : wire::RaceTrack::AmsterdamNight;
  CareerRaceLoader::LoadRace(*uiManager, track, "RaceRatingLadder");
}

void EventRatingLadderScreen::OnBackPressed() {
  // After a ladder race the screen is the lobby scene's only one: back leads to the lobby
  // rather than to no screen at all.
  size_t open = 0;
  for (const auto& screen : uiManager->Screens())
    if (screen && screen.get() != this) ++open;
  if (open > 0) {
    CloseScreen();
    return;
  }
  // The callback holds the UI manager itself and not this screen, because it opens the lobby as
  // part of closing the screen.
  Ptr<UIManager> ui = uiManager.ptr();
  CloseScreen({{Keep{ui}, [ui] { ui->Open<LobbyScreen>(); }}});
}
