/*
 * Builds the weekly standings from one or two server answers. Init requests the top list; OnTop
 * either fills the rows at once or, when the player ranks below the last listed place, first asks
 * for his neighbours, and OnNearPlayer then fills. Both answers are kept in members and Fill lays
 * them out together, with CreateRow gathering one racer's data into a config. The event model also
 * supplies the place prizes, which colour the rows and are handed to the prizes panel before it
 * opens.
 */
#include "events/leaderboard/leaderboard_weekly_screen.h"

#include "career/briefings/opponent_view.h"
#include "cars/car_asset_manager.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_elements.h"
#include "events/leaderboard/leaderboard_settings.h"
#include "events/leaderboard/leaderboard_weekly_prizes.h"
#include "player/catalogue/cars.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/LeaderboardEntry.h"
#include "wire/PlacePrize.h"
#include "wire/ShortTermLeaderboardResponse.h"

REFLECT(LeaderboardWeeklyScreen, CommonLeaderboardScreen, FIELD(_weeklyPrizes),
        FIELD(_prizesButton), FIELD(_playersCountLabel), FIELD(_eventNameLabel), OPTIONAL(_loading),
        METHOD(OnPrizesPressed));

namespace {

// The server packs a colour with red in the lowest byte.
UiColor PackedColor(int32_t packed) {
  const auto c = static_cast<uint32_t>(packed);
  // Red moves from the lowest byte to the highest, and the packed top byte gives way to full
  // alpha: 0x00CC8844 has red 44, green 88 and blue CC and becomes 0x4488CCFF.
  return UiColor{(c & 0xFFu) << 24 | ((c >> 8) & 0xFFu) << 16 | ((c >> 16) & 0xFFu) << 8 | 0xFFu};
}

}  // namespace

UiColor LeaderboardWeeklyScreen::RewardColor(const Ptr<List<Ptr<wire::PlacePrize>>>& prizes,
                                             int32_t rank) {
  int32_t value = -1;
  // The first match wins, so the list has to run from the best place down. With ranges ending at
  // 1, 3 and 10, rank 2 takes the second prize and rank 11 takes none.
  if (prizes)
    for (const Ptr<wire::PlacePrize>& prize : *prizes)
      if (prize && prize->Place() >= rank) {
        value = prize->HasColor() ? prize->Color() : -1;
        // The search stops here even without a colour, so a row does not borrow the colour of a
        // wider range further down.
        break;
      }
  if (value == -1) return UiColor{0};
  if (value == 0) return UiColor{0xFFFFFFFF};
  return PackedColor(value);
}

Ptr<List<Ptr<wire::LeaderboardEntry>>> LeaderboardWeeklyScreen::PlayerEntries() const {
  return _shortTermPlayerResponse ? _shortTermPlayerResponse->Entries() : nullptr;
}

void LeaderboardWeeklyScreen::Init(const Ptr<GameEventModel>& model,
                                   const Ptr<::GameEvent>& event) {
  // A model of another kind casts to null; _eventModel then keeps its value and the event id below
  // falls back to 0.
  _shortTermModel = Cast<GameShortTermEventModel>(model);
  if (_shortTermModel) _eventModel = _shortTermModel;
  _gameEvent = event;
  if (event) event->ClearRaceResponces();
  InitTimer();
  // Stays set through the second request too, until Fill or Fail clears it.
  _loadingState = true;
  if (SceneObject* loading = _loading.get()) loading->SetActive(true);
  const int32_t eventId = _shortTermModel ? _shortTermModel->EventId : 0;
  _leaderboardManager->GetShortTermLeaderboard(eventId, LeaderboardSize,
                                               {{this, &LeaderboardWeeklyScreen::OnTop}},
                                               {{this, &LeaderboardWeeklyScreen::Fail}});
}

void LeaderboardWeeklyScreen::Fail(Failure) {
  _loadingState = false;
  CloseScreen();
}

void LeaderboardWeeklyScreen::OnTop(Ptr<wire::ShortTermLeaderboardResponse> response) {
  _shortTermTopResponse = response;
  const Ptr<wire::LeaderboardEntry>& player = response ? response->Player() : nullptr;
  const int32_t onTop =
      response && response->Entries() ? static_cast<int32_t>(response->Entries()->Count()) : 0;
  // With 100 rows, rank 100 is already among them and the screen fills at once, while rank 250
  // needs his surroundings first.
  if (player && onTop < player->Rank()) {
    _leaderboardManager->GetNearPlayerShortTermLeaderboard(
        _shortTermModel ? _shortTermModel->EventId : 0, player->Rank(),
        {{this, &LeaderboardWeeklyScreen::OnNearPlayer}}, {{this, &LeaderboardWeeklyScreen::Fail}});
    return;
  }
  Fill();
}

void LeaderboardWeeklyScreen::OnNearPlayer(Ptr<wire::ShortTermLeaderboardResponse> response) {
  _shortTermPlayerResponse = response;
  Fill();
}

void LeaderboardWeeklyScreen::Fill() {
  _loadingState = false;
  if (SceneObject* loading = _loading.get()) loading->SetActive(false);
  const Ptr<List<Ptr<wire::LeaderboardEntry>>> top =
      _shortTermTopResponse ? _shortTermTopResponse->Entries() : nullptr;
  if (UiText* count = _playersCountLabel.get())
    count->SetText(Format("{0} {1:0}", Localize(PlayersCountLocKey),
                          _shortTermTopResponse ? _shortTermTopResponse->TotalEntries() : 0));
  if (UiText* name = _eventNameLabel.get())
    name->SetText(_shortTermModel ? _shortTermModel->EventName : std::string());
  // The old rows go first, since CreateEmptyRow takes its line colour from the number of rows
  // present.
  ClearLeaderboard();
  const int32_t onTop = top ? static_cast<int32_t>(top->Count()) : 0;
  if (top)
    for (const Ptr<wire::LeaderboardEntry>& entry : *top)
      if (entry) CreateRow(entry);
  if (Ptr<List<Ptr<wire::LeaderboardEntry>>> near = PlayerEntries()) {
    // The empty row marks a real gap in the ranks. After 100 top rows, neighbours starting at 247
    // get one, while those starting at 101 follow on directly.
    if (near->Count() > 0 && (*near)[0] && (*near)[0]->Rank() > onTop + 1) CreateEmptyRow();
    // The two lists may overlap: with 100 top rows, neighbours 98 to 104 add just 101 to 104.
    for (const Ptr<wire::LeaderboardEntry>& entry : *near)
      if (entry && entry->Rank() > onTop) CreateRow(entry);
  }
  LinkRows();
}

// The inherited accessor LeaderboardSettings() hides the class of the same name here, so the type
// needs its leading colons.
void LeaderboardWeeklyScreen::CreateRow(const Ptr<wire::LeaderboardEntry>& entry) {
  ::LeaderboardSettings& looks = LeaderboardSettings();
  ElementConfig config;
  config.Info = entry;
  config.CountryIcon = CountryIcon(entry->CountryId());
  config.LineColor = looks.GetLineColor(entry->Rank());
  config.PlaceColor = looks.GetPlaceColor(entry->Rank());
  // A hidden profile also hides the racer's VIP look, even when his frame is active.
  config.IsVip = !entry->HiddenProfile() && _vipManager && _vipManager->IsVipConfigActive() &&
                 entry->VipAvatarFrameActive();
  // A car the catalogue does not know leaves the car fields empty.
  if (Ptr<Cars::Car> car =
          settings && settings->Cars() ? settings->Cars()->Item(entry->CarId()) : nullptr) {
    if (Ptr<wire::CarClassTier> tier = car->CarClassTier())
      if (Ptr<UiSprite> logo = _carAssetManager->GetClassTierLogo(*tier))
        config.CarClass = logo->PictureName();
    config.CarBrand = OpponentModelFiller::GetBrandName(*settings, entry->CarId());
    config.CarName = car->ModelName();
  }
  const Ptr<List<Ptr<wire::LeaderboardEntry>>> top =
      _shortTermTopResponse ? _shortTermTopResponse->Entries() : nullptr;
  // The leader's time, from which a row can tell how far behind its racer is; 0 when no leader is
  // known.
  config.TopTimeInMillis = top && top->Count() > 0 && (*top)[0] ? (*top)[0]->TimeInMillis() : 0;
  config.RewardColor =
      RewardColor(_shortTermModel ? _shortTermModel->PlacePrizes : nullptr, entry->Rank());
  WeeklyTournamentElement* row = CreateElement<WeeklyTournamentElement>();
  if (!row) return;
  row->Init(config);
  SetPlayerElement(*entry, row, config);
}

void LeaderboardWeeklyScreen::CreateEmptyRow() {
  ::LeaderboardSettings& looks = LeaderboardSettings();
  ElementConfig config;
  // Counted before the new row is made: after 100 rows the count is even and the gap gets the even
  // colour.
  config.LineColor = ElementsCount() % 2 == 0 ? looks._evenLineColor : looks._oddLineColor;
  config.PlaceColor = UiColor{0xFFFFFFFF};
  if (WeeklyTournamentElement* row = CreateElement<WeeklyTournamentElement>()) row->Init(config);
}

void LeaderboardWeeklyScreen::OnPrizesPressed() {
  LeaderboardWeeklyPrizes* panel = _weeklyPrizes.get();
  // A press while the panel is open is ignored, so its contents are not set up a second time under
  // the player.
  if (!_shortTermModel || !_shortTermModel->PlacePrizes || !panel || panel->IsOpen()) return;
  panel->Init(_shortTermModel->PlacePrizes);
  panel->Open();
}

void LeaderboardWeeklyScreen::OnBackPressed() {
  if (LeaderboardWeeklyPrizes* panel = _weeklyPrizes.get(); panel && panel->IsOpen()) {
    panel->Close();
    // The keys come back to the button that opened the panel.
    if (UiEventSystem* events = UiEventSystem::Current())
      events->SetSelected(_prizesButton->GameObject());
    return;
  }
  CommonLeaderboardScreen::OnBackPressed();
}

void LeaderboardWeeklyScreen::OnTimerEnded() {
  CommonLeaderboardScreen::OnTimerEnded();
  // The close waits for the reload to call back, so the standings stay up until then.
  _gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { CloseScreen(); }}});
}
