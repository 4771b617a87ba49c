// The free videos as an offline player watches them: the tile's reward popup, the tile resting
// under its countdown and coming back when it ends; and the lobby's ad buttons with their marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_lobby_buttons_element.h"
#include "ads/quest/ad_quest_screen.h"
#include "career/offline_lobby_fixture.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_focus_look.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/side_panels.h"
#include "offline/shop/offline_video_offers_manager.h"
#include "player/config.h"
#include "player/settings.h"
#include "rewards/fortune_wheel/fortune_wheel_screen.h"
#include "rewards/gifts/free_gift_screens.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/timer.h"
#include "wire/AdvertisingQuestConfig.h"
#include "wire/Config.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

class OfflineFreeVideosTest : public career_testing::OfflineLobbyTest {
 protected:
  // The lobby closed and opened again with `videos` as its provider of videos; null when it
  // did not come back taking input.
  LobbyScreen* ReopenLobbyWith(const Ptr<VideoOffersManager>& videos) {
    Ui().GetScreen<LobbyScreen>()->CloseScreen();
    if (!Until([&] { return !Ui().GetScreen<LobbyScreen>(); })) return nullptr;
    DependencyInjector::ReplaceComponent<VideoOffersManager>(videos);
    Ui().Open<LobbyScreen>();
    LobbyScreen* lobby = nullptr;
    const bool shown = Until([&] {
      lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    });
    return shown ? lobby : nullptr;
  }
};

TEST_F(OfflineFreeVideosTest, AWatchedTileRestsUnderItsCountdownAndComesBackWhenItEnds) {
  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ProductTileGoldForAdd* tile = screen->goldForAd.get();
  ASSERT_TRUE(tile && tile->GameObject()->ActiveInHierarchy());
  ASSERT_TRUE(tile->IsActive());
  EXPECT_FALSE(tile->timerRoot->ActiveInHierarchy());
  Click(tile->button->GameObject());
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  // The popup speaks of the video's reward, not of a VIP level.
  const std::string body = popup->bodyText->Text();
  EXPECT_EQ(body, Localize("labelVipRewardPopupBody"));
  EXPECT_EQ(body.find("VIP"), std::string::npos) << body;
  Click(popup->_claimRewardsButton.get());
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<MultiRewardPopupScreen>() && screen->Shown() && Ui().IsInputEnabled();
  }));
  // The tile rests under its countdown, which runs.
  EXPECT_FALSE(tile->IsActive());
  ASSERT_TRUE(tile->timerRoot->ActiveInHierarchy());
  UiText* left = tile->timer->text ? tile->timer->text.get() : tile->timer->GetComponent<UiText>();
  ASSERT_TRUE(left);
  const std::string first = left->Text();
  EXPECT_FALSE(first.empty());
  Frames(120);
  EXPECT_NE(left->Text(), first);
  EXPECT_TRUE(tile->timerRoot->ActiveInHierarchy());
  // When the countdown ends the tile can be watched again, without leaving the screen.
  EXPECT_TRUE(Until([&] { return tile->IsActive(); }));
  EXPECT_FALSE(tile->timerRoot->ActiveInHierarchy());
  EXPECT_TRUE(tile->watchEnableRoot->ActiveInHierarchy());
}

// A video watched while the game's clock stands still (the drift tutorial stops it between its
// steps, and the shop or a free gift can be opened over it) still ends: the advert plays in
// real time, and the input comes back with the reward.
TEST_F(OfflineFreeVideosTest, AVideoWatchedWhileTheGameClockStandsStillEndsWithItsReward) {
  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ProductTileGoldForAdd* tile = screen->goldForAd.get();
  ASSERT_TRUE(tile && tile->IsActive());
  Runtime::Current()->SetTimeScale(0);
  Click(tile->button->GameObject());
  EXPECT_FALSE(Ui().IsInputEnabled()) << "the video is playing";
  const bool ended = Until([&] {
    auto* popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  });
  Runtime::Current()->SetTimeScale(1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  EXPECT_FALSE(tile->IsActive());
}

// By keys only: the arrows reach a tile's button, Return watches the video, and one Return takes
// the reward and closes its popup as a click on its button does; Escape closes it too.
TEST_F(OfflineFreeVideosTest, TheRewardPopupAfterAVideoIsTakenByKeys) {
  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  auto popupUp = [&] {
    auto* popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  };
  auto popupGone = [&] {
    return !Ui().GetScreen<MultiRewardPopupScreen>() && screen->Shown() && Ui().IsInputEnabled();
  };
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Return");
    ProductTileRewardForAd* tile = nullptr;
    for (ProductTileRewardForAd* t :
         {static_cast<ProductTileRewardForAd*>(screen->goldForAd.get()),
          static_cast<ProductTileRewardForAd*>(screen->cashForAd.get())})
      if (t && t->GameObject()->ActiveInHierarchy() && t->IsActive()) tile = t;
    ASSERT_TRUE(tile);
    SceneObject* watch = tile->button->GameObject();
    for (auto [code, sym] :
         {std::pair{SDL_SCANCODE_RIGHT, SDLK_RIGHT}, std::pair{SDL_SCANCODE_DOWN, SDLK_DOWN},
          std::pair{SDL_SCANCODE_LEFT, SDLK_LEFT}, std::pair{SDL_SCANCODE_UP, SDLK_UP}})
      for (int i = 0; i < 4 && selected() != watch; ++i) Tap(code, sym);
    ASSERT_EQ(selected(), watch);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until(popupUp));
    if (escape)
      Escape();
    else
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_TRUE(Until(popupGone));
  }
}

// Where the lobby's ad buttons are and what marks them, found from the lobby screen.
struct AdButtons {
  SceneObject* gift;
  SceneObject* giftMark;
  SceneObject* quest;
  SceneObject* wheel;
  SceneObject* wheelMark;
  static AdButtons Of(LobbyScreen& lobby) {
    SceneObject* root = lobby.GameObject();
    return {root->Find("Pages/Page-Home/Hub/Button-FreeGift"),
            root->Find("Pages/Page-Home/Hub/Button-FreeGift/Mark"),
            root->Find("Navigation/Button-AdQuest"),
            root->Find("Pages/Page-Home/Hub/Tiles/Right/Tile-LuckyWheel"),
            root->Find("Pages/Page-Home/Hub/Tiles/Right/Tile-LuckyWheel/VideoMark")};
  }
};

// Offline every video is on and can be watched: the gift button is marked, and the wheel's
// video spin is marked while the wheel has its prizes. With their videos switched off the gift
// button and the ad quest go, and come back when the lobby is shown again with them on.
TEST_F(OfflineFreeVideosTest, TheLobbysAdButtonsFollowTheirVideosSwitchesAndMarkWhatCanBeWatched) {
  LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_TRUE(lobby);
  AdButtons b = AdButtons::Of(*lobby);
  ASSERT_TRUE(b.gift && b.giftMark && b.quest && b.wheel && b.wheelMark);
  EXPECT_TRUE(b.gift->ActiveInHierarchy());
  EXPECT_TRUE(b.giftMark->ActiveInHierarchy());
  EXPECT_TRUE(b.quest->ActiveInHierarchy());
  EXPECT_TRUE(b.wheel->ActiveInHierarchy());
  EXPECT_TRUE(b.wheelMark->ActiveInHierarchy());
  EXPECT_EQ(b.wheelMark->Find("Label")->GetComponent<UiText>()->Text(), Localize("labelFreeSpin"));

  auto types = DependencyInjector::Resolve<Settings>()
                   ->Config()
                   ->GetThriftData()
                   ->VideoOfferConfig()
                   ->TypeConfigs();
  auto switchOff = [&](bool on) {
    for (wire::VideoOfferType t :
         {wire::VideoOfferType::FREE_GOLD_LOBBY, wire::VideoOfferType::FREE_CASH,
          wire::VideoOfferType::CONSUMABLE, wire::VideoOfferType::ADVERTISING_QUEST})
      types->Get(t, nullptr)->SetActive(on);
  };
  // The lobby is shown again once the screen over it closes.
  auto showAgain = [&] {
    Ui().Open<FreeGiftScreen>();
    ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != lobby && !lobby->Shown(); }));
    Ui().ActiveScreen()->OnBackPressed();
    ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == lobby && lobby->Shown(); }));
  };
  switchOff(false);
  showAgain();
  EXPECT_FALSE(b.gift->ActiveInHierarchy());
  EXPECT_FALSE(b.quest->ActiveInHierarchy());
  EXPECT_TRUE(b.wheel->ActiveInHierarchy());
  switchOff(true);
  showAgain();
  EXPECT_TRUE(b.gift->ActiveInHierarchy());
  EXPECT_TRUE(b.quest->ActiveInHierarchy());
  // A press on the gift button opens the free gifts.
  Frames(30);
  Click(b.gift);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<FreeGiftScreen>() != nullptr; }));
}

// With a free gift's video loaded the gift button draws attention: the gift bobs inside its
// ring, its colour glints and the ring breathes, each changing from frame to frame; with the
// videos switched off all of it comes to rest where it began.
// Offline videos with an advert waiting, as a device's ad network has one.
class LoadedVideoOffers : public OfflineVideoOffersManager {
 public:
  bool HasLoadedAd() override { return true; }
};

TEST_F(OfflineFreeVideosTest, TheFreeGiftButtonMovesGlintsAndPulsesWhileAVideoIsLoaded) {
  LobbyScreen* lobby = ReopenLobbyWith(New<LoadedVideoOffers>());
  ASSERT_NE(lobby, nullptr);
  AdButtons b = AdButtons::Of(*lobby);
  ASSERT_TRUE(b.gift && b.gift->ActiveInHierarchy());
  auto* gift = b.gift->GetComponent<LobbyFreeGift>();
  ASSERT_TRUE(gift && gift->Animating());
  auto* ring = b.gift->GetComponent<UiRect>();
  UiPicture* picture = b.gift->Find("Icon")->GetComponentInChildren<UiPicture>();
  ASSERT_TRUE(picture);
  auto* drawn = picture->GameObject()->GetComponent<UiRect>();
  struct Look {
    float offset, width;
    UiColor color;
  };
  auto look = [&] {
    Ui().Canvas()->Rebuild();
    return Look{drawn->WorldRect().Center().y - ring->WorldRect().Center().y,
                ring->WorldRect().Width(), picture->Color()};
  };
  const Look first = look();
  float lowest = first.offset, highest = first.offset, narrowest = first.width,
        widest = first.width;
  bool glinted = false;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    const Look now = look();
    lowest = std::min(lowest, now.offset);
    highest = std::max(highest, now.offset);
    narrowest = std::min(narrowest, now.width);
    widest = std::max(widest, now.width);
    glinted = glinted || now.color != first.color;
  }
  EXPECT_GT(highest - lowest, 2.0f) << "the gift does not move in its ring";
  EXPECT_GT(widest - narrowest, 2.0f) << "the ring does not pulse";
  EXPECT_TRUE(glinted) << "the gift's colour does not change";

  auto types = DependencyInjector::Resolve<Settings>()
                   ->Config()
                   ->GetThriftData()
                   ->VideoOfferConfig()
                   ->TypeConfigs();
  for (wire::VideoOfferType t : FreeGiftScreen::GetUsingVideoTypes())
    types->Get(t, nullptr)->SetActive(false);
  // A loaded ad makes the button look again: no video of its own is on, so it rests.
  DependencyInjector::Resolve<VideoOffersManager>()->OnAdLoaded.Fire();
  EXPECT_FALSE(gift->Animating());
  const Look rest = look();
  Frames(10);
  const Look still = look();
  EXPECT_EQ(rest.offset, still.offset);
  EXPECT_EQ(rest.color, still.color);
  EXPECT_EQ(rest.width, still.width);
}

// Offline videos whose ad provider is still starting up.
class StartingVideoOffers : public OfflineVideoOffersManager {
 public:
  bool up = false;
  bool IsAdProviderInitialized() override { return up; }
};

// Before the ad provider is up nothing is marked; the first loaded ad brings the marks.
TEST_F(OfflineFreeVideosTest, TheLobbysAdButtonsWaitForTheAdProvider) {
  auto starting = New<StartingVideoOffers>();
  LobbyScreen* lobby = ReopenLobbyWith(starting);
  ASSERT_NE(lobby, nullptr);
  AdButtons b = AdButtons::Of(*lobby);
  ASSERT_TRUE(b.giftMark && b.wheelMark);
  Frames(30);
  EXPECT_FALSE(b.giftMark->ActiveSelf());
  EXPECT_FALSE(b.wheelMark->ActiveSelf());
  starting->up = true;
  starting->OnAdLoaded.Fire();
  EXPECT_TRUE(b.giftMark->ActiveInHierarchy());
  EXPECT_TRUE(b.wheelMark->ActiveInHierarchy());
}

// The ad quest and the lucky wheel answer through the lobby's ad buttons, by mouse and by keys:
// each opens its screen while it is there, and says in a ticker why not once it is gone (the
// quest without its configuration, the wheel without its prizes).
TEST_F(OfflineFreeVideosTest, TheAdQuestAndTheWheelOpenOrSayWhyNotByMouseAndKeys) {
  LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_TRUE(lobby);
  auto* element = lobby->GameObject()->GetComponent<AdLobbyButtonsElement>();
  ASSERT_TRUE(element);
  for (const char* m : {"OnQuestClick", "OnFortuneWheelClick"})
    EXPECT_TRUE(element->Type().FindMethod(m)) << m;
  AdButtons b = AdButtons::Of(*lobby);
  ASSERT_TRUE(b.quest && b.wheel);
  auto back = [&] {
    ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != lobby && Ui().IsInputEnabled(); }));
    Escape();
    ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() == lobby && lobby->Shown(); }));
  };
  auto byKeys = [&](SceneObject* target) {
    Ui().InputModule()->SetSelected(target);
    // After the mouse the first Return only shows the ring on the choice.
    if (!UiFocusLook::Shown()) Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  };
  Frames(30);
  for (bool keys : {false, true}) {
    SCOPED_TRACE(keys ? "keys" : "mouse");
    auto press = [&](SceneObject* o) { keys ? byKeys(o) : Click(o); };
    press(b.quest);
    EXPECT_TRUE(Until([&] { return Ui().GetScreen<AdQuestScreen>() != nullptr; }));
    back();
    press(b.wheel);
    EXPECT_TRUE(Until([&] { return Ui().GetScreen<FortuneWheelScreen>() != nullptr; }));
    back();
  }
  auto settings = DependencyInjector::Resolve<Settings>();
  auto quest = settings->Config()->GetThriftData()->VideoOfferConfig()->TypeConfigs()->Get(
      wire::VideoOfferType::ADVERTISING_QUEST, nullptr);
  auto questConfig = quest->QuestConfig();
  quest->SetQuestConfig(nullptr);
  auto wheel = settings->Config()->FortuneWheelConfig();
  auto prizes = wheel->PrizesForPremium();
  wheel->SetPrizesForPremium(nullptr);
  // The tickers asked for, as the tickers' log names them.
  std::vector<std::string> tickers;
  const int observer = LogSink::AddObserver([&](LogLevel, std::string_view line) {
    constexpr std::string_view kAsked = "Ticker asked: ";
    if (const size_t at = line.find(kAsked); at != std::string_view::npos)
      tickers.emplace_back(line.substr(at + kAsked.size()));
  });
  auto asked = [&](const char* key) {
    const bool found = std::find(tickers.begin(), tickers.end(), Localize(key)) != tickers.end();
    tickers.clear();
    return found;
  };
  for (bool keys : {false, true}) {
    SCOPED_TRACE(keys ? "keys" : "mouse");
    auto press = [&](SceneObject* o) { keys ? byKeys(o) : Click(o); };
    press(b.quest);
    Frames(2);
    EXPECT_FALSE(Ui().GetScreen<AdQuestScreen>());
    EXPECT_TRUE(asked("labelShopFreeNon"));
    press(b.wheel);
    Frames(2);
    EXPECT_FALSE(Ui().GetScreen<FortuneWheelScreen>());
    EXPECT_TRUE(asked("fortuneWheelUnavailable"));
  }
  LogSink::RemoveObserver(observer);
  quest->SetQuestConfig(questConfig);
  wheel->SetPrizesForPremium(prizes);
}

}  // namespace
