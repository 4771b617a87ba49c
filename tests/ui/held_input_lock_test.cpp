// A lock that a part of a screen holds around a routine of its own, taken "while on": the
// routine stops when the screen is switched off, and the lock goes with it, so that the screen
// that covered it takes presses and back. Drawn under a popup the screen stays on, and so does
// its lock.
#include "ui/screens/held_input_lock.h"

#include <gtest/gtest.h>

#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_test_fixture.h"

namespace {

class WorkshopScreen : public ScreenController {
  REFLECTED;
};
class ReminderScreen : public ScreenController {
  REFLECTED;
};
class HallScreen : public ScreenController {
  REFLECTED;
};
REFLECT(WorkshopScreen, ScreenController);
REFLECT(ReminderScreen, ScreenController);
REFLECT(HallScreen, ScreenController);

// Five seconds of work behind a lock, from a press.
class Work : public Component {
  REFLECTED;

 public:
  void StartWork() {
    lock.TakeWhileOn(DependencyInjector::Resolve<UIManager>().get(), this);
    StartRoutine(Run());
  }
  [[nodiscard]] Routine Run() {
    co_await Seconds{5};
    done = true;
    lock.Release();
  }
  HeldInputLock lock;
  bool done = false;
};
REFLECT(Work, Component, METHOD(StartWork));

class HeldInputLockTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-Workshop.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: \"#E02020\"}\n"
          "  CanvasGroup: {}\n"
          "  WorkshopScreen: {}\n"
          "  Work: {}\n"
          "children:\n"
          "  - name: Button\n"
          "    use: ui/kit/button\n"
          "    anchor: bottom_left\n"
          "    pos: [60, -60]\n"
          "    text: Go\n"
          "    on_click: StartWork\n");
    Write("test/Screen-Reminder.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch, blocks_pointer: true}\n"
          "  UiPlate: {fill: \"ink@0.78\"}\n"
          "  CanvasGroup: {}\n"
          "  ReminderScreen: {}\n");
    Write("test/Screen-Hall.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: \"#2040E0\"}\n"
          "  CanvasGroup: {}\n"
          "  HallScreen: {}\n");
  }

  // The workshop, shown, with its work started by a click.
  Work* StartedWork() {
    Ui().Open<WorkshopScreen>();
    auto* workshop = WaitShown<WorkshopScreen>();
    if (!workshop) return nullptr;
    Click(workshop->GameObject()->Find("Button"));
    Work* work = workshop->GetComponent<Work>();
    EXPECT_TRUE(work->lock.Held());
    EXPECT_FALSE(Ui().IsInputEnabled());
    return work;
  }
};

TEST_F(HeldInputLockTest, AWholeViewScreenOverTheWorkTakesInputAndBackLeadsToTheScreen) {
  Work* work = StartedWork();
  ASSERT_NE(work, nullptr);
  // Code opens a screen meanwhile, as a press made just before the work began would.
  auto* hall = Ui().Open<HallScreen>();
  EXPECT_EQ(WaitShown<HallScreen>(), hall);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  EXPECT_FALSE(work->lock.Held());
  EXPECT_FALSE(work->done);  // its routine stopped with the screen
  Escape();
  EXPECT_NE(WaitShown<WorkshopScreen>(), nullptr);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  // The holder's own release afterwards finds nothing to let go.
  work->lock.Release();
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(HeldInputLockTest, UnderAPopupTheWorkKeepsItsLockUntilTheScreenIsPutOutOfSight) {
  Work* work = StartedWork();
  ASSERT_NE(work, nullptr);
  auto* reminder = Ui().Open<ReminderScreen>();
  ASSERT_TRUE(Until([&] { return reminder->Shown(); }));
  Frames(30);
  // Drawn under the popup, the workshop works on, and holds the UI meanwhile.
  EXPECT_TRUE(work->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(work->lock.Held());
  EXPECT_FALSE(Ui().IsInputEnabled());
  // A whole-view screen over the popup puts the workshop out of sight.
  auto* hall = Ui().Open<HallScreen>();
  EXPECT_EQ(WaitShown<HallScreen>(), hall);
  EXPECT_FALSE(work->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  Escape();
  EXPECT_EQ(WaitShown<ReminderScreen>(), reminder);
  Escape();
  EXPECT_NE(WaitShown<WorkshopScreen>(), nullptr);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
}

TEST_F(HeldInputLockTest, UnderAPopupTheWorkEndsAndLetsItsLockGo) {
  Work* work = StartedWork();
  ASSERT_NE(work, nullptr);
  auto* reminder = Ui().Open<ReminderScreen>();
  ASSERT_TRUE(Until([&] { return work->done; }));
  EXPECT_FALSE(work->lock.Held());
  EXPECT_EQ(WaitShown<ReminderScreen>(), reminder);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
}

}  // namespace
