/*
 * Shows the outcome of a drift race and decides what follows it. The screen's Init keeps the
 * race's statistics and passes them to the main block, which fills the two panels, picks the win
 * or loss badge and prepares the like button. A panel's Init hides its extra blocks first, and the
 * main block then switches on whichever one applies. The Enable methods change which buttons are
 * offered. Exits go through CloseThen, which closes the screen once and then runs the next step,
 * such as the rewards screen, a replay or the lobby.
 */
#include "drift/screens/drift_race_result_screen_controller.h"
#include "ui/widgets/planimator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "cars/car_asset_manager.h"
#include "drift/drift_realtime_managers.h"
#include "engine/render/texture.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/race.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_statistics.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/animation/toolkit_tweens.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "wire/DriftReplayRaceData.h"

REFLECT(DriftRaceResultPlayerInfo, Component, FIELD(score), FIELD(carName), FIELD(teamName),
        FIELD(playerName), FIELD(failTime), FIELD(newRecord), FIELD(engineProblem),
        FIELD(lockedProfile), FIELD(timeContainer), OPTIONAL(carRank), OPTIONAL(carClass),
        OPTIONAL(vipFrame), OPTIONAL(country), OPTIONAL(avatar), OPTIONAL(leagueRoot),
        OPTIONAL(leagueRating), FIELD(rankCountDuration));
REFLECT(DriftRaceResultMain, Component, FIELD(playerResultInfo), FIELD(opponentResultInfo),
        FIELD(winAnimation), FIELD(looseAnimation), FIELD(likeBtn), OPTIONAL(likeCnt),
        OPTIONAL(winAloneLabel), OPTIONAL(winAgainstRivalLabel), METHOD(OnLikePressed));
REFLECT(DriftRaceResultScreenController, ScreenController, FIELD(resultMain), FIELD(continueBtn),
        FIELD(restartBtn), FIELD(tuningBtn), FIELD(loadLobbyBtn), FIELD(replayBtn),
        FIELD(replayUnavaliableBtn), METHOD(OnContinue), METHOD(LoadLobby),
        METHOD(OnReplayUnavaliable), METHOD(OnShowReplay), METHOD(Restart),
        METHOD(OnPlayerProfileBtn), METHOD(OnOpponentProfileBtn));

namespace {

// Badge() returns only an animator that has this state, so its callers can sample and play it
// without a test of their own.
constexpr const char* kBadgeState = "stamp";

// The default text form of a score: whole scores without a fraction.
std::string Number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

void SetText(UiText* label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetActive(SceneObject* object, bool on) {
  if (object) object->SetActive(on);
}

void SetActive(UiText* label, bool on) {
  if (label) label->GameObject()->SetActive(on);
}

}  // namespace

// --- one panel ---

void DriftRaceResultPlayerInfo::Init(wire::EventType eventType, const FullStatistics& stats) {
  SetText(playerName.get(), stats.PlayerName);
  SetText(teamName.get(),
          stats.TeamName.empty() ? Localize("labelRaceResltNoTeam") : stats.TeamName);
  ShowCar(stats);
  SetText(score.get(), "\u00AC" + Number(stats.Time));
  SetActive(lockedProfile.get(), stats.HiddenProfile && !stats.HasSpecialAppearance());
  ShowCountry(stats);
  SetActive(vipFrame.get(), !stats.HiddenProfile && stats.VipFrameActive);
  // Hidden on every Init, so a panel filled twice starts without its old blocks; the setters for
  // records, gaps and engine trouble therefore have to be called after it.
  SetActive(timeContainer.get(), false);
  SetActive(engineProblem.get(), false);
  SetActive(leagueRoot.get(), false);
  if (eventType == wire::EventType::DRIFT_REALTIME)
    StartRoutine(
        LeagueRatingAfterASecond(Ref<FullStatistics>(const_cast<FullStatistics*>(&stats))));
}

void DriftRaceResultPlayerInfo::ShowCar(const FullStatistics& stats) {
  Ptr<::PlayerCar> car = stats.PlayerCar;
  std::string name = stats.VisualCarName();
  // Statistics made without the player's car name the current one.
  if (!car && settings && settings->Profile() && settings->Profile()->PlayerCars) {
    car = settings->Profile()->PlayerCars->CurrentCar();
    if (name.empty() && car) name = car->VisualName();
  }
  SetText(carName.get(), name);
  ShowCarRankAndClass(carRank.get(), carClass.get(), car.get());
  // Rare cars carry the configuration's own colour on their name.
  UiText* label = carName.get();
  if (!label || !car || !settings || !settings->Config()) return;
  Ptr<Cars::Car> stock = car->StockCar();
  const glm::vec4 c = settings->Config()->GetCarNameColor(
      car->CarId(), stock && stock->TuningAtelier().has_value());
  // Turns a channel of 0 to 1 into a byte: 0.5 gives 127.5, rounded to 128. Values outside the
  // range are clamped first, so they can't spill into a neighbouring channel.
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
  };
  // Packed with red in the highest byte: (1, 0.5, 0, 1) becomes 0xFF8000FF.
  label->SetColor(UiColor(byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a)));
}

void DriftRaceResultPlayerInfo::ShowCountry(const FullStatistics& stats) {
  ShowCountryFlag(country.get(), stats);
}

void DriftRaceResultPlayerInfo::SetAvatar(const Ptr<Texture2D>& picture) {
  if (picture && avatar) CarAssetManager::ShowThumbnail(avatar.get(), picture);
}

Routine DriftRaceResultPlayerInfo::LeagueRatingAfterASecond(Ref<FullStatistics> stats) {
  co_await Seconds{1};
  // The statistics may be gone after the wait, so the reference is resolved only now.
  if (FullStatistics* s = stats.get()) ShowLeagueRating(*s);
}

void DriftRaceResultPlayerInfo::ShowLeagueRating(const FullStatistics& stats) {
  // The league ratings are read from the player's type of statistics, so for an opponent's plain
  // FullStatistics the cast gives null and the block stays hidden.
  const auto* player = dynamic_cast<const FullPlayerStatistics*>(&stats);
  if (!player || !player->HasActiveRTMLeague) return;
  SetActive(leagueRoot.get(), true);
  // Counted with a pulse of a tenth of a second between equal scales: the figure only counts.
  TweenLabelScaleAndDigits::Begin(leagueRating.get(), rankCountDuration, 0.1f, 1, 1,
                                  player->RTMLeagueRatingBefore, player->RTMLeagueRatingAfter);
}

void DriftRaceResultPlayerInfo::HideIncorrectData() {
  // Overwrites the score that Init has written, so it has to run after Init.
  SetText(score.get(), Localize("labelNA"));
}

void DriftRaceResultPlayerInfo::SetScoreImproved(float difference) {
  // The record and the gap share one container, so showing either hides the other; a difference of
  // 12.5 reads "-12.5".
  SetActive(timeContainer.get(), true);
  SetActive(newRecord.get(), true);
  SetText(newRecord.get(), "-" + Number(difference));
  SetActive(failTime.get(), false);
}

void DriftRaceResultPlayerInfo::SetEngineProblem(const std::string& text) {
  SetActive(engineProblem.get(), true);
  SetText(engineProblem.get(), text);
}

void DriftRaceResultPlayerInfo::SetScoreDeltaWithOpponent(float difference) {
  // A gap below 1 isn't shown: 0.4 leaves the container hidden as Init left it, while 3 reads
  // "+3".
  if (difference < 1) return;
  SetActive(timeContainer.get(), true);
  SetActive(failTime.get(), true);
  SetText(failTime.get(), "+" + Number(difference));
  SetActive(newRecord.get(), false);
}

// --- both panels ---

bool DriftRaceResultMain::CheckNewRecord(const FullPlayerStatistics& stats, float& difference) {
  // Falls back from the best time to this race's time and then to the old record, which makes the
  // difference zero. With an old record of 12 and a best of 11.5 the difference is 0.5 and counts
  // as new.
  const float best = stats.BestTime > 0 ? stats.BestTime
                     : stats.Time > 0   ? stats.Time
                                        : stats.OldRecord;
  difference = stats.OldRecord - best;
  return difference >= 0.001f;
}

void DriftRaceResultMain::Init(const FullPlayerStatistics& player, const FullStatistics* opponent,
                               wire::EventType eventType) {
  if (DriftRaceResultPlayerInfo* o = opponentResultInfo.get()) {
    o->GameObject()->SetActive(opponent != nullptr);
    if (opponent) {
      o->Init(eventType, *opponent);
      // A run that wasn't finished or has a negative time shows the not-available text in place of
      // its number.
      if (opponent->DNF || opponent->Time < 0) o->HideIncorrectData();
    }
  }
  PlacePlayerPanel(opponent == nullptr);
  opponentId_ = opponent ? opponent->PlayerId : 0;
  opponentCarId_ = opponent && opponent->PlayerCar ? opponent->PlayerCar->Id() : 0;
  SetLikeButton();
  // Badge() chooses by this flag, so it is set before the badge is prepared. A race without an
  // opponent counts as won whatever the statistics say.
  won_ = player.Winner || !opponent;
  SetActive(winAnimation.get(), won_);
  SetActive(looseAnimation.get(), !won_);
  // Beating a rival reads as a win; a race run alone simply ends when its time is up.
  SetActive(winAloneLabel.get(), opponent == nullptr);
  SetActive(winAgainstRivalLabel.get(), opponent != nullptr);
  // The outcome's badge waits at its first frame and stamps in a frame later.
  StopAllRoutines();
  if (Planimator* badge = Badge()) {
    badge->Sample01(kBadgeState, 0);
    StartRoutine(StampBadge());
  }
  DriftRaceResultPlayerInfo* p = playerResultInfo.get();
  if (!p) return;
  p->GameObject()->SetActive(true);
  p->Init(eventType, player);
  float difference = 0;
  // The first matching case wins: a record needs a win with a working engine, engine trouble comes
  // next, and the gap is shown for a loss to an opponent. A losing player at 1500 against 1800
  // gets "+300"; a winner with neither a record nor engine trouble gets no extra text.
  if (CheckNewRecord(player, difference) && player.Winner && !player.EngineBlown &&
      !player.EngineStalled)
    p->SetScoreImproved(difference);
  else if (player.EngineBlown)
    p->SetEngineProblem(Localize("labelSRMEngineBlown"));
  else if (player.EngineStalled)
    p->SetEngineProblem(Localize("labelSRMStalled"));
  else if (!player.Winner && opponent)
    p->SetScoreDeltaWithOpponent(std::abs(player.Time - opponent->Time));
}

void DriftRaceResultMain::PlacePlayerPanel(bool alone) {
  DriftRaceResultPlayerInfo* p = playerResultInfo.get();
  UiRect* rect = p ? p->GameObject()->GetComponent<UiRect>() : nullptr;
  if (!rect) return;
  // Remembers the panel's own place the first time, before it is moved. If that is x = -300, a
  // solo race puts it at 0 and a later paired one returns it to -300.
  if (!pairedPanelX_) pairedPanelX_ = rect->Pos().x;
  rect->SetPos({alone ? 0.f : *pairedPanelX_, rect->Pos().y});
}

Planimator* DriftRaceResultMain::Badge() const {
  SceneObject* badge = (won_ ? winAnimation : looseAnimation).get();
  Planimator* p = badge ? badge->GetComponent<Planimator>() : nullptr;
  return p && p->ContainsState(kBadgeState) ? p : nullptr;
}

Routine DriftRaceResultMain::StampBadge() {
  co_await NextFrame{};
  // Looked up again after the wait, since the object may have changed or gone in the meantime.
  if (Planimator* badge = Badge()) badge->Play(kBadgeState);
}

void DriftRaceResultMain::SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent) {
  playerResultInfo->SetAvatar(player);
  opponentResultInfo->SetAvatar(opponent);
}

// --- the screen ---

void DriftRaceResultScreenController::Restart() {
  // Does nothing until EnableRestartBtn has supplied an action.
  if (onRestart_) CloseThen(onRestart_);
}

void DriftRaceResultScreenController::OnAwake() {
  // Starts with Continue alone. Init and the Enable methods turn on the others, so they have to
  // run after this.
  SetActive(continueBtn.get(), true);
  SetActive(restartBtn.get(), false);
  SetActive(tuningBtn.get(), false);
  SetActive(loadLobbyBtn.get(), false);
  SetActive(replayBtn.get(), false);
  SetActive(replayUnavaliableBtn.get(), false);
  SelectedItem = continueBtn;
}

void DriftRaceResultScreenController::GamepadNavigationShown() {
  ScreenController::GamepadNavigationShown();
  // A drift race is driven by keys or a pad: the result starts on Continue, so that one Return
  // presses it. A mouse press elsewhere takes the choice away.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* choice = continueBtn.get();
  // When Restart has replaced Continue, Continue is inactive and nothing is selected here.
  if (input && !input->Selected() && choice && choice->ActiveInHierarchy() &&
      input->IsRaycastable(choice))
    input->SetSelected(choice);
}

void DriftRaceResultScreenController::Init(Race* race, FullPlayerStatistics* playerStats,
                                           const FullStatistics* opponentStats,
                                           wire::EventType eventType,
                                           RaceRewardsScreenController* rewardsScreen) {
  race_ = race;
  playerStats_ = playerStats;
  opponentStats_ = const_cast<FullStatistics*>(opponentStats);
  rewardsScreen_ = rewardsScreen;
  eventType_ = eventType;
  if (DriftRaceResultMain* m = resultMain.get(); m && playerStats)
    m->Init(*playerStats, opponentStats, eventType);
  // Only this event type offers a replay, and then one of the two buttons shows: the replay itself
  // or the notice that there is none. Other types keep both hidden from OnAwake.
  if (eventType == wire::EventType::DRIFT_REALTIME) {
    auto realtime = DependencyInjector::Resolve<DriftRealtimeGameManager>();
    const bool hasReplay = realtime && realtime->DriftReplayRaceData();
    SetActive(replayBtn.get(), hasReplay);
    SetActive(replayUnavaliableBtn.get(), !hasReplay);
  }
}

void DriftRaceResultScreenController::SetAvatars(const Ptr<Texture2D>& player,
                                                 const Ptr<Texture2D>& opponent) {
  resultMain->SetAvatars(player, opponent);
}

void DriftRaceResultScreenController::CloseThen(std::function<void()> then) {
  if (closing_) return;
  // Set before closing, so of several presses only the first one's next step runs.
  closing_ = true;
  CloseScreen({{Keep{uiManager.ptr()}, [then = std::move(then)] { then(); }}});
}

void DriftRaceResultScreenController::OnContinue() {
  if (rewardsScreen_ && playerStats_) {
    // Holds a reference that is checked once the close has finished, since the screen may no
    // longer exist then.
    CloseThen([screen = Ref<DriftRaceResultScreenController>(this)] {
      if (DriftRaceResultScreenController* s = screen.get()) s->OpenRewardsScreen();
    });
    return;
  }
  CloseThen([race = race_] {
    if (Race* r = race.get()) r->ProcessAfterRace();
  });
}

void DriftRaceResultScreenController::OpenRewardsScreen() {
  RaceRewardsScreenController* rewards = rewardsScreen_.get();
  UIManager* ui = uiManager.get();
  // The rewards screen was present at the press but may be gone now; the race is then moved on
  // directly, so the player isn't left without a next step.
  if (!rewards || !ui) {
    if (Race* r = race_.get()) r->ProcessAfterRace();
    return;
  }
  rewards->GameObject()->SetActive(true);
  ui->Open(rewards, false);
  // A drift race that reached its result always counts as finished.
  rewards->Init(race_.get(), playerStats_.get(), eventType_, true);
}

void DriftRaceResultScreenController::EnableRestartBtn(std::function<void()> action) {
  SetActive(continueBtn.get(), false);
  SetActive(restartBtn.get(), true);
  onRestart_ = std::move(action);
}

void DriftRaceResultScreenController::EnableTuningBtn() {
  // Tuning and the lobby exclude each other; whichever Enable method runs last decides.
  SetActive(tuningBtn.get(), true);
  SetActive(loadLobbyBtn.get(), false);
}

void DriftRaceResultScreenController::EnableLoadLobbyBtn() {
  SetActive(tuningBtn.get(), false);
  SetActive(loadLobbyBtn.get(), true);
}

void DriftRaceResultScreenController::LoadLobby() {
  CloseThen([ui = uiManager.ptr()] {
    if (ui) ui->LoadScene(SceneName::Lobby);
  });
}

void DriftRaceResultScreenController::OnShowReplay() {
  // The result closes over the race scene, which the replay's loading then replaces.
  CloseThen([] {
    if (auto realtime = DependencyInjector::Resolve<DriftRealtimeGameManager>())
      realtime->StartReplayRace();
  });
}

void DriftRaceResultScreenController::OnReplayUnavaliable() {
  if (TickersManager* t = tickersManager.get()) t->ShowMessage("labelReplayIsUnavaliable");
}

void DriftRaceResultScreenController::OnPlayerProfileBtn() {
  ShowProfile(playerStats_.get());
}

void DriftRaceResultScreenController::OnOpponentProfileBtn() {
  ShowProfile(opponentStats_.get());
}

void DriftRaceResultScreenController::ShowProfile(const FullStatistics* stats) {
  // Null when the race had no opponent.
  if (!stats) return;
  if (stats->HiddenProfile) {
    if (TickersManager* t = tickersManager.get()) t->ShowMessage("labelTickerProfileHidden");
    return;
  }
  if (ShortProfileManager* p = shortProfileManager.get()) p->ShowProfileScreen(stats->PlayerId, {});
}

void DriftRaceResultMain::SetLikeButton() {
  if (UiText* count = likeCnt.get()) count->SetText("");
  liked_ = false;
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  // With no profile the own id is 0, so the comparison below then rules out no real opponent. For
  // own id 7, opponents 0 and 7 get no button and 9 does.
  const int64_t own = settings && settings->Profile() ? settings->Profile()->Id() : 0;
  SetActive(likeBtn.get(), opponentId_ > 0 && opponentId_ != own);
  // Undoes the disabling that a successful like leaves behind.
  if (UiButton* b = likeBtn ? likeBtn->GetComponent<UiButton>() : nullptr) b->SetInteractable(true);
}

void DriftRaceResultMain::OnLikePressed() {
  if (liked_ || opponentId_ <= 0) return;
  Ptr<ShortProfileManager> profiles = DependencyInjector::Resolve<ShortProfileManager>();
  if (!profiles) return;
  // Set before the request, so a second press while it is pending sends nothing. A failure hides
  // the button and leaves the flag set until the next SetLikeButton.
  liked_ = true;
  profiles->LikeOppponentCar(
      opponentCarId_, opponentId_,
      {{this,
        [this](int32_t count) {
          if (UiText* label = likeCnt.get()) label->SetText(std::to_string(count));
          if (UiButton* b = likeBtn ? likeBtn->GetComponent<UiButton>() : nullptr)
            b->SetInteractable(false);
        }}},
      {{this, [this](Failure) { SetActive(likeBtn.get(), false); }}});
}
