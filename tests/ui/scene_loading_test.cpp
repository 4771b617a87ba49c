// Scene changes through the screen manager: the overlay, closing every screen, held
// activation while the loading screen is held, the starting screen, loads dropped while a
// forced load waits, and the forced load that runs after the load in progress.
#include <gtest/gtest.h>

#include <filesystem>

#include "cars/widgets/loading_tips.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"

namespace {

class HomeScreen : public ScreenController {
  REFLECTED;
};
class GreetingScreen : public ScreenController {
  REFLECTED;
};
class LeftoverScreen : public ScreenController {
  REFLECTED;
};
REFLECT(HomeScreen, ScreenController);
REFLECT(GreetingScreen, ScreenController);
REFLECT(LeftoverScreen, ScreenController);

// A component a race load adds.
class TestRace : public Component {
  REFLECTED;
};
REFLECT(TestRace, Component);

// What a drift tutorial stage's template makes; counts the stages made.
class TutorialStage : public Component {
  REFLECTED;

 public:
  TutorialStage() { ++made; }
  static inline int made = 0;
};
REFLECT(TutorialStage, Component);

// The second stage's template; counts the second stages made.
class SecondTutorialStage : public Component {
  REFLECTED;

 public:
  SecondTutorialStage() { ++made; }
  static inline int made = 0;
};
REFLECT(SecondTutorialStage, Component);

class SceneLoadingTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    for (const char* s : {"Home", "Greeting", "Leftover"}) {
      Write(std::string("test/Screen-") + s + ".yaml",
            std::string("components:\n  UiRect: {anchor: stretch}\n  ") + s + "Screen: {}\n");
    }
    Write("scenes/RaceDockDay.yaml", "children:\n  - name: Track\n");
    std::filesystem::create_directories(root_ / "tutorials");
    Write("tutorials/DriftTutorial-Stage1.yaml", "components:\n  TutorialStage: {}\n");
    Write("tutorials/DriftTutorial-Stage2.yaml", "components:\n  SecondTutorialStage: {}\n");
  }
  std::string Scene() { return runtime_.ActiveScene() ? runtime_.ActiveScene()->Name() : ""; }
};

TEST_F(SceneLoadingTest, ALoadClosesTheScreensBehindTheTipsAndOpensTheStartingScreen) {
  runtime_.NewScene("Lobby");
  HomeScreen* old = Ui().Open<HomeScreen>();
  ASSERT_TRUE(Until([&] { return old->Shown(); }));
  Ui().GetAlert()->Message("TECHNICAL_ERROR");
  GreetingScreen* got = nullptr;
  bool called = false;
  Ui().LoadScene<GreetingScreen>(SceneName::Garage, {{Keep{&Ui()}, [&](GreetingScreen* w) {
                                                        called = true;
                                                        got = w;
                                                      }}});
  EXPECT_TRUE(Ui().GetLoading()->Shown());
  ASSERT_TRUE(Until([&] { return called; }));
  EXPECT_EQ(Scene(), "Garage");
  EXPECT_FALSE(Ui().DoesScreenExist<HomeScreen>());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(Ui().ActiveScreen(), got);
  // A message is closed by the load; the screen that opens takes the tips away.
  EXPECT_FALSE(Ui().GetAlert()->Shown());
  ASSERT_TRUE(Until([&] { return got->Shown() && !Ui().GetLoading()->Shown(); }));
  EXPECT_EQ(Ui().LastSceneName(), "Lobby");
  EXPECT_FALSE(Ui().WaitingForSceneLoad());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// A screen whose close opens another (a purchase tried again as its screen goes) opens nothing
// into the scene being left: the next scene starts with its own screen alone.
TEST_F(SceneLoadingTest, WhatAClosingScreenOpensDuringALoadIsNotOpened) {
  runtime_.NewScene("Lobby");
  HomeScreen* old = Ui().Open<HomeScreen>();
  ASSERT_TRUE(Until([&] { return old->Shown(); }));
  ScreenController* leftover = old;
  old->OnClosed += {Keep{&Ui()}, [&] { leftover = Ui().Open<LeftoverScreen>(); }};
  GreetingScreen* got = nullptr;
  Ui().LoadScene<GreetingScreen>(SceneName::Garage,
                                 {{Keep{&Ui()}, [&](GreetingScreen* w) { got = w; }}});
  ASSERT_TRUE(Until([&] { return got && got->Shown(); }));
  EXPECT_EQ(leftover, nullptr);
  EXPECT_FALSE(Ui().DoesScreenExist<LeftoverScreen>());
  ASSERT_EQ(Ui().Screens().size(), 1u);
  EXPECT_EQ(Ui().ActiveScreen(), got);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// Nor does what opens while the next scene loads (a tile's late press, say): it belongs to
// neither scene.
TEST_F(SceneLoadingTest, WhatOpensWhileTheNextSceneLoadsIsNotOpened) {
  runtime_.NewScene("Lobby");
  HomeScreen* old = Ui().Open<HomeScreen>();
  ASSERT_TRUE(Until([&] { return old->Shown(); }));
  GreetingScreen* got = nullptr;
  Ui().LoadScene<GreetingScreen>(SceneName::Garage,
                                 {{Keep{&Ui()}, [&](GreetingScreen* w) { got = w; }}});
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<HomeScreen>(); }));
  EXPECT_EQ(Ui().Open<LeftoverScreen>(), nullptr);
  ASSERT_TRUE(Until([&] { return got && got->Shown(); }));
  EXPECT_FALSE(Ui().DoesScreenExist<LeftoverScreen>());
  // Once the scene's own screens are up, screens open again.
  EXPECT_NE(Ui().Open<LeftoverScreen>(), nullptr);
}

TEST_F(SceneLoadingTest, AnErrorStaysUpAcrossTheLoadAndTheSameSceneLoadsAnew) {
  runtime_.NewScene("Lobby");
  SceneObject* marker = SceneObject::Create("Marker").get();
  Ui().GetAlert()->Error("CONNECTION_ERROR");
  bool done = false;
  Ui().LoadScene(SceneName::Lobby, {{Keep{&Ui()}, [&] { done = true; }}});
  ASSERT_TRUE(Until([&] { return done; }));
  EXPECT_EQ(Scene(), "Lobby");
  EXPECT_EQ(runtime_.ActiveScene()->Find("Marker"), nullptr);
  (void)marker;
  EXPECT_TRUE(Ui().GetAlert()->Shown());
}

TEST_F(SceneLoadingTest, HoldingTheTipsHoldsTheActivation) {
  runtime_.NewScene("Lobby");
  bool done = false;
  Ui().LoadScene(SceneName::Shop, {{Keep{&Ui()}, [&] { done = true; }}});
  LoadingTips* tips = nullptr;
  ASSERT_TRUE(Until([&] {
    SceneObject* c = Ui().GetLoading()->CustomScreen();
    tips = c ? c->GetComponent<LoadingTips>() : nullptr;
    return tips != nullptr && Ui().WaitingForSceneLoad();
  }));
  // The player presses the tips and keeps the finger down.
  Frame({Finger(SDL_FINGERDOWN, {640, 360})});
  EXPECT_TRUE(Ui().LockSceneActivation);
  Frames(120);
  EXPECT_FALSE(done);
  EXPECT_EQ(Scene(), "Lobby");
  Frame({Finger(SDL_FINGERUP, {640, 360})});
  ASSERT_TRUE(Until([&] { return done; }));
  EXPECT_EQ(Scene(), "Shop");
}

TEST_F(SceneLoadingTest, AForcedLoadWaitsForTheLoadInProgressAndDropsOrdinaryOnes) {
  runtime_.NewScene("Lobby");
  bool first = false, dropped = false, forcedOnce = false;
  GreetingScreen* greeting = nullptr;
  Ui().LoadScene(SceneName::Shop, {{Keep{&Ui()}, [&] { first = true; }}});
  ASSERT_TRUE(Until([&] { return Ui().WaitingForSceneLoad(); }));
  Ui().ForceLoadScene<GreetingScreen>(SceneName::Lobby,
                                      {{Keep{&Ui()}, [&](GreetingScreen*) { forcedOnce = true; }}});
  Ui().ForceLoadScene<GreetingScreen>(SceneName::Garage,
                                      {{Keep{&Ui()}, [&](GreetingScreen* w) { greeting = w; }}});
  EXPECT_TRUE(Ui().ForcedSceneLoadPending());
  Ui().LoadScene(SceneName::Shop, {{Keep{&Ui()}, [&] { dropped = true; }}});
  bool raceLoaded = false;
  Ui().LoadRace("RaceDockDay", TestRace::StaticType(),
                {{Keep{&Ui()}, [&](Component*) { raceLoaded = true; }}});
  ASSERT_TRUE(Until([&] { return greeting != nullptr; }));
  Frames(10);
  EXPECT_FALSE(first);
  EXPECT_FALSE(dropped);
  EXPECT_FALSE(raceLoaded);
  EXPECT_FALSE(forcedOnce);
  EXPECT_EQ(Scene(), "Garage");
  EXPECT_FALSE(Ui().ForcedSceneLoadPending());
}

// Two loads asked for at once (a back key pressed twice, a race started while the lobby comes
// back) run one after the other, each opening its own screens, and the same scene asked for
// again while it loads is loaded once.
TEST_F(SceneLoadingTest, LoadsAskedForTogetherRunOneAfterTheOther) {
  std::vector<std::string> errors;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  runtime_.NewScene("Lobby");
  std::vector<std::string> order;
  Ui().LoadScene<HomeScreen>(SceneName::Garage, {{Keep{&Ui()}, [&](HomeScreen* home) {
                                                    order.push_back("garage");
                                                    EXPECT_NE(home, nullptr);
                                                  }}});
  Ui().LoadScene<GreetingScreen>(SceneName::Shop, {{Keep{&Ui()}, [&](GreetingScreen* greeting) {
                                                      order.push_back("shop");
                                                      EXPECT_NE(greeting, nullptr);
                                                    }}});
  ASSERT_TRUE(Until([&] { return order.size() == 2 && !Ui().WaitingForSceneLoad(); }));
  // Whichever ran last holds the scene, with its own screen alone.
  bool shopLast = order.back() == "shop";
  EXPECT_EQ(Scene(), shopLast ? "Shop" : "Garage");
  EXPECT_NE(Ui().DoesScreenExist<HomeScreen>(), Ui().DoesScreenExist<GreetingScreen>());
  EXPECT_EQ(Ui().DoesScreenExist<GreetingScreen>(), shopLast);
  bool done = false;
  Ui().LoadScene(SceneName::Lobby, {{Keep{&Ui()}, [&] { done = true; }}});
  Ui().LoadScene(SceneName::Lobby);
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] { return done && !Ui().WaitingForSceneLoad(); }));
  SceneObject::Create("Marker");
  Frames(60);
  EXPECT_EQ(Scene(), "Lobby");
  EXPECT_NE(runtime_.ActiveScene()->Find("Marker"), nullptr);
  LogSink::RemoveObserver(observer);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoadingTest, ATrackThisClientLacksLoadsTheLobbyInstead) {
  runtime_.NewScene("Garage");
  Write("scenes/RaceDesertDay.yaml", "children:\n  - name: Track\n");
  bool raceLoaded = false;
  Ui().LoadRace("RaceDesertDay", TestRace::StaticType(),
                {{Keep{&Ui()}, [&](Component*) { raceLoaded = true; }}});
  ASSERT_TRUE(Until([&] { return Scene() == "Lobby"; }));
  EXPECT_FALSE(raceLoaded);
}

// Restarted from its pause while a stage holds time still, the drift tutorial still loads: the
// loading screen it shows first would never finish on a stopped clock.
TEST_F(SceneLoadingTest, TheDriftTutorialLoadsFromAStoppedClock) {
  runtime_.NewScene("Lobby");
  runtime_.SetTimeScale(0);
  TutorialStage::made = 0;
  Ui().LoadDriftRaceTutorial(1);
  ASSERT_TRUE(Until([&] { return Scene() == "RaceDockDay" && !Ui().WaitingForSceneLoad(); }));
  EXPECT_EQ(TutorialStage::made, 1);
}

// The pause's restart closes every screen, the stage's end popup among them, whose closing asks
// for the next stage: the restart asked first and is the one stage loaded. Two stages made in
// one scene would race two cars from one start point.
TEST_F(SceneLoadingTest, AStageAskedForWhileTheDriftTutorialLoadsIsDropped) {
  runtime_.NewScene("RaceDockDay");
  TutorialStage::made = 0;
  SecondTutorialStage::made = 0;
  GreetingScreen* stageEnd = Ui().Open<GreetingScreen>();
  ASSERT_TRUE(Until([&] { return stageEnd->Shown(); }));
  stageEnd->OnClosed += {&Ui(), [this] { Ui().LoadDriftRaceTutorial(2); }};
  Ui().LoadDriftRaceTutorial(1);
  ASSERT_TRUE(Until([&] { return TutorialStage::made > 0 && !Ui().WaitingForSceneLoad(); }));
  Frames(60);
  EXPECT_EQ(TutorialStage::made, 1);
  EXPECT_EQ(SecondTutorialStage::made, 0);
  // Once it has loaded, the next stage loads as before.
  Ui().LoadDriftRaceTutorial(2);
  ASSERT_TRUE(Until([&] { return SecondTutorialStage::made == 1 && !Ui().WaitingForSceneLoad(); }));
  EXPECT_EQ(TutorialStage::made, 1);
}

TEST_F(SceneLoadingTest, ARaceLoadAddsTheRaceAndMarksTheLastSceneARace) {
  runtime_.NewScene("Lobby");
  Component* race = nullptr;
  Ui().LoadRace("RaceDockDay", TestRace::StaticType(),
                {{Keep{&Ui()}, [&](Component* c) { race = c; }}});
  ASSERT_TRUE(Until([&] { return race != nullptr; }));
  EXPECT_NE(dynamic_cast<TestRace*>(race), nullptr);
  EXPECT_EQ(Scene(), "RaceDockDay");
  EXPECT_TRUE(Ui().IsLastSceneRace());
  // The next load leaves a race scene, so the flag stays; the one after clears it.
  bool done = false;
  Ui().LoadScene(SceneName::Garage, {{Keep{&Ui()}, [&] { done = true; }}});
  ASSERT_TRUE(Until([&] { return done; }));
  EXPECT_TRUE(Ui().IsLastSceneRace());
  done = false;
  Ui().LoadScene(SceneName::Lobby, {{Keep{&Ui()}, [&] { done = true; }}});
  ASSERT_TRUE(Until([&] { return done; }));
  done = false;
  Ui().LoadScene(SceneName::Garage, {{Keep{&Ui()}, [&] { done = true; }}});
  ASSERT_TRUE(Until([&] { return done; }));
  EXPECT_FALSE(Ui().IsLastSceneRace());
}

}  // namespace
