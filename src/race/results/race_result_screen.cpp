/*
 * Fills and runs the screen shown after a drag race. Init stores the race's statistics, fills the
 * cards and awards, picks the buttons for the event type, then starts the count-up that Update
 * follows each frame. The ways on share the flag continued_, so the first press wins until Init or
 * the double-reward reminder clears it. Leaving can pass through an interstitial and that
 * reminder, each handing control on through callbacks. While the total counts, the top bar is held
 * on the wallet from before the awards, and walletHeld_ records whether this screen still owes its
 * release.
 */
#include "race/results/race_result_screen.h"
#include "social/tickers/tickers_manager.h"

#include "ads/ads_race_result.h"
#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "drift/drift_manager.h"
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
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "net/client.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/modes/drag_race.h"
#include "race/modes/two_car_race.h"
#include "race/results/race_result_intro.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards.h"
#include "race/results/race_rewards_view.h"
#include "race/results/race_statistics.h"
#include "race/results/result_buttons.h"
#include "race/results/result_screen_maintenance_controller.h"
#include "race/results/temporary_race_result_screen_controller.h"
#include "race/screens/repair_choice_screen.h"
#include "realtime/realtime_game_manager.h"
#include "rewards/gifts/double_race_reward_ad_manager.h"
#include "services/analytics/funnel_analytics.h"
#include "services/video_offers_manager.h"
#include "shop/offers/career_offer_screen.h"
#include "shop/offers/offer_car_screen.h"
#include "social/short_profile_manager.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/sdf_text_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/ui_extensions.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/Career.h"
#include "wire/CareerStageInfo.h"
#include "wire/InventoryItem.h"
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

REFLECT(RaceResultScreen, ScreenController, FIELD(raceResultPlayersView), FIELD(rewardsList),
        FIELD(continueButton), FIELD(totalText), FIELD(rewardsView), FIELD(intro),
        FIELD(maintenancesRoot), FIELD(moneyMaintenanceCount), FIELD(restartButton),
        FIELD(tuningButton), FIELD(upgradeButton), FIELD(moreInfoButton), FIELD(adButton),
        FIELD(rtmNewSearchBtn), FIELD(rtmBriefingBtn), FIELD(lobbyButton), FIELD(repairBtn),
        FIELD(rtmBetNewSearchCost), FIELD(cardsArea), METHOD(OnContinue), METHOD(Upgrade),
        METHOD(OnShowVideoAd), METHOD(OnAdButton), METHOD(OnRestart), METHOD(OnTuning),
        METHOD(OnRestartRTM), METHOD(OnRepairBtn), METHOD(OnMaintenanceBtn));
template const TypeInfo& ScreenType<RaceResultScreen>();

namespace {

// The count-up of the time and the total, seconds.
constexpr float kCountSeconds = 0.7f;

void SetLabel(const Ref<UiText>& t, const std::string& text) {
  if (UiText* u = t.get()) u->SetText(text);
}

// The button must be set, since it is dereferenced without a check; one without a UiStyled
// component keeps the caption it has.
void SetCaption(const Ref<SceneObject>& button, const char* key) {
  if (auto* styled = button->GetComponent<UiStyled>()) styled->SetText(Localize(key));
}

// An unset reference is skipped, so a template may leave such an object out.
void SetShown(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

Settings* CurrentSettings() {
  return DependencyInjector::Resolve<Settings>().get();
}

// Null when the settings, the profile or its car list is missing, or when the list is empty, so
// CurrentCar() of the list is asked only when it holds a car. Callers have to expect null.
Ptr<PlayerCar> CurrentCar() {
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars && profile->PlayerCars->Count() > 0
             ? profile->PlayerCars->CurrentCar()
             : nullptr;
}

}  // namespace

// Either statistics and the maintenance may be null. The order matters: the members come first
// because the setup steps below read eventType_ and playerStats_, the prizes come before total_ is
// read, and the selection, wallet hold and entrance come last because they depend on the finished
// buttons, total and cards.
void RaceResultScreen::Init(DragRace* race, FullPlayerStatistics* playerStats,
                            FullStatistics* opponentStats, wire::EventType eventType,
                            bool carBoosters, bool finished, bool shouldCheckRecord,
                            bool hasContinueButton, const MaintenanceCalculator* maintenance) {
  race_ = race;
  playerStats_ = playerStats;
  opponentStats_ = opponentStats;
  carBoosters_ = carBoosters;
  checkRecord_ = shouldCheckRecord;
  eventType_ = eventType;
  wasAd_ = false;
  openedAt_ = Time::time();
  // Arms the ways on again, as a screen filled a second time may still carry the press that left
  // it.
  continued_ = false;
  // An entrance still playing from an earlier fill settles now, on the figures it counted:
  // settled later, it would write them over the cards filled below.
  if (RaceResultIntro* in = intro.get()) in->Finish();
  // The awards decide again whether the video stays on offer.
  SetShown(rewardsView->videoAdGo,
           eventType != wire::EventType::TRAINING && !(playerStats && playerStats->EngineStalled));
  // Not final: a race without any awards hides this button again further down, training excepted.
  SetShown(moreInfoButton, playerStats != nullptr);
  raceResultPlayersView->Init(playerStats, opponentStats, eventType, carBoosters, finished,
                              shouldCheckRecord);
  openedAt_ = Time::time();
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (eventType == wire::EventType::REALTIME_BET) RTBFunnelAnalytics::SendResultsOpened();
  if (eventType == wire::EventType::CAREER && profile && profile->Career) {
    int stage = 0, race = 0;
    CareerPosition(*profile, playerStats && playerStats->Winner, stage, race);
    // The position is worked out from the career as it stands now, after the race, which is why
    // the result of the race goes into CareerPosition as well.
    RaceFunnelAnalytics::SendRaceResultsOpened(stage, race, playerStats && playerStats->Winner);
  }
  // The repair cost comes off the awards.
  int totalMaintenance = 0;
  if (maintenance && maintenance->Maintenances) {
    totalMaintenance = maintenance->Maintenances->Get(MaintenanceCalculator::TOTAL_MAINTENANCE_KEY);
  }
  // A cost of zero hides the whole row; its label then keeps its old text unseen.
  maintenancesRoot->SetActive(totalMaintenance > 0);
  if (totalMaintenance > 0) {
    SetLabel(moneyMaintenanceCount,
             std::string("- ") + UiFormat::CASH_ICON_SDF + std::to_string(totalMaintenance));
  }
  total_ = 0;
  RaceRewardsView* view = rewardsView.get();
  if (view) {
    view->Init(DependencyInjector::Resolve<Settings>().get(), eventType);
    // A screen filled again shows its panel again.
    if (SceneObject* panel = view->rewardsPanel.get()) panel->SetActive(true);
    // The cost is recorded negated, so 350 goes in as -350 against the maintenance row. A free
    // race records zero, which replaces nothing visible because the row is hidden.
    view->RecordRowCash(maintenancesRoot.get(), -totalMaintenance);
  }
  if (IsRealtime(eventType)) {
    if (view) view->InitRTMInfo(playerStats ? playerStats->Awards : nullptr);
    SetUpRealtime(playerStats);
  } else {
    if (view) view->DisableRTMInfo();
    SetUpCommon(hasContinueButton);
  }
  if (view) {
    // AwardResult takes precedence; the older Awards are used for prizes only when it is absent,
    // and the overflow tickers belong to that second path. With neither, the panel is switched
    // off.
    if (playerStats && playerStats->AwardResult) {
      view->SetPrizes(*playerStats, finished, totalMaintenance);
    } else if (playerStats && playerStats->Awards) {
      view->SetDeprecatedPrizes(*playerStats, finished, totalMaintenance);
      RaceRewardsView::ShowOverflowTickers(*playerStats->Awards);
    } else {
      view->DisableRewardsPanel();
      // The training race keeps its way to the statistics.
      if (eventType != wire::EventType::TRAINING) SetShown(moreInfoButton, false);
    }
    // Read after the prizes are set, since the view works the total out from them. The panel's
    // state is read here too, because DisableRewardsPanel may just have changed it and the cards
    // are placed by it.
    total_ = view->TotalFunds();
    SceneObject* panel = view->rewardsPanel.get();
    PlaceCards(panel && panel->ActiveSelf());
  }
  // Has the last word on the upgrade button: it overwrites the state that SetUpCommon or
  // SetUpRealtime gave it, so it has to run after both.
  SetUpUpgradeButton(eventType, playerStats);
  // Items, boosters and coupons follow the cash rows; the items won share one row, so that a
  // race paying many of them keeps the rows above the total. A stack counts its pieces.
  if (playerStats) {
    int items = 0;
    for (const RaceRewardEntry& e : playerStats->GetAllRewards()) {
      if (e.kind != RaceRewardEntry::Kind::Item) continue;
      const wire::InventoryItem* item = e.item ? e.item->InventoryItem.get() : nullptr;
      // A stack of 5 and a single item add up to 5 + 1, shown as "+6". An entry without an
      // inventory item, or with an amount of 0 or 1, counts as one piece.
      items += item && item->Amount() > 1 ? item->Amount() : 1;
    }
    if (items > 0) AddRewardRow(Localize("labelItem"), Format("+{0}", items), false);
    // A second pass, so the shared item row stands above these whatever order the rewards came in.
    // Items are skipped here because they are already counted.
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
  shownTotal_ = 0;
  countTime_ = 0;
  // Starts the visible total at zero, so the full sum set with the prizes does not show before the
  // count begins.
  if (view && view->IsRewardsPanelVisible()) view->SetDisplayedTotal(0);
  // Needed again after SetUpRealtime, whose own choice was made before the entry fee decided
  // whether the new search can be used.
  ChooseWayOn();
  HoldWalletForTheCount();
  PlayIntro();
}

// Depends on total_ and on the panel being visible, so it runs after the prizes are set. A race
// that is not a TwoCarRace, or one that kept no earlier wallet, leaves the bar alone.
void RaceResultScreen::HoldWalletForTheCount() {
  auto* race = dynamic_cast<TwoCarRace*>(race_.get());
  const auto before = race ? race->WalletBeforeEnd() : std::nullopt;
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  UIManager* ui = DependencyInjector::Has<UIManager>()
                      ? DependencyInjector::Resolve<UIManager>().get()
                      : nullptr;
  TopPanel* bar = ui ? ui->GetTopPanel() : nullptr;
  RaceRewardsView* view = rewardsView.get();
  walletHeld_ = false;
  // Only a total that counts up holds the wallet; without one the bar shows the profile's.
  if (!before || !profile || !bar || !view || !view->IsRewardsPanelVisible() || total_ == 0) return;
  // Equal amounts in both currencies leave nothing to count up, so no hold is taken.
  if (before->first == profile->Funds() && before->second == profile->PremiumFunds()) return;
  // The screen passes itself as the holder and must pass the same pointer when it counts the
  // wallet up or releases it.
  bar->HoldWallet(this, before->first, before->second);
  walletHeld_ = true;
}

// Update calls this on many frames after the count has ended. Clearing the flag before anything
// else makes the first call the one that acts, and also leaves OnHide nothing to release.
void RaceResultScreen::CountWalletUpAfterTheTotal() {
  if (!walletHeld_) return;
  walletHeld_ = false;
  UIManager* ui = DependencyInjector::Has<UIManager>()
                      ? DependencyInjector::Resolve<UIManager>().get()
                      : nullptr;
  if (TopPanel* bar = ui ? ui->GetTopPanel() : nullptr) bar->CountHeldWalletUp(this);
}

void RaceResultScreen::OnHide() {
  // Leaving before the total has landed shows the wallet as it is.
  if (!walletHeld_) return;
  walletHeld_ = false;
  UIManager* ui = DependencyInjector::Has<UIManager>()
                      ? DependencyInjector::Resolve<UIManager>().get()
                      : nullptr;
  if (TopPanel* bar = ui ? ui->GetTopPanel() : nullptr) bar->ReleaseWallet(this);
}

// The list is in order of preference: the first button that is active and can be used becomes the
// selection. With continue hidden and restart shown, restart is chosen. If none qualifies,
// SelectedItem stays as it was.
void RaceResultScreen::ChooseWayOn() {
  // Return and the pad's A start from the button that leads on, whichever the race shows.
  for (const Ref<SceneObject>* b : {&continueButton, &restartButton, &rtmNewSearchBtn,
                                    &rtmBriefingBtn, &repairBtn, &lobbyButton, &tuningButton}) {
    SceneObject* o = b->get();
    auto* control = o && o->ActiveSelf() ? o->GetComponent<UiSelectable>() : nullptr;
    // A search the player cannot pay for is passed over.
    if (!control || !control->Interactable()) continue;
    SelectedItem = o;
    // Before the screen is shown only SelectedItem is recorded; the live selection is moved once
    // the screen is up.
    if (Shown()) UpdateGamepadSelected(control);
    return;
  }
}

void RaceResultScreen::PlaceCards(bool besideAwards) {
  UiRect* area = cardsArea.get();
  if (!area) return;
  // The template's place is saved once, before the first move. Saving it on a later fill could
  // record the centred position, and the cards would never return beside the awards.
  if (!cardsRest_) cardsRest_ = std::pair{area->anchor, area->pos};
  if (besideAwards) {
    area->SetAnchor(cardsRest_->first);
    area->SetPos(cardsRest_->second);
  } else {
    // A race that pays nothing hides the awards; the cards then stand in the middle instead
    // of leaving the right half of the screen empty.
    area->SetAnchor(Anchor::top);
    // Only the horizontal offset is dropped; cards resting at (300, -40) move to (0, -40) and so
    // keep their height.
    area->SetPos({0, cardsRest_->second.y});
  }
}

void RaceResultScreen::PlayIntro() {
  RaceResultIntro* in = intro.get();
  RaceResultPlayersView* players = raceResultPlayersView.get();
  if (!in) return;
  // The cards come in, the times count up and the awards land on the total. A screen filled
  // again while it still played has settled its cards in Init.
  in->rewardsView = rewardsView;
  // The participants are added anew on every fill; without clearing, a refilled screen would
  // animate the same cards twice.
  in->participants.clear();
  if (players) {
    in->AddParticipant(players->playerResultInfo.get());
    in->AddParticipant(players->opponentResultInfo.get());
  }
  in->Play();
}

void RaceResultScreen::AddRewardRow(const std::string& name, const std::string& amount, bool cost) {
  SceneObject* list = rewardsList.get();
  // The existence check takes the file name with its extension, while LoadTemplate takes it
  // without. If the list or the template is missing, the row is left out and the rest of the
  // screen still fills.
  if (!list || !Resources::Exists("race/result_reward_row.yaml")) return;
  Ptr<SceneObject> row = Resources::LoadTemplate("race/result_reward_row")->Instantiate(list);
  if (SceneObject* n = row->Find("Name")) n->GetComponent<UiText>()->SetText(name);
  if (SceneObject* a = row->Find("Amount")) {
    auto* t = a->GetComponent<UiText>();
    t->SetText(amount);
    if (cost) t->SetColor(0xFF7A80FF);
  }
}

// With an intro, that component does the counting and this method just waits for it to end before
// letting the wallet go. Without one, the count-up of the total and the player's time is done
// here.
void RaceResultScreen::Update() {
  if (RaceResultIntro* in = intro.get()) {
    // A pending entrance has to count as playing: otherwise the wallet would count up in the gap
    // before the entrance starts, ahead of the total.
    if (walletHeld_ && !in->IsPlaying() && !in->PlayPending()) CountWalletUpAfterTheTotal();
    return;
  }
  if (countTime_ >= kCountSeconds) {
    CountWalletUpAfterTheTotal();
    return;
  }
  // Unscaled time keeps the count at its pace when game time is slowed or stopped. The clamp makes
  // the last step land exactly on kCountSeconds, so the share is 1, the figures are exact, and the
  // next frame takes the finished branch above.
  countTime_ = std::min(kCountSeconds, countTime_ + static_cast<float>(Time::unscaledDeltaTime()));
  float share = countTime_ / kCountSeconds;
  // Ease out: fast at first, settling on the figure.
  float eased = 1 - (1 - share) * (1 - share) * (1 - share);
  // With a total of 1000, halfway at 0.35 s the share is 0.5, eased is 1 - 0.125 = 0.875, and the
  // screen shows 875.
  shownTotal_ = static_cast<int>(std::round(total_ * eased));
  RaceRewardsView* view = rewardsView.get();
  // Once VideoOfferWatched is set the view animates its own total, and writing the count here
  // would overwrite it.
  if (view && !view->VideoOfferWatched) view->SetDisplayedTotal(shownTotal_);
  RaceResultPlayersView* players = raceResultPlayersView.get();
  RaceResultPlayerInfo* card = players ? players->playerResultInfo.get() : nullptr;
  if (card && card->HasCountableTime()) card->SetDisplayedTime(card->raceTime * eased);
}

void RaceResultScreen::SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent) {
  raceResultPlayersView->SetAvatars(player, opponent);
}

// False without settings or a rewards view. VideoOfferWatched also rules it out, and since
// AfterInterstitial sets that flag itself, a screen that has had its ad does not ask for another.
bool RaceResultScreen::IsInterstitialAvailable() const {
  RaceRewardsView* view = rewardsView.get();
  Settings* settings = CurrentSettings();
  return !(view && view->VideoOfferWatched) && settings &&
         AdsInvoker::IsInterstitialAvailable(*settings) && view && view->IsPastProgressionFunnel();
}

// The funnel events go out before the interstitial, so the reported time on screen does not
// include the ad. The flag is set first, which keeps a double press from reporting or leaving
// twice.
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
  if (eventType_ == wire::EventType::REALTIME_BET) RTBFunnelAnalytics::SendResultsContinue();
  AfterInterstitial({{this, [this] { Continue(); }}});
}

void RaceResultScreen::AfterInterstitial(Callback<> next) {
  if (!IsInterstitialAvailable()) {
    next.Fire();
    return;
  }
  // Set before the ad starts, so that the pause it may cause is not reported as the player leaving
  // the game.
  wasAd_ = true;
  AdsInvoker::InvokeRaceResultInterstitial(eventType_, playerStats_ && playerStats_->Winner,
                                           {{this,
                                             [this, next] {
                                               // Marks the offer as used up for this screen, which
                                               // blocks a second interstitial, and the profile's
                                               // count of races towards the next ad starts again
                                               // from 0. The other callback runs next without
                                               // either change.
                                               rewardsView->VideoOfferWatched = true;
                                               Settings* settings = CurrentSettings();
                                               const Ptr<::Profile>& profile =
                                                   settings ? settings->Profile() : nullptr;
                                               if (profile && profile->CrossSessionData)
                                                 profile->CrossSessionData->SetRacesForAdEnded(0);
                                               next.Fire();
                                             }}},
                                           next);
}

// The race is captured by itself, so the callback that runs after closing does not have to read it
// from the screen. ProcessAfterRace waits for the close to finish and is skipped if the race is
// gone by then.
void RaceResultScreen::Continue() {
  Ref<DragRace> race = race_;
  Callback<> close{{this, [this, race] {
                      CloseScreen({{this, [race] {
                                      if (DragRace* r = race.get()) r->ProcessAfterRace();
                                    }}});
                    }}};
  // The same callback serves both ways: handed over as the answer to declining the reminder, or
  // fired at once when no reminder opens.
  if (CheckAndShowVideoAdPopup(close)) return;
  close.Fire();
}

// On true the caller must stop, because going on is now up to the reminder. On false `declined`
// has not been taken up by a reminder and the caller carries on itself.
bool RaceResultScreen::CheckAndShowVideoAdPopup(Callback<> declined) {
  RaceRewardsView* view = rewardsView.get();
  if (!view || !view->ShouldCheckForVideoAdDoubleReward) return false;
  Ptr<DoubleRaceRewardAdManager> reminder =
      DependencyInjector::Resolve<DoubleRaceRewardAdManager>();
  if (!reminder ||
      !reminder->CheckAndShowVideoAdDoubleRewardPopup(
          eventType_, view->Funds(), {{this, [this] { OnShowVideoAd(); }}}, std::move(declined)))
    return false;
  // Asks once per fill. If the player accepts and then presses continue after the video, the check
  // above returns false and the screen closes directly.
  view->ShouldCheckForVideoAdDoubleReward = false;
  // The player stays on the screen until the reminder is answered.
  continued_ = false;
  return true;
}

void RaceResultScreen::OnAdButton() {
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // IsUserLoggedIn looks at the same profile and is false when there is none, so the career can be
  // read without another null check.
  if (IsUserLoggedIn() && profile->Career) {
    RaceFunnelAnalytics::SendVideoDoubleRewardOfferOpened(profile->Career->CurrentStageNr() + 1,
                                                          profile->Career->CurrentRaceNr());
  }
  OnShowVideoAd();
}

void RaceResultScreen::OnShowVideoAd() {
  wasAd_ = true;
  // Watching from the button also settles the reminder; otherwise leaving would offer the same
  // video again. The skipped counter goes back to 0 for the same reason.
  rewardsView->ShouldCheckForVideoAdDoubleReward = false;
  if (auto reminder = DependencyInjector::Resolve<DoubleRaceRewardAdManager>())
    reminder->SetDoubleRaceRewardSkippedCounter(0);
  AdsInvokerConfig config;
  config.Type = wire::VideoOfferType::FREE_MANAGER_USE;
  config.EventType = eventType_;
  // Without a current car the id keeps the config's default.
  if (Ptr<PlayerCar> car = CurrentCar()) config.CarId = car->Id();
  config.VideoOffersManager = DependencyInjector::Resolve<VideoOffersManager>().get();
  config.OnSuccess = {{this, [this](const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
                         OnVideoOfferSuccess(response);
                       }}};
  config.OnFail = {{this, [this] {
                      if (RaceRewardsView* view = rewardsView.get()) view->ReleaseWalletHold();
                    }}};
  // The wallet waits for the total to count the video's prize in.
  if (RaceRewardsView* view = rewardsView.get()) view->HoldWalletForTheVideo();
  // Runs after the hold is in place, so that either outcome finds one to end: success counts the
  // prize in or releases it, failure releases it.
  AdsInvoker::InvokeRewardAd(std::move(config));
}

void RaceResultScreen::OnVideoOfferSuccess(
    const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
  RaceRewardsView* view = rewardsView.get();
  if (!view) return;
  view->VideoOfferWatched = true;
  // Keys go on from the way on once the button they stood on has gone.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // Has to be read before the video button is hidden, while the selection can still be found on
  // it.
  const bool onTheVideo = input && adButton && input->Selected() == adButton.get();
  SetShown(view->videoAdGo, false);
  if (onTheVideo) {
    ChooseWayOn();
    // Sets the selection on the input module directly, as ChooseWayOn touches the live one only
    // while the screen is shown.
    input->SetSelected(SelectedItem.get());
  }
  // Just the prize's funds are added to the total. A response without an award or a collected
  // prize still has to end the wallet hold, or the bar would stay on the old amount.
  if (response && response->Award() && response->Award()->CollectedPrize())
    view->UpdateTotalFundsByAnimation(response->Award()->CollectedPrize()->Funds());
  else
    view->ReleaseWalletHold();
}

// The buttons call their methods from the template, but for the new search, which also answers
// while locked so that a locked search says why; their captions are the screen's.
void RaceResultScreen::OnAwake() {
  SetCaption(continueButton, "buttonContinue");
  SetCaption(tuningButton, "buttonTuning");
  SetCaption(upgradeButton, "buttonLabelUpgrade");
  SetCaption(moreInfoButton, "buttonMoreInfo");
  SetCaption(adButton, "buttonDoubleReward");
  SetCaption(lobbyButton, "buttonLobby");
  SetCaption(restartButton, "buttonRestart");
  ResultButtons::SetUp(rtmNewSearchBtn.get(), rtmBriefingBtn.get(), repairBtn.get(),
                       {{this, &RaceResultScreen::OnRestartRTM}});
}

void RaceResultScreen::OnRestart() {
  if (continued_) return;
  continued_ = true;
  restartAction_.Fire();
}

// Goes straight to Continue, so neither the funnel events nor the interstitial of OnContinue run,
// but the double-reward reminder can still come up.
void RaceResultScreen::OnTuning() {
  if (continued_) return;
  continued_ = true;
  Continue();
}

// Works before or after Init: SetUpCommon keeps the continue button hidden while an action is
// stored. The way on is chosen again because the selection may rest on the button hidden here.
void RaceResultScreen::EnableRestartButton(Callback<> action) {
  restartAction_ = std::move(action);
  SetShown(continueButton, false);
  SetShown(restartButton, true);
  ChooseWayOn();
}

void RaceResultScreen::EnableTuningButton() {
  SetShown(tuningButton, true);
}

// Takes plain values, so the rule does not depend on any service. For example, an underground
// challenge with a working engine and the upgrade tutorial done still answers false until the
// underground tutorial is done too.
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

// Without a tutorials manager both tutorials count as not completed, which hides the button.
// Missing statistics count as a sound engine.
void RaceResultScreen::SetUpUpgradeButton(wire::EventType eventType,
                                          const FullPlayerStatistics* playerStats) {
  Ptr<TutorialsManager> tutorials = DependencyInjector::Resolve<TutorialsManager>();
  const bool upgrades =
      tutorials && tutorials->IsTutorialCompleted(wire::TutorialType::UPGRADE_CAR);
  const bool underground =
      tutorials && tutorials->IsTutorialCompleted(wire::TutorialType::UNDERGROUND_TOURNAMENT);
  SetShown(upgradeButton, UpgradeButtonShown(eventType, upgrades, underground,
                                             playerStats && playerStats->EngineBlown,
                                             playerStats && playerStats->EngineStalled));
}

void RaceResultScreen::Upgrade() {
  if (continued_) return;
  continued_ = true;
  AfterInterstitial({{this, [this] { OpenUpgrade(); }}});
}

void RaceResultScreen::OpenUpgrade() {
  // True means the offer has opened and will run the callback itself; going on as well would open
  // the upgrades twice.
  if (ResultButtons::OpenDriftOfferFirst(eventType_, uiManager.get(),
                                         {{this, [this] { OpenUpgradeScreen(); }}}))
    return;
  OpenUpgradeScreen();
}

void RaceResultScreen::OpenUpgradeScreen() {
  Callback<> openGarage{{this, [] { UpgradeCategoriesScreen::LoadInGarage(); }}};
  // When the reminder opens, the garage is reached by declining it; accepting leaves the player
  // here with the buttons armed again.
  if (!CheckAndShowVideoAdPopup(openGarage)) openGarage.Fire();
}

bool RaceResultScreen::IsUserLoggedIn() {
  Settings* settings = CurrentSettings();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->Thrift() && profile->Thrift()->HasId();
}

void RaceResultScreen::OnApplicationPause(bool paused) {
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

// Takes the continue path even where the continue button is hidden, as in real-time races.
void RaceResultScreen::OnBackPressed() {
  OnContinue();
}

bool RaceResultScreen::IsRealtime(wire::EventType eventType) {
  return eventType == wire::EventType::DRIFT_REALTIME || eventType == wire::EventType::REALTIME_BET;
}

// The career counts both from zero. After a loss at indexes 2 and 3 the result is stage 3, race 4.
// After a win the race number has already moved on, so index 4 is the fourth race and needs no
// correction. Without a career, both start from 0.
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
  // If a stage of 5 races was just won and the career now stands at stage index 3, race 0, stage
  // comes in as 4 and leaves as 3, with race 5.
  if (race == 0 && previous && previous->Races()) {
    race = previous->Races()->Count();
    --stage;
  }
}

// Hides the real-time buttons explicitly, so the outcome does not depend on how the template or an
// earlier fill left them.
void RaceResultScreen::SetUpCommon(bool hasContinueButton) {
  SetShown(upgradeButton, eventType_ != wire::EventType::TRAINING);
  // A restart button, when a tuning race gave one, stands in for the continue button.
  SetShown(continueButton, hasContinueButton && !restartAction_);
  SetShown(rtmNewSearchBtn, false);
  SetShown(rtmBriefingBtn, false);
  SetShown(lobbyButton, false);
  SetShown(repairBtn, false);
  rtmBetNewSearchCost->GameObject()->SetActive(false);
}

void RaceResultScreen::SetUpRealtime(const FullPlayerStatistics* playerStats) {
  SetShown(upgradeButton, false);
  SetShown(continueButton, false);
  SetShown(lobbyButton, true);
  UpdateRtmButtons();
  // A search the player cannot pay for cannot be used; a press says why.
  newSearchLocked_ = ResultButtons::ShowNewSearchFee(
      rtmBetNewSearchCost.get(), rtmNewSearchBtn.get(),
      playerStats ? playerStats->RtmBetEntryFee : nullptr, CurrentSettings());
}

// Also runs when the repair screen reports back. The button that was selected may be hidden by
// then, so the way on is chosen again.
void RaceResultScreen::UpdateRtmButtons() {
  ResultButtons::Show(rtmNewSearchBtn.get(), rtmBriefingBtn.get(), repairBtn.get(),
                      CurrentCar().get(), playerStats_ && playerStats_->HasCompletedRTMLeague);
  ChooseWayOn();
}

void RaceResultScreen::OnRestartRTM() {
  // Comes before the continued_ check, so a refused press does not use up the one press that the
  // ways on share.
  if (ResultButtons::RefuseLockedSearch(newSearchLocked_)) return;
  if (continued_) return;
  continued_ = true;
  // Declining the reminder restarts directly, without an interstitial; the interstitial is tried
  // only when no reminder opened.
  if (CheckAndShowVideoAdPopup({{this, [this] { RestartRTM(); }}})) return;
  AfterInterstitial({{this, [this] { RestartRTM(); }}});
}

void RaceResultScreen::RestartRTM() {
  const bool drift = eventType_ == wire::EventType::DRIFT_REALTIME;
  // Read now and captured by value, so the offer's callback does not need the statistics when it
  // finally runs.
  const bool completed = playerStats_ && playerStats_->HasCompletedRTMLeague;
  if (drift) {
    auto drifts = DependencyInjector::Resolve<DriftManager>();
    // The offer delays the restart until its callback runs. If the offer screen cannot be opened,
    // control falls through to the direct restart below, so the search still begins.
    if (drifts && drifts->HasValidDriftUpgradeOfferForCurrentCar(true) && uiManager)
      if (auto* offer = uiManager->Open<OfferCarScreen>()) {
        offer->InitCarSuspensionUpgradeOffer(
            {{this, [completed] {
                if (auto m = DependencyInjector::Resolve<DriftRealtimeGameManager>())
                  m->RestartRtmRace(true, completed);
              }}});
        return;
      }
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
  // The same callback is passed twice, so whichever of the two the repair screen runs, the buttons
  // are refreshed. Without a car no id is given.
  repair->Init(update, update, car ? std::optional<int64_t>(car->Id()) : std::nullopt);
}

void RaceResultScreen::OnMaintenanceBtn() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  auto* race = dynamic_cast<TwoCarRace*>(race_.get());
  // A race of another kind has no maintenance to show, and the controller is then given null.
  if (ui) ResultScreenMaintenanceController::Open(*ui, race ? race->maintenance.get() : nullptr);
}
