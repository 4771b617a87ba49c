/*
 * Fills the screen shown after a race and decides where the player goes from it. Init stores the
 * race and both statistics, sets up the buttons for the event type, fills the two cards and the
 * reward rows, and hands the times to the intro, or leaves Update to count them up. The ways out
 * share the continued_ flag, so the first press wins, and may pass an interstitial and the
 * double-reward reminder before the next step runs. Those steps are chained as callbacks, since
 * both the ad and the reminder answer later.
 */
#include "race/race_result_screen.h"

#include "ads/ads_race_result.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "drift/drift_realtime_managers.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "net/client.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/drag_race.h"
#include "race/race_rewards.h"
#include "race/race_statistics.h"
#include "race/results/race_result_intro.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards_view.h"
#include "race/results/temporary_race_result_screen_controller.h"
#include "race/screens/repair_choice_screen.h"
#include "race/two_car_race.h"
#include "realtime/realtime_game_manager.h"
#include "rewards/gifts/double_race_reward_ad_manager.h"
#include "services/funnel_analytics.h"
#include "services/video_offers_manager.h"
#include "social/short_profile_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/localization.h"
#include "ui/localization_extensions.h"
#include "ui/sdf_text_extensions.h"
#include "ui/ui_format.h"
#include "ui/ui_manager.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/VideoOfferOrderConfirmResponse.h"

#include <algorithm>
#include <cmath>
#include <string>

REFLECT(RaceResultScreen, ScreenController, FIELD(playerName), FIELD(playerTime), FIELD(playerCar),
        FIELD(playerBadge), FIELD(recordText), FIELD(opponentName), FIELD(opponentTime),
        FIELD(opponentCar), FIELD(playerCard), FIELD(opponentCard), FIELD(recordBadge),
        FIELD(rewardsList), FIELD(continueButton), FIELD(totalText), FIELD(rewardsView),
        FIELD(intro), FIELD(maintenancesRoot), FIELD(moneyMaintenanceCount), FIELD(restartButton),
        FIELD(tuningButton), FIELD(upgradeButton), FIELD(likeButton), FIELD(likeCount),
        FIELD(moreInfoButton), FIELD(opponentWinner), FIELD(playerAvatar), FIELD(opponentAvatar),
        FIELD(playerCarImage), FIELD(opponentCarImage), FIELD(adButton), FIELD(rtmNewSearchBtn),
        FIELD(rtmBriefingBtn), FIELD(lobbyButton), FIELD(repairBtn), FIELD(rtmBetNewSearchCost),
        FIELD(playerTeam), FIELD(playerCarRank), FIELD(opponentTeam), FIELD(opponentCarRank),
        FIELD(playerCarClass), FIELD(opponentCarClass), METHOD(OnContinue), METHOD(Upgrade),
        METHOD(OnLikePressed), METHOD(OpenMoreInfo), METHOD(OnShowVideoAd), METHOD(OnRestartRTM),
        METHOD(OnRepairBtn));

namespace {

// A card's team line ("No team" without one), and its car's rank and class on the car band.
void FillCarAndTeam(const FullStatistics& stats, UiText* team, UiText* rank, SceneObject* badge) {
  // Each label is optional, so a card without one of them is simply filled with the rest.
  if (team) {
    team->SetText(stats.TeamName.empty() ? Localize("labelRaceResltNoTeam") : stats.TeamName);
  }
  const Ptr<PlayerCar>& car = stats.PlayerCar;
  // Rank and badge are switched on as well as off, because a screen filled again may have hidden
  // them for an earlier race without a car.
  if (rank) {
    rank->GameObject()->SetActive(car != nullptr);
    if (car) rank->SetText(std::string(UiFormat::CPR_ICON_SDF) + std::to_string(car->CarRank()));
  }
  if (badge) {
    badge->SetActive(car != nullptr);
    if (car) ClassBadges::Show(*badge, car->Class(), car->Tier());
  }
}

// The count-up of the time and the total, seconds.
constexpr float kCountSeconds = 0.7f;

// The badge under the player's time: a record on green, anything lost on red.
constexpr const char* kRecordGround = "record_ground@0.9";
constexpr const char* kLossGround = "lost_ground@0.9";
constexpr UiColor kGainText{0x00FFBFFF};
constexpr UiColor kLossText{0xFF7A80FF};

void SetLabel(const Ref<UiText>& t, const std::string& text) {
  if (UiText* u = t.get()) u->SetText(text);
}

// Sets a button's localized label and its click handler, each only if given: a null text keeps the
// label the layout has, a null method adds no handler. The handler is added to those already on
// the button, so binding the same button twice would run the method twice per press.
void Bind(const Ref<SceneObject>& object, const char* text, RaceResultScreen* screen,
          void (RaceResultScreen::*method)()) {
  SceneObject* b = object.get();
  if (!b) return;
  if (text) {
    if (auto* styled = b->GetComponent<UiStyled>()) styled->SetText(Localize(text));
  }
  // The briefing button's way on belongs to its layout.
  if (!method) return;
  if (auto* button = b->GetComponent<UiButton>()) button->clicked += {screen, method};
}

void SetShown(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

Settings* CurrentSettings() {
  return DependencyInjector::Resolve<Settings>().get();
}

// Gives null when there are no settings, no profile or no cars. The count is checked before the
// current car is asked for, so callers need only test the result.
Ptr<PlayerCar> CurrentCar() {
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars && profile->PlayerCars->Count() > 0
             ? profile->PlayerCars->CurrentCar()
             : nullptr;
}

}  // namespace

// Three decimals are kept even when they are zeros: 9.5 reads as 9.500, followed by the unit at
// 40% size.
std::string RaceResultScreen::FormatTime(float seconds) {
  // The unit sits small after the figure, as the time's own smaller face.
  return Format("{0:0.000}", seconds) + "<size=40%> " + Localize("labelSEC") + "</size>";
}

// Used for the opponent, whose missing time reads as not available; the player's own goes through
// PlayerSeconds, which words it as a run not finished.
std::string RaceResultScreen::Seconds(float time) {
  return time > 0 ? FormatTime(time) : Localize("labelNA");
}

std::string RaceResultScreen::PlayerSeconds(float time) {
  if (time > 0) return FormatTime(time);
  // A run with no time (a stall, a run that never finished) reads as not finished.
  std::string text = Localize("labelRTMDNF");
  std::erase(text, ' ');
  return text;
}

// Picks the time to hold against the old record: the stated best time if there is one, else this
// run's time unless car boosters were used, else the old record itself, which gives no gain. With
// no best time, an old record of 12.5 and a run of 12.3, the difference is 0.2 and the result
// true; the same run with boosters compares 12.5 with itself and gives false.
bool RaceResultScreen::CheckNewRecord(const FullPlayerStatistics& stats, bool carBoosters,
                                      float& difference) {
  float best = stats.BestTime > 0                 ? stats.BestTime
               : (stats.Time > 0 && !carBoosters) ? stats.Time
                                                  : stats.OldRecord;
  difference = stats.OldRecord - best;
  // Times are shown to a thousandth, so a smaller gain would read as -0.000. Below that step the
  // difference is reset to 0, so a caller never sees a negative or unshowable gain.
  if (difference >= 0.001f) return true;
  difference = 0;
  return false;
}

// Can be called again on the same screen, so it sets both states of what it shows and resets the
// flags of the previous race. The statistics and the maintenance may be null: without the
// player's, the card's texts stay as they are and no rewards are listed, and without the
// opponent's, that card is hidden.
void RaceResultScreen::Init(DragRace* race, FullPlayerStatistics* playerStats,
                            FullStatistics* opponentStats, wire::EventType eventType,
                            bool carBoosters, bool finished, bool shouldCheckRecord,
                            bool hasContinueButton, const MaintenanceCalculator* maintenance) {
  // These are stored before the set-up calls further down, which read them from the members:
  // SetUpCommon needs eventType_, and UpdateRtmButtons needs playerStats_ for the finished league.
  race_ = race;
  playerStats_ = playerStats;
  opponentStats_ = opponentStats;
  carBoosters_ = carBoosters;
  checkRecord_ = shouldCheckRecord;
  eventType_ = eventType;
  wasAd_ = false;
  // The moment from which the continue and focus-lost events measure how long the player stayed.
  openedAt_ = Time::time();
  continued_ = false;
  // The awards decide again whether the video stays on offer.
  if (RaceRewardsView* view = rewardsView.get()) {
    // Training and a stalled engine leave no video on offer, whatever the awards say.
    SetShown(view->videoAdGo, eventType != wire::EventType::TRAINING &&
                                  !(playerStats && playerStats->EngineStalled));
  }
  SetShown(moreInfoButton, playerStats != nullptr);
  if (IsRealtime(eventType)) {
    SetUpRealtime(playerStats);
  } else {
    SetUpCommon(hasContinueButton);
  }
  SetUpUpgradeButton(eventType, playerStats);
  SetUpLikeButton(opponentStats);
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // CareerPosition reads the winner flag to name the race just run, not the one the career now
  // points at.
  if (eventType == wire::EventType::CAREER && profile && profile->Career) {
    int stage = 0, race = 0;
    CareerPosition(*profile, playerStats && playerStats->Winner, stage, race);
    RaceFunnelAnalytics::SendRaceResultsOpened(stage, race, playerStats && playerStats->Winner);
  }
  if (eventType == wire::EventType::REALTIME_BET) RTBFunnelAnalytics::SendRaceResultsOpened();
  if (playerStats) {
    SetLabel(playerName,
             playerStats->PlayerName.empty() ? Localize("labelYou") : playerStats->PlayerName);
    // Zero stands for no time in the rest of the screen: the label reads as not finished, the
    // intro does not count it up, and Update leaves the text alone.
    playerTimeValue_ = finished && !playerStats->DNF ? playerStats->Time : 0;
    SetLabel(playerTime, PlayerSeconds(playerTimeValue_));
    SetLabel(playerBadge, Localize(playerStats->Winner ? "labelWinner" : "labelLoser"));
    SetLabel(playerCar, playerStats->VisualCarName());
    FillCarAndTeam(*playerStats, playerTeam.get(), playerCarRank.get(), playerCarClass.get());
    if (Ptr<CarAssetManager> assets = DependencyInjector::Resolve<CarAssetManager>())
      CarAssetManager::ShowThumbnail(playerCarImage.get(),
                                     assets->GetCarThumbnail(playerStats->PlayerCar));
    float difference = 0;
    // An old record is required, so a first ever run is not announced as a record: without one
    // there is no gain to show on the badge.
    bool record = shouldCheckRecord && playerStats->OldRecord > 0 &&
                  CheckNewRecord(*playerStats, carBoosters, difference);
    // The opponent is passed only for a finished race, so a run that was broken off shows no time
    // gap.
    SetUpPlayerBadge(*playerStats, finished ? opponentStats : nullptr, record, difference);
  }
  if (SceneObject* card = opponentCard.get()) card->SetActive(opponentStats != nullptr);
  SetShown(opponentWinner, OpponentWon(playerStats, opponentStats));
  if (opponentStats) {
    SetLabel(opponentName, opponentStats->PlayerName.empty() ? Localize("labelOpponent")
                                                             : opponentStats->PlayerName);
    // A time recorded for an opponent that did not finish is dropped here, so the label does not
    // present it as a result.
    SetLabel(opponentTime, Seconds(opponentStats->DNF ? 0.0f : opponentStats->Time));
    SetLabel(opponentCar, opponentStats->CarName());
    FillCarAndTeam(*opponentStats, opponentTeam.get(), opponentCarRank.get(),
                   opponentCarClass.get());
    if (Ptr<CarAssetManager> assets = DependencyInjector::Resolve<CarAssetManager>()) {
      const Ptr<PlayerCar>& car = opponentStats->PlayerCar;
      // The opponent's picture is looked up by the stock car, while the player's is looked up by
      // the player's own car. Without a car the lookup is made with null.
      CarAssetManager::ShowThumbnail(opponentCarImage.get(),
                                     assets->GetCarThumbnail(car ? car->StockCar() : nullptr));
    }
  }
  // The repair cost comes off the awards.
  int totalMaintenance = 0;
  // Stays 0 without a calculator or its table, and that hides the repair row and takes nothing off
  // the total.
  if (maintenance && maintenance->Maintenances) {
    totalMaintenance = maintenance->Maintenances->Get(MaintenanceCalculator::TOTAL_MAINTENANCE_KEY);
  }
  if (SceneObject* row = maintenancesRoot.get()) row->SetActive(totalMaintenance > 0);
  if (totalMaintenance > 0) {
    SetLabel(moneyMaintenanceCount,
             std::string("- ") + UiFormat::CASH_ICON_SDF + std::to_string(totalMaintenance));
  }
  total_ = 0;
  RaceRewardsView* view = rewardsView.get();
  if (view) {
    // The view is initialised before the repair row and the prizes are given to it, and its total
    // is read only after them.
    view->Init(DependencyInjector::Resolve<Settings>().get(), eventType);
    // A screen filled again shows its panel again.
    if (SceneObject* panel = view->rewardsPanel.get()) panel->SetActive(true);
    // The cost is recorded as a negative amount: repairs of 350 read as "- 350" in the row and
    // count as -350 here.
    view->RecordRowCash(maintenancesRoot.get(), -totalMaintenance);
    if (eventType == wire::EventType::DRIFT_REALTIME ||
        eventType == wire::EventType::REALTIME_BET) {
      view->InitRTMInfo(playerStats ? playerStats->Awards : nullptr);
    } else {
      view->DisableRTMInfo();
    }
    // The award result is preferred; the plain awards are used only when it is missing. With
    // neither there is nothing to list and the panel is turned off, which also keeps the displayed
    // total from being reset further down.
    if (playerStats && playerStats->AwardResult) {
      view->SetPrizes(*playerStats, finished, totalMaintenance);
    } else if (playerStats && playerStats->Awards) {
      view->SetDeprecatedPrizes(*playerStats, finished, totalMaintenance);
      RaceRewardsView::ShowOverflowTickers(*playerStats->Awards);
    } else {
      view->DisableRewardsPanel();
    }
    // Read after the prizes are set, as this is the figure that Update counts up to.
    total_ = view->TotalFunds();
  }
  // Items, boosters and coupons follow the cash rows; the items won share one row, so that a
  // race paying many of them keeps the rows above the total.
  if (playerStats) {
    int items = 0;
    // Counts entries, not their amounts: three item entries make one row reading +3. The second
    // pass then skips items, so they are not listed twice.
    for (const RaceRewardEntry& e : playerStats->GetAllRewards()) {
      if (e.kind == RaceRewardEntry::Kind::Item) ++items;
    }
    if (items > 0) AddRewardRow(Localize("labelItem"), Format("+{0}", items), false);
    for (const RaceRewardEntry& e : playerStats->GetAllRewards()) {
      switch (e.kind) {
        case RaceRewardEntry::Kind::SpecialFunds:
          AddRewardRow(Localize("labelSpecialFunds"), RaceRewardsView::CashAmount(e.amount), false);
          break;
        case RaceRewardEntry::Kind::Item:
          break;
        case RaceRewardEntry::Kind::CarBooster:
          AddRewardRow(Localize("labelCarBooster"), Format("+{0}", e.amount), false);
          break;
        case RaceRewardEntry::Kind::Coupon:
          AddRewardRow(Localize("labelCoupon"), Format("+{0}", e.amount), false);
          break;
      }
    }
  }
  // The count restarts from zero for each filling; a countTime_ left at its end from the last race
  // would make Update return at once and leave the total at 0.
  shownTotal_ = 0;
  countTime_ = 0;
  if (view && view->IsRewardsPanelVisible()) view->SetDisplayedTotal(0);
  // With an intro the counting belongs to it, and Update steps aside. The callbacks given below
  // let it write the times while the formatting stays in this class.
  if (RaceResultIntro* in = intro.get()) {
    // The cards come in, the times count up and the awards land on the total.
    auto rectOf = [](SceneObject* o) {
      return o ? Ref<UiRect>(o->GetComponent<UiRect>()) : Ref<UiRect>();
    };
    in->rewardsView = rewardsView;
    // The list outlives one filling, so without this a second Init would add the cards again
    // beside the old ones.
    in->participants.clear();
    RaceResultIntro::Participant player;
    player.card = rectOf(playerCard.get());
    player.timeDifference = rectOf(recordBadge.get());
    // Without a time there is nothing to count up to, and the setter would overwrite the
    // not-finished text with a figure.
    player.hasCountableTime = playerTimeValue_ > 0;
    player.raceTime = playerTimeValue_;
    player.winner = playerStats && playerStats->Winner;
    player.setDisplayedTime = [this](float t) { SetLabel(playerTime, FormatTime(t)); };
    in->participants.push_back(std::move(player));
    if (opponentStats) {
      RaceResultIntro::Participant opponent;
      opponent.card = rectOf(opponentCard.get());
      // The raw time is passed on below even for an opponent that did not finish, so this flag is
      // what tells the intro to leave the label as it is.
      opponent.hasCountableTime = opponentStats->Time > 0 && !opponentStats->DNF;
      opponent.raceTime = opponentStats->Time;
      opponent.winner = playerStats && !playerStats->Winner;
      opponent.setDisplayedTime = [this](float t) { SetLabel(opponentTime, FormatTime(t)); };
      in->participants.push_back(std::move(opponent));
    }
    in->Play();
  }
}

void RaceResultScreen::AddRewardRow(const std::string& name, const std::string& amount, bool cost) {
  SceneObject* list = rewardsList.get();
  // A layout without the list, or a build without the row template, loses the extra rows but still
  // shows the rest of the screen.
  if (!list || !Resources::Exists("race/result_reward_row.yaml")) return;
  Ptr<SceneObject> row = Resources::LoadTemplate("race/result_reward_row")->Instantiate(list);
  if (SceneObject* n = row->Find("Name")) n->GetComponent<UiText>()->SetText(name);
  if (SceneObject* a = row->Find("Amount")) {
    auto* t = a->GetComponent<UiText>();
    t->SetText(amount);
    if (cost) t->SetColor(0xFF7A80FF);
  }
}

// Runs the count-up only when there is no intro; otherwise both would write the same labels. It
// works on unscaled time, so a slowed or stopped game clock does not hold it up.
void RaceResultScreen::Update() {
  if (intro) return;
  if (countTime_ >= kCountSeconds) return;
  // The time is capped at the full length, so the last step lands on a share of exactly 1 and the
  // labels end on the true figures.
  countTime_ = std::min(kCountSeconds, countTime_ + static_cast<float>(Time::unscaledDeltaTime()));
  float share = countTime_ / kCountSeconds;
  // Ease out: fast at first, settling on the figure.
  float eased = 1 - (1 - share) * (1 - share) * (1 - share);
  shownTotal_ = static_cast<int>(std::round(total_ * eased));
  RaceRewardsView* view = rewardsView.get();
  // Once a video has been watched the total on show is no longer written from here, since the view
  // animates it to the doubled sum and the count would pull it back.
  if (view && !view->VideoOfferWatched) view->SetDisplayedTotal(shownTotal_);
  if (playerTimeValue_ > 0) SetLabel(playerTime, FormatTime(playerTimeValue_ * eased));
}

// A null picture leaves the one on the card, so either avatar can be set without touching the
// other.
void RaceResultScreen::SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent) {
  if (player) CarAssetManager::ShowThumbnail(playerAvatar.get(), player);
  if (opponent) CarAssetManager::ShowThumbnail(opponentAvatar.get(), opponent);
}

// Holds the interstitial back once VideoOfferWatched is set, so a player sees no second ad on the
// same result. Without settings or a rewards view the answer is no.
bool RaceResultScreen::IsInterstitialAvailable() const {
  RaceRewardsView* view = rewardsView.get();
  Settings* settings = CurrentSettings();
  return !(view && view->VideoOfferWatched) && settings &&
         AdsInvoker::IsInterstitialAvailable(*settings) && view && view->IsPastProgressionFunnel();
}

// Shared by the continue, tuning and lobby buttons and the back key. The flag is set before
// anything else, as an ad may still be on its way when the player presses again, and a second pass
// would send the analytics and close the screen twice.
void RaceResultScreen::OnContinue() {
  if (continued_) return;
  continued_ = true;
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (eventType_ == wire::EventType::CAREER && profile && profile->Career) {
    int stage = 0, race = 0;
    CareerPosition(*profile, playerStats_ && playerStats_->Winner, stage, race);
    RaceFunnelAnalytics::SendRaceResultsContinue(
        stage, race, static_cast<float>(std::max(0.0, Time::time() - openedAt_)));
  }
  if (eventType_ == wire::EventType::REALTIME_BET) RTBFunnelAnalytics::SendRaceResultsContinue();
  AfterInterstitial({{this, [this] { Continue(); }}});
}

// Runs the next step straight away when no interstitial is available, otherwise hands it to the ad
// call. Callers must put everything that follows into the callback, since this method returns
// before the ad is over.
void RaceResultScreen::AfterInterstitial(Callback<> next) {
  if (!IsInterstitialAvailable()) {
    next.Fire();
    return;
  }
  // Set before the ad opens, because the ad can pause the application and OnApplicationPause must
  // not report that as the player leaving.
  wasAd_ = true;
  AdsInvoker::InvokeRaceResultInterstitial(eventType_, playerStats_ && playerStats_->Winner,
                                           {{this,
                                             [this, next] {
                                               // Marks the result as having had its ad, which makes
                                               // IsInterstitialAvailable answer no from here on,
                                               // and starts the count of races between ads again
                                               // from 0. Only then does the next step run.
                                               if (RaceRewardsView* view = rewardsView.get())
                                                 view->VideoOfferWatched = true;
                                               Settings* settings = CurrentSettings();
                                               const Ptr<::Profile>& profile =
                                                   settings ? settings->Profile() : nullptr;
                                               if (profile && profile->CrossSessionData)
                                                 profile->CrossSessionData->SetRacesForAdEnded(0);
                                               next.Fire();
                                             }}},
                                           next);
}

void RaceResultScreen::Continue() {
  // The closing callback holds its own reference to the race rather than reading race_ later, and
  // checks it again once the screen has closed; a race that is gone by then is skipped.
  Ref<DragRace> race = race_;
  Callback<> close{{this, [this, race] {
                      CloseScreen({{this, [race] {
                                      if (DragRace* r = race.get()) r->ProcessAfterRace();
                                    }}});
                    }}};
  // When the reminder opens it takes over the closing step and runs it if the player declines, so
  // firing it here as well would close the screen twice.
  if (CheckAndShowVideoAdPopup(close)) return;
  close.Fire();
}

// Returns true when the reminder was shown, and the caller must then stop, because the declined
// callback carries on in its place. Returns false when there is nothing to ask, leaving the caller
// to go on by itself.
bool RaceResultScreen::CheckAndShowVideoAdPopup(Callback<> declined) {
  RaceRewardsView* view = rewardsView.get();
  if (!view || !view->ShouldCheckForVideoAdDoubleReward) return false;
  Ptr<DoubleRaceRewardAdManager> reminder =
      DependencyInjector::Resolve<DoubleRaceRewardAdManager>();
  if (!reminder ||
      !reminder->CheckAndShowVideoAdDoubleRewardPopup(
          eventType_, view->Funds(), {{this, [this] { OnShowVideoAd(); }}}, std::move(declined)))
    return false;
  // Cleared only once the reminder is really open, so the next press on a way out is not met by
  // the same question.
  view->ShouldCheckForVideoAdDoubleReward = false;
  // The player stays on the screen until the reminder is answered.
  continued_ = false;
  return true;
}

// The button's own entry, which reports the press and then starts the video. The reminder goes
// straight to OnShowVideoAd, so this event counts only presses on the button.
void RaceResultScreen::OnAdButton() {
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (profile && profile->Id() > 0 && profile->Career) {
    RaceFunnelAnalytics::SendAdDoubleRewardOpened(profile->Career->CurrentStageNr() + 1,
                                                  profile->Career->CurrentRaceNr());
  }
  OnShowVideoAd();
}

void RaceResultScreen::OnShowVideoAd() {
  wasAd_ = true;
  // A player who takes the video needs no reminder about it, and the count of skipped offers
  // starts again from 0.
  if (RaceRewardsView* view = rewardsView.get()) view->ShouldCheckForVideoAdDoubleReward = false;
  if (auto reminder = DependencyInjector::Resolve<DoubleRaceRewardAdManager>())
    reminder->SetDoubleRaceRewardSkippedCounter(0);
  AdsInvokerConfig config;
  config.Type = wire::VideoOfferType::FREE_MANAGER_USE;
  config.EventType = eventType_;
  // Without a current car the id keeps the config's own default.
  if (Ptr<PlayerCar> car = CurrentCar()) config.CarId = car->Id();
  config.VideoOffersManager = DependencyInjector::Resolve<VideoOffersManager>().get();
  config.OnSuccess = {{this, [this](const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
                         OnVideoOfferSuccess(response);
                       }}};
  AdsInvoker::InvokeRewardAd(std::move(config));
}

void RaceResultScreen::OnVideoOfferSuccess(
    const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
  RaceRewardsView* view = rewardsView.get();
  if (!view) return;
  // The flag is set before the new total is animated, so Update no longer writes its count over
  // it. The offer button goes too, as the reward is given once.
  view->VideoOfferWatched = true;
  SetShown(view->videoAdGo, false);
  // Each part of the answer may be missing; the offer still counts as watched, but the total then
  // stays as it was.
  if (response && response->Award() && response->Award()->CollectedPrize())
    view->UpdateTotalFundsByAnimation(response->Award()->CollectedPrize()->Funds());
}

void RaceResultScreen::OnAwake() {
  Bind(continueButton, "buttonContinue", this, &RaceResultScreen::OnContinue);
  Bind(tuningButton, "buttonTuning", this, &RaceResultScreen::OnContinue);
  Bind(upgradeButton, "buttonLabelUpgrade", this, &RaceResultScreen::Upgrade);
  Bind(likeButton, nullptr, this, &RaceResultScreen::OnLikePressed);
  Bind(moreInfoButton, "buttonMoreInfo", this, &RaceResultScreen::OpenMoreInfo);
  Bind(adButton, "buttonDoubleReward", this, &RaceResultScreen::OnAdButton);
  Bind(lobbyButton, "buttonLobby", this, &RaceResultScreen::OnContinue);
  Bind(rtmNewSearchBtn, "buttonNewSearch", this, &RaceResultScreen::OnRestartRTM);
  Bind(rtmBriefingBtn, "buttonRtmBriefing", this, nullptr);
  Bind(repairBtn, "buttonRepairEngine", this, &RaceResultScreen::OnRepairBtn);
  // Wired by hand instead of through Bind, because it runs a callback that EnableRestartButton
  // stores. The callback is read at the press, so it may be set after the screen has awoken.
  if (SceneObject* b = restartButton.get()) {
    if (auto* styled = b->GetComponent<UiStyled>()) styled->SetText(Localize("buttonRestart"));
    if (auto* button = b->GetComponent<UiButton>()) {
      button->clicked += {this, [this] {
                            if (continued_) return;
                            continued_ = true;
                            restartAction_.Fire();
                          }};
    }
  }
}

// Works before or after Init: the buttons are switched here, and SetUpCommon also keeps the
// continue button hidden while a restart action is stored.
void RaceResultScreen::EnableRestartButton(Callback<> action) {
  restartAction_ = std::move(action);
  SetShown(continueButton, false);
  SetShown(restartButton, true);
}

void RaceResultScreen::EnableTuningButton() {
  SetShown(tuningButton, true);
}

// A pure rule on its arguments, so it can be checked without a screen. The underground tutorial
// matters only for underground challenges, while the upgrade tutorial is required for all events
// that offer the button.
bool RaceResultScreen::UpgradeButtonShown(wire::EventType eventType, bool upgradeTutorialCompleted,
                                          bool undergroundTutorialCompleted, bool engineBlown,
                                          bool engineStalled) {
  if (eventType == wire::EventType::TRAINING || eventType == wire::EventType::DRIVERS_BATTLE)
    return false;
  if (!upgradeTutorialCompleted) return false;
  if (eventType == wire::EventType::UNDERGROUND_CHALLENGE && !undergroundTutorialCompleted)
    return false;
  return !engineBlown && !engineStalled;
}

void RaceResultScreen::SetUpUpgradeButton(wire::EventType eventType,
                                          const FullPlayerStatistics* playerStats) {
  Ptr<TutorialsManager> tutorials = DependencyInjector::Resolve<TutorialsManager>();
  // Without a tutorials manager both count as not completed, so the button stays hidden.
  const bool upgrades =
      tutorials && tutorials->IsTutorialCompleted(wire::TutorialType::UPGRADE_CAR);
  const bool underground =
      tutorials && tutorials->IsTutorialCompleted(wire::TutorialType::UNDERGROUND_TOURNAMENT);
  SetShown(upgradeButton, UpgradeButtonShown(eventType, upgrades, underground,
                                             playerStats && playerStats->EngineBlown,
                                             playerStats && playerStats->EngineStalled));
}

// Starts the like afresh for a new opponent. The opponent's car id is known only in a two-car race
// with a stored opponent game; otherwise it stays 0.
void RaceResultScreen::SetUpLikeButton(const FullStatistics* opponentStats) {
  SetLabel(likeCount, "");
  liked_ = false;
  likedPlayerId_ = opponentStats ? opponentStats->PlayerId : 0;
  likedPlayerCarId_ = 0;
  if (auto* race = dynamic_cast<TwoCarRace*>(race_.get())) {
    const auto& game = race->OpponentGame;
    if (game && game->OpponentCar()) likedPlayerCarId_ = game->OpponentCar()->PlayerCarId();
  }
  const Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const int64_t own = settings && settings->Profile() ? settings->Profile()->Id() : 0;
  // An opponent without a player id cannot be liked, and players meeting their own run do not get
  // the button.
  SetShown(likeButton, likedPlayerId_ > 0 && likedPlayerId_ != own);
}

void RaceResultScreen::OnLikePressed() {
  if (liked_) return;
  Ptr<ShortProfileManager> profiles = DependencyInjector::Resolve<ShortProfileManager>();
  if (!profiles) return;
  // Set before the request goes out, so a second press while the answer is pending sends nothing.
  // A failure hides the button rather than clearing the flag.
  liked_ = true;
  profiles->LikeOppponentCar(
      likedPlayerCarId_, likedPlayerId_,
      {{this, [this](int32_t count) { SetLabel(likeCount, std::to_string(count)); }}},
      {{this, [this](Failure) { SetShown(likeButton, false); }}});
}

void RaceResultScreen::OpenMoreInfo() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  auto* popup = ui ? ui->Open<TemporaryRaceResultScreenController>() : nullptr;
  // Passes the same booster and record settings that Init was given, so the details can judge the
  // record on the same terms.
  if (popup) popup->Init(playerStats_.get(), opponentStats_.get(), carBoosters_, checkRecord_);
}

// Leaves for the garage in the order interstitial, reminder, garage. The garage step is also the
// reminder's declined callback, so a player who turns the video down still gets there.
void RaceResultScreen::Upgrade() {
  if (continued_) return;
  continued_ = true;
  Callback<> openGarage{{this, [] {
                           // TODO(UpgradeCategoriesScreen): the garage opens on the upgrade
                           // categories.
                           if (Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>())
                             ui->LoadScene(SceneName::Garage);
                         }}};
  // TODO(DriftOfferScreen): after drift races, the drift car offer first when one is due.
  Callback<> openUpgrade{{this, [this, openGarage] {
                            if (!CheckAndShowVideoAdPopup(openGarage)) openGarage.Fire();
                          }}};
  AfterInterstitial(openUpgrade);
}

void RaceResultScreen::OnApplicationPause(bool paused) {
  // Coming back clears the ad flag, so the next pause counts as the player's own. For one ad the
  // order is: flag set, pause ignored, flag cleared on return.
  if (!paused) {
    wasAd_ = false;
    return;
  }
  if (wasAd_) return;
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Career) return;
  RaceFunnelAnalytics::SendApplicationFocusLost(
      profile->Career->CurrentStageNr() + 1, profile->Career->CurrentRaceNr(),
      static_cast<float>(std::max(0.0, Time::time() - openedAt_)));
}

void RaceResultScreen::OnBackPressed() {
  OnContinue();
}

bool RaceResultScreen::IsRealtime(wire::EventType eventType) {
  return eventType == wire::EventType::DRIFT_REALTIME || eventType == wire::EventType::REALTIME_BET;
}

// Gives the stage and race just run, counted from 1, though the career may already have moved on.
// After a loss it has not: stage 1, race 4 in its zero-based count becomes stage 2, race 5. After
// a win its race number has gone up by one and so already is the number wanted.
void RaceResultScreen::CareerPosition(const ::Profile& profile, bool won, int& stage, int& race) {
  const Ptr<wire::Career>& career = profile.Career;
  stage = career ? career->CurrentStageNr() + 1 : 0;
  race = career ? career->CurrentRaceNr() : 0;
  if (!won) {
    ++race;
    return;
  }
  // A win that completed a stage leaves the career at the next stage's first race.
  const Ptr<wire::CareerStageInfo> previous =
      profile.Session ? profile.Session->CareerPrevStage : nullptr;
  // Winning the last race of stage 2, which has 10 races, leaves the career at zero-based stage 2,
  // race 0. That was read as stage 3, race 0, and is turned back here into stage 2, race 10.
  // Without the previous stage's races the numbers stay as read.
  if (race == 0 && previous && previous->Races()) {
    race = previous->Races()->Count();
    --stage;
  }
}

void RaceResultScreen::SetUpCommon(bool hasContinueButton) {
  SetShown(upgradeButton, eventType_ != wire::EventType::TRAINING);
  // A restart button, when a tuning race gave one, stands in for the continue button.
  SetShown(continueButton, hasContinueButton && !restartAction_);
  SetShown(rtmNewSearchBtn, false);
  SetShown(rtmBriefingBtn, false);
  SetShown(lobbyButton, false);
  SetShown(repairBtn, false);
  if (UiText* cost = rtmBetNewSearchCost.get()) cost->GameObject()->SetActive(false);
}

void RaceResultScreen::SetUpRealtime(const FullPlayerStatistics* playerStats) {
  // The fee is optional: without one the cost label is hidden and the search counts as costing 0.
  const Ptr<wire::RealtimeBet>& fee = playerStats ? playerStats->RtmBetEntryFee : nullptr;
  if (UiText* cost = rtmBetNewSearchCost.get()) {
    cost->GameObject()->SetActive(fee != nullptr);
    if (fee) SdfTextExtensions::ParseBet(*cost, fee);
  }
  SetShown(upgradeButton, false);
  SetShown(continueButton, false);
  SetShown(lobbyButton, true);
  UpdateRtmButtons();
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const int32_t funds = profile && profile->Thrift() ? profile->Thrift()->Funds() : 0;
  // The search button is greyed out, not hidden, when the funds fall short: 500 in hand against a
  // fee of 1000 disables it, exactly 1000 keeps it usable.
  if (SceneObject* b = rtmNewSearchBtn.get()) {
    if (auto* button = b->GetComponent<UiButton>())
      button->SetInteractable(funds >= (fee ? fee->Cash() : 0));
  }
}

// Shows one of three buttons: the briefing once the league is completed, else the repair while the
// engine is blown, else the new search. The car is looked up anew on each call, so the repair
// screen can call this again and turn repair back into search.
void RaceResultScreen::UpdateRtmButtons() {
  Ptr<PlayerCar> car = CurrentCar();
  const bool blown = car && car->EngineBlown();
  const bool done = playerStats_ && playerStats_->HasCompletedRTMLeague;
  SetShown(rtmNewSearchBtn, !blown && !done);
  SetShown(rtmBriefingBtn, done);
  SetShown(repairBtn, blown && !done);
}

void RaceResultScreen::OnRestartRTM() {
  if (continued_) return;
  continued_ = true;
  // Here the reminder comes before the interstitial, unlike in OnContinue. A player who declines
  // it restarts directly, without an interstitial in between.
  if (CheckAndShowVideoAdPopup({{this, [this] { RestartRTM(); }}})) return;
  AfterInterstitial({{this, [this] { RestartRTM(); }}});
}

void RaceResultScreen::RestartRTM() {
  // Drift and drag searches run under separate managers. The finished league is passed along to
  // either, and without the manager nothing happens.
  const bool drift = eventType_ == wire::EventType::DRIFT_REALTIME;
  const bool completed = playerStats_ && playerStats_->HasCompletedRTMLeague;
  // TODO(OfferCarScreen): a drift race offers the car's drift suspension upgrade first when one
  // is due and not yet shown (InitCarSuspensionUpgradeOffer), and restarts once it is done.
  if (drift) {
    if (auto m = DependencyInjector::Resolve<DriftRealtimeGameManager>())
      m->RestartRtmRace(true, completed);
  } else if (auto m = DependencyInjector::Resolve<DragRealtimeGameManager>()) {
    m->RestartRtmRace(false, completed);
  }
}

void RaceResultScreen::OnRepairBtn() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  auto* repair = ui ? ui->Open<RepairChoiceScreen>() : nullptr;
  if (!repair) return;
  Ptr<PlayerCar> car = CurrentCar();
  Callback<> update{{this, [this] { UpdateRtmButtons(); }}};
  // Both callbacks are the same refresh, so the buttons are brought up to date whichever of them
  // the repair screen fires. Without a current car no id is passed, rather than a made-up one.
  repair->Init(update, update, car ? std::optional<int64_t>(car->Id()) : std::nullopt);
}

// The first case that fits wins: a record in a won race with a working engine, then a blown
// engine, then a stall, then the gap of a lost race. A record set in a lost race is not announced;
// the badge shows the gap instead.
void RaceResultScreen::SetUpPlayerBadge(const FullPlayerStatistics& playerStats,
                                        const FullStatistics* opponent, bool record,
                                        float recordDifference) {
  std::string text;
  bool gain = false;
  if (record && playerStats.Winner && !playerStats.EngineBlown && !playerStats.EngineStalled) {
    text = Localize("labelNewRecord") + Format(" -{0:0.000}", recordDifference);
    gain = true;
  } else if (playerStats.EngineBlown) {
    text = Localize("labelSRMEngineBlown");
  } else if (playerStats.EngineStalled) {
    text = Localize("labelSRMStalled");
  } else if (!playerStats.Winner && opponent && opponent->Time > 0 && playerStats.Time > 0) {
    // What the loser's run lacked.
    text = "+" + LocalizationExtensions::ToLocalizedSec(
                     std::fabs(playerStats.Time - opponent->Time), 3, true);
    std::erase(text, ' ');
  }
  if (SceneObject* r = recordBadge.get()) {
    // An empty text hides the whole badge, as after a win without a record, so the loss colours
    // set below are not seen then.
    r->SetActive(!text.empty());
    if (auto* plate = r->GetComponent<UiPlate>())
      plate->SetFill(gain ? kRecordGround : kLossGround);
  }
  SetLabel(recordText, text);
  if (UiText* t = recordText.get()) t->SetColor(gain ? kGainText : kLossText);
}

bool RaceResultScreen::OpponentWon(const FullPlayerStatistics* player,
                                   const FullStatistics* opponent) {
  // A draw marks no opponent as winner. Without the player's statistics an opponent that is
  // present counts as having won.
  return opponent && !(player && (player->Winner || player->Draw));
}
