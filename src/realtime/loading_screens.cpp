/*
 * Fills the custom loading screens when they open. LoadingRealTime injects itself at the head of
 * Init, while LoadingRumble does so in Awake, which has to run before its Init can find the asset
 * manager.
 */
#include "realtime/loading_screens.h"

#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "net/opponent_game_wrapper.h"
#include "realtime/racer_card.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/SpecialAppearance.h"

REFLECT(LoadingRealTime, Component, FIELD(player), FIELD(opponent), FIELD(botIcon));
REFLECT(LoadingRumble, Component, FIELD(typeImage));
REFLECT(LoadingStart, Component, FIELD(iranIcon));

void LoadingRealTime::Init(const Ptr<OpponentGameWrapper>& opponentGame) {
  DependencyInjector::InjectObject(*this);
  player->FillPlayer();
  opponent->FillOpponent(opponentGame);
  botIcon->SetActive(opponentGame && opponentGame->HasSpecialAppearance &&
                     opponentGame->SpecialAppearance == wire::SpecialAppearance::RTM_HOLIDAY_BOT);
}

void LoadingRumble::Awake() {
  DependencyInjector::InjectObject(*this);
}

void LoadingRumble::Init(int id) {
  // Stays null when there is no asset manager or no picture for the id, and both cases end in the
  // same empty image.
  Ptr<UiSprite> sprite;
  if (UIAssetManager* assets = assetManager.get()) {
    sprite = assets->LoadTexture2D(kPicturePrefix + std::to_string(id));
  }
  if (sprite) {
    sprite->ApplyTo(typeImage.get());
  } else {
    // Clears the picture explicitly, so that one set earlier does not stay on show for another
    // event.
    typeImage->SetPicture({});
  }
}

void LoadingStart::Awake() {
  if (iranIcon) iranIcon->SetActive(false);
}
