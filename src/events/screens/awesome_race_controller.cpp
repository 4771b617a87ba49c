/*
 * Fills, times and closes a short popup that blocks input. `Init` sets the texts and pictures,
 * `OnShow` takes the input lock and starts the timer, and `CloseAndUnlock` ends it, from the timer
 * or by its reflected name. `locked_` records whether this screen holds the lock, so each lock is
 * given back once.
 */
#include "events/screens/awesome_race_controller.h"

#include "cars/car_asset_manager.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "race/results/race_statistics.h"
#include "ui/canvas/canvas_group.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"

REFLECT(AwesomeRaceController, PlanimatedScreen, FIELD(titleLabel), FIELD(messageFirstLabel),
        FIELD(messageSecondLabel), FIELD(playerCarTexture), FIELD(opponentCarTexture),
        FIELD(tapToContinueHelpGO), METHOD(CloseAndUnlock));

bool AwesomeRaceController::ShouldShow(bool alreadyShown, bool won, bool leaderboardEvent,
                                       int64_t rankBefore, int64_t rankAfter) {
  // The direction of the move is not checked: 5 to 3 shows the popup, 3 to 3 does not, and neither
  // does a start from 1.
  return !alreadyShown && won && leaderboardEvent && rankBefore != 1 && rankBefore != rankAfter;
}

void AwesomeRaceController::Init(int64_t newRank, const FullPlayerStatistics* player,
                                 const FullStatistics* opponent) {
  titleLabel->SetText(Localize("labelCongratulations"));
  messageFirstLabel->SetText(Localize("labelWECarPlace", newRank));
  messageSecondLabel->SetText(Localize("labelWEyouWinResult2"));
  CarAssetManager* assets = carAssetManager.get();
  // The texts are set by now, so without the asset manager just the pictures are missing.
  if (!assets) return;
  if (player && player->PlayerCar)
    CarAssetManager::ShowThumbnail(playerCarTexture.get(),
                                   assets->GetCarThumbnail(player->PlayerCar));
  if (opponent && opponent->PlayerCar)
    CarAssetManager::ShowThumbnail(opponentCarTexture.get(),
                                   assets->GetCarThumbnail(opponent->PlayerCar->StockCar()));
}

CanvasGroup* AwesomeRaceController::HintGroup() const {
  SceneObject* hint = tapToContinueHelpGO.get();
  return hint ? hint->GetComponent<CanvasGroup>() : nullptr;
}

void AwesomeRaceController::OnStart() {
  // Fades to zero in no time, so the hint does not flash at full strength when `OnShow` activates
  // it and fades it in.
  if (CanvasGroup* g = HintGroup()) CanvasGroupExtension::CrossFadeAlpha(g, 0, 0, 0, 0, {});
  tapToContinueHelpGO->SetActive(false);
}

void AwesomeRaceController::OnShow() {
  tapToContinueHelpGO->SetActive(true);
  if (CanvasGroup* g = HintGroup()) CanvasGroupExtension::CrossFadeAlpha(g, 0, 1, 0.1f, 0, {});
  // A second show without a close in between must not take a second lock, as one unlock is all
  // that follows.
  if (!locked_) {
    locked_ = true;
    LockInput();
  }
  StartRoutine(CloseLater());
}

Routine AwesomeRaceController::CloseLater() {
  co_await Seconds{kShownSeconds};
  CloseAndUnlock();
}

void AwesomeRaceController::CloseAndUnlock() {
  if (locked_) {
    locked_ = false;
    UnlockInput();
  }
  CloseScreen();
}

void AwesomeRaceController::OnClose() {
  // Covers a closing that did not go through `CloseAndUnlock`; after that method the flag is
  // already down and nothing happens here.
  if (locked_) {
    locked_ = false;
    UnlockInput();
  }
}
