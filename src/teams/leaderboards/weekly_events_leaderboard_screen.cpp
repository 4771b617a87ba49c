/*
 * Shows the results board of a weekly event, either the short term one or the player's league, as
 * told by a flag that has to be settled before OnStart. OnStart finds the event's model and asks
 * for the top entries; the stored answers then go through FillList, AddRow and InitRow into the
 * list. On the short term board a player below the top entries causes a second request for the
 * entries around them before the list is filled. Update then keeps the time left current and pins
 * a copy of the player's row while the real one is out of view. Leaving may first wait for event
 * data, and closing_ keeps a second exit from starting meanwhile.
 */
#include "teams/leaderboards/weekly_events_leaderboard_screen.h"

#include <cstdio>

#include "cars/car_class_level_extensions.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/weekly/weekly_events_prizes_screen.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_views.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/LeagueLeaderboardResponse.h"
#include "wire/PlacePrize.h"
#include "wire/ShortTermLeaderboardResponse.h"
#include "wire/TeamLogo.h"

REFLECT(WeeklyEventsLeaderboardEntrySubcontroller, Component, OPTIONAL(backgroundGO),
        OPTIONAL(backgroundPlayerGO), OPTIONAL(backgroundDisqualifyGO), FIELD(rankLabel),
        FIELD(teamLogoSprite), FIELD(countrySprite), FIELD(profileIconGO),
        FIELD(profileIconLockedGO), FIELD(nameLabel), FIELD(carClassTierSprite),
        FIELD(carModelNameLabel), FIELD(timeLabel), FIELD(missGO), FIELD(vipFrame));
REFLECT(WeeklyEventsLeaderboardController, ToolkitScreenController, FIELD(loadingGO),
        FIELD(infoHeaderGO), FIELD(boardList), FIELD(playerEntryParent), FIELD(prizesIcon),
        FIELD(playersCountLabel), FIELD(timeLeftLabel), FIELD(eventNameLabel),
        FIELD(eventNameLeagueLabel), FIELD(leagueAndGroupLabel), FIELD(playerEntrySubcontroller),
        METHOD(OnPrizesPressed));
template const TypeInfo& ScreenType<WeeklyEventsLeaderboardController>();

namespace {

// Colours here hold red in the highest byte and alpha in the lowest. The league colours are
// indexed by league value minus 1.
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t SHORT_TERM_ICON_COLOR = 0xF8B500FF;
constexpr uint32_t LEAGUE_ICON_COLORS[3] = {0xD17F44FF, 0xDEDEDEFF, 0xF8B500FF};

// A colour of the server's (red in the lowest byte), opaque.
uint32_t ServerColor(int32_t color) {
  // Unsigned, so that moving red into the top byte cannot overflow a signed value. 0x00112233
  // becomes 0x332211FF: the low byte 0x33 is red, and the server's top byte is dropped for full
  // alpha.
  const auto c = static_cast<uint32_t>(color);
  return ((c & 0xFF) << 24) | (((c >> 8) & 0xFF) << 16) | (((c >> 16) & 0xFF) << 8) | 0xFF;
}

Ptr<Profile> ActiveProfile() {
  return DependencyInjector::Resolve<Settings>()->Profile();
}

// Without an active profile no entry counts as the player's, so nothing is highlighted or pinned.
bool IsPlayer(const wire::LeaderboardEntry& entry) {
  Ptr<Profile> profile = ActiveProfile();
  return profile && entry.UserId() == profile->Id();
}

}  // namespace

// --- WeeklyEventsLeaderboardEntrySubcontroller ---

std::string WeeklyEventsLeaderboardEntrySubcontroller::TimeText(const wire::LeaderboardEntry& entry,
                                                                int32_t bestTimeMs) {
  std::string text;
  // From rank 2 on, the gap to the best time goes in front: 62450 ms against 61200 ms gives
  // "+1.250". A tie with the best time shows no gap. The bracketed marks colour the gap and need
  // the label's codes switched on, as Init does.
  if (entry.Rank() >= 2 && entry.TimeInMillis() != bestTimeMs) {
    char gap[32];
    std::snprintf(gap, sizeof gap, "%.3f", (entry.TimeInMillis() - bestTimeMs) / 1000.0);
    text = "[e60000]+" + std::string(gap) + "[-]  ";
  }
  return text + LocalizationExtensions::ToLocalizedSec(
                    static_cast<float>(entry.TimeInMillis()) / 1000.0f, 3, true);
}

// Fills a row from an entry, or turns it into the "miss" row when the entry is null. The same row
// may have shown something else before, so both paths set the visibility of every optional part
// instead of relying on the template's state.
void WeeklyEventsLeaderboardEntrySubcontroller::Init(const Ptr<wire::LeaderboardEntry>& entry,
                                                     int32_t bestTimeMs, uint32_t rankColor,
                                                     bool disqualifyFromLeague, int32_t listIndex) {
  entry_ = entry;
  const bool gap = !entry;
  TeamViews::SetActive(missGO.get(), gap);
  for (SceneObject* o : {rankLabel ? rankLabel->GameObject() : nullptr,
                         teamLogoSprite ? teamLogoSprite->GameObject() : nullptr,
                         countrySprite ? countrySprite->GameObject() : nullptr, profileIconGO.get(),
                         nameLabel ? nameLabel->GameObject() : nullptr,
                         carClassTierSprite ? carClassTierSprite->GameObject() : nullptr,
                         carModelNameLabel ? carModelNameLabel->GameObject() : nullptr,
                         timeLabel ? timeLabel->GameObject() : nullptr})
    TeamViews::SetActive(o, !gap);
  if (gap) {
    // These parts depend on the entry's data and are set one by one further down, so the loop
    // above leaves them out and a gap row has to hide them here.
    for (SceneObject* o : {backgroundGO.get(), backgroundPlayerGO.get(),
                           backgroundDisqualifyGO.get(), profileIconLockedGO.get(), vipFrame.get()})
      TeamViews::SetActive(o, false);
    return;
  }
  const wire::LeaderboardEntry& e = *entry;
  TeamViews::SetActive(profileIconLockedGO.get(), e.HiddenProfile());
  Ptr<VipManager> vip = DependencyInjector::Resolve<VipManager>();
  // A hidden profile shows the lock and loses its VIP frame, even when the entry says the frame is
  // active.
  TeamViews::SetActive(vipFrame.get(), !e.HiddenProfile() && vip && vip->IsVipConfigActive() &&
                                           e.VipAvatarFrameActive());
  const bool player = IsPlayer(e);
  // Striping follows the list index, not the rank, so a gap row counts as a row too. Odd indices
  // get the background, unless the row is the player's, which has its own.
  TeamViews::SetActive(backgroundGO.get(), !player && listIndex % 2 == 1);
  TeamViews::SetActive(backgroundPlayerGO.get(), player);
  TeamViews::SetActive(backgroundDisqualifyGO.get(), disqualifyFromLeague);
  if (UiText* rank = rankLabel.get()) {
    rank->SetText(std::to_string(e.Rank()));
    rank->SetColor(rankColor);
  }
  // A logo naming pictures the game lacks draws the default one; a player without a logo shows
  // the default picture, never the logo of the team this row showed before.
  if (TeamLogoApplier* logo = teamLogoSprite.get())
    logo->ApplyLogo(e.TeamLogo() ? e.TeamLogo() : New<wire::TeamLogo>());
  if (UiPicture* country = countrySprite.get())
    country->SetPicture("sprites/Flags/country_" + std::to_string(e.CountryId()));
  if (UiText* name = nameLabel.get()) {
    // The text is read back from the label so that the upper-casing works on what SetPlainText
    // made of the name. Only the letters a to z change; other bytes, such as those of an accented
    // letter in UTF-8, pass through whole.
    TeamViews::SetPlainText(name, e.Name(), 40);
    std::string upper = name->Text();
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    name->SetText(upper);
  }
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  // The car is looked up by id in the game's own data; an id not found there shows "---" and no
  // class picture.
  Ptr<Cars::Car> car = settings && settings->Cars() ? settings->Cars()->Item(e.CarId()) : nullptr;
  if (UiPicture* classes = carClassTierSprite.get())
    classes->SetPicture(car ? "sprites/Main/" +
                                  CarClassLevelExtensions::GetIconName(car->Tier(), car->Class())
                            : std::string());
  TeamViews::SetText(carModelNameLabel.get(), car ? car->ModelName() : std::string("---"));
  if (UiText* time = timeLabel.get()) {
    // Needed for the colour marks that TimeText puts round the gap.
    time->codes = true;
    time->SetText(TimeText(e, bestTimeMs));
  }
}

// --- WeeklyEventsLeaderboardController ---

wire::EventType WeeklyEventsLeaderboardController::EventType() const {
  return isShortTermLeaderboard_ ? wire::EventType::SHORT_TERM_LEADERBOARD
                                 : wire::EventType::LEAGUE_LEADERBOARD;
}

// OnStart sets at most one of the two typed models; this gives shared code the common base of
// whichever is in use.
Ptr<GameEventModel> WeeklyEventsLeaderboardController::Model() const {
  if (isShortTermLeaderboard_) return shortTermEventModel_;
  return leagueEventModel_;
}

bool WeeklyEventsLeaderboardController::Loading() const {
  return loadingGO && loadingGO->ActiveSelf();
}

// A prize covers the ranks up to its place, and the first one that reaches the rank decides, so
// the list has to be ordered by rising place. With places 1, 3 and 10, rank 2 takes the colour of
// place 3 and rank 11 is white. A deciding prize without a colour, or with colour 0, also gives
// white; later prizes are not tried.
uint32_t WeeklyEventsLeaderboardController::RankColor(
    const Ptr<List<Ptr<wire::PlacePrize>>>& prizes, int32_t rank) {
  if (!prizes) return WHITE;
  for (const Ptr<wire::PlacePrize>& prize : *prizes) {
    if (!prize || prize->Place() < rank) continue;
    return prize->HasColor() && prize->Color() != 0 ? ServerColor(prize->Color()) : WHITE;
  }
  return WHITE;
}

void WeeklyEventsLeaderboardController::OnStart() {
  Ptr<GameEventModel> model = gameEventManager->EventsList()
                                  ? gameEventManager->EventsList()->GetGameEventData(EventType())
                                  : nullptr;
  shortTermEventModel_ = isShortTermLeaderboard_ ? Cast<GameShortTermEventModel>(model) : nullptr;
  leagueEventModel_ =
      isShortTermLeaderboard_ ? nullptr : Cast<GameLeagueLeaderboardEventModel>(model);
  // Past this check the model is there for good, and LoadTop, InitRow and SetUpInfo use it without
  // asking again.
  if (!Model()) {
    CloseScreen();
    return;
  }
  if (UiPicture* icon = prizesIcon.get()) {
    // Leagues 1 to 3 have a colour of their own. Any other value falls back to the short term
    // colour, which keeps the array index between 0 and 2.
    const int32_t league = leagueEventModel_ ? static_cast<int32_t>(leagueEventModel_->League) : 0;
    icon->SetColor(isShortTermLeaderboard_ || league < 1 || league > 3
                       ? SHORT_TERM_ICON_COLOR
                       : LEAGUE_ICON_COLORS[league - 1]);
  }
  TeamViews::SetActive(loadingGO.get(), true);
  TeamViews::SetActive(infoHeaderGO.get(), false);
  boardList->OnItemClick += {this, &WeeklyEventsLeaderboardController::OnRowClicked};
  boardList->Clear();
  TeamViews::SetActive(playerEntryParent.get(), false);
  // A plain caption until UpdateTimeLeft adds the remaining time.
  TeamViews::SetText(timeLeftLabel.get(), Localize("labelTimeLeft"));
  LoadTop();
  Ptr<Profile> profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Opening the board also clears the race responses of the current car's event of this type;
  // without a car or such an event there is nothing to clear.
  if (car)
    if (Ptr<GameEvent> event = car->FindEventByType(EventType())) event->ClearRaceResponces();
}

// Sends the first request of the board in use. The loading view stays on until FillList runs, and
// a failure of this request or of the second one closes the screen.
void WeeklyEventsLeaderboardController::LoadTop() {
  Callback<Failure> failed{{this, &WeeklyEventsLeaderboardController::Fail}};
  if (isShortTermLeaderboard_) {
    leaderboardManager->GetShortTermLeaderboard(
        shortTermEventModel_->EventId, SHORT_TERM_LEADERBOARD_SIZE,
        {{this, &WeeklyEventsLeaderboardController::OnShortTermTop}}, failed);
  } else {
    leaderboardManager->GetLeagueLeaderboard(
        leagueEventModel_->EventId, LEAGUE_LEADERBOARD_SIZE, leagueEventModel_->EventGroup,
        {{this, &WeeklyEventsLeaderboardController::OnLeagueTop}}, failed);
  }
}

void WeeklyEventsLeaderboardController::Fail(Failure) {
  CloseScreen();
}

void WeeklyEventsLeaderboardController::OnShortTermTop(
    Ptr<wire::ShortTermLeaderboardResponse> response) {
  shortTermTopResponse_ = response;
  const int32_t topCount =
      response && response->Entries() ? static_cast<int32_t>(response->Entries()->size()) : 0;
  // A rank beyond the number of entries received means the player is not among them. With 100
  // entries, rank 250 asks for the neighbours, while rank 80 goes straight to FillList, as does an
  // answer without a player.
  if (response && response->Player() && topCount < response->Player()->Rank()) {
    leaderboardManager->GetNearPlayerShortTermLeaderboard(
        shortTermEventModel_->EventId, response->Player()->Rank(),
        {{this,
          [this](Ptr<wire::ShortTermLeaderboardResponse> window) {
            // Stored first, because FillList reads the window from the member.
            shortTermPlayerResponse_ = window;
            FillList();
          }}},
        {{this, &WeeklyEventsLeaderboardController::Fail}});
    return;
  }
  FillList();
}

void WeeklyEventsLeaderboardController::OnLeagueTop(Ptr<wire::LeagueLeaderboardResponse> response) {
  leagueTopResponse_ = response;
  FillList();
}

// Marks the ranks past the transfer threshold, on the league board alone and not in bronze. With a
// threshold of 20, rank 20 is unmarked and rank 21 is marked.
bool WeeklyEventsLeaderboardController::Disqualified(int32_t rank) const {
  return !isShortTermLeaderboard_ && leagueEventModel_ && leagueTopResponse_ &&
         leagueEventModel_->League != wire::LeaderboardEventLeague::BRONZE &&
         leagueTopResponse_->TransferThreshold() < rank;
}

// Adds one row, where a null entry makes the gap row. bestTimeMs_ and the responses have to be in
// place before, since the row's time, colour and mark are worked out from them.
void WeeklyEventsLeaderboardController::AddRow(const Ptr<wire::LeaderboardEntry>& entry) {
  UniversalList& list = *boardList;
  if (entry && IsPlayer(*entry)) {
    // Taken before the element is added, so the count is the index the new row will get.
    // UpdatePinnedRow later asks the list about that index.
    playerEntryListIndex_ = list.Count();
    playerLeaderboardEntry_ = entry;
    if (WeeklyEventsLeaderboardEntrySubcontroller* pinned = playerEntrySubcontroller.get())
      pinned->Init(entry, bestTimeMs_, RankColor(Model()->PlacePrizes, entry->Rank()),
                   Disqualified(entry->Rank()), playerEntryListIndex_);
  }
  UListItem* item =
      list.AddElement(false, entry, {{this, &WeeklyEventsLeaderboardController::InitRow}});
  // InitRow is handed to the list and also called directly, so it may run more than once for a row
  // and has to rebuild everything from the item alone.
  InitRow(item);
}

void WeeklyEventsLeaderboardController::InitRow(UListItem* item) {
  SceneObject* object = item->GameObject();
  auto* row = object ? object->GetComponent<WeeklyEventsLeaderboardEntrySubcontroller>() : nullptr;
  if (!row) return;
  // A gap row carries no data, so the cast gives null and Init shows the "miss" look.
  Ptr<wire::LeaderboardEntry> entry{dynamic_cast<wire::LeaderboardEntry*>(item->CustomData.get())};
  const uint32_t color = entry ? RankColor(Model()->PlacePrizes, entry->Rank()) : WHITE;
  row->Init(entry, bestTimeMs_, color, entry && Disqualified(entry->Rank()), item->Index);
}

Ptr<List<Ptr<wire::LeaderboardEntry>>> WeeklyEventsLeaderboardController::TopEntries() const {
  if (isShortTermLeaderboard_)
    return shortTermTopResponse_ ? shortTermTopResponse_->Entries() : nullptr;
  return leagueTopResponse_ ? leagueTopResponse_->Entries() : nullptr;
}

// True once the second request has been answered, which happens on the short term board alone.
bool WeeklyEventsLeaderboardController::HavePlayerEntries() const {
  return isShortTermLeaderboard_ && shortTermPlayerResponse_;
}

// Rebuilds the whole list from the stored answers: the top entries first, then the player's
// neighbours that the top lacks. It clears the list before adding, so running it again does not
// double the rows.
void WeeklyEventsLeaderboardController::FillList() {
  TeamViews::SetActive(loadingGO.get(), false);
  SetUpInfo();
  boardList->GameObject()->SetActive(true);
  boardList->Clear();
  playerEntryListIndex_ = 0;
  const Ptr<List<Ptr<wire::LeaderboardEntry>>> top = TopEntries();
  const int32_t topCount = top ? static_cast<int32_t>(top->size()) : 0;
  // The first top entry sets the best time for the neighbours' rows and the pinned row as well, so
  // it has to be known before the first AddRow.
  bestTimeMs_ = topCount > 0 && top->operator[](0) ? top->operator[](0)->TimeInMillis() : 0;
  if (top)
    for (const Ptr<wire::LeaderboardEntry>& entry : *top)
      if (entry) AddRow(entry);
  const Ptr<List<Ptr<wire::LeaderboardEntry>>> window =
      HavePlayerEntries() ? shortTermPlayerResponse_->Entries() : nullptr;
  if (window && !window->empty()) {
    const auto& first = window->operator[](0);
    if (first && first->Rank() > static_cast<int32_t>(window->size()) + 1) AddRow(nullptr);
    // The window may overlap the top, and ranks up to topCount are already listed. With 100 top
    // entries and a window of ranks 96 to 105, only 101 to 105 are added.
    for (const Ptr<wire::LeaderboardEntry>& entry : *window)
      if (entry && entry->Rank() > topCount) AddRow(entry);
  }
  boardList->ForceAlign();
}

// Fills the header for the board in use. Both branches set the visibility of the same three
// labels, so the event name appears in just one of its two places.
void WeeklyEventsLeaderboardController::SetUpInfo() {
  TeamViews::SetActive(infoHeaderGO.get(), true);
  Ptr<GameEventModel> model = Model();
  if (isShortTermLeaderboard_) {
    TeamViews::SetText(
        playersCountLabel.get(),
        std::to_string(shortTermTopResponse_ ? shortTermTopResponse_->TotalEntries() : 0));
    TeamViews::SetActive(eventNameLabel ? eventNameLabel->GameObject() : nullptr, true);
    TeamViews::SetText(eventNameLabel.get(), model->EventName);
    TeamViews::SetActive(eventNameLeagueLabel ? eventNameLeagueLabel->GameObject() : nullptr,
                         false);
    TeamViews::SetActive(leagueAndGroupLabel ? leagueAndGroupLabel->GameObject() : nullptr, false);
  } else {
    const auto& r = leagueTopResponse_;
    // For example "30/1200": the response's entries, then the entries of the whole event. A null
    // response shows zeros.
    TeamViews::SetText(playersCountLabel.get(), std::to_string(r ? r->TotalEntries() : 0) + "/" +
                                                    std::to_string(r ? r->TotalEventEntries() : 0));
    TeamViews::SetActive(eventNameLabel ? eventNameLabel->GameObject() : nullptr, false);
    TeamViews::SetActive(eventNameLeagueLabel ? eventNameLeagueLabel->GameObject() : nullptr, true);
    TeamViews::SetText(eventNameLeagueLabel.get(), model->EventName);
    TeamViews::SetActive(leagueAndGroupLabel ? leagueAndGroupLabel->GameObject() : nullptr, true);
    if (UiText* label = leagueAndGroupLabel.get()) {
      // Switched on for the colour mark round the group number.
      label->codes = true;
      label->SetText(leagueEventModel_->LeagueName + " [FFB717]" +
                     leagueEventModel_->LeagueGroupNumber + "[-]");
    }
  }
  UpdateTimeLeft();
}

// Runs with every update, but rebuilds the text only when the server's minute changes: 119 s and
// 120 s fall into minutes 1 and 2. Without a next activation time the label is hidden instead.
void WeeklyEventsLeaderboardController::UpdateTimeLeft() {
  Ptr<GameEventModel> model = Model();
  UiText* label = timeLeftLabel.get();
  if (!model || !label) return;
  if (!model->NextActivationTime) {
    label->GameObject()->SetActive(false);
    return;
  }
  const int64_t now = settings->CurrentServerTimestamp();
  const int64_t minute = now / 60;
  if (minute == lastTimerUpdate_) return;
  lastTimerUpdate_ = minute;
  label->codes = true;
  label->SetText(Localize("labelTimeLeft") + " " +
                 DateUtils::LocalizedTimeLeft(
                     DateUtils::FromUnixTimestamp(static_cast<int32_t>(*model->NextActivationTime)),
                     DateUtils::FromUnixTimestamp(static_cast<int32_t>(now)), "00FF00", {},
                     {{this, [this] {
                         // Both this handler and the back button end the screen, and whichever
                         // comes first sets closing_ and shuts out the other.
                         if (closing_) return;
                         closing_ = true;
                         // With the time removed, further updates hide the label and return before
                         // they could hand out this handler again.
                         if (Ptr<GameEventModel> m = Model()) m->NextActivationTime.reset();
                         // The screen closes from the callback, after the reload, not at once.
                         gameEventManager->ForceReloadEventsForCurrentCar(
                             {{this, [this] { CloseScreen(); }}});
                       }}}));
}

bool WeeklyEventsLeaderboardController::PlayerPinned() const {
  return playerEntryParent && playerEntryParent->ActiveSelf();
}

void WeeklyEventsLeaderboardController::UpdatePinnedRow() {
  SceneObject* pinned = playerEntryParent.get();
  // Nothing is pinned while the list is loading or before AddRow has met the player's own entry.
  if (!playerLeaderboardEntry_ || Loading() || !pinned) return;
  UniversalList& list = *boardList;
  const bool visible = list.IsItemVisible(playerEntryListIndex_, 1);
  pinned->SetActive(!visible);
  // Reset on each pass, so that the edge covered by an earlier pin does not stay reserved once the
  // real row is back in view or the pin has changed sides.
  list.KeyCoveredEdges = {0, 0};
  if (visible) return;
  // Before the middle of the view it sticks to the top edge, after it to the bottom.
  pinnedAtTop_ = list.IsItemBeforeCenter(playerEntryListIndex_);
  UiRect* rect = playerEntrySubcontroller
                     ? playerEntrySubcontroller->GameObject()->GetComponent<UiRect>()
                     : nullptr;
  UiRect* area = pinned->GetComponent<UiRect>();
  if (!rect || !area) return;
  rect->SetAnchor(pinnedAtTop_ ? Anchor::stretch_top : Anchor::stretch_bottom);
  // The rows the pinned copy lies over cannot be pressed, so the keys walk the list clear of it.
  const glm::vec2 size = area->Size();
  // The row's box is worked out within its parent, with y counted from the top. In a parent 600
  // high, a row 60 high covers 60 at the top (y1 = 60), and at the bottom also 60 (600 - 540).
  const ui::Rect box = rect->Resolve({0, 0, size.x, size.y});
  if (pinnedAtTop_)
    list.KeyCoveredEdges.x = box.y1;
  else
    list.KeyCoveredEdges.y = size.y - box.y0;
}

void WeeklyEventsLeaderboardController::Update() {
  if (!Shown()) return;
  UpdateTimeLeft();
  UpdatePinnedRow();
}

// The rows in list order, including the gap row, so a position here need not be the rank minus 1.
// Items without a scene object are left out.
std::vector<WeeklyEventsLeaderboardEntrySubcontroller*> WeeklyEventsLeaderboardController::Rows()
    const {
  std::vector<WeeklyEventsLeaderboardEntrySubcontroller*> rows;
  UniversalList* list = boardList.get();
  for (int i = 0; list && i < list->Count(); ++i)
    if (SceneObject* row = list->Item(i)->GameObject())
      rows.push_back(row->GetComponent<WeeklyEventsLeaderboardEntrySubcontroller>());
  return rows;
}

void WeeklyEventsLeaderboardController::OnRowClicked(UListItem* item) {
  auto* entry = item ? dynamic_cast<wire::LeaderboardEntry*>(item->CustomData.get()) : nullptr;
  // A press on the gap row ends here, as it has no entry.
  if (!entry) return;
  // Other players' hidden profiles give the message at once, but the player's own row still opens.
  if (entry->HiddenProfile() && !IsPlayer(*entry)) {
    tickersManager->ShowMessage("labelTickerProfileHidden");
    return;
  }
  shortProfileManager->ShowProfileScreen(
      entry->UserId(),
      {{this, [this] { tickersManager->ShowMessage("labelTickerProfileHidden"); }}});
}

void WeeklyEventsLeaderboardController::OnPrizesPressed() {
  Ptr<GameEventModel> model = Model();
  if (!model || !model->PlacePrizes) return;
  auto* prizes = uiManager->Open<WeeklyEventsPrizesController>();
  if (!prizes) return;
  // The prize screen also gets the event group for a league; the short term board has none to
  // give.
  if (leagueEventModel_)
    prizes->InitHint(leagueEventModel_->EventGroup, model->PlacePrizes);
  else
    prizes->InitHint(model->PlacePrizes);
}

// Leaves through up to one asynchronous step. Without a matching event on the current car the
// screen closes at once; otherwise the event is prepared again, or all events are reloaded when
// the list has no model for it, and the callback closes the screen.
void WeeklyEventsLeaderboardController::OnBackPressed() {
  if (closing_) return;
  Ptr<Profile> profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<GameEvent> event = car ? car->FindEventByType(EventType()) : nullptr;
  if (!event) {
    CloseScreen();
    return;
  }
  // Set before the request, so a second press during the wait is ignored.
  closing_ = true;
  Ptr<GameEventModel> model = gameEventManager->EventsList()
                                  ? gameEventManager->EventsList()->GetGameEventData(EventType())
                                  : nullptr;
  if (model) {
    Ptr<InputLock> lock = uiManager->LockInput();
    // The handler holds the lock, so input stays blocked until the event is prepared, and it is
    // released before the screen closes.
    gameEventManager->PrepareGameEvent(model, {{this, [this, lock] {
                                                  lock->Unlock();
                                                  CloseScreen();
                                                }}});
    return;
  }
  gameEventManager->ForceReloadEventsForCurrentCar({{this, [this] { CloseScreen(); }}});
}
