// The loading overlay's order of callbacks, as the scene loads rely on it: hides queue behind
// the running one after the OnEachHide handlers, a show ends a running hide first, a hide ends
// a running show first, and a tips screen already up answers a second request at once.
#include "ui/screens/loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/planimator.h"

namespace {

class LoadingTest : public ui::testing::UiScreensTest {
 protected:
  Loading& Overlay() { return *Ui().GetLoading(); }
  Callback<> Note(char c) {
    return {{&Overlay(), [this, c] { order += c; }}};
  }
  std::string order;
};

TEST_F(LoadingTest, HidesDuringAHideFireOnceItEndsAfterTheEachHideHandlersInCallOrder) {
  Overlay().ShowDefault(Note('s'));
  ASSERT_TRUE(Until([&] { return order == "s"; }));
  Overlay().OnEachHide += {&Overlay(), [this] { order += 'e'; }};
  Overlay().Hide(Note('a'));
  Frame();
  Overlay().Hide(Note('b'));
  EXPECT_EQ(order, "s");
  ASSERT_TRUE(Until([&] { return order.size() == 4; }));
  EXPECT_EQ(order, "seab");
  EXPECT_FALSE(Overlay().Shown());
  // Nothing shown: a hide answers at once.
  Overlay().Hide(Note('c'));
  EXPECT_EQ(order, "seabc");
}

TEST_F(LoadingTest, AnEachHideHandlerWhoseOwnerGoesDuringTheFadeIsPassedOverQuietly) {
  std::vector<std::string> warnings;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  Overlay().ShowDefault(Note('s'));
  ASSERT_TRUE(Until([&] { return order == "s"; }));
  Ptr<SceneObject> watcher = SceneObject::Create("Watcher");
  Overlay().OnEachHide += {watcher.get(), [this] { order += 'w'; }};
  Overlay().OnEachHide += {&Overlay(), [this] { order += 'e'; }};
  Overlay().Hide(Note('h'));
  Frame();
  // The watcher leaves while the overlay fades out, taking its handler with it.
  Overlay().OnEachHide.RemoveOwner(watcher.get());
  Destroy(watcher.get());
  watcher = nullptr;
  ASSERT_TRUE(Until([&] { return order.size() == 3; }));
  EXPECT_EQ(order, "seh");
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  LogSink::RemoveObserver(observer);
}

TEST_F(LoadingTest, AShowEndsARunningHideAndAHideEndsARunningShow) {
  Overlay().ShowLoadingTips(Note('s'));
  ASSERT_TRUE(Until([&] { return order == "s"; }));
  Overlay().OnShown += {&Overlay(), [this] { order += 'o'; }};
  Overlay().Hide(Note('h'));
  Frame();
  // The new show ends the hide first: its callback runs before the show is announced.
  Overlay().ShowCustom("ui/loading/Loading-Tips", Note('t'));
  EXPECT_EQ(order, "sho");
  Frame();
  // And a hide during that show reports the show at once, then plays.
  Overlay().Hide(Note('g'));
  EXPECT_EQ(order, "shot");
  ASSERT_TRUE(Until([&] { return order == "shotg"; }));
  EXPECT_FALSE(Overlay().Shown());
}

TEST_F(LoadingTest, TipsAlreadyUpAnswerASecondRequestAtOnceAndStay) {
  Overlay().ShowLoadingTips(Note('s'));
  ASSERT_TRUE(Until([&] { return order == "s"; }));
  SceneObject* tips = Overlay().CustomScreen();
  ASSERT_NE(tips, nullptr);
  Overlay().ShowLoadingTips(Note('t'));
  EXPECT_EQ(order, "st");
  EXPECT_EQ(Overlay().CustomScreen(), tips);
  Overlay().Hide(Note('h'));
  ASSERT_TRUE(Until([&] { return order == "sth"; }));
  EXPECT_EQ(Overlay().CustomScreen(), nullptr);
}

}  // namespace

namespace {

// A custom screen's hide that has drawn its last pose waits for the frame's end to report; a
// show arriving in between ends that hide at once instead of dropping it, so that the hides
// after it still come to an end.
TEST_F(LoadingTest, AShowBetweenACustomHidesLastPoseAndItsReportStillEndsTheHide) {
  Overlay().ShowLoadingTips(Note('s'));
  ASSERT_TRUE(Until([&] { return order == "s"; }));
  Planimator* p = Overlay().CustomScreen()->GetComponent<Planimator>();
  ASSERT_TRUE(p && p->ContainsState("hide"));
  Overlay().Hide(Note('h'));
  // Run the hide to its last pose within this frame.
  for (int i = 0; i < 10000 && p->Enabled(); ++i) p->Update();
  ASSERT_FALSE(p->Enabled());
  Overlay().ShowCustom("ui/loading/Loading-Tips", Note('t'));
  EXPECT_EQ(order, "sh");
  ASSERT_TRUE(Until([&] { return order == "sht"; }));
  Overlay().Hide(Note('g'));
  ASSERT_TRUE(Until([&] { return order == "shtg"; }));
  EXPECT_FALSE(Overlay().Shown());
}

}  // namespace
