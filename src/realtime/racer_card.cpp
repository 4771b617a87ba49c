/*
 * Fills one racer card either from the player's profile or from a found opponent, through the same
 * small helpers, so both cards follow the same rules. Both fill methods first have their services
 * injected, then write what they can: a missing widget, service or sprite skips its own part and
 * leaves the rest. Car names, classes and name colours come from the catalogue and configuration
 * by car id. The avatar arrives later through a callback. Awake keeps the template's avatar
 * picture, which Clear puts back before the card is used again.
 */
#include "realtime/racer_card.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cars/car_asset_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "net/opponent_game_wrapper.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "social/avatar_loader.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/CarClassTier.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"

REFLECT(SearchOpponentRacer, Component, FIELD(Avatar), FIELD(CarImage), FIELD(VipFrame),
        FIELD(CountryIcon), FIELD(CarClass), FIELD(RankIcon), FIELD(PlayerName), FIELD(TeamName),
        FIELD(CarName), FIELD(CarPoints), FIELD(CarRank));

namespace {

// Template references may be unset, so the label is checked here once and the callers need not do
// it.
void SetLabel(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void Show(const Ref<UiPicture>& picture, bool on) {
  if (UiPicture* p = picture.get()) p->GameObject()->SetActive(on);
}

void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

}  // namespace

// The text is set before the configuration is looked up, so the name shows even when no colour can
// be had. A car that is not in the catalogue empties the label instead of keeping the name of the
// car shown before.
void SearchOpponentRacer::SetCarNameColor(UiText* label, int32_t carId, bool hasTuningAtelier) {
  if (!label) return;
  Ptr<::Cars> cars = settings ? settings->Cars() : nullptr;
  Ptr<Cars::Car> car = cars ? cars->Item(carId) : nullptr;
  label->SetText(car ? car->ModelName() : std::string());
  if (!settings || !settings->Config()) return;
  const glm::vec4 c = settings->Config()->GetCarNameColor(carId, hasTuningAtelier);
  // Clamping comes first so that a channel cannot exceed 255 and spill into its neighbour when
  // packed. Red takes the highest byte and alpha the lowest: (1, 0.5, 0, 1) gives 255, 128, 0,
  // 255, which is 0xFF8000FF.
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
  };
  label->SetColor(UiColor(byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a)));
}

// The number is written even when the icon cannot be loaded; the icon then keeps its former
// picture.
void SearchOpponentRacer::ShowRating(int32_t rating, const std::string& iconName) {
  SetLabel(CarRank, std::to_string(rating));
  if (uiAssetManager) {
    if (Ptr<UiSprite> sprite = uiAssetManager->LoadSpriteFromAtlas(iconName, "Main"))
      sprite->ApplyTo(RankIcon.get());
  }
}

void SearchOpponentRacer::ShowCountry(bool visible, const std::string& iconName) {
  // Visibility is set before the early return, so a hidden flag is switched off and its sprite is
  // never loaded.
  Show(CountryIcon, visible);
  if (!visible || !uiAssetManager) return;
  if (Ptr<UiSprite> sprite = uiAssetManager->LoadSpriteFromAtlas(iconName, "Flags"))
    sprite->ApplyTo(CountryIcon.get());
}

// The logo depends on class and tier together, both read from the catalogue car. If the car or a
// service is missing, the icon is left untouched.
void SearchOpponentRacer::ShowClass(int32_t carId) {
  UiPicture* icon = CarClass.get();
  Ptr<::Cars> cars = settings ? settings->Cars() : nullptr;
  Ptr<Cars::Car> car = cars ? cars->Item(carId) : nullptr;
  if (!icon || !car || !carAssetManager) return;
  wire::CarClassTier classTier;
  classTier.SetCarClass(car->Class());
  classTier.SetTier(car->Tier());
  if (Ptr<UiSprite> sprite = carAssetManager->GetClassTierLogo(classTier)) sprite->ApplyTo(icon);
}

void SearchOpponentRacer::FillPlayer() {
  DependencyInjector::InjectObject(*this);
  Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile) return;
  Ptr<::PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  if (car && carAssetManager && CarImage)
    CarAssetManager::ShowThumbnail(CarImage.get(), carAssetManager->GetCarThumbnail(car));
  SetLabel(PlayerName, profile->Username());
  SetLabel(TeamName, profile->Session ? profile->Session->TeamName() : std::string());
  if (car) {
    // Only the player's own car can pass the atelier flag for the name colour; an opponent's car
    // passes false.
    Ptr<Cars::Car> stock = car->StockCar();
    SetCarNameColor(CarName.get(), car->CarId(), stock && stock->TuningAtelier().has_value());
    SetLabel(CarPoints, std::to_string(car->CarRank()));
    // Ratings are looked up by the car's Id(), while the catalogue helpers take CarId(); the two
    // must not be swapped. A car without a rating shows the initial one.
    Ptr<wire::LeagueLevelRating> rating = profile->GetRating(car->Id());
    if (!rating) rating = wire::LeagueLevelRating::Initial();
    ShowRating(rating->Rating(), rating->IconName());
    ShowClass(car->CarId());
  }
  ShowCountry(!profile->IsHidden(), "country_" + std::to_string(profile->CountryId()));
  Show(VipFrame, vipManager && vipManager->IsAvatarFrameActive());
  if (avatarLoader && Avatar) {
    // The load finishes later, so the callback holds its own reference and checks both picture and
    // widget before drawing. A failed load leaves the current avatar.
    Ref<UiPicture> avatar = Avatar;
    avatarLoader->LoadAsync(profile.get(), {{this, [avatar](Ptr<Texture2D> picture) {
                                               if (picture && avatar)
                                                 CarAssetManager::ShowThumbnail(avatar.get(),
                                                                                picture);
                                             }}});
  }
}

void SearchOpponentRacer::FillOpponent(const Ptr<OpponentGameWrapper>& opponentGame) {
  DependencyInjector::InjectObject(*this);
  if (!opponentGame) return;
  const Ptr<wire::Opponent>& opponent = opponentGame->Opponent;
  const Ptr<wire::OpponentCar>& car = opponentGame->OpponentCar;
  if (carAssetManager && CarImage)
    CarAssetManager::ShowThumbnail(CarImage.get(), carAssetManager->GetCarThumbnail(*opponentGame));
  SetLabel(PlayerName, opponentGame->OpponentName);
  SetLabel(TeamName, opponentGame->OpponentTeamName);
  if (car) {
    SetCarNameColor(CarName.get(), car->CarId(), false);
    SetLabel(CarPoints, std::to_string(car->PotentialRank()));
    ShowClass(car->CarId());
  }
  // Without an opponent record this is false, so the avatar is still requested, while the VIP
  // frame stays off and rating and flag are not touched.
  const bool hidden = opponent && opponent->HiddenProfile();
  if (opponent) {
    const Ptr<wire::LeagueLevelRating>& rating = opponent->LeagueLevelRating();
    const Ptr<wire::LeagueLevelRating>& shown =
        rating ? rating : wire::LeagueLevelRating::Initial();
    ShowRating(shown->Rating(), shown->IconName());
    ShowCountry(!hidden, "country_" + std::to_string(opponent->CountryId()));
  }
  Show(VipFrame, opponent && !hidden && opponent->VipAvatarFrameActive());
  if (avatarLoader && Avatar && (!hidden || opponentGame->HasSpecialAppearance)) {
    Ref<UiPicture> avatar = Avatar;
    avatarLoader->LoadAsync(opponentGame, {{this, [avatar](Ptr<Texture2D> picture) {
                                              if (picture && avatar)
                                                CarAssetManager::ShowThumbnail(avatar.get(),
                                                                               picture);
                                            }}});
  }
}

void SearchOpponentRacer::Awake() {
  // Must run before the first avatar is applied, otherwise Clear would restore a racer's picture
  // instead of the template's.
  if (UiPicture* avatar = Avatar.get()) avatarPlaceholder_ = avatar->Picture();
}

// The car picture is not reset here; the next fill replaces it when it has a thumbnail to show.
void SearchOpponentRacer::Clear() {
  for (const Ref<UiText>* label : {&PlayerName, &TeamName, &CarName, &CarPoints, &CarRank})
    SetLabel(*label, "");
  for (const Ref<UiPicture>* mark : {&CountryIcon, &CarClass, &RankIcon})
    if (UiPicture* picture = mark->get()) picture->SetPicture("");
  Show(VipFrame, false);
  if (UiPicture* avatar = Avatar.get()) avatar->SetPicture(avatarPlaceholder_);
}
