// The racer card of the real-time opponent search and its loading screen: a racer's avatar,
// flag, name and team, the car's picture, name, class, points and the league rating. The card
// fills itself from the player's own profile or from a found opponent.
//
//   components:
//     SearchOpponentRacer: {PlayerName: Name, CarImage: Car, CarName: Band/Car, ...}
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class AvatarLoader;
class CarAssetManager;
class OpponentGameWrapper;
class Settings;
class UIAssetManager;
class UiPicture;
class UiText;
class VipManager;

class SearchOpponentRacer : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<AvatarLoader> avatarLoader{this};
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<VipManager> vipManager{this};

  // Set from the template; any may be left out.
  Ref<UiPicture> Avatar, CarImage;
  Ref<SceneObject> VipFrame;
  Ref<UiPicture> CountryIcon, CarClass, RankIcon;
  Ref<UiText> PlayerName, TeamName, CarName, CarPoints, CarRank;

  // The player: the current car, the user name, the team kept in the session.
  void FillPlayer();
  // A found opponent; a hidden profile shows neither flag nor VIP frame, and its avatar only
  // when the opponent has a special appearance.
  void FillOpponent(const Ptr<OpponentGameWrapper>& opponentGame);
  // The catalogue car's model name, in the colour the server configuration gives it.
  void SetCarNameColor(UiText* label, int32_t carId, bool hasTuningAtelier);
  // Back to the card a search begins with: no names, car name, points or rating, no class,
  // flag or rating marks, no VIP frame, the avatar's placeholder (a search broken off, or
  // begun again for a new rival).
  void Clear();

  void Awake() override;

 private:
  void ShowRating(int32_t rating, const std::string& iconName);
  void ShowCountry(bool visible, const std::string& iconName);
  void ShowClass(int32_t carId);

  std::string avatarPlaceholder_;
};
