// The free-gift screen: one tile per video that is on, its reward from the configuration, a
// countdown while the video rests; and what the free-gold screen's follow commands do.
#include "rewards/gifts/free_gift_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "ads/video_ad_banner_controller.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/timer.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

class CountingPlayers : public PlayerManager {
 public:
  std::vector<wire::SocialNetwork> liked;
  Ptr<wire::Price> GetSocialNetworkLikeReward(wire::SocialNetwork) override {
    auto price = New<wire::Price>();
    price->SetPremiumAmount(3);
    return price;
  }
  void SavePageLike(wire::SocialNetwork network, Callback<> onSuccess) override {
    liked.push_back(network);
    onSuccess.Fire();
  }
};

class Links : public SystemTools {
 public:
  std::vector<std::string> opened;
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

class FreeGiftScreenTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/rewards",
                                              root_ / "rewards");
    std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/rewards/Screen-FreeGift.yaml",
                               root_ / "test" / "Screen-FreeGift.yaml");
    resources_->Pictures().SetFileReader([](std::string_view name) {
      const std::string base = std::string("ui/") += name;
      if (auto bytes = Resources::LoadBytes(base + ".svg")) return bytes;
      return Resources::LoadBytes(base);
    });
    std::filesystem::create_directories(root_ / "cache");
    platform::SetCurrentFolders({root_, root_ / "cache"});
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
    auto offers = New<wire::VideoOfferConfig>();
    offers->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
    settings->Config()->GetThriftData()->SetVideoOfferConfig(offers);
    // Room for ten of each kit, as the server configures.
    auto limits = New<Map<wire::Consumable, int32_t>>();
    for (wire::Consumable c : ProductTileConsumableForAd::Candidates()) limits->Set(c, 10);
    settings->Config()->SetConsumableLimits(limits);
  }
  void Offer(wire::VideoOfferType type, bool active, int32_t gold = 0, int32_t cash = 0) {
    auto config = New<wire::VideoOfferTypeConfig>();
    config->SetType(type);
    config->SetActive(active);
    config->SetCooldownInSeconds(600);
    config->SetGoldCount(gold);
    config->SetCashCount(cash);
    config->SetConsumablesCount(3);
    settings->Config()->GetThriftData()->VideoOfferConfig()->TypeConfigs()->Set(type, config);
  }
  Ptr<Settings> settings;
};

TEST_F(FreeGiftScreenTest, TilesFollowTheirVideosAndShowTheirRewards) {
  Offer(wire::VideoOfferType::FREE_GOLD_LOBBY, true, 5);
  Offer(wire::VideoOfferType::CONSUMABLE, true);
  Offer(wire::VideoOfferType::FREE_CASH, false);
  // The kit's video was just watched: its tile counts down.
  auto used = New<Map<wire::VideoOfferType, Ptr<wire::VideoOffer>>>();
  auto last = New<wire::VideoOffer>();
  last->SetType(wire::VideoOfferType::CONSUMABLE);
  last->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp() - 60));
  used->Set(wire::VideoOfferType::CONSUMABLE, last);
  settings->Profile()->Thrift()->SetUsedVideoOffers(used);

  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  ASSERT_TRUE(screen->goldForAd && screen->consumableForAd && screen->cashForAd);
  EXPECT_TRUE(screen->goldForAd->GameObject()->ActiveSelf());
  EXPECT_FALSE(screen->cashForAd->GameObject()->ActiveSelf());  // its video is off
  EXPECT_NE(screen->goldForAd->goldText->Text().find('5'), std::string::npos);
  EXPECT_FALSE(screen->consumableForAd->IsActive());
  EXPECT_TRUE(screen->consumableForAd->timerRoot->ActiveSelf());
  EXPECT_TRUE(screen->consumableForAd->countRoot->ActiveSelf());  // x3
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_free_gift.png");
}

// Video offers as on a phone, where the ad network runs; the videos started are counted and
// never end.
class PhoneVideoOffers : public VideoOffersManager {
 public:
  int started = 0;
  // Set: the video is watched at once and the server answers with this.
  Ptr<wire::VideoOfferOrderConfirmResponse> answer;
  bool IsSupported() override { return true; }

 protected:
  void ActivateInternal() override {
    ++started;
    if (!answer) return;
    SuccessCallback success = onSuccess_;
    Reset(true);
    success.Fire(answer);
  }
};

// A kit's video pays the kit the tile asked for, as many as the video gives (3 here), and the
// popup shows that kit, whatever else the answer listed.
TEST_F(FreeGiftScreenTest, AKitsVideoShowsTheKitItAskedFor) {
  auto offers = New<PhoneVideoOffers>();
  offers->answer = New<wire::VideoOfferOrderConfirmResponse>();
  DependencyInjector::ReplaceComponent<VideoOffersManager>(offers);
  Offer(wire::VideoOfferType::CONSUMABLE, true);
  // Every kit but the nitrous kit is at its limit of 10.
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (wire::Consumable kit : ProductTileConsumableForAd::Candidates()) {
    if (kit == wire::Consumable::NITROUS_KIT) continue;
    auto item = New<wire::InventoryItem>();
    item->SetConsumable(kit);
    item->SetAmount(10);
    items->Add(item);
  }
  settings->Profile()->Thrift()->SetInventoryItems(items);
  std::filesystem::copy_file(
      ui::testing::SourceDir() + "/assets/rewards/Screen-MultiRewardPopup.yaml",
      root_ / "test" / "Screen-MultiRewardPopup.yaml");
  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(screen->consumableForAd->IsActive());
  Frames(5);
  Click(screen->consumableForAd->button->GameObject());
  ASSERT_EQ(offers->started, 1);
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown();
  }));
  ASSERT_TRUE(popup->RewardsList());
  ASSERT_EQ(popup->RewardsList()->size(), 1u);
  auto kit = Cast<wire::PrizeConsumable>((*popup->RewardsList())[0]->PrizeItem);
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->Consumable(), wire::Consumable::NITROUS_KIT);
  EXPECT_EQ(kit->Amount(), 3);
}

// A kit's video has room only while the configured limit holds what the player owns and what
// the video gives (3 here); a kit the limits do not list, or no limits at all, has none. With
// no room the tile looks inactive and a tap starts no video.
TEST_F(FreeGiftScreenTest, TheKitsVideoHasRoomOnlyWithinTheConfiguredLimits) {
  auto offers = New<PhoneVideoOffers>();
  DependencyInjector::ReplaceComponent<VideoOffersManager>(offers);
  Offer(wire::VideoOfferType::CONSUMABLE, true);
  auto limitsOf = [](std::optional<int32_t> each) {
    auto limits = New<Map<wire::Consumable, int32_t>>();
    if (each)
      for (wire::Consumable c : ProductTileConsumableForAd::Candidates()) limits->Set(c, *each);
    return limits;
  };
  struct Case {
    const char* name;
    Ptr<Map<wire::Consumable, int32_t>> limits;
    int32_t owned;
    bool room;
  } cases[] = {
      {"no limits", nullptr, 0, false},
      {"limits without the kits", limitsOf(std::nullopt), 0, false},
      {"the video's kits fill the limit", limitsOf(5), 2, true},
      {"one over the limit", limitsOf(5), 3, false},
  };
  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ProductTileConsumableForAd* tile = screen->consumableForAd.get();
  ASSERT_NE(tile, nullptr);
  for (const Case& c : cases) {
    settings->Config()->SetConsumableLimits(c.limits);
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    for (wire::Consumable kit : ProductTileConsumableForAd::Candidates()) {
      auto item = New<wire::InventoryItem>();
      item->SetConsumable(kit);
      item->SetAmount(c.owned);
      items->Add(item);
    }
    settings->Profile()->Thrift()->SetInventoryItems(items);
    tile->UpdateTile();
    EXPECT_EQ(tile->IsActive(), c.room) << c.name;
    const int before = offers->started;
    Frames(5);
    Click(tile->button->GameObject());
    EXPECT_EQ(offers->started, before + (c.room ? 1 : 0)) << c.name;
    offers->Reset(true);
    ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); })) << c.name;
  }
}

TEST_F(FreeGiftScreenTest, TheGoldsRaysTurnAndTheKitBeatsWhileTheirVideosCanBeWatched) {
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<PhoneVideoOffers>());
  Offer(wire::VideoOfferType::FREE_GOLD_LOBBY, true, 5);
  Offer(wire::VideoOfferType::CONSUMABLE, true);
  Offer(wire::VideoOfferType::FREE_CASH, false);
  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  ASSERT_TRUE(screen->goldForAd->IsActive() && screen->consumableForAd->IsActive());
  ASSERT_TRUE(screen->goldForAd->autoRotation && screen->consumableForAd->autoScale);
  UiRect* shine = screen->goldForAd->autoRotation->GameObject()->GetComponent<UiRect>();
  UiRect* kit = screen->consumableForAd->autoScale->GameObject()->GetComponent<UiRect>();
  const float turned = shine->rotation;
  float largest = 1;
  for (int frame = 0; frame < 60; ++frame) {
    Frame();
    largest = std::max(largest, kit->scale.x);
  }
  EXPECT_NE(shine->rotation, turned);
  EXPECT_GT(largest, 1.04f);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_free_gift_watchable.png");

  // The kit's video just watched: its picture rests at its own size while the gold's rays turn.
  auto used = New<Map<wire::VideoOfferType, Ptr<wire::VideoOffer>>>();
  auto last = New<wire::VideoOffer>();
  last->SetType(wire::VideoOfferType::CONSUMABLE);
  last->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp() - 60));
  used->Set(wire::VideoOfferType::CONSUMABLE, last);
  settings->Profile()->Thrift()->SetUsedVideoOffers(used);
  screen->consumableForAd->UpdateTile();
  EXPECT_FALSE(screen->consumableForAd->IsActive());
  Frames(20);
  EXPECT_EQ(kit->scale, glm::vec2(1, 1));
  const float now = shine->rotation;
  Frames(10);
  EXPECT_NE(shine->rotation, now);
}

// Every tile's caption reads whole at the smallest text size or above, the kit's longer one on
// two lines, and stands clear of the watch button below it.
TEST_F(FreeGiftScreenTest, EachTilesCaptionReadsWholeAboveItsButton) {
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<PhoneVideoOffers>());
  Offer(wire::VideoOfferType::FREE_GOLD_LOBBY, true, 5);
  Offer(wire::VideoOfferType::CONSUMABLE, true);
  Offer(wire::VideoOfferType::FREE_CASH, true, 0, 2500);
  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  Frames(5);
  Render();
  const struct {
    ProductTileRewardForAd* tile;
    const char* caption;
    size_t lines;
  } cases[] = {{screen->goldForAd.get(), "Gold for a short video", 1},
               {screen->consumableForAd.get(), "A random upgrade kit for a video", 2},
               {screen->cashForAd.get(), "Cash for a short video", 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.tile && c.tile->descriptionText && c.tile->button) << c.caption;
    const UiText& label = *c.tile->descriptionText;
    const text::TextMesh& drawn = label.Mesh();
    EXPECT_EQ(label.Text(), c.caption);
    EXPECT_GE(drawn.font_size, 24.0f) << c.caption;
    EXPECT_FALSE(drawn.truncated) << c.caption;
    EXPECT_LE(drawn.lines.size(), c.lines) << c.caption;
    // Every letter is drawn: the glyphs count the caption's characters other than spaces.
    const std::string shown = label.Text();
    EXPECT_EQ(drawn.glyphs.size(),
              static_cast<size_t>(
                  std::count_if(shown.begin(), shown.end(), [](char ch) { return ch != ' '; })))
        << c.caption;
    const ui::Rect box = label.GameObject()->GetComponent<UiRect>()->WorldRect();
    const ui::Rect watch = c.tile->button->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_LE(box.y0 + drawn.size.y, box.y1 + 0.5f) << c.caption;
    EXPECT_LE(box.y1, watch.y0) << c.caption << ": the caption runs into the watch button";
    EXPECT_LE(watch.Width(),
              label.GameObject()->Parent()->GetComponent<UiRect>()->WorldRect().Width())
        << c.caption << ": the watch button is wider than its tile";
  }

  // While the kit's video rests, its button says so under the countdown, both whole and at the
  // smallest text size or above, one above the other.
  auto used = New<Map<wire::VideoOfferType, Ptr<wire::VideoOffer>>>();
  auto last = New<wire::VideoOffer>();
  last->SetType(wire::VideoOfferType::CONSUMABLE);
  last->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp() - 60));
  used->Set(wire::VideoOfferType::CONSUMABLE, last);
  settings->Profile()->Thrift()->SetUsedVideoOffers(used);
  ProductTileConsumableForAd& kit = *screen->consumableForAd;
  kit.UpdateTile();
  Frames(5);
  Render();
  ASSERT_TRUE(kit.timerRoot->ActiveInHierarchy() && kit.watchDisableRoot->ActiveInHierarchy());
  UiText* resting = kit.watchDisableRoot->GetComponent<UiText>();
  UiText* countdown = kit.timer->GameObject()->GetComponent<UiText>();
  ASSERT_TRUE(resting && countdown);
  const auto width = [](const Component& c) {
    return c.GameObject()->GetComponent<UiRect>()->WorldRect().Width();
  };
  EXPECT_LE(width(*kit.button), width(kit)) << "the resting button is wider than its tile";
  for (const UiText* label : {resting, countdown}) {
    EXPECT_GE(label->Mesh().font_size, 24.0f) << label->Text();
    EXPECT_FALSE(label->Mesh().truncated) << label->Text();
  }
  // The top and bottom of a label's drawn letters on the canvas.
  const auto inkRect = [](const UiText& label) {
    const float top = label.GameObject()->GetComponent<UiRect>()->WorldRect().y0;
    std::pair ink{1e9f, -1e9f};
    for (const text::GlyphQuad& glyph : label.Mesh().glyphs)
      for (const glm::vec2& corner : glyph.corner) {
        ink.first = std::min(ink.first, top + corner.y);
        ink.second = std::max(ink.second, top + corner.y);
      }
    return ink;
  };
  EXPECT_LE(inkRect(*countdown).second, inkRect(*resting).first + 0.5f)
      << "the countdown stands over the resting title";
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_free_gift_captions.png");
}

TEST_F(FreeGiftScreenTest, AFollowIsRecordedOnceAndTheScreenGoesWhenNothingIsLeft) {
  auto players = New<CountingPlayers>();
  DependencyInjector::ReplaceComponent<PlayerManager>(players);
  auto links = New<Links>();
  DependencyInjector::ReplaceComponent<SystemTools>(links);
  std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/rewards/Screen-FreeGold.yaml",
                             root_ / "test" / "Screen-FreeGold.yaml");
  auto* screen = Ui().Open<FreeGoldScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  ASSERT_EQ(screen->socialNetworkBtns.size(), 6u);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_free_gold.png");

  screen->YTLike();
  ASSERT_EQ(players->liked.size(), 1u);
  EXPECT_EQ(players->liked[0], wire::SocialNetwork::YOUTUBE);
  ASSERT_EQ(links->opened.size(), 1u);
  EXPECT_EQ(screen->LikedSocialNetwork(), wire::SocialNetwork::YOUTUBE);

  // Followed already: the page opens without a second reward.
  settings->Profile()->Thrift()->SetYoutubeSubscribed(true);
  screen->YTLike();
  EXPECT_EQ(players->liked.size(), 1u);
  EXPECT_EQ(links->opened.size(), 2u);
  EXPECT_FALSE(screen->LikedSocialNetwork());

  // Every network followed, and no reward video priced: back in the game the screen closes.
  auto& record = *settings->Profile()->Thrift();
  record.SetFacebookLiked(true);
  record.SetTwitterFollowed(true);
  record.SetInstagramFollowed(true);
  record.SetDiscordJoined(true);
  record.SetRedditJoined(true);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnResume.Fire();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<FreeGoldScreen>(); }));
}

TEST_F(FreeGiftScreenTest, TheFreeGoldScreenOpenedByKeysStartsOnItsFirstNetwork) {
  auto players = New<CountingPlayers>();
  DependencyInjector::ReplaceComponent<PlayerManager>(players);
  DependencyInjector::ReplaceComponent<SystemTools>(New<Links>());
  std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/rewards/Screen-FreeGold.yaml",
                             root_ / "test" / "Screen-FreeGold.yaml");
  settings->Profile()->Thrift()->SetFacebookLiked(true);
  // The keys were in use on the screen below: the free gifts, reached by a Down press.
  auto* gifts = Ui().Open<FreeGiftScreen>();
  ASSERT_TRUE(Until([&] { return gifts->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(Ui().InputModule()->KeysInUse());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  auto* screen = Ui().Open<FreeGoldScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  // Facebook is followed already: the keys start on the next network, and Return follows it.
  SceneObject* twitter = screen->GetSocialNetworkBtnRoot(wire::SocialNetwork::TWITTER);
  ASSERT_NE(twitter, nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected(), twitter);
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_EQ(players->liked.size(), 1u);
  EXPECT_EQ(players->liked[0], wire::SocialNetwork::TWITTER);

  // A mouse press elsewhere drops the choice, and the frame that showed it with it.
  Frames(20);
  Click(screen->GameObject()->Find("Panel/Title"));
  EXPECT_EQ(Ui().InputModule()->Selected(), nullptr);
  EXPECT_FALSE(Ui().InputModule()->KeysInUse());
  Frame();
  ButtonHighlighter* frame = Ui().InputModule()->buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), nullptr);
  EXPECT_FALSE(frame->GameObject()->ActiveSelf());
}

// The free-gold video's offer banner is up only while that video is on and the banner is not
// already showing; a click plays the video, and the confirmed view says the gold has come, or
// that no video was shown when the answer carries no award.
TEST_F(FreeGiftScreenTest, TheFreeGoldBannerShowsWhileItsVideoIsOnAndAClickPlaysIt) {
  std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/LobbyBanners",
                                            root_ / "LobbyBanners");
  auto offers = New<PhoneVideoOffers>();
  DependencyInjector::ReplaceComponent<VideoOffersManager>(offers);
  auto banner = New<VideoAdBannerController>();
  banner->Init();
  ASSERT_NE(banner->InstantiateBanner(Ui().Canvas()->GameObject()), nullptr);
  Offer(wire::VideoOfferType::FREE_GOLD, false);
  EXPECT_FALSE(banner->ShowBannerIfNeeded());
  EXPECT_FALSE(banner->IsCurrentlyShowing());
  Offer(wire::VideoOfferType::FREE_GOLD, true);
  ASSERT_TRUE(banner->ShowBannerIfNeeded());
  EXPECT_TRUE(banner->IsCurrentlyShowing());
  EXPECT_FALSE(banner->ShowBannerIfNeeded()) << "already showing";
  auto ticked = [](const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    for (const auto& t : tickers->Queue())
      if (t.Message == Localize(key)) return true;
    return tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == Localize(key);
  };
  for (bool award : {true, false}) {
    offers->answer = New<wire::VideoOfferOrderConfirmResponse>();
    if (award) offers->answer->SetAward(New<wire::PrizeAwardResult>());
    const int before = offers->started;
    Frames(20);
    Click(banner->GetOfferBanner<SpecialOfferBanner>()->GameObject());
    EXPECT_EQ(offers->started, before + 1);
    EXPECT_TRUE(ticked(award ? "labelAdvCommonTicker" : "labelAdNoVideoTicker")) << award;
  }
}

}  // namespace
