// Short profiles against a recording client on the virtual clock: the cache and its five
// minutes, the player's own card built locally, likes and visibility.
#include "social/short_profile_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/application_event_dispatcher.h"
#include "shop/service_fixture.h"
#include "wire/GetShortProfileRequest.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/HideProfileRequest.h"
#include "wire/LeagueLevelRating.h"
#include "wire/LikePlayerCarRequest.h"
#include "wire/LikePlayerCarResponse.h"
#include "wire/Price.h"
#include "wire/ResponseError.h"
#include "wire/ShortProfile.h"
#include "wire/ShortTeam.h"
#include "wire/TeamPosition.h"

namespace {

using wire::Operation;

class ShortProfileTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    DependencyInjector::Resolve<ApplicationEventDispatcher>();
    profiles = DependencyInjector::Resolve<ShortProfileManager>();
  }
  // The recorded requests hold callbacks that keep the client: let them go first.
  void TearDown() override {
    client_->sent.clear();
    ServiceTest::TearDown();
  }
  static Ptr<wire::GetShortProfileResponse> Card(const std::string& name) {
    auto card = New<wire::ShortProfile>();
    card->SetUsername(name);
    auto response = New<wire::GetShortProfileResponse>();
    response->SetProfile(card);
    return response;
  }
  Ptr<ShortProfileManager> profiles;
};

TEST_F(ShortProfileTest, CardsAreCachedForFiveMinutes) {
  std::vector<std::string> names;
  ShortProfileManager::CardCallback record{
      {client_,
       [&](Ptr<wire::ShortProfile> p, Ptr<wire::ShortTeam>) { names.push_back(p->Username()); }}};
  profiles->GetShortProfile(42, record);
  ASSERT_EQ(client_->Count(Operation::GET_SHORT_PROFILE), 1u);
  EXPECT_EQ(client_->Last<wire::GetShortProfileRequest>(Operation::GET_SHORT_PROFILE)->UserId(),
            42);
  client_->Answer(Card("Rival"));
  runtime_.Frame();
  profiles->GetShortProfile(42, record);
  EXPECT_EQ(client_->Count(Operation::GET_SHORT_PROFILE), 1u);
  EXPECT_EQ(names, (std::vector<std::string>{"Rival", "Rival"}));

  // Five minutes later the card is asked for again; a failure never calls back.
  runtime_.SetVirtualClock(true, 1'800'000'000'000 + 301'000);
  for (int i = 0; i < 3; ++i) runtime_.Frame();
  profiles->GetShortProfile(42, record);
  EXPECT_EQ(client_->Count(Operation::GET_SHORT_PROFILE), 2u);
  client_->Fail(wire::ResponseError{});
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(ShortProfileTest, TheOwnCardIsBuiltWithoutARequest) {
  Record()->SetUsername("Me");
  Record()->SetCountryId(7);
  Ptr<wire::ShortProfile> card;
  profiles->GetShortProfile(settings_->Profile()->Id(),
                            {{client_, [&](Ptr<wire::ShortProfile> p, Ptr<wire::ShortTeam> t) {
                                card = p;
                                EXPECT_FALSE(t);
                              }}});
  ASSERT_TRUE(card);
  EXPECT_TRUE(client_->sent.empty());
  EXPECT_EQ(card->Username(), "Me");
  EXPECT_EQ(card->CountryId(), 7);
  EXPECT_TRUE(card->BestLeagueLevelRating());  // the starting rating when there is none
}

// The own card's avatar id is the upper-case digest of the confirmed, trimmed, lower-cased
// e-mail; without a confirmed e-mail the field stays absent.
TEST_F(ShortProfileTest, TheOwnCardsAvatarIdIsTheDigestOfTheConfirmedEmail) {
  struct Case {
    const char* email;
    bool confirmed;
    const char* id;  // null: absent
  };
  for (const Case& c : {Case{" Me@Example.com ", false, nullptr}, Case{"", true, nullptr},
                        Case{" Me@Example.com ", true, "2E0D5407CE8609047B8255C50405D7B1"}}) {
    SCOPED_TRACE(std::string(c.email) + (c.confirmed ? " confirmed" : ""));
    Record()->SetEmail(c.email);
    Record()->SetEmailConfirmed(c.confirmed);
    Ptr<wire::ShortProfile> card;
    profiles->GetShortProfile(
        settings_->Profile()->Id(),
        {{client_, [&](Ptr<wire::ShortProfile> p, Ptr<wire::ShortTeam>) { card = p; }}});
    ASSERT_TRUE(card);
    EXPECT_EQ(card->HasGravatarId(), c.id != nullptr);
    if (c.id) EXPECT_EQ(card->GravatarId(), c.id);
  }
}

// A team member's own card carries the team and a position above candidate, so that the
// screen shows its team block; a profile without a stored position counts as a member.
TEST_F(ShortProfileTest, TheOwnCardOfATeamMemberCarriesItsPosition) {
  struct Case {
    std::optional<wire::TeamPosition> stored;
    wire::TeamPosition expected;
  };
  for (const Case& c : {Case{std::nullopt, wire::TeamPosition::MEMBER},
                        Case{wire::TeamPosition::MEMBER, wire::TeamPosition::MEMBER},
                        Case{wire::TeamPosition::LEADER, wire::TeamPosition::LEADER}}) {
    SCOPED_TRACE(c.stored ? static_cast<int>(*c.stored) : -1);
    Record()->SetTeamId(31);
    if (c.stored) Record()->SetTeamPosition(*c.stored);  // the fresh record has none
    Ptr<wire::ShortProfile> card;
    Ptr<wire::ShortTeam> team;
    profiles->GetShortProfile(settings_->Profile()->Id(),
                              {{client_, [&](Ptr<wire::ShortProfile> p, Ptr<wire::ShortTeam> t) {
                                  card = p;
                                  team = t;
                                }}});
    ASSERT_EQ(client_->Count(Operation::TEAM_GET), 1u);
    client_->Fail(wire::ResponseError{});  // the card still comes, without the team's details
    ASSERT_TRUE(card);
    ASSERT_TRUE(team);
    EXPECT_EQ(Record()->HasTeamPosition(), c.stored.has_value());
    EXPECT_EQ(team->Id(), 31);
    EXPECT_EQ(card->TeamId(), 31);
    ASSERT_TRUE(card->HasTeamPosition());
    EXPECT_EQ(card->TeamPosition(), c.expected);
    client_->sent.clear();
  }
}

TEST_F(ShortProfileTest, LikesAndVisibilityAreSentWithTheLock) {
  int likes = 0;
  profiles->LikeOppponentCar(9, 42, {{client_, [&](int32_t n) { likes = n; }}}, {});
  auto like = client_->Last<wire::LikePlayerCarRequest>(Operation::LIKE_PLAYER_CAR);
  EXPECT_EQ(like->OpponentId(), 42);
  EXPECT_EQ(like->OpponentPlayerCarId(), 9);
  EXPECT_TRUE(client_->sent.back().withUiLock);
  auto answer = New<wire::LikePlayerCarResponse>();
  answer->SetLikeCount(12);
  client_->Answer(answer);
  EXPECT_EQ(likes, 12);
  profiles->SetProfileVisibility(true, nullptr, {});
  EXPECT_TRUE(client_->Last<wire::HideProfileRequest>(Operation::HIDE_PROFILE)->Hide());
}

}  // namespace
