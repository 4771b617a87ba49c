/*
 * Fills the two racers' result cards from the race statistics and handles the buttons beside them.
 * Init stores the statistics first, because the like button, the card order and the later button
 * handlers read the stored pointers rather than its arguments. It then sets up the player's card,
 * the opponent's card, the winner marks and the like button, and last moves one card to the front.
 * A further Init resets the like state and makes the like button pressable again.
 */
#include "race/results/race_result_players_view.h"

#include "ads/ads_race_result.h"
#include "core/injector.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_statistics.h"
#include "race/results/temporary_race_result_screen_controller.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

#include <cmath>
#include <limits>

REFLECT(RaceResultPlayersView, Component, FIELD(likeCount), FIELD(likeButton),
        OPTIONAL(playerProfileButton), OPTIONAL(opponentProfileButton), FIELD(moreInfoButton),
        FIELD(playerResultInfo), FIELD(opponentResultInfo), METHOD(OnLikePressed),
        METHOD(OpenMoreInfo), METHOD(OnPlayerProfilePressed), METHOD(OnOpponentProfilePressed));

namespace {

UiButton* ButtonOf(const Ref<SceneObject>& object) {
  SceneObject* o = object.get();
  return o ? o->GetComponent<UiButton>() : nullptr;
}

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// 0 stands for an unknown own player; an opponent that passes the id > 0 test cannot match it.
int64_t OwnPlayerId() {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  return settings && settings->Profile() ? settings->Profile()->Id() : 0;
}

// Catches zero and negative times as well as a DNF; epsilon is about 0.0000001.
bool NoValidTime(const FullStatistics& stats) {
  return stats.DNF || stats.Time <= std::numeric_limits<float>::epsilon();
}

}  // namespace

bool RaceResultPlayersView::CheckNewRecord(const FullPlayerStatistics& stats, bool carBoosters,
                                           float& difference) {
  const float best = stats.BestTime > 0                 ? stats.BestTime
                     : (stats.Time > 0 && !carBoosters) ? stats.Time
                                                        : stats.OldRecord;
  difference = stats.OldRecord - best;
  // Times are whole milliseconds held in single precision: a millisecond better can come
  // out a hair under 0.001, so a tenth of a millisecond is allowed for the rounding.
  if (difference >= 0.001f - 0.0001f) return true;
  difference = 0;
  return false;
}

void RaceResultPlayersView::Init(FullPlayerStatistics* playerStats, FullStatistics* opponentStats,
                                 wire::EventType eventType, bool carBoosters, bool finished,
                                 bool shouldCheckRecord) {
  playerStats_ = playerStats;
  opponentStats_ = opponentStats;
  eventType_ = eventType;
  carBoosters_ = carBoosters;
  shouldCheckRecord_ = shouldCheckRecord;
  // The short profiles are not offered from this screen.
  if (UiButton* b = ButtonOf(playerProfileButton)) b->SetInteractable(false);
  if (UiButton* b = ButtonOf(opponentProfileButton)) b->SetInteractable(false);

  float difference = 0;
  const bool record =
      shouldCheckRecord && playerStats && CheckNewRecord(*playerStats, carBoosters, difference);
  if (playerStats) SetUpPlayerCard(*playerStats, opponentStats, record, difference);

  // Without opponent statistics the whole card is switched off, yet SetWinner below is still
  // called on it, with false.
  opponentResultInfo->GameObject()->SetActive(opponentStats != nullptr);
  if (opponentStats) {
    opponentResultInfo->Init(eventType, *opponentStats);
    if (NoValidTime(*opponentStats))
      opponentResultInfo->HideIncorrectData(playerStats && playerStats->DNF);
  }
  // With Draw set and Winner not, neither card is marked.
  const bool won = playerStats && playerStats->Winner;
  const bool draw = playerStats && playerStats->Draw;
  playerResultInfo->SetWinner(won);
  // A run without a time (its card reads "n/a") is never marked the winner, whatever the
  // answer says of the player's loss.
  opponentResultInfo->SetWinner(opponentStats && !won && !draw && !NoValidTime(*opponentStats));

  SetUpLikeButton();
  // The race counts every run whose end it reported, finished or not; a stalled engine shows
  // its result without an end report, so that run counts here.
  if (playerStats && playerStats->EngineStalled) AdsRaceResult::IncreaseAdsProgress(won, eventType);
  MoveWinnerFirst();
}

void RaceResultPlayersView::SetUpPlayerCard(const FullPlayerStatistics& player,
                                            const FullStatistics* opponent, bool record,
                                            float recordDifference) {
  RaceResultPlayerInfo* card = playerResultInfo.get();
  if (!card) return;
  card->Init(eventType_, player);
  // The order decides which single note the card gets. A record shows only on a win without an
  // engine problem, so a record run that lost shows the time lost instead: 12.5 against 12.25
  // gives 0.25. An engine problem outranks the time lost.
  if (record && player.Winner && !player.EngineBlown && !player.EngineStalled) {
    card->SetBestTime(recordDifference);
  } else if (player.EngineBlown) {
    card->SetEngineProblem(Localize("labelSRMEngineBlown"));
  } else if (player.EngineStalled) {
    card->SetEngineProblem(Localize("labelSRMStalled"));
  } else if (!player.Winner && opponent && player.Time > 0 && opponent->Time > 0) {
    // The time lost needs both times; against a run without one there is nothing to show.
    card->SetFailTime(std::fabs(player.Time - opponent->Time));
  }
}

void RaceResultPlayersView::MoveWinnerFirst() {
  // The player's card when the player won; otherwise the opponent's, a draw included.
  const bool won = playerStats_ && playerStats_->Winner;
  RaceResultOpponentInfo* first =
      won ? static_cast<RaceResultOpponentInfo*>(playerResultInfo.get()) : opponentResultInfo.get();
  // RaceResultIntro sorts its cards by sibling index, so this also decides which card slides in
  // first when it plays them afterwards.
  if (first) first->GameObject()->SetSiblingIndex(0);
}

void RaceResultPlayersView::SetAvatars(const Ptr<Texture2D>& player,
                                       const Ptr<Texture2D>& opponent) {
  playerResultInfo->SetAvatar(player);
  opponentResultInfo->SetAvatar(opponent);
}

void RaceResultPlayersView::SetUpLikeButton() {
  likeCount->SetText("");
  liked_ = false;
  const FullStatistics* opponent = opponentStats_.get();
  const int64_t id = opponent ? opponent->PlayerId : 0;
  // The button is hidden for a missing opponent, an id of 0 or below, or the player's own id.
  // Interaction is switched on again because an earlier successful like turned it off.
  Show(likeButton, id > 0 && id != OwnPlayerId());
  if (UiButton* b = ButtonOf(likeButton)) b->SetInteractable(true);
}

void RaceResultPlayersView::OnLikePressed() {
  const FullStatistics* opponent = opponentStats_.get();
  if (liked_ || !opponent) return;
  Ptr<ShortProfileManager> profiles = DependencyInjector::Resolve<ShortProfileManager>();
  if (!profiles) return;
  // Set before the request goes out, so a second press while the answer is pending sends nothing.
  // It is not set when the manager is missing, so a later press can still try. A failure hides the
  // button and leaves the flag set until SetUpLikeButton runs again.
  liked_ = true;
  const int64_t carId = opponent->PlayerCar ? opponent->PlayerCar->Id() : 0;
  profiles->LikeOppponentCar(carId, opponent->PlayerId,
                             {{this,
                               [this](int32_t count) {
                                 likeCount->SetText(std::to_string(count));
                                 if (UiButton* b = ButtonOf(likeButton)) b->SetInteractable(false);
                               }}},
                             {{this, [this](Failure) { Show(likeButton, false); }}});
}

// The popup gets the same statistics and flags that Init stored, so it works from the same data as
// the cards.
void RaceResultPlayersView::OpenMoreInfo() {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  auto* popup = ui ? ui->Open<TemporaryRaceResultScreenController>() : nullptr;
  if (popup)
    popup->Init(playerStats_.get(), opponentStats_.get(), carBoosters_, shouldCheckRecord_);
}

void RaceResultPlayersView::OnPlayerProfilePressed() {
  ShowRacerProfile(playerStats_.get());
}

// After an Init without an opponent this passes null.
void RaceResultPlayersView::OnOpponentProfilePressed() {
  ShowRacerProfile(opponentStats_.get());
}
