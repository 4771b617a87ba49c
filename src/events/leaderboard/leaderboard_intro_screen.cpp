/*
 * Turns the car introduction's standings into rows with an award each rank can look up. Init picks
 * the event from the model or else from the stats, builds the table of award ranges and then asks
 * for the standings. The answer arrives in OnLeaderboard, which reads that table, so the table has
 * to exist before the request goes out. When the countdown ends, the screen leaves by itself if it
 * was opened with the force-close state.
 */
#include "events/leaderboard/leaderboard_intro_screen.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_elements.h"
#include "events/leaderboard/leaderboard_settings.h"
#include "teams/leaderboards/leaderboard_manager.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CarIntroLeaderboardResponse.h"
#include "wire/CarIntroStats.h"
#include "wire/LeaderboardEntry.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCardType.h"
#include "wire/PrizeCoupon.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"

REFLECT(LeaderboardIntroScreen, CommonLeaderboardScreen, OPTIONAL(_awardsCaption));

// Gives one pair per max place, in the order given, and keeps a range that has no prize as a null.
// Max places 1, 3, 10 with prizes for places 1 and 10 make (1, prize), (3, null), (10, prize).
// Dropping the null pair would let places 2 and 3 earn the prize of place 10. If two prizes name
// the same place, the first one counts.
LeaderboardIntroScreen::PlacePrizes LeaderboardIntroScreen::BuildPlacePrizes(
    const std::vector<int32_t>& maxPlaces, const Ptr<List<Ptr<wire::PlacePrize>>>& prizes) {
  PlacePrizes table;
  for (int32_t place : maxPlaces) {
    Ptr<wire::PlacePrize> exact;
    if (prizes)
      for (const Ptr<wire::PlacePrize>& prize : *prizes)
        if (prize && prize->Place() == place) {
          exact = prize;
          break;
        }
    table.emplace_back(place, exact);
  }
  return table;
}

// Finds the first range whose last place is not below the rank, so the table must ascend. With
// ranges ending at 1, 3 and 10, rank 5 passes over 1 and 3 and takes the prize of 10. Within a
// prize, wild cards come before cards and cards before coupons; the first of these lists that
// exists gives the answer.
std::pair<std::string, int32_t> LeaderboardIntroScreen::Award(const PlacePrizes& table,
                                                              int32_t rank,
                                                              const ::LeaderboardSettings& looks) {
  for (const auto& [place, placePrize] : table) {
    if (place < rank) continue;
    // The first range reaching the rank decides, even when it has no prize.
    const wire::Prize* prize = placePrize ? placePrize->Prize().get() : nullptr;
    if (!prize) return {};
    // A list that exists but is empty still ends the search, with no picture and a count of 0.
    // Otherwise the first card picks the picture and the count covers the whole list, so a mixed
    // list shows the first card's colour.
    if (const auto& wild = prize->WildCards()) {
      std::string icon;
      if (wild->Count() > 0 && (*wild)[0]) switch ((*wild)[0]->Type()) {
          case wire::WildCardType::BLUEPRINT_BLUE:
            icon = looks.WildBlueIcon();
            break;
          case wire::WildCardType::BLUEPRINT_YELLOW:
            icon = looks.WildYellowIcon();
            break;
          case wire::WildCardType::BLUEPRINT_BLACK:
            icon = looks.WildBlackIcon();
            break;
          default:
            break;
        }
      return {icon, static_cast<int32_t>(wild->Count())};
    }
    if (const auto& cards = prize->Cards()) {
      std::string icon;
      if (cards->Count() > 0) switch ((*cards)[0]) {
          case wire::PrizeCardType::BLUE_CARD:
            icon = looks.BlueprintBlueIcon();
            break;
          case wire::PrizeCardType::YELLOW_CARD:
            icon = looks.BlueprintYellowIcon();
            break;
          case wire::PrizeCardType::BLACK_CARD:
            icon = looks.BlueprintBlackIcon();
            break;
          default:
            break;
        }
      return {icon, static_cast<int32_t>(cards->Count())};
    }
    if (const auto& coupons = prize->Coupons())
      return {looks.CouponIcon(), static_cast<int32_t>(coupons->Count())};
    return {};
  }
  // The rank lies beyond the last range, or the table is empty: no picture and a count of 0.
  return {};
}

// The model is preferred when it carries its car introduction info; the stats serve otherwise.
// Both paths set the table and the event id together, so the awards belong to the event that is
// asked for.
void LeaderboardIntroScreen::Init(const Ptr<RaceCarIntroPopupConfig>& config) {
  Ptr<GameCarIntroEventModel> model = config ? config->EventModel : nullptr;
  _carIntroStats = config ? config->CarIntroStats : nullptr;
  _eventModel = model;
  std::optional<int32_t> eventId;
  const std::vector<int32_t>& maxPlaces = LeaderboardSettings().MaxPlaces();
  if (model && model->CarIntroInfo) {
    _placePrizes = BuildPlacePrizes(maxPlaces, model->PlacePrizes);
    eventId = model->EventId;
  } else if (_carIntroStats) {
    _placePrizes = BuildPlacePrizes(maxPlaces, _carIntroStats->PlacePrizes());
    eventId = _carIntroStats->EventId();
  }
  // With neither source there is no id, so nothing is requested and Loaded() stays as it was.
  if (eventId)
    _leaderboardManager->GetCarIntroLeaderboard(*eventId, 0, 100,
                                                {{this, &LeaderboardIntroScreen::OnLeaderboard}});
  InitTimer();
}

void LeaderboardIntroScreen::OnLeaderboard(Ptr<wire::CarIntroLeaderboardResponse> response) {
  // An answer without its list leaves the rows as they were.
  if (!response || !response->Leaderboard()) return;
  ClearLeaderboard();
  ::LeaderboardSettings& looks = LeaderboardSettings();
  bool anyAward = false;
  for (const Ptr<wire::LeaderboardEntry>& entry : *response->Leaderboard()) {
    if (!entry) continue;
    ElementConfig config;
    config.Info = entry;
    config.CountryIcon = CountryIcon(entry->CountryId());
    // Colours follow the entry's rank and not its index in the list, so a skipped null entry does
    // not shift the striping of the rows after it.
    config.LineColor = looks.GetLineColor(entry->Rank());
    config.PlaceColor = looks.GetPlaceColor(entry->Rank());
    std::tie(config.AwardIcon, config.AwardsCount) = Award(_placePrizes, entry->Rank(), looks);
    anyAward = anyAward || !config.AwardIcon.empty();
    // Asking for the base type accepts a template of any row kind; the virtual Init then draws
    // what that kind has.
    Element* row = CreateElement<Element>();
    if (!row) continue;
    row->Init(config);
    SetPlayerElement(*entry, row, config);
  }
  // A board without any award shows no heading over an empty column.
  if (SceneObject* caption = _awardsCaption.get()) caption->SetActive(anyAward);
  // Linking waits until the loop is done, because it needs the complete set of rows.
  LinkRows();
  _loaded = true;
}

void LeaderboardIntroScreen::OnTimerEnded() {
  CommonLeaderboardScreen::OnTimerEnded();
  if (!_forceCloseIfEventExpires) return;
  // The model is dropped before going back, so OnBackPressed runs without the event that has just
  // ended. Swapping the two lines would hand it the old model.
  ClearEventModel();
  OnBackPressed();
}
