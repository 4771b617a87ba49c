// Screens played by mouse against the test game server: a fresh install pointed at the server,
// its registration through the privacy policy, waits counted in the game's own time while no
// request is out (so that they hold however loaded the machine is), and the tear-down that
// leaves no deployment or scene state for the next test.
#pragma once

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "../ui/ui_test_fixture.h"
#include "cars/car_purchase_manager.h"
#include "cars/garage/rename_car_screen.h"
#include "core/application_event_dispatcher.h"
#include "core/device/server_utils.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "game_time_wait.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "net/test_server.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/scene_name.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/CarCustomBuild.h"
#include "wire/Config.h"
#include "wire/NetworkConfig.h"
#include "wire/PriceCurrency.h"
#include "wire/PurchaseCarResponse.h"

namespace net::testing {

class OnlineScreensTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    server_ = std::make_unique<TestServer>(TestServer::Options{.records = true});
    // Every new player has played the tutorials, as in the offline tests.
    server_->Control("tutorials_played on");
  }
  void TearDown() override {
    Quit();
    server_.reset();
    // The deployment names the server just stopped: later tests must not find it set.
    platform::SetCurrentDeployment(std::nullopt);
    UiScreensTest::TearDown();
  }

  // The engine's install screen from the garage's categories, settled; null when it never came.
  UpgradesScreenController* OpenEngine() {
    UpgradeCategoriesScreen::LoadInGarage();
    UpgradeCategoriesScreen* categories = nullptr;
    if (!Await([&] {
          categories = Ui().GetScreen<UpgradeCategoriesScreen>();
          return categories && categories->Shown() && Ui().IsInputEnabled() &&
                 !Ui().IsLoadingShown();
        }))
      return nullptr;
    Press(categories->GameObject()->Find("Categories/ENGINE"));
    UpgradesScreenController* screen = nullptr;
    Await([&] {
      screen = Ui().GetScreen<UpgradesScreenController>();
      return screen && screen->Shown() && Ui().ActiveScreen() == screen && !screen->Busy() &&
             Ui().IsInputEnabled();
    });
    return screen;
  }

  // A new install: an empty data folder, the server's deployment, the first scene. With
  // `keepData`, the next start of the same install.
  void Launch(bool keepData = false) {
    namespace fs = std::filesystem;
    if (!keepData) fs::remove_all(root_ / "data");
    fs::create_directories(root_ / "data/cache");
    platform::SetCurrentFolders({root_ / "data", root_ / "data/cache"});
    platform::SetCurrentDeployment(platform::Deployment::Load(server_->DeploymentFile()));
    ServerUtils::InitServerHost();
    runtime_.LoadScene("First");
    Frame();
    Ui();
    // Until the first sync brings the server's own, requests wait two seconds for an answer.
    auto network = New<wire::NetworkConfig>();
    network->SetConnectionTimeoutInSeconds(2);
    network->SetReadTimeoutInSeconds(2);
    network->SetWriteTimeoutInSeconds(2);
    network->SetKeepAliveInSeconds(50);
    Saves()->Config()->GetThriftData()->SetNetwork(network);
  }
  // A new install, registered through the privacy policy, past its lobby sync and idle in the
  // lobby once its popups are done. Its player owns no car until `TakeFirstCar`: started again
  // without one, the game offers the first car instead of the lobby.
  void Register() {
    Launch();
    PrivacyPolicyScreen* policy = nullptr;
    ASSERT_TRUE(Await([&] {
      policy = Ui().GetScreen<PrivacyPolicyScreen>();
      return policy && policy->Shown() && Ui().IsInputEnabled();
    }));
    Press(policy->GameObject()->Find("Panel/Btn-Accept"));
    auto login = DependencyInjector::Resolve<LoginManager>();
    ASSERT_TRUE(Await([&] {
      return login->IsPlayerCreated() && Saves()->UsersOnline != 0 && !Client()->Active();
    }));
    ASSERT_TRUE(Await([&] { return !Ui().IsLoadingShown() && Ui().IsInputEnabled(); }));
    Ui().LoadScene(SceneName::Lobby);
    int idle = 0;
    ASSERT_TRUE(Await([&] {
      const bool still = Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown() &&
                         Ui().IsInputEnabled() && !Client()->Active();
      idle = still ? idle + 1 : 0;
      return idle >= 60;
    }));
  }
  // The new player's popups closed, the rewards by their button and the rest by the back key,
  // until the lobby is on top and idle.
  void LobbyOnTop() {
    int idle = 0;
    Await([&] {
      ScreenController* top = Ui().ActiveScreen();
      SceneObject* press = nullptr;
      if (auto* popup = dynamic_cast<MultiRewardPopupScreen*>(top))
        press = popup->_claimRewardsButton.get();
      if (press) {
        idle = 0;
        if (top->Shown() && Ui().IsInputEnabled()) Press(press);
        return false;
      }
      if (top && !dynamic_cast<LobbyScreen*>(top)) {
        idle = 0;
        if (top->Shown() && Ui().IsInputEnabled()) {
          Frames(15);
          Escape();
        }
        return false;
      }
      const bool still = dynamic_cast<LobbyScreen*>(top) && Ui().IsInputEnabled() &&
                         !Client()->Active() && !Ui().IsLoadingShown();
      idle = still ? idle + 1 : 0;
      return idle >= 30;
    });
  }
  // The game closed: its saves written, its screens and services gone.
  void Quit() {
    Settings::Loader().Drain(std::chrono::seconds(5));
    // The routines of the closing game go with it: the component that runs them outlives the
    // injector's cache, and a scene load still on its way would finish into the next start,
    // loading its scene and opening its screen over that start's own.
    if (DependencyInjector::Has<ApplicationEventDispatcher>())
      DependencyInjector::Resolve<ApplicationEventDispatcher>()->StopAllCoroutines();
    if (ui_) ui_->ClearOnlyForTests();
    ui_ = nullptr;
    runtime_.Frame();
    // The scene goes before the services its objects use, as the game's own close lets its
    // world go: a race still driving steps no car on a freed simulator in a later frame.
    runtime_.NewScene("Closed");
    runtime_.Frame();
    DependencyInjector::ClearCache();
    UIManager::SetPreventBlockInput(false);
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
  Ptr<Settings> Saves() { return DependencyInjector::Resolve<Settings>(); }
  Ptr<::Client> Client() { return DependencyInjector::Resolve<::Client>(); }

  // Frames until `done` holds, for at most `seconds` of the game's own time (see
  // AwaitInGameTime).
  bool Await(const std::function<bool()>& done, double seconds = 30) {
    return AwaitInGameTime(done, seconds, [this] { Frame(); }, [this] { return Asking(); });
  }
  // Frames for `real` of real time: what the server does on its own clock (a rival's turn or
  // place in a queue running out) takes as long however fast the game frames.
  void FramesFor(std::chrono::milliseconds real) {
    const auto until = std::chrono::steady_clock::now() + real;
    while (std::chrono::steady_clock::now() < until) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Whether the client has a request out to the server.
  bool Asking() { return Client()->Active(); }
  // A player sync asked for now: the player's state as the server holds it, with the rewards'
  // configurations the server sends now. Whether it came back answered within `seconds`.
  bool SyncNow(double seconds = 30) {
    bool done = false, failed = false;
    auto owner = New<Object>();
    DependencyInjector::Resolve<PlayerManager>()->Sync(
        {{Keep{owner}, [&] { done = true; }}}, {{Keep{owner}, [&](Failure) { failed = true; }}});
    Await([&] { return done || failed; }, seconds);
    return done;
  }
  // The first car of the catalogue (or another of the new players' choice) bought, free, as
  // every new player takes one; whether the server sold it.
  bool TakeFirstCar(int carId = 1) {
    auto owner = New<Object>();
    bool owns = false;
    DependencyInjector::Resolve<CarPurchaseManager>()->PurchaseCar(
        Saves()->Cars()->Item(carId), nullptr, "", wire::PriceCurrency::Soft,
        {{Keep{owner}, [&](Ptr<wire::PurchaseCarResponse>) { owns = true; }}},
        Client::FailureHandler{{Keep{owner}, [](Failure) { return false; }}});
    return Await([&] { return owns; });
  }
  // A press within 0.2 s of the last release is taken for a double tap and dropped.
  void Press(SceneObject* o) {
    Frames(15);
    Click(o);
  }
  // The alert that is up and done fading in, or null.
  Alert* ShownAlert() {
    Alert* alert = Ui().GetAlert();
    return alert && alert->Shown() && !alert->Fading() && !Ui().IsLoadingShown() ? alert : nullptr;
  }
  // Reads the alert that comes and closes it by its button; empty when none comes.
  std::string ReadAndCloseAlert() {
    Alert* alert = nullptr;
    Await([&] {
      alert = ShownAlert();
      return alert && Ui().IsInputEnabled();
    });
    if (!alert) return {};
    std::string text = alert->message->Text();
    Press(alert->positiveButton.get());
    return text;
  }
  // How many requests of an operation the server has seen.
  int Sent(int op) {
    const nlohmann::json stats = server_->Control("stats");
    int copies = 0;
    for (const auto& request : stats["requests"]) copies += request["op"] == op ? 1 : 0;
    return copies;
  }
  // The player's record as the server holds it.
  nlohmann::json Player() {
    return server_->Control("player " + std::to_string(Saves()->Profile()->Id()));
  }
  // Presses a dealer's buy button and keeps the name the naming screen offers: whether the
  // server then holds one car more.
  bool BuyAndNameCar(SceneObject* buy) {
    const int cars = Player()["cars"].get<int>();
    Press(buy);
    RenameCarScreen* naming = nullptr;
    if (!Await([&] {
          naming = Ui().GetScreen<RenameCarScreen>();
          return naming && naming->Shown() && Ui().IsInputEnabled();
        }))
      return false;
    Press(naming->_confirm->GameObject());
    return Await([&] { return Player()["cars"].get<int>() == cars + 1; });
  }

  std::unique_ptr<TestServer> server_;
};

}  // namespace net::testing
