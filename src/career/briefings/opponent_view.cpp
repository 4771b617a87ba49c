/*
 * Builds the data cards for one racer or car and draws such a card into a layout. The filler
 * functions copy names, clan and country numbers, car details and ladder results out of the
 * profile, the ladder entry or the catalogue into a `GameEventOpponentModel`. Clan and country
 * travel as text, and the view turns them back into numbers to find their sprites. `Init` may
 * complete the card's brand name and class, but it does not look up the thumbnail or the brand
 * icon, so `FillCarTexture` and `FillBrandIcon` have to run before it. Ladder values use -1 for
 * "no record" on both sides.
 */
#include "career/briefings/opponent_view.h"

#include <cctype>

#include "career/class_badges.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "core/injector.h"
#include "engine/render/texture.h"
#include "engine/runtime/optional_reference.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Opponent.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"

namespace {

Ptr<wire::CarClassTier> ClassTierOf(const Cars::Car& car) {
  auto pair = New<wire::CarClassTier>();
  pair->SetCarClass(car.Class());
  pair->SetTier(car.Tier());
  return pair;
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// The ladder entry of the distance last chosen on the ladder screen; null without one.
Ptr<wire::RatingLadderOpponent> LadderEntry(Settings& settings) {
  const auto& profile = settings.Profile();
  if (!profile || !profile->RatingLadder || !profile->RatingLadder->Opponents()) return nullptr;
  const auto distance =
      static_cast<wire::Distance>(profile->CrossSessionData->LastRatingLadderDistance());
  // `Contains` is asked before `Get`, so a distance without an entry ends as null, which the
  // callers take as "no ladder data".
  const auto& opponents = profile->RatingLadder->Opponents();
  return opponents->Contains(distance) ? opponents->Get(distance) : nullptr;
}

// Ranks count from 0 in the entry and from 1 on the card: rank 0 becomes place 1. A missing entry,
// rank or time becomes -1, the value `UpdateLadderRaiting` and `UpdateLadderTime` test for.
void SetLadderValues(GameEventOpponentModel& card, const wire::LeaderboardEntry* entry) {
  card.RatingLadderPosition = entry && entry->HasRank() ? entry->Rank() + 1 : -1;
  card.RatingLadderTimeMs = entry && entry->HasTimeInMillis() ? entry->TimeInMillis() : -1;
}

}  // namespace

namespace OpponentModelFiller {

// Joins all digits wherever they stand, so "a1b2" gives 12, and a minus sign is dropped, so "-5"
// gives 5.
std::optional<int32_t> DigitsOf(const std::string& text) {
  std::string digits;
  // The cast matters: `isdigit` is undefined for a negative `char`, which a byte of non-ASCII text
  // can be.
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  // Nine digits at most: 999999999 fits an `int32_t`, while a ten-digit number may not, and
  // `std::stoi` would then throw.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  return std::stoi(digits);
}

// An empty result means that the catalogue, or the car in it, is missing; `FillBrandIcon` then
// leaves the icon alone.
std::string GetBrandName(const Settings& settings, int32_t carId) {
  Ptr<Cars::Car> car = settings.Cars() ? settings.Cars()->Item(carId) : nullptr;
  if (!car) return {};
  return CarInfoView::BrandText(*car);
}

Ptr<Settings> GetSettings() {
  return DependencyInjector::Resolve<Settings>();
}

Ptr<CarAssetManager> GetCarAssetManager() {
  return DependencyInjector::Resolve<CarAssetManager>();
}

Ptr<SpriteManager> GetSpriteManager() {
  return DependencyInjector::Resolve<SpriteManager>();
}

Ptr<Texture2D> GetCarTexture(Settings& settings, int32_t carId) {
  auto assets = GetCarAssetManager();
  if (carId == 0) {
    // The player's own car: its rendered thumbnail first.
    const Ptr<Profile>& profile = settings.Profile();
    Ptr<PlayerCar> current =
        profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
    return assets->GetCarThumbnail(current);
  }
  // Any id other than 0 is looked up in the catalogue, so the picture is that of the catalogue car
  // and not of someone's own copy.
  return assets->GetCarThumbnail(settings.Cars() ? settings.Cars()->Item(carId) : nullptr);
}

// Reads `CarId`, so the card's car must be set before this call; an id still at 0 selects the
// player's current car.
void FillCarTexture(Settings& settings, GameEventOpponentModel& card) {
  card.CarTexture = GetCarTexture(settings, card.CarId);
}

// A brand already on the card is kept, and the catalogue is asked only for an empty one. The brand
// name is also the key of the sprite; when no sprite is found, `BrandIcon` stays as it was.
void FillBrandIcon(Settings& settings, GameEventOpponentModel& card) {
  if (card.CarBrand.empty()) card.CarBrand = GetBrandName(settings, card.CarId);
  if (card.CarBrand.empty()) return;
  if (Ptr<UiSprite> s = GetSpriteManager()->GetBrandSprite(card.CarBrand))
    card.BrandIcon = s->PictureName();
}

Ptr<GameEventOpponentModel> FillPlayer(Settings& settings) {
  auto card = New<GameEventOpponentModel>();
  const auto& profile = settings.Profile();
  Ptr<PlayerCar> car = profile ? profile->PlayerCars->CurrentCar() : nullptr;
  if (profile) {
    card->Name = profile->Username();
    // Clan and country ids are stored as plain digits, for example 12 as "12", which `DigitsOf`
    // reads back in the view.
    card->ClanLogo = std::to_string(profile->Clan());
    card->CountryIcon = std::to_string(profile->CountryId());
  }
  if (car) {
    // Class and brand come from the stock car. When there is none they stay unset here, while the
    // name and rank are still taken from the player's car.
    if (Ptr<Cars::Car> stock = car->StockCar()) {
      card->CarClassTier = ClassTierOf(*stock);
      // The brand is set here because `CarId` stays 0 on this card, and `FillBrandIcon` would
      // otherwise look for catalogue car 0.
      card->CarBrand = GetBrandName(settings, stock->Id());
    }
    card->CarName = car->ModelName();
    card->PotentialRank = PlayerCarUpgrades::CarRank(*car);
  }
  FillCarTexture(settings, *card);
  FillBrandIcon(settings, *card);
  return card;
}

// Takes the whole card from `FillPlayer` and adds only the ladder values; without a ladder entry
// both become -1.
Ptr<GameEventOpponentModel> FillRatingLadderPlayer(Settings& settings) {
  Ptr<GameEventOpponentModel> card = FillPlayer(settings);
  Ptr<wire::RatingLadderOpponent> entry = LadderEntry(settings);
  SetLadderValues(*card, entry ? entry->PlayerLeaderboardEntry().get() : nullptr);
  return card;
}

Ptr<GameEventOpponentModel> FillRatingLadderOpponent(Settings& settings) {
  auto card = New<GameEventOpponentModel>();
  Ptr<wire::RatingLadderOpponent> entry = LadderEntry(settings);
  // Each link of the chain may be null. A missing part leaves its fields at their defaults, and
  // the caller still gets a card.
  const auto& game = entry ? entry->OpponentGame() : nullptr;
  const auto& opponent = game ? game->Opponent() : nullptr;
  const auto& car = game ? game->OpponentCar() : nullptr;
  if (opponent) {
    card->Name = opponent->Name();
    card->ClanLogo = std::to_string(opponent->Clan());
    card->CountryIcon = std::to_string(opponent->CountryId());
  }
  if (car) {
    card->CarId = car->CarId();
    Ptr<Cars::Car> stock = settings.Cars() ? settings.Cars()->Item(car->CarId()) : nullptr;
    card->CarName = car->Name();
    // The name sent with the opponent's car wins; the catalogue's model name only stands in when
    // that is empty.
    if (card->CarName.empty() && stock) card->CarName = stock->ModelName();
    if (stock) card->CarClassTier = ClassTierOf(*stock);
    card->CarBrand = GetBrandName(settings, car->CarId());
  }
  FillCarTexture(settings, *card);
  FillBrandIcon(settings, *card);
  SetLadderValues(*card, entry ? entry->OpponentLeaderboardEntry().get() : nullptr);
  return card;
}

Ptr<GameEventOpponentModel> FillCarModel(int32_t carId) {
  Settings& settings = *GetSettings();
  Ptr<Cars::Car> car = settings.Cars() ? settings.Cars()->Item(carId) : nullptr;
  // Checked before the card is made, so callers must expect null here, unlike from the other card
  // builders.
  if (!car) return nullptr;
  auto card = New<GameEventOpponentModel>();
  card->CarId = car->Id();
  card->CarName = car->ModelName();
  card->CarClassTier = ClassTierOf(*car);
  card->CarBrand = GetBrandName(settings, carId);
  FillCarTexture(settings, *card);
  FillBrandIcon(settings, *card);
  return card;
}

// The argument is not read. The class is set outright, so `UpdateCarClass` shows it without asking
// the catalogue.
Ptr<GameEventOpponentModel> FillEmptyShortOpponentGame(const wire::ShortOpponentGame*) {
  auto card = New<GameEventOpponentModel>();
  card->Name = "--";
  card->CarClassTier = New<wire::CarClassTier>();
  card->CarClassTier->SetCarClass(wire::CarClass::COMPACT_SPORTS);
  card->CarClassTier->SetTier(wire::Tier::STREET);
  return card;
}

}  // namespace OpponentModelFiller

// ---------------------------------------------------------------------------------------------

void OpponentView::Init(GameEventOpponentModel* card) {
  if (!card) return;
  // Has to come before the brand label is written, since `UpdateCarBrandLabel` prints the name
  // this step may fill in. The change stays on the caller's card.
  ValidateBrand(*card);
  UpdateNameLabel(*card);
  UpdateCarModelLabel(*card);
  UpdateCarBrandLabel(*card);
  UpdateCarBrandIcon(*card);
  UpdateCarClass(*card);
  UpdateCarThumbnail(*card);
  UpdateClanLogo(*card);
  UpdateFlag(*card);
  UpdateRank(*card);
  UpdateLadderRaiting(*card);
  UpdateLadderTime(*card);
}

void OpponentView::UpdateNameLabel(const GameEventOpponentModel& card) {
  SetText(nameText, card.Name);
}

void OpponentView::UpdateCarModelLabel(const GameEventOpponentModel& card) {
  SetText(carModelText, card.CarName);
}

void OpponentView::UpdateCarBrandLabel(const GameEventOpponentModel& card) {
  SetText(carBrandText, card.CarBrand);
}

void OpponentView::UpdateCarBrandIcon(const GameEventOpponentModel& card) {
  if (!brandIcon) return;
  // A brand without a logo shows none rather than a missing picture.
  brandIcon->SetEnabled(!card.BrandIcon.empty());
  if (!card.BrandIcon.empty()) brandIcon->SetPicture(card.BrandIcon);
}

void OpponentView::UpdateCarThumbnail(const GameEventOpponentModel& card) {
  CarAssetManager::ShowThumbnail(carThumbnail.get(), card.CarTexture);
}

void OpponentView::UpdateRank(const GameEventOpponentModel& card) {
  // Puts "^" directly before the number: a rank of 350 is written as "^350".
  SetText(rankText, Format("{0}{1}", std::string("^"), card.PotentialRank));
}

void OpponentView::ValidateBrand(GameEventOpponentModel& card) {
  if (card.CarBrand.empty())
    card.CarBrand =
        OpponentModelFiller::GetBrandName(*OpponentModelFiller::GetSettings(), card.CarId);
}

void OpponentView::UpdateCarClass(GameEventOpponentModel& card) {
  // A class already on the card is kept. Otherwise it is taken from the catalogue and stored on
  // the card, so a second `Init` finds it there.
  if (!card.CarClassTier) {
    const auto& cars = OpponentModelFiller::GetSettings()->Cars();
    if (Ptr<Cars::Car> car = cars ? cars->Item(card.CarId) : nullptr) {
      card.CarClassTier = New<wire::CarClassTier>();
      card.CarClassTier->SetCarClass(car->Class());
      card.CarClassTier->SetTier(car->Tier());
    }
  }
  // With no class on the card and no such car in the catalogue, the badge stays as it was.
  if (card.CarClassTier)
    ClassBadges::Show(*classIcon, card.CarClassTier->CarClass(), card.CarClassTier->Tier());
}

// The logo goes from text to number to sprite. If either step yields nothing, the whole object is
// switched off; a later card with a logo switches it on again.
void OpponentView::UpdateClanLogo(const GameEventOpponentModel& card) {
  if (!teamLogo) return;
  Ptr<UiSprite> sprite;
  if (auto clan = OpponentModelFiller::DigitsOf(card.ClanLogo))
    sprite = OpponentModelFiller::GetSpriteManager()->GetClanLogo(*clan);
  if (sprite) sprite->ApplyTo(teamLogo.get());
  teamLogo->GameObject()->SetActive(static_cast<bool>(sprite));
}

// Unlike the team logo, the flag's object stays active. Without a sprite its picture is cleared,
// so the flag of an earlier card does not remain.
void OpponentView::UpdateFlag(const GameEventOpponentModel& card) {
  if (!flag) return;
  auto country = OpponentModelFiller::DigitsOf(card.CountryIcon);
  Ptr<UiSprite> sprite =
      country ? OpponentModelFiller::GetSpriteManager()->GetCountryIcon(*country) : nullptr;
  if (sprite)
    sprite->ApplyTo(flag.get());
  else
    flag->SetPicture("");
}

void OpponentView::UpdateLadderRaiting(const GameEventOpponentModel& card) {
  if (!ladderRatingText) return;
  // Places are already counted from 1 here, so the leader reads "#1".
  ladderRatingText->SetText(card.RatingLadderPosition == -1
                                ? Localize(LabelNoRecords)
                                : "#" + std::to_string(card.RatingLadderPosition));
}

void OpponentView::UpdateLadderTime(const GameEventOpponentModel& card) {
  if (!ladderTimeText) return;
  if (card.RatingLadderTimeMs == -1) {
    ladderTimeText->SetText(Localize(LabelNoRecords));
    return;
  }
  // Dividing by a float keeps the fraction: 12345 ms becomes 12.345 s, where integer division
  // would give 12.
  ladderTimeText->SetText(LocalizationExtensions::ToLocalizedSec(
      static_cast<float>(card.RatingLadderTimeMs) / 1000.0f, 3, false));
}

// Elements marked OPTIONAL may be absent from a layout, so code using them must allow for null.
// `classIcon` is a plain FIELD and is dereferenced without a check.
REFLECT(OpponentView, Component, OPTIONAL(nameText), FIELD(carModelText), OPTIONAL(carBrandText),
        OPTIONAL(ladderTimeText), OPTIONAL(ladderRatingText), OPTIONAL(rankText),
        OPTIONAL(brandIcon), OPTIONAL(teamLogo), OPTIONAL(flag), FIELD(classIcon),
        OPTIONAL(carThumbnail));
