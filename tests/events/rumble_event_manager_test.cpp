#include "events/rumble_event_manager.h"

#include <gtest/gtest.h>

#include "wire/PlacePrize.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleQuest.h"
#include "wire/Surface.h"

namespace {

TEST(RumbleEventManagerTest, PlacePrizesCoverPlacesDownToTheirOwn) {
  auto rumble = New<wire::Rumble>();
  auto prizes = New<List<Ptr<wire::PlacePrize>>>();
  for (int32_t place : {1, 3, 10}) {
    auto prize = New<wire::PlacePrize>();
    prize->SetPlace(place);
    prizes->Add(prize);
  }
  rumble->SetPlacePrizes(prizes);
  struct Case {
    int32_t place;
    int32_t prizePlace;  // 0: none
  };
  for (Case c :
       {Case{1, 1}, Case{2, 3}, Case{3, 3}, Case{4, 10}, Case{10, 10}, Case{11, 0}, Case{0, 0}}) {
    auto prize = RumbleEventManager::GetRumblePlacePrize(rumble, c.place);
    EXPECT_EQ(prize ? prize->Place() : 0, c.prizePlace) << "place " << c.place;
  }
}

TEST(RumbleEventManagerTest, EnterAnswerWithoutSurfaceOrQuest) {
  wire::RumbleEnterResponse response;
  response.SetToken("t-1");
  response.SetCompetitionTimeInSeconds(90);
  RumbleInfo info(New<wire::Rumble>(), response);
  EXPECT_EQ(info.Surface, wire::Surface::ASPHALT);
  EXPECT_FALSE(info.IsQuestActive());
  EXPECT_EQ(info.Token, "t-1");
  response.SetQuest(New<wire::RumbleQuest>());
  EXPECT_TRUE(RumbleInfo(nullptr, response).IsQuestActive());
}

}  // namespace
