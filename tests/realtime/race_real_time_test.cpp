// The real-time drag race as a player meets it: against a bot match offline, and against a live
// opponent on loopback, played here by a second peer endpoint that sends what a client sends (and
// what a hostile one might), with the end request answered, or refused, like the server.
#include "realtime/race_real_time.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/emojis/smile_controller.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_statistics.h"
#include "race/results/temporary_race_result_screen_controller.h"
#include "race/rules/finish_checker_on_tick.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"

#include <thread>

#include "../race/race_scene_fixture.h"
#include "car_scene/car_realtime_opponent.h"
#include "car_scene/looks/car_geometry.h"
#include "engine/runtime/runtime.h"
#include "firstrun/informing_screen.h"
#include "lobby/lobby_screen.h"
#include "master_server_stub.h"
#include "net/client_server_exception.h"
#include "offline/races/offline_race_builders.h"
#include "offline/races/offline_realtime_managers.h"
#include "platform/deployment.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "race/drivers/ai_controller.h"
#include "race/hud/drag_hud.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_statistics.h"
#include "realtime/network_connector.h"
#include "realtime/realtime_game_manager.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/in_race_emojis.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/RealtimeBetRequestType.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeBetResponse.h"
#include "wire/SimpleRealtimeRaceEndRequest.h"
#include "wire/SimpleRealtimeRaceEndResponse.h"
#include "wire/SimpleRealtimeRaceStartResponse.h"
#include "wire/SimpleRealtimeResult.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"

using realtime::RaceData;
using State = RaceRealTime::RealtimeRaceState;

namespace {

constexpr const char* kToken = "match-live";

// The server's side of a live match: the start is answered at once, the end with a win, a plain
// failure (no result after every attempt) or a race time-out.
class ScriptedRealtime : public DragRealtimeGameManager {
 public:
  enum class End { Win, NoResult, RaceTimeout };
  End end = End::Win;
  int ends = 0;
  bool sentConnectionLost = false;
  bool sentEmojiShown = false;
  Ptr<wire::RaceDetails> sentDetails;

  void Stop() override {}
  void SendStartRequest(Callback<Ptr<wire::SimpleRealtimeRaceStartResponse>> onSuccess,
                        Callback<>) override {
    onSuccess.Fire(New<wire::SimpleRealtimeRaceStartResponse>());
  }
  void SendRaceEndRequest(Ptr<wire::RaceDetails> details, bool connectionLost,
                          Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess,
                          Callback<Failure> onFailure, bool emojiShown) override {
    ++ends;
    sentDetails = details;
    sentConnectionLost = connectionLost;
    sentEmojiShown = emojiShown;
    if (end == End::NoResult) {
      onFailure.Fire(std::make_exception_ptr(std::runtime_error("no race result")));
      return;
    }
    if (end == End::RaceTimeout) {
      onFailure.Fire(
          std::make_exception_ptr(ClientServerException(wire::ResponseError::RACE_TIMEOUT)));
      return;
    }
    auto result = New<wire::SimpleRealtimeResult>();
    result->SetWin(true);
    result->SetRaceDetails(details);
    auto answer = New<wire::SimpleRealtimeRaceEndResponse>();
    answer->SetResult(result);
    onSuccess.Fire(answer);
  }
};

class RaceRealTimeTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    // The set-up entered offline mode as the game's start does: a lobby on the way between
    // two races must not enter it again, which would put new services in place of those the
    // test holds and the screens listen to.
    offlineEntered_ = std::exchange(SceneInitializer::OfflineModeEntered, true);
    platform::Deployment deployment;
    deployment.realtimeAppId = "strevolinkk";
    platform::SetCurrentDeployment(deployment);
    manager = New<ScriptedRealtime>();
    DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(manager);
    link = DependencyInjector::Resolve<NetworkConnector>();
    link->SetMasterServer(master.Address());
  }
  void TearDown() override {
    if (peer) peer->Stop();
    if (frozen) frozen->Stop();
    link->Stop();
    platform::SetCurrentDeployment(std::nullopt);
    SceneInitializer::OfflineModeEntered = offlineEntered_;
    RaceSceneTest::TearDown();
  }

  // A match against a live player: the opponent carries no recorded run.
  void LiveMatch() {
    Ptr<wire::OpponentGame> recorded =
        DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentGame(nullptr, nullptr);
    auto opponent = New<wire::OpponentGame>();
    opponent->SetOpponent(recorded->Opponent());
    opponent->SetOpponentCar(recorded->OpponentCar());
    auto race = New<wire::RealtimeRace>();
    race->SetToken(token);
    race->SetDistance(wire::Distance::DISTANCE_1_8);
    race->SetRaceTrack(wire::RaceTrack::AmsterdamNight);
    race->SetOpponent(opponent);
    auto response = New<wire::SimpleRealtimeSearchOpponentResponse>();
    response->SetRace(race);
    manager->GotOpponent(response);
    ASSERT_FALSE(manager->BotRace);
  }

  // Connects the game's peer link to a second endpoint through the master stand-in.
  // Through the relay when asked: the stand-in then leaves the punch-through unanswered.
  void ConnectPeer(bool throughRelay = false) {
    peer = New<NetworkConnector>();
    peer->SetMasterServer(master.Address());
    link->enableTunnel = peer->enableTunnel = throughRelay;
    if (throughRelay) {
      // The peer is pumped twice a step (by the game's fixed step and by `Step`), so its
      // attempts run out twice as fast: it gets twice as many, and both are still asking
      // through the relay once both have given up the punch-through.
      link->maxConnectAttempts = 2;
      peer->maxConnectAttempts = 4;
    }
    master.silent = throughRelay;
    link->Connect(token);
    peer->Connect(token);
    if (throughRelay) {
      ASSERT_TRUE(Step(
          [&] { return link->IsTunnelledConnection() && peer->IsTunnelledConnection(); }, 3000));
      master.silent = false;
    }
    ASSERT_TRUE(Step([&] { return link->Connected() && peer->Connected(); }, 3000));
  }

  // Frames of the game with the stand-in and the peer pumped, a little real time for the packets.
  bool Step(const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      master.Pump();
      if (peer) peer->Pump();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      Frame();
      if (peer) PeerTick();
    }
    return done();
  }

  // What the peer's client does each frame: reads the game's packets, and once it has seen the
  // game's packet 2 becomes ready itself and then drives down the track.
  void PeerTick() {
    std::vector<uint8_t> bytes;
    while (peer->TryDequeue(bytes)) {
      RaceData got;
      if (got.FromBytes(bytes)) {
        heard = got;
        ++heardCount;
      }
    }
    if (!peerReady && heard.Version >= 2) {
      peerReady = true;
      SendPeer(1, 0, 0, true);
      SendPeer(2, 0, 0, true);
    }
    if (peerDriving && peerReady && peer->Connected()) {
      ++peerVersion;
      peerX += 0.4f;
      SendPeer(peerVersion, peerX, 20, false, peerSmile);
    }
  }

  void SendPeer(uint16_t version, float x, float velocity, bool reliable,
                SmileType smile = SmileType::None) {
    RaceData p;
    p.Version = version;
    p.PositionX = x;
    p.Velocity = velocity;
    p.Speed = velocity * 3.6f;
    p.Gear = 2;
    p.RPM = 5000;
    p.SmileType = static_cast<uint8_t>(smile);
    std::vector<uint8_t> bytes;
    p.ToBytes(bytes);
    peer->Send(bytes, reliable ? platform::SendOptions::ReliableOrdered
                               : platform::SendOptions::Sequenced);
  }

  // The countdown of a real-time race starts without an accelerator press.
  // A bot match of the offline game, loaded and waiting for its countdown.
  RaceRealTime* LoadBotRace() {
    auto offline = New<OfflineDragRealtimeGameManager>();
    DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(offline);
    offline->SearchOpponent();
    offline->GotOpponent(offline->SearchResponse);
    RaceRealTime* race = LoadRace<RaceRealTime>();
    return race && UntilCountdown(race) ? race : nullptr;
  }

  bool UntilCountdown(RaceRealTime* race) {
    return Step([&] { return race->raceState >= State::Precountdown && race->PlayerRaceCar(); });
  }

  bool UntilLobby() {
    return Step([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown();
    });
  }

  // Holds the accelerator and shifts near the limiter until `done` or a minute has passed.
  void DriveUntil(RaceRealTime* race, const std::function<bool()>& done) {
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    Step(
        [&] {
          RacingCar* car = race->PlayerRaceCar();
          if (car && car->Physics().EngineRpm() >= 0.92f * car->Physics().RevLimiter())
            Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
          return done();
        },
        3600);
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  }

  bool offlineEntered_ = false;
  MasterServerStub master;
  Ptr<ScriptedRealtime> manager;
  Ptr<NetworkConnector> link, peer, frozen;
  std::string token = kToken;
  RaceData heard;
  int heardCount = 0;
  bool peerReady = false, peerDriving = false;
  uint16_t peerVersion = 2;
  float peerX = 0;
  SmileType peerSmile = SmileType::None;
};

TEST_F(RaceRealTimeTest, ABotMatchRacesItsRecordedRunWithoutThePeerLink) {
  auto offline = New<OfflineDragRealtimeGameManager>();
  DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(offline);
  offline->SearchOpponent();
  offline->GotOpponent(offline->SearchResponse);  // what the search does with its match
  ASSERT_TRUE(offline->BotRace);
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilCountdown(race));
  EXPECT_EQ(race->RaceEventType, wire::EventType::REALTIME_BET);
  EXPECT_EQ(race->OpponentId(), -1);
  EXPECT_EQ(race->RaceCarRealTimeOpponent(), nullptr);  // the AI replays the run
  EXPECT_TRUE(race->SkipUpdate());
  DriveByKeys(race, [&] { return race->ResultShown(); });
  ASSERT_TRUE(race->ResultShown());
  EXPECT_FALSE(link->IsRunning());
  ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<RaceResultScreen>(); }));
  RaceResultScreen* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  screen->OnContinue();
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// A recorded rival whose engine gives out never reaches the line: the player's own finish ends
// the bot match, and after the first real-time race the information screen reads as text.
TEST_F(RaceRealTimeTest, ABotRivalsBlownEngineLetsThePlayersFinishEndTheMatch) {
  auto offline = New<OfflineDragRealtimeGameManager>();
  DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(offline);
  offline->SearchOpponent();
  offline->GotOpponent(offline->SearchResponse);
  ASSERT_TRUE(offline->BotRace);
  const Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->Session->NeedToShowInfoAfterRTBRace = true;
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilCountdown(race));
  ASSERT_TRUE(Until([&] { return race->AiController != nullptr; }));
  race->AiController->EngineBlown = true;
  DriveByKeys(race, [&] { return race->raceState == State::Finished; });
  ASSERT_EQ(race->raceState, State::Finished);
  ASSERT_FALSE(race->FinishChecker->OpponentCarFinished());
  ASSERT_TRUE(Step([&] { return race->ResultShown(); }, 1200));
  EXPECT_TRUE(race->PlayerStatistics->Winner);
  ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<RaceResultScreen>(); }));
  RaceResultScreen* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  screen->OnContinue();
  ASSERT_TRUE(Until([&] {
    auto* info = Ui().GetScreen<InformingScreen>();
    return info && info->Shown();
  }));
  auto* info = Ui().GetScreen<InformingScreen>();
  EXPECT_EQ(info->messagePopup->header->Text(), Localize("TutorialRTBHeader_2"));
  EXPECT_NE(info->messagePopup->header->Text(), "TutorialRTBHeader_2");
  EXPECT_EQ(info->messagePopup->label->Text(), Localize("TutorialRTBBody_2"));
  EXPECT_FALSE(profile->Session->NeedToShowInfoAfterRTBRace);
}

// The recorded rival's emoji at its start is drawn, standing above its car on the emojis'
// own canvas, and goes with its three seconds.
TEST_F(RaceRealTimeTest, TheRivalsEmojiIsDrawnAboveItsCar) {
  RaceRealTime* race = LoadBotRace();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(race->enemySmile);
  SmileController* smile = race->enemySmile.get();
  DriveByKeys(race, [&] { return smile->SmileShown(); });
  ASSERT_TRUE(smile->SmileShown());
  Frame();
  UiPicture* picture = smile->picture.get();
  UiCanvas* canvas = picture->GameObject()->GetComponentInParent<UiCanvas>();
  ASSERT_NE(canvas, nullptr) << "a picture on no canvas is never drawn";
  EXPECT_TRUE(canvas->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(picture->Enabled());
  auto drawnPixels = [&] {
    canvas->Rebuild();
    ui::Image image;
    image.Resize(canvas->ScreenPixels().x, canvas->ScreenPixels().y, 0);
    ui::RasteriseDrawList(canvas->DrawList(), resources_->Fonts().Atlas(), resources_->Pictures(),
                          image);
    return std::count_if(image.pixels.begin(), image.pixels.end(),
                         [](uint32_t p) { return (p & 0xFF) != 0; });
  };
  EXPECT_GT(drawnPixels(), 500);
  // It stands above the rival's car as the race camera sees it, also while the camera draws
  // into the post-processing chain's smaller picture instead of the screen.
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  RenderTextureDescriptor d;
  d.width = canvas->ScreenPixels().x * 3 / 4;
  d.height = canvas->ScreenPixels().y * 3 / 4;
  camera->targetTexture = New<RenderTexture>(d);
  Frame();
  canvas->Rebuild();
  auto* rival = dynamic_cast<CarBase*>(&race->RaceCarOpponent->Owner());
  ASSERT_NE(rival, nullptr);
  ASSERT_TRUE(rival->Geometry);
  const CarBounds& body = rival->Geometry->Bounds;
  const glm::vec3 roof = camera->WorldToViewportPoint(
      rival->Geometry->GameObject()->TransformPoint(body.centre + glm::vec3(0, body.extents.y, 0)));
  const ui::Rect at = picture->GameObject()->GetComponent<UiRect>()->WorldRect();
  const float scale = canvas->Scale();
  const glm::vec2 screen(canvas->ScreenPixels());
  EXPECT_NEAR(at.Center().x, roof.x * screen.x / scale, 60);
  EXPECT_LT(at.Center().y + at.Height() / 2, (1 - roof.y) * screen.y / scale)
      << "not over the roof";
  EXPECT_GT(at.Center().y + at.Height() / 2, (1 - roof.y) * screen.y / scale - 240)
      << "far above the roof";
  camera->targetTexture = nullptr;
  Step([&] { return !smile->SmileShown(); }, 60 * 5);
  EXPECT_EQ(drawnPixels(), 0);
}

// By keys alone the player sends an emoji: an arrow brings the focus to the strip's first face,
// the next arrow walks along it and Return sends the face in focus, which stands over the car.
TEST_F(RaceRealTimeTest, TheArrowsAndReturnSendAnEmojiFromTheStrip) {
  RaceRealTime* race = LoadBotRace();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(race->playerSmile);
  ASSERT_TRUE(Step([&] { return race->raceState == State::Countdown; }));
  ASSERT_TRUE(Ui().IsInputEnabled());
  auto tap = [&](SDL_Scancode scancode, SDL_Keycode key) {
    Frame({Key(scancode, key, true)});
    Frame({Key(scancode, key, false)});
    Frame();
  };
  tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_FALSE(race->playerSmile->SmileShown()) << "a walk along the strip sends nothing";
  tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Step([&] { return race->playerSmile->SmileShown(); }, 10));
  InRaceEmojis* strip = race->GetDragHud() ? race->GetDragHud()->InGameEmojis() : nullptr;
  ASSERT_TRUE(strip && strip->emojis.size() > 1);
  EXPECT_EQ(race->playerSmile->CurrentSmile(), strip->emojis[1]->smileType) << "the second face";
}

// The player's engine giving out in a bot match: once the car is at rest the stall is
// reported, and after the stall delay the lost run's result screen opens and leads on.
TEST_F(RaceRealTimeTest, AStalledEngineInABotMatchEndsOnTheResultScreen) {
  auto offline = New<OfflineDragRealtimeGameManager>();
  DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(offline);
  offline->SearchOpponent();
  offline->GotOpponent(offline->SearchResponse);
  ASSERT_TRUE(offline->BotRace);
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilCountdown(race));
  DriveByKeys(race, [&] { return race->Tick() > race->RaceStartTick + 120; });
  ASSERT_GT(race->Tick(), race->RaceStartTick + 120);
  race->PlayerRaceCar()->StopEngine();
  ASSERT_TRUE(Step([&] { return race->ResultShown(); }, 60 * 40));
  EXPECT_TRUE(race->PlayerStatistics->EngineStalled);
  EXPECT_FALSE(race->PlayerStatistics->Winner);
  EXPECT_FALSE(race->RaceDetails) << "a stall sends no run";
  ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<RaceResultScreen>(); }));
  RaceResultScreen* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  screen->OnContinue();
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// Both sides become ready, the start is agreed, the opponent's packets move its ghost, garbage
// from the peer changes nothing, and the opponent's blown engine lets the player's finish end
// the race at once.
TEST_F(RaceRealTimeTest, ALiveOpponentIsRacedFromItsPacketsAndBadOnesChangeNothing) {
  LiveMatch();
  ConnectPeer();
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Step([&] { return race->raceState >= State::Precountdown; }));
  EXPECT_TRUE(race->opponentActive && race->opponentCarReady);
  EXPECT_TRUE(race->playerActive && race->playerCarReady);
  EXPECT_FALSE(race->opponentDisconnected);
  CarRealTimeOpponent* ghost = race->RaceCarRealTimeOpponent();
  ASSERT_NE(ghost, nullptr);
  // The game's packet 2 set no start: the peer was second and the game waits on it.
  EXPECT_EQ(heard.Version, 2);

  // The countdown runs on the agreed moment; the player drives, and so does the peer.
  peerDriving = true;
  ASSERT_TRUE(Step([&] { return race->raceState == State::Started; }, 1200));
  const float before = ghost->RaceData().PositionX;
  Step([&] { return ghost->RaceData().PositionX > before + 4; }, 120);
  EXPECT_GT(ghost->RaceData().PositionX, before + 4);
  // The game sends its own packet every tick; on a busy machine they may still be in flight
  // when the ghost has moved, so the frames go on until they are in.
  Step([&] { return heardCount > 10; }, 600);
  EXPECT_GT(heardCount, 10);

  // Garbage, an oversized packet, numbers no car reports and a replay of an old packet.
  peerDriving = false;
  Step([] { return false; }, 30);  // what was on its way has arrived
  const int dropped = race->DroppedPackets();
  const RaceData kept = ghost->RaceData();
  std::vector<uint8_t> junk(300, 0xEE);
  peer->Send(junk, platform::SendOptions::ReliableOrdered);
  peer->Send(std::vector<uint8_t>{1, 2, 3}, platform::SendOptions::ReliableOrdered);
  RaceData wild;
  wild.Version = static_cast<uint16_t>(peerVersion + 5);
  wild.PositionX = 1e9f;
  std::vector<uint8_t> bytes;
  wild.ToBytes(bytes);
  peer->Send(bytes, platform::SendOptions::ReliableOrdered);
  RaceData old;
  old.Version = 3;
  old.PositionX = -500;
  bytes.clear();
  old.ToBytes(bytes);
  peer->Send(bytes, platform::SendOptions::ReliableOrdered);
  ASSERT_TRUE(Step([&] { return race->DroppedPackets() >= dropped + 4; }, 300));
  EXPECT_EQ(ghost->RaceData().Version, kept.Version);
  EXPECT_FLOAT_EQ(ghost->RaceData().PositionX, kept.PositionX);

  // The opponent's engine blows: its ghost stays, the HUD marks it, the player's finish ends it.
  peerSmile = SmileType::EngineCrashed;
  peerDriving = true;
  ASSERT_TRUE(Step([&] { return race->opponentCrashed; }, 300));
  EXPECT_TRUE(race->GetDragHud()->OpponentCrashed());
  DriveUntil(race, [&] { return race->ResultShown(); });
  ASSERT_TRUE(race->ResultShown());
  EXPECT_EQ(manager->ends, 1);
  EXPECT_FALSE(manager->sentConnectionLost);
  ASSERT_NE(manager->sentDetails, nullptr);
  EXPECT_FALSE(manager->sentDetails->Dnf());
  EXPECT_TRUE(race->PlayerStatistics->Winner);
}

// A live rival's emoji shows over its car and on its path beside the HUD's strip, as the
// player's own shows on the player's path.
TEST_F(RaceRealTimeTest, ALiveRivalsEmojiShowsOnItsPathAndOverItsCar) {
  LiveMatch();
  ConnectPeer();
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  peerDriving = true;
  ASSERT_TRUE(Step([&] { return race->raceState == State::Started; }, 1200));
  InRaceEmojis* strip = race->GetDragHud()->InGameEmojis();
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(strip->OpponentView(), nullptr);
  peerSmile = SmileType::Fun;
  SmileController* smile = race->enemySmile.get();
  ASSERT_NE(smile, nullptr);
  EXPECT_TRUE(Step([&] { return smile->SmileShown(); }, 300)) << "over the rival's car";
  EXPECT_TRUE(Step([&] { return strip->OpponentView()->Shown(); }, 60)) << "on the rival's path";
}

// The opponent goes away in mid-race, saying goodbye or killed without a word: the HUD says so,
// the player races on alone, and the end request says the connection was lost.
TEST_F(RaceRealTimeTest, AnOpponentGoneInMidRaceLeavesThePlayerToFinishAlone) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "left");
    DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(manager);
    heard = RaceData();
    token = killed ? "match-killed" : "match-left";  // the stand-in pairs each token once
    LiveMatch();
    ConnectPeer(/*throughRelay=*/killed);
    peerReady = false;
    peerVersion = 2;
    manager->ends = 0;
    RaceRealTime* race = LoadRace<RaceRealTime>();
    ASSERT_NE(race, nullptr);
    peerDriving = true;
    ASSERT_TRUE(Step([&] { return race->raceState == State::Started; }, 1500));
    if (killed) {
      // Killed: nothing reads, answers or sends on its side any more, which the relay that
      // stops passing anything on stands for. The game's link gives it up after its in-game
      // time-out, which runs on the real clock.
      peer->eventDispatcher->OnFixedUpdate.RemoveOwner(peer.get());
    } else {
      peer->Stop();
    }
    frozen = peer;
    peer = nullptr;
    for (int i = 0; i < 8000 && !race->opponentDisconnected; ++i) {
      if (!killed) master.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frame();
    }
    ASSERT_TRUE(race->opponentDisconnected);
    EXPECT_FALSE(race->GetDragHud()->WaitingForOpponent());
    DriveUntil(race, [&] { return race->ResultShown(); });
    ASSERT_TRUE(race->ResultShown());
    EXPECT_EQ(manager->ends, 1);
    EXPECT_TRUE(manager->sentConnectionLost);
    frozen->Stop();
    frozen = nullptr;
    link->Stop();
    race->LoadLobby();
    ASSERT_TRUE(UntilLobby());
  }
}

// An opponent that never becomes ready is given up after the wait and the race starts alone.
TEST_F(RaceRealTimeTest, AnOpponentThatNeverGetsReadyIsGivenUpAfterTheWait) {
  LiveMatch();
  ConnectPeer();
  peer->Stop();  // connected, then silent before the race comes up
  peer = nullptr;
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Step([&] { return race->raceState >= State::Countdown; }, 60 * 40));
  EXPECT_TRUE(race->opponentDisconnected);
  EXPECT_FALSE(link->IsRunning());
  EXPECT_TRUE(race->GetDragHud()->WaitingForOpponent() == false);
}

// An opponent who left during the bets is gone before the race comes up: the player is told so
// and races alone, never told to wait for them.
TEST_F(RaceRealTimeTest, AnOpponentGoneBeforeTheRaceIsToldAsGoneNotWaitedFor) {
  LiveMatch();
  ConnectPeer();
  peer->Stop();
  peer = nullptr;
  ASSERT_TRUE(Step([&] { return !link->Connected(); }, 3000));
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(Step([&] { return race->raceState >= State::Countdown; }, 60 * 10));
  EXPECT_TRUE(race->opponentDisconnected);
  EXPECT_FALSE(race->GetDragHud()->WaitingForOpponent());
  EXPECT_EQ(race->GetDragHud()->LastMessage(), "OpponentDisconnected");
}

// When no result can be had the player is not left on the race: an alert says why and its
// button leads to the lobby with input free.
TEST_F(RaceRealTimeTest, AnEndRequestWithoutAResultShowsAnAlertAndLeadsToTheLobby) {
  for (auto end : {ScriptedRealtime::End::RaceTimeout, ScriptedRealtime::End::NoResult}) {
    SCOPED_TRACE(end == ScriptedRealtime::End::NoResult ? "no result" : "time-out");
    auto offline = New<OfflineDragRealtimeGameManager>();
    DependencyInjector::InjectObject(*offline);
    offline->SearchOpponent();
    // The lobby puts offline mode's own manager back in place.
    DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(manager);
    manager->GotOpponent(offline->SearchResponse);
    manager->end = end;
    manager->ends = 0;
    RaceRealTime* race = LoadRace<RaceRealTime>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(UntilCountdown(race));
    DriveByKeys(race, [&] { return manager->ends > 0; });
    EXPECT_EQ(manager->ends, 1);
    Alert* alert = Ui().GetAlert();
    ASSERT_TRUE(Until([&] { return alert->Shown(); }));
    Frames(30);
    Escape();  // the alert's only button
    ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
    ASSERT_TRUE(UntilLobby());
    EXPECT_TRUE(Ui().IsInputEnabled());
  }
}

}  // namespace

namespace {

// A stalled engine in a bot match is answered offline, as a lost run that never reached the
// line, instead of going to a server that is not there and ending on the no-result alert.
TEST_F(RaceRealTimeTest, AStalledEngineInABotMatchIsAnsweredOfflineAsALostRun) {
  auto offline = New<OfflineDragRealtimeGameManager>();
  DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(offline);
  offline->SearchOpponent();
  offline->GotOpponent(offline->SearchResponse);
  Ptr<wire::SimpleRealtimeRaceEndResponse> answer;
  bool failed = false;
  DragRealtimeGameManager& manager = *offline;
  manager.SendEngineStalled(
      {{Keep{offline}, [&](Ptr<wire::SimpleRealtimeRaceEndResponse> r) { answer = r; }}},
      {{Keep{offline}, [&] { failed = true; }}});
  EXPECT_FALSE(failed);
  ASSERT_TRUE(answer && answer->Result());
  EXPECT_FALSE(answer->Result()->Win());
  ASSERT_TRUE(answer->Result()->RaceDetails());
  EXPECT_TRUE(answer->Result()->RaceDetails()->EngineStall());
  ASSERT_TRUE(answer->Result()->Awards() && answer->Result()->Awards()->Bet());
  EXPECT_EQ(answer->Result()->Awards()->Bet()->Gold(), 0);
}

// A bet race left after its start (the game went to the background and back, and the player
// took the alert's way out) loses its stake at once, as a player who leaves loses it: the next
// bet takes a stake of its own instead of the old one being settled by the next race.
TEST_F(RaceRealTimeTest, ABetRaceLeftAfterItsStartLosesItsStakeAndTheNextBetStakesAgain) {
  auto offline = New<OfflineDragRealtimeGameManager>();
  DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(offline);
  const Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->Thrift()->SetFunds(1000);
  profile->Thrift()->SetPremiumFunds(200);
  auto owner = New<Object>();
  auto bet = [&] {
    Ptr<wire::SimpleRealtimeBetResponse> answer;
    offline->SendBetRequest(
        wire::RealtimeBetRequestType::CALL, "",
        {{Keep{owner}, [&](Ptr<wire::SimpleRealtimeBetResponse> r) { answer = r; }}});
    return answer;
  };
  ASSERT_NE(bet(), nullptr);
  ASSERT_NE(offline->Stake(), nullptr);
  EXPECT_EQ(profile->Funds(), 900);
  EXPECT_EQ(profile->PremiumFunds(), 200);

  offline->SearchOpponent();
  offline->GotOpponent(offline->SearchResponse);
  RaceRealTime* race = LoadRace<RaceRealTime>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilCountdown(race));
  Runtime::Current()->SetPaused(true);
  Frame();
  Runtime::Current()->SetPaused(false);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  Frames(30);
  Escape();  // the alert's only button
  ASSERT_TRUE(UntilLobby());
  EXPECT_EQ(offline->Stake(), nullptr);
  EXPECT_EQ(profile->Funds(), 900);
  EXPECT_EQ(profile->PremiumFunds(), 200);

  ASSERT_NE(bet(), nullptr);
  ASSERT_NE(offline->Stake(), nullptr);
  EXPECT_EQ(profile->Funds(), 800);
  EXPECT_EQ(profile->PremiumFunds(), 200);
}

// A bet race settled offline names what it did with the stake, as the rewards show it: a win
// pays the bank less the bank's tenth, named as the bot's stake won and the fee taken off it, a
// dead heat gives the own stake back and names it as returned, a loss names the stake lost. The
// wallet ends where the named stake and fee leave it, and the total says by how much.
TEST_F(RaceRealTimeTest, AnOfflineBetRaceNamesTheStakeItPaidReturnedOrTook) {
  auto offline = New<OfflineDragRealtimeGameManager>();
  DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(offline);
  const Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  auto owner = New<Object>();
  const struct {
    const char* name;
    int raceMillis;
    int betCash, betGold, feeCash, total, funds, gold;
  } cases[] = {
      {"won", 9000, 100, 0, -20, 80, 1080, 200},
      {"dead heat", 10000, 100, 0, 0, 0, 1000, 200},
      {"lost", 11000, -100, 0, 0, -100, 900, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    profile->Thrift()->SetFunds(1000);
    profile->Thrift()->SetPremiumFunds(200);
    offline->SendBetRequest(wire::RealtimeBetRequestType::CALL, "",
                            {{Keep{owner}, [](Ptr<wire::SimpleRealtimeBetResponse>) {}}});
    ASSERT_NE(offline->Stake(), nullptr);
    ASSERT_EQ(offline->Stake()->Cash(), 100);
    ASSERT_EQ(offline->Stake()->Gold(), 0);
    offline->SearchOpponent();
    offline->GotOpponent(offline->SearchResponse);
    offline->OfflineModTimeForTests = 10.0f;
    auto run = New<wire::RaceDetails>();
    run->SetRaceTime(c.raceMillis);
    Ptr<wire::SimpleRealtimeRaceEndResponse> answer;
    DragRealtimeGameManager& manager = *offline;
    manager.SendRaceEndRequest(
        run, false,
        {{Keep{offline}, [&](Ptr<wire::SimpleRealtimeRaceEndResponse> r) { answer = r; }}}, {},
        false);
    ASSERT_TRUE(answer && answer->Result() && answer->Result()->Awards());
    const wire::SimpleRealtimeResult& result = *answer->Result();
    ASSERT_TRUE(result.Awards()->Bet());
    EXPECT_EQ(result.Draw(), std::string(c.name) == "dead heat");
    EXPECT_EQ(result.Awards()->Bet()->Cash(), c.betCash);
    EXPECT_EQ(result.Awards()->Bet()->Gold(), c.betGold);
    const Ptr<wire::RealtimeBet>& fee = result.Awards()->BetBankFee();
    EXPECT_EQ(fee ? fee->Cash() : 0, c.feeCash);
    EXPECT_EQ(fee ? fee->Gold() : 0, 0);
    EXPECT_EQ(result.Awards()->TotalFunds(), c.total);
    EXPECT_EQ(profile->Funds(), c.funds);
    EXPECT_EQ(profile->PremiumFunds(), c.gold);
  }
}

// A bot match as the player meets it offline: the recorded rival crossing the line first ends
// nothing, the player's own run finishes and is compared with the rival's, the result screen
// shows both times and names only speeds the run reached. Without a bet exchange nothing is
// staked: the bank is empty, so the win pays nothing and the loss takes nothing.
TEST_F(RaceRealTimeTest, ABotMatchIsDecidedByBothRunsAndMovesNoMoneyWithoutAStake) {
  Options::SetIsMetric(true);
  auto offline = New<OfflineDragRealtimeGameManager>();
  DependencyInjector::ReplaceComponent<DragRealtimeGameManager>(offline);
  const Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->Thrift()->SetPremiumFunds(0);
  const int32_t funds = profile->Funds();
  struct Drive {
    const char* name;
    bool won;
  } drives[] = {{"shifting far too early", false}, {"launched, shifted and boosted well", true}};
  for (const Drive& d : drives) {
    SCOPED_TRACE(d.name);
    offline->SearchOpponent();
    offline->GotOpponent(offline->SearchResponse);
    RaceRealTime* race = LoadRace<RaceRealTime>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(UntilCountdown(race));
    bool rivalFirst = false;
    auto watch = [&] {
      const FinishCheckerOnTick* checker = race->FinishChecker.get();
      if (checker && checker->OpponentCarFinished() && !checker->PlayerCarFinished()) {
        rivalFirst = true;
        EXPECT_FALSE(race->ResultShown()) << "the rival's finish ended the player's race";
      }
      return race->ResultShown();
    };
    if (d.won) {
      DriveByKeys(race, watch);
    } else {
      int frames = 0;
      Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
      Step(
          [&] {
            RacingCar* car = race->PlayerRaceCar();
            if (car && car->Physics().EngineRpm() >= 0.6f * car->Physics().RevLimiter() &&
                ++frames % 20 == 0)
              Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
            return watch();
          },
          3600);
    }
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
    ASSERT_TRUE(race->ResultShown());
    EXPECT_EQ(rivalFirst, !d.won);
    const FullPlayerStatistics& player = *race->PlayerStatistics;
    const FullStatistics& rival = *race->OpponentStatistics;
    EXPECT_FALSE(player.DNF);
    EXPECT_FALSE(rival.DNF);
    EXPECT_GT(player.Time, 0);
    EXPECT_GT(rival.Time, 0);
    EXPECT_EQ(player.Winner, d.won) << player.Time << " s against " << rival.Time << " s";
    EXPECT_EQ(player.Winner, player.Time < rival.Time);
    ASSERT_TRUE(player.Awards && player.Awards->Bet());
    EXPECT_EQ(player.Awards->Bet()->Gold(), 0);
    EXPECT_EQ(player.Awards->Bet()->Cash(), 0);
    EXPECT_EQ(profile->PremiumFunds(), 0);
    EXPECT_EQ(profile->Funds(), funds);

    ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<RaceResultScreen>(); }));
    RaceResultScreen* screen = Ui().GetScreen<RaceResultScreen>();
    ASSERT_TRUE(Until([&] { return screen->Shown(); }));
    RaceResultPlayersView* cards = screen->raceResultPlayersView.get();
    ASSERT_TRUE(cards && cards->playerResultInfo && cards->opponentResultInfo);
    const std::string na = Localize("labelNA");
    Frames(240);  // the cards count their times up
    EXPECT_NE(cards->playerResultInfo->time->Text(), na);
    EXPECT_NE(cards->opponentResultInfo->time->Text(), na);
    // The statistics name the speed each time is taken at: a run that stayed below the second
    // mark has no time for it.
    ASSERT_TRUE(screen->moreInfoButton && screen->moreInfoButton->ActiveInHierarchy());
    Click(screen->moreInfoButton.get());
    ASSERT_TRUE(Until([&] {
      auto* stats = Ui().GetScreen<TemporaryRaceResultScreenController>();
      return stats && stats->Shown();
    }));
    auto* times = Ui().GetScreen<TemporaryRaceResultScreenController>()
                      ->GameObject()
                      ->GetComponentInChildren<RaceResultTimeStats>();
    ASSERT_TRUE(times && times->playerTimeStats);
    // In metric units the first figure is the time to 100 km/h, as on the dealer's cards.
    EXPECT_EQ(times->label60Accel->Text(), "0-100 km/h");
    EXPECT_EQ(times->label100Accel->Text(), "0-161 km/h");
    ASSERT_GT(player.Time100Kmh, player.Time60);
    EXPECT_EQ(times->playerTimeStats->opponent60AccelTime->Text(),
              LocalizationExtensions::ToLocalizedSec(Format("{0:0.###}", player.Time100Kmh)));
    if (player.TopSpeed < 160.9f)
      EXPECT_EQ(times->playerTimeStats->opponent100AccelTime->Text(), na) << player.TopSpeed;
    Escape();
    ASSERT_TRUE(
        Until([&] { return !Ui().DoesScreenExist<TemporaryRaceResultScreenController>(); }));
    screen->OnContinue();
    ASSERT_TRUE(UntilLobby());
  }
  EXPECT_EQ(profile->PremiumFunds(), 0);
  EXPECT_EQ(profile->Funds(), funds);
}

}  // namespace
