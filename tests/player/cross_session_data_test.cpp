/*
 * Checks the values a player keeps between sessions, held in the preferences store. Constructing a
 * CrossSessionData loads its fields and writes a default for keys not yet there; setters then
 * write to the store. Most keys end in the profile id, so profiles do not see each other's values,
 * while a few are shared by all. Restart saves and reopens the store, after which a new object has
 * to be built to read the values back.
 */
#include "player/cross_session_data.h"

#include <gtest/gtest.h>

#include "../core/prefs_fixture.h"
#include "player/player_cars.h"
#include "wire/PlayerCar.h"

namespace {

class CrossSessionDataTest : public PrefsTest {
 protected:
  // Saves the store and opens it again, as a restart does.
  void Restart() {
    PlayerPrefs::Save();
    Reopen();
  }
};

TEST_F(CrossSessionDataTest, FirstConstructionWritesEveryDefaultUnderItsKey) {
  CrossSessionData data(42);
  // The fallback 9 would come back if the key were missing, so 0 proves that the default was
  // really written.
  EXPECT_EQ(Store().GetInt("usedNitro42", 9), 0);
  EXPECT_EQ(Store().GetInt("lastPlayedEventType42"), -1);
  EXPECT_EQ(Store().GetInt("racePassLastTierAnimation42"), 1);
  EXPECT_EQ(Store().GetInt("currentEmojiPack42"), -1);
  // This key has no profile id, so its value is common to all profiles.
  EXPECT_EQ(Store().GetInt("mechanicScheduleIconNotification"), 1);
  EXPECT_FALSE(Store().HasKey("mechanicScheduleIconNotification42"));
  // Stored as text because the id can exceed 32 bits, as the 9000000000 used in the next test
  // does.
  EXPECT_EQ(Store().GetString("crewRacerLastSelectedCarId42"), "-1");
  EXPECT_EQ(data.CrewRacerLastSelectedCarId(), -1);
  EXPECT_EQ(Store().GetString("eventsPlayedTime42"), "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0");
  EXPECT_EQ(Store().GetString("crewRacerRaceBg42"), "0;0");
  EXPECT_EQ(Store().GetInt("lastRateUsShowDT42"), std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(Store().HasKey("tapResearchTransactionId"));
  EXPECT_TRUE(Store().HasKey("racePassFinalShown42"));
}

TEST_F(CrossSessionDataTest, ValuesSurviveARestartPerProfile) {
  {
    CrossSessionData data(42);
    data.SetDriftCameraIndex(2);
    data.SetUsedNitro(true);
    data.SetCrewRacerLastSelectedCarId(9000000000);
    data.AddToSeenNewRims(7);
    data.AddToSeenNewRims(7);
    data.SetLastCategoryViewTimes({{"wheels", 5}, {"decals", 6}});
    data.SetCrewMemberRacerReadyMark(true);
    // The marks are bits of one integer; the racer's ready mark alone is 128.
    EXPECT_EQ(Store().GetInt("crewMembersMarks42"), 128);
    // Adding 7 twice stores it once.
    EXPECT_EQ(Store().GetString("seenNewRims42"), "7");
  }
  Restart();
  CrossSessionData again(42);
  EXPECT_EQ(again.DriftCameraIndex(), 2);
  EXPECT_TRUE(again.UsedNitro());
  EXPECT_EQ(again.CrewRacerLastSelectedCarId(), 9000000000);
  EXPECT_EQ(again.SeenNewRims(), (std::vector<int32_t>{7}));
  EXPECT_EQ(again.LastCategoryViewTimes().size(), 2u);
  EXPECT_TRUE(again.CrewMemberRacerReadyMark());
  EXPECT_FALSE(again.CrewMemberRacerSleepOnLastCheck());

  // Another profile finds its own keys absent and starts from the defaults.
  CrossSessionData other(7);
  EXPECT_EQ(other.DriftCameraIndex(), 0);
  EXPECT_FALSE(other.UsedNitro());
}

TEST_F(CrossSessionDataTest, TheTwoCarIntroIdsShareOneKey) {
  {
    CrossSessionData data(1);
    data.SetCarIntroFinalStatsShownId(9);
    // Both fields are loaded from the one key at construction, but a setter updates just its own
    // field, so they agree again only in a new object.
    EXPECT_EQ(data.CarIntroFinalStatsTopShownId(), 0);  // its own copy until the next start
  }
  Restart();
  CrossSessionData again(1);
  EXPECT_EQ(again.CarIntroFinalStatsShownId(), 9);
  EXPECT_EQ(again.CarIntroFinalStatsTopShownId(), 9);
}

TEST_F(CrossSessionDataTest, LastPlayedEventTypeRecordsThePlayAndTellsEachTime) {
  CrossSessionData data(3);
  std::vector<int32_t> told;
  data.OnlastPlayedEventType += {Keep{New<Object>()}, [&](int32_t type) { told.push_back(type); }};
  // The default list is twenty zeros, so type 0 is already in it and the size stays 20.
  data.SetLastPlayedEventType(0);  // career counts as played from the start
  EXPECT_EQ(data.EventsPlayedTime().size(), 20u);
  data.SetLastPlayedEventType(41);
  data.SetLastPlayedEventType(41);
  EXPECT_EQ(data.EventsPlayedTime().size(), 21u);
  EXPECT_EQ(data.EventsPlayedTime().back(), 41);
  EXPECT_EQ(data.LastPlayedEventType(), 41);
  // Listeners are called on every set, even when the type repeats, though the list of played types
  // gains 41 only once.
  EXPECT_EQ(told, (std::vector<int32_t>{0, 41, 41}));
}

TEST_F(CrossSessionDataTest, MyCarsTileIsNewWhileAnOwnedCarWasNeverSelected) {
  CrossSessionData data(5);
  PlayerCars cars(nullptr);
  auto record = New<wire::PlayerCar>();
  record->SetId(77);
  record->SetCarId(1);
  cars.Add(record);

  data.UpdateMyCarsDesktopNewTileFromPlayerCars(cars);
  // The second call must not add the tile again.
  data.UpdateMyCarsDesktopNewTileFromPlayerCars(cars);
  EXPECT_EQ(data.DesktopNewTiles(), (std::vector<int32_t>{5}));
  // Selection is recorded by the id of the owned car, 77, and not by its catalogue id, 1.
  data.AddPlayerCarIdToSelectedList(77);
  data.UpdateMyCarsDesktopNewTileFromPlayerCars(cars);
  EXPECT_TRUE(data.DesktopNewTiles().empty());
}

TEST_F(CrossSessionDataTest, KeysBuiltOnDemandStoreTheirDefaultsWhenRead) {
  EXPECT_EQ(CrossSessionData::GetServerInfoPopupShowingTime(4, "n1", 1234), 1234);
  EXPECT_EQ(Store().GetInt("serverInfoPopupShowingTime4|n1"), 1234);
  // The first read stored 1234, so the new default 99 is ignored from then on.
  EXPECT_EQ(CrossSessionData::GetServerInfoPopupShowingTime(4, "n1", 99), 1234);
  CrossSessionData::SaveServerInfoPopupShowingCnt(4, "n1", 3);
  EXPECT_EQ(CrossSessionData::GetServerInfoPopupShowingCnt(4, "n1"), 3);
  // The first argument is part of the key, so the count saved for 4 is not seen for 5.
  EXPECT_EQ(CrossSessionData::GetServerInfoPopupShowingCnt(5, "n1"), 0);
  EXPECT_FALSE(CrossSessionData::IsCustomerInterviewPopupShowed(4));
  CrossSessionData::SaveCustomerInterviewPopupShowed(4, true);
  EXPECT_TRUE(CrossSessionData::IsCustomerInterviewPopupShowed(4));
}

}  // namespace
