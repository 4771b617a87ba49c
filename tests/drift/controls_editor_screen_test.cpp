// The drift control editor through real pointer events: controls are dragged by their body and
// sized by their edges, never leave the area or shrink below their minimum, are stored at least
// a unit inside the canvas, the choices swap the steering and pedals, overlaps are coloured,
// and leaving with an overlap asks first.
#include <gtest/gtest.h>

#include <filesystem>

#include "drift/controls/controls_editor_screen.h"
#include "drift/controls/drift_control_manager.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_test_fixture.h"
#include "wire/DriftControlSetup.h"
#include "wire/DriftControlsConfig.h"
#include "wire/Rect2I.h"
#include "wire/Vector2I.h"

namespace {

using K = wire::DriftHudControl;

class ControlsEditorTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("drift");
    Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 3, "hash"));
    Ui();
  }
  DriftControlManager& Manager() { return *DependencyInjector::Resolve<DriftControlManager>(); }
  ControlsEditorScreen* Open() {
    Ui().Open<ControlsEditorScreen>();
    Until([this] {
      auto* s = Ui().GetScreen<ControlsEditorScreen>();
      return s && s->Shown() && Ui().IsInputEnabled();
    });
    // Past the screen's fade-in, whose first frames take no pointer.
    Frames(30);
    return Ui().GetScreen<ControlsEditorScreen>();
  }
  // Stored position and size of a kind.
  std::vector<int> Stored(K kind) {
    auto s = Manager().FindFirstControl(kind);
    if (!s) return {};
    return {s->Rect()->Position()->X(), s->Rect()->Position()->Y(), s->Rect()->Size()->X(),
            s->Rect()->Size()->Y()};
  }
  float Scale() { return Ui().Canvas()->Scale(); }
  // Presses `o`, drags it by `by` canvas units (y up) in steps, and lets go.
  void Drag(SceneObject* o, glm::vec2 by) {
    const glm::vec2 at = CentreOf(o);
    const glm::vec2 to = at + glm::vec2(by.x, -by.y) * Scale();
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    for (int i = 1; i <= 4; ++i) Frame({Mouse(SDL_MOUSEMOTION, at + (to - at) * (i / 4.0f))});
    Frame({Mouse(SDL_MOUSEBUTTONUP, to)});
    Settle();
  }
  // Presses that follow each other closely are one press to the input: the next waits.
  void Settle() { Frames(30); }
  void Press(SceneObject* o) {
    Click(o);
    Settle();
  }
};

TEST_F(ControlsEditorTest, DragsAndResizesStayInsideAndAreStoredAtOnce) {
  ControlsEditorScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Editors().size(), 5u);
  ControlEditor* gas = screen->EditorOf(K::ACCELERATION_PEDAL);
  ASSERT_NE(gas, nullptr);
  // Dragged far past the bottom right: it stops at the edge, and its corners are stored a
  // unit inside the canvas.
  Drag(gas->GameObject(), {900, -400});
  EXPECT_EQ(Stored(K::ACCELERATION_PEDAL), (std::vector<int>{1630, 1, 289, 289}));
  // The right edge dragged 250 units left: the minimum width of 100.
  ControlEditor* handbrake = screen->EditorOf(K::HANDBRAKE);
  Drag(handbrake->GameObject()->Find("Right"), {-250, 0});
  EXPECT_EQ(Stored(K::HANDBRAKE), (std::vector<int>{1250, 80, 100, 290}));
  // The left edge of the left arrow dragged beyond the area: its right side stays.
  ControlEditor* left = screen->EditorOf(K::LEFT_ARROW);
  Drag(left->GameObject()->Find("Left"), {-200, 0});
  EXPECT_EQ(Stored(K::LEFT_ARROW), (std::vector<int>{1, 80, 369, 290}));
  // It ends at 370, short of the right arrow at 380.
  EXPECT_FALSE(left->Intersected());
  EXPECT_TRUE(Manager().IsPlacementConfigValid());
  screen->OnBackPressed();
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<ControlsEditorScreen>() == nullptr; }));
}

TEST_F(ControlsEditorTest, ChoicesSwapControlsAndAnOverlapAsksBeforeLeaving) {
  ControlsEditorScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->arrowsToggle->IsOn());
  EXPECT_TRUE(screen->pedalToggle->IsOn());
  Press(screen->wheelToggle->GameObject());
  EXPECT_TRUE(screen->wheelToggle->IsOn());
  EXPECT_FALSE(screen->arrowsToggle->IsOn());
  ASSERT_NE(screen->EditorOf(K::WHEEL), nullptr);
  EXPECT_EQ(screen->EditorOf(K::LEFT_ARROW), nullptr);
  // Each editor shows its control's own atlas picture.
  for (const Ref<ControlEditor>& editor : screen->Editors())
    EXPECT_EQ(editor->image->Picture(),
              "sprites/Main/" + std::string(wire::EnumName(editor->Control())));
  EXPECT_EQ(Stored(K::WHEEL), (std::vector<int>{80, 80, 825, 780}));
  // The tilt has no editor; the pedal slider brakes itself.
  Press(screen->gyroscopeToggle->GameObject());
  EXPECT_EQ(screen->EditorOf(K::GYROSCOPE), nullptr);
  Press(screen->accelerationSliderToggle->GameObject());
  EXPECT_EQ(screen->EditorOf(K::BRAKE_PEDAL), nullptr);
  EXPECT_EQ(screen->Editors().size(), 2u);
  // Switching the chosen one off keeps it.
  Press(screen->accelerationSliderToggle->GameObject());
  EXPECT_TRUE(screen->accelerationSliderToggle->IsOn());
  // The arrows again, and the right arrow dragged onto the left one.
  Press(screen->arrowsToggle->GameObject());
  Press(screen->pedalToggle->GameObject());
  ControlEditor* right = screen->EditorOf(K::RIGHT_ARROW);
  ASSERT_NE(right, nullptr);
  Drag(right->GameObject(), {-100, 0});
  EXPECT_TRUE(right->Intersected());
  EXPECT_TRUE(screen->EditorOf(K::LEFT_ARROW)->Intersected());
  EXPECT_FALSE(Manager().IsPlacementConfigValid());
  // Leaving asks; yes stays, no leaves the layout for the next check to replace.
  screen->OnBackPressed();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert && alert->Shown(); }));
  alert->Positive();
  Frames(30);
  ASSERT_NE(Ui().GetScreen<ControlsEditorScreen>(), nullptr);
  screen->OnBackPressed();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  alert->Negative();
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<ControlsEditorScreen>() == nullptr; }));
  Manager().ValidateConfigSetup();
  EXPECT_EQ(Stored(K::RIGHT_ARROW), (std::vector<int>{380, 80, 290, 290}));
  // The reset puts chosen controls back.
  screen = Open();
  Drag(screen->EditorOf(K::HANDBRAKE)->GameObject(), {-300, 300});
  Press(screen->resetButton.get());
  EXPECT_EQ(Stored(K::HANDBRAKE), (std::vector<int>{1250, 80, 290, 290}));
}

// While the editor is open one finger moves one control; every step of a drag sounds, and so
// does letting go, and an invalid layout sounds its warning as the editor asks.
TEST_F(ControlsEditorTest, ItTakesOneFingerAndSoundsEveryDragStepAndTheDrop) {
  Ptr<SceneObject> ears = SceneObject::Create("Ears");
  ears->AddComponent<AudioListener>();
  const auto played = [&] {
    auto* source = ears->GetComponent<AudioSource>();
    const bool playing = source && source->IsPlaying();
    if (source) source->Stop();
    return playing;
  };
  ControlsEditorScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(Input::Current()->MultiTouchEnabled());
  SceneObject* right = screen->EditorOf(K::RIGHT_ARROW)->GameObject();
  const glm::vec2 at = CentreOf(right);
  Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
  played();
  for (int i = 1; i <= 3; ++i) {
    Frame({Mouse(SDL_MOUSEMOTION, at - glm::vec2(40.0f * i * Scale(), 0))});
    EXPECT_TRUE(played()) << "drag step " << i;
  }
  Frame({Mouse(SDL_MOUSEBUTTONUP, at - glm::vec2(120 * Scale(), 0))});
  EXPECT_TRUE(played());
  Settle();
  played();
  ASSERT_FALSE(Manager().IsPlacementConfigValid());
  screen->OnBackPressed();
  EXPECT_TRUE(played());
  ASSERT_TRUE(Until([&] { return Ui().GetAlert()->Shown(); }));
  Ui().GetAlert()->Negative();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<ControlsEditorScreen>() == nullptr; }));
  EXPECT_TRUE(Input::Current()->MultiTouchEnabled());
}

}  // namespace
