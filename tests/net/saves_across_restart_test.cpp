// What the game saves must carry it across a restart, played against the test game server: the
// dealer's prices that came with the saved configuration version, from this game's saves and
// from an older game's that held no prices, and saves that go only into the data folder this
// copy of the game holds, never into one put in its place while it runs, of which the player is
// told.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/garage/rename_car_screen.h"
#include "core/settings/player_prefs.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "platform/atomic_file.h"
#include "platform/instance_lock.h"
#include "platform/preference_store.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_name.h"
#include "ui/text/localization.h"
#include "wire/SettingsData.h"
#include "wire/codec.h"

namespace fs = std::filesystem;

namespace {

class SavesAcrossRestartTest : public net::testing::OnlineScreensTest {
 protected:
  // A new player with the free first car, logged in and idle in the lobby.
  void RegisterWithACar() {
    Register();
    ASSERT_TRUE(TakeFirstCar());
    ASSERT_TRUE(Await([&] { return !Client()->Active(); }));
  }
  bool DealerShown() {
    auto* s = Ui().GetScreen<CarShopScreen>();
    return s && s->Shown() && Ui().ActiveScreen() == s && !s->IsLoadingCar() && s->SelectedCar() &&
           Ui().IsInputEnabled() && !Ui().IsLoadingShown() && !Client()->Active();
  }
  // The dealer, with the second of the new players' cars (of the player's licence) selected.
  CarShopScreen* DealerOnSecondCar() {
    Ui().LoadScene(SceneName::Shop);
    if (!Await([&] { return DealerShown(); })) return nullptr;
    auto* dealer = Ui().GetScreen<CarShopScreen>();
    if (dealer->SelectedCar()->Car()->Id() != 2) {
      for (CarTileShop* tile : dealer->tileList->ShownTiles())
        if (tile->Entry()->Car()->Id() == 2) {
          dealer->tileList->snapList->SnapCenter(tile->Rect(), SnapList::SelectType::SnapImmediate);
          Frames(2);
          Press(tile->GameObject());
          break;
        }
      Await([&] { return DealerShown() && dealer->SelectedCar()->Car()->Id() == 2; });
    }
    return dealer;
  }
};

TEST_F(SavesAcrossRestartTest, TheDealerSellsAtItsPriceAfterARestartWhateverGameMadeTheSaves) {
  for (bool olderSaves : {false, true}) {
    SCOPED_TRACE(olderSaves ? "saves of an older game, without the prices" : "this game's saves");
    RegisterWithACar();
    const int64_t id = Saves()->Profile()->Id();
    Quit();
    if (olderSaves) {
      const fs::path file = Settings::Loader().SettingsFile();
      std::optional<std::string> bytes = platform::ReadWholeFile(file);
      ASSERT_TRUE(bytes);
      auto data = wire::Decode<wire::SettingsData>(
          {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()});
      ASSERT_TRUE(data && data->HasCarPriceList());
      data->UnsetField("carPriceList");
      data->UnsetField("carCustomizationAssets");
      wire::Bytes older = wire::Encode(*data);
      platform::WriteFileAtomically(file, std::string(older.begin(), older.end()));
    }

    Launch(true);
    ASSERT_TRUE(Await([&] {
      return Saves()->Profile() && Client()->IsSessionValid(id) && !Client()->Active() &&
             Saves()->UsersOnline != 0 && !Ui().IsLoadingShown();
    }));
    CarShopScreen* dealer = DealerOnSecondCar();
    ASSERT_NE(dealer, nullptr);
    ASSERT_EQ(dealer->SelectedCar()->Car()->Id(), 2);
    SceneObject* buy = dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits");
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->ActiveInHierarchy());
    auto* control = buy->GetComponent<UiSelectable>();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->Interactable());
    // Bought at the dealer's price.
    const int funds = Player()["funds"].get<int>();
    // The car is named first; it keeps its model's name.
    ASSERT_TRUE(BuyAndNameCar(buy));
    EXPECT_EQ(Player()["funds"].get<int>(), funds - 500);
    Quit();
  }
}

TEST_F(SavesAcrossRestartTest, ADataFolderReplacedWhileTheGameRunsGetsNoneOfItsSaves) {
  Register();
  const fs::path data = root_ / "data";
  auto held = platform::InstanceLock::TryAcquire(data);
  ASSERT_TRUE(held);
  ASSERT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
  const fs::path settingsFile = Settings::Loader().SettingsFile();
  ASSERT_TRUE(fs::exists(settingsFile));
  const auto savedBefore = fs::last_write_time(settingsFile);

  // The folder is moved away and an empty one takes its path; a second copy may lock that one.
  fs::rename(data, root_ / "moved");
  fs::create_directories(data / "cache");
  auto second = platform::InstanceLock::TryAcquire(data);
  ASSERT_TRUE(second);

  Saves()->Persist();
  PlayerPrefs::Store().SetString("left-by-the-first-copy", "yes");
  PlayerPrefs::Save();
  EXPECT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
  for (const auto& entry : fs::recursive_directory_iterator(data))
    if (entry.is_regular_file() && entry.path().filename() != "instance.lock")
      ADD_FAILURE() << entry.path() << " was written into the folder that took the path";
  // The held folder keeps what it had.
  EXPECT_EQ(fs::last_write_time(root_ / "moved" / settingsFile.filename()), savedBefore);
  // The player is told once that nothing is saved any more, not at every save.
  EXPECT_EQ(ReadAndCloseAlert(), Localize("errorDataFolderReplaced"));
  Saves()->Persist();
  EXPECT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
  Frames(30);
  EXPECT_EQ(ShownAlert(), nullptr);

  // Once the held folder is back at its path, saves go there again.
  second.reset();
  fs::remove_all(data);
  fs::rename(root_ / "moved", data);
  Saves()->Persist();
  EXPECT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
  EXPECT_NE(fs::last_write_time(settingsFile), savedBefore);
}

// A game closed while a scene load is on its way leaves nothing of itself to the next start:
// the load that finishes into the closed game opens no screen over the next start's privacy
// policy, whose accept then takes the press.
TEST_F(SavesAcrossRestartTest, AGameClosedDuringASceneLoadLeavesNoScreenOverTheNextStart) {
  RegisterWithACar();
  ASSERT_FALSE(HasFatalFailure());
  Ui().LoadScene(SceneName::Garage);
  ASSERT_TRUE(Await([&] { return Ui().WaitingForSceneLoad(); }, 5));
  Quit();
  Launch();
  PrivacyPolicyScreen* policy = nullptr;
  ASSERT_TRUE(Await([&] {
    policy = Ui().GetScreen<PrivacyPolicyScreen>();
    return policy && policy->Shown() && Ui().IsInputEnabled();
  }));
  Frames(120);
  Press(policy->GameObject()->Find("Panel/Btn-Accept"));
  auto login = DependencyInjector::Resolve<LoginManager>();
  EXPECT_TRUE(Await([&] { return login->IsPlayerCreated(); })) << "the accept press did not take";
}

}  // namespace
