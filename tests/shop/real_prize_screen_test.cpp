// A real prize as the lobby announces it: one a visit, in the profile's order, each once; Later
// (by mouse) closes it and the lobby goes on; the claim button (by key) says that the support
// desk cannot be reached without a deployment naming its page.
#include "shop/offers/real_prize_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/Profile.h"
#include "wire/RealPrize.h"
#include "wire/RealPrizeInfo.h"

namespace {

class RealPrizeTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  void Win(std::initializer_list<int32_t> ids) {
    auto list = New<List<Ptr<wire::RealPrizeInfo>>>();
    for (int32_t id : ids) {
      auto prize = New<wire::RealPrizeInfo>();
      prize->SetId(id);
      prize->SetRealPrize(wire::RealPrize::PRIZE_1);
      list->Add(prize);
    }
    Player().Thrift()->SetRealPrizes(list);
  }
  RealPrizeScreen* Shown() {
    RealPrizeScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<RealPrizeScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  static bool Ticked(const std::string& message) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
};

TEST_F(RealPrizeTest, EachPrizeIsAnnouncedOnceInOrderAndTheLobbyGoesOnWhenItCloses) {
  Win({7, 9});
  Player().CrossSessionData->AddToRealPrizePopupShown(7);
  int closed = 0;
  Callback<> onClosed{{Keep{DependencyInjector::Resolve<UIManager>()}, [&closed] { ++closed; }}};
  ASSERT_TRUE(RealPrizeScreen::ShowNext(Player(), onClosed));
  RealPrizeScreen* screen = Shown();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Player().CrossSessionData->RealPrizePopupShown(), (std::vector<int32_t>{7, 9}));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_real_prize.png");
  EXPECT_EQ(closed, 0);
  Click(screen->GameObject()->Find("Dialog/Negative"));
  ASSERT_TRUE(Until([&] { return closed == 1; }));
  EXPECT_EQ(Ui().GetScreen<RealPrizeScreen>(), nullptr);
  // Both were announced: nothing opens, and the caller goes on by itself.
  EXPECT_FALSE(RealPrizeScreen::ShowNext(Player(), {}));
  Frames(5);
  EXPECT_EQ(Ui().GetScreen<RealPrizeScreen>(), nullptr);
}

TEST_F(RealPrizeTest, ClaimingWithoutASupportPageSaysSoAndKeepsTheScreen) {
  Win({3});
  ASSERT_TRUE(RealPrizeScreen::ShowNext(Player(), {}));
  ASSERT_NE(Shown(), nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);  // lands on the claim button
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);  // presses it
  EXPECT_TRUE(Until([] { return Ticked(Localize("labelRealPrizeNoSupportPage")); }));
  // The ticker shows the whole message, not a cut one.
  Ticker* ticker = nullptr;
  ASSERT_TRUE(Until([&] {
    ticker = Ui().Root()->GetComponentInChildren<Ticker>();
    return ticker && ticker->messageLabel &&
           ticker->messageLabel->Text() == Localize("labelRealPrizeNoSupportPage");
  }));
  Frames(2);
  EXPECT_FALSE(ticker->messageLabel->Mesh().truncated) << ticker->messageLabel->Text();
  EXPECT_NE(Ui().GetScreen<RealPrizeScreen>(), nullptr);
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<RealPrizeScreen>(); }));
}

}  // namespace
