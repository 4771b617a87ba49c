// The invest offer's shared rules: a one-time offer that pays one prize for each career stage
// the player completes, claimed stage by stage. The server's configuration lists the stage
// prizes (the first with prize cars names the offer's car); the profile says whether the player
// has the offer and which stage prizes were claimed (0-based stage indexes). Stage i is reached
// once the player has completed more than i career stages. Stateless apart from the two flags
// that keep its popup to once a run. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/object.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"

class CarAssetManager;
class SpriteManager;
class UiPicture;
class Profile;
class Settings;

namespace InvestOfferHelper {

// Profiles registered with an older client never see the offer.
inline constexpr int MajorVersion = 7;
inline constexpr int MinorVersion = 1;
inline constexpr int PathVersion = 4;
inline constexpr int MaxCareerStages = 9;
inline constexpr const char* InvestOfferWindowTitleLocalizationKey = "InvestOfferBody_1";
inline constexpr const char* InvestOfferTitleReadyLocalizationKey = "lblInvestOfferTitleReady";
inline constexpr const char* InvestOfferTitleNotReadyLocalizationKey =
    "lblInvestOfferTitleNotReady";
inline constexpr UiColor carNameColor{0x0D94F2FF};

// Set once the lobby's goods popups, or the car dealer, have shown the offer in this run.
inline bool OfferInLobbyShown = false;
inline bool OfferInCarDealerShown = false;

// The catalogue car of the first configured prize that has prize cars; null without one.
Ptr<Cars::Car> GetCar(const Settings& settings);
// Shows the car's career-offer picture on `picture` (OfferCarPicture); false without a car or
// a picture.
bool GetCarImage(UiPicture* picture, SpriteManager* sprites, CarAssetManager* carAssets,
                 const Ptr<Cars::Car>& car);
// The premium funds of every stage prize together.
int32_t GetPremiumFundsFromOffer(const Settings& settings);
// The offer's pitch: its premium funds and the car's name, each in its colour.
std::string GetPurchasingDescription(const Settings& settings, const Ptr<Cars::Car>& car);
// "Ready" for a claimed or reached stage, else what the stage pays once reached.
std::string GetStageDescription(const Settings& settings, int32_t stageIndex);
// "Ready" while a reached stage waits to be claimed, else what the next stage pays.
std::string GetActiveDescription(const Settings& settings);
std::string GetNotReadyStageDescription(const Settings& settings, int32_t stageIndex);
// Every stage completed and claimed.
bool IsDone(const Settings& settings);
bool IsGameVersionAvailable(const Profile& profile);

// The premium glyph and amount in the premium colour.
std::string PremiumText(int32_t amount);
// Career stages completed, and stage prizes claimed, by the active profile.
int32_t CompletedStages(const Settings& settings);
int32_t ClaimedCount(const Settings& settings);
bool IsClaimed(const Settings& settings, int32_t stageIndex);
// The number of configured stage prizes.
int32_t StageCount(const Settings& settings);

}  // namespace InvestOfferHelper
