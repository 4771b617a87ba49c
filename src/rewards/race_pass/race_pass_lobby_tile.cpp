/*
 * Draws the race pass tile from the helper's answers and keeps it in step with the profile and the
 * season clock. Enabling the tile and each profile update lead to UpdateState, which settles
 * racePassActive_ first and derives the shown objects, the lock, the texts, the timer and the
 * badge from it. When the timer ends, the player is synced before the tile decides whether to
 * count on or lock. Awake comes before all of this, as it injects the services the other methods
 * test for null.
 */
#include "rewards/race_pass/race_pass_lobby_tile.h"

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "lobby/lobby_tile.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/timer_by_server.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/UnlockableContent.h"

namespace RacePass {

REFLECT(RacePassLobbyTile, Component, FIELD(_racePassXP), FIELD(_timer), FIELD(_disableState),
        FIELD(_enableState), FIELD(_rewardState), FIELD(_timerRoot), FIELD(_unavailableLabel),
        FIELD(_bannerImage), FIELD(_availableSprite), FIELD(_unavailableSprite),
        FIELD(_notificationMaker), FIELD(_notificationText), FIELD(openRacePassButton),
        METHOD(Open));

namespace {

// An object the template leaves unset is skipped, so a tile may lack any of its optional parts.
void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

}  // namespace

void RacePassLobbyTile::Awake() {
  // Injection comes first: the settings read below are empty until it has run.
  DependencyInjector::InjectObject(*this);
  _timer->TimerEnded += {this, &RacePassLobbyTile::OnSeasonTimerEnded};
  // Without a profile there is nothing to subscribe to; the tile is then drawn by OnEnable alone
  // until something else calls UpdateState.
  if (settings && settings->Profile())
    settings->Profile()->OnProfileUpdated += {this, &RacePassLobbyTile::UpdateState};
  openRacePassButton->OnEnabledTileClick = {{this, &RacePassLobbyTile::Open}};
  // While no season runs for the player the tile stands locked, and a press says why.
  openRacePassButton->OnDisabledTileClick = {{this, [this] {
                                                // The reason is a text already; the ticker shows a
                                                // text that names no key as it stands.
                                                LobbyTile::ShowTicker(UnavailableReason());
                                              }}};
}

void RacePassLobbyTile::OnEnable() {
  UpdateState();
}

void RacePassLobbyTile::OnDestroy() {
  // Handlers are removed by owner, so neither the profile nor the timer calls into a destroyed
  // tile. The timer is fetched through get() because it may be gone already.
  if (settings && settings->Profile()) settings->Profile()->OnProfileUpdated.RemoveOwner(this);
  if (TimerByServer* timer = _timer.get()) timer->TimerEnded.RemoveOwner(this);
}

void RacePassLobbyTile::UpdateState() {
  if (!racePassHelper) return;
  const bool available = racePassHelper->IsRacePassAvailable();
  // Active implies available here: a season that runs while the career still locks the pass leaves
  // the tile locked.
  racePassActive_ = available && racePassHelper->IsRacePassActive();
  Show(_disableState, !racePassActive_);
  Show(_timerRoot, racePassActive_);
  // Exactly one of the three states is on: disabled when not active, reward when active with
  // prizes unclaimed, enabled when active with none.
  const bool waiting = racePassActive_ && racePassHelper->HasNotClaimedRewards();
  Show(_enableState, racePassActive_ && !waiting);
  Show(_rewardState, waiting);
  _bannerImage->SetPicture(waiting ? _availableSprite : _unavailableSprite);
  // A tile that opens nothing looks it: the lobby's locked look, with the reason on it.
  openRacePassButton->SetIsLocked(!racePassActive_);
  if (!racePassActive_) _unavailableLabel->SetText(UnavailableReason());
  // The XP bar is filled only while its state is shown. With prizes waiting it stays untouched, so
  // the XP gain is not marked as seen behind the reward state.
  if (racePassActive_ && _enableState->ActiveSelf())
    _racePassXP->Init(racePassHelper->GetRacePassProgress());
  if (racePassActive_) StartTimer();
  UpdateNotification();
}

std::string RacePassLobbyTile::UnavailableReason() const {
  // Availability is asked first: a player who has the pass unlocked can only be missing a season,
  // anyone else is told the career stage.
  if (racePassHelper && racePassHelper->IsRacePassAvailable())
    return Localize(RacePassNotActiveLocalizationKey);
  const std::pair<int32_t, int32_t>* unlock =
      settings && settings->CareerUnlocks
          ? settings->CareerUnlocks->Find(wire::UnlockableContent::RACE_PASS)
          : nullptr;
  // A configuration that names no career stage for the pass sends the player to none: the tile
  // then says what every locked tile says.
  if (!unlock) return Localize(openRacePassButton->lockedText);
  // Stages are stored from 0 and shown from 1, so a stored 4 reads as 5.
  return Format(Localize(RacePassNotAvailableLocalizationKey), Localize("CAREER"),
                unlock->first + 1);
}

void RacePassLobbyTile::StartTimer() {
  const Ptr<wire::RacePassConfig> config =
      racePassHelper ? racePassHelper->RacePassConfig() : nullptr;
  if (config) _timer->StartTimer(config->EndTime());
}

void RacePassLobbyTile::UpdateNotification() {
  // Hidden up front, so the early return for a missing pass info leaves no old badge behind.
  Show(_notificationMaker, false);
  if (!racePassHelper || !racePassHelper->RacePassInfo()) return;
  const int32_t count = racePassHelper->NotClaimedRewardsCount();
  Show(_notificationMaker, count > 0);
  if (count > 0) _notificationText->SetText(std::to_string(count));
}

void RacePassLobbyTile::Open() {
  // The conditions are asked again rather than read from racePassActive_, which only holds what
  // was true at the last UpdateState.
  if (!racePassHelper || !racePassHelper->IsRacePassAvailable() ||
      !racePassHelper->IsRacePassActive() || !uiManager)
    return;
  if (auto* pass = uiManager->Open<RacePassScreen>()) pass->Init();
}

void RacePassLobbyTile::OnSeasonTimerEnded() {
  if (!playerManager) return;
  playerManager->Sync({{this,
                        [this] {
                          // Judged only after the sync. A season still active needs just a new
                          // countdown; otherwise UpdateState locks the tile.
                          if (racePassHelper && racePassHelper->IsRacePassActive())
                            StartTimer();
                          else
                            UpdateState();
                        }}},
                      {});
}

}  // namespace RacePass
