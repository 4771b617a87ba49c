// Tickers through the real UI root's banner: the queue and its gate, de-duplication, the scene
// rule, and the tickers raised from profile updates.
#include "social/tickers/tickers_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "../upgrades/recording_client.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_pictures.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/achievement_extension.h"
#include "player/profile/tickers_controller.h"
#include "player/session.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "social/tickers/tickers_helper.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/ticker.h"
#include "wire/Achievement.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ClientAcknowledgementRequest.h"
#include "wire/ClientAcknowledgementResponse.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/PlacePrize.h"
#include "wire/Profile.h"
#include "wire/ProfileData.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/TeamPosition.h"
#include "wire/Ticker.h"
#include "wire/TickerType.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/Variant.h"

namespace {

// Raises tickers through the manager, the helper or dispatcher events, then checks what reached
// the real banner and what still waits. The fixture appends the banner's text to a history each
// time one is shown, and the tests run frames until that history is long enough and the banner has
// closed. The entry on screen is not part of the queue, so a test that wants all pending tickers
// reads the banner first and Queue() after it. Tests of profile changes fire BeforeProfileUpdate
// with a stored profile and an update, because the tickers come from comparing the two.
class TickersTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Ui();
    tickers = DependencyInjector::Resolve<TickersManager>();
    banner = Ui().GetTicker();
    // The handler reads the label while OnShown fires, so it counts on the banner having its new
    // text by then. Texts are appended without any check for repeats, which lets a test see the
    // same message shown twice.
    banner->OnShown += {banner, [this](Ticker*) { shown.push_back(Text()); }};
  }
  void TearDown() override {
    // Gives the settings loader up to five seconds to finish its work before the base fixture
    // takes down what that work may use.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }
  std::string Text() const {
    // The path is followed without a null check, so the banner's layout must keep a
    // "BG-Ticker/Text" node that carries a UiText.
    return banner->GameObject()->Find("BG-Ticker/Text")->GetComponent<UiText>()->Text();
  }
  bool OnScreen() const { return banner->GameObject()->ActiveSelf(); }

  Ptr<TickersManager> tickers;
  Ticker* banner = nullptr;
  std::vector<std::string> shown;  // texts, in the order the banner showed them
};

TEST_F(TickersTest, OneAtATimeInOrderAndNeverTwiceWhileWaitingOrShown) {
  tickers->ShowLocalizedMessage("Car sold");
  EXPECT_TRUE(OnScreen());
  EXPECT_EQ(Text(), "Car sold");
  tickers->ShowLocalizedMessage("Car sold");             // on screen: dropped
  tickers->ShowLocalizedMessage("Stage unlocked");       // waits
  tickers->ShowLocalizedMessage("Stage unlocked");       // waiting already: dropped
  tickers->ShowLocalizedTeamsMessage("Stage unlocked");  // another kind: kept
  // Only waiting entries count: the plain "Stage unlocked" and the teams one. "Car sold" is
  // already on the banner.
  EXPECT_EQ(tickers->Count(), 2u);
  // Each banner's close shows the next one.
  for (int i = 0; i < 3; ++i) Until([&] { return shown.size() == 3 && !OnScreen(); });
  ASSERT_FALSE(OnScreen());
  // The repeated text is expected: a duplicate must match in kind as well as in text, so the teams
  // message stays behind the plain one.
  EXPECT_EQ(shown, (std::vector<std::string>{"Car sold", "Stage unlocked", "Stage unlocked"}));
  EXPECT_EQ(tickers->Count(), 0u);
  // The duplicate check looks only at the banner and the queue, not at past messages. With both
  // empty, the message goes straight to the banner and its text can be read without running a
  // frame.
  tickers->ShowLocalizedMessage("Car sold");  // after it closed, shown again
  EXPECT_EQ(Text(), "Car sold");
}

// Each kind of banner that carries an icon names a picture the game has.
TEST_F(TickersTest, EveryBannersIconIsAPictureTheGameHas) {
  std::vector<std::string> icons;
  // This second handler is added under the same owner and must not replace the fixture's one: the
  // wait below still counts on `shown` being filled.
  banner->OnShown += {banner, [&](Ticker*) {
                        SceneObject* icon = banner->GameObject()->Find("BG-Ticker/IconPlate/Icon");
                        // A missing or hidden icon adds nothing, so the count of three further
                        // down also proves that each of the three kinds shows an icon.
                        if (icon && icon->ActiveSelf())
                          icons.push_back(icon->GetComponent<UiPicture>()->Picture());
                      }};
  tickers->ShowLocalizedMessage("Car sold");
  tickers->ShowLocalizedTeamsMessage("Team joined");
  tickers->ShowMessage(TickerDataType::RacePassQuestPassed, "Race pass", "Quest complete", 100);
  // Until can give up before its condition holds, so the wait is made three times to leave room
  // for three banners to open and close.
  for (int i = 0; i < 3; ++i) Until([&] { return shown.size() == 3 && !OnScreen(); });
  // This has to stop the test: with an empty list the loop below would check nothing and pass.
  ASSERT_EQ(icons.size(), 3u);
  for (const std::string& name : icons)
    EXPECT_NE(resources_->Pictures().Get(name, 52).kind, UiPictureEntry::Kind::None) << name;
}

// Prizes that did not fit: one banner each, naming the kit or the booster.
TEST_F(TickersTest, OverflowedPrizesNameEachKitAndBooster) {
  // The copy goes into the test's own root before the helpers run. copy_file without options
  // throws when the target exists, so the root must not hold this file yet.
  std::filesystem::create_directories(root_ / "GameplaySettings");
  std::filesystem::copy_file(
      ui::testing::SourceDir() + "/assets/GameplaySettings/BoostersSettings.yaml",
      root_ / "GameplaySettings/BoostersSettings.yaml");
  // The first call has one kit and the second two boosters, which makes three banners; they are
  // expected in call order and, within a call, in list order.
  TickersHelper::ShowTickerForOverflowConsumables(
      std::vector<wire::Consumable>{wire::Consumable::NITROUS_KIT});
  TickersHelper::ShowTickerForOverflowBoosters(
      std::vector<wire::CarBooster>{wire::CarBooster::GRIP_BOOST, wire::CarBooster::NITRO_BOOST});
  for (int i = 0; i < 3; ++i) Until([&] { return shown.size() == 3 && !OnScreen(); });
  // The kit's name is looked up, so it follows the text table. The booster names and the sentence
  // around them are written out below and must be changed along with their texts.
  const std::string nitrous = LocalizationExtensions::Localize(wire::Consumable::NITROUS_KIT);
  EXPECT_EQ(shown, (std::vector<std::string>{"No room for " + nitrous + ": your storage is full",
                                             "No room for Grip boost: your storage is full",
                                             "No room for Nitro boost: your storage is full"}));
}

// Items on sale before an update: gone from the market and not back is sold; back in the
// inventory without being recalled is reported once as not sold; recalled or still listed is
// quiet; the recalled ids are forgotten afterwards.
TEST_F(TickersTest, SoldMarketItemsAreNamedAndUnaskedReturnsReportedOnce) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto profile = New<Profile>(settings.get(), 3, "hash");
  profile->Thrift()->SetVersion(5);
  auto improver = [](int32_t id, wire::UpgradeBlueprintImproverType type) {
    auto item = New<wire::InventoryItem>();
    item->SetId(id);
    item->SetUpgradeBlueprintImprover(New<wire::UpgradeBlueprintImprover>());
    item->UpgradeBlueprintImprover()->SetType(type);
    return item;
  };
  // The listing gets no id of its own; sold and returned items are matched by the id of the
  // inventory item inside it.
  auto lot = [](const Ptr<wire::InventoryItem>& item) {
    auto m = New<wire::MarketItem>();
    m->SetInventoryItem(item);
    return m;
  };
  using T = wire::UpgradeBlueprintImproverType;
  // Four lots, one for each outcome: 1 is sold, 2 comes back unasked, 3 was recalled and 4 stays
  // listed.
  auto onSale = New<List<Ptr<wire::MarketItem>>>();
  for (auto [id, type] :
       {std::pair{1, T::UPGRADE_1}, {2, T::MODIFY_1}, {3, T::UPGRADE_2}, {4, T::UPGRADE_1}})
    onSale->Add(lot(improver(id, type)));
  profile->SetMarketItemsOnSale(onSale);
  // Items 2 and 3 both return to the inventory below; this recorded id is all that keeps 3 quiet
  // while 2 is reported.
  profile->Session->CancelledSaleItemIds->Add(3);

  // Item 1 is in neither list of the update, and that absence is what makes it count as sold.
  auto update = New<wire::Profile>();
  update->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  update->InventoryItems()->Add(improver(2, T::MODIFY_1));   // back unasked
  update->InventoryItems()->Add(improver(3, T::UPGRADE_2));  // recalled
  update->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  update->MarketItems()->Add(lot(improver(4, T::UPGRADE_1)));  // still listed
  // The event hands over the stored profile still in its old state, which is what the update is
  // compared with.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->BeforeProfileUpdate.Fire(profile,
                                                                                      update);
  std::vector<std::string> messages = {Text()};
  for (const TickerData& entry : tickers->Queue()) messages.push_back(entry.Message);
  // Item 1 is of type UPGRADE_1, so the sold message carries the mechanic upgrader's name. The
  // not-sold message is a fixed text that names no item.
  EXPECT_EQ(messages, (std::vector<std::string>{Format(Localize("labelItemSold"),
                                                       Localize("labelNewMechanicUpgraderName")),
                                                Localize("labelBpNotSold")}));
  EXPECT_TRUE(profile->Session->CancelledSaleItemIds->empty());
}

TEST_F(TickersTest, LeavingForAnotherSceneThanTheLobbyDropsWhatWaits) {
  for (const char* text : {"first", "second", "third", "fourth"})
    tickers->ShowLocalizedMessage(text);
  // "first" is on the banner and the other three wait.
  ASSERT_EQ(tickers->Count(), 3u);
  // A scene change takes the banner away; the next one follows in the lobby.
  runtime_.LoadScene("Lobby");
  // The load closed "first" and put "second" on the banner, so "third" and "fourth" are left
  // waiting.
  EXPECT_EQ(tickers->Count(), 2u);
  runtime_.LoadScene("Garage");
  // Loading any scene but the lobby empties the queue, so "third" and "fourth" are never shown.
  EXPECT_EQ(tickers->Count(), 0u);
}

TEST_F(TickersTest, ProfileUpdatesRaiseLevelsTeamsLikesAndCrewTickers) {
  auto config = New<wire::Config>();
  auto levels = New<List<Ptr<wire::AchievementLevel>>>();
  // The table of the player's version 2, after entries of another table that carry no
  // version: only the player's own table is announced.
  for (int n = 1; n <= 8; ++n) {
    // The two tables share level numbers but not rewards: level 5 gives 5 here and 50 in the
    // version 2 table, so the rewards checked at the end reveal which one was used.
    auto other = New<wire::AchievementLevel>();
    other->SetLevel(n);
    other->SetPremiumFunds(n);
    levels->Add(other);
    auto level = New<wire::AchievementLevel>();
    level->SetLevel(n);
    level->SetPremiumFunds(n * 10);
    level->SetVersion(2);
    levels->Add(level);
  }
  config->SetAchievementLevels(levels);
  auto settings = DependencyInjector::Resolve<Settings>();
  // The level table is read from the settings' config, so it must be in place before the event
  // fires.
  settings->Config()->Update(config);
  auto profile = New<Profile>(settings.get(), 3, "hash");
  auto old = profile->Thrift();
  old->SetVersion(5);
  // Going from 3 to 6 announces each level passed, 4, 5 and 6, and not just the last.
  old->SetAchievementLevel(3);
  old->SetAchievementLevelVersion(2);
  old->SetTeamId(44);
  old->SetTeamPosition(wire::TeamPosition::MEMBER);
  // The drop from 2 to 0 in the update is what raises the plain Message at the end of the expected
  // list.
  old->SetPromoterRacesCount(2);

  auto update = New<wire::Profile>();
  update->SetAchievementLevel(6);
  update->SetTeamPosition(wire::TeamPosition::LEADER);  // partial: the team id is filled in
  auto likes = New<Map<int64_t, int32_t>>();
  likes->Set(7, 4);
  update->SetPlayerCarLikes(likes);
  update->SetPromoterRacesCount(0);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->BeforeProfileUpdate.Fire(profile,
                                                                                      update);

  // The handler writes the stored team id into the update itself, so the update object is changed
  // by the event.
  EXPECT_EQ(update->TeamId(), 44);
  std::vector<TickerDataType> kinds;
  // This kind is put in by hand, since the entry on the banner has left the queue. Level 5
  // standing first in the queue below shows that level 4 was taken.
  kinds.push_back(TickerDataType::AchievementLevel);  // on screen: level 4
  for (const TickerData& entry : tickers->Queue()) kinds.push_back(entry.Type);
  EXPECT_EQ(kinds, (std::vector<TickerDataType>{
                       TickerDataType::AchievementLevel, TickerDataType::AchievementLevel,
                       TickerDataType::AchievementLevel, TickerDataType::TeamsMessage,
                       TickerDataType::CarLikes, TickerDataType::Message}));
  EXPECT_EQ(tickers->Queue()[0].AchievementLevel->Level(), 5);
  EXPECT_EQ(tickers->Queue()[1].AchievementLevel->Level(), 6);
  EXPECT_EQ(tickers->Queue()[0].AchievementLevel->PremiumFunds(), 50);
  EXPECT_EQ(tickers->Queue()[1].AchievementLevel->PremiumFunds(), 60);
}

// Only achievements that the server marks new and that the stored profile does not hold
// complete are announced, each once, the first car first: a restored profile or a first login
// brings every achievement ever completed, marked old.
TEST_F(TickersTest, NewAchievementsPutTheFirstCarFirst) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto profile = New<Profile>(settings.get(), 3, "hash");
  auto old = profile->Thrift();
  old->SetVersion(4);
  old->SetAchievements(New<Set<Ptr<wire::Achievement>>>());
  // Value, the new mark and progress are left unset unless asked for. Given progress, the maximum
  // is set to the same number, so the achievement is complete, as 2 of 2.
  auto achievement = [](wire::AchievementType type, std::optional<int32_t> value, bool isNew,
                        std::optional<int32_t> progress = std::nullopt) {
    auto a = New<wire::Achievement>();
    a->SetType(type);
    if (value) a->SetValue(*value);
    if (isNew) a->SetIsNew(true);
    if (progress) {
      a->SetProgress(*progress);
      a->SetMaxProgress(*progress);
    }
    return a;
  };
  using T = wire::AchievementType;
  // Stored without progress, which counts as complete, so the update's value 3 must stay quiet
  // even though it is marked new.
  old->Achievements()->Add(achievement(T::CAR_FIRST_OF_BRAND, 3, false));
  auto update = New<wire::Profile>();
  auto set = New<Set<Ptr<wire::Achievement>>>();
  set->Add(achievement(T::CAR_FIRST_OF_BRAND, 1, true));
  set->Add(achievement(T::CAR_FIRST_OF_BRAND, 1, true, 2));  // the same one, told twice
  set->Add(achievement(T::CAR_FIRST_IN_GARAGE, std::nullopt, true));
  set->Add(achievement(T::CAR_FIRST_OF_BRAND, 2, false));  // completed long ago
  set->Add(achievement(T::CAR_FIRST_OF_BRAND, 3, true));   // complete already
  update->SetAchievements(set);
  auto* dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>().get();
  // The same update is fired twice, first with processing off. The skipped pass must leave nothing
  // behind that would silence the second.
  tickers->DisableAchievementsProcessOnProfileUpdate = true;
  dispatcher->BeforeProfileUpdate.Fire(profile, update);
  EXPECT_EQ(tickers->Count(), 0u);
  EXPECT_FALSE(OnScreen());

  tickers->DisableAchievementsProcessOnProfileUpdate = false;
  dispatcher->BeforeProfileUpdate.Fire(profile, update);
  ASSERT_TRUE(OnScreen());
  // Only two banners are expected, so waiting for three is deliberate: the waits run out and give
  // an unwanted third one time to appear.
  for (int i = 0; i < 3; ++i) Until([&] { return shown.size() == 3 && !OnScreen(); });
  ASSERT_GE(shown.size(), 2u);
  // Added third to the set but shown first. It has no value, so its text key has no number.
  EXPECT_EQ(shown[0], Localize("CAR_FIRST_IN_GARAGE-name") + "\n" +
                          Localize("CAR_FIRST_IN_GARAGE-descafter"));
  EXPECT_EQ(shown[1], Localize("CAR_FIRST_OF_BRAND-1-name") + "\n" +
                          Localize("CAR_FIRST_OF_BRAND-1-descafter"));
  // Three entries stay quiet: the repeat of value 1, value 2 that is not new, and value 3 that is
  // already complete.
  EXPECT_EQ(shown.size(), 2u);
}

// An achievement's banner says its name and, on a second line, what it was for: both lines show
// whole. A banner with a header keeps its message below the header.
TEST_F(TickersTest, AnAchievementsTwoLinesShowWholeAndAHeaderStandsAboveItsMessage) {
  auto part = [&](const char* path) { return banner->GameObject()->Find(path); };
  auto rect = [&](const char* path) { return part(path)->GetComponent<UiRect>()->WorldRect(); };
  const UiText* text = part("BG-Ticker/Text")->GetComponent<UiText>();

  auto garage = New<wire::Achievement>();
  garage->SetType(wire::AchievementType::CAR_FIRST_IN_GARAGE);
  tickers->ShowAchievementsList({garage});
  // The banner is active before it has finished opening, so sizes are measured only once it rests
  // open and two more frames have run.
  ASSERT_TRUE(Until([&] { return banner->GetState() == Ticker::State::OpenIdle; }));
  Frames(2);
  ASSERT_EQ(Text(), Localize("CAR_FIRST_IN_GARAGE-name") + "\n" +
                        Localize("CAR_FIRST_IN_GARAGE-descafter"));
  EXPECT_FALSE(text->Mesh().truncated) << "the banner cuts the achievement's lines";
  // The text holds one line break, so exactly two lines also means that neither the name nor the
  // description wraps.
  EXPECT_EQ(text->Mesh().lines.size(), 2u);
  const ui::Rect plate = rect("BG-Ticker");
  const ui::Rect lines = rect("BG-Ticker/Text");
  // Y grows downwards here: y0 is the top edge and y1 the bottom, so these two checks keep the
  // text inside the plate.
  EXPECT_GE(lines.y0, plate.y0);
  EXPECT_LE(lines.y1, plate.y1);
  // Closing at once frees the banner, so the next message does not have to queue and the next wait
  // is about the new banner.
  banner->CloseImmidiate();

  tickers->ShowMessage(TickerDataType::RacePassQuestPassed, "Race pass", "Quest complete", 100);
  ASSERT_TRUE(Until([&] { return banner->GetState() == Ticker::State::OpenIdle; }));
  Frames(2);
  // Checked before measuring, since the position of a hidden header would prove nothing.
  ASSERT_TRUE(part("BG-Ticker/Header")->ActiveSelf());
  EXPECT_LE(rect("BG-Ticker/Header").y1, rect("BG-Ticker/Text").y0)
      << "the message runs into the header";
  EXPECT_FALSE(text->Mesh().truncated);
}

TEST(AchievementExtensionTest, KeysProgressAndPictures) {
  auto a = New<wire::Achievement>();
  a->SetType(wire::AchievementType::CAR_FIRST_OF_BRAND);
  a->SetValue(7);
  EXPECT_EQ(AchievementExtension::Prefix(*a), "CAR_FIRST_OF_BRAND-7");
  EXPECT_EQ(AchievementExtension::LocalizationKey(*a, "name"), "CAR_FIRST_OF_BRAND-7-name");
  // With no progress fields set, an achievement counts as complete and reports 100. Once they are
  // set the ratio decides: 1 of 4 gives 25 and is not complete.
  EXPECT_TRUE(AchievementExtension::IsCompleted(*a));
  EXPECT_EQ(AchievementExtension::GetProgress(*a), 100.0f);
  a->SetMaxProgress(4);
  a->SetProgress(1);
  EXPECT_FALSE(AchievementExtension::IsCompleted(*a));
  EXPECT_EQ(AchievementExtension::GetProgress(*a), 25.0f);
  EXPECT_EQ(AchievementExtension::GetAchievementSprite(2), "ticker_icon__0003_kubok_Bronze");
  EXPECT_EQ(AchievementExtension::GetAchievementSprite(5), "ticker_icon__0001_kubok_gold");
  EXPECT_EQ(AchievementExtension::GetAchievementSprite(12), "ticker_icon__0000_kubok_diamon");
  // Text that is not a number falls back to the bronze cup instead of failing.
  EXPECT_EQ(AchievementExtension::GetAchievementSprite("x"), "ticker_icon__0003_kubok_Bronze");
  EXPECT_EQ(AchievementExtension::GetAchievementTickerSprite("3"), "Achivments_stars-2");
  auto b = New<wire::Achievement>();
  b->SetType(wire::AchievementType::CAR_FIRST_OF_BRAND);
  // Called with two achievements the comparer tests equality, and a missing value differs from 7.
  EXPECT_FALSE(AchievementComparer{}(*a, *b));
  b->SetValue(7);
  // Equal although the first has progress 1 of 4 and the second none: only type and value decide,
  // so progress cannot make one achievement look like two.
  EXPECT_TRUE(AchievementComparer{}(*a, *b));
  // Called with one achievement it gives the hash. Equal achievements must hash alike, or a hashed
  // set would keep both.
  EXPECT_EQ(AchievementComparer{}(*a), AchievementComparer{}(*b));
}

}  // namespace

namespace {

// Builds a rejected team request whose last id byte is `id` and whose only parameter is the team
// name. Two calls with the same id give separate objects that stand for the same server ticker.
Ptr<wire::Ticker> RejectedJoin(uint8_t id, const std::string& team) {
  auto ticker = New<wire::Ticker>();
  ticker->SetId(wire::Bytes(std::vector<uint8_t>{0xAB, id}));
  ticker->SetType(wire::TickerType::TEAM_JOIN_REQUEST_REJECTED);
  auto name = New<wire::Variant>();
  name->SetValue_string(team);
  auto parameters = New<List<Ptr<wire::Variant>>>();
  parameters->Add(name);
  ticker->SetParameters(parameters);
  return ticker;
}

// A server ticker is shown once, however often updates carry it, and is acknowledged when the
// queue runs dry; a failed acknowledgement keeps it for the next time, and it survives a save.
TEST_F(TickersTest, AServerTickerIsShownOnceAndForgottenOnlyWhenTheServerTookIt) {
  auto client = New<testing_garage::RecordingClient>();
  // Put in place before any event fires, so that the acknowledgements land in the recording client
  // and the test can answer them.
  DependencyInjector::ReplaceComponent<Client>(client);
  auto settings = DependencyInjector::Resolve<Settings>();
  auto profile = New<Profile>(settings.get(), 3, "hash");
  // The profile is also made the current one, because CheckAndShowNextTicker is later called
  // without being given a profile.
  settings->SetProfile(profile);
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();

  // Each pass builds new objects, so the second ticker can be recognised only by its content and
  // not by its pointer.
  for (int i = 0; i < 2; ++i) {
    auto update = New<wire::Profile>();
    auto list = New<List<Ptr<wire::Ticker>>>();
    list->Add(RejectedJoin(1, "Night Owls"));
    update->SetTickers(list);
    hub->BeforeProfileUpdate.Fire(profile, update);
  }
  Until([&] { return !OnScreen() && tickers->Count() == 0; });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Night Owls"), std::string::npos);

  // The queue ran dry (each time it did, the shown ticker went to the server), and the server
  // fails every one of them.
  ASSERT_FALSE(client->sent.empty());
  auto request =
      client->Last<wire::ClientAcknowledgementRequest>(wire::Operation::CLIENT_ACKNOWLEDGEMENT);
  ASSERT_EQ(request->SuppressTickers()->Count(), 1);
  EXPECT_FALSE(request->HasTuringTestFailed());
  EXPECT_TRUE(client->sent.back().withUiLock);
  // The number of answers is fixed when the loop starts, so a request sent in reply to an error
  // could not keep it going.
  for (size_t i = client->sent.size(); i > 0; --i)
    client->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  // The failed answers leave the ticker recorded as shown, which both keeps it from being shown
  // again and lets it be sent later.
  EXPECT_EQ(profile->Tickers->ShownTickers()->Count(), 1);
  const size_t failed = client->sent.size();

  // Saved and read back, it is still recorded, and it is sent again.
  auto restored = New<Profile>(profile->GetThriftData(), settings.get());
  // The lookup uses a newly built ticker with another team name, so the id has to be enough to
  // match it.
  EXPECT_TRUE(restored->Tickers->IsTickerShown(*RejectedJoin(1, "")));
  // The queue is empty, so nothing is shown and the call sends the pending acknowledgement
  // instead. This time the server accepts it and the record is cleared.
  tickers->CheckAndShowNextTicker();
  ASSERT_EQ(client->sent.size(), failed + 1);
  client->Answer(New<wire::ClientAcknowledgementResponse>());
  EXPECT_EQ(profile->Tickers->ShownTickers()->Count(), 0);
  client->sent.clear();
}

// A finished short-term leaderboard that the player ended outside the prizes is named once.
TEST_F(TickersTest, AShortTermLeaderboardMissedIsNamedOncePerEvent) {
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 3, "hash"));
  // The only prize is for place 10, so ranks up to 10 are inside the prizes: rank 4 stays quiet
  // and rank 25 is told.
  auto stats = [](int32_t eventId, int32_t rank) {
    auto s = New<wire::ShortTermLeaderboardStats>();
    s->SetEventId(eventId);
    s->SetRank(rank);
    auto prize = New<wire::PlacePrize>();
    prize->SetPlace(10);
    s->SetPlacePrizes(New<List<Ptr<wire::PlacePrize>>>());
    s->PlacePrizes()->Add(prize);
    auto name = New<wire::Variant>();
    name->SetValue_string("Sprint Week");
    s->SetEventLocalizedName(name);
    auto details = New<wire::ChallengeEventSyncDetails>();
    details->SetShortTermLeaderboardFinalStats(s);
    return details;
  };
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  dispatcher->FireOnGameEventsSync(nullptr, stats(41, 4));  // in the prizes: quiet
  dispatcher->FireOnGameEventsSync(nullptr, stats(42, 25));
  dispatcher->FireOnGameEventsSync(nullptr, stats(42, 25));  // the same event again
  // An event sync without final leaderboard stats is valid input and must raise nothing.
  dispatcher->FireOnGameEventsSync(nullptr, New<wire::ChallengeEventSyncDetails>());
  ASSERT_TRUE(Until([&] { return shown.size() == 1 && !OnScreen(); }));
  // Thirty more frames give a wrongly repeated banner for event 42 time to show before the history
  // is compared.
  Frames(30);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       Format(Localize("labelWEEventFinishedTik"), std::string("Sprint Week"))}));
  EXPECT_TRUE(tickers->Queue().empty());
}

}  // namespace
