// Opponent cards: the small panel of one racer of an event (or the player, or just a car).
// `OpponentModelFiller` builds the card data from the profile, a catalogue car or the rating
// ladder; `OpponentView` writes a card into whichever of its elements a layout has, so one
// component serves every card layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class GameEventOpponentModel;
class Settings;
class SpriteManager;
class Texture2D;
class UiPicture;
class UiText;

namespace OpponentModelFiller {

// The player with the current car (CarId stays 0: the player car's own thumbnail).
Ptr<GameEventOpponentModel> FillPlayer(Settings& settings);
// The player with the ladder place and time at the last chosen ladder distance.
Ptr<GameEventOpponentModel> FillRatingLadderPlayer(Settings& settings);
// The rating ladder's opponent at the last chosen distance.
Ptr<GameEventOpponentModel> FillRatingLadderOpponent(Settings& settings);
// A car alone, no racer; null for a car id the catalogue lacks.
Ptr<GameEventOpponentModel> FillCarModel(int32_t carId);
// "--" in the lowest class.
Ptr<GameEventOpponentModel> FillEmptyShortOpponentGame(const wire::ShortOpponentGame* game);
void FillCarTexture(Settings& settings, GameEventOpponentModel& card);
// Fills an empty brand from the catalogue car, then the brand's icon.
void FillBrandIcon(Settings& settings, GameEventOpponentModel& card);
Ptr<Texture2D> GetCarTexture(Settings& settings, int32_t carId);
std::string GetBrandName(const Settings& settings, int32_t carId);
// The shared services the cards are filled from.
Ptr<Settings> GetSettings();
Ptr<CarAssetManager> GetCarAssetManager();
Ptr<SpriteManager> GetSpriteManager();
// The number in a text such as "logo12" or "12"; nullopt without digits.
std::optional<int32_t> DigitsOf(const std::string& text);

}  // namespace OpponentModelFiller

class OpponentView : public Component {
  REFLECTED;

 public:
  static constexpr const char* LabelNoRecords = "labelNoRecords";

  Ref<UiText> nameText, carModelText, carBrandText, ladderTimeText, ladderRatingText, rankText;
  Ref<UiPicture> brandIcon, teamLogo, flag;
  Ref<SceneObject> classIcon;  // a ui/kit/class_badge
  Ref<UiPicture> carThumbnail;

  // Writes every element the layout has; a null card changes nothing. The card's empty brand
  // and missing class are filled from the catalogue car.
  void Init(GameEventOpponentModel* card);

 private:
  void ValidateBrand(GameEventOpponentModel& card);
  void UpdateNameLabel(const GameEventOpponentModel& card);
  void UpdateCarModelLabel(const GameEventOpponentModel& card);
  void UpdateCarBrandLabel(const GameEventOpponentModel& card);
  void UpdateCarBrandIcon(const GameEventOpponentModel& card);
  void UpdateCarThumbnail(const GameEventOpponentModel& card);
  void UpdateRank(const GameEventOpponentModel& card);
  void UpdateCarClass(GameEventOpponentModel& card);
  void UpdateClanLogo(const GameEventOpponentModel& card);
  void UpdateFlag(const GameEventOpponentModel& card);
  void UpdateLadderRaiting(const GameEventOpponentModel& card);
  void UpdateLadderTime(const GameEventOpponentModel& card);
};
