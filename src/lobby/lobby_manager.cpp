#include "lobby/lobby_manager.h"

#include <algorithm>

#include <functional>
#include <memory>
#include <vector>
#include "core/log.h"
#include "engine/runtime/format.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "lobby/server_info_popup.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/super_box_controller.h"
#include "rewards/vip/vip_manager.h"
#include "shop/funds/subscriptions_manager.h"
#include "teams/teams_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/CarIntroStats.h"
#include "wire/ClientResource.h"
#include "wire/Config.h"
#include "wire/EventType.h"
#include "wire/EventsAwards.h"
#include "wire/LobbySyncResponse.h"
#include "wire/NotificationConfig.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCoupon.h"
#include "wire/Profile.h"
#include "wire/PromotionConfig.h"
#include "wire/RealPrizeInfo.h"
#include "wire/RealtimeLeague.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/SubscriptionAward.h"
#include "wire/SubscriptionAwards.h"
#include "wire/SubscriptionV2.h"
#include "wire/UnlockableContent.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/WinRatio.h"

REFLECT(LobbyManager, Object);
SERVICE(LobbyManager)

namespace {

// Runs `step` with a callback that runs `rest`; both are kept by the manager.
Callback<> Then(LobbyManager* owner, std::function<void(Callback<>)> step, Callback<> rest) {
  return {{owner, [step, rest] { step(rest); }}};
}

// The multi-reward popup with its texts; `next` runs when it closes. False when the top screen
// is that popup already, so the caller keeps what it wanted to show for a later visit.
bool ShowRewards(LobbyManager* owner, UIManager* ui, const std::string& header,
                 const std::string& body, const PrizeExtention::RewardPrizes& rewards,
                 Callback<> next) {
  if (dynamic_cast<MultiRewardPopupScreen*>(ui->ActiveScreen())) return false;
  auto* popup = ui->Open<MultiRewardPopupScreen>();
  if (!popup) return false;
  popup->Init(header, body, rewards, false);
  popup->OnClosed += {owner, [next]() mutable { next.Fire(); }};
  return true;
}

// The season's real prize is announced on its own screen, not in the season's popup.
void DropRealPrize(const Ptr<wire::PrizeAwardResult>& award) {
  for (const Ptr<wire::Prize>& prize : {award->FullPrize(), award->CollectedPrize()}) {
    if (prize) prize->UnsetField("realPrize");
  }
}

}  // namespace

int64_t LobbyManager::ProfileId() const {
  return settings && settings->Profile() ? settings->Profile()->Id() : 0;
}

bool LobbyManager::TopScreenAnimating() const {
  ScreenController* top = uiManager ? uiManager->ActiveScreen() : nullptr;
  return top && top->Animating();
}

void LobbyManager::ShowPopups(const Ptr<wire::LobbySyncResponse>& answer) {
  if (TopScreenAnimating()) return;
  Ptr<wire::LobbySyncResponse> a = answer ? answer : New<wire::LobbySyncResponse>();
  Callback<> end{{this, [this] { ++chainsEnded_; }}};
  // Built from the last step back, so each step's callback runs the one after it.
  Callback<> pending = Then(this, [this](Callback<> n) { ShowSingleFromPendingsPopups(n); }, end);
  Callback<> suspension = Then(
      this,
      [this](Callback<> n) {
        if (suspensionManager) {
          // Hands over only when the tutorial is not due; its gift
          // popup ends the chain.
          suspensionManager->ShowSuspensionTutorial(n);
        } else {
          n.Fire();
        }
      },
      pending);
  Callback<> drift = Then(
      this,
      [](Callback<> n) {
        // TODO(PopupsManager): the drift tutorial offer (ShowDriftTutorialPopup).
        n.Fire();
      },
      suspension);
  Callback<> realPrize = Then(this, [this](Callback<> n) { ShowRealPrize(n); }, drift);
  Callback<> carSeries = Then(
      this,
      [this](Callback<> n) {
        if (prizeBoxManager) {
          prizeBoxManager->ShowCarSeriesReward(n);
        } else {
          n.Fire();
        }
      },
      realPrize);
  Callback<> leagues = Then(this, [this, a](Callback<> n) { ShowLeaguePrizes(a, n); }, carSeries);
  Callback<> vip = Then(
      this,
      [this](Callback<> n) {
        if (vipManager) {
          vipManager->ShowVipProgressPopup(n);
        } else {
          n.Fire();
        }
      },
      leagues);
  Callback<> clan = Then(
      this,
      [](Callback<> n) {
        // TODO(PopupsManager): the join-a-clan offer (ShowJoinClanPopup).
        n.Fire();
      },
      vip);
  Callback<> gifted = Then(this, [this, a](Callback<> n) { ShowGiftedCars(a, n); }, clan);
  Callback<> seasons = Then(this, [this](Callback<> n) { ShowSeasonRewardPopups(n); }, gifted);
  Callback<> subscriptions = Then(
      this,
      [this, a](Callback<> n) {
        if (TopScreenAnimating()) return;
        ShowSubscriptionRewards(a, n);
      },
      seasons);
  // TODO(PurchaseGoodPopupPlacement): the lobby's special offers, one after another.
  subscriptions.Fire();
}

void LobbyManager::ShowPopupsOnlyRewards(Callback<> onClosed) {
  Callback<> real = Then(this, [this](Callback<> n) { ShowRealPrize(n); }, onClosed);
  Callback<> series = Then(
      this,
      [this](Callback<> n) {
        if (prizeBoxManager) {
          prizeBoxManager->ShowCarSeriesReward(n);
        } else {
          n.Fire();
        }
      },
      real);
  ShowSeasonRewardPopups(series);
}

void LobbyManager::ResetGoodOfferViews() {
  // TODO(PurchaseGoodPopupPlacement): forget the offers shown.
}

void LobbyManager::ShowSeasonRewardPopups(Callback<> next) {
  if (TopScreenAnimating() || !settings || !settings->Profile()) {
    next.Fire();
    return;
  }
  Ptr<::Profile> profile = settings->Profile();
  Callback<> drift{{this, [this, next] {
                      Ptr<::Profile> p = settings->Profile();
                      ShowStageResult(p ? p->SeasonDriftStageReward : nullptr, true, next);
                    }}};
  Callback<> drag{{this, [this, drift] {
                     Ptr<::Profile> p = settings->Profile();
                     ShowStageResult(p ? p->SeasonDragStageReward : nullptr, false, drift);
                   }}};
  Ptr<wire::SeasonStats> result = profile->SeasonReward;
  if (!result) {
    drag.Fire();
    return;
  }
  if (result->PrizeAwardResult()) {
    DropRealPrize(result->PrizeAwardResult());
    if (!ShowRewards(this, uiManager.get(),
                     Localize("labelSeasonPrizeHeader", result->SeasonNumber()),
                     Localize("labelSeasonPrizeBody", result->Rank()),
                     PrizeExtention::ToRewardPrizes(result->PrizeAwardResult(), nullptr), drag)) {
      drag.Fire();
      return;
    }
    profile->SeasonReward = nullptr;
    return;
  }
  Alert* alert = uiManager->GetAlert();
  if (!alert || alert->Shown()) {
    drag.Fire();
    return;
  }
  alert->Message(Localize("labelNoSeasonReward", result->SeasonNumber(), result->Rank()),
                 "buttonLabelOk", false);
  alert->OnClosed += {this, [drag]() mutable { drag.Fire(); }};
  profile->SeasonReward = nullptr;
}

void LobbyManager::ShowStageResult(const Ptr<wire::SeasonStageStats>& result, bool drift,
                                   Callback<> next) {
  if (!result) {
    next.Fire();
    return;
  }
  std::string stage = Localize(std::string(wire::EnumName(result->TitleResourceId())));
  auto clear = [this, drift] {
    if (drift) {
      settings->Profile()->SeasonDriftStageReward = nullptr;
    } else {
      settings->Profile()->SeasonDragStageReward = nullptr;
    }
  };
  if (result->PrizeAwardResult()) {
    std::string name =
        drift && result->LocalizedName()
            ? LocalizationExtensions::ParseServerLocalization(result->LocalizedName())
            : stage;
    if (!ShowRewards(this, uiManager.get(), Localize("labelSStagePrizeHeader", name),
                     Localize("labelSStagePrizeBody", result->Rank()),
                     PrizeExtention::ToRewardPrizes(result->PrizeAwardResult(), nullptr), next)) {
      next.Fire();
      return;
    }
    clear();
    return;
  }
  Alert* alert = uiManager->GetAlert();
  if (!alert || alert->Shown()) {
    next.Fire();
    return;
  }
  alert->Message(Localize("labelNoStageReward", stage, result->Rank()), "buttonLabelOk", false);
  alert->OnClosed += {this, [next]() mutable { next.Fire(); }};
  clear();
}

void LobbyManager::ShowGiftedCars(const Ptr<wire::LobbySyncResponse>& answer, Callback<> next) {
  if (!answer || !answer->GiftedPlayerCars() || !settings || !settings->Profile()) {
    next.Fire();
    return;
  }
  Ptr<::Profile> profile = settings->Profile();
  if (Ptr<CrossSessionData> cross = profile->CrossSessionData)
    cross->SetOverdriveGiftCarReceived(true);
  auto prize = New<wire::Prize>();
  auto cars = New<List<Ptr<wire::PrizeCar>>>();
  for (int64_t id : *answer->GiftedPlayerCars()) {
    Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->GetCarById(id) : nullptr;
    if (!car) continue;
    auto prizeCar = New<wire::PrizeCar>();
    prizeCar->SetCarId(car->CarId());
    cars->Add(prizeCar);
  }
  prize->SetPrizeCars(cars);
  if (!ShowRewards(this, uiManager.get(), Localize("labelOverdriveCongrat"),
                   Localize("labelOverdriveWonCar"), PrizeExtention::ToRewardPrizes(prize, nullptr),
                   next))
    next.Fire();
}

void LobbyManager::ShowLeaguePrizes(const Ptr<wire::LobbySyncResponse>& answer, Callback<> next) {
  const Ptr<wire::EventsAwards>& awards = answer ? answer->EventsAwards() : nullptr;
  if (!awards || !awards->LeaguesPrizes() || awards->LeaguesPrizes()->Count() == 0) {
    next.Fire();
    return;
  }
  // One popup per league, in the answer's order; each closing shows the next.
  auto entries = std::make_shared<
      std::vector<std::pair<Ptr<wire::RealtimeLeague>, Ptr<wire::PrizeAwardResult>>>>();
  for (const auto& [league, award] : *awards->LeaguesPrizes()) entries->emplace_back(league, award);
  auto step = std::make_shared<std::function<void(size_t)>>();
  *step = [this, entries, step, next](size_t i) mutable {
    if (i >= entries->size()) {
      next.Fire();
      return;
    }
    const auto& [league, award] = (*entries)[i];
    std::string name =
        league && league->LocalizedName()
            ? LocalizationExtensions::ParseServerLocalization(league->LocalizedName())
            : std::string();
    Callback<> after{{this, [step, i] { (*step)(i + 1); }}};
    if (!ShowRewards(this, uiManager.get(), Localize("labelSeriesFinalRewardHeader", name),
                     Localize("labelSeriesFinalRewardBody"),
                     PrizeExtention::ToRewardPrizes(award, nullptr), after))
      after.Fire();
  };
  (*step)(0);
}

void LobbyManager::ShowSubscriptionRewards(const Ptr<wire::LobbySyncResponse>& answer,
                                           Callback<> next) {
  const auto& awards = answer ? answer->SubscriptionAwards() : nullptr;
  if (!awards || !awards->Awards()) {
    next.Fire();
    return;
  }
  Log::Info("active subscriptions");
  auto rewards = New<List<Ptr<RewardPrize>>>();
  for (const Ptr<wire::SubscriptionAward>& award : *awards->Awards()) {
    const auto& result = award ? award->AwardResult() : nullptr;
    if (!result || !result->CollectedPrize()) continue;
    if (auto items = PrizeExtention::ToRewardPrizes(result->CollectedPrize(), nullptr)) {
      for (const Ptr<RewardPrize>& r : *items) rewards->Add(r);
    }
  }
  if (rewards->empty()) {
    next.Fire();
    return;
  }
  Log::Info("Show active subscriptions reward");
  // The daily bonus is shown only while the investment subscription that pays it runs.
  Ptr<SubscriptionsManager> subscriptions = DependencyInjector::Resolve<SubscriptionsManager>();
  if (!subscriptions || !subscriptions->GetActiveInvestmentSubscriptionV2() ||
      !ShowRewards(this, uiManager.get(), Localize("labelSubscriptionDailyTop"),
                   Localize("labelSubscriptionDailyBottom"), rewards, next)) {
    next.Fire();
  }
}

bool LobbyManager::ShowJoinTeamPopup() {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData || profile->HasTeam()) return false;
  if (!Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(wire::UnlockableContent::TEAM))
    return false;
  const auto& ratios = profile->CarWinRatio();
  if (!ratios) return false;
  int64_t races = 0;
  for (const auto& [car, ratio] : *ratios) races += ratio ? ratio->TotalRaces() : 0;
  if (races <= 0 || races == profile->CrossSessionData->JoinTeamPopupRacesCount()) return false;
  if (!settings->Config() || !settings->Config()->GetThriftData()->Promotion()) return false;
  const int32_t every = settings->Config()->JoinTeamPopupPerRaceCount();
  if (every == 0 || (every > 0 && races % every != 0)) return false;
  profile->CrossSessionData->SetJoinTeamPopupRacesCount(static_cast<int32_t>(races));
  // TODO(JoinTeamPopupController): open the join-team popup (unless it is open already) and take
  // charge of the pending step; until it exists the offer is counted and the queue goes on.
  return false;
}

bool LobbyManager::ShowCarIntroTopPrize(Callback<> next) {
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::CarIntroStats>& stats = profile ? profile->CarIntroStats : nullptr;
  if (!stats || !stats->SpecialPrize() || !profile->CrossSessionData) return false;
  if (profile->CrossSessionData->CarIntroFinalStatsTopShownId() == stats->EventId()) return false;
  const std::string title = Localize("labelCongratulations");
  const Ptr<wire::Prize>& prize = stats->SpecialPrize();
  const auto& cards = prize->WildCards();
  if (!cards || cards->empty()) {
    Ptr<wire::PrizeCoupon> coupon;
    if (prize->Coupons()) {
      for (const Ptr<wire::PrizeCoupon>& c : *prize->Coupons()) {
        if (c && c->Amount() > 0) {
          coupon = c;
          break;
        }
      }
    }
    if (!coupon) return false;
    profile->CrossSessionData->SetCarIntroFinalStatsTopShownId(stats->EventId());
    SuperBoxController::ShowPrizeCouponPopup(true, title, coupon, Localize("labelWonCoupon"),
                                             std::move(next), 0);
    return true;
  }
  std::string message = Localize("labelCarIntroYouAreWin");
  if (stats->Rank() > 1 && stats->PlacePrizes()) {
    for (const Ptr<wire::PlacePrize>& place : *stats->PlacePrizes()) {
      if (place && place->Place() >= stats->Rank()) {
        message = Format(Localize("labelCarIntroYouAreTop"), place->Place());
        break;
      }
    }
  }
  profile->CrossSessionData->SetCarIntroFinalStatsTopShownId(stats->EventId());
  const wire::WildCardType type = (*cards)[0] ? (*cards)[0]->Type() : wire::WildCardType{};
  SuperBoxController::ShowWildCardPopup(true, title, type, static_cast<int32_t>(cards->Count()),
                                        message, std::move(next));
  return true;
}

void LobbyManager::ShowRealPrize(Callback<> next) {
  // TODO(RealPrizeScreen): the first real prize whose id is not in RealPrizePopupShown; its id
  // is stored when the screen opens.
  next.Fire();
}

void LobbyManager::ShowSingleFromPendingsPopups(Callback<> next) {
  if (ShowJoinTeamPopup()) return;
  // TODO(RateUsManager): the rate-us prompt (RateUsManager.ShowRateUsPopup).
  // TODO(UndergroundRewardScreen): the underground challenge's prize cards.
  if (ShowTeamTournamentResults()) {
    ++chainsEnded_;
    return;
  }
  // TODO(EventClubInfoPopupScreen): the clan race's final results (InitOverState with the
  // current car's race and member results, which are then cleared).
  // TODO(CarIntroResultScreen): the car introduction's result, once per event (the screen
  // stores CarIntroFinalStatsShownId when it starts).
  if (ShowCarIntroTopPrize(next)) return;
  // TODO(PopupsManager): the short-term leaderboard's final prizes
  // (ShowShortTermLeaderboardFinalStats), then the league leaderboard's
  // (ShowLeagueLeaderboardFinalStats).
  if (ShowServerInfoPopup(next)) return;
  // TODO(EndingRacePassScreen): the race pass season's end and its announcement.
  next.Fire();
}

bool LobbyManager::ShowTeamTournamentResults() {
  if (!settings || !settings->Profile() || !settings->Profile()->Session) return false;
  Ptr<::Profile> profile = settings->Profile();
  Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (car && car->FindEventByType(wire::EventType::TEAM_TOURNAMENT)) {
    auto model = DependencyInjector::Resolve<GameEventManager>()->EventsList()->GetGameEventData(
        wire::EventType::TEAM_TOURNAMENT, true);
    auto* team = dynamic_cast<GameTeamEventModel*>(model.get());
    if (team && team->TeamEvent && team->TeamEvent->IsServerInProgress) return false;
  }
  if (!profile->Session->TeamEventStateChangedOnLastSync) return false;
  profile->Session->TeamEventStateChangedOnLastSync = false;
  // Failures are ignored; an empty answer shows nothing.
  DependencyInjector::Resolve<TeamsManager>()->CheckTeamTournamentLeaderboard(
      {{this,
        [](TeamsManager::EventLeaderboards boards) {
          if (!boards || boards->Count() == 0) return;
          // TODO(TeamEventStatsController): the team event statistics with the leaderboards.
          Log::Info(Format("team tournament results: {0} leaderboards", boards->Count()));
        }}},
      {});
  return true;
}

std::string LobbyManager::NotificationKey(const wire::Bytes& id) {
  std::string key;
  for (uint8_t b : id) key += std::to_string(static_cast<int>(b));
  return key;
}

bool LobbyManager::ShowServerInfoPopup(Callback<> next) {
  const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
  Ptr<List<Ptr<wire::ServerNotification>>> notes =
      config && config->GetThriftData() && config->GetThriftData()->Notification()
          ? config->GetThriftData()->Notification()->ServerNotifications()
          : nullptr;
  if (!notes || notes->Count() == 0) return false;
  if (uiManager->GetScreen<ServerInfoPopupScreen>()) return true;
  int64_t profileId = ProfileId();
  int32_t now = static_cast<int32_t>(settings->CurrentServerTimestamp());
  for (const Ptr<wire::ServerNotification>& n : *notes) {
    if (!n || n->Type() != wire::ServerNotificationType::INFO_POPUP) continue;
    std::string key = NotificationKey(n->Id());
    int32_t count = CrossSessionData::GetServerInfoPopupShowingCnt(profileId, key);
    int32_t last = CrossSessionData::GetServerInfoPopupShowingTime(profileId, key, now);
    if (n->HasStartTime() && n->StartTime() > now) continue;
    if (n->HasExpirationTime() && n->ExpirationTime() <= now) continue;
    if (count >= n->RepeatCounter()) continue;
    // A repeat waits its pause after the last showing; the first showing does not.
    if (count > 0 && n->RepeatCooldown() > 0 && now - last < n->RepeatCooldown()) continue;
    const Ptr<List<Ptr<wire::Variant>>>& params = n->Parameters();
    if (!params || params->Count() != 1 || !params->operator[](0) ||
        !params->operator[](0)->HasValue_string())
      continue;
    CrossSessionData::SaveServerInfoPopupShowingCnt(profileId, key, count + 1);
    CrossSessionData::SaveServerInfoPopupShowingTime(profileId, key, now);
    std::string xml = params->operator[](0)->Value_string();
    auto* popup = uiManager->Open<ServerInfoPopupScreen>();
    if (!popup) return false;
    popup->OnClosed += {this, [next]() mutable { next.Fire(); }};
    if (!popup->Init(xml)) {
      // A document not fit to be shown is skipped: the popup closes and the chain goes on.
      popup->CloseScreen();
    }
    return true;
  }
  return false;
}
