/*
 * Loads one board from LeaderboardManager and shows it through a small pool of row objects that
 * are refilled as the list moves. OnShow brings the shared filter up to date and calls Refresh,
 * which empties the list, takes the input lock and sends the request; OnLoaded or OnLoadFailed
 * then ends the load and gives the lock back. ShowRows places entries_ into rows_ starting at
 * first_, and Update runs it after FollowKeys, which may have moved the content. The row component
 * turns each entry into texts and marks through its own context object.
 */
#include "teams/leaderboards/leaderboard_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/clan/event_club_info_popup_screen.h"
#include "events/game_event_manager.h"
#include "lobby/top_panel.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/events/team_event_stats_screen.h"
#include "teams/leaderboards/leaderboard_filter_screen.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "teams/leaderboards/team_leaderboard_screen.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_views.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/ClanRaceStats.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardResponse.h"
#include "wire/TeamEventLeaderboard.h"
#include "wire/TeamLogo.h"
#include "wire/network_common_constants.h"

REFLECT(VMLeaderboardElement, Component, FIELD(rank), FIELD(playerName), FIELD(carName),
        FIELD(raceTime), FIELD(teamLogo), FIELD(clanLogo), FIELD(country), FIELD(profileAvaliable),
        FIELD(profileLocked), FIELD(background), FIELD(vipFrame), METHOD(OnClicked));
REFLECT(VMLeaderboard, ToolkitScreenController, FIELD(playerEntryGO), FIELD(rowTemplate),
        FIELD(listContent), FIELD(emptyLabel), FIELD(buttonTeamEventStandings), FIELD(listScroll),
        FIELD(tab18), FIELD(tab14), FIELD(tab12), FIELD(tab1), METHOD(Refresh),
        METHOD(OnControlCarsFilterReceived), METHOD(OnTeamLeadboardClicked),
        METHOD(OnTeamEventStandingClicked), METHOD(OnRcStandingClicked), METHOD(On_1_Clicked),
        METHOD(On_1_2_Clicked), METHOD(On_1_4_Clicked), METHOD(On_1_8_Clicked));

// --- LeaderboardFilterData ---

void LeaderboardFilterData::SetFilterClasses(Ptr<List<Ptr<wire::CarClassTier>>> classes) {
  filterClasses_ = std::move(classes);
  // An explicit choice wins over the car's level: with the flag cleared, OnShow no longer replaces
  // these classes.
  FilterByCarLevel = false;
}

void LeaderboardFilterData::SetFilterCarId(std::optional<int32_t> id) {
  filterCarId_ = id;
  FilterByCarLevel = false;
}

// An empty class list counts as no filter, so the one Refresh puts in when nothing is chosen does
// not mark the panel's button.
bool LeaderboardFilterData::HasFilters() const {
  return filterCarId_.has_value() || (filterClasses_ && !filterClasses_->empty());
}

// --- ViewDataContextLeaderboardEntry ---

std::string ViewDataContextLeaderboardEntry::RankText(const wire::LeaderboardEntry& entry) {
  // Ranks count from zero on the wire, so rank 0 reads "1"; an unset or negative rank has no place
  // to show.
  if (!entry.HasRank() || entry.Rank() < 0) return "-";
  return std::to_string(entry.Rank() + 1);
}

std::string ViewDataContextLeaderboardEntry::TimeText(const wire::LeaderboardEntry& entry) {
  // Zero or less means no time to show. Otherwise milliseconds become seconds: 12345 goes on as
  // 12.345.
  if (entry.TimeInMillis() < 1) return "---";
  return LocalizationExtensions::ToLocalizedSec(static_cast<float>(entry.TimeInMillis()) / 1000.0f,
                                                3, true);
}

// The clubs' logos are the main atlas's "Clanlogo" pictures, by club number.
std::string ViewDataContextLeaderboardEntry::ClanLogoSprite(const wire::LeaderboardEntry& entry) {
  // The empty name is what makes Init hide the club logo.
  if (!entry.HasClanId()) return "";
  return "sprites/Main/Clanlogo" + std::to_string(entry.ClanId());
}

void ViewDataContextLeaderboardEntry::Update(const wire::LeaderboardEntry& entry,
                                             const Ptr<Cars::Car>& car) {
  Rank = RankText(entry);
  PlayerName = entry.Name();
  CarName = car ? car->ModelName() : std::string("---");
  RaceTime = TimeText(entry);
  // This is the country's number as text; Init takes the flag's picture from the entry itself.
  Country = entry.HasCountryId() ? std::to_string(entry.CountryId()) : std::string();
  const Ptr<wire::TeamLogo>& logo = entry.TeamLogo();
  // Team number, logo and at least one layer are all required. A team whose logo has nothing to
  // draw therefore counts as no team below, and its row falls back to the club logo.
  TeamLogo =
      entry.TeamId() >= 1 && logo && logo->Layers() && !logo->Layers()->empty() ? logo : nullptr;
  // InTeam implies a non-null TeamLogo, which Init relies on when it applies the logo.
  InTeam = entry.TeamId() > 0 && TeamLogo != nullptr;
  ClanLogoSpriteName = ClanLogoSprite(entry);
  // Tested on the zero-based rank: rank 0, shown as place 1, is even and gets the background.
  Odd = entry.Rank() % 2 == 0;
  playerId_ = entry.UserId();
  IsProfileLocked = entry.HiddenProfile();
}

void ViewDataContextLeaderboardEntry::SelectProfile(ShortProfileManager& profiles,
                                                    TickersManager& tickers) {
  // A profile already known to be hidden is answered here without asking for it.
  if (IsProfileLocked) {
    tickers.ShowMessage("labelTickerProfileHidden");
    return;
  }
  // The failure may arrive after the row object has moved to another entry. It writes to this
  // context only, which is why Init gives each entry a new one.
  profiles.ShowProfileScreen(playerId_, {{this, [this, &tickers] {
                                            IsProfileLocked = true;
                                            tickers.ShowMessage("labelTickerProfileHidden");
                                          }}});
}

// --- VMLeaderboardElement ---

void VMLeaderboardElement::Init(const Ptr<wire::LeaderboardEntry>& entry,
                                const Ptr<Cars::Car>& car) {
  // Stored before the null test: a null entry leaves the views as they were, but OnClicked then
  // does nothing.
  entry_ = entry;
  if (!entry) return;
  // A new row context: a card asked for by the row's last entry must not lock this one.
  context_ = New<ViewDataContextLeaderboardEntry>();
  ViewDataContextLeaderboardEntry& row = *context_;
  // Everything below reads the finished context, so Update has to come first.
  row.Update(*entry, car);
  TeamViews::SetText(rank.get(), row.Rank);
  TeamViews::SetPlainText(playerName.get(), row.PlayerName, 40);
  TeamViews::SetText(carName.get(), row.CarName);
  TeamViews::SetText(raceTime.get(), row.RaceTime);
  TeamViews::SetActive(background.get(), row.Odd);
  ShowProfileIcons();
  TeamViews::SetActive(teamLogo ? teamLogo->GameObject() : nullptr, row.InTeam);
  if (row.InTeam) {
    if (auto* rect = teamLogo->GameObject()->GetComponent<UiRect>())
      rect->SetSize({TEAM_LOGO_SIZE, TEAM_LOGO_SIZE});
    teamLogo->ApplyLogo(row.TeamLogo);
  }
  // Without a team the logo's place shows the racer's club.
  const std::string clan = row.InTeam ? "" : row.ClanLogoSpriteName;
  TeamViews::SetActive(clanLogo ? clanLogo->GameObject() : nullptr, !clan.empty());
  if (!clan.empty() && clanLogo) clanLogo->SetPicture(clan);
  // The country flag has a place of its own beside the logo; a racer who names no country
  // shows none.
  Ptr<UiSprite> flag = entry->HasCountryId() && spriteManager
                           ? spriteManager->GetCountryIcon(entry->CountryId())
                           : nullptr;
  // Set on each fill, also to hide: a reused row would otherwise keep the flag of the entry it
  // showed before.
  TeamViews::SetActive(country ? country->GameObject() : nullptr, flag != nullptr);
  if (flag && country) flag->ApplyTo(country.get());
}

void VMLeaderboardElement::ShowProfileIcons() {
  const bool locked = context_->IsProfileLocked;
  TeamViews::SetActive(profileLocked.get(), locked);
  TeamViews::SetActive(profileAvaliable.get(), !locked);
  // The VIP frame is worn only while the programme runs, and a hidden profile shows none.
  TeamViews::SetActive(vipFrame.get(), !locked && entry_ && vipManager &&
                                           vipManager->IsVipConfigActive() &&
                                           entry_->VipAvatarFrameActive());
}

void VMLeaderboardElement::OnClicked() {
  if (!entry_) return;
  context_->SelectProfile(*shortProfileManager, *tickerManager);
  // A profile that did not come back is shown locked from then on.
  ShowProfileIcons();
}

// --- VMLeaderboard ---

LeaderboardFilterData& VMLeaderboard::FilterData() {
  // One object made on first use and shared by every leaderboard screen, so the distance and
  // filter outlast the screen that set them.
  static Ptr<LeaderboardFilterData> data = New<LeaderboardFilterData>();
  return *data;
}

bool VMLeaderboard::TopPanelCustomButtonHightlighted() const {
  return FilterData().HasFilters();
}

void VMLeaderboard::OnAwake() {
  // The player's own row stays hidden until an answer supplies an entry for it; the template is
  // only a pattern for ShowRows to copy.
  TeamViews::SetActive(playerEntryGO.get(), false);
  TeamViews::SetActive(rowTemplate.get(), false);
  if (FilterData().FilterByCarLevel) ComputeLevelFilter();
  const Ptr<::Profile>& profile = settings->Profile();
  const auto unlocked = [&](wire::UnlockableContent content) {
    return profile && Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(content);
  };
  context_->Distance = FilterData().Distance;
  context_->TeamLeaderboardAvailable = unlocked(wire::UnlockableContent::TEAM);
  // Starts disabled and is enabled only by an answer that holds a board with teams.
  SetTeamEventStandingsEnabled(false);
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  context_->RCAvailable = false;
  // Both conditions are needed: clubs unlocked, and at least one club tournament among the current
  // car's events.
  if (car && unlocked(wire::UnlockableContent::CLANS))
    for (const Ptr<GameEvent>& event : car->Events())
      if (event && event->Type() == wire::EventType::CLAN_TOURNAMENT) context_->RCAvailable = true;
  // TeamLeaderboardAvailable is true only when there is a profile, so the profile needs no null
  // test here. A failed check has no handler and leaves the button disabled.
  if (context_->TeamLeaderboardAvailable && profile->HasTeam())
    teamsManager->CheckTeamTournamentLeaderboard(
        {{this, [this](TeamsManager::EventLeaderboards boards) { UpdateStandingsButton(boards); }}},
        {});
}

void VMLeaderboard::OnRcStandingClicked() {
  if (!context_->RCAvailable) {
    if (Alert* alert = uiManager->GetAlert())
      alert->Message("errorLabelUnavailable", "buttonLabelOk");
    return;
  }
  // The popup opens before its data is there. The answer is bound to the popup rather than to this
  // screen, and fills it when it comes.
  auto* popup = uiManager->Open<EventClubInfoPopupScreen>();
  if (!popup) return;
  const Ptr<::Profile>& profile = settings->Profile();
  gameEventManager->GetClanRaceStats(
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr,
      {{popup, [popup](Ptr<wire::ClanRaceStats> stats) { popup->InitLiveState(stats); }}});
}

void VMLeaderboard::SetTeamEventStandingsEnabled(bool enabled) {
  // The flag is kept even when the button or its style is absent, so TeamEventStandingsEnabled
  // does not depend on the layout.
  teamEventStandingsEnabled_ = enabled;
  if (SceneObject* button = buttonTeamEventStandings.get())
    if (auto* styled = button->GetComponent<UiStyled>())
      styled->SetRestState(enabled ? "" : "disabled");
}

bool VMLeaderboard::UpdateStandingsButton(const TeamsManager::EventLeaderboards& boards) {
  // A missing list, null boards and boards without teams all count as nothing to show; one board
  // with a team is enough.
  const bool enabled = boards && std::any_of(boards->begin(), boards->end(), [](const auto& board) {
                         return board && board->Teams() && !board->Teams()->empty();
                       });
  SetTeamEventStandingsEnabled(enabled);
  return enabled;
}

void VMLeaderboard::OnShow() {
  // Worked out again on each show, because the current car may have changed while the screen was
  // covered.
  if (FilterData().FilterByCarLevel) ComputeLevelFilter();
  MarkTabs();
  Refresh();
}

void VMLeaderboard::OnClose() {
  // A screen closed in the middle of a load would otherwise leave the input locked.
  ReleaseLock();
}

void VMLeaderboard::ReleaseLock() {
  // Does nothing when no lock is held, so each way out of a load can call it. Clearing the pointer
  // is also what makes Loading() false.
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

// Looks up the current car's level by tier, then class, and collects the classes of that tier with
// the same level. If classes A and C share a level and B has another, a car of class A gives A and
// C, both with the car's tier. Without a car or a table entry it returns early and the filter
// stays as it was.
void VMLeaderboard::ComputeLevelFilter() {
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (!car) return;
  const auto& table = wire::network_commonConstants::CAR_CLASS_LEVELS();
  if (!table || !table->Contains(car->Tier())) return;
  const auto& classes = table->Get(car->Tier());
  if (!classes || !classes->Contains(car->Class())) return;
  const wire::CarClassLevel level = classes->Get(car->Class());
  auto list = New<List<Ptr<wire::CarClassTier>>>();
  for (const auto& [carClass, classLevel] : *classes) {
    if (classLevel != level) continue;
    const bool known = std::any_of(list->begin(), list->end(),
                                   [&](const auto& p) { return p->CarClass() == carClass; });
    if (known) continue;
    auto pair = New<wire::CarClassTier>();
    pair->SetCarClass(carClass);
    pair->SetTier(car->Tier());
    list->Add(pair);
  }
  // SetFilterClasses would clear FilterByCarLevel here, and the next show would no longer follow
  // the car.
  FilterData().SetFilterByCarLevel(list);
}

void VMLeaderboard::Refresh() {
  // The old rows go before the request is sent, so that times of one distance never stand under
  // another's tab. With loaded_ false the empty label stays hidden while waiting.
  entries_.clear();
  loaded_ = false;
  first_ = -1;
  followed_ = -1;
  ShowRows(true);
  // A lock from an earlier load is released first, since the assignment below would drop it
  // without unlocking. The new one is taken before the request because an answer given at once,
  // from within the call, must find it there to release.
  ReleaseLock();
  inputLock_ = uiManager->LockInput();
  LeaderboardFilterData& filter = FilterData();
  // GetLeaderboard sends an empty list and no list differently; with neither a car nor classes
  // chosen, the empty list is sent. The setter also ends following the car's level.
  if (!filter.FilterCarId() && !filter.FilterClasses())
    filter.SetFilterClasses(New<List<Ptr<wire::CarClassTier>>>());
  leaderboardManager->GetLeaderboard(filter.Distance, filter.FilterClasses(), filter.FilterCarId(),
                                     {{this, &VMLeaderboard::OnLoaded}},
                                     {{this, [this](Failure) { OnLoadFailed(); }}});
}

void VMLeaderboard::OnLoadFailed() {
  // The error handling tells the player; the last distance's own row goes with its board.
  TeamViews::SetActive(playerEntryGO.get(), false);
  ReleaseLock();
  // loaded_ is still false, so the list is bare but the empty label does not claim that the board
  // has no entries.
  ShowRows(true);
}

void VMLeaderboard::OnLoaded(Ptr<wire::LeaderboardResponse> response) {
  entries_.clear();
  // An answer without a list still counts as loaded, and the empty label shows.
  loaded_ = true;
  if (response && response->Leaderboard()) {
    // Null entries are dropped here, so the code that walks entries_ can use each one without a
    // test.
    for (const Ptr<wire::LeaderboardEntry>& entry : *response->Leaderboard())
      if (entry) entries_.push_back(entry);
  }
  first_ = -1;
  followed_ = -1;
  if (UiScrollRect* scroll = listScroll.get()) {
    // The position is reset before ShowRows, which picks the first row from where the content
    // stands; leftover movement would carry the new board away from its start.
    scroll->StopMovement();
    scroll->SetNormalizedPosition({0, 0});
  }
  ShowRows(true);
  Ptr<wire::LeaderboardEntry> player = response ? response->PlayerEntry() : nullptr;
  const Ptr<::Profile>& profile = settings->Profile();
  // The answer's own player entry comes first, as it can lie outside the listed places. Failing
  // that, the list is searched by profile id; if that finds nothing, the row is hidden.
  if (!player && profile) {
    for (const Ptr<wire::LeaderboardEntry>& entry : entries_)
      if (entry->UserId() == profile->Id()) {
        player = entry;
        break;
      }
  }
  TeamViews::SetActive(playerEntryGO.get(), player != nullptr);
  if (player && playerEntryGO) {
    if (auto* element = playerEntryGO->GetComponent<VMLeaderboardElement>())
      element->Init(player, settings->Cars() ? settings->Cars()->Item(player->CarId()) : nullptr);
  }
  if (TopPanel* panel = uiManager->GetTopPanel()) panel->UpdatePanel(this);
  ReleaseLock();
}

void VMLeaderboard::Update() {
  // The keys come first because they may scroll the list; ShowRows then returns early unless a
  // different row has become the first.
  FollowKeys();
  ShowRows(false);
}

// The list scrolls to the row the keys chose, so that the row after it can be reached too; the
// key then stays on that entry while the row objects move round to the rows coming into view.
void VMLeaderboard::FollowKeys() {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* selected = input ? input->Selected() : nullptr;
  UiScrollRect* scroll = listScroll.get();
  UiRect* contentRect = listContent ? listContent->GetComponent<UiRect>() : nullptr;
  UiRect* viewRect = scroll ? scroll->GameObject()->GetComponent<UiRect>() : nullptr;
  if (!selected || !contentRect || !viewRect || first_ < 0) return;
  // Row object i shows entry first_ + i: with first_ at 4, the object in slot 2 stands for entry
  // 6.
  int index = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].get() == selected) index = first_ + static_cast<int>(i);
  if (index < 0 || index >= static_cast<int>(entries_.size())) {
    // Forgotten once the selection leaves the list, so that coming back to the same row brings it
    // into view again.
    followed_ = -1;
    return;
  }
  // The entry last followed is left alone; otherwise the list would be pulled back to it on each
  // update.
  if (index == followed_) return;
  followed_ = index;
  const float view = viewRect->LocalRect().Height();
  const float total = ListHeight();
  // The content's y falls as the list scrolls down, so its negative is the distance scrolled.
  const float scrolled = -contentRect->Pos().y;
  // The first and the last row take the pad with them, so that their ring shows whole.
  auto edge = [&](int row) {
    if (row <= 0) return 0.0f;
    if (row >= static_cast<int>(entries_.size())) return total;
    return LIST_PAD + ROW_HEIGHT * static_cast<float>(row);
  };
  // The span to show runs from the top of the row before to the bottom of the row after. For entry
  // 5 of 10 that is 14 + 92 * 4 = 382 to 14 + 92 * 7 = 658.
  float top = edge(index - 1);
  float bottom = edge(index + 2);
  // In a view lower than that span only the chosen row is brought in.
  if (bottom - top > view) {
    top = edge(index);
    bottom = edge(index + 1);
  }
  float target = scrolled;
  // The list moves no further than needed: with a view of 500 at scroll 0, the bottom at 658 gives
  // a target of 158.
  if (top < scrolled) target = top;
  if (bottom > scrolled + view) target = bottom - view;
  // The inner max covers a list shorter than the view, where total - view is negative and
  // std::clamp would get an upper bound below its lower one.
  target = std::clamp(target, 0.0f, std::max(0.0f, total - view));
  if (target == scrolled) return;
  scroll->MoveRelative({0, scrolled - target});
  scroll->StopMovement();
  // Refilled at once, because first_ may change and the entry may then sit in another row object.
  ShowRows(false);
  // Uses the new first_: entry 6 sat in slot 2 while first_ was 4 and is in slot 1 once it is 5.
  // The selection moves to that object, so the next update finds the same entry and stops.
  const int slot = index - first_;
  if (slot >= 0 && slot < static_cast<int>(rows_.size()) && rows_[slot])
    input->SetSelected(rows_[slot].get());
}

float VMLeaderboard::ListHeight() const {
  // Ten entries give 2 * 14 + 92 * 10 = 948; an empty list has no pads either.
  return entries_.empty() ? 0 : 2 * LIST_PAD + ROW_HEIGHT * static_cast<float>(entries_.size());
}

// Pass force whenever entries_ has changed: the first row can have the same index as before, and
// without force the rows would keep the old entries.
void VMLeaderboard::ShowRows(bool force) {
  SceneObject* content = listContent.get();
  SceneObject* view = listScroll ? listScroll->GameObject() : nullptr;
  if (!content || !view || !rowTemplate) return;
  UiRect* contentRect = content->GetComponent<UiRect>();
  UiRect* viewRect = view->GetComponent<UiRect>();
  if (!contentRect || !viewRect) return;
  const float height = ListHeight();
  if (force || contentRect->Size().y != height)
    contentRect->SetSize({contentRect->Size().x, height});
  TeamViews::SetActive(emptyLabel.get(), loaded_ && entries_.empty());
  // Enough objects for a screenful and one row on each side; they follow the scroll.
  const float viewHeight = std::max(viewRect->LocalRect().Height(), ROW_HEIGHT);
  // A view of 500 needs ceil(5.43) + 2 = 8 objects: one above, and seven for the rows it can touch
  // when the top one is cut.
  const size_t needed = static_cast<size_t>(std::ceil(viewHeight / ROW_HEIGHT)) + 2;
  while (rows_.size() < needed) {
    Ptr<SceneObject> row = Instantiate(*rowTemplate, content);
    row->SetName("Row-" + std::to_string(rows_.size()));
    rows_.push_back(row);
  }
  // The pad is not part of any row, and the max holds the value at 0 inside it or when the list is
  // pulled past its start. Scrolled by 400, 386 / 92 cuts down to row 4, and first is 3, the row
  // above.
  const float scrolled = std::max(0.0f, -contentRect->Pos().y - LIST_PAD);
  const int first = std::max(0, static_cast<int>(scrolled / ROW_HEIGHT) - 1);
  if (!force && first == first_) return;
  first_ = first;
  for (size_t i = 0; i < rows_.size(); ++i) {
    SceneObject* row = rows_[i].get();
    if (!row) continue;
    const int index = first + static_cast<int>(i);
    // Objects beyond the last entry are hidden, not destroyed, and serve again for a longer board.
    const bool shown = index < static_cast<int>(entries_.size());
    row->SetActive(shown);
    if (!shown) continue;
    // Placed by entry index, not by slot, so that a row object keeps to its entry's place in the
    // content: index 3 lies at 14 + 276 = 290.
    if (UiRect* rect = row->GetComponent<UiRect>())
      rect->SetPos({0, LIST_PAD + ROW_HEIGHT * static_cast<float>(index)});
    if (auto* element = row->GetComponent<VMLeaderboardElement>()) {
      const Ptr<wire::LeaderboardEntry>& entry = entries_[index];
      // Without a catalogue, or when the car is not found there, the row gets a null car and shows
      // "---" for its name.
      element->Init(entry, settings->Cars() ? settings->Cars()->Item(entry->CarId()) : nullptr);
    }
  }
}

void VMLeaderboard::MarkTabs() {
  const wire::Distance d = FilterData().Distance;
  const std::pair<SceneObject*, wire::Distance> tabs[] = {
      {tab18.get(), wire::Distance::DISTANCE_1_8},
      {tab14.get(), wire::Distance::DISTANCE_1_4},
      {tab12.get(), wire::Distance::DISTANCE_1_2},
      {tab1.get(), wire::Distance::DISTANCE_1}};
  for (const auto& [tab, distance] : tabs) {
    if (!tab) continue;
    // Each tab is set, not just the picked one, so the mark leaves the tab that had it before.
    if (auto* styled = tab->GetComponent<UiStyled>())
      styled->SetRestState(distance == d ? "selected" : "");
    // The keys start on the picked tab, which the shared distance can have moved off the one
    // the screen names.
    if (distance == d) SelectedItem = tab;
  }
}

void VMLeaderboard::OnSelectDistance(wire::Distance distance) {
  // Picking the current distance again does nothing while it has rows, but on an empty or failed
  // board it asks once more.
  if (FilterData().Distance == distance && !entries_.empty()) return;
  // Stored in the shared filter, which Refresh reads, so it must be set before that call; the
  // context only mirrors it.
  FilterData().Distance = distance;
  context_->Distance = distance;
  MarkTabs();
  Refresh();
}

void VMLeaderboard::OnControlCarsFilterReceived() {
  // The board loads again when it shows after the filter screen.
  uiManager->Open<VMLeaderboardFilterScreen>();
}

void VMLeaderboard::OnTeamLeadboardClicked() {
  uiManager->Open<TeamLeaderboardController>();
}

void VMLeaderboard::OnTeamEventStandingClicked() {
  const Ptr<::Profile>& profile = settings->Profile();
  // Tested again at the click, since the player may have left the team after OnAwake enabled the
  // button.
  if (!context_->TeamLeaderboardAvailable || !profile || !profile->HasTeam()) {
    tickersManager->ShowMessage("labelTeamEventStandings");
    SetTeamEventStandingsEnabled(false);
    return;
  }
  ReleaseLock();
  inputLock_ = uiManager->LockInput();
  teamsManager->CheckTeamTournamentLeaderboard(
      {{this,
        [this](TeamsManager::EventLeaderboards boards) {
          // The lock goes first, so neither the message nor the stats screen appears under it. The
          // boards are fresh and may have emptied since the button was enabled, so the button is
          // updated from them too.
          ReleaseLock();
          if (!UpdateStandingsButton(boards)) {
            tickersManager->ShowMessage("labelTeamEventStandingsEmpty");
            return;
          }
          if (auto* stats = uiManager->Open<TeamEventStatsController>()) stats->Init(boards);
        }}},
      {{this, [this] { ReleaseLock(); }}});
}
