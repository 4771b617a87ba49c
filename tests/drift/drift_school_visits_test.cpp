// An evening in the drift school: the first stage entered from its lobby tile and left for the
// lobby again and again, and once through its pause's restart, at each quality level. Every
// visit must look like the first, with the UI drawn over the scene, leave nothing of itself on
// the UI root, and leave as many objects, components, subscriptions and routines behind as the
// visit before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "car_scene/car_drift_race.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_bonus_point_controller.h"
#include "drift/race/drift_race_timer.h"
#include "drift/screens/drift_pause_screen.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tutorial/drift_tutorial_popup_screen.h"
#include "drift/tutorial/drift_tutorial_race.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_canvas_renderer.h"
#include "engine/ui/ui_rect.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "player/player_cars.h"
#include "render/quality_settings.h"
#include "ui/screens/scene_name.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftRaceCarPoint.h"

namespace {

using S = TutorialSequence;

// What a visit leaves: the live objects and components under every scene's roots (the UI
// root's too) and the components the runtime keeps.
struct Census {
  size_t objects = 0;
  size_t components = 0;
  size_t runtimeComponents = 0;
  size_t hudOverlays = 0;    // objects named after the drift HUD or its tutorial overlay
  size_t subscriptions = 0;  // handlers on the events of what outlives a scene
  size_t routines = 0;
};

void Count(const SceneObject& o, Census& c) {
  ++c.objects;
  c.components += o.Components().size();
  if (o.Name() == "DriftHud" || o.Name() == "DriftTutorialHud") ++c.hudOverlays;
  for (const Ptr<SceneObject>& child : o.Children())
    if (child && !child->IsDestroyed()) Count(*child, c);
}

// A picture's mean luminance (0 to 255) and how far it is from another, pixel by pixel.
struct Picture {
  Ptr<Texture2D> texture;
  double Luminance() const {
    double sum = 0;
    const int w = texture->Width(), h = texture->Height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color32 p = texture->GetPixel(x, y);
        sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
      }
    return sum / (static_cast<double>(w) * h);
  }
  // The share of pixels whose channels differ from `o`'s by more than `tolerance`.
  double Differing(const Picture& o, int tolerance) const {
    const int w = texture->Width(), h = texture->Height();
    size_t off = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color32 a = texture->GetPixel(x, y), b = o.texture->GetPixel(x, y);
        if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
            std::abs(a.b - b.b) > tolerance)
          ++off;
      }
    return static_cast<double>(off) / (static_cast<double>(w) * h);
  }
  void Save(const std::string& dir, const std::string& name) const {
    std::vector<uint8_t> png = texture->EncodeToPNG();
    if (FILE* out = std::fopen((dir + "/" + name + ".png").c_str(), "wb")) {
      std::fwrite(png.data(), 1, png.size(), out);
      std::fclose(out);
    }
  }
};

class DriftSchoolVisitsTest : public drift::testing::DriftRaceSceneTest,
                              public ::testing::WithParamInterface<QualityLevel> {
 protected:
  // Every visit at the level the player chose, so that the lobby's detection changes nothing.
  void SetUp() override {
    DriftRaceSceneTest::SetUp();
    Options::SetIsQualityLevelSettedByPlayer(true);
    Options::SetQualityLevelIndex(static_cast<int32_t>(GetParam()));
  }
  void TearDown() override {
    DriftRaceSceneTest::TearDown();
    Options::SetIsQualityLevelSettedByPlayer(false);
    Options::SetQualityLevelIndex(0);
  }
  DriftTutorialRace* Race() { return FindInScene<DriftTutorialRace>(); }
  bool AtStep(S step) {
    return Until([&] { return Race() && Race()->CurrentStep() == step; });
  }
  bool Welcome() {
    return Until([&] {
      auto* popup = Ui().GetScreen<DriftTutorialPopupScreen>();
      return popup && Ui().IsInputEnabled() && !Ui().IsLoadingShown() &&
             popup->GameObject()->Find("Dialog/btn-restart");
    });
  }
  bool Paused() {
    return Until([&] {
      auto* pause = Ui().GetScreen<DriftPauseScreen>();
      return pause && pause->Shown() && Ui().IsInputEnabled();
    });
  }
  // The drift school's first stage by mouse, as a player takes it: the hub's drift school
  // button (unless the lobby came back on the drift school's page), then the stage's tile.
  void EnterTheDriftSchool() {
    LobbyScreen* lobby = nullptr;
    ASSERT_TRUE(Until([&] {
      lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
    }));
    if (lobby->CurrentLobbyPageType() != LobbyPageType::Hardcore) {
      Click(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-6"));
      ASSERT_TRUE(Until([&] { return lobby->CurrentLobbyPageType() == LobbyPageType::Hardcore; }));
      Frames(30);
    }
    SceneObject* tile = nullptr;
    for (LobbyTile* t : lobby->GameObject()->GetComponentsInChildren<LobbyTile>())
      if (t->GameObject()->Name() == "Tile-DriftTutorial1") tile = t->GameObject();
    ASSERT_TRUE(tile);
    Click(tile);
  }

  void LetsGo() {
    Frames(30);
    Click(Ui().GetScreen<DriftTutorialPopupScreen>()->GameObject()->Find("Dialog/btn-restart"));
  }

  // The first stage from its welcome to the steering prompt, where time stands still and the
  // car waits at its start: the picture taken there is the same on every visit.
  void PlayToTheSteeringPrompt() {
    LetsGo();
    ASSERT_TRUE(AtStep(S::Stage1_2_MessageAccelerateControl));
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
    ASSERT_TRUE(AtStep(S::Stage1_3_MessageSteeringControl));
    Frames(20);
  }

  // The frame as the player sees it: the scene with the canvas UI over it.
  Picture Take() {
    UiCanvasRenderer::Attach();
    return {Renderer::Capture(640, 360)};
  }

  void LeaveToTheLobby() {
    Escape();
    ASSERT_TRUE(Paused());
    Frames(30);
    Click(Ui().GetScreen<DriftPauseScreen>()->lobbyBtn.get());
    ASSERT_TRUE(Until(
        [&] { return Ui().CurrentSceneName() == "Lobby" && !FindInScene<DriftTutorialRace>(); }));
    Frames(30);
  }

  Census Counted() {
    Census c;
    Runtime* r = Runtime::Current();
    for (Scene* scene : {r->ActiveScene(), r->PersistentScene()})
      if (scene)
        for (const Ptr<SceneObject>& root : scene->Roots())
          if (root && !root->IsDestroyed()) Count(*root, c);
    c.runtimeComponents = r->LiveComponentCount();
    c.routines = r->Routines().Count();
    UIManager& ui = Ui();
    auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
    for (size_t n : {r->scene_loaded.HandlerCount(),
                     r->scene_unloading.HandlerCount(),
                     r->paused_changed.HandlerCount(),
                     r->quitting.HandlerCount(),
                     r->fixed_step.HandlerCount(),
                     r->render.HandlerCount(),
                     Camera::AnyCameraDrawing().HandlerCount(),
                     Renderer::ScreenOverlay().HandlerCount(),
                     ui.OnScreenOpening.HandlerCount(),
                     ui.OnScreenShown.HandlerCount(),
                     ui.OnScreenHide.HandlerCount(),
                     ui.OnScreenClosing.HandlerCount(),
                     ui.OnScreenClosed.HandlerCount(),
                     dispatcher->OnQuit.HandlerCount(),
                     dispatcher->OnResume.HandlerCount(),
                     dispatcher->OnSuspend.HandlerCount(),
                     dispatcher->OnFixedUpdate.HandlerCount(),
                     dispatcher->OnUpdate.HandlerCount(),
                     dispatcher->OnLanguageChange.HandlerCount(),
                     dispatcher->OnScreenSizeChanged.HandlerCount(),
                     dispatcher->OnProfileUpdate.HandlerCount(),
                     dispatcher->OnCarSwitched.HandlerCount()})
      c.subscriptions += n;
    return c;
  }
};

// Ten visits from the lobby, as a player makes them, then one more that restarts the stage
// from its pause before leaving.
// The first step's message window leaves the bonus rings out on the road in sight: each ring's
// top, as the race camera draws it, stands below the window's lower edge.
TEST_P(DriftSchoolVisitsTest, TheFirstMessageLeavesTheRingsOnTheRoadInSight) {
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown(); }));
  Frames(30);
  EnterTheDriftSchool();
  ASSERT_TRUE(Welcome());
  LetsGo();
  ASSERT_TRUE(AtStep(S::Stage1_2_MessageAccelerateControl));
  HudTutorial* tutor = nullptr;
  ASSERT_TRUE(Until([&] {
    tutor = Race() ? Race()->Tutor() : nullptr;
    return tutor && tutor->MessageShown();
  }));
  Frames(40);
  Camera* camera = Camera::Main();
  ASSERT_TRUE(camera);
  UiCanvas* canvas = tutor->messagePanel->Canvas();
  const glm::vec2 screen = canvas->ScreenPixels();
  const ui::Rect window = tutor->messagePanel->WorldRect();
  int seen = 0;
  for (const Ref<DriftBonusPointController>& point : Race()->BonusPoints()) {
    SceneObject* ring = point ? point->GameObject()->Find("Symbol/TubeCircle") : nullptr;
    if (!ring) continue;
    // The ring's tube is 2.6 m to its middle and 0.22 m thick.
    const glm::vec3 v = camera->WorldToViewportPoint(ring->TransformPoint({0, 2.82f, 0}));
    const glm::vec2 top = glm::vec2(v.x * screen.x, (1 - v.y) * screen.y) / canvas->Scale();
    if (v.z <= 0 || top.x < window.x0 || top.x > window.x1 || top.y > screen.y / canvas->Scale())
      continue;
    ++seen;
    EXPECT_GE(top.y, window.y1 + 8) << point->GameObject()->Name() << "'s top at " << top.y
                                    << " under a window down to " << window.y1;
  }
  EXPECT_GT(seen, 0);
}

TEST_P(DriftSchoolVisitsTest, EveryVisitLooksAndWeighsAsTheFirst) {
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown(); }));
  Frames(30);
  std::vector<double> light;
  std::vector<Census> left;
  Picture first;
  auto look = [&](const std::string& visit) {
    Picture p = Take();
    if (!p.texture) return false;
    light.push_back(p.Luminance());
    if (const char* dir = std::getenv("STREVO_DRIFT_VISITS_DIR")) p.Save(dir, visit);
    if (!first.texture) first = p;
    EXPECT_LT(p.Differing(first, 8), 0.01)
        << visit << ": luminance " << light.back() << " against " << light.front();
    return true;
  };
  for (int visit = 1; visit <= 10; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    EnterTheDriftSchool();
    ASSERT_TRUE(Welcome());
    PlayToTheSteeringPrompt();
    if (!look("visit" + std::to_string(visit))) GTEST_SKIP() << "no GL context";
    LeaveToTheLobby();
    left.push_back(Counted());
    EXPECT_EQ(left.back().hudOverlays, 0u);
  }
  // The second visit is the yardstick: the first loads what every later one finds cached.
  EXPECT_EQ(left.back().objects, left[1].objects);
  EXPECT_EQ(left.back().components, left[1].components);
  EXPECT_EQ(left.back().runtimeComponents, left[1].runtimeComponents);
  EXPECT_EQ(left.back().subscriptions, left[1].subscriptions);
  EXPECT_EQ(left.back().routines, left[1].routines);

  EnterTheDriftSchool();
  ASSERT_TRUE(Welcome());
  PlayToTheSteeringPrompt();
  Escape();
  ASSERT_TRUE(Paused());
  Frames(30);
  Click(Ui().GetScreen<DriftPauseScreen>()->restartBtn.get());
  ASSERT_TRUE(Welcome());
  PlayToTheSteeringPrompt();
  look("restarted");
  LeaveToTheLobby();
  const Census afterRestart = Counted();
  EXPECT_EQ(afterRestart.hudOverlays, 0u);
  EXPECT_EQ(afterRestart.objects, left[1].objects);
  EXPECT_EQ(afterRestart.runtimeComponents, left[1].runtimeComponents);
  EXPECT_EQ(afterRestart.subscriptions, left[1].subscriptions);
}

INSTANTIATE_TEST_SUITE_P(Levels, DriftSchoolVisitsTest,
                         ::testing::Values(QualityLevel::Low, QualityLevel::Medium,
                                           QualityLevel::High),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
