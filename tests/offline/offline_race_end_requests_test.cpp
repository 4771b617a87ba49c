#include <gtest/gtest.h>

#include "offline/offline_lobby_requests_manager.h"
#include "offline/offline_world_fixture.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/RatingLadderRaceEndResponse.h"

namespace {

using offline_testing::OfflineWorldTest;

class OfflineRaceEndRequestsTest : public OfflineWorldTest {
 protected:
  void SetUp() override {
    OfflineWorldTest::SetUp();
    requests_ = New<OfflineLobbyRequestsManager>();
    DependencyInjector::InjectObject(*requests_);
  }
  static Ptr<wire::RaceDetails> Details(int32_t ms) {
    auto d = New<wire::RaceDetails>();
    d->SetRaceTime(ms);
    return d;
  }
  Ptr<OfflineLobbyRequestsManager> requests_;
};

// The funds that the result screen shows as earned reach the wallet.
TEST_F(OfflineRaceEndRequestsTest, CareerAndLadderEndsCreditTheRaceFunds) {
  Record()->SetFunds(250);
  Ptr<wire::CareerRaceEndResponse> career;
  requests_->EndRaceCareer("t", Details(10000), false, false, -1,
                           {{requests_, [&](Ptr<wire::CareerRaceEndResponse> r) { career = r; }}},
                           {});
  ASSERT_TRUE(career && career->RaceResult() && career->RaceResult()->Awards());
  int32_t careerFunds = career->RaceResult()->Awards()->TotalFunds();
  EXPECT_GT(careerFunds, 0);
  EXPECT_EQ(settings_->Profile()->Funds(), 250 + careerFunds);
  EXPECT_EQ(career->Profile()->Funds(), 250 + careerFunds);

  requests_->OfflineModTimeForTests = 12.31f;
  Ptr<wire::RatingLadderRaceEndResponse> ladder;
  requests_->EndRaceRatingLadder(
      "t", Details(12300), false,
      {{requests_, [&](Ptr<wire::RatingLadderRaceEndResponse> r) { ladder = r; }}}, {});
  ASSERT_TRUE(ladder && ladder->RaceResult() && ladder->RaceResult()->Awards());
  EXPECT_TRUE(ladder->RaceResult()->Win());
  EXPECT_EQ(settings_->Profile()->Funds(),
            250 + careerFunds + ladder->RaceResult()->Awards()->TotalFunds());
}

}  // namespace
