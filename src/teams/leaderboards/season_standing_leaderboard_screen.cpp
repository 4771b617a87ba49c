/*
 * Shows one of two seasons' standings at a time and keeps an answer per mode, so switching back
 * redraws without a new request. SetMode either asks through LoadLeaderboard or goes straight to
 * SetLeaderboard; an answer is cloned, stored under the mode that asked, and drawn if that mode is
 * still on view. SetLeaderboard fades the list out, then Fill writes header, buttons and rows, and
 * the list fades in. When the countdown in the header ends, LoadLeaderboard runs again and the new
 * answer replaces the stored one.
 */
#include "teams/leaderboards/season_standing_leaderboard_screen.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "player/settings.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "teams/screens/team_logo_views.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/timer.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Season.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/TeamLogo.h"
#include "wire/UnixTimeInterval.h"
#include "wire/thrift_extensions.h"

REFLECT(SeasonStandingLeaderboardEntryController, SeasonLeaderboardEntryController,
        FIELD(teamLogoRoot), OPTIONAL(teamLogoController), FIELD(clanLogoRoot),
        OPTIONAL(clanLogoImage), FIELD(teamOrClanNameText), FIELD(seasonPointsText));
REFLECT(SeasonStandingLeaderboardScreen, PlanimatedScreen, FIELD(headerNameNumberText),
        FIELD(headerNameMonthText), FIELD(headerNameYearText), FIELD(headerTimeLeftText),
        FIELD(headerTimeLeftTimer), FIELD(headerPrefixTimeLeftRoot),
        FIELD(previousSeasonButtonRoot), FIELD(previousSeasonButton),
        FIELD(previousSeasonButtonText), FIELD(currentSeasonButtonRoot), FIELD(currentSeasonButton),
        FIELD(currentSeasonButtonText), FIELD(listFadeInAnimationName),
        FIELD(listFadeOutAnimationName), FIELD(list), METHOD(OnPreviousSeasonButtonClick),
        METHOD(OnCurrentSeasonButtonClick));
// Explicit instantiation: the template's code for this screen is emitted in this translation unit,
// for others to link to.
template const TypeInfo& ScreenType<SeasonStandingLeaderboardScreen>();

namespace {

// Tolerates an unset reference, and leaves an object alone that is already in the wanted state.
void SetShown(const Ref<SceneObject>& o, bool shown) {
  if (o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

std::string Upper(std::string text) {
  // std::toupper is undefined for negative values other than EOF, so each byte goes in as unsigned
  // char; bytes above 127 would break it where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A season as far as an answer tells it: number, interval and prizes.
Ptr<wire::Season> SeasonOf(const Ptr<wire::SeasonLeaderboardResponse>& response) {
  // Never null: without a response the season is simply empty, and fields the answer lacks stay
  // unset rather than becoming 0.
  auto season = New<wire::Season>();
  if (!response) return season;
  if (response->HasSeasonNumber()) season->SetSeasonNumber(response->SeasonNumber());
  if (response->ActiveInterval()) season->SetActiveInterval(response->ActiveInterval());
  if (response->PlacePrizes()) season->SetPlacePrizes(response->PlacePrizes());
  return season;
}

}  // namespace

// --- SeasonStandingLeaderboardEntryController ---

void SeasonStandingLeaderboardEntryController::Init(const Ptr<wire::LeaderboardEntry>& entry,
                                                    bool isPlayerEntry, UiColor backgroundColor,
                                                    const TrendColors& trendColors) {
  // The base runs first, since Entry() is read right after it.
  SeasonLeaderboardEntryController::Init(entry, isPlayerEntry, backgroundColor, trendColors);
  const wire::LeaderboardEntry& e = *Entry();
  // A team's name is plain text: markup in it draws nothing.
  teamOrClanNameText->rich = teamOrClanNameText->codes = false;
  // The team wins: an entry with both a team id and a clan id shows only the team.
  if (e.HasTeamId()) {
    SetShown(clanLogoRoot, false);
    // A team without logo data still gets its name; just the logo's root is hidden.
    SetShown(teamLogoRoot, e.TeamLogo() != nullptr);
    if (e.TeamLogo() && teamLogoController) teamLogoController->Init(e.TeamLogo());
    SetText(teamOrClanNameText, e.TeamName());
  } else if (e.HasClanId()) {
    SetShown(teamLogoRoot, false);
    Ptr<UiSprite> logo = spriteManager ? spriteManager->GetClanLogo(e.ClanId()) : nullptr;
    // With no sprite for the clan the root is hidden, so the picture never shows a logo that
    // belongs to another entry.
    SetShown(clanLogoRoot, logo != nullptr);
    if (logo && clanLogoImage) logo->ApplyTo(clanLogoImage.get());
    // The name is looked up by a key made from the id: clan 7 gives "clan7".
    SetText(teamOrClanNameText, Localize("clan" + std::to_string(e.ClanId())));
  } else {
    // The team element stays as the template has it, with no logo drawn into it.
    SetShown(clanLogoRoot, false);
    SetText(teamOrClanNameText, Localize("labelNotAClanMember"));
  }
  // An entry without points gets an empty text, while one with 0 points shows the 0 behind the
  // prefix.
  SetText(seasonPointsText,
          e.HasSeasonPoints() ? "ª" + std::to_string(e.SeasonPoints()) : std::string());
}

// --- SeasonStandingLeaderboardScreen ---

void SeasonStandingLeaderboardScreen::OnAwake() {
  mode_ = ScreenMode::CurrentSeason;
  responses_ = {};
  // Header and buttons start blank, because nothing is known about the season until the first
  // answer has been drawn by Fill.
  ClearHeader();
  SetShown(previousSeasonButtonRoot, false);
  SetShown(currentSeasonButtonRoot, false);
}

void SeasonStandingLeaderboardScreen::OnShow() {
  // Passing the mode already set loads only if its answer is missing; with an answer in place
  // SetMode does nothing, and the list stays as it was.
  SetMode(mode_);
}

void SeasonStandingLeaderboardScreen::OnPreviousSeasonButtonClick() {
  // Read before SetMode: with a stored answer and no fade-out state, Fill runs inside that call,
  // hides the pressed button and already needs this flag.
  keysOnSeasonButton_ = SeasonButtonSelected();
  SetMode(ScreenMode::PreviousSeason);
}

void SeasonStandingLeaderboardScreen::OnCurrentSeasonButtonClick() {
  keysOnSeasonButton_ = SeasonButtonSelected();
  SetMode(ScreenMode::CurrentSeason);
}

bool SeasonStandingLeaderboardScreen::SeasonButtonSelected() const {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* selected = input ? input->Selected() : nullptr;
  return selected && ((previousSeasonButton && selected == previousSeasonButton->GameObject()) ||
                      (currentSeasonButton && selected == currentSeasonButton->GameObject()));
}

void SeasonStandingLeaderboardScreen::SetMode(ScreenMode mode) {
  // The old mode tells a real switch from a repeated call, so a stored answer is redrawn only when
  // the mode changes.
  const ScreenMode old = mode_;
  mode_ = mode;
  if (!Response(mode)) {
    LoadLeaderboard();
  } else if (old != mode) {
    SetLeaderboard(Response(mode));
  }
}

// With season 12 running after season 11, CurrentSeason gives 12 and PreviousSeason 11. With none
// running, CurrentSeason falls back to the manager's previous season and PreviousSeason gives
// nothing, which makes LoadLeaderboard close the screen.
std::optional<int32_t> SeasonStandingLeaderboardScreen::SeasonIdOf(ScreenMode mode) const {
  const Ptr<wire::Season> current =
      seasonManager && seasonManager->HasSeason() ? seasonManager->Season() : nullptr;
  if (mode == ScreenMode::CurrentSeason) {
    if (current) return current->SeasonId();
    return seasonManager ? seasonManager->GetPreviousSeasonId() : std::nullopt;
  }
  if (current && current->HasPreviousSeasonId()) return current->PreviousSeasonId();
  return std::nullopt;
}

void SeasonStandingLeaderboardScreen::LoadLeaderboard() {
  const std::optional<int32_t> id = SeasonIdOf(mode_);
  if (!id || !leaderboardManager) {
    CloseScreen();
    return;
  }
  headerTimeLeftTimer->StopAndClear();
  // The mode is captured by value, as the player may switch seasons before the answer arrives.
  const ScreenMode mode = mode_;
  ++requests_;
  loading_ = true;
  leaderboardManager->GetSeasonStandingLeaderboard(
      *id,
      {{this,
        [this, mode](Ptr<wire::SeasonLeaderboardResponse> response, bool) {
          loading_ = false;
          // A copy: the rows' trend marks are changed for display, the cache keeps the answer.
          Ptr<wire::SeasonLeaderboardResponse> copy =
              response ? ThriftExtensions::Clone(response) : New<wire::SeasonLeaderboardResponse>();
          // An answer for a mode that was left meanwhile is stored but not drawn; SetMode draws it
          // when the player returns.
          responses_[static_cast<size_t>(mode)] = copy;
          if (mode == mode_) SetLeaderboard(copy);
        }}},
      {{this,
        [this] {
          loading_ = false;
          CloseScreen();
        }}},
      true);
}

// Without an animator, or without that state in it, done fires at once, so the list is still
// filled when there is no animation.
void SeasonStandingLeaderboardScreen::PlayListState(const std::string& state, Callback<> done) {
  Planimator* animator = GetPlanimator();
  if (animator && animator->ContainsState(state)) {
    animator->Play(state, std::move(done));
    return;
  }
  done.Fire();
}

void SeasonStandingLeaderboardScreen::SetLeaderboard(
    const Ptr<wire::SeasonLeaderboardResponse>& response) {
  const Ptr<wire::Season> current =
      seasonManager && seasonManager->HasSeason() ? seasonManager->Season() : nullptr;
  const bool finished = mode_ == ScreenMode::PreviousSeason || !current;
  // Only the current mode with a running season uses the manager's season; otherwise the header
  // has to be built from what the answer carries.
  const Ptr<wire::Season> season =
      mode_ == ScreenMode::PreviousSeason || !current ? SeasonOf(response) : current;
  // The rows are replaced inside the fade-out's callback, so the old ones stay in place until they
  // have faded.
  PlayListState(listFadeOutAnimationName, {{this, [this, response, season, finished] {
                                              Fill(response, season, finished);
                                              PlayListState(listFadeInAnimationName, {});
                                            }}});
}

void SeasonStandingLeaderboardScreen::Fill(const Ptr<wire::SeasonLeaderboardResponse>& response,
                                           const Ptr<wire::Season>& season, bool finished) {
  InitHeader(season);
  // The buttons must be settled before the navigation below, which picks its target by which
  // button root is active.
  InitButtons();
  const Ptr<wire::SeasonLeaderboard> board = response ? response->Leaderboard() : nullptr;
  if (finished && board) {
    // A finished season has no trends to show.
    if (board->Player()) board->Player()->UnsetField("rankImproved");
    if (board->Leaderboard())
      for (const Ptr<wire::LeaderboardEntry>& e : *board->Leaderboard())
        if (e) e->UnsetField("rankImproved");
  }
  SeasonLeaderboardList* l = list.get();
  if (!l) return;
  l->Init<SeasonStandingLeaderboardEntryController>(response ? response->PlacePrizes() : nullptr,
                                                    board);
  // The rows walk only among themselves: up from the first one leads to the season's button,
  // or a player on keys could never leave the list for the other season.
  const std::vector<SeasonLeaderboardEntryController*> rows = l->Rows();
  UiButton* first = rows.empty() || !rows.front() ? nullptr : rows.front()->Selectable();
  if (!first) return;
  SceneObject* button = nullptr;
  // InitButtons shows at most one of the two buttons, as each needs a different mode, so the order
  // of these checks does not matter.
  if (previousSeasonButtonRoot && previousSeasonButtonRoot->ActiveSelf() && previousSeasonButton)
    button = previousSeasonButton->GameObject();
  else if (currentSeasonButtonRoot && currentSeasonButtonRoot->ActiveSelf() && currentSeasonButton)
    button = currentSeasonButton->GameObject();
  first->nav_up = button;
  // The pressed button has gone with its season: the keys move to the one that leads back.
  if (keysOnSeasonButton_ && button) {
    // Reset once used, so that a later refill, such as the one after the countdown, does not pull
    // the selection away from a row.
    keysOnSeasonButton_ = false;
    if (CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr)
      input->SetSelected(button);
  }
}

void SeasonStandingLeaderboardScreen::ClearHeader() {
  SetText(headerNameNumberText, "");
  SetText(headerNameMonthText, "");
  SetText(headerNameYearText, "");
  SetText(headerTimeLeftText, "");
  SetShown(headerPrefixTimeLeftRoot, false);
  // Stopping the countdown here keeps an earlier season's timer from firing a reload after the
  // header has changed.
  if (Timer* timer = headerTimeLeftTimer.get()) timer->StopAndClear();
}

void SeasonStandingLeaderboardScreen::InitHeader(const Ptr<wire::Season>& season) {
  ClearHeader();
  std::string number, month, year;
  SeasonManager::GetSeasonNames(season, number, month, year);
  SetText(headerNameNumberText, number);
  SetText(headerNameMonthText, Upper(month));
  SetText(headerNameYearText, Upper(year));
  const int64_t left = seasonManager ? seasonManager->GetSeasonTimeLeftInSeconds(season) : -1;
  // Less than one second left counts as over, as does -1 without a season manager. If no season
  // number was found either, the line stays empty instead of calling an unnamed season over.
  if (left < 1) {
    SetText(headerTimeLeftText, number.empty() ? std::string() : Localize("labelSeasonOver"));
    return;
  }
  SetShown(headerPrefixTimeLeftRoot, true);
  if (Timer* timer = headerTimeLeftTimer.get()) {
    const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
    // The timer takes an end time, not a duration: at server time 1000 with 60 seconds left it
    // gets 1060. Its end asks for the mode's standings again.
    timer->Init(static_cast<int32_t>(now + left), {{this, [this] { LoadLeaderboard(); }}}, "", "");
  }
}

void SeasonStandingLeaderboardScreen::InitButtons() {
  // Both are hidden first, so each branch below only has to show its own button.
  SetShown(previousSeasonButtonRoot, false);
  SetShown(currentSeasonButtonRoot, false);
  const Ptr<wire::Season> current =
      seasonManager && seasonManager->HasSeason() ? seasonManager->Season() : nullptr;
  if (mode_ == ScreenMode::CurrentSeason && current && current->HasPreviousSeasonId()) {
    // The running season knows its predecessor just by id and number, so a small season is built
    // to get its name from the same naming function.
    auto previous = New<wire::Season>();
    previous->SetSeasonId(current->PreviousSeasonId());
    if (current->HasPreviousSeasonNumber())
      previous->SetSeasonNumber(current->PreviousSeasonNumber());
    SetText(previousSeasonButtonText, SeasonManager::GetSeasonNameNumber(previous));
    SetShown(previousSeasonButtonRoot, true);
  }
  if (mode_ == ScreenMode::PreviousSeason) {
    SetText(currentSeasonButtonText, SeasonManager::GetSeasonNameNumber(current));
    SetShown(currentSeasonButtonRoot, true);
  }
}
