/*
 * Fills one leaderboard row from a wire entry and answers presses on it. Init writes the entry's
 * texts, looks its car up in the settings' catalogue, and keeps the user id and hidden flag that
 * OnPressed later reads. The portrait comes separately, through a callback.
 */
#include "drift/screens/drift_leaderboard_element.h"

#include <string>

#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/settings.h"
#include "social/avatar_loader.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/LeaderboardEntry.h"

REFLECT(DriftLeaderboardElement, Component, FIELD(position), FIELD(playerName), FIELD(carModel),
        FIELD(carBrand), FIELD(score), FIELD(avatar), FIELD(profileButton), METHOD(OnPressed));

namespace {

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace

void DriftLeaderboardElement::Init(const Ptr<wire::LeaderboardEntry>& entry, bool isPlayer) {
  if (!entry) return;
  SetText(score, std::to_string(entry->TotalScore()));
  profileButton->SetInteractable(!isPlayer);
  // Rank counts from zero, so rank 0 is shown as place 1; widening to 64 bits first keeps the
  // addition from overflowing a narrower type.
  SetText(position, std::to_string(static_cast<int64_t>(entry->Rank()) + 1));
  SetText(playerName, entry->Name());
  Ptr<Cars::Car> car =
      settings && settings->Cars() ? settings->Cars()->Item(entry->CarId()) : nullptr;
  // With no car found both car labels are blanked, so a row that is filled again can't keep an
  // earlier car's text.
  SetText(carModel, car ? car->ShortModelName() : std::string());
  SetText(carBrand, car ? CarInfoView::BrandText(*car) : std::string());
  userId_ = entry->UserId();
  hiddenProfile_ = entry->HiddenProfile();
  if (AvatarLoader* loader = avatarLoader.get())
    loader->LoadAsync(entry->FacebookId(), entry->GoogleId(), entry->GravatarId(),
                      {{this, [this](Ptr<Texture2D> picture) {
                          // Without a picture the avatar keeps what it already shows.
                          if (picture && avatar)
                            CarAssetManager::ShowThumbnail(avatar.get(), picture);
                        }}});
}

void DriftLeaderboardElement::OnPressed() {
  if (hiddenProfile_) {
    if (TickersManager* t = tickersManager.get()) t->ShowMessage("labelTickerProfileHidden");
    return;
  }
  if (ShortProfileManager* p = shortProfileManager.get()) p->ShowProfileScreen(userId_, {});
}
