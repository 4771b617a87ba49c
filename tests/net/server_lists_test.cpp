// Lists of the test game server longer than any player needs, met through the real screens: the
// shop builds tiles for no more goods of a tab than its bound, the mailbox builds views for the
// mails a player scrolls or keys to, and the save keeps no more mails than its bound while the
// next start still brings every mail from the server.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "automation/wait_conditions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "lobby/lobby_requests_manager.h"
#include "lobby/top_panel.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "player/saved_mails.h"
#include "player/settings_loader.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/views/purchase_good_view.h"
#include "social/mail/internal_mail_notif_button.h"
#include "social/mail/internal_mailbox_screen.h"
#include "social/mail/mail_view.h"
#include "social/mail/mails_creator.h"
#include "wire/InternalMail.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Profile.h"
#include "wire/ProfileData.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/SettingsData.h"
#include "wire/codec.h"

namespace {

class ServerListsTest : public net::testing::OnlineScreensTest {
 protected:
  // The shop opened from the lobby's top panel, past what the VIP bar shows first.
  ShopScrollMainScreen* OpenShop() {
    SceneObject* button = FindActiveObject("TopPanel/MainPanel/Panel-BG/Button-PremiumShop");
    if (!button) return nullptr;
    Press(button);
    ShopScrollMainScreen* shop = nullptr;
    Await(
        [&] {
          shop = Ui().GetScreen<ShopScrollMainScreen>();
          if (shop && shop->Shown() && Ui().ActiveScreen() == shop && shop->IsReady() &&
              Ui().IsInputEnabled())
            return true;
          ScreenController* top = Ui().ActiveScreen();
          if (top && top->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown() &&
              !dynamic_cast<ShopScrollMainScreen*>(top)) {
            Frames(15);
            Escape();
          }
          return false;
        },
        120);
    return shop;
  }
  // The mails of the active profile in the settings file as it was last written.
  size_t MailsInTheSave() {
    Settings::Loader().Drain(std::chrono::seconds(10));
    const std::filesystem::path file = Settings::Loader().SettingsFile();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto data = wire::Decode<wire::SettingsData>(wire::Bytes(bytes.begin(), bytes.end()));
    for (const auto& profile : *data->Profiles())
      if (profile->Id() == data->ActiveProfileId())
        return profile->Profile()->Mails() ? profile->Profile()->Mails()->size() : 0;
    return 0;
  }
};

TEST_F(ServerListsTest, AShopTabOfThousandsOfGoodsBuildsTilesForItsBoundOnly) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  server_->Control("amount goods 3000");
  // The lobby sync brings the catalogue.
  bool synced = false;
  auto owner = New<Object>();
  DependencyInjector::Resolve<LobbyRequestsManager>()->LobbySync(
      {{Keep{owner}, [&](Ptr<wire::LobbySyncResponse>) { synced = true; }}}, {});
  ASSERT_TRUE(Await([&] { return synced && !Client()->Active(); }, 120));
  ASSERT_GE(DependencyInjector::Resolve<ShopScrollManager>()->PurchaseGoods->Goods()->size(),
            3000u);
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  size_t tiles = 0;
  bool pack = false;
  for (PurchaseGoodView* view :
       shop->GameObject()->GetComponentsInChildren<PurchaseGoodView>(true)) {
    ++tiles;
    pack |= view->Good() && view->Good()->Id() == "online_cash_pack";
  }
  EXPECT_TRUE(pack) << "the tab's first goods have their tiles";
  EXPECT_LE(tiles, static_cast<size_t>(ShopScrollMainScreen::MaxTilesOfATab));
  EXPECT_GE(tiles, static_cast<size_t>(ShopScrollMainScreen::MaxTilesOfATab));
}

TEST_F(ServerListsTest, TheSaveKeepsTheNewestMailsUpToItsBoundAndTheNextStartBringsThemAll) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t id = Saves()->Profile()->Id();
  server_->Control(fmt::format("mail {} 10 3000", id));
  ASSERT_TRUE(SyncNow(120));
  ASSERT_EQ(Saves()->Profile()->Thrift()->Mails()->size(), 3000u);
  Saves()->Persist();
  EXPECT_EQ(MailsInTheSave(), static_cast<size_t>(SavedMails::Max));

  // The next start of the same install: its sync brings every mail again.
  Quit();
  Launch(true);
  ASSERT_TRUE(Await(
      [&] {
        return Saves()->Profile() && Saves()->Profile()->Thrift()->Mails() &&
               Saves()->Profile()->Thrift()->Mails()->size() == 3000u && !Client()->Active();
      },
      120));
}

TEST_F(ServerListsTest, TheMailboxBuildsViewsForTheMailsThePlayerScrollsOrKeysTo) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  server_->Control(fmt::format("mail {} 10 3000", Saves()->Profile()->Id()));
  ASSERT_TRUE(SyncNow(120));
  LobbyOnTop();
  TopPanel* panel = Ui().GetTopPanel<TopPanel>();
  ASSERT_TRUE(panel && panel->mailButton);
  panel->UpdatePanel(Ui().GetScreen<LobbyScreen>());
  ASSERT_TRUE(Await([&] { return panel->mailButton->GameObject()->ActiveInHierarchy(); }));
  Press(panel->mailButton->GameObject());
  InternalMailboxScreen* screen = nullptr;
  ASSERT_TRUE(Await([&] {
    screen = Ui().GetScreen<InternalMailboxScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled() && !Client()->Active();
  }));
  const size_t page = MailsCreator::MailViewsAPage;
  ASSERT_EQ(screen->MailViews().size(), page);
  EXPECT_EQ(screen->SelectedMail(), screen->MailViews().front().get())
      << "the newest mail is the one being read";

  // Keys alone: Down from the top bar reaches the list, and each next Down the mail below, which
  // is kept in the list's view; the next pages come as the keys near their end.
  auto selected = [&]() -> size_t {
    SceneObject* at = Ui().InputModule()->Selected();
    const auto& views = screen->MailViews();
    for (size_t i = 0; i < views.size(); ++i)
      if (views[i] && views[i]->GameObject() == at) return i;
    return views.size();
  };
  for (int i = 0; i < 4 && selected() == screen->MailViews().size(); ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
  }
  ASSERT_LT(selected(), 2u) << "the keys reach the first mails of the list";
  SceneObject* list = screen->mailsCreator->mailParent->Parent();
  const ui::Rect shown = list->GetComponent<UiRect>()->WorldRect();
  const size_t presses = 2 * page + 5;
  for (size_t i = 0; i < presses; ++i) {
    const size_t from = selected();
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
    ASSERT_EQ(selected(), from + 1) << "after " << i + 1 << " presses";
    const ui::Rect row = Ui().InputModule()->Selected()->GetComponent<UiRect>()->WorldRect();
    ASSERT_GE(row.y0, shown.y0 - 0.5f) << "after " << i + 1 << " presses";
    ASSERT_LE(row.y1, shown.y1 + 0.5f) << "after " << i + 1 << " presses";
  }
  EXPECT_GT(screen->MailViews().size(), presses);
  EXPECT_LE(screen->MailViews().size(), presses + 2 * page) << "only the pages the keys neared";
}

}  // namespace
