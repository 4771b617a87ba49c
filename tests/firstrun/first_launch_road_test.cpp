// A new player's first launch against the test game server on loopback, driven through the
// real input path: the privacy policy, the registration, the message before the tutorial
// race, the first car and the lobby; a second launch arrives in the lobby as the same
// player; a launch while the server is down shows the network alert, whose "try again" logs
// in once the server is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../net/game_time_wait.h"
#include "../net/test_server.h"
#include "../ui/ui_test_fixture.h"
#include "car_scene/racing_car.h"
#include "cars/car_info_view.h"
#include "cars/car_information.h"
#include "cars/tiles/car_tiles.h"
#include "cars/widgets/car_icon_loading.h"
#include "core/device/server_utils.h"
#include "engine/runtime/format.h"
#include "engine/runtime/log_sink.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/vehicle.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/first_cars.h"
#include "firstrun/informing_screen.h"
#include "firstrun/login_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "net/client.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "platform/http_client.h"
#include "platform/services/activity.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/drag_race_environment.h"
#include "render/graphics_controller.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "tutorial/race_tutorial.h"
#include "tutorial/tutorial_message_screen.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/screen_helpers.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarShopStats.h"
#include "wire/Career.h"

namespace fs = std::filesystem;

namespace {

// Keeps the onboarding funnel's steps with their parameters.
class FunnelRecorder : public IAnalyticsLogger {
 public:
  std::vector<nlohmann::json> steps;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == OnboardingFunnelAnalytics::EventName) steps.push_back(attributes);
  }
  const nlohmann::json* Find(const std::string& step) const {
    for (const nlohmann::json& s : steps)
      if (s.value(OnboardingFunnelAnalytics::FieldName, "") == step) return &s;
    return nullptr;
  }
};

class FirstLaunchRoadTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    fs::create_directories(root_ / "data/cache");
    fs::create_directories(root_ / "server");
    platform::SetCurrentFolders({root_ / "data", root_ / "data/cache"});
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    StartServer(0);
    Launch();
  }
  void TearDown() override {
    Quit();
    server_.reset();
    // The deployment names the server just stopped: later tests must not find it set.
    platform::SetCurrentDeployment(std::nullopt);
    UiScreensTest::TearDown();
  }

  void StartServer(int port) {
    server_ = std::make_unique<TestServer>(TestServer::Options{.records = true,
                                                               .state = root_ / "server/state.json",
                                                               .key = root_ / "server/key.pem",
                                                               .port = port});
  }

  // What the game does at start with a deployment file: the server, then the first scene.
  void Launch() {
    platform::SetCurrentDeployment(platform::Deployment::Load(server_->DeploymentFile()));
    ServerUtils::InitServerHost();
    runtime_.LoadScene("First");
    Frame();
    Ui();
  }
  // What the game leaves behind at quit: the saves written, every service and screen gone.
  void Quit() {
    Settings::Loader().Drain(std::chrono::seconds(5));
    if (ui_) ui_->ClearOnlyForTests();
    ui_ = nullptr;
    runtime_.Frame();
    DependencyInjector::ClearCache();
    UIManager::SetPreventBlockInput(false);
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }

  // Frames until `done` holds, for at most `seconds` of the game's own time while no request
  // is out to the server (see AwaitInGameTime). Before the game has made its client, nothing
  // is asked.
  bool Await(const std::function<bool()>& done, double seconds = 20) {
    return net::testing::AwaitInGameTime(
        done, seconds, [this] { Frame(); },
        [] {
          return DependencyInjector::Has<::Client>() &&
                 DependencyInjector::Resolve<::Client>()->Active();
        });
  }
  template <class T>
  T* AwaitShown() {
    T* screen = nullptr;
    bool ok = Await([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    });
    return ok ? screen : nullptr;
  }
  SceneObject* Child(ScreenController* screen, const std::string& path) {
    SceneObject* o = screen ? screen->GameObject()->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  Ptr<Settings> Saves() { return DependencyInjector::Resolve<Settings>(); }
  // A press within 0.2 s of the last release is taken for a double tap and dropped; a player
  // is never that quick between two screens' buttons.
  void Press(SceneObject* o) {
    Frames(15);
    Click(o);
  }

  std::unique_ptr<TestServer> server_;
};

TEST_F(FirstLaunchRoadTest, NewPlayerReachesTheLobbyWithAFirstCarAndComesBackAsThemselves) {
  // Until the server goes away, the road logs no warning but the desktop's missing mobile SDK
  // (its initializer's and the start-up's) and the language that tests before this one in the
  // process may have left stored.
  std::mutex warningsLock;
  std::vector<std::string> warnings;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level < LogLevel::Warning || line.starts_with("FirebaseInitializer.") ||
        line.starts_with("FirstSceneInitializer.OnFirebaseChecked") ||
        line.starts_with("Options.GetLanguage"))
      return;
    std::lock_guard lock(warningsLock);
    warnings.emplace_back(line);
  });
  auto* policy = AwaitShown<PrivacyPolicyScreen>();
  ASSERT_NE(policy, nullptr);
  EXPECT_FALSE(Saves()->Profile());
  // The policy's two links lead to the server's own pages.
  const auto& deployment = platform::CurrentDeployment();
  ASSERT_TRUE(deployment);
  for (const auto& [url, title] : {std::pair{deployment->termsUrl, "Terms of use"},
                                   std::pair{deployment->privacyUrl, "Privacy policy"}}) {
    ASSERT_TRUE(platform::IsOutsideAddress(url)) << url;
    platform::HttpResponse page = platform::SendHttp({.url = url});
    EXPECT_EQ(page.status, 200) << url;
    EXPECT_NE(page.body.find(std::string("<h1>") + title + "</h1>"), std::string::npos) << url;
  }
  // A new player cannot decline: back leaves the policy up.
  Escape();
  Frames(20);
  EXPECT_TRUE(policy->Shown());
  Press(Child(policy, "Panel/Btn-Accept"));

  // The message before the tutorial race, while the account is registered.
  auto* message = AwaitShown<InformingScreen>();
  ASSERT_NE(message, nullptr);
  auto* header = Child(message, "Popup/Label-Header")->GetComponent<UiText>();
  EXPECT_EQ(header->Text(), Localize("TutorialLoadingHeader_1"));
  // A message with one way on: no top bar with a back or a shop button over it.
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(Await([&] { return !bar->GameObject()->ActiveSelf(); }));
  auto login = DependencyInjector::Resolve<LoginManager>();
  ASSERT_TRUE(Await([&] { return login->IsPlayerCreated(); }));
  ASSERT_TRUE(Saves()->Profile());
  int64_t id = Saves()->Profile()->Id();
  Press(Child(message, "Popup/Button-Continue"));
  ASSERT_TRUE(Await([&] { return login->IsFirstTutorComplete(); }));
  ASSERT_TRUE(Await([&] { return !Ui().DoesScreenExist<InformingScreen>(); }));

  // The tutorial race, by keys: the throttle when asked, a shift when the needle is in the
  // green, the shift the message asks for, and so on to the finish.
  RaceTutorial* race = nullptr;
  ASSERT_TRUE(Await([&] {
    race = nullptr;
    if (Scene* scene = runtime_.ActiveScene()) {
      for (const auto& root : scene->Roots())
        if (root && !race) race = root->GetComponentInChildren<RaceTutorial>();
    }
    return race != nullptr;
  }));
  auto funnel = New<FunnelRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(funnel);
  auto* ask = AwaitShown<TutorialMessageScreen>();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->MessageId(), TutorialMessageScreen::RaceStart);
  EXPECT_FALSE(race->PhysicsEnabled);
  // The tutorial car lights the probes of its lane, as every race's car does.
  ASSERT_NE(race->Env(), nullptr);
  CarUnderglowLightProbesApplier* probes = race->Env()->carUnderglowLightProbesApplier.get();
  ASSERT_NE(probes, nullptr);
  EXPECT_FALSE(probes->playerIndexes.empty());
  // The scene greys behind the message, whose text is typed once it has.
  ScreenFade* fade = race->env ? race->env->ScreenFade.get() : nullptr;
  ASSERT_NE(fade, nullptr);
  ASSERT_TRUE(Await([&] { return fade->state() == ScreenFade::State::FadeWait; }));
  ASSERT_TRUE(Await([&] {
    return ask->writer->Text() ==
           Localize(std::string(TutorialMessageScreen::RaceStart) + "-message");
  }));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  ASSERT_TRUE(Await(
      [&] { return race->PhysicsEnabled && !Ui().DoesScreenExist<TutorialMessageScreen>(); }));
  ASSERT_TRUE(Await([&] { return fade->state() != ScreenFade::State::FadeWait; }));
  bool shiftAsked = false;
  for (int frame = 0; frame < 60 * 90 && !race->Finished(); ++frame) {
    if (auto* m = Ui().GetScreen<TutorialMessageScreen>(); m && m->Shown()) {
      EXPECT_EQ(m->MessageId(), TutorialMessageScreen::ShiftGears);
      EXPECT_LT(Runtime::Current()->TimeScale(), 0.5);
      // The band names the control before it takes the press.
      ASSERT_TRUE(Await([&] {
        return m->writer->Text() ==
               Localize(std::string(TutorialMessageScreen::ShiftGears) + "-message");
      }));
      shiftAsked = true;
      Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
      continue;
    }
    RacingCar* car = race->RaceCar.get();
    if (car && race->IsRaceStarted() &&
        car->Physics().EngineRpm() >= 0.92f * car->Physics().RevLimiter()) {
      Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
      continue;
    }
    Frame();
  }
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(race->Finished());
  EXPECT_TRUE(shiftAsked);
  // The finish reports how smoothly the race ran, with the device it ran on.
  // Each step of the race is told to the onboarding funnel on its way.
  for (const char* step :
       {"race_0_0_dialog_gas", "race_0_0_start", "race_0_0_dialog_switch", "race_0_0_tap_switch"})
    EXPECT_NE(funnel->Find(step), nullptr) << step;
  const nlohmann::json* finish = funnel->Find("race_0_0_finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_GT(finish->value("avg_fps", 0), 0);
  EXPECT_TRUE(finish->contains("slow_frame_pct"));
  EXPECT_TRUE(finish->contains("quality_level"));
  // Back to (nearly) full speed after the shift: the creeping slowdown barely shows.
  EXPECT_GT(Runtime::Current()->TimeScale(), 0.9);
  auto* unlocked = AwaitShown<InformingScreen>();
  ASSERT_NE(unlocked, nullptr);
  EXPECT_EQ(Child(unlocked, "Popup/Label-Header")->GetComponent<UiText>()->Text(),
            Localize("TutorialLoadingHeader_2"));
  EXPECT_TRUE(Await([&] { return !bar->GameObject()->ActiveSelf(); }));
  // Keys only from here to the car: the popup opens with its continue button chosen, though
  // the race's keys chose nothing. The sign-in was clicked, so the first Return shows the ring
  // there and the next one presses it.
  ASSERT_TRUE(Await([&] {
    CanvasInputModule* input = Ui().InputModule();
    return input && input->Selected() == Child(unlocked, "Popup/Button-Continue");
  })) << "the popup opened with nothing chosen";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), Child(unlocked, "Popup/Button-Continue"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);

  auto* choice = AwaitShown<FirstCarScreen>();
  ASSERT_NE(choice, nullptr);
  ASSERT_TRUE(Await([&] { return choice->FirstLoadDone() && choice->CurrentCar; }));
  const auto& tiles = choice->tileList->Tiles();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_TRUE(tiles[0]->IsSelected());
  // Each tile names its car's class and tier on its band.
  for (const auto& tile : tiles) {
    ASSERT_TRUE(tile->classIcon);
    EXPECT_NE(tile->classIcon->Picture().find("Main/Class_"), std::string::npos)
        << tile->classIcon->Picture();
  }
  // The first car stands on the podium and the input is back once its load is over.
  ASSERT_TRUE(Await([&] {
    return choice->CurrentCar == choice->firstCars->CustomBuildOrStockCars()[0]->Car &&
           !choice->IsLoadingCar() && Ui().IsInputEnabled();
  }));
  // The player looks at the second car and takes it. While it is placed, its name stands in
  // its place on the podium.
  Press(tiles[1]->GameObject());
  ASSERT_TRUE(choice->loadingIndicator);
  UiText* placing = choice->loadingIndicator->modelName.get();
  auto* plate = choice->loadingIndicator->GameObject()->GetComponent<CanvasGroup>();
  ASSERT_TRUE(placing && plate);
  ASSERT_TRUE(Await([&] {
    return placing->Text() == choice->firstCars->CustomBuildOrStockCars()[1]->Car->ModelName() &&
           plate->Alpha() > 0.9f && choice->loadingIndicator->GameObject()->ActiveInHierarchy();
  }));
  ASSERT_TRUE(Await(
      [&] { return choice->CurrentCar == choice->firstCars->CustomBuildOrStockCars()[1]->Car; }));
  EXPECT_TRUE(tiles[1]->IsSelected());
  EXPECT_FALSE(tiles[0]->IsSelected());
  // The selected tile's look tints its texts, never the car's picture.
  ASSERT_TRUE(tiles[1]->thumbnail && tiles[0]->thumbnail);
  EXPECT_EQ(tiles[1]->thumbnail->Color().rgba, tiles[0]->thumbnail->Color().rgba);
  EXPECT_EQ(choice->tileList->SelectedData(), choice->CurrentCar);
  int32_t chosen = choice->CurrentCar->Id();
  // Its facts are up once the garage shows it.
  auto* model = Child(choice, "Info/Label-Model")->GetComponent<UiText>();
  ASSERT_TRUE(Await([&] {
    return model->Text() == choice->CurrentCar->ShortModelName() && Ui().IsInputEnabled();
  }));
  // The server's catalogue names the engine and the time: no blank row, no zero time.
  EXPECT_EQ(Child(choice, "Info/Specs/Engine/Value")->GetComponent<UiText>()->Text(),
            choice->CurrentCar->Engine());
  EXPECT_FALSE(choice->CurrentCar->Engine().empty());
  // In metric units the time to 100 km/h that the car's physics runs, in imperial the
  // catalogue's 0-60 mph.
  EXPECT_EQ(
      Child(choice, "Info/Specs/Acceleration/Value")->GetComponent<UiText>()->Text(),
      Format("{0:0.00} {1}",
             CarInformation::AccelerationSeconds(
                 *choice->CurrentCar, choice->CurrentCar->CarShopStats()->Time60mphInMillis()),
             Localize("labelSEC")));
  EXPECT_GT(choice->CurrentCar->CarShopStats()->Time60mphInMillis(), 0);
  // It sends the car's physics details too: the drive is known.
  const std::string drive = Child(choice, "Info/Specs/Drive/Value")->GetComponent<UiText>()->Text();
  EXPECT_EQ(drive, CarInfoView::DriveTypeText(*choice->CurrentCar));
  EXPECT_NE(drive, CarInfoView::UnknownValue);
  Press(Child(choice, "Info/Button-ChooseCar"));

  ASSERT_NE(AwaitShown<LobbyScreen>(), nullptr);
  auto profile = Saves()->Profile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->Id(), id);
  ASSERT_TRUE(Await([&] { return profile->PlayerCars->CurrentCar() != nullptr; }));
  EXPECT_EQ(profile->PlayerCars->CurrentCar()->CarId(), chosen);
  // The lobby sync brought a new player's career: its tile offers the first race.
  ASSERT_TRUE(Await([&] { return profile->Career && profile->Career->StagesCount() > 0; }));
  EXPECT_EQ(profile->Career->CurrentStageNr(), 0);
  EXPECT_EQ(profile->Career->CurrentRaceNr(), 0);
  // The lobby lays out its event tiles over the frames after it shows: wait for the career's
  // to be built and named.
  EventTileCareer* careerTile = nullptr;
  UiText* tileName = nullptr;
  ASSERT_TRUE(Await([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    careerTile =
        lobby ? lobby->GameObject()->GetComponentInChildren<EventTileCareer>(true) : nullptr;
    SceneObject* label =
        careerTile ? careerTile->GameObject()->Find("BlackLineForTitle/Label-TileName") : nullptr;
    tileName = label ? label->GetComponent<UiText>() : nullptr;
    return tileName && !tileName->Text().empty();
  })) << "no named career tile in the lobby";
  EXPECT_EQ(tileName->Text(), Localize(std::string(wire::EnumName(careerTile->EventType))));
  EXPECT_NE(tileName->Text(), Localize("labelCareerTileFinished"));

  // Quit and start again: the same player, straight to the lobby.
  Quit();
  Launch();
  ASSERT_NE(AwaitShown<LobbyScreen>(), nullptr);
  EXPECT_FALSE(Ui().DoesScreenExist<PrivacyPolicyScreen>());
  ASSERT_TRUE(Saves()->Profile());
  EXPECT_EQ(Saves()->Profile()->Id(), id);
  EXPECT_EQ(Saves()->Profile()->PlayerCars->CurrentCar()->CarId(), chosen);
  auto stats = server_->Control("stats");
  int registrations = 0;
  for (const auto& r : stats["requests"])
    if (r["op"] == 0 && !r["request"].contains("userId")) ++registrations;
  EXPECT_EQ(registrations, 1);

  LogSink::RemoveObserver(observer);
  {
    std::lock_guard lock(warningsLock);
    EXPECT_TRUE(warnings.empty()) << warnings.size() << " warnings, the first: " << warnings[0];
  }

  // The server goes away: the next launch meets the network alert, and "try again" works
  // once the server is back on its port.
  int port = server_->Port();
  Quit();
  server_->Stop();
  // A server that is down is a network condition, not the game's fault: no client error goes
  // to analytics, and the failed connection is logged under its type's name as the code
  // writes it.
  std::vector<std::string> reported, failures;
  observer = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    std::lock_guard lock(warningsLock);
    if (line.find("Send Error to DS") != std::string_view::npos) reported.emplace_back(line);
    if (level == LogLevel::Exception) failures.emplace_back(line);
  });
  Launch();
  Alert* alert = nullptr;
  ASSERT_TRUE(Await([&] {
    alert = Ui().GetAlert();
    // The alert fades in once the start overlay has gone.
    return alert && alert->Shown() && !alert->Fading() && !Ui().IsLoadingShown();
  }));
  EXPECT_EQ(alert->message->Text(), Localize("networkError"));
  EXPECT_EQ(alert->positiveButtonLabel->Text(), Localize("tryAgainBtn"));
  EXPECT_FALSE(Ui().DoesScreenExist<LobbyScreen>());
  server_.reset();
  StartServer(port);
  Press(alert->positiveButton.get());
  ASSERT_NE(AwaitShown<LobbyScreen>(), nullptr);
  EXPECT_EQ(Saves()->Profile()->Id(), id);
  LogSink::RemoveObserver(observer);
  std::lock_guard lock(warningsLock);
  EXPECT_TRUE(reported.empty()) << reported.size() << " reports, the first: " << reported[0];
  ASSERT_FALSE(failures.empty());
  for (const auto& line : failures)
    EXPECT_TRUE(line.starts_with("platform::SocketError: ")) << line;
}

// A player who quits before choosing the first car (here while the tutorial race loads) owns
// no car; started again, the game brings them to the first-car choice, not to a lobby where
// they could not race.
TEST_F(FirstLaunchRoadTest, APlayerWhoLeftBeforeTheFirstCarIsOfferedItAgain) {
  auto* policy = AwaitShown<PrivacyPolicyScreen>();
  ASSERT_NE(policy, nullptr);
  Press(Child(policy, "Panel/Btn-Accept"));
  auto login = DependencyInjector::Resolve<LoginManager>();
  ASSERT_TRUE(Await([&] { return login->IsPlayerCreated(); }));
  ASSERT_TRUE(Saves()->Profile());
  const int64_t id = Saves()->Profile()->Id();

  Quit();
  Launch();
  auto* choice = AwaitShown<FirstCarScreen>();
  ASSERT_NE(choice, nullptr) << "the player without a car was not offered one";
  EXPECT_FALSE(Ui().DoesScreenExist<LobbyScreen>());
  ASSERT_TRUE(Saves()->Profile());
  EXPECT_EQ(Saves()->Profile()->Id(), id);
  ASSERT_TRUE(Await([&] { return choice->FirstLoadDone() && choice->CurrentCar; }));
  // The choice made now is kept, and the lobby follows.
  ASSERT_TRUE(Await([&] { return !choice->IsLoadingCar() && Ui().IsInputEnabled(); }));
  const int32_t chosen = choice->CurrentCar->Id();
  Press(Child(choice, "Info/Button-ChooseCar"));
  ASSERT_NE(AwaitShown<LobbyScreen>(), nullptr);
  ASSERT_TRUE(Await([&] { return Saves()->Profile()->PlayerCars->CurrentCar() != nullptr; }));
  EXPECT_EQ(Saves()->Profile()->PlayerCars->CurrentCar()->CarId(), chosen);
}

// Started with --tutorials-played, a new install skips the first tutorial race: from the
// privacy policy the new account goes to the starter car showroom, with no message before a
// race and no race, and the log says why.
class FirstLaunchSkippingTheRaceTest : public FirstLaunchRoadTest {
 protected:
  void SetUp() override {
    LoginManager::NewPlayersSkipTheFirstRace = true;
    // The login starts with the first scene.
    observer_ = LogSink::AddObserver([this](LogLevel, std::string_view line) {
      std::lock_guard lock(linesLock_);
      lines_.emplace_back(line);
    });
    FirstLaunchRoadTest::SetUp();
  }
  void TearDown() override {
    FirstLaunchRoadTest::TearDown();
    LogSink::RemoveObserver(observer_);
    LoginManager::NewPlayersSkipTheFirstRace = false;
  }
  bool Logged(std::string_view text) {
    std::lock_guard lock(linesLock_);
    return std::any_of(lines_.begin(), lines_.end(), [text](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }

 private:
  int observer_ = 0;
  std::mutex linesLock_;
  std::vector<std::string> lines_;
};

TEST_F(FirstLaunchSkippingTheRaceTest, TheNewAccountGoesFromThePolicyToTheStarterCars) {
  auto* policy = AwaitShown<PrivacyPolicyScreen>();
  ASSERT_NE(policy, nullptr);
  Press(Child(policy, "Panel/Btn-Accept"));
  bool message = false, race = false;
  FirstCarScreen* choice = nullptr;
  EXPECT_TRUE(Await([&] {
    message = message || Ui().DoesScreenExist<InformingScreen>();
    if (Scene* scene = runtime_.ActiveScene())
      for (const auto& root : scene->Roots())
        race = race || (root && root->GetComponentInChildren<RaceTutorial>());
    choice = Ui().GetScreen<FirstCarScreen>();
    return choice && choice->Shown() && Ui().IsInputEnabled();
  })) << "the new account did not reach the starter cars";
  EXPECT_FALSE(message) << "the message before the tutorial race came";
  EXPECT_FALSE(race) << "the tutorial race loaded";
  EXPECT_TRUE(DependencyInjector::Resolve<LoginManager>()->IsPlayerCreated());
  EXPECT_TRUE(
      Logged("Skip the first tutorial race (debug): the new account goes to the starter "
             "car showroom"));
}

}  // namespace
