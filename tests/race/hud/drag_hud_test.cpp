// The drag HUD from its template: its looks in mid-race and its controls pressed by mouse,
// touch, keys and pad through the input layer, each press reaching the player controller's
// events once.
#include <SDL.h>
#include <gtest/gtest.h>

#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "race/hud/drag_hud.h"
#include "support/sdl_events.h"
#include "ui/text/localization.h"
#include "ui/virtual_pad.h"

namespace {

class DragHudTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    // The HUD's builder asks for the player's settings, which live in the data folder.
    platform::SetCurrentFolders({temp_ / "data", temp_ / "data/cache"});
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Localization::Reset();
    Localization::SetGamepadForTests(false);
    fixture = std::make_unique<ui::testing::UiFixture>(glm::ivec2{1280, 720});
    root = Resources::LoadTemplate("HUD/DragHud")->Instantiate(fixture->root(), true);
    hud = root->GetComponent<DragHud>();
    auto events = SceneObject::Create("EventSystem");
    eventSystem = events->AddComponent<UiEventSystem>();
    input.SetScreenSize(1280, 720);
    eventSystem->SetInput(&input);
    hud->OnAcceleratorDown += {hud, [this] { ++accelDown; }};
    hud->OnAcceleratorUp += {hud, [this] { ++accelUp; }};
    hud->OnGear += {hud, [this] { ++gears; }};
    hud->OnNitro += {hud, [this] { ++nitros; }};
    Frame({});
  }
  void TearDown() override {
    Localization::Reset();
    PrefsTest::TearDown();
  }
  void Frame(std::initializer_list<SDL_Event> events) {
    input.BeginFrame();
    for (const SDL_Event& e : events) input.HandleEvent(e);
    input.Update(1 / 60.0f);
    fixture->runtime().Frame();
  }
  glm::vec2 CentreOf(const char* path) {
    fixture->canvas().Rebuild();
    ui::Rect r = root->Find(path)->GetComponent<UiRect>()->WorldRect();
    return r.Center() * fixture->canvas().Scale();
  }
  static SDL_Event Key(Uint32 type, SDL_Scancode code) {
    return testing_support::KeyEvent(type, code);
  }
  static SDL_Event Mouse(Uint32 type, glm::vec2 at) {
    return testing_support::MouseEvent(type, at);
  }
  std::string TextOf(const char* path) { return root->Find(path)->GetComponent<UiText>()->Text(); }

  InputBindings bindings =
      InputBindings::Load(ui::testing::SourceDir() + "/assets/input/bindings.yaml");
  Input input{bindings};
  std::unique_ptr<ui::testing::UiFixture> fixture;
  Ptr<SceneObject> root;
  Ptr<DragHud> hud;
  Ptr<UiEventSystem> eventSystem;
  int accelDown = 0, accelUp = 0, gears = 0, nitros = 0;
};

// Mid-race in fourth gear at a perfect shift point, as the look shows it.
TEST_F(DragHudTest, LooksLikeARaceInProgress) {
  hud->SetRevLimiter(7700, 7700, 900, false);
  hud->SetGearsCount(6);
  hud->SetNitroTime(3);
  hud->SetDistance(wire::Distance::DISTANCE_1_4);
  hud->SetSurface(wire::Surface::WET_ASPHALT);
  hud->StartRace(7);
  // The race's readouts have faded in by now.
  for (int i = 0; i < 40; ++i) Frame({});
  hud->SetOptimalRpm(7600, 333.333f);
  hud->SetRpm(7480);
  hud->SetGear(4);
  hud->SetSpeed(186.4f);
  hud->SetRaceTime(7.284f);
  hud->SetReactionTime(0.142f);
  hud->SetPlayerPathPosition(0.62f);
  hud->SetOpponentPathPosition(0.55f);
  hud->SetTractionControl(true);
  Frame({});
  ui::Image image = fixture->Render();
  ui::SavePng(image, std::string(STREVO_BINARY_DIR) + "/race_drag_hud.png");
  EXPECT_EQ(hud->TachometerMaxRpm(), 9000);
  EXPECT_EQ(TextOf("Time/Value"), "07.284");
  EXPECT_EQ(TextOf("Reaction/Value"), "0.142");
  EXPECT_EQ(TextOf("Tachometer/Speed"), "186");
  EXPECT_EQ(TextOf("Message/Label"), "Perfect shift");
  EXPECT_EQ(TextOf("Progress/Distance/Value"), "1/4");
  EXPECT_TRUE(root->Find("Lamps/Rain")->ActiveSelf());
  EXPECT_FALSE(root->Find("Gears/Gear7")->ActiveSelf());
  // Every control shows the key that presses it.
  EXPECT_EQ(TextOf("Button-Gear/Key"), "Space");
  EXPECT_EQ(TextOf("Button-Accelerator/Key"), "W");
  EXPECT_EQ(TextOf("Button-Nitro/Key"), "N");
  // The controls stay inside the screen and clear of the tachometer.
  fixture->canvas().Rebuild();
  ui::Rect tach = root->Find("Tachometer")->GetComponent<UiRect>()->WorldRect();
  for (const char* name :
       {"Button-Nitro", "Button-Gear", "Button-Accelerator", "Button-Launch", "Gears"}) {
    ui::Rect r = root->Find(name)->GetComponent<UiRect>()->WorldRect();
    EXPECT_GE(r.x0, 0) << name;
    EXPECT_LE(r.x1, fixture->canvas().CanvasSize().x) << name;
    EXPECT_LE(r.y1, fixture->canvas().CanvasSize().y) << name;
    EXPECT_TRUE(r.x1 <= tach.x0 || r.x0 >= tach.x1) << name;
  }
}

// The readouts that change every tick read as the composite formatter writes them: the race
// time with two whole digits and three decimals rounded half away from zero, the rpm with the
// header of a fuel or an electric car.
TEST_F(DragHudTest, TheRaceTimeAndRpmReadAsTheFormatterWritesThem) {
  for (float t : {0.0f, 0.0004f, 0.0005f, 0.0015f, 0.9995f, 7.284f, 9.9999f, 59.9996f, 100.25f,
                  1234.5678f, -0.0004f, -3.5f}) {
    hud->SetRaceTime(t);
    EXPECT_EQ(hud->RaceTimeText(), Format("{0:00.000}", t)) << t;
  }
  for (int tick = 0; tick < 3000; ++tick) {
    float t = 0.0037f * static_cast<float>(tick % 7) + 0.02f * static_cast<float>(tick);
    hud->SetRaceTime(t);
    ASSERT_EQ(hud->RaceTimeText(), Format("{0:00.000}", t)) << t;
  }
  hud->SetRevLimiter(7700, 7700, 900, false);
  hud->SetRpm(7480);
  Frame({});
  EXPECT_EQ(TextOf("Tachometer/Rpm"), "7480 rpm");
  hud->SetRevLimiter(12000, 12000, 0, true);
  hud->SetRpm(6100);
  Frame({});
  EXPECT_EQ(TextOf("Tachometer/Rpm"), "6100 " + Localize("UpgradeParam_POWER"));
}

// The launch lights the first gear's mark at once, with no shift message; a shift moves it on.
TEST_F(DragHudTest, TheGearMarkFollowsTheCarFromTheLaunch) {
  hud->SetGearsCount(6);
  auto fillOf = [&](const char* gear) {
    return root->Find(std::string("Gears/") + gear)->GetComponent<UiPlate>()->fill;
  };
  Frame({});
  EXPECT_NE(fillOf("Gear1"), "selected");
  hud->StartRace(7);
  Frame({});
  EXPECT_EQ(fillOf("Gear1"), "selected");
  EXPECT_NE(hud->LastMessage(), "EarlyShift");
  hud->SetGear(2);
  Frame({});
  EXPECT_NE(fillOf("Gear1"), "selected");
  EXPECT_EQ(fillOf("Gear2"), "selected");
}

TEST_F(DragHudTest, KeysPadAndPointerPressTheControls) {
  hud->SetNitroTime(3);
  hud->SetGearsCount(6);
  // Before the start the shift does nothing, by key or by click.
  Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  Frame({Key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
  glm::vec2 early = CentreOf("Button-Gear");
  Frame({Mouse(SDL_MOUSEMOTION, early), Mouse(SDL_MOUSEBUTTONDOWN, early)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, early)});
  EXPECT_EQ(gears, 0);
  hud->StartRace(7);
  Frame({});
  // The accelerator: W held, then the on-screen pedal held as well; one press, one release.
  Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_W)});
  glm::vec2 gas = CentreOf("Button-Accelerator");
  Frame({Mouse(SDL_MOUSEMOTION, gas), Mouse(SDL_MOUSEBUTTONDOWN, gas)});
  Frame({Key(SDL_KEYUP, SDL_SCANCODE_W)});
  EXPECT_EQ(accelDown, 1);
  EXPECT_EQ(accelUp, 0);
  Frame({Mouse(SDL_MOUSEBUTTONUP, gas)});
  EXPECT_EQ(accelUp, 1);
  // Shift by key and by click; nitro once, then it is spent.
  Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  Frame({Key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
  glm::vec2 shift = CentreOf("Button-Gear");
  Frame({Mouse(SDL_MOUSEMOTION, shift), Mouse(SDL_MOUSEBUTTONDOWN, shift)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, shift)});
  EXPECT_EQ(gears, 2);
  Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_N)});
  Frame({Key(SDL_KEYUP, SDL_SCANCODE_N)});
  Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_N)});
  EXPECT_EQ(nitros, 1);
  // The shot drains along the button at the nitro's pace: a third of a second a second here.
  EXPECT_FLOAT_EQ(hud->NitroSpeed(), 1.0f / 3);
  SceneObject* charge = root->Find("Button-Nitro/Charge");
  ASSERT_TRUE(charge);
  EXPECT_TRUE(charge->ActiveSelf());
  const float left = hud->NitroLeft();
  EXPECT_GT(left, 0.9f);
  for (int i = 0; i < 90; ++i) Frame({});
  EXPECT_NEAR(hud->NitroLeft(), left - 0.5f, 0.05f);
  for (int i = 0; i < 120; ++i) Frame({});
  EXPECT_EQ(hud->NitroLeft(), 0);
  EXPECT_FALSE(charge->ActiveSelf());
  // A touch on the shift control.
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.x = shift.x / 1280;
  down.tfinger.y = shift.y / 720;
  SDL_Event up = down;
  up.type = SDL_FINGERUP;
  Frame({down});
  Frame({up});
  EXPECT_EQ(gears, 3);
}

// With a pad plugged in each control names its pad button, and the trigger, A and X press
// them on the next frame.
TEST_F(DragHudTest, APadPressesTheControlsThatNameItsButtons) {
  hud->SetNitroTime(3);
  hud->SetGearsCount(6);
  EXPECT_EQ(TextOf("Button-Gear/Key"), "Space");
  hud->StartRace(7);
  Frame({});
  {
    ui::testing::VirtualPad pad(input, fixture->runtime());
    ASSERT_TRUE(pad.Attached());
    pad.Frame();
    EXPECT_EQ(TextOf("Button-Accelerator/Key"), "RT");
    EXPECT_EQ(TextOf("Button-Gear/Key"), "A");
    EXPECT_EQ(TextOf("Button-Nitro/Key"), "X");
    EXPECT_EQ(TextOf("Button-Launch/Key"), "Y");
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(accelDown, 1);
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_EQ(accelUp, 1);
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(gears, 1);
    pad.Press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(nitros, 1);
  }
  // Unplugged, the keys again.
  for (int i = 0; i < 3; ++i) Frame({});
  EXPECT_EQ(TextOf("Button-Gear/Key"), "Space");
  GamepadInput::ResetForTests();
}

// The tutorial's marks and hands: the accelerator's animation hides the gear button, the hands
// fade in and out over half a second, and only where there is a pointer to follow them.
TEST_F(DragHudTest, TutorialMarksAndHandsGuideThePlayer) {
  SceneObject* gear = root->Find("Button-Gear");
  hud->SetAccelTutor(true);
  Frame({});
  EXPECT_EQ(hud->TutorialAnimation(), DragHud::kTutorialAcceleration);
  EXPECT_TRUE(root->Find("Button-Accelerator/TutorMark")->ActiveSelf());
  EXPECT_FALSE(gear->ActiveSelf());
  hud->SetGearUpTutor(true);
  Frame({});
  EXPECT_EQ(hud->TutorialAnimation(), DragHud::kTutorialGearUp);
  EXPECT_TRUE(gear->ActiveSelf());
  EXPECT_FALSE(root->Find("Button-Accelerator/TutorMark")->ActiveSelf());
  EXPECT_TRUE(root->Find("Button-Gear/TutorMark")->ActiveSelf());
  EXPECT_TRUE(hud->GearTutorPointerEnabled());
  hud->SetNitroTutorPointerEnabled(true);
  for (int i = 0; i < 35; ++i) Frame({});
  ui::SavePng(fixture->Render(), std::string(STREVO_BINARY_DIR) + "/race_drag_hud_tutorial.png");
  hud->SetNitroTutorPointerEnabled(false);
  for (int i = 0; i < 35; ++i) Frame({});
  hud->SetGearUpTutor(false);
  Frame({});
  EXPECT_TRUE(hud->TutorialAnimation().empty());
  EXPECT_FALSE(root->Find("Button-Gear/TutorMark")->ActiveSelf());

  using Hand = DragHudHandsTutorial::Hand;
  SceneObject* nitroHand = root->Find("Button-Nitro/TutorHand");
  EXPECT_FALSE(nitroHand->ActiveSelf());
  hud->SetNitroTutorPointerEnabled(true);
  EXPECT_TRUE(nitroHand->ActiveSelf());
  for (int i = 0; i < 15; ++i) Frame({});
  EXPECT_NEAR(hud->handsTutorial.Alpha(Hand::Nitro), 0.5f, 0.05f);
  for (int i = 0; i < 20; ++i) Frame({});
  EXPECT_EQ(hud->handsTutorial.Alpha(Hand::Nitro), 1.0f);
  hud->SetNitroTutorPointerEnabled(false);
  for (int i = 0; i < 35; ++i) Frame({});
  EXPECT_EQ(hud->handsTutorial.Alpha(Hand::Nitro), 0.0f);
  EXPECT_FALSE(nitroHand->ActiveSelf());
  // Keyboard and pad alone: the flag follows, no hand shows.
  input.SetMousePresent(false);
  hud->SetAccelTutorPointerEnabled(true);
  EXPECT_TRUE(hud->AccelTutorPointerEnabled());
  EXPECT_FALSE(root->Find("Button-Accelerator/TutorHand")->ActiveSelf());
}

TEST_F(DragHudTest, PathsHideAndEmojiPicksReachTheRace) {
  hud->SetPlayerPathEnabled(false);
  hud->SetOpponentPathEnabled(false);
  Frame({});
  EXPECT_FALSE(root->Find("Progress/Player")->ActiveSelf());
  EXPECT_FALSE(root->Find("Progress/Opponent")->ActiveSelf());
  std::vector<std::string> seen;
  hud->OnSmile += {hud, [&seen](std::optional<wire::EmojiPackType>, SmileType,
                                const std::vector<std::string>& frames) { seen = frames; }};
  hud->ShowSmile(std::nullopt, SmileType::Fun, {"a", "b"});
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DragHudTest, TheWaitForTheOpponentStaysUntilItEndsOrTheOpponentLeaves) {
  hud->SetWaitingForOpponent(true);
  for (int i = 0; i < 120; ++i) Frame({});
  EXPECT_EQ(hud->LastMessage(), "WaitingOpponent");
  hud->SetWaitingForOpponent(false);
  EXPECT_TRUE(hud->LastMessage().empty());
  hud->SetWaitingForOpponent(true);
  hud->OpponentDisconnected();
  EXPECT_FALSE(hud->WaitingForOpponent());
  for (int i = 0; i < 120; ++i) Frame({});
  EXPECT_EQ(hud->LastMessage(), "OpponentDisconnected");
  // An opponent that crashed is not said to have left.
  hud->Disqualify();
  hud->SetOpponentCrashed(true);
  hud->OpponentDisconnected();
  EXPECT_EQ(hud->LastMessage(), "Disqualified");
}

// Every notice the HUD gives over the road is read whole on its plate, the live race's longest
// ones among them, not cut short with an ellipsis.
TEST_F(DragHudTest, EveryNoticeFitsItsPlateWhole) {
  struct Case {
    const char* key;
    void (DragHud::*show)();
  } cases[] = {
      {"WaitingOpponent", nullptr},
      {"OpponentDisconnected", &DragHud::OpponentDisconnected},
      {"Disqualified", &DragHud::Disqualify},
  };
  auto* label = root->Find("Message/Label")->GetComponent<UiText>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.show)
      (hud.get()->*c.show)();
    else
      hud->SetWaitingForOpponent(true);
    Frame({});
    fixture->canvas().Rebuild();
    ASSERT_EQ(label->Text(), Localize(c.key));
    EXPECT_FALSE(label->Mesh().truncated) << "drawn cut short";
  }
}

// The time, the progress strip and the lamps wait for the start, fade in over the HUD's show
// time as the cars leave, and the time goes at the player's finish.
TEST_F(DragHudTest, TheRaceReadoutsFadeInAsTheCarsLeave) {
  const char* elements[] = {"Time", "Progress", "Lamps"};
  hud->SetRevLimiter(7700, 7700, 900, false);
  hud->SetGearsCount(6);
  hud->SetNitroTime(3);
  hud->SetRpm(6900);
  hud->SetOptimalRpm(7000, 750);
  Frame({});
  for (const char* name : elements) EXPECT_FALSE(root->Find(name)->ActiveSelf()) << name;
  ui::SavePng(fixture->Render(),
              std::string(STREVO_BINARY_DIR) + "/race_drag_hud_before_start.png");
  hud->StartRace(7);
  auto alpha = [&](const char* name) { return root->Find(name)->GetComponent<UiRect>()->Alpha(); };
  for (int i = 0; i < 15; ++i) Frame({});
  for (const char* name : elements) {
    EXPECT_TRUE(root->Find(name)->ActiveSelf()) << name;
    EXPECT_NEAR(alpha(name), 0.5f, 0.05f) << name;
  }
  ui::SavePng(fixture->Render(), std::string(STREVO_BINARY_DIR) + "/race_drag_hud_fading_in.png");
  for (int i = 0; i < 16; ++i) Frame({});
  for (const char* name : elements) EXPECT_EQ(alpha(name), 1.0f) << name;
  ui::SavePng(fixture->Render(), std::string(STREVO_BINARY_DIR) + "/race_drag_hud_faded_in.png");
  hud->PlayerFinished();
  EXPECT_FALSE(root->Find("Time")->ActiveSelf());
  EXPECT_TRUE(root->Find("Progress")->ActiveSelf());
}

// The keying backdrop comes and goes with its toggle; the HUD hides as one registered object.
// A jumped start lights every lamp of the start lights red and writes the reaction time in dark
// red.
TEST_F(DragHudTest, AJumpedStartShowsTheFoul) {
  hud->SetSemaphoreEnabled(true);
  hud->ActivateSemaphoreLight(0.34f);
  Frame({});
  SceneObject* lights = root->Find("Semaphore/Lights");
  ASSERT_TRUE(lights && !lights->Children().empty());
  EXPECT_NE(lights->Children().back()->GetComponent<UiPlate>()->fill, "grade_overrev");
  hud->Disqualify();
  Frame({});
  EXPECT_TRUE(hud->Disqualified());
  for (const auto& lamp : lights->Children())
    EXPECT_EQ(lamp->GetComponent<UiPlate>()->fill, "grade_overrev");
  EXPECT_EQ(hud->reactionText->Color(), UiColor{0xB30000FF});
}

// At the start the lights fade away rather than vanish; lights that are not up go at once.
TEST_F(DragHudTest, TheStartLightsFadeOutWhenTheRaceStarts) {
  hud->SetSemaphoreEnabled(true);
  hud->ActivateSemaphoreLight(1);
  Frame({});
  SceneObject* lights = root->Find("Semaphore");
  ASSERT_TRUE(lights->ActiveSelf());
  hud->StartRace(7);
  for (int i = 0; i < 6; ++i) Frame({});
  EXPECT_TRUE(lights->ActiveSelf());
  const float alpha = lights->GetComponent<UiRect>()->Alpha();
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, 1.0f);
  for (int i = 0; i < 30; ++i) Frame({});
  EXPECT_FALSE(lights->ActiveSelf());
  EXPECT_FALSE(hud->SemaphoreEnabled());
  // Shown again, they come back whole.
  hud->SetSemaphoreEnabled(true);
  Frame({});
  EXPECT_TRUE(lights->ActiveSelf());
  EXPECT_EQ(lights->GetComponent<UiRect>()->Alpha(), 1.0f);
  hud->SetSemaphoreEnabled(false);
  hud->SetSemaphoreEnabled(false);
  for (int i = 0; i < 30; ++i) Frame({});
  EXPECT_FALSE(lights->ActiveSelf());
}

// The option to race without the on-screen controls keeps them where they are, taking touches,
// with nothing of them drawn.
TEST_F(DragHudTest, HiddenControlsDrawNothingAndStillTakeTouches) {
  Options::SetIsHideHud(true);
  Ptr<SceneObject> hidden =
      Resources::LoadTemplate("HUD/DragHud")->Instantiate(fixture->root(), true);
  root->SetActive(false);
  root = hidden;
  auto* other = hidden->GetComponent<DragHud>();
  int down = 0;
  other->OnAcceleratorDown += {other, [&down] { ++down; }};
  Frame({});
  for (const char* button : {"Button-Accelerator", "Button-Gear", "Button-Nitro"}) {
    SceneObject* b = hidden->Find(button);
    ASSERT_TRUE(b) << button;
    for (UiPlate* plate : b->GetComponentsInChildren<UiPlate>(true))
      EXPECT_FALSE(plate->Enabled()) << button;
    for (UiText* text : b->GetComponentsInChildren<UiText>(true))
      EXPECT_FALSE(text->Enabled()) << button;
  }
  glm::vec2 gas = CentreOf("Button-Accelerator");
  Frame({Mouse(SDL_MOUSEMOTION, gas), Mouse(SDL_MOUSEBUTTONDOWN, gas)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, gas)});
  EXPECT_EQ(down, 1);
  Options::SetIsHideHud(false);
}

TEST_F(DragHudTest, TheChromaBackdropAndTheHideToggleSwitchAsked) {
  SceneObject* chroma = root->Find("ChromaHud");
  ASSERT_TRUE(chroma);
  EXPECT_FALSE(chroma->ActiveSelf());
  hud->ToggleChromaHud();
  EXPECT_TRUE(chroma->ActiveSelf());
  Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_F7)});
  Frame({Key(SDL_KEYUP, SDL_SCANCODE_F7)});
  EXPECT_EQ(chroma->ActiveSelf(), !RaceRules::kDevelopmentBuild);
}

}  // namespace

// Before the first message the banner behind it stays hidden; it shows with a grade and goes
// again once the message has faded.
TEST_F(DragHudTest, TheMessageBannerShowsOnlyWithAMessage) {
  SceneObject* banner = root->Find("Message");
  for (int i = 0; i < 3; ++i) Frame({});
  EXPECT_FALSE(banner->ActiveSelf());
  hud->SetRevLimiter(7700, 7700, 900, false);
  hud->SetGearsCount(6);
  hud->StartRace(7);
  hud->SetOptimalRpm(7600, 333.333f);
  hud->SetRpm(7480);
  hud->SetGear(2);
  Frame({});
  EXPECT_TRUE(banner->ActiveSelf());
  EXPECT_EQ(TextOf("Message/Label"), "Perfect shift");
  for (int i = 0; i < 600; ++i) Frame({});
  EXPECT_FALSE(banner->ActiveSelf());
}

// A grade message keeps its grade's colour after the needle and the window have moved on, and
// an early shift reads on the banner.
TEST_F(DragHudTest, AGradeMessageKeepsItsOwnColour) {
  hud->SetRevLimiter(7700, 7700, 900, false);
  hud->SetGearsCount(6);
  hud->StartRace(7);
  hud->SetOptimalRpm(7600, 333.333f);
  hud->SetRpm(7480);
  hud->SetGear(2);
  // The shift moved the window to the next gear's point and the needle fell.
  hud->SetOptimalRpm(7700, 333.333f);
  hud->SetRpm(5200);
  Frame({});
  auto* label = root->Find("Message/Label")->GetComponent<UiText>();
  EXPECT_EQ(TextOf("Message/Label"), "Perfect shift");
  EXPECT_EQ(label->Color(), UiColor(0x00FF00FF));
  hud->SetGear(3);
  Frame({});
  EXPECT_EQ(hud->LastMessage(), "EarlyShift");
  EXPECT_EQ(label->Color(), UiColor(0xBCC3EEFF));
}

// The speed figure is the whole speed; it changes only when the speed's ceiling does.
TEST_F(DragHudTest, TheSpeedShowsItsWholeFigure) {
  const std::pair<float, const char*> cases[] = {{0.2f, "0"},   {10.2f, "10"},   {10.9f, "10"},
                                                 {11.1f, "11"}, {186.4f, "186"}, {0, "0"}};
  for (const auto& [speed, shown] : cases) {
    hud->SetSpeed(speed);
    Frame({});
    EXPECT_EQ(TextOf("Tachometer/Speed"), shown) << speed;
  }
}

// The optimal-rpm window shows for the launch and, after the start, only for a car with shift
// points past the launch.
TEST_F(DragHudTest, TheOptimalWindowNeedsShiftPointsPastTheLaunch) {
  SceneObject* window = root->Find("Tachometer/Window");
  ASSERT_TRUE(window);
  Frame({});
  EXPECT_TRUE(window->ActiveSelf());
  hud->StartRace(1);
  Frame({});
  EXPECT_FALSE(window->ActiveSelf());
  hud->StartRace(7);
  Frame({});
  EXPECT_TRUE(window->ActiveSelf());
}

// The lamp over the speed lights in the colour of the grade the needle stands in: red past the
// window, yellow a window below it, green inside it, and dark below that.
TEST_F(DragHudTest, TheGradeLampLightsInEachGradesOwnColour) {
  hud->SetRevLimiter(7700, 7700, 900, false);
  hud->SetGearsCount(6);
  hud->StartRace(7);
  hud->SetOptimalRpm(7600, 333.333f);
  const glm::vec2 lamp = CentreOf("Tachometer/Lamp");
  const struct {
    float rpm;
    uint32_t colour;
  } cases[] = {{7650, 0xFF0000FF}, {7100, 0xFFEB04FF}, {7480, 0x00FF00FF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpm);
    hud->SetRpm(c.rpm);
    Frame({});
    ui::Image image = fixture->Render();
    const glm::vec4 seen = ui::Unpack(image.At(static_cast<int>(lamp.x), static_cast<int>(lamp.y)));
    const glm::vec4 want = ui::Unpack(c.colour);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], want[i], 0.08f) << "channel " << i;
  }
}

// The shift control tells the player when to shift: it lights in the go colour only while the
// needle stands in or just below the window, and its own lamp takes the grade's colour as the
// tachometer's does; below the window and past it the control stays usable but unlit.
// The small lamp lies on the leaning SHIFT control: down its height, its left end keeps the same
// distance from the control's leaning left side.
TEST_F(DragHudTest, TheShiftControlsLampLeansWithTheControl) {
  fixture->canvas().Rebuild();
  SceneObject* button = root->Find("Button-Gear");
  SceneObject* lamp = root->Find("Button-Gear/Lamp");
  ASSERT_NE(lamp, nullptr);
  auto* buttonRect = button->GetComponent<UiRect>();
  auto* lampRect = lamp->GetComponent<UiRect>();
  auto* buttonPlate = button->GetComponent<UiPlate>();
  auto* lampPlate = lamp->GetComponent<UiPlate>();
  ASSERT_GT(buttonPlate->lean, 0);
  const ui::Rect r = lampRect->LocalRect();
  // The leftmost point of `plate`'s drawn shape on row y, searched in steps of 0.05.
  auto leftEnd = [](const UiPlate& plate, const UiRect& rect, float y, float from, float to) {
    for (float x = from; x < to; x += 0.05f)
      if (plate.Hit(rect, {x, y})) return x;
    return to;
  };
  std::vector<float> gaps;
  for (float y = r.y0 + 5; y <= r.y1 - 5; y += 1) {
    const float lampLeft = leftEnd(*lampPlate, *lampRect, y, r.x0 - 20, r.x1 + 20);
    const float buttonLeft = leftEnd(*buttonPlate, *buttonRect, y, r.x0 - 80, r.x1);
    gaps.push_back(lampLeft - buttonLeft);
  }
  ASSERT_GE(gaps.size(), 3u);
  for (float g : gaps)
    EXPECT_NEAR(g, gaps.front(), 0.3f) << "the lamp's side and the control's part";
  EXPECT_GT(gaps.front(), 8) << "the lamp keeps clear of the control's side";
}

TEST_F(DragHudTest, TheShiftControlLightsOnlyAtTheShiftPoint) {
  hud->SetRevLimiter(7700, 7700, 900, false);
  hud->SetGearsCount(6);
  hud->StartRace(7);
  hud->SetOptimalRpm(7600, 333.333f);
  auto* styled = root->Find("Button-Gear")->GetComponent<UiStyled>();
  ASSERT_NE(root->Find("Button-Gear/Lamp"), nullptr);
  const glm::vec2 lamp = CentreOf("Button-Gear/Lamp");
  const struct {
    float rpm;
    const char* state;
    uint32_t lamp;
  } cases[] = {{3000, "", 0x000000FF},
               {7100, "shift", 0xFFEB04FF},
               {7480, "shift", 0x00FF00FF},
               {7650, "", 0xFF0000FF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpm);
    hud->SetRpm(c.rpm);
    Frame({});
    EXPECT_EQ(styled->State(), c.state);
    if (c.lamp == 0x000000FF) continue;  // dark: its alpha lets the plate show through
    ui::Image image = fixture->Render();
    const glm::vec4 seen = ui::Unpack(image.At(static_cast<int>(lamp.x), static_cast<int>(lamp.y)));
    const glm::vec4 want = ui::Unpack(c.lamp);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], want[i], 0.08f) << "channel " << i;
  }
  // A press still shifts at any rpm.
  hud->SetRpm(3000);
  Frame({});
  Frame({Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE)});
  Frame({Key(SDL_KEYUP, SDL_SCANCODE_SPACE)});
  EXPECT_EQ(gears, 1);
}
