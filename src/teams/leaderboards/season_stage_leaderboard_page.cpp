/*
 * Shows a season leaderboard one group at a time and lets the player step from his own league's
 * group to the league above or below and back. SetState picks the league for a view, then draws
 * the stored answer or requests one; answers are cloned, given rank trends and stored per view.
 * Drawing goes list, league buttons, connecting lines, then header, behind a fade when that
 * animation exists. The zone marks switched on in the rows are also the data from which
 * UpdateLeaderboard finds the ends of each line, so rows must be marked before lines are placed.
 */
#include "teams/leaderboards/season_stage_leaderboard_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cars/car_info_view.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "teams/leaderboards/season_stage_header_controller.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "wire/Car.h"
#include "wire/LeaderboardEntry.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/SeasonLeagueConfig.h"
#include "wire/SeasonStageInfo.h"
#include "wire/thrift_extensions.h"

REFLECT(SeasonStageLeaderboardEntryController, SeasonLeaderboardEntryController,
        FIELD(carBrandText), FIELD(carModelText), FIELD(resultText), FIELD(leagueDownRoot),
        FIELD(leagueDownImage), FIELD(leagueUpRoot), FIELD(leagueUpImage));
REFLECT(SeasonStageLeaderboardLeagueController, Component, FIELD(buttonRoot), FIELD(button),
        FIELD(buttonText), FIELD(iconImage), OPTIONAL(iconBackgroundImage), FIELD(rangeRanksRoot),
        OPTIONAL(rangeRanksImage), FIELD(rangeRanksText), FIELD(lineRoot), FIELD(topLineRoot),
        FIELD(bottomLineRoot), METHOD(OnLeagueButtonPressed));
REFLECT(SeasonStageLeaderboardPage, Component, OPTIONAL(headerController),
        FIELD(fadeInAnimationName), FIELD(fadeOutAnimationName), OPTIONAL(planimator), FIELD(list),
        FIELD(previousLeagueController), FIELD(nextLeagueController),
        METHOD(OnPreviousLeagueButtonClick), METHOD(OnNextLeagueButtonClick));

namespace {

void SetActive(SceneObject* o, bool active) {
  // Compares the object's own flag, not whether its parents are on, and leaves an object already
  // in the wanted state alone. UpdateLine runs on scrolling, so the line pieces would otherwise be
  // set again each time.
  if (o && o->ActiveSelf() != active) o->SetActive(active);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

using PageState = SeasonStageLeaderboardPage::PageState;

// True for the two views that show the player's own group. Loading uses it to leave the league out
// of the request; drawing uses it to decide whether the entry, the group and the pinned rows may
// be taken as the player's.
bool OwnGroup(PageState state) {
  return state == PageState::Qualification || state == PageState::PlayerLeague;
}

}  // namespace

// --- SeasonStageLeaderboardEntryController ---

void SeasonStageLeaderboardEntryController::Init(const Ptr<wire::LeaderboardEntry>& entry,
                                                 bool isPlayerEntry, UiColor backgroundColor,
                                                 const TrendColors& trendColors) {
  // The base call has to come first: Entry() is dereferenced right after it.
  SeasonLeaderboardEntryController::Init(entry, isPlayerEntry, backgroundColor, trendColors);
  const wire::LeaderboardEntry& e = *Entry();
  // The car stays null when the entry names none or the catalogue is not there. Both labels are
  // then written blank rather than skipped, so names from an earlier Init on this row do not
  // remain.
  Ptr<Cars::Car> car =
      e.HasCarId() && settings && settings->Cars() ? settings->Cars()->Item(e.CarId()) : nullptr;
  SetText(carBrandText, car ? CarInfoView::BrandText(*car) : std::string());
  SetText(carModelText, car ? car->ShortModelName() : std::string());
  // Drift points win when an entry carries both kinds of result. A time is converted from
  // milliseconds, so 83456 is formatted as 83.456 seconds; an entry with neither gets a blank.
  if (e.HasDriftPoints()) {
    resultText->codes = true;
    SetText(resultText, "¬" + std::to_string(e.DriftPoints()));
  } else if (e.HasTimeInMillis()) {
    SetText(resultText, LocalizationExtensions::ToLocalizedSec(
                            static_cast<float>(e.TimeInMillis()) / 1000.0f, 3, true));
  } else {
    SetText(resultText, "");
  }
  // A row starts without zone marks, whatever it showed before. InitList sets them afterwards, so
  // calling Init again on a marked row means marking it again.
  SetLeagueColor(std::nullopt, std::nullopt);
}

// Each side is independent: a colour switches its mark on, nullopt switches it off and leaves the
// old colour in the hidden image.
void SeasonStageLeaderboardEntryController::SetLeagueColor(std::optional<UiColor> downColor,
                                                           std::optional<UiColor> upColor) {
  SetActive(leagueDownRoot.get(), downColor.has_value());
  if (downColor && leagueDownImage) leagueDownImage->SetColor(*downColor);
  SetActive(leagueUpRoot.get(), upColor.has_value());
  if (upColor && leagueUpImage) leagueUpImage->SetColor(*upColor);
}

// The mark has no field of its own; the active flag of its root is the state. UpdateLeaderboard
// relies on this to find the zone, so switching the root for another purpose would move the line.
bool SeasonStageLeaderboardEntryController::LeagueDownHighlighted() const {
  return leagueDownRoot && leagueDownRoot->ActiveSelf();
}

bool SeasonStageLeaderboardEntryController::LeagueUpHighlighted() const {
  return leagueUpRoot && leagueUpRoot->ActiveSelf();
}

// --- SeasonStageLeaderboardLeagueController ---

void SeasonStageLeaderboardLeagueController::Awake() {
  Clear();
}

void SeasonStageLeaderboardLeagueController::OnLeagueButtonPressed() {
  click_.Fire();
}

// Brings the button to the not offered state. The callback is dropped along with the visuals, and
// the inactive lineRoot makes later UpdateLine calls return at once, so a cleared button needs no
// special case while scrolling.
void SeasonStageLeaderboardLeagueController::Clear() {
  SetActive(buttonRoot.get(), false);
  click_ = {};
  SetActive(rangeRanksRoot.get(), false);
  SetActive(lineRoot.get(), false);
}

bool SeasonStageLeaderboardLeagueController::Offered() const {
  return buttonRoot && buttonRoot->ActiveSelf();
}

// A button can be offered and still not clickable: that is how the next league appears in the
// qualification, where Init receives an empty callback.
bool SeasonStageLeaderboardLeagueController::Clickable() const {
  return Offered() && button && button->Interactable();
}

void SeasonStageLeaderboardLeagueController::Init(
    std::optional<wire::SeasonLeague> leagueOrQualification,
    const std::optional<std::string>& rangeRanksName, Callback<> click,
    SeasonStageHeaderController* header) {
  Clear();
  const UiColor color =
      header ? header->GetLeagueOrQualificationColor(leagueOrQualification) : UiColor{};
  SetActive(buttonRoot.get(), true);
  // Tested before the move below, since click_ takes the callback over and the parameter may no
  // longer be asked.
  const bool clickable = static_cast<bool>(click);
  click_ = std::move(click);
  button->SetInteractable(clickable);
  SetText(buttonText, SeasonManager::GetLeagueName(leagueOrQualification));
  if (UiPicture* icon = iconImage.get(); icon && spriteManager)
    if (Ptr<UiSprite> sprite =
            spriteManager->GetSeasonLeagueOrQualificationIcon(leagueOrQualification))
      sprite->ApplyTo(icon);
  if (UiGraphic* ground = iconBackgroundImage.get()) ground->SetColor(color);
  // A missing range and an empty one are treated alike: the label's root is hidden. The page
  // passes nullopt when a rank bound or the group size is unknown.
  const bool range = rangeRanksName && !rangeRanksName->empty();
  SetActive(rangeRanksRoot.get(), range);
  if (range) {
    SetText(rangeRanksText, *rangeRanksName);
    if (UiGraphic* image = rangeRanksImage.get()) image->SetColor(color);
  }
  // The line's root must be on for UpdateLine to do anything, while its two pieces stay off until
  // UpdateLine has been given both ends of a zone.
  SetActive(lineRoot.get(), true);
  SetActive(topLineRoot.get(), false);
  SetActive(bottomLineRoot.get(), false);
  for (SceneObject* piece : {topLineRoot.get(), bottomLineRoot.get()}) {
    if (!piece) continue;
    // The colour goes to the piece itself and to its direct children; graphics nested deeper keep
    // their own.
    if (auto* g = piece->GetComponent<UiGraphic>()) g->SetColor(color);
    for (const Ptr<SceneObject>& child : piece->Children())
      if (auto* g = child->GetComponent<UiGraphic>()) g->SetColor(color);
  }
}

// Stretches the two pieces so that the line runs from the button's level to the middle of the
// visible part of the zone between the top and bottom rows. Without both rows the pieces are
// hidden.
void SeasonStageLeaderboardLeagueController::UpdateLine(SeasonLeaderboardList* list,
                                                        SeasonLeaderboardEntryController* top,
                                                        SeasonLeaderboardEntryController* bottom) {
  if (!lineRoot || !lineRoot->ActiveSelf()) return;
  const bool both = top && bottom;
  SetActive(topLineRoot.get(), both);
  SetActive(bottomLineRoot.get(), both);
  if (!both || !list || !list->Viewport()) return;
  UiRect* origin = lineRoot->GetComponent<UiRect>();
  if (!origin) return;
  // The buttons may have just been switched on: their rectangles first.
  if (UiCanvas* canvas = origin->Canvas(); canvas && canvas->LayoutDirty()) canvas->Rebuild();
  // Canvas units, y down: the middle of the rows' part inside the viewport, against the
  // line's own origin beside the button.
  const ui::Rect view = list->Viewport()->WorldRect();
  const float a = list->RowWorldRect(top).y0, c = list->RowWorldRect(bottom).y1;
  // With a viewport from 100 to 500 and rows from 300 to 620, the middle is (300 + 500) / 2 = 400.
  // The outer clamp matters for rows wholly out of view: rows from 600 to 700 give 550, which is
  // pulled back to 500.
  const float m = std::clamp((std::max(a, view.y0) + std::min(c, view.y1)) / 2, view.y0, view.y1);
  const float e = origin->WorldRect().Center().y - m;  // up is positive
  // The heights are opposite numbers and negatives become 0, so at most one piece has length. With
  // the origin at 250 and the middle at 400, e is -150: the top piece gets 0 and the bottom one
  // 150.
  for (auto [piece, height] :
       {std::pair{topLineRoot.get(), e}, std::pair{bottomLineRoot.get(), -e}}) {
    UiRect* r = piece ? piece->GetComponent<UiRect>() : nullptr;
    if (r) r->SetSize({r->Size().x, std::max(0.0f, height)});
  }
}

// --- SeasonStageLeaderboardPage ---

void SeasonStageLeaderboardPage::Awake() {
  state_ = PageState::Qualification;
  responses_ = {};
  // Scrolling changes which rows are visible and where they lie, so the lines are worked out again
  // on each Scrolled event.
  if (SeasonLeaderboardList* l = list.get())
    l->Scrolled += {this, &SeasonStageLeaderboardPage::UpdateLeaderboard};
}

std::vector<SeasonStageLeaderboardEntryController*> SeasonStageLeaderboardPage::Rows() const {
  std::vector<SeasonStageLeaderboardEntryController*> rows;
  for (const auto& r : rowRefs_)
    if (r) rows.push_back(r.get());
  return rows;
}

void SeasonStageLeaderboardPage::Fail() {
  Failure.Fire();
}

// Starts the page over for one discipline. The stored answers go and the generation moves on
// before anything can fail, so a late success answer from an earlier Init finds a different number
// and is ignored. A known league takes precedence over the qualification stage; with neither,
// Failure fires and nothing is requested.
void SeasonStageLeaderboardPage::Init(bool isDrift) {
  responses_ = {};
  ++generation_;
  std::optional<PageState> start;
  if (seasonManager && seasonManager->HasSeason()) {
    playerLeague_ = seasonManager->GetLeague(isDrift);
    if (playerLeague_) {
      start = PageState::PlayerLeague;
    } else if (seasonManager->GetQualificationStage(isDrift)) {
      start = PageState::Qualification;
    }
  }
  if (!start) {
    Fail();
    return;
  }
  isDrift_ = isDrift;
  // A fresh Init shows its starting view even when it is the state already on.
  state_ = *start == PageState::Qualification ? PageState::PlayerLeague : PageState::Qualification;
  SetState(*start);
}

// An empty result means the qualification in that view and "no such league" in the others. In the
// own views it is simply playerLeague_, which is empty in the qualification because Init picks
// that view only when there is no league.
std::optional<wire::SeasonLeague> SeasonStageLeaderboardPage::GetCurrentLeagueOrQualification()
    const {
  switch (state_) {
    case PageState::Qualification:
    case PageState::PlayerLeague:
      return playerLeague_;
    case PageState::LeagueUp:
      return playerLeague_ ? seasonManager->GetNextLeague(isDrift_, *playerLeague_)
                           : seasonManager->GetFirstLeague(isDrift_);
    case PageState::LeagueDown:
      return playerLeague_ ? seasonManager->GetPreviousLeague(isDrift_, *playerLeague_)
                           : std::nullopt;
  }
  return std::nullopt;
}

void SeasonStageLeaderboardPage::SetState(PageState state) {
  const PageState old = state_;
  state_ = state;
  // Must follow the assignment of state_, which the lookup reads. Drawing and loading then both
  // use current_.
  current_ = GetCurrentLeagueOrQualification();
  // The qualification is the one view where an empty league is valid; elsewhere it means there is
  // no neighbour to show, such as the league above the highest one.
  if (!current_ && state != PageState::Qualification) {
    Fail();
    return;
  }
  // Answers are kept per view until the next Init, so going back to a view already loaded draws it
  // without another request. Setting the state already on, with its answer stored, does nothing.
  const auto& stored = responses_[static_cast<size_t>(state)];
  if (!stored) {
    LoadLeaderboard();
  } else if (old != state) {
    SetLeaderboard(stored);
  }
}

void SeasonStageLeaderboardPage::LoadLeaderboard() {
  if (!leaderboardManager) {
    Fail();
    return;
  }
  // State and generation are captured by value because both members can change before the answer
  // arrives.
  const PageState state = state_;
  const uint64_t generation = generation_;
  ++requests_;
  // The own group is asked for without a league: the server answers with the player's group.
  const std::optional<wire::SeasonLeague> league =
      OwnGroup(state) || !current_ ? std::nullopt : current_;
  leaderboardManager->GetSeasonStageLeaderboard(
      league, isDrift_,
      {{this,
        [this, state, generation](Ptr<wire::SeasonLeaderboardResponse> response) {
          // An answer for an earlier Init, or for a view the player has left, is dropped.
          if (generation != generation_) return;
          // The state travels with the answer so that it is stored under the view it was requested
          // for, even if another is on screen by then.
          OnGetLeaderboardSuccess(state, response);
        }}},
      {{this, [this] { Fail(); }}});
}

// Picks the remembered order of user ids for this view and discipline; each of the four views has
// one list for drift and one for the rest. The season manager turns the saved data into ids.
// Without a profile or a season manager the result is empty, and ApplyTrends then marks nobody.
std::vector<int64_t> SeasonStageLeaderboardPage::LoadUserIds(PageState state) const {
  Ptr<Profile> profile = settings ? settings->Profile() : nullptr;
  CrossSessionData* cross = profile ? profile->CrossSessionData.get() : nullptr;
  if (!cross || !seasonManager) return {};
  std::vector<int64_t> data;
  switch (state) {
    case PageState::Qualification:
      data = isDrift_ ? cross->SeasonDriftStageLeaderboardQualification()
                      : cross->SeasonStageLeaderboardQualification();
      break;
    case PageState::PlayerLeague:
      data = isDrift_ ? cross->SeasonDriftStageLeaderboardPlayerLeague()
                      : cross->SeasonStageLeaderboardPlayerLeague();
      break;
    case PageState::LeagueUp:
      data = isDrift_ ? cross->SeasonDriftStageLeaderboardLeagueUp()
                      : cross->SeasonStageLeaderboardLeagueUp();
      break;
    case PageState::LeagueDown:
      data = isDrift_ ? cross->SeasonDriftStageLeaderboardLeagueDown()
                      : cross->SeasonStageLeaderboardLeagueDown();
      break;
  }
  return seasonManager->LoadLastStageLeaderboardUserId(data, isDrift_);
}

// Remembers the order of this answer as the one the next answer is compared with. The ids keep the
// list's order, because ApplyTrends reads an id's position as its former rank.
void SeasonStageLeaderboardPage::SaveUserIds(
    PageState state, const Ptr<List<Ptr<wire::LeaderboardEntry>>>& entries) {
  Ptr<Profile> profile = settings ? settings->Profile() : nullptr;
  CrossSessionData* cross = profile ? profile->CrossSessionData.get() : nullptr;
  if (!cross || !seasonManager) return;
  std::vector<int64_t> ids;
  if (entries)
    for (const Ptr<wire::LeaderboardEntry>& e : *entries)
      if (e) ids.push_back(e->UserId());
  // Without a season an empty list is written, which wipes the remembered order instead of leaving
  // it in place.
  std::vector<int64_t> data = seasonManager->HasSeason()
                                  ? seasonManager->SaveStageLastLeaderboardUserId(ids, isDrift_)
                                  : std::vector<int64_t>{};
  switch (state) {
    case PageState::Qualification:
      isDrift_ ? cross->SetSeasonDriftStageLeaderboardQualification(std::move(data))
               : cross->SetSeasonStageLeaderboardQualification(std::move(data));
      break;
    case PageState::PlayerLeague:
      isDrift_ ? cross->SetSeasonDriftStageLeaderboardPlayerLeague(std::move(data))
               : cross->SetSeasonStageLeaderboardPlayerLeague(std::move(data));
      break;
    case PageState::LeagueUp:
      isDrift_ ? cross->SetSeasonDriftStageLeaderboardLeagueUp(std::move(data))
               : cross->SetSeasonStageLeaderboardLeagueUp(std::move(data));
      break;
    case PageState::LeagueDown:
      isDrift_ ? cross->SetSeasonDriftStageLeaderboardLeagueDown(std::move(data))
               : cross->SetSeasonStageLeaderboardLeagueDown(std::move(data));
      break;
  }
}

void SeasonStageLeaderboardPage::ApplyTrends(
    const std::vector<int64_t>& lastUserIds,
    const Ptr<List<Ptr<wire::LeaderboardEntry>>>& entries) {
  if (!entries) return;
  for (const Ptr<wire::LeaderboardEntry>& e : *entries) {
    if (!e || !e->HasUserId() || !e->HasRank()) continue;
    auto at = std::find(lastUserIds.begin(), lastUserIds.end(), e->UserId());
    if (at == lastUserIds.end()) continue;
    // The index is zero-based and the rank starts at 1, hence the + 1. A user found at index 4 and
    // now ranked 3 gives 4 + 1 - 3 = 2, improved; index 0 and rank 2 gives -1, worsened. At 0, and
    // for users not in the old list, the flag is not touched.
    const int64_t trend = (at - lastUserIds.begin()) + 1 - e->Rank();
    if (trend != 0) e->SetRankImproved(trend > 0);
  }
}

void SeasonStageLeaderboardPage::OnGetLeaderboardSuccess(
    PageState state, const Ptr<wire::SeasonLeaderboardResponse>& r) {
  // A copy: trends are written into it, the service's answer stays as it came.
  Ptr<wire::SeasonLeaderboardResponse> copy =
      r ? ThriftExtensions::Clone(r) : New<wire::SeasonLeaderboardResponse>();
  responses_[static_cast<size_t>(state)] = copy;
  const Ptr<List<Ptr<wire::LeaderboardEntry>>> entries =
      copy->Leaderboard() ? copy->Leaderboard()->Leaderboard() : nullptr;
  // The old order has to be read before SaveUserIds replaces it; the other way round the answer
  // would be compared with itself and no change of rank would show.
  ApplyTrends(LoadUserIds(state), entries);
  SaveUserIds(state, entries);
  // An answer for a view no longer on is stored and remembered all the same, just not drawn;
  // SetState finds it when the player returns to that view.
  if (state == state_) SetLeaderboard(copy);
}

void SeasonStageLeaderboardPage::SetLeaderboard(
    const Ptr<wire::SeasonLeaderboardResponse>& response) {
  // The filling may wait for the fade-out to end, and an Init can come in between, so the
  // generation is checked again when it runs. Without that animation it runs at once, inside this
  // call.
  const uint64_t generation = generation_;
  auto fill = [this, response, generation] {
    if (generation != generation_) return;
    InitLeaderboard(response);
    InitHeader();
    if (Planimator* p = planimator.get(); p && p->ContainsState(fadeInAnimationName))
      p->Play(fadeInAnimationName);
  };
  if (Planimator* p = planimator.get(); p && p->ContainsState(fadeOutAnimationName)) {
    p->Play(fadeOutAnimationName, {{this, fill}});
    return;
  }
  fill();
}

// The bound is a zero-based rank and the text counts from 1. In a group of 30, a bound of 25 gives
// "26-30" and 29 gives just "30"; 30 or a negative bound is outside the group and gives no text.
std::optional<std::string> SeasonStageLeaderboardPage::DownRangeText(
    std::optional<int32_t> downRank, const Ptr<wire::SeasonLeagueConfig>& config) {
  if (!downRank || !config || !config->HasGroupSize()) return std::nullopt;
  const int32_t size = config->GroupSize();
  if (*downRank < 0 || *downRank >= size) return std::nullopt;
  const int32_t r = *downRank + 1;
  if (r == size) return std::to_string(r);
  return Format("{0}-{1}", r, size);
}

// Mirrors DownRangeText from the top: a zero-based bound of 4 gives "1-5", 0 gives "1", and a
// bound outside the group gives no text.
std::optional<std::string> SeasonStageLeaderboardPage::UpRangeText(
    std::optional<int32_t> upRank, const Ptr<wire::SeasonLeagueConfig>& config) {
  if (!upRank || !config || !config->HasGroupSize()) return std::nullopt;
  if (*upRank < 0 || *upRank >= config->GroupSize()) return std::nullopt;
  if (*upRank == 0) return std::string("1");
  return Format("{0}-{1}", 1, *upRank + 1);
}

void SeasonStageLeaderboardPage::InitLeaderboard(
    const Ptr<wire::SeasonLeaderboardResponse>& response) {
  // The neighbours of the group on view.
  const std::optional<wire::SeasonLeague> previous =
      current_ ? seasonManager->GetPreviousLeague(isDrift_, *current_) : std::nullopt;
  const std::optional<wire::SeasonLeague> next =
      current_ ? seasonManager->GetNextLeague(isDrift_, *current_)
               : seasonManager->GetFirstLeague(isDrift_);
  // Movement is limited to the player's own league and one step to either side. The upper view
  // therefore offers no next league and the lower view no previous one, even if the season has
  // them.
  bool previousOffered = false, nextOffered = false;
  switch (state_) {
    case PageState::Qualification:
      nextOffered = next.has_value();
      break;
    case PageState::PlayerLeague:
      previousOffered = previous.has_value();
      nextOffered = next.has_value();
      break;
    case PageState::LeagueUp:
      // This is the way back to the player's own league, so it is offered without asking whether a
      // previous league was found.
      previousOffered = true;
      break;
    case PageState::LeagueDown:
      nextOffered = next.has_value();
      break;
  }
  const std::optional<int32_t> downRank =
      current_ ? seasonManager->GetLeagueDownRank(isDrift_, *current_) : std::nullopt;
  const std::optional<int32_t> upRank =
      seasonManager->GetLeagueOrQualificationUpRank(isDrift_, current_);
  // Refreshed only in the own views; the group remains stored while a neighbouring league is on
  // screen.
  if (OwnGroup(state_)) playerGroup_ = seasonManager->GetSeasonGroup(isDrift_);
  const Neighbours n{previous, next, previousOffered, nextOffered, downRank, upRank};
  InitList(response, n);
  InitLeagues(n);
  UpdateLeaderboard();
}

void SeasonStageLeaderboardPage::InitList(const Ptr<wire::SeasonLeaderboardResponse>& response,
                                          const Neighbours& n) {
  // The names bind by position, so they must follow the order of the members in Neighbours.
  // InitLeagues unpacks the same struct.
  const auto& [previous, next, previousOffered, nextOffered, downRank, upRank] = n;
  // The list and its zone marks.
  SeasonLeaderboardList* l = list.get();
  rowRefs_.clear();
  // Cleared first, so in another league's group both stay null and neither the marking below nor
  // UpdateLeaderboard touches a pinned copy.
  topPlayerRow_ = bottomPlayerRow_ = nullptr;
  if (l) {
    auto content = l->Init<SeasonStageLeaderboardEntryController>(response->PlacePrizes(),
                                                                  response->Leaderboard());
    for (auto* row : content.EntriesControllers) rowRefs_.push_back(row);
    if (OwnGroup(state_)) {
      // The entry is cloned and outlives this list: InitHeader reads it after the list is built,
      // and a visit to another league leaves it as it was.
      playerEntry_ = content.PlayerEntry ? ThriftExtensions::Clone(content.PlayerEntry) : nullptr;
      topPlayerRow_ = content.TopPlayerEntryController;
      bottomPlayerRow_ = content.BottomPlayerEntryController;
    } else {
      // Another league's group: the player is not in it, so nothing of his is pinned.
      for (auto* copy : {content.TopPlayerEntryController, content.BottomPlayerEntryController})
        if (copy && copy->Parent()) copy->Parent()->SetActive(false);
    }
  }
  // A zone gets a colour only when its league is offered and a header exists to supply it. Without
  // a colour no row is marked, and with no marked rows there is no line either.
  std::optional<UiColor> downColor, upColor;
  if (previousOffered && headerController)
    downColor = headerController->GetLeagueOrQualificationColor(previous);
  if (nextOffered && headerController)
    upColor = headerController->GetLeagueOrQualificationColor(next);
  auto marks = [&](const wire::LeaderboardEntry& e) {
    std::optional<UiColor> down, up;
    // Ranks start at 1 and the bounds at 0, hence the - 1. With a down bound of 25, rank 26 is the
    // first marked down; with an up bound of 4, rank 5 is the last marked up. Should the zones
    // overlap, down wins.
    if (downColor && e.HasRank() && downRank && e.Rank() - 1 >= *downRank) down = downColor;
    if (!down && upColor && e.HasRank() && upRank && e.Rank() - 1 <= *upRank) up = upColor;
    return std::pair{down, up};
  };
  for (const auto& row : rowRefs_) {
    if (!row || !row->Entry()) continue;
    auto [down, up] = marks(*row->Entry());
    row->SetLeagueColor(down, up);
  }
  // The pinned copies are not among rowRefs_, so they are marked separately, from the player's own
  // entry.
  if (playerEntry_)
    for (const auto& copy : {topPlayerRow_, bottomPlayerRow_})
      if (copy) {
        auto [down, up] = marks(*playerEntry_);
        copy->SetLeagueColor(down, up);
      }
}

void SeasonStageLeaderboardPage::InitLeagues(const Neighbours& n) {
  const auto& [previous, next, previousOffered, nextOffered, downRank, upRank] = n;
  // The league buttons.
  const Ptr<wire::SeasonLeagueConfig> config =
      seasonManager->GetLeagueOrQualificationConfig(isDrift_, current_);
  if (SeasonStageLeaderboardLeagueController* b = previousLeagueController.get()) {
    if (previousOffered)
      b->Init(previous, DownRangeText(downRank, config),
              {{this, &SeasonStageLeaderboardPage::OnPreviousLeagueButtonClick}},
              headerController.get());
    else
      b->Clear();
  }
  if (SeasonStageLeaderboardLeagueController* b = nextLeagueController.get()) {
    if (nextOffered) {
      // In the qualification the next league shows what qualifies, but cannot be opened.
      Callback<> click;
      if (state_ != PageState::Qualification)
        click = {{this, &SeasonStageLeaderboardPage::OnNextLeagueButtonClick}};
      b->Init(next, UpRangeText(upRank, config), std::move(click), headerController.get());
    } else {
      b->Clear();
    }
  }
  // Runs after both buttons are settled, because it has to see which of them is shown in the new
  // view.
  KeepKeysOnAShownLeagueButton();
}

CanvasInputModule* SeasonStageLeaderboardPage::Input() {
  if (!DependencyInjector::Has<UIManager>()) return nullptr;
  UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
  return ui ? ui->InputModule() : nullptr;
}

SceneObject* SeasonStageLeaderboardPage::LeagueButton(bool next) const {
  SeasonStageLeaderboardLeagueController* c =
      next ? nextLeagueController.get() : previousLeagueController.get();
  return c && c->button ? c->button->GameObject() : nullptr;
}

// Records whether the input module's selection is on the pressed button. It has to run before
// SetState, which can redraw the buttons within the same call when the answer is stored and there
// is no fade.
void SeasonStageLeaderboardPage::NoteKeysOn(bool next) {
  CanvasInputModule* input = Input();
  SceneObject* button = LeagueButton(next);
  keysOnLeagueButton_ = input && button && input->Selected() == button;
}

void SeasonStageLeaderboardPage::KeepKeysOnAShownLeagueButton() {
  // The button the keys pressed may be gone in the view it opened: they move to the one that is
  // shown, which leads back, rather than stand on a hidden button.
  if (!keysOnLeagueButton_) return;
  // The note serves one redraw only; a later one not caused by these buttons must not move the
  // selection.
  keysOnLeagueButton_ = false;
  CanvasInputModule* input = Input();
  if (!input) return;
  // A selection still visible is left alone, whether the same button survived or the player has
  // moved on meanwhile.
  if (SceneObject* selected = input->Selected(); selected && selected->ActiveInHierarchy()) return;
  for (bool next : {false, true})
    if (SceneObject* button = LeagueButton(next); button && button->ActiveInHierarchy()) {
      input->SetSelected(button);
      return;
    }
}

void SeasonStageLeaderboardPage::InitHeader() {
  if (SeasonStageHeaderController* h = headerController.get()) {
    const bool own = OwnGroup(state_);
    // Null for both in a neighbouring league: the stored entry and group belong to the player's
    // own league and would be wrong under another's name.
    h->Init(current_, own ? playerEntry_ : nullptr, own ? playerGroup_ : nullptr);
  }
}

void SeasonStageLeaderboardPage::OnPreviousLeagueButtonClick() {
  NoteKeysOn(false);
  if (state_ == PageState::PlayerLeague)
    SetState(PageState::LeagueDown);
  else if (state_ == PageState::LeagueUp)
    SetState(PageState::PlayerLeague);
}

void SeasonStageLeaderboardPage::OnNextLeagueButtonClick() {
  NoteKeysOn(true);
  if (state_ == PageState::Qualification || state_ == PageState::PlayerLeague)
    SetState(PageState::LeagueUp);
  else if (state_ == PageState::LeagueDown)
    SetState(PageState::PlayerLeague);
}

// Finds the first and last row of each marked zone and hands them to the buttons' lines. It runs
// after each filling and on scrolling, and reads the zones back from the rows' marks.
void SeasonStageLeaderboardPage::UpdateLeaderboard() {
  using Row = SeasonStageLeaderboardEntryController;
  Row *downTop = nullptr, *downBottom = nullptr, *upTop = nullptr, *upBottom = nullptr;
  for (const auto& ref : rowRefs_) {
    Row* row = ref.get();
    if (!row) continue;
    const bool visible = row->IsVisible();
    if (row->LeagueDownHighlighted()) {
      // Narrows the down zone to its visible part. With ranks 26 to 30 marked and 27 and 28
      // visible, downTop goes from 26 to 27 and stays, and downBottom ends at 28. With none
      // visible the ends are 26 and 30.
      if (!downTop || (visible && !downTop->IsVisible())) downTop = row;
      if (!downBottom || visible || !downBottom->IsVisible()) downBottom = row;
    }
    if (row->LeagueUpHighlighted()) {
      // With ranks 1 to 5 marked and 2 and 3 visible, upTop settles on 2, while upBottom goes 1,
      // 2, 3, 4 and stops there, since by then neither 4 nor 5 is visible.
      if (!upTop || (visible && !upTop->IsVisible())) upTop = row;
      // The marked row right after the last visible one closes the span (the first marked row
      // when none is visible).
      if (!upBottom || upBottom->IsVisible() || visible) upBottom = row;
    }
  }
  // A zone's end out of view falls to the pinned copy of the player's row when that carries
  // the zone's mark.
  Row* bottomCopy = bottomPlayerRow_.get();
  // The copy becomes both ends, so the line points at the middle of that single row. In another
  // league's group the pointer is null and the zone keeps its own rows.
  if ((!downBottom || !downBottom->IsVisible()) && bottomCopy && bottomCopy->IsVisible() &&
      bottomCopy->LeagueDownHighlighted())
    downTop = downBottom = bottomCopy;
  Row* topCopy = topPlayerRow_.get();
  if ((!upTop || !upTop->IsVisible()) && topCopy && topCopy->IsVisible() &&
      topCopy->LeagueUpHighlighted())
    upTop = upBottom = topCopy;
  // A zone without marked rows passes two nulls, which hides the pieces of its line.
  if (SeasonStageLeaderboardLeagueController* b = previousLeagueController.get())
    b->UpdateLine(list.get(), downTop, downBottom);
  if (SeasonStageLeaderboardLeagueController* b = nextLeagueController.get())
    b->UpdateLine(list.get(), upTop, upBottom);
}
