// What the offer wall's reward and the rent question send to the server and do with its answer,
// through a client that records the requests.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "../shop/recording_client.h"
#include "ads/ad_gem_manager.h"
#include "ads/car_rent/car_rent_manager.h"
#include "core/injector.h"
#include "platform/data_folders.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/PrizeAwardResult.h"
#include "wire/RentCar.h"
#include "wire/RentCarsRequest.h"
#include "wire/RentCarsResponse.h"
#include "wire/VideoOfferConfirmRequest.h"
#include "wire/VideoOfferConfirmResponse.h"

namespace {

class AdServerRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/strevo-adreq-XXXXXX";
    folder_ = mkdtemp(pattern);
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    DependencyInjector::ClearCache();
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 7, "hash"));
    client_ = shop_testing::RecordingClient::Install();
  }
  void TearDown() override {
    client_ = nullptr;
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  CrossSessionData& Cross() { return *settings_->Profile()->CrossSessionData; }
  std::filesystem::path folder_;
  Ptr<Settings> settings_;
  Ptr<shop_testing::RecordingClient> client_;
};

TEST_F(AdServerRequestsTest, TheOfferWallsRewardIsAskedForWhileAVisitIsMarkedUntilItArrives) {
  auto adGem = DependencyInjector::Resolve<AdGemManager>();
  // No visit marked: nothing is asked.
  adGem->TryGetAdGemReward();
  EXPECT_EQ(client_->sent.size(), 0u);

  Cross().SetAdgemInProgress(true);
  adGem->TryGetAdGemReward();
  ASSERT_EQ(client_->Count(wire::Operation::VIDEO_OFFER), 1u);
  auto request = client_->Last<wire::VideoOfferConfirmRequest>(wire::Operation::VIDEO_OFFER);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->Type(), wire::VideoOfferType::FREE_GOLD_ADGEM);
  EXPECT_TRUE(client_->sent.back().withUiLock);
  // A failure keeps the mark for the next lobby visit.
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_TRUE(Cross().AdgemInProgress());
  // An answer without an award keeps it too; one with the award ends it.
  adGem->TryGetAdGemReward();
  client_->Answer(New<wire::VideoOfferConfirmResponse>());
  EXPECT_TRUE(Cross().AdgemInProgress());
  adGem->TryGetAdGemReward();
  auto answer = New<wire::VideoOfferConfirmResponse>();
  answer->SetAward(New<wire::PrizeAwardResult>());
  client_->Answer(answer);
  EXPECT_FALSE(Cross().AdgemInProgress());
  adGem->TryGetAdGemReward();
  EXPECT_EQ(client_->Count(wire::Operation::VIDEO_OFFER), 3u);
}

TEST_F(AdServerRequestsTest, TheRentQuestionNamesTheEventAndAnEmptyAnswerSkipsTheRent) {
  auto rent = DependencyInjector::Resolve<CarRentManager>();
  int skipped = 0;
  int chosen = 0;
  rent->ShowRentCarsIfAvailable(wire::EventType::CAREER,
                                {{rent.get(), [&chosen](const Ptr<wire::RentCar>&) { ++chosen; }}},
                                {{rent.get(), [&skipped] { ++skipped; }}});
  auto request = client_->Last<wire::RentCarsRequest>(wire::Operation::RENT_CARS);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->EventType(), wire::EventType::CAREER);
  EXPECT_TRUE(client_->sent.back().withUiLock);
  EXPECT_TRUE(rent->RentCarPipeInProgress());
  client_->Answer(New<wire::RentCarsResponse>());
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(chosen, 0);
  EXPECT_FALSE(rent->RentCarPipeInProgress());
  // A late answer to a pipe that was dropped is ignored.
  rent->ShowRentCarsIfAvailable(wire::EventType::CAREER, {},
                                {{rent.get(), [&skipped] { ++skipped; }}});
  rent->ClearPipe();
  client_->Answer(New<wire::RentCarsResponse>());
  EXPECT_EQ(skipped, 1);
  // Without a chosen car, the after-race offer goes on at once.
  int closed = 0;
  rent->ShowRentCarOffer(true, {{rent.get(), [&closed] { ++closed; }}});
  EXPECT_EQ(closed, 1);
}

// The server refusing the rent question must not leave the race waiting for a choice: the error
// handler tells the player, and the race goes on with the player's own car.
TEST_F(AdServerRequestsTest, ARefusedRentQuestionGoesOnWithThePlayersOwnCar) {
  auto rent = DependencyInjector::Resolve<CarRentManager>();
  int skipped = 0;
  int chosen = 0;
  rent->ShowRentCarsIfAvailable(wire::EventType::CAREER,
                                {{rent.get(), [&chosen](const Ptr<wire::RentCar>&) { ++chosen; }}},
                                {{rent.get(), [&skipped] { ++skipped; }}});
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(rent->GetCurrentSelectedRentCar(), nullptr);
  // A refusal that comes after the next question was asked leaves that question alone.
  rent->ShowRentCarsIfAvailable(wire::EventType::CAREER, {},
                                {{rent.get(), [&skipped] { ++skipped; }}});
  rent->ShowRentCarsIfAvailable(wire::EventType::CAREER, {},
                                {{rent.get(), [&skipped] { ++skipped; }}});
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(skipped, 1);
  client_->Answer(New<wire::RentCarsResponse>());
  EXPECT_EQ(skipped, 2);
}

}  // namespace
