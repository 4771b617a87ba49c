/*
 * Ties each remembered fact of a player to a key in the preference store and keeps the few
 * operations that do more than pass a value on. Building the record reads all its values in one
 * batch, so the constructor decides the key and the default of each. After that the "my cars" tile
 * is worked out from two of the stored lists and the player's cars, and setting the last played
 * event type also tells listeners. The static popup functions keep no state here: they build a key
 * from the profile and notification ids and go to the store through a short-lived variable.
 */
#include "player/cross_session_data.h"

#include <algorithm>
#include <charconv>

#include "core/log.h"
#include "core/settings/player_prefs.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "player/player_cars.h"

// Pairs with REFLECTED in the class body and names Object as the base, matching the class
// declaration.
REFLECT(CrossSessionData, Object);

namespace {
// This number is itself stored in the desktopNewTiles list. Changing it would leave a 5 in lists
// already on devices that nothing here would take out again.
constexpr int32_t kMyCarsTile = 5;

// Earlier builds kept the onboarding funnel's used steps under the same key as a JSON object
// of step id to step id; such a text is rewritten in the dictionary's own form before the
// dictionary reads it, so no step is sent twice and nothing is reported as unreadable.
std::string FunnelStepsKey(std::string key) {
  using Dictionary = PlayerPrefVariables::PrefDictionary<std::optional<std::string>>;
  // Works on the raw store and not through a preference variable, because the text has to be
  // rewritten before the dictionary over this key is built.
  auto& store = PlayerPrefs::Store();
  std::string text = store.GetString(key);
  // Empty text and text already in the dictionary's form go through untouched, so the conversion
  // does its work once and later starts only pay for this check.
  if (text.empty() || text.front() != '{') return key;
  std::string converted;
  // Text that starts with a brace but does not parse leaves `converted` empty, so the key is then
  // stored as empty text and the dictionary starts without steps.
  if (auto json = platform::ParseJson(text); json && json->is_object()) {
    for (const auto& [step, value] : json->items()) {
      // These two characters are kept out of the converted text, where entries and their halves
      // are told apart by separators. Such a step is dropped and the others are kept.
      if (step.find_first_of("|;") != std::string::npos) continue;
      // The separator goes before each entry but the first, so the text has none at its start or
      // end.
      if (!converted.empty()) converted += Dictionary::SEPARATOR;
      // The step id is written as both key and value; the JSON value is not looked at. Steps a and
      // b thus become a, key-value separator, a, separator, b, key-value separator, b.
      converted += step + Dictionary::KEY_VALUE_SEPARATOR + step;
    }
  }
  // Must happen before the return: the caller passes the returned key straight to the dictionary's
  // constructor, which then finds the new text.
  store.SetString(key, converted);
  return key;
}
}  // namespace

// Default for a date that was never set. With it LastRateUsShowDT has a value to compare on a
// fresh profile, earlier than a real showing, and needs no separate "never" case.
PlayerPrefVariables::Date CrossSessionData::EarliestDate() {
  return PlayerPrefVariables::MinDate();
}

// Members are built in the order the class declares them, so profileId_ is ready before the first
// Key() call and loading_ is open before the first value is read. The type of a default has to fit
// the accessor used later: false for Bool, int32_t{0} for Int, std::string for String. A key given
// without Key() is shared by all profiles on the device. Changing a key's text or dropping Key()
// makes the value start again from its default.
CrossSessionData::CrossSessionData(int64_t profileId)
    : profileId_(profileId),
      customPartsViewShown_(Key("customPartsViewShown"), false),
      customPartsButtonShown_(Key("customPartsButtonShown"), false),
      shortTermPresentationPopupShown_(Key("shortTermPresentationPopupShown"), false),
      leagueLeaderboardPresentationPopupShown_(Key("leagueLeaderboardPresentationPopupShown"),
                                               false),
      carIntroFirstWildCardHelpShown_(Key("carIntroFirstWildCardHelpShown"), false),
      tecRimsUnlockTickerShown_(Key("tecRimsUnlockTickerShown"), false),
      tecRimsUnlocked_(Key("tecRimsUnlocked"), false),
      carRocketbunnyBRZUnlocked_(Key("carRocketbunnyBRZUnlocked"), false),
      subscriptionPresented_(Key("subscriptionPresented"), false),
      usedNitro_(Key("usedNitro"), false),
      overdriveUnlocked_(Key("overdriveUnlocked"), false),
      overdriveUnlockedTickerShown_(Key("overdriveUnlockedTickerShown"), false),
      overdriveGiftCarReceived_(Key("overdriveGiftCarReceived"), false),
      rateLaterPressed_(Key("rateLaterPressed"), false),
      suspensionTutorialShown_(Key("suspensionTutorialShown"), false),
      driftTutorialShown_(Key("driftTutorialShown"), false),
      showTutorialDriftRealtime_(Key("showTutorialDriftRealtime"), false),
      showTutorialDriftSeason_(Key("showTutorialDriftSeason"), false),
      driftTutorialCompleted_(Key("driftTutorialCompleted"), false),
      createProfileCareerMessageShown_(Key("createProfileCareerMessageShown"), false),
      driftCarOfferInRaceShown_(Key("driftCarOfferInRaceShown"), false),
      tapjoyInProgress_(Key("tapjoyInProgress")),
      adgemInProgress_(Key("adgemInProgress")),
      tapResearchInProgress_(Key("tapResearchInProgress")),
      pollfishInProgress_(Key("pollfishInProgress")),
      mechanicScheduleIconNotification_("mechanicScheduleIconNotification", true),
      idfaDecisionMade_("idfaDecisionMade", false),
      idfaAskedInLobby_("idfaAskedInLobby", false),
      carIntroFinalStatsShownId_(Key("carIntroFinalStatsShownId"), int32_t{0}),
      carIntroFinalStatsTopShownId_(Key("carIntroFinalStatsShownId"), int32_t{0}),
      carIntroFinalTickerShownId_(Key("carIntroFinalTickerShownId"), int32_t{0}),
      shortTermFinalStatsShownEventId_(Key("shortTermFinalStatsShownEventId"), int32_t{0}),
      leagueFinalStatsShownEventId_(Key("leagueFinalStatsShownEventId"), int32_t{0}),
      joinTeamPopupRacesCount_(Key("joinTeamPopupRacesCount"), int32_t{0}),
      rateUsPopupRacesCount_(Key("rateUsPopupRacesCount"), int32_t{0}),
      lastRatingLadderDistanceInt_(Key("lastRatingLadderDistanceInt"), int32_t{0}),
      lastRacedDistanceInt_(Key("lastRacedDistanceInt"), int32_t{0}),
      managerRacesMaximum_(Key("managerRacesMaximum"), int32_t{0}),
      promoterRacesMaximum_(Key("promoterRacesMaximum"), int32_t{0}),
      lastSubscriptionRewardTimestamp_(Key("lastSubscriptionRewardTimestamp"), int32_t{0}),
      crewRacerLastSelectedWork_(Key("crewRacerLastSelectedWork"), int32_t{0}),
      lastPlayedEventType_(Key("lastPlayedEventType"), int32_t{-1}),
      lastShowedOnHomePageEventType_(Key("lastShowedOnHomePageEventType"), int32_t{0}),
      lastSeenVipLevelPopup_(Key("lastSeenVipLevelPopup"), int32_t{0}),
      augmentedRealityTutorialStage_(Key("augmentedRealityTutorialStage"), int32_t{-1}),
      lastSeenCareerMessageId_(Key("lastSeenCareerMessageId"), int32_t{0}),
      dragSeasonValidTimestamp_(Key("dragSeasonValidTimestamp"), int32_t{0}),
      driftSeasonValidTimestamp_(Key("driftSeasonValidTimestamp"), int32_t{0}),
      driftCameraIndex_(Key("driftCameraIndex"), int32_t{0}),
      doubleRaceRewardSkippedCounter_(Key("doubleRaceRewardSkippedCounter"), int32_t{0}),
      lastSkuPurchaseTime_(Key("lastSkuPurchaseTime"), int32_t{0}),
      announcingRacePassShownId_(Key("announcingRacePassShownId"), int32_t{0}),
      racePassFinalShownId_(Key("racePassFinalShown"), int32_t{0}),
      racePassLastTierAnimation_(Key("racePassLastTierAnimation"), int32_t{1}),
      racePassLastXPAnimation_(Key("racePassLastXPAnimation"), int32_t{0}),
      viewedAmountRewardAds_(Key("viewedAmountRewardAds"), int32_t{0}),
      currentEmojiPack_(Key("currentEmojiPack"), int32_t{-1}),
      currentEventIndex_(Key("currentEventIndex"), int32_t{0}),
      idfaCounter_("idfaCounter", int32_t{0}),
      timeIdfaAsked_("timeIdfaAsked", int32_t{0}),
      raceIdfaCounter_("raceIdfaCounter", int32_t{0}),
      racesForAdEnded_("racesForAdEnded", int32_t{0}),
      shortTermFinalStatsNotInTopTickersShownEventIds_(
          Key("shortTermFinalStatsNotInTopTickersShownEventIds")),
      leagueLeaderboardFinalStatsNotInTopTickersShownEventIds_(
          Key("leagueLeaderboardFinalStatsNotInTopTickersShownEventIds")),
      openedEventBriefings_(Key("openedEventBriefings")),
      desktopLockedTiles_(Key("desktopLockedTiles")),
      desktopNewTiles_(Key("desktopNewTiles")),
      newCarsShown_(Key("newCarsShown")),
      carSeriesNewSeries_(Key("carSeriesNewSeries")),
      seenNewRims_(Key("seenNewRims")),
      seenNewDecals_(Key("seenNewDecals")),
      realPrizePopupShown_(Key("realPrizePopupShown")),
      crewRacerRaceBg_(Key("crewRacerRaceBg"), std::vector<int32_t>(2, 0)),
      crewRacerRaceName_(Key("crewRacerRaceName"), std::vector<int32_t>(2, 0)),
      crewRacerLastWorkState_(Key("crewRacerLastWorkState"), std::vector<int32_t>(2, 0)),
      eventsPlayedTime_(Key("eventsPlayedTime"), std::vector<int32_t>(20, 0)),
      selectedPlayerCarIds_(Key("selectedPlayerCarIds")),
      seasonStageLeaderboardQualification_(Key("seasonStageLeaderboardQualification")),
      seasonStageLeaderboardPlayerLeague_(Key("seasonStageLeaderboardPlayerLeague")),
      seasonStageLeaderboardLeagueUp_(Key("seasonStageLeaderboardLeagueUp")),
      seasonStageLeaderboardLeagueDown_(Key("seasonStageLeaderboardLeagueDown")),
      seasonDriftStageLeaderboardQualification_(Key("seasonDriftStageLeaderboardQualification")),
      seasonDriftStageLeaderboardPlayerLeague_(Key("seasonDriftStageLeaderboardPlayerLeague")),
      seasonDriftStageLeaderboardLeagueUp_(Key("seasonDriftStageLeaderboardLeagueUp")),
      seasonDriftStageLeaderboardLeagueDown_(Key("seasonDriftStageLeaderboardLeagueDown")),
      crewRacerLastSelectedCarId_(Key("crewRacerLastSelectedCarId"), std::string("-1")),
      lastRateUsShowDt_(Key("lastRateUsShowDT"), EarliestDate()),
      lastCategoryViewTimes_(Key("lastCategoryViewTimes")),
      lastAdViewTimes_(Key("lastAdViewTimes")),
      popupGoodPlacementViewTotal_(Key("popupGoodPlacementViewTotal")),
      popupGoodPlacementViewPause_(Key("popupGoodPlacementViewPause")),
      tabsContentHash_(Key("tabsContentHash")),
      mlOfferViewed_(Key("mlOfferViewed")),
      onboardingFunnelIdsUsed_(FunnelStepsKey(Key("onboardingFunnelIdsUsed"))),
      eventsNotifications_("eventsNotifications"),
      idfaPopupsShows_("idfaPopupsShows"),
      unprocessedPurchaseV2TransactionSku_("unprocessedPurchaseV2TransactionSku", std::string()),
      tapResearchTransactionId_("tapResearchTransactionId", std::string()),
      crewMembersMarks_(Key("crewMembersMarks")) {
  // Ends the batch now that all values are read. Without this line it would stay open as long as
  // the record lives and go on holding flushes back. If a value's constructor throws, this line is
  // not reached, but the optional is destroyed with the other finished members and ends the batch
  // as well.
  loading_.reset();
}

CrossSessionData::~CrossSessionData() = default;

void CrossSessionData::Save() {
  PlayerPrefs::Save();
}

// Both stored values are updated before the event fires, so a listener that reads
// LastPlayedEventType or EventsPlayedTime from its handler sees the new state. There is no check
// for an unchanged value: setting the same type twice adds and fires twice.
void CrossSessionData::SetLastPlayedEventType(int32_t value) {
  lastPlayedEventType_.SetInt(value);
  eventsPlayedTime_.Add(value);
  OnlastPlayedEventType.Fire(value);
}

// The id is 64 bits wide while the integer variables hold 32, so it is kept as decimal text and
// parsed on each call. The text "1234567890123" gives that number, while empty text, "12a", " 12"
// or a number too large for 64 bits gives -1, the same answer as the default text "-1".
int64_t CrossSessionData::CrewRacerLastSelectedCarId() {
  std::string text = crewRacerLastSelectedCarId_.String();
  int64_t value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit and still reports success, so the
  // end pointer is compared too; without that "12a" would be read as 12.
  if (error != std::errc{} || end != text.data() + text.size()) return -1;
  return value;
}

// Takes out the first match only. From the tiles 3, 5, 8 a call with 5 stores 3, 8.
void CrossSessionData::RemoveDesktopNewTile(int32_t tileType) {
  // A copy, since Values() hands out a reference to the variable's own list; the change reaches
  // the store through SetValues below.
  std::vector<int32_t> tiles = desktopNewTiles_.Values();
  auto it = std::find(tiles.begin(), tiles.end(), tileType);
  // A tile that is not listed ends the call here, so nothing is written needlessly.
  if (it == tiles.end()) return;
  tiles.erase(it);
  desktopNewTiles_.SetValues(std::move(tiles));
}

// Works the tile out afresh from the two lists, so it can be called again at any time. With cars
// 11 and 12 owned and only 11 ever selected, 12 is unseen and tile 5 is added; once 12 is selected
// too, the next call removes it. With no cars at all the tile is removed.
void CrossSessionData::UpdateMyCarsDesktopNewTileFromPlayerCars(const PlayerCars& cars) {
  const auto& selected = selectedPlayerCarIds_.Values();
  bool unseen = false;
  for (const auto& car : cars.Items()) {
    // Empty slots in the car list are skipped and do not count as unseen cars.
    if (car && std::find(selected.begin(), selected.end(), car->Id()) == selected.end()) {
      unseen = true;
      break;
    }
  }
  if (unseen)
    desktopNewTiles_.Add(kMyCarsTile);
  else
    RemoveDesktopNewTile(kMyCarsTile);
}

// For profile 42 the key is "CustomerInterviewShowed42". The reader below spells the same prefix,
// and the two have to stay alike or the answer is never found again.
void CrossSessionData::SaveCustomerInterviewPopupShowed(int64_t profileId, bool shown) {
  PlayerPrefVariables::PrefVar("CustomerInterviewShowed" + std::to_string(profileId), false)
      .SetBool(shown);
}

bool CrossSessionData::IsCustomerInterviewPopupShowed(int64_t profileId) {
  return PlayerPrefVariables::PrefVar("CustomerInterviewShowed" + std::to_string(profileId), false)
      .Bool();
}

namespace {
// The bar keeps the two ids apart: profile 4 with notification "21" gives "4|21" and profile 42
// with "1" gives "42|1", where plain joining would give "421" for both.
std::string ServerInfoKey(const char* name, int64_t profileId, const std::string& id) {
  return name + std::to_string(profileId) + "|" + id;
}
}  // namespace

// Stores the count as given and does not add to the old one; to count a showing, read the count,
// add one and save it.
void CrossSessionData::SaveServerInfoPopupShowingCnt(int64_t profileId,
                                                     const std::string& notificationId,
                                                     int32_t count) {
  PlayerPrefVariables::PrefVar(
      ServerInfoKey("serverInfoPopupShowingCnt", profileId, notificationId), int32_t{0})
      .SetInt(count);
}

int32_t CrossSessionData::GetServerInfoPopupShowingCnt(int64_t profileId,
                                                       const std::string& notificationId) {
  return PlayerPrefVariables::PrefVar(
             ServerInfoKey("serverInfoPopupShowingCnt", profileId, notificationId), int32_t{0})
      .Int();
}

// The time serves as the default as well, so for an absent key the first write already holds the
// right value, and SetInt covers a key that exists.
void CrossSessionData::SaveServerInfoPopupShowingTime(int64_t profileId,
                                                      const std::string& notificationId,
                                                      int32_t time) {
  PlayerPrefVariables::PrefVar(
      ServerInfoKey("serverInfoPopupShowingTime", profileId, notificationId), time)
      .SetInt(time);
}

// For a notification without a stored time, `currentTime` is stored and returned, so the first
// question starts the clock. Asked first at 1000 and again at 1500, it answers 1000 both times,
// until a new time is saved.
int32_t CrossSessionData::GetServerInfoPopupShowingTime(int64_t profileId,
                                                        const std::string& notificationId,
                                                        int32_t currentTime) {
  return PlayerPrefVariables::PrefVar(
             ServerInfoKey("serverInfoPopupShowingTime", profileId, notificationId), currentTime)
      .Int();
}
