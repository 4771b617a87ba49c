// The short-profile screen as a player meets it: what the card shows for another player, the
// player's own card with its hide and show actions, and a team leader's expel and promote
// actions, each through its confirmation and the requests it sends. Also the team rank that
// the card's team line shows.
#include "social/short_profile_screen.h"

#include <gtest/gtest.h>

#include <chrono>

#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/recording_client.h"
#include "social/short_profile_manager.h"
#include "social/ticker_told.h"
#include "social/tickers/tickers_manager.h"
#include "teams/team_rank_data.h"
#include "ui/screens/alert.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/GetShortProfileRequest.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/HideProfileRequest.h"
#include "wire/HideProfileResponse.h"
#include "wire/LeagueLevelRating.h"
#include "wire/License.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/ShortProfile.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamAbandonMemberRequest.h"
#include "wire/TeamAbandonMemberResponse.h"
#include "wire/TeamAssignLeaderRequest.h"
#include "wire/TeamAssignLeaderResponse.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/TeamPosition.h"
#include "wire/WinRatio.h"
#include "wire/network_common_constants.h"

namespace {

using wire::Operation;
// The fixture's own profile gets kMe, requests for another player's card use kRival, and kTeam is
// the team id on every card that Card builds. Giving the own record kTeam and the leader position
// is what turns the rival's card into one with leader actions.
constexpr int64_t kMe = 3;
constexpr int64_t kRival = 42;
constexpr int64_t kTeam = 900;

// The bonus follows from the rating by integer division, so the three thresholds 0, 1000 and 2500
// give 0, 10 and 25 percent. A threshold below 100 would also give 0.
Ptr<wire::TeamLeagueLevelConfig> Level(int32_t rating, int32_t size) {
  auto level = New<wire::TeamLeagueLevelConfig>();
  level->SetRating(rating);
  level->SetTeamSizeLimit(size);
  level->SetPassiveBonusInPercent(rating / 100);
  return level;
}

// Thresholds 0 (bronze one), 1000 (bronze two) and 2500 (silver one).
void ConfigureLeagues(Settings& settings) {
  // Each league has its own map of levels, and silver gets only level one. That makes 2500 the
  // highest threshold in the table, which the rank test uses to see what happens at the top.
  auto bronze = New<Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>();
  bronze->Set(wire::TeamLeagueLevel::ONE, Level(0, 10));
  bronze->Set(wire::TeamLeagueLevel::TWO, Level(1000, 15));
  auto silver = New<Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>();
  silver->Set(wire::TeamLeagueLevel::ONE, Level(2500, 20));
  auto entries = New<
      Map<wire::TeamLeague, Ptr<Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>>>();
  entries->Set(wire::TeamLeague::BRONZE, bronze);
  entries->Set(wire::TeamLeague::SILVER, silver);
  auto team = New<wire::TeamConfig>();
  team->SetEntries(entries);
  // A config record that is already loaded is kept and only its team section is replaced. An empty
  // record is made only when there is none.
  auto record =
      settings.Config()->GetThriftData() ? settings.Config()->GetThriftData() : New<wire::Config>();
  record->SetTeam(team);
  settings.Config()->Update(record);
}

// Settings whose price list a test fills.
class PricedSettings : public Settings {
 public:
  using Settings::PriceListEntries;
};

class ShortProfileScreenTest : public ui::testing::UiScreensTest {
 protected:
  // Settings are replaced before the manager is resolved, and settings_ is set before the profile
  // is made, because the profile takes a raw pointer to it. Record() can be used only after
  // SetProfile.
  void SetUp() override {
    UiScreensTest::SetUp();
    auto priced = New<PricedSettings>();
    DependencyInjector::ReplaceComponent<Settings>(priced);
    settings_ = priced;
    settings_->SetProfile(New<Profile>(settings_.get(), kMe, "hash"));
    Record()->SetUsername("Me");
    // 500 of each currency covers both visibility prices, 40 + 7 = 47.
    Record()->SetPremiumFunds(500);
    Record()->SetFunds(500);
    // From here on requests are recorded, and each test supplies the answers itself through
    // Answer.
    client_ = shop_testing::RecordingClient::Install();
    auto price = [](int32_t premium) {
      auto p = New<wire::Price>();
      p->SetPremiumAmount(premium);
      return p;
    };
    // Hiding costs 40 and showing again 7. The amounts differ so that a request carrying the wrong
    // one of the two prices is noticed.
    priced->PriceListEntries().Set(wire::network_commonConstants::HIDE_PROFILE_PRICE_ID, price(40));
    priced->PriceListEntries().Set(wire::network_commonConstants::UNHIDE_PROFILE_PRICE_ID,
                                   price(7));
    // The league table has to be there before a card with a team is opened, since the card's rank
    // line takes its next threshold from it.
    ConfigureLeagues(*settings_);
    Ui();
    profiles_ = DependencyInjector::Resolve<ShortProfileManager>();
  }
  void TearDown() override {
    client_->sent.clear();  // the recorded callbacks hold the client
    // The loader is drained before the base class takes down what SetUp built.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }
  // This is a reference to the live record, so what a test sets here is what the settings' profile
  // holds from then on. A test that prepares a server answer has to clone it first.
  const Ptr<wire::Profile>& Record() { return settings_->Profile()->Thrift(); }

  // withTeam decides only whether the response brings the team's details. The card itself carries
  // the team id and the position either way, so a card without details still claims membership of
  // kTeam.
  static Ptr<wire::GetShortProfileResponse> Card(const std::string& name, bool withTeam,
                                                 wire::TeamPosition position) {
    auto card = New<wire::ShortProfile>();
    card->SetUsername(name);
    card->SetCountryId(5);
    // The moment is 12:26:40 UTC, so the date stays the 13th for offsets from twelve hours behind
    // to eleven hours ahead.
    card->SetTimeCreated(1'600'000'000);  // 13/09/2020
    card->SetTeamId(kTeam);
    card->SetTeamPosition(position);
    auto response = New<wire::GetShortProfileResponse>();
    response->SetProfile(card);
    if (withTeam) {
      auto team = New<wire::ShortTeam>();
      team->SetId(kTeam);
      team->SetName("Night Owls");
      // 1000 is exactly the threshold of bronze two, so the rank line reads 1000/2500.
      team->SetRating(1000);
      response->SetTeam(team);
    }
    return response;
  }
  // Opens the card of `userId`, answering its request with `answer` when one is sent.
  ShortProfileScreen* Show(int64_t userId, const Ptr<wire::GetShortProfileResponse>& answer) {
    profiles_->ShowProfileScreen(userId, {});
    // A null answer is for cards that need no request: the own card, or one still in the cache. If
    // a request went out after all, nothing would answer it and the wait below would fail.
    if (answer) client_->Answer(answer);
    // The screen is looked up again on each try because it may not exist yet. A timeout is
    // recorded but does not stop the test, so the result can be null and callers assert it.
    // Waiting for input to be enabled lets them click at once.
    ShortProfileScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<ShortProfileScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  static std::string Text(const Ref<UiText>& label) { return label ? label->Text() : "<none>"; }
  // An unset reference counts as inactive.
  static bool Active(const Ref<SceneObject>& object) { return object && object->ActiveSelf(); }
  // The alert is fetched afresh on each call, and callers poll Shown() on it, so the object has to
  // exist before the alert comes up.
  Alert& Box() { return *Ui().GetAlert(); }
  bool Ticked(const std::string& message) { return TickerTold(message); }

  // This is the same object the injector hands out as Settings, and the profile points back to it,
  // so it must outlive the profile.
  Ptr<Settings> settings_;
  Ptr<shop_testing::RecordingClient> client_;
  Ptr<ShortProfileManager> profiles_;
};

TEST(TeamRankDataTest, RatingsFindTheirLevelInTheLeagueTable) {
  // These settings are made directly and have no league table until ConfigureLeagues runs further
  // down.
  auto settings = New<Settings>();
  // Without a table: the first bronze level.
  TeamRankData none = TeamRankData::GetTeamRank(700, settings.get());
  EXPECT_EQ(none.League, wire::TeamLeague::BRONZE);
  // The rating is shown even without a table, and the next threshold is then 0.
  EXPECT_EQ(none.RankString, "700/0");
  EXPECT_EQ(none.SpriteIcon, "TeamRank-Bronze-1");
  EXPECT_FALSE(none.Config);
  // Null settings are accepted and end at the same first bronze level. Icon and SpriteIcon spell
  // the rank differently, "Team_Rank_Bronze-1" against "TeamRank-Bronze-1".
  EXPECT_EQ(TeamRankData::GetTeamRank(5, nullptr).Icon, "Team_Rank_Bronze-1");

  ConfigureLeagues(*settings);
  // passed is the threshold of the level reached and next that of the level above. Thresholds are
  // inclusive: 2499 is still bronze two, 2500 is silver one. At the top there is no level above,
  // so 9999 gives 2500 for both. Ratings below zero fall to the first level, yet the text keeps
  // the rating as it is, as in "-5/1000".
  struct Case {
    int32_t rating, passed, next, members, bonus;
    const char *text, *icon, *sprite;
  } cases[] = {
      {1000, 1000, 2500, 15, 10, "1000/2500", "Team_Rank_Bronze-2", "TeamRank-Bronze-2"},
      {9999, 2500, 2500, 20, 25, "9999/2500", "Team_Rank_Silver-1", "TeamRank-Silver-1"},
      {-5, 0, 1000, 10, 0, "-5/1000", "Team_Rank_Bronze-1", "TeamRank-Bronze-1"},
      {2499, 1000, 2500, 15, 10, "2499/2500", "Team_Rank_Bronze-2", "TeamRank-Bronze-2"},
      {2500, 2500, 2500, 20, 25, "2500/2500", "Team_Rank_Silver-1", "TeamRank-Silver-1"},
      // A team without a rating is read as the lowest rating there is.
      {INT32_MIN, 0, 1000, 10, 0, "-2147483648/1000", "Team_Rank_Bronze-1", "TeamRank-Bronze-1"},
  };
  // The rating streamed after most checks tells which row failed.
  for (const Case& c : cases) {
    TeamRankData rank = TeamRankData::GetTeamRank(c.rating, settings.get());
    EXPECT_EQ(rank.CurrentRankScore, c.rating);
    EXPECT_EQ(rank.PassedRankScore, c.passed) << c.rating;
    EXPECT_EQ(rank.NextRankScore, c.next) << c.rating;
    EXPECT_EQ(rank.MaxMembers, c.members) << c.rating;
    EXPECT_EQ(rank.PassiveBonusInPercent, c.bonus) << c.rating;
    EXPECT_EQ(rank.RankString, c.text);
    EXPECT_EQ(rank.Icon, c.icon);
    EXPECT_EQ(rank.SpriteIcon, c.sprite);
  }
  // The black league has no levels in its icon names; an unnamed league shows its number.
  EXPECT_EQ(TeamRankData(wire::TeamLeague::BLACK, wire::TeamLeagueLevel::TWO, nullptr, 0, 0, 0, 0)
                .SpriteIcon,
            "TeamRank-Black");
  EXPECT_EQ(TeamRankData(static_cast<wire::TeamLeague>(9), wire::TeamLeagueLevel::ONE, nullptr, 0,
                         0, 0, 0)
                .Icon,
            "Team_Rank_9-1");
}

// Every class and tier pair the game knows has its badge picture under the name the card asks
// for, which follows the class names of the game's texts.
TEST_F(ShortProfileScreenTest, EveryClassAndTierHasItsBadge) {
  auto cars = DependencyInjector::Resolve<CarAssetManager>();
  // Walking the game's own table means that a pair added there without a picture fails here, with
  // the missing icon's name in the message.
  const auto& table = wire::network_commonConstants::CAR_CLASS_TIER();
  ASSERT_TRUE(table);
  for (const auto& [code, pair] : *table) {
    // The assertion guards the dereferences on the next line.
    ASSERT_TRUE(pair);
    EXPECT_TRUE(cars->GetClassTierLogo(*pair)) << CarClassLevelExtensions::GetIconName(*pair);
  }
}

TEST_F(ShortProfileScreenTest, AnotherPlayersCardShowsTheirTeamAndStatistics) {
  auto answer = Card("Rival", true, wire::TeamPosition::MEMBER);
  auto ratios = New<Map<int64_t, Ptr<wire::WinRatio>>>();
  // Each entry is car id, races won and races run. The card sums them over the cars, 7 + 3 = 10
  // won and 10 + 12 = 22 run, so it shows "10/22".
  for (auto [car, won, total] : {std::tuple{1, 7, 10}, std::tuple{2, 3, 12}}) {
    auto ratio = New<wire::WinRatio>();
    ratio->SetWonRaces(won);
    ratio->SetTotalRaces(total);
    ratios->Set(car, ratio);
  }
  answer->Profile()->SetPlayerCarWinRatios(ratios);
  // Likes are summed over the cars too, 4 + 9 = 13.
  auto likes = New<Map<int64_t, int32_t>>();
  likes->Set(1, 4);
  likes->Set(2, 9);
  answer->Profile()->SetPlayerCarLikes(likes);
  // Six differs from the two cars in the maps above, so the count shown must come from this field
  // and not from the size of a map.
  answer->Profile()->SetActivePlayerCarsCount(6);
  answer->Profile()->SetBestLeagueLevelRating(wire::LeagueLevelRating::Initial());
  answer->Profile()->SetBestLevel(wire::CarClassLevel::A_A1_S);
  answer->Profile()->SetLicense(wire::License::LICENSE_3);
  ShortProfileScreen* screen = Show(kRival, answer);
  ASSERT_TRUE(screen);
  // SetUp gives the own record no team, so the viewer is no leader here although the rival is in
  // one.
  EXPECT_TRUE(screen->IsGuestViewMode());
  // One class badge per class of the best level and of the licence, each with its picture.
  const auto badges = [](SceneObject* row) {
    std::vector<std::string> shown;
    for (const auto& child : row->Children())
      if (child->ActiveSelf()) shown.push_back(child->GetComponent<UiPicture>()->Picture());
    return shown;
  };
  // The single best level A_A1_S gives three badges and the licence below gives one. The
  // comparison covers the order of the row as well as the pictures.
  EXPECT_EQ(badges(screen->bestRankClassImages.get()),
            (std::vector<std::string>{"sprites/Main/Class_luxury sports-race",
                                      "sprites/Main/Class_supercar-race",
                                      "sprites/Main/Class_modern muscle-race"}));
  EXPECT_EQ(badges(screen->bestLicenseClassImages.get()),
            (std::vector<std::string>{"sprites/Main/Class_modern sports-street"}));
  EXPECT_EQ(screen->ProfileId(), kRival);
  EXPECT_EQ(Text(screen->nameText), "Rival");
  EXPECT_EQ(Text(screen->teamOrClanNameText), "Night Owls");
  EXPECT_EQ(Text(screen->teamRankText), "1000/2500");
  EXPECT_TRUE(Active(screen->teamLogoRoot));
  EXPECT_FALSE(Active(screen->nonTeamOrClanRoot));
  EXPECT_EQ(Text(screen->racesWonText), "10/22");
  EXPECT_EQ(Text(screen->carsCountText), "6");
  EXPECT_EQ(Text(screen->carLikesText), "13");
  EXPECT_EQ(Text(screen->registrationDateText), "13/09/2020");
  // A guest offers only the close button.
  for (auto* root : {&screen->hideButtonRoot, &screen->unhideButtonRoot, &screen->expelButtonRoot,
                     &screen->promoteButtonRoot})
    EXPECT_FALSE(Active(*root));
  EXPECT_TRUE(Active(screen->closeButtonRoot));
  // The picture is written for people to look at; nothing is compared with it.
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/short_profile_guest.png");

  // Within five minutes the same card opens from the cache; closing calls nothing back.
  Click(screen->closeButtonRoot.get());
  // The old screen has to be gone first, or the next Show could find it and take it for the new
  // one.
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ShortProfileScreen>(); }));
  EXPECT_EQ(client_->Count(Operation::GET_SHORT_PROFILE), 1u);
  // No answer is supplied, so the card can come only from the cache, and the request count stays
  // at 1.
  ASSERT_TRUE(Show(kRival, nullptr));
  EXPECT_EQ(client_->Count(Operation::GET_SHORT_PROFILE), 1u);
}

TEST_F(ShortProfileScreenTest, ACandidateOrAPlayerWithoutTeamShowsTheClanOrNothing) {
  // A candidate is no member yet: with a clan the clan line shows, else the empty line.
  auto clan = Card("Clanner", true, wire::TeamPosition::CANDIDATE);
  // Clan and rank numbers become parts of the text keys: clan 3 is looked up as "clan3", and its
  // rank 2 as "Clan_3_Rank_2".
  clan->Profile()->SetClan(3);
  clan->Profile()->SetClanRank(2);
  ShortProfileScreen* screen = Show(kRival, clan);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(Active(screen->clanLogoRoot));
  // The response does bring a team, so it is the candidate position alone that keeps the team line
  // away.
  EXPECT_FALSE(Active(screen->teamLogoRoot));
  EXPECT_EQ(Text(screen->teamOrClanNameText),
            Localize("labelClub") + Localize("labelDots") + " " + Localize("clan3"));
  EXPECT_EQ(Text(screen->clanRankText),
            Localize("labelRank") + Localize("labelDots") + " " + Localize("Clan_3_Rank_2"));
  // Nothing arrived: the defaults.
  EXPECT_EQ(Text(screen->racesWonText), "0/0");
  EXPECT_EQ(Text(screen->carsCountText), "0");
  EXPECT_EQ(Text(screen->carLikesText), "0");
  EXPECT_EQ(Text(screen->bestRankPointsText), "0");

  // Init refills the open screen without the manager, so neither a request nor the cache is
  // involved. Everything the clan card left on the screen must be replaced by this call.
  screen->Init(7, TopPanelType::Normal,
               Card("Loner", true, wire::TeamPosition::CANDIDATE)->Profile(), nullptr);
  EXPECT_TRUE(Active(screen->nonTeamOrClanRoot));
  EXPECT_FALSE(Active(screen->teamOrClanNameRoot));

  // A card that carries no registration time (offline, every card but the player's own) shows
  // no date rather than the first day of 1970; the next card with one shows its row again.
  const auto registeredRow = [&] { return screen->registrationDateText->GameObject()->Parent(); };
  // The row is the label's parent, so whatever else it holds disappears together with the date.
  screen->Init(7, TopPanelType::Normal, New<wire::ShortProfile>(), nullptr);
  EXPECT_FALSE(registeredRow()->ActiveSelf());
  // The card before this one was dated, so an empty text shows that the old date was cleared and
  // not merely hidden.
  EXPECT_EQ(Text(screen->registrationDateText), "");
  screen->Init(7, TopPanelType::Normal, Card("Dated", false, wire::TeamPosition::MEMBER)->Profile(),
               nullptr);
  EXPECT_TRUE(registeredRow()->ActiveSelf());
  EXPECT_EQ(Text(screen->registrationDateText), "13/09/2020");
}

TEST_F(ShortProfileScreenTest, AResponseWithoutACardOpensNothingAndCallsBack) {
  int done = 0;
  profiles_->ShowProfileScreen(kRival, {{Keep{&Ui()}, [&] { ++done; }}});
  // The response is answered, not failed, but holds neither a profile nor a team.
  client_->Answer(New<wire::GetShortProfileResponse>());
  // That no screen opens cannot be waited for, so a fixed number of frames gives it the time to
  // appear.
  Frames(10);
  // Exactly one call is expected, so both a lost and a repeated callback fail.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Ui().GetScreen<ShortProfileScreen>());
}

TEST_F(ShortProfileScreenTest, TheOwnCardHidesAndShowsTheProfileForItsPrice) {
  // The manager builds the own card locally, hence no answer here and a request count of 0 below.
  ShortProfileScreen* screen = Show(kMe, nullptr);
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->IsProfileViewMode());
  EXPECT_EQ(client_->Count(Operation::GET_SHORT_PROFILE), 0u);
  EXPECT_TRUE(Active(screen->hideButtonRoot));
  EXPECT_FALSE(Active(screen->unhideButtonRoot));
  EXPECT_FALSE(Active(screen->hiddenProfileRoot));
  // Only the number is looked for, whatever else the price text contains.
  EXPECT_NE(Text(screen->hidePriceText).find("40"), std::string::npos);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/short_profile_own.png");

  // Cancelling the confirmation sends nothing.
  Click(screen->hideButtonRoot.get());
  // The button is used only after the alert has finished fading in.
  ASSERT_TRUE(Until([&] { return Box().Shown() && !Box().Fading(); }));
  EXPECT_EQ(Text(Box().message), Localize("labelHideProfileTxt"));
  EXPECT_EQ(Text(Box().positiveButtonLabel), Localize("labelIAgree"));
  Box().Negative();
  // Twenty frames give an unwanted request time to show up before the count is checked.
  Frames(20);
  EXPECT_EQ(client_->Count(Operation::HIDE_PROFILE), 0u);

  // Agreeing hides the profile for the hiding price.
  Click(screen->hideButtonRoot.get());
  ASSERT_TRUE(Until([&] { return Box().Shown() && !Box().Fading(); }));
  Box().Positive();
  ASSERT_TRUE(Until([&] { return client_->Count(Operation::HIDE_PROFILE) == 1; }));
  auto hide = client_->Last<wire::HideProfileRequest>(Operation::HIDE_PROFILE);
  EXPECT_TRUE(hide->Hide());
  EXPECT_EQ(hide->Price()->PremiumAmount(), 40);
  // The record is cloned so that the live one stays visible until the answer arrives. The hidden
  // state checked below can then come only from the response.
  auto merged = wire::Clone(Record());
  merged->SetHiddenProfile(true);
  auto response = New<wire::HideProfileResponse>();
  response->SetProfile(merged);
  client_->Answer(response);
  Frames(5);
  EXPECT_TRUE(settings_->Profile()->IsHidden());
  EXPECT_TRUE(Active(screen->hiddenProfileRoot));
  EXPECT_TRUE(Active(screen->unhideButtonRoot));
  EXPECT_FALSE(Active(screen->hideButtonRoot));

  // While hidden the same action shows the profile again, at the other price.
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  // Input must be enabled again for this click to count, which is why the wait comes first.
  Click(screen->unhideButtonRoot.get());
  ASSERT_TRUE(Until([&] { return Box().Shown() && !Box().Fading(); }));
  EXPECT_EQ(Text(Box().message), Localize("labelUnHideProfileTxt"));
  Box().Positive();
  // Hiding and showing use the same operation, so the count goes on to 2 and only the Hide flag
  // and the price tell the requests apart. This second one stays unanswered; TearDown drops it.
  ASSERT_TRUE(Until([&] { return client_->Count(Operation::HIDE_PROFILE) == 2; }));
  hide = client_->Last<wire::HideProfileRequest>(Operation::HIDE_PROFILE);
  EXPECT_FALSE(hide->Hide());
  EXPECT_EQ(hide->Price()->PremiumAmount(), 7);
}

TEST_F(ShortProfileScreenTest, ATeamLeaderExpelsAndPromotesMembersOfTheOwnTeam) {
  // Leader actions need both settings: the team id matches the one on the rival's card, and the
  // own position is leader.
  Record()->SetTeamId(kTeam);
  Record()->SetTeamPosition(wire::TeamPosition::LEADER);
  for (bool expel : {true, false}) {
    SCOPED_TRACE(expel);
    // The first pass leaves the rival's card in the cache without team details. Without clearing
    // it, the second pass would open that card, send no request, and find no leader actions.
    profiles_->ClearCache();
    ShortProfileScreen* screen = Show(kRival, Card("Rival", true, wire::TeamPosition::MEMBER));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->IsTeamLeaderViewMode());
    EXPECT_TRUE(Active(screen->expelButtonRoot));
    EXPECT_TRUE(Active(screen->promoteButtonRoot));
    EXPECT_FALSE(Active(screen->hideButtonRoot));
    if (expel) ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/short_profile_leader.png");

    Click((expel ? screen->expelButtonRoot : screen->promoteButtonRoot).get());
    ASSERT_TRUE(Until([&] { return Box().Shown() && !Box().Fading(); }));
    // The expected text is built from the localized one by putting the name in place of the three
    // characters "{0}". If a text lacks the placeholder, find returns npos and replace throws, so
    // the test fails.
    EXPECT_EQ(
        Text(Box().message),
        Localize(expel ? "labelTeamExpelPopup" : "labelTeamAssignNewLeader")
            .replace(
                Localize(expel ? "labelTeamExpelPopup" : "labelTeamAssignNewLeader").find("{0}"), 3,
                "Rival"));
    EXPECT_EQ(Text(Box().positiveButtonLabel), Localize("buttonLabelYes"));
    Box().Positive();
    const Operation op = expel ? Operation::TEAM_ABANDON_MEMBER : Operation::TEAM_ASSIGN_LEADER;
    // Each operation is used in only one of the two passes, so the count is 1 both times.
    ASSERT_TRUE(Until([&] { return client_->Count(op) == 1; }));
    if (expel) {
      auto request = client_->Last<wire::TeamAbandonMemberRequest>(op);
      EXPECT_EQ(request->TeamId(), kTeam);
      EXPECT_EQ(request->UserId(), kRival);
      auto response = New<wire::TeamAbandonMemberResponse>();
      // The team in the answer is left empty; what the card shows afterwards comes from the
      // refresh below.
      response->SetTeam(New<wire::Team>());
      client_->Answer(response);
    } else {
      auto request = client_->Last<wire::TeamAssignLeaderRequest>(op);
      EXPECT_EQ(request->UserId(), kRival);
      auto response = New<wire::TeamAssignLeaderResponse>();
      response->SetTeam(New<wire::Team>());
      client_->Answer(response);
    }
    Frames(2);
    EXPECT_TRUE(
        Ticked(expel ? "Rival was expelled from the team." : "Rival is the new team leader."));
    // The refresh asks for the card again; the answer shows an expelled member as a guest.
    const size_t asked = expel ? 2u : 4u;
    // Recorded requests are not cleared between passes, so the counts add up: the opening and the
    // refresh make 2 in the first pass, 4 after the second.
    ASSERT_TRUE(Until([&] { return client_->Count(Operation::GET_SHORT_PROFILE) == asked; }));
    // The new card still names kTeam and the member position. Only the team details are absent,
    // and that is enough for guest mode and the empty team line.
    client_->Answer(Card("Rival", false, wire::TeamPosition::MEMBER));
    Frames(2);
    // This is the same screen pointer as before the action, so the card is refreshed in place and
    // not opened anew.
    EXPECT_TRUE(screen->IsGuestViewMode());
    EXPECT_FALSE(Active(screen->expelButtonRoot));
    EXPECT_TRUE(Active(screen->nonTeamOrClanRoot));
    screen->OnCloseScreenPressed();
    // The screen must be gone before the next pass, which fetches its own pointer through Show.
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ShortProfileScreen>(); }));
  }
}

}  // namespace
