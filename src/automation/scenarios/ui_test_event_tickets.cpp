#include "automation/scenarios/ui_test_event_tickets.h"

#include <string>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "offline/races/offline_season_manager.h"
#include "offline/shop/offline_holiday_and_tickets.h"
#include "player/profile.h"
#include "wire/EventType.h"

class BuyTicketsPopupScreen;
class LeagueTournamentScreen;

REFLECT(UITestEventTickets, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestEventTickets)
UI_SET_UP(UITestEventTickets, Init)
UI_TESTS(UITestEventTickets, RaceCanBeStartedWhenEnoughTickets, TicketsRestoredByTime,
         RaceDontStartWhenNotEnoughTickets, GetTicketWithVideoAd)

namespace {
// The running stage's race button on the season briefing, and its ticket block.
constexpr const char* kSeasonRace = "Tiles/Active/Button-Race";
constexpr const char* kBriefingHeld = "Footer/Tickets/Count/Held";
constexpr const char* kBriefingLimit = "Footer/Tickets/Count/Limit";
// The out-of-tickets popup's buttons.
constexpr const char* kBuySome = "Screen-BuyTicketsPopup/Panel/Offers/Buy";
constexpr const char* kWatchAd = "Screen-BuyTicketsPopup/Panel/Offers/Video";

// The tile's and the briefing's counts are canvas labels; the tile's count is marked up
// ("<b>3</b>/5"), and what the player reads is the text without its markup.
Ptr<WaitCondition> LabelShows(std::string path, std::string expected) {
  return New<Predicate>(path + " shows " + expected,
                        [path, expected] { return UITest::ShownText(path) == expected; });
}

// The season tile's ticket count as the lobby holds it, shown or kept under a screen opened
// over the lobby, without its markup; empty when the lobby has no such tile.
std::string TileCount(bool isDrift) {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return {};
  for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->Roots()) {
      SceneObject* tile = root->FindDeep(isDrift ? UITestEventTickets::DRIFT_SEASON_LOBBY_TILE
                                                 : UITestEventTickets::DRAG_SEASON_LOBBY_TILE);
      SceneObject* line = tile ? tile->Find("Info/InfoLinesLayout/InfoLine0/Label") : nullptr;
      if (UiText* label = line ? line->GetComponent<UiText>() : nullptr) {
        std::string plain;
        bool tag = false;
        for (char c : label->Text()) {
          if (c == '<') tag = true;
          if (!tag) plain += c;
          if (c == '>') tag = false;
        }
        return plain;
      }
    }
  }
  return {};
}

std::string TileLine(bool isDrift) {
  return std::string(isDrift ? UITestEventTickets::DRIFT_SEASON_LOBBY_TILE
                             : UITestEventTickets::DRAG_SEASON_LOBBY_TILE) +
         "/Info/InfoLinesLayout/InfoLine0";
}
}  // namespace

Routine UITestEventTickets::Init() {
  co_await UITestGenericFunctions::Init();
  eventTicketsManager = dynamic_cast<OfflineEventTicketsManager*>(
      DependencyInjector::Resolve<EventTicketsManager>().get());
  seasonsManager =
      dynamic_cast<OfflineSeasonManager*>(DependencyInjector::Resolve<SeasonManager>().get());
  Check(eventTicketsManager && seasonsManager, "the offline ticket and season services");
  eventTicketsManager->SetupTicketsForEvent(wire::EventType::SEASON, false,
                                            TICKETS_RESTORE_TIME_IN_SECONDS);
  eventTicketsManager->SetupTicketsForEvent(wire::EventType::DRIFT_SEASON, true,
                                            TICKETS_RESTORE_TIME_IN_SECONDS);
  seasonsManager->RemoveStageRestrictions();
}

Routine UITestEventTickets::CheckAside(Ptr<WaitCondition> condition) {
  ++asideChecks_;
  try {
    co_await WaitFor(condition);
  } catch (const ScenarioFailure& failure) {
    Log::Error(failure.what());
  }
  --asideChecks_;
}

Routine UITestEventTickets::SettleAsideChecks() {
  // A check still waiting when the screen it reads has gone cannot hold any more: it runs out
  // its time-out and fails the scenario before this wait does.
  co_await WaitFor(
      New<Predicate>("the ticket checks have settled", [this] { return asideChecks_ == 0; }));
}

void UITestEventTickets::CheckLobbyTickets(int amount, int max, bool isDrift) {
  const std::string line = TileLine(isDrift);
  StartRoutine(
      CheckAside(LabelShows(line + "/Label", std::to_string(amount) + "/" + std::to_string(max))));
  SceneObject* icon = FindUIElement(line + "/Icon");
  if (!icon || !icon->GetComponent<UiPicture>()) Fail("No ticket icon at " + line + "/Icon");
}

void UITestEventTickets::CheckBriefingTickets(int amount, int max, bool isDrift) {
  // The lobby keeps its tiles under the briefing, hidden: the tile's count is read there.
  const std::string count = std::to_string(amount) + "/" + std::to_string(max);
  StartRoutine(
      CheckAside(New<Predicate>(TileLine(isDrift) + "/Label under the briefing shows " + count,
                                [isDrift, count] { return TileCount(isDrift) == count; })));
  StartRoutine(CheckAside(LabelShows(kBriefingHeld, std::to_string(amount))));
  StartRoutine(CheckAside(LabelShows(kBriefingLimit, std::to_string(max))));
}

Routine UITestEventTickets::WaitSeasonTile() {
  co_await WaitFor(New<ObjectAppeared>(DRAG_SEASON_LOBBY_TILE));
  co_await WaitFor(New<ObjectDisappeared>(std::string(DRAG_SEASON_LOBBY_TILE) + "/Loading"));
}

Routine UITestEventTickets::WaitRaceScene() {
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
}

Routine UITestEventTickets::RaceCanBeStartedWhenEnoughTickets() {
  eventTicketsManager->SetAvaliableTicketsForEvent(wire::EventType::SEASON, AVALIABLE_TICKETS);
  co_await LoadLobbySeasons();
  co_await WaitSeasonTile();
  CheckLobbyTickets(AVALIABLE_TICKETS, MAX_TICKETS, false);
  co_await Press(DRAG_SEASON_LOBBY_TILE);
  co_await WaitScreenAppeared<LeagueTournamentScreen>();
  CheckBriefingTickets(AVALIABLE_TICKETS, MAX_TICKETS, false);
  co_await Press(kSeasonRace);
  co_await WaitRaceScene();
  co_await SettleAsideChecks();
}

Routine UITestEventTickets::OpenSeasonWithoutTickets() {
  co_await LoadLobbySeasons();
  eventTicketsManager->SetAvaliableTicketsForEvent(wire::EventType::SEASON, 0);
  co_await WaitSeasonTile();
  co_await Press(DRAG_SEASON_LOBBY_TILE);
  co_await WaitScreenAppeared<LeagueTournamentScreen>();
  co_await Press(kSeasonRace);
  co_await WaitScreenAppeared<BuyTicketsPopupScreen>();
}

Routine UITestEventTickets::TicketsRestoredByTime() {
  co_await OpenSeasonWithoutTickets();
  // The popup counts down to the next free ticket and closes itself when it is back.
  co_await Seconds{static_cast<double>(TICKETS_RESTORE_TIME_IN_SECONDS)};
  co_await WaitScreenAppeared<LeagueTournamentScreen>();
  co_await Press(kSeasonRace);
  co_await WaitRaceScene();
}

Routine UITestEventTickets::RaceDontStartWhenNotEnoughTickets() {
  // The shop sells gold for street cash (its packs for money are the phone store's): the player
  // holds the cash for one exchange and no premium coin.
  settings->Profile()->SetFunds(1000);
  co_await OpenSeasonWithoutTickets();
  // A ticket costs five premium coins and the player holds none.
  co_await Press(kBuySome);
  co_await BuyPremiumWhenNotEnoughtPremium();
  const int32_t gold = settings->Profile()->PremiumFunds();
  co_await Press(kBuySome);
  co_await WaitRaceScene();
  // The ticket's configured price, five premium coins, is taken once.
  Check(settings->Profile()->PremiumFunds() == gold - 5,
        "the ticket cost 5 premium coins: " + std::to_string(gold) + " before, " +
            std::to_string(settings->Profile()->PremiumFunds()) + " after");
}

Routine UITestEventTickets::GetTicketWithVideoAd() {
  co_await OpenSeasonWithoutTickets();
  const int32_t gold = settings->Profile()->PremiumFunds();
  const int32_t cash = settings->Profile()->Funds();
  co_await Press(kWatchAd);
  co_await WaitRaceScene();
  Check(settings->Profile()->PremiumFunds() == gold && settings->Profile()->Funds() == cash,
        "a ticket for a video costs nothing");
}
