// The small facts of a player that outlive a run but that the server does not keep: popups,
// tickers and tutorials already seen, counters that pace popups and ads, the last choices made on
// a few screens. Each value is one preference variable; most keys end with the profile id, so
// several accounts on one device keep their own values, and a few are shared by the device.
// Every value is read, or given its default, and written back when the record is built. Main
// thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/player_pref_variables.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// A forward declaration is enough here because the class is only taken by reference; the source
// file includes the full type to walk the cars.
class PlayerCars;

// A thin layer over preference variables: a getter answers from its variable and a setter hands
// the value to it. Only SetLastPlayedEventType also raises an event. A new fact needs a field
// below loading_, a key and default in the constructor, and its accessors here. The key text is
// what ties a value to what is on the device, so fields and accessors can be renamed freely but
// keys cannot. Several keys differ from their accessor's name, so look them up in the constructor.
class CrossSessionData : public Object {
  REFLECTED;

 public:
  // The profile id is fixed for the life of the record, as the keys are formed once from it.
  // Switching to another profile takes a new record, not a change to this one.
  explicit CrossSessionData(int64_t profileId);
  ~CrossSessionData() override;

  // The car the car shop keeps locked until its like-to-unlock offer was taken. Not a constant:
  // the UI automation points it at other cars.
  static inline int32_t RocketbunnyCarId = 197;

  // Raised with the event type whenever the last played event type is set.
  Event<int32_t> OnlastPlayedEventType;

  // Writes the whole preference store to the device now.
  void Save();

  // Does nothing when the tile is not in the list of new tiles.
  void RemoveDesktopNewTile(int32_t tileType);
  // The garage's "my cars" tile is new while some owned car was never made current.
  void UpdateMyCarsDesktopNewTileFromPlayerCars(const PlayerCars& cars);

  // Keys of one profile that the caller names, built anew on each call (a read of an absent
  // key stores its default).
  static void SaveCustomerInterviewPopupShowed(int64_t profileId, bool shown);
  // False until the answer was saved as shown for this profile. Needs no record, so it can be
  // asked about a profile other than the current one.
  static bool IsCustomerInterviewPopupShowed(int64_t profileId);
  // Counts are kept per profile and per notification, so the same notification counts separately
  // for two accounts on one device.
  static void SaveServerInfoPopupShowingCnt(int64_t profileId, const std::string& notificationId,
                                            int32_t count);
  // Zero for a notification that was never counted.
  static int32_t GetServerInfoPopupShowingCnt(int64_t profileId, const std::string& notificationId);
  // The unit of the time is up to the caller; it only has to be the one used for `currentTime` in
  // the getter, as the two are stored under the same key.
  static void SaveServerInfoPopupShowingTime(int64_t profileId, const std::string& notificationId,
                                             int32_t time);
  // `currentTime` is not compared with anything. It is the answer, and the stored value, when the
  // notification has no time yet, so asking is enough to fix the first time.
  static int32_t GetServerInfoPopupShowingTime(int64_t profileId, const std::string& notificationId,
                                               int32_t currentTime);

  // The flags from here on share one pattern: false on a fresh profile, and kept per profile,
  // unless a comment says otherwise. A setter takes either value, so a flag can also be cleared
  // again.
  bool CustomPartsViewShown() { return customPartsViewShown_.Bool(); }
  void SetCustomPartsViewShown(bool value) { customPartsViewShown_.SetBool(value); }
  bool CustomPartsButtonShown() { return customPartsButtonShown_.Bool(); }
  void SetCustomPartsButtonShown(bool value) { customPartsButtonShown_.SetBool(value); }
  bool ShortTermPresentationPopupShown() { return shortTermPresentationPopupShown_.Bool(); }
  void SetShortTermPresentationPopupShown(bool value) {
    shortTermPresentationPopupShown_.SetBool(value);
  }
  bool LeagueLeaderboardPresentationPopupShown() {
    return leagueLeaderboardPresentationPopupShown_.Bool();
  }
  void SetLeagueLeaderboardPresentationPopupShown(bool value) {
    leagueLeaderboardPresentationPopupShown_.SetBool(value);
  }
  bool CarIntroFirstWildCardHelpShown() { return carIntroFirstWildCardHelpShown_.Bool(); }
  void SetCarIntroFirstWildCardHelpShown(bool value) {
    carIntroFirstWildCardHelpShown_.SetBool(value);
  }
  // Separate from TECRimsUnlocked: one records that the ticker was shown, the other that the rims
  // are unlocked, and neither setter touches the other. Code that unlocks and announces has to set
  // both.
  bool TECRimsUnlockTickerShown() { return tecRimsUnlockTickerShown_.Bool(); }
  void SetTECRimsUnlockTickerShown(bool value) { tecRimsUnlockTickerShown_.SetBool(value); }
  bool TECRimsUnlocked() { return tecRimsUnlocked_.Bool(); }
  void SetTECRimsUnlocked(bool value) { tecRimsUnlocked_.SetBool(value); }
  bool CarRocketbunnyBRZUnlocked() { return carRocketbunnyBRZUnlocked_.Bool(); }
  void SetCarRocketbunnyBRZUnlocked(bool value) { carRocketbunnyBRZUnlocked_.SetBool(value); }
  bool SubscriptionPresented() { return subscriptionPresented_.Bool(); }
  void SetSubscriptionPresented(bool value) { subscriptionPresented_.SetBool(value); }
  bool UsedNitro() { return usedNitro_.Bool(); }
  void SetUsedNitro(bool value) { usedNitro_.SetBool(value); }
  // Three independent facts follow the overdrive: unlocked, announced by its ticker, and its gift
  // car received. Setting one leaves the other two as they were.
  bool OverdriveUnlocked() { return overdriveUnlocked_.Bool(); }
  void SetOverdriveUnlocked(bool value) { overdriveUnlocked_.SetBool(value); }
  bool OverdriveUnlockedTickerShown() { return overdriveUnlockedTickerShown_.Bool(); }
  void SetOverdriveUnlockedTickerShown(bool value) { overdriveUnlockedTickerShown_.SetBool(value); }
  bool OverdriveGiftCarReceived() { return overdriveGiftCarReceived_.Bool(); }
  void SetOverdriveGiftCarReceived(bool value) { overdriveGiftCarReceived_.SetBool(value); }
  bool IsRateLaterPressed() { return rateLaterPressed_.Bool(); }
  void SetIsRateLaterPressed(bool value) { rateLaterPressed_.SetBool(value); }
  bool SuspensionTutorialShown() { return suspensionTutorialShown_.Bool(); }
  void SetSuspensionTutorialShown(bool value) { suspensionTutorialShown_.SetBool(value); }
  bool DriftTutorialShown() { return driftTutorialShown_.Bool(); }
  void SetDriftTutorialShown(bool value) { driftTutorialShown_.SetBool(value); }
  // The two ShowTutorialDrift flags ask for the tutorial, one for realtime and one for season
  // races, while DriftTutorialShown and DriftTutorialCompleted record how far it got. The record
  // keeps no order between the four; the callers do.
  bool ShowTutorialDriftRealtime() { return showTutorialDriftRealtime_.Bool(); }
  void SetShowTutorialDriftRealtime(bool value) { showTutorialDriftRealtime_.SetBool(value); }
  bool ShowTutorialDriftSeason() { return showTutorialDriftSeason_.Bool(); }
  void SetShowTutorialDriftSeason(bool value) { showTutorialDriftSeason_.SetBool(value); }
  bool DriftTutorialCompleted() { return driftTutorialCompleted_.Bool(); }
  void SetDriftTutorialCompleted(bool value) { driftTutorialCompleted_.SetBool(value); }
  bool CreateProfileCareerMessageShown() { return createProfileCareerMessageShown_.Bool(); }
  void SetCreateProfileCareerMessageShown(bool value) {
    createProfileCareerMessageShown_.SetBool(value);
  }
  bool DriftCarOfferInRaceShown() { return driftCarOfferInRaceShown_.Bool(); }
  void SetDriftCarOfferInRaceShown(bool value) { driftCarOfferInRaceShown_.SetBool(value); }
  // This and the three flags after it, one for each offer provider, sit in bool arrays and not in
  // plain variables, but are read and set as one flag through Bool and SetBool. They are kept per
  // profile and do not affect each other.
  bool TapjoyInProgress() { return tapjoyInProgress_.Bool(); }
  void SetTapjoyInProgress(bool value) { tapjoyInProgress_.SetBool(value); }
  bool AdgemInProgress() { return adgemInProgress_.Bool(); }
  void SetAdgemInProgress(bool value) { adgemInProgress_.SetBool(value); }
  bool TapResearchInProgress() { return tapResearchInProgress_.Bool(); }
  void SetTapResearchInProgress(bool value) { tapResearchInProgress_.SetBool(value); }
  bool PollfishInProgress() { return pollfishInProgress_.Bool(); }
  void SetPollfishInProgress(bool value) { pollfishInProgress_.SetBool(value); }
  // The one flag that starts as true, so the notification is on until it is switched off. Its key
  // has no profile id, so switching it off counts for all accounts on the device.
  bool MechanicScheduleIconNotification() { return mechanicScheduleIconNotification_.Bool(); }
  void SetMechanicScheduleIconNotification(bool value) {
    mechanicScheduleIconNotification_.SetBool(value);
  }
  // Stored once for the device, as are the other IDFA values below: the advertising identifier
  // belongs to the device and its permission is not given by account. Another profile on the same
  // device sees the decision as made.
  bool IDFADecisionMade() { return idfaDecisionMade_.Bool(); }
  void SetIDFADecisionMade(bool value) { idfaDecisionMade_.SetBool(value); }
  bool IDFAAskedInLobby() { return idfaAskedInLobby_.Bool(); }
  void SetIDFAAskedInLobby(bool value) { idfaAskedInLobby_.SetBool(value); }
  // The ShownId values hold the id of the last item shown, not a flag, so a new event with another
  // id counts as not yet shown. Zero is the value on a fresh profile. Only one id is remembered:
  // showing 7 and then 8 forgets 7.
  int32_t CarIntroFinalStatsShownId() { return carIntroFinalStatsShownId_.Int(); }
  void SetCarIntroFinalStatsShownId(int32_t value) { carIntroFinalStatsShownId_.SetInt(value); }
  int32_t CarIntroFinalStatsTopShownId() { return carIntroFinalStatsTopShownId_.Int(); }
  void SetCarIntroFinalStatsTopShownId(int32_t value) {
    carIntroFinalStatsTopShownId_.SetInt(value);
  }
  int32_t CarIntroFinalTickerShownId() { return carIntroFinalTickerShownId_.Int(); }
  void SetCarIntroFinalTickerShownId(int32_t value) { carIntroFinalTickerShownId_.SetInt(value); }
  int32_t ShortTermFinalStatsShownEventId() { return shortTermFinalStatsShownEventId_.Int(); }
  void SetShortTermFinalStatsShownEventId(int32_t value) {
    shortTermFinalStatsShownEventId_.SetInt(value);
  }
  int32_t LeagueFinalStatsShownEventId() { return leagueFinalStatsShownEventId_.Int(); }
  void SetLeagueFinalStatsShownEventId(int32_t value) {
    leagueFinalStatsShownEventId_.SetInt(value);
  }
  // The record only stores the number. Adding a race and going back to zero after the popup are
  // both done by the caller through this setter.
  int32_t JoinTeamPopupRacesCount() { return joinTeamPopupRacesCount_.Int(); }
  void SetJoinTeamPopupRacesCount(int32_t value) { joinTeamPopupRacesCount_.SetInt(value); }
  int32_t RateUsPopupRacesCount() { return rateUsPopupRacesCount_.Int(); }
  void SetRateUsPopupRacesCount(int32_t value) { rateUsPopupRacesCount_.SetInt(value); }
  // Stored under "lastRatingLadderDistanceInt" with the Int ending that the accessor leaves out.
  // LastDistance likewise reads "lastRacedDistanceInt".
  int32_t LastRatingLadderDistance() { return lastRatingLadderDistanceInt_.Int(); }
  void SetLastRatingLadderDistance(int32_t value) { lastRatingLadderDistanceInt_.SetInt(value); }
  int32_t LastDistance() { return lastRacedDistanceInt_.Int(); }
  void SetLastDistance(int32_t value) { lastRacedDistanceInt_.SetInt(value); }
  int32_t ManagerRacesMaximum() { return managerRacesMaximum_.Int(); }
  void SetManagerRacesMaximum(int32_t value) { managerRacesMaximum_.SetInt(value); }
  int32_t PromoterRacesMaximum() { return promoterRacesMaximum_.Int(); }
  void SetPromoterRacesMaximum(int32_t value) { promoterRacesMaximum_.SetInt(value); }
  // Kept as a 32-bit number, with zero meaning that no reward was recorded yet. Compare it only
  // with times in the unit the setter was given.
  int32_t LastSubscriptionRewardTimestamp() { return lastSubscriptionRewardTimestamp_.Int(); }
  void SetLastSubscriptionRewardTimestamp(int32_t value) {
    lastSubscriptionRewardTimestamp_.SetInt(value);
  }
  int32_t CrewRacerLastSelectedWork() { return crewRacerLastSelectedWork_.Int(); }
  void SetCrewRacerLastSelectedWork(int32_t value) { crewRacerLastSelectedWork_.SetInt(value); }
  // Starts at -1 and not at zero, so that "nothing played yet" can be told from an event type
  // whose number is 0.
  int32_t LastPlayedEventType() { return lastPlayedEventType_.Int(); }
  // Not a plain setter: it also adds the type to EventsPlayedTime and raises
  // OnlastPlayedEventType, even when the value stays the same. Do not call it merely to write back
  // what was read.
  void SetLastPlayedEventType(int32_t value);
  // Unlike LastPlayedEventType this starts at 0, so a fresh profile cannot be told from one where
  // the type numbered 0 was shown.
  int32_t LastShowedOnHomePageEventType() { return lastShowedOnHomePageEventType_.Int(); }
  void SetLastShowedOnHomePageEventType(int32_t value) {
    lastShowedOnHomePageEventType_.SetInt(value);
  }
  int32_t LastSeenVipLevelPopup() { return lastSeenVipLevelPopup_.Int(); }
  void SetLastSeenVipLevelPopup(int32_t value) { lastSeenVipLevelPopup_.SetInt(value); }
  // Starts at -1, before stage 0, so a tutorial that was never opened differs from one that is at
  // its first stage.
  int32_t AugmentedRealityTutorialStage() { return augmentedRealityTutorialStage_.Int(); }
  void SetAugmentedRealityTutorialStage(int32_t value) {
    augmentedRealityTutorialStage_.SetInt(value);
  }
  int32_t LastSeenCareerMessageId() { return lastSeenCareerMessageId_.Int(); }
  void SetLastSeenCareerMessageId(int32_t value) { lastSeenCareerMessageId_.SetInt(value); }
  // Drag and drift seasons each have their own timestamp, both starting at 0; setting one does not
  // move the other.
  int32_t DragSeasonValidTimestamp() { return dragSeasonValidTimestamp_.Int(); }
  void SetDragSeasonValidTimestamp(int32_t value) { dragSeasonValidTimestamp_.SetInt(value); }
  int32_t DriftSeasonValidTimestamp() { return driftSeasonValidTimestamp_.Int(); }
  void SetDriftSeasonValidTimestamp(int32_t value) { driftSeasonValidTimestamp_.SetInt(value); }
  int32_t DriftCameraIndex() { return driftCameraIndex_.Int(); }
  void SetDriftCameraIndex(int32_t value) { driftCameraIndex_.SetInt(value); }
  int32_t DoubleRaceRewardSkippedCounter() { return doubleRaceRewardSkippedCounter_.Int(); }
  void SetDoubleRaceRewardSkippedCounter(int32_t value) {
    doubleRaceRewardSkippedCounter_.SetInt(value);
  }
  int32_t LastSkuPurchaseTime() { return lastSkuPurchaseTime_.Int(); }
  void SetLastSkuPurchaseTime(int32_t value) { lastSkuPurchaseTime_.SetInt(value); }
  int32_t AnnouncingRacePassShownId() { return announcingRacePassShownId_.Int(); }
  void SetAnnouncingRacePassShownId(int32_t value) { announcingRacePassShownId_.SetInt(value); }
  // Stored under "racePassFinalShown", without the Id ending. The shorter text has to stay, or the
  // pass final already seen would count as new.
  int32_t RacePassFinalShownId() { return racePassFinalShownId_.Int(); }
  void SetRacePassFinalShownId(int32_t value) { racePassFinalShownId_.SetInt(value); }
  // Starts at 1 where the other counters start at 0, so the tier animation on a fresh profile
  // begins from the first tier. The XP value next to it does start at 0.
  int32_t RacePassLastTierAnimation() { return racePassLastTierAnimation_.Int(); }
  void SetRacePassLastTierAnimation(int32_t value) { racePassLastTierAnimation_.SetInt(value); }
  int32_t RacePassLastXPAnimation() { return racePassLastXPAnimation_.Int(); }
  void SetRacePassLastXPAnimation(int32_t value) { racePassLastXPAnimation_.SetInt(value); }
  int32_t ViewedAmountRewardAds() { return viewedAmountRewardAds_.Int(); }
  void SetViewedAmountRewardAds(int32_t value) { viewedAmountRewardAds_.SetInt(value); }
  // The value -1 means that no pack was chosen yet; 0 is left free as a real pack number.
  int32_t CurrentEmojiPack() { return currentEmojiPack_.Int(); }
  void SetCurrentEmojiPack(int32_t value) { currentEmojiPack_.SetInt(value); }
  int32_t CurrentEventIndex() { return currentEventIndex_.Int(); }
  void SetCurrentEventIndex(int32_t value) { currentEventIndex_.SetInt(value); }
  // The four counters from here to RacesForAdEnded have keys without a profile id. They go on
  // counting when the player changes account and do not start again for a new profile.
  int32_t IDFACounter() { return idfaCounter_.Int(); }
  void SetIDFACounter(int32_t value) { idfaCounter_.SetInt(value); }
  int32_t TimeIDFAAsked() { return timeIdfaAsked_.Int(); }
  void SetTimeIDFAAsked(int32_t value) { timeIdfaAsked_.SetInt(value); }
  int32_t RaceIDFACounter() { return raceIdfaCounter_.Int(); }
  void SetRaceIDFACounter(int32_t value) { raceIdfaCounter_.SetInt(value); }
  int32_t RacesForAdEnded() { return racesForAdEnded_.Int(); }
  void SetRacesForAdEnded(int32_t value) { racesForAdEnded_.SetInt(value); }
  // Unlike the single ShownId values, these lists remember each event added, so an older event
  // still counts as shown after a newer one. The reference is to the variable's own list: copy it
  // before keeping it across an Add.
  const std::vector<int32_t>& ShortTermFinalStatsNotInTopTickersShownEventIds() {
    return shortTermFinalStatsNotInTopTickersShownEventIds_.Values();
  }
  void AddEventIdToShortTermNotInTopTickersShownEventIds(int32_t value) {
    shortTermFinalStatsNotInTopTickersShownEventIds_.Add(value);
  }
  const std::vector<int32_t>& LeagueLeaderboardFinalStatsNotInTopTickersShownEventIds() {
    return leagueLeaderboardFinalStatsNotInTopTickersShownEventIds_.Values();
  }
  void AddEventIdToLeagueLeaderboardNotInTopTickersShownEventIds(int32_t value) {
    leagueLeaderboardFinalStatsNotInTopTickersShownEventIds_.Add(value);
  }
  // Holds event types, not event ids, so a briefing once opened counts for later events of the
  // same type as well.
  const std::vector<int32_t>& OpenedEventBriefings() { return openedEventBriefings_.Values(); }
  void AddEventTypeIntToOpenedEventBriefings(int32_t value) { openedEventBriefings_.Add(value); }
  const std::vector<int32_t>& DesktopLockedTiles() { return desktopLockedTiles_.Values(); }
  // Replaces the whole list; tiles not in `values` are no longer locked. AddDesktopLockedTile is
  // the way to lock one more and keep the rest.
  void SetDesktopLockedTiles(std::vector<int32_t> values) {
    desktopLockedTiles_.SetValues(std::move(values));
  }
  void AddDesktopLockedTile(int32_t value) { desktopLockedTiles_.Add(value); }
  const std::vector<int32_t>& DesktopNewTiles() { return desktopNewTiles_.Values(); }
  // Opposite of RemoveDesktopNewTile. For the "my cars" tile the state is worked out by
  // UpdateMyCarsDesktopNewTileFromPlayerCars, so a value set here by hand lasts only until the
  // next such update.
  void AddDesktopNewTile(int32_t value) { desktopNewTiles_.Add(value); }
  const std::vector<int32_t>& NewCarsShown() { return newCarsShown_.Values(); }
  // There is no way to add a single car: to mark one more, copy the list, append the id and set
  // the result.
  void SetNewCarsShown(std::vector<int32_t> values) { newCarsShown_.SetValues(std::move(values)); }
  // Reads the list stored as "carSeriesNewSeries". Despite that key it holds the series already
  // shown, as AddCarSeriesNewSeriesShown fills it.
  const std::vector<int32_t>& CarSeriesSeen() { return carSeriesNewSeries_.Values(); }
  void AddCarSeriesNewSeriesShown(int32_t value) { carSeriesNewSeries_.Add(value); }
  const std::vector<int32_t>& SeenNewRims() { return seenNewRims_.Values(); }
  void AddToSeenNewRims(int32_t value) { seenNewRims_.Add(value); }
  const std::vector<int32_t>& SeenNewDecals() { return seenNewDecals_.Values(); }
  void AddToSeenNewDecals(int32_t value) { seenNewDecals_.Add(value); }
  const std::vector<int32_t>& RealPrizePopupShown() { return realPrizePopupShown_.Values(); }
  void AddToRealPrizePopupShown(int32_t value) { realPrizePopupShown_.Add(value); }
  // The crew racer's three lists start as two zeros, so positions 0 and 1 can be read on a fresh
  // profile without a size check.
  const std::vector<int32_t>& CrewRacerRaceBg() { return crewRacerRaceBg_.Values(); }
  const std::vector<int32_t>& CrewRacerRaceName() { return crewRacerRaceName_.Values(); }
  const std::vector<int32_t>& CrewRacerLastWorkState() { return crewRacerLastWorkState_.Values(); }
  // The list is stored as passed, with no check of its length. Pass two values here and in the
  // next two setters to keep positions 0 and 1 readable.
  void SetCrewRacerRaceBg(std::vector<int32_t> values) {
    crewRacerRaceBg_.SetValues(std::move(values));
  }
  void SetCrewRacerRaceName(std::vector<int32_t> values) {
    crewRacerRaceName_.SetValues(std::move(values));
  }
  void SetCrewRacerLastWorkState(std::vector<int32_t> values) {
    crewRacerLastWorkState_.SetValues(std::move(values));
  }
  // Starts as twenty zeros for a fresh profile. It has no setter of its own:
  // SetLastPlayedEventType is what changes it.
  const std::vector<int32_t>& EventsPlayedTime() { return eventsPlayedTime_.Values(); }
  const std::vector<int64_t>& SelectedPlayerCarIds() { return selectedPlayerCarIds_.Values(); }
  // Records that the car was made current once. It does not refresh the "my cars" tile; call
  // UpdateMyCarsDesktopNewTileFromPlayerCars afterwards, or the tile stays as new although the
  // last unseen car was just used.
  void AddPlayerCarIdToSelectedList(int64_t value) { selectedPlayerCarIds_.Add(value); }
  // The season leaderboard is remembered as four separate lists: qualification, player league,
  // league up and league down. Each setter stores only its own, so a caller that replaces the
  // standings has to set all four, or new and old values are mixed.
  const std::vector<int64_t>& SeasonStageLeaderboardQualification() {
    return seasonStageLeaderboardQualification_.Values();
  }
  void SetSeasonStageLeaderboardQualification(std::vector<int64_t> values) {
    seasonStageLeaderboardQualification_.SetValues(std::move(values));
  }
  const std::vector<int64_t>& SeasonStageLeaderboardPlayerLeague() {
    return seasonStageLeaderboardPlayerLeague_.Values();
  }
  void SetSeasonStageLeaderboardPlayerLeague(std::vector<int64_t> values) {
    seasonStageLeaderboardPlayerLeague_.SetValues(std::move(values));
  }
  const std::vector<int64_t>& SeasonStageLeaderboardLeagueUp() {
    return seasonStageLeaderboardLeagueUp_.Values();
  }
  void SetSeasonStageLeaderboardLeagueUp(std::vector<int64_t> values) {
    seasonStageLeaderboardLeagueUp_.SetValues(std::move(values));
  }
  const std::vector<int64_t>& SeasonStageLeaderboardLeagueDown() {
    return seasonStageLeaderboardLeagueDown_.Values();
  }
  void SetSeasonStageLeaderboardLeagueDown(std::vector<int64_t> values) {
    seasonStageLeaderboardLeagueDown_.SetValues(std::move(values));
  }
  // The drift season has the same four lists under keys of its own, so drift and drag standings do
  // not overwrite each other.
  const std::vector<int64_t>& SeasonDriftStageLeaderboardQualification() {
    return seasonDriftStageLeaderboardQualification_.Values();
  }
  void SetSeasonDriftStageLeaderboardQualification(std::vector<int64_t> values) {
    seasonDriftStageLeaderboardQualification_.SetValues(std::move(values));
  }
  const std::vector<int64_t>& SeasonDriftStageLeaderboardPlayerLeague() {
    return seasonDriftStageLeaderboardPlayerLeague_.Values();
  }
  void SetSeasonDriftStageLeaderboardPlayerLeague(std::vector<int64_t> values) {
    seasonDriftStageLeaderboardPlayerLeague_.SetValues(std::move(values));
  }
  const std::vector<int64_t>& SeasonDriftStageLeaderboardLeagueUp() {
    return seasonDriftStageLeaderboardLeagueUp_.Values();
  }
  void SetSeasonDriftStageLeaderboardLeagueUp(std::vector<int64_t> values) {
    seasonDriftStageLeaderboardLeagueUp_.SetValues(std::move(values));
  }
  const std::vector<int64_t>& SeasonDriftStageLeaderboardLeagueDown() {
    return seasonDriftStageLeaderboardLeagueDown_.Values();
  }
  void SetSeasonDriftStageLeaderboardLeagueDown(std::vector<int64_t> values) {
    seasonDriftStageLeaderboardLeagueDown_.SetValues(std::move(values));
  }
  // Gives -1 when no car was selected or when the stored text is not a whole number, so callers
  // have one value to check.
  int64_t CrewRacerLastSelectedCarId();
  // to_string writes plain decimal digits with an optional minus sign, which is exactly what the
  // getter accepts, so each 64-bit id comes back unchanged.
  void SetCrewRacerLastSelectedCarId(int64_t value) {
    crewRacerLastSelectedCarId_.SetString(std::to_string(value));
  }
  // On a profile that was never asked this is the earliest date there is. Compare it with another
  // date; subtracting it from the present gives a huge span that may not fit a narrow type.
  PlayerPrefVariables::Date LastRateUsShowDT() { return lastRateUsShowDt_.DateTime(); }
  void SetLastRateUsShowDT(PlayerPrefVariables::Date value) {
    lastRateUsShowDt_.SetDateTime(value);
  }
  // The dictionaries pair a text id with a number. An id that was not recorded has no entry, so
  // look it up and treat its absence as "not viewed yet" and not as an error.
  const PlayerPrefVariables::PrefEntries<int32_t>& LastCategoryViewTimes() {
    return lastCategoryViewTimes_.Dictionary();
  }
  // Stores the given entries in place of all earlier ones. To change one category, copy the
  // current entries, change that one and set the whole; passing only the changed entry would lose
  // the others.
  void SetLastCategoryViewTimes(PlayerPrefVariables::PrefEntries<int32_t> entries) {
    lastCategoryViewTimes_.SetDictionary(std::move(entries));
  }
  const PlayerPrefVariables::PrefEntries<int32_t>& LastAdViewTimes() {
    return lastAdViewTimes_.Dictionary();
  }
  void SetLastAdViewTimes(PlayerPrefVariables::PrefEntries<int32_t> entries) {
    lastAdViewTimes_.SetDictionary(std::move(entries));
  }
  // Total and pause are two dictionaries set apart from each other; a caller that updates both for
  // one placement makes two calls.
  const PlayerPrefVariables::PrefEntries<int32_t>& PopupGoodPlacementViewTotal() {
    return popupGoodPlacementViewTotal_.Dictionary();
  }
  void SetPopupGoodPlacementViewTotal(PlayerPrefVariables::PrefEntries<int32_t> entries) {
    popupGoodPlacementViewTotal_.SetDictionary(std::move(entries));
  }
  const PlayerPrefVariables::PrefEntries<int32_t>& PopupGoodPlacementViewPause() {
    return popupGoodPlacementViewPause_.Dictionary();
  }
  void SetPopupGoodPlacementViewPause(PlayerPrefVariables::PrefEntries<int32_t> entries) {
    popupGoodPlacementViewPause_.SetDictionary(std::move(entries));
  }
  // The values are optional texts, so an entry can be present without a text. Check both that the
  // id is there and that it has a value before using it.
  const PlayerPrefVariables::PrefEntries<std::optional<std::string>>& TabsContentHash() {
    return tabsContentHash_.Dictionary();
  }
  void SetTabsContentHash(PlayerPrefVariables::PrefEntries<std::optional<std::string>> entries) {
    tabsContentHash_.SetDictionary(std::move(entries));
  }
  const PlayerPrefVariables::PrefEntries<std::optional<std::string>>& MlOfferViewed() {
    return mlOfferViewed_.Dictionary();
  }
  void SetMlOfferViewed(PlayerPrefVariables::PrefEntries<std::optional<std::string>> entries) {
    mlOfferViewed_.SetDictionary(std::move(entries));
  }
  // For steps taken over from the JSON form the value equals the step id. It is the key that tells
  // whether a step was used.
  const PlayerPrefVariables::PrefEntries<std::optional<std::string>>& OnboardingFunnelIdsUsed() {
    return onboardingFunnelIdsUsed_.Dictionary();
  }
  // Replaces the full set of used steps. Leaving out a step that is already recorded would make it
  // look unused and let it be sent a second time.
  void SetOnboardingFunnelIdsUsed(
      PlayerPrefVariables::PrefEntries<std::optional<std::string>> entries) {
    onboardingFunnelIdsUsed_.SetDictionary(std::move(entries));
  }
  // Kept once for the device, with no profile id in the key, so all accounts see the same
  // notifications.
  const PlayerPrefVariables::PrefEntries<int32_t>& EventsNotifications() {
    return eventsNotifications_.Dictionary();
  }
  void SetEventsNotifications(PlayerPrefVariables::PrefEntries<int32_t> entries) {
    eventsNotifications_.SetDictionary(std::move(entries));
  }
  // The one dictionary here with a call for a single pair; the others are changed by setting all
  // their entries.
  void AddToEventsNotifications(const std::string& id, int32_t time) {
    eventsNotifications_.AddKeyValuePair(id, time);
  }
  const PlayerPrefVariables::PrefEntries<int32_t>& IDFAPopupsShows() {
    return idfaPopupsShows_.Dictionary();
  }
  void SetIDFAPopupsShows(PlayerPrefVariables::PrefEntries<int32_t> entries) {
    idfaPopupsShows_.SetDictionary(std::move(entries));
  }
  // Empty text means that no purchase waits. The key has no profile id, so a purchase left open is
  // still found after a change of account or a restart. Set it back to empty once it is processed,
  // or it will be found again.
  std::string UnprocessedPurchaseV2TransactionSku() const {
    return unprocessedPurchaseV2TransactionSku_.String();
  }
  void SetUnprocessedPurchaseV2TransactionSku(const std::string& value) {
    unprocessedPurchaseV2TransactionSku_.SetString(value);
  }
  // Shared by the device like the purchase above, while the TapResearchInProgress flag belongs to
  // one profile. After a change of account the two can therefore describe different players.
  std::string TapResearchTransactionId() const { return tapResearchTransactionId_.String(); }
  void SetTapResearchTransactionId(const std::string& value) {
    tapResearchTransactionId_.SetString(value);
  }
  // The crew marks share one stored bool array, with two places for each member: the sleep mark
  // first, then the ready mark. The promoter has 0 and 1, the manager 2 and 3. The positions are
  // part of the stored form, so changing one would make a saved mark count for someone else.
  bool CrewMemberPromoterSleepOnLastCheck() { return crewMembersMarks_.Item(0); }
  void SetCrewMemberPromoterSleepOnLastCheck(bool value) { crewMembersMarks_.SetItem(0, value); }
  bool CrewMemberPromoterReadyMark() { return crewMembersMarks_.Item(1); }
  void SetCrewMemberPromoterReadyMark(bool value) { crewMembersMarks_.SetItem(1, value); }
  bool CrewMemberManagerSleepOnLastCheck() { return crewMembersMarks_.Item(2); }
  void SetCrewMemberManagerSleepOnLastCheck(bool value) { crewMembersMarks_.SetItem(2, value); }
  bool CrewMemberManagerReadyMark() { return crewMembersMarks_.Item(3); }
  void SetCrewMemberManagerReadyMark(bool value) { crewMembersMarks_.SetItem(3, value); }
  // The racer starts at 6; positions 4 and 5 have no accessor in this class. Leave the gap, since
  // closing it would read the racer's marks from places where they were never saved.
  bool CrewMemberRacerSleepOnLastCheck() { return crewMembersMarks_.Item(6); }
  void SetCrewMemberRacerSleepOnLastCheck(bool value) { crewMembersMarks_.SetItem(6, value); }
  bool CrewMemberRacerReadyMark() { return crewMembersMarks_.Item(7); }
  void SetCrewMemberRacerReadyMark(bool value) { crewMembersMarks_.SetItem(7, value); }

 private:
  // Joins name and id with nothing between them: "usedNitro" for profile 42 gives "usedNitro42". A
  // name that ends in a digit could therefore run into another profile's key, so keep new names
  // ending in a letter. It reads profileId_, which must be set before the first call.
  std::string Key(const char* name) const { return name + std::to_string(profileId_); }
  static PlayerPrefVariables::Date EarliestDate();

  // Declared first because members are built in this order and each Key() call in the constructor
  // reads it. Moved below the variables, it would be read before it has a value.
  int64_t profileId_;
  // Holds the flushes back while the values below are first read and written back.
  std::optional<PlayerPrefsSaveScheduler::Batch> loading_{std::in_place};
  // All variables from here on stand after loading_, so they are read while its batch is open. A
  // variable declared above it would be read outside the batch.
  PlayerPrefVariables::PrefVar customPartsViewShown_;
  PlayerPrefVariables::PrefVar customPartsButtonShown_;
  PlayerPrefVariables::PrefVar shortTermPresentationPopupShown_;
  PlayerPrefVariables::PrefVar leagueLeaderboardPresentationPopupShown_;
  PlayerPrefVariables::PrefVar carIntroFirstWildCardHelpShown_;
  PlayerPrefVariables::PrefVar tecRimsUnlockTickerShown_;
  PlayerPrefVariables::PrefVar tecRimsUnlocked_;
  PlayerPrefVariables::PrefVar carRocketbunnyBRZUnlocked_;
  PlayerPrefVariables::PrefVar subscriptionPresented_;
  PlayerPrefVariables::PrefVar usedNitro_;
  PlayerPrefVariables::PrefVar overdriveUnlocked_;
  PlayerPrefVariables::PrefVar overdriveUnlockedTickerShown_;
  PlayerPrefVariables::PrefVar overdriveGiftCarReceived_;
  PlayerPrefVariables::PrefVar rateLaterPressed_;
  PlayerPrefVariables::PrefVar suspensionTutorialShown_;
  PlayerPrefVariables::PrefVar driftTutorialShown_;
  PlayerPrefVariables::PrefVar showTutorialDriftRealtime_;
  PlayerPrefVariables::PrefVar showTutorialDriftSeason_;
  PlayerPrefVariables::PrefVar driftTutorialCompleted_;
  PlayerPrefVariables::PrefVar createProfileCareerMessageShown_;
  PlayerPrefVariables::PrefVar driftCarOfferInRaceShown_;
  // A bool array and not a PrefVar, so the type fixes how the flag is stored; the constructor
  // gives these four no default.
  PlayerPrefVariables::PrefBoolsArr tapjoyInProgress_;
  PlayerPrefVariables::PrefBoolsArr adgemInProgress_;
  PlayerPrefVariables::PrefBoolsArr tapResearchInProgress_;
  PlayerPrefVariables::PrefBoolsArr pollfishInProgress_;
  PlayerPrefVariables::PrefVar mechanicScheduleIconNotification_;
  PlayerPrefVariables::PrefVar idfaDecisionMade_;
  PlayerPrefVariables::PrefVar idfaAskedInLobby_;
  PlayerPrefVariables::PrefVar carIntroFinalStatsShownId_;
  PlayerPrefVariables::PrefVar carIntroFinalStatsTopShownId_;
  PlayerPrefVariables::PrefVar carIntroFinalTickerShownId_;
  PlayerPrefVariables::PrefVar shortTermFinalStatsShownEventId_;
  PlayerPrefVariables::PrefVar leagueFinalStatsShownEventId_;
  PlayerPrefVariables::PrefVar joinTeamPopupRacesCount_;
  PlayerPrefVariables::PrefVar rateUsPopupRacesCount_;
  PlayerPrefVariables::PrefVar lastRatingLadderDistanceInt_;
  PlayerPrefVariables::PrefVar lastRacedDistanceInt_;
  PlayerPrefVariables::PrefVar managerRacesMaximum_;
  PlayerPrefVariables::PrefVar promoterRacesMaximum_;
  PlayerPrefVariables::PrefVar lastSubscriptionRewardTimestamp_;
  PlayerPrefVariables::PrefVar crewRacerLastSelectedWork_;
  // Set only through SetLastPlayedEventType, which keeps it in step with eventsPlayedTime_ and the
  // event. Do not write to it directly.
  PlayerPrefVariables::PrefVar lastPlayedEventType_;
  PlayerPrefVariables::PrefVar lastShowedOnHomePageEventType_;
  PlayerPrefVariables::PrefVar lastSeenVipLevelPopup_;
  PlayerPrefVariables::PrefVar augmentedRealityTutorialStage_;
  PlayerPrefVariables::PrefVar lastSeenCareerMessageId_;
  PlayerPrefVariables::PrefVar dragSeasonValidTimestamp_;
  PlayerPrefVariables::PrefVar driftSeasonValidTimestamp_;
  PlayerPrefVariables::PrefVar driftCameraIndex_;
  PlayerPrefVariables::PrefVar doubleRaceRewardSkippedCounter_;
  PlayerPrefVariables::PrefVar lastSkuPurchaseTime_;
  PlayerPrefVariables::PrefVar announcingRacePassShownId_;
  PlayerPrefVariables::PrefVar racePassFinalShownId_;
  PlayerPrefVariables::PrefVar racePassLastTierAnimation_;
  PlayerPrefVariables::PrefVar racePassLastXPAnimation_;
  PlayerPrefVariables::PrefVar viewedAmountRewardAds_;
  PlayerPrefVariables::PrefVar currentEmojiPack_;
  PlayerPrefVariables::PrefVar currentEventIndex_;
  PlayerPrefVariables::PrefVar idfaCounter_;
  PlayerPrefVariables::PrefVar timeIdfaAsked_;
  PlayerPrefVariables::PrefVar raceIdfaCounter_;
  PlayerPrefVariables::PrefVar racesForAdEnded_;
  PlayerPrefVariables::PrefIntsArr shortTermFinalStatsNotInTopTickersShownEventIds_;
  PlayerPrefVariables::PrefIntsArr leagueLeaderboardFinalStatsNotInTopTickersShownEventIds_;
  PlayerPrefVariables::PrefIntsArr openedEventBriefings_;
  PlayerPrefVariables::PrefIntsArr desktopLockedTiles_;
  // Changed from three places: the plain Add, the removal, and the "my cars" update, which uses
  // the other two ways for its own tile.
  PlayerPrefVariables::PrefIntsArr desktopNewTiles_;
  PlayerPrefVariables::PrefIntsArr newCarsShown_;
  PlayerPrefVariables::PrefIntsArr carSeriesNewSeries_;
  PlayerPrefVariables::PrefIntsArr seenNewRims_;
  PlayerPrefVariables::PrefIntsArr seenNewDecals_;
  PlayerPrefVariables::PrefIntsArr realPrizePopupShown_;
  PlayerPrefVariables::PrefIntsArr crewRacerRaceBg_;
  PlayerPrefVariables::PrefIntsArr crewRacerRaceName_;
  PlayerPrefVariables::PrefIntsArr crewRacerLastWorkState_;
  PlayerPrefVariables::PrefIntsArr eventsPlayedTime_;
  // 64-bit entries, as car ids are compared with them at full width; a list of 32-bit numbers
  // could not hold each id.
  PlayerPrefVariables::PrefLongsArr selectedPlayerCarIds_;
  PlayerPrefVariables::PrefLongsArr seasonStageLeaderboardQualification_;
  PlayerPrefVariables::PrefLongsArr seasonStageLeaderboardPlayerLeague_;
  PlayerPrefVariables::PrefLongsArr seasonStageLeaderboardLeagueUp_;
  PlayerPrefVariables::PrefLongsArr seasonStageLeaderboardLeagueDown_;
  PlayerPrefVariables::PrefLongsArr seasonDriftStageLeaderboardQualification_;
  PlayerPrefVariables::PrefLongsArr seasonDriftStageLeaderboardPlayerLeague_;
  PlayerPrefVariables::PrefLongsArr seasonDriftStageLeaderboardLeagueUp_;
  PlayerPrefVariables::PrefLongsArr seasonDriftStageLeaderboardLeagueDown_;
  // Text although it holds a number, because the id needs 64 bits. The default is the text "-1",
  // which the getter parses like any other value.
  PlayerPrefVariables::PrefVar crewRacerLastSelectedCarId_;
  PlayerPrefVariables::PrefDateTime lastRateUsShowDt_;
  PlayerPrefVariables::PrefIntDictionary lastCategoryViewTimes_;
  PlayerPrefVariables::PrefIntDictionary lastAdViewTimes_;
  PlayerPrefVariables::PrefIntDictionary popupGoodPlacementViewTotal_;
  PlayerPrefVariables::PrefIntDictionary popupGoodPlacementViewPause_;
  PlayerPrefVariables::PrefStringDictionary tabsContentHash_;
  PlayerPrefVariables::PrefStringDictionary mlOfferViewed_;
  // Its key goes through FunnelStepsKey in the constructor, which puts the stored text in the
  // dictionary's form before this field reads it. Building it from the bare key would skip that
  // step.
  PlayerPrefVariables::PrefStringDictionary onboardingFunnelIdsUsed_;
  PlayerPrefVariables::PrefIntDictionary eventsNotifications_;
  PlayerPrefVariables::PrefIntDictionary idfaPopupsShows_;
  PlayerPrefVariables::PrefVar unprocessedPurchaseV2TransactionSku_;
  PlayerPrefVariables::PrefVar tapResearchTransactionId_;
  // One array for all crew members, so setting one mark goes through the same stored value as the
  // others. The accessors above are the only place that gives its positions a meaning.
  PlayerPrefVariables::PrefBoolsArr crewMembersMarks_;
};
