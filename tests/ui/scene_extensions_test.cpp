/*
 * Checks the small helpers that answer questions about the active scene, object paths, caught
 * errors and rectangles, then the two that act over frames: waiting for a settled frame and
 * forcing a layout rebuild. The rectangle tests place elements at known positions, rebuild the
 * canvas and only then read world rectangles. The frame tests make a request, step frames by hand
 * and look at counters or dirty flags, so the number of frames stepped is part of what is checked.
 */
#include "ui/scene_extensions.h"

#include <gtest/gtest.h>

#include "core/extensions/force_rebuild_layout.h"
#include "core/injector.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_rect.h"
#include "net/client_server_exception.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_test_fixture.h"

using ui::testing::UiFixture;

TEST(SceneExtensions, ActiveSceneNames) {
  Runtime runtime;
  runtime.NewScene("RaceAmsterdamNight");
  EXPECT_TRUE(SceneExtensions::IsRaceScene());
  EXPECT_TRUE(SceneExtensions::IsRaceNight());
  // The track is what remains between the leading "Race" and the trailing "Night":
  // "RaceAmsterdamNight" gives "Amsterdam".
  EXPECT_EQ(SceneExtensions::CurrentRaceSceneName(), "Amsterdam");
  runtime.NewScene("LobbyNight");
  // A "Night" ending does not make a race, and a name that merely begins with "Lobby" is not the
  // lobby.
  EXPECT_FALSE(SceneExtensions::IsRaceNight());
  EXPECT_FALSE(SceneExtensions::IsLobbyScene());
  runtime.NewScene("Lobby");
  EXPECT_TRUE(SceneExtensions::IsLobbyScene());
  EXPECT_TRUE(SceneExtensions::CurrentSceneIs(SceneName::Lobby));
  EXPECT_TRUE(SceneExtensions::IsCurrentSceneStartsWith("Lob"));
  EXPECT_EQ(SceneExtensions::GetRaceSceneName(wire::RaceTrack::Dragstrip_Night),
            "RaceDragstrip_Night");

  auto a = SceneObject::Create("A");
  auto b = SceneObject::Create("B", a.get());
  auto c = SceneObject::Create("C", b.get());
  EXPECT_EQ(SceneExtensions::GetGameObjectPath(*c), "A/B/C");

  auto error = std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR));
  EXPECT_TRUE(ObjectExtensions::IsResponseErr(error, wire::ResponseError::TECHNICAL_ERROR));
  // An exception of another type and an empty pointer both answer false; neither may escape as a
  // throw.
  EXPECT_FALSE(ObjectExtensions::IsResponseErr(std::make_exception_ptr(std::runtime_error("x")),
                                               wire::ResponseError::TECHNICAL_ERROR));
  EXPECT_FALSE(ObjectExtensions::IsResponseErr(nullptr, wire::ResponseError::TECHNICAL_ERROR));
}

TEST(TransformExtensions, RectangleBoundsContainmentAndVisibility) {
  UiFixture ui({1920, 1080});
  auto box = ui.Element("Box", nullptr, Anchor::top_left, {100, 100}, {400, 300});
  auto inside = ui.Element("Inside", box.get(), Anchor::top_left, {10, 10}, {50, 50});
  // Sticks out of the 400 wide box on two sides: 380 + 50 = 430 is 30 past the right edge, and -20
  // is 20 above the top.
  auto stray = ui.Element("Stray", box.get(), Anchor::top_left, {380, -20}, {50, 50});
  // Only a 20 by 20 corner lies on the 1920 by 1080 screen, so it is visible but not fully
  // visible.
  auto off = ui.Element("Off", nullptr, Anchor::top_left, {1900, 1060}, {100, 100});
  ui.canvas().Rebuild();
  auto* boxRect = box->GetComponent<UiRect>();
  auto* strayRect = stray->GetComponent<UiRect>();
  const ui::Rect bounds = TransformExtensions::GetWorldBounds(*boxRect);
  EXPECT_EQ(bounds, boxRect->WorldRect());
  EXPECT_TRUE(TransformExtensions::ContainsObject(*boxRect, *inside->GetComponent<UiRect>()));
  EXPECT_FALSE(TransformExtensions::ContainsObject(*boxRect, *strayRect));

  const ui::Rect local = TransformExtensions::ToLocal(*inside->GetComponent<UiRect>(), *boxRect);
  const ui::Rect own = inside->GetComponent<UiRect>()->LocalRect();
  EXPECT_NEAR(local.x0, own.x0, 1e-3);  // a child's rectangle is in its parent's units
  EXPECT_NEAR(local.Width(), 50, 1e-3);

  // Moves the stray 30 left and 20 down without resizing it, so in the box it spans 350 to 400
  // across and 0 to 50 down.
  TransformExtensions::EncloseMove(*boxRect, *strayRect);
  // The move shows in the world rectangle after a layout, so rebuild before reading it.
  ui.canvas().Rebuild();
  EXPECT_TRUE(TransformExtensions::ContainsObject(*boxRect, *strayRect));
  const ui::Rect moved = strayRect->WorldRect();
  EXPECT_NEAR(moved.x1, bounds.x1, 1e-3);  // pushed in by exactly what stuck out
  EXPECT_NEAR(moved.y0, bounds.y0, 1e-3);

  EXPECT_TRUE(TransformExtensions::IsFullyVisibleFrom(*boxRect));
  EXPECT_TRUE(TransformExtensions::IsVisibleFrom(*off->GetComponent<UiRect>()));
  EXPECT_FALSE(TransformExtensions::IsFullyVisibleFrom(*off->GetComponent<UiRect>()));
}

namespace {
// A callback target that counts its calls and can fail on demand. The count goes up before the
// throw, so a failing call is still seen.
struct Done : Object {
  int calls = 0;
  bool throws = false;
  void Hit() {
    ++calls;
    if (throws) throw std::runtime_error("done failed");
  }
};
}  // namespace

class SettledFrame : public ui::testing::UiScreensTest {};

TEST_F(SettledFrame, ComesAfterTwoFrameEndsAndAlwaysUnlocks) {
  UIManager& manager = Ui();
  auto holder = SceneObject::Create("Holder");
  auto* component = holder->AddComponent<UiRect>().get();
  // Both rounds share one manager: input has to be on again after a callback that throws just as
  // after one that returns.
  for (bool throws : {false, true}) {
    auto done = New<Done>();
    done->throws = throws;
    BehaviourExtensions::WaitFrameRateStabilized(*component, Callback<>({done.get(), &Done::Hit}),
                                                 true);
    EXPECT_FALSE(manager.IsInputEnabled()) << throws;
    Frame();
    EXPECT_EQ(done->calls, 0);
    Frame();
    EXPECT_EQ(done->calls, 1) << throws;
    EXPECT_TRUE(manager.IsInputEnabled()) << throws;
  }
}

// The reference is taken by value so that the coroutine keeps its own copy across the wait; the
// caller passes a temporary.
Routine MarkDirtyAtEndOfFrame(Ref<UiRect> rect) {
  co_await EndOfFrame{};
  rect->MarkLayoutDirty();
}

// A panel that holds a canvas of its own (a scroll view's, a popup's) is laid out whole.
TEST(ForceRebuildLayout, RebuildsEveryCanvasOfItsSubtree) {
  UiFixture ui;
  auto panel = ui.Element("Panel", nullptr, Anchor::top_left, {0, 0}, {200, 200});
  panel->SetActive(false);
  auto* rebuild = panel->AddComponent<ForceRebuildLayout>().get();
  rebuild->_execute = ForceRebuildLayout::Execute::Manually;
  panel->SetActive(true);
  // The inner canvas comes before the rectangles, as a template builds it.
  auto inner = SceneObject::Create("Inner", panel.get());
  auto innerCanvas = inner->AddComponent<UiCanvas>();
  inner->AddComponent<UiRect>()->SetSize({100, 100});
  innerCanvas->SetScreen({1280, 720});
  auto item = ui.Element("Item", inner.get(), Anchor::top_left, {0, 0}, {10, 10});
  // Settles both canvases first, so that a dirty flag seen later comes from the routine and not
  // from the setup.
  ui.runtime().Frame(0.01);
  ui.canvas().Rebuild();
  innerCanvas->Rebuild();
  // The item must belong to the inner canvas, or its dirty mark would say nothing about nested
  // canvases.
  ASSERT_EQ(item->GetComponent<UiRect>()->Canvas(), innerCanvas.get());
  // A change made after the canvases' own late layout, at the end of the frame: only the
  // forced rebuild, which runs after it, lays it out before the frame is drawn.
  panel->GetComponent<UiRect>()->StartRoutine(
      MarkDirtyAtEndOfFrame(Ref<UiRect>(item->GetComponent<UiRect>())));
  rebuild->ForceRebuild();
  ui.runtime().Frame(0.01);
  EXPECT_FALSE(innerCanvas->LayoutDirty());
  EXPECT_FALSE(ui.canvas().LayoutDirty());
}

TEST(ForceRebuildLayout, RunsWhenTheDesignerChoseAndStopsWhenDisabled) {
  UiFixture ui;
  auto box = ui.Element("Box", nullptr, Anchor::top_left, {0, 0}, {100, 100});
  box->SetActive(false);  // fields are set before the component is enabled, as from a template
  auto* manual = box->AddComponent<ForceRebuildLayout>().get();
  manual->_execute = ForceRebuildLayout::Execute::Manually;
  box->SetActive(true);
  auto every = ui.Element("Every", nullptr, Anchor::top_left, {0, 0}, {10, 10});
  every->SetActive(false);
  auto* each = every->AddComponent<ForceRebuildLayout>().get();
  each->_execute = ForceRebuildLayout::Execute::OnUpdate;
  every->SetActive(true);
  for (int i = 0; i < 3; ++i) ui.runtime().Frame(0.01);
  EXPECT_EQ(manual->RebuildCount(), 0);
  EXPECT_EQ(each->RebuildCount(), 3);
  manual->ForceRebuild();
  every->SetActive(false);
  // One manual request gives one rebuild however many frames follow, while the disabled component
  // stays at the 3 it had.
  for (int i = 0; i < 3; ++i) ui.runtime().Frame(0.01);
  EXPECT_EQ(manual->RebuildCount(), 1);
  EXPECT_EQ(each->RebuildCount(), 3);
}
