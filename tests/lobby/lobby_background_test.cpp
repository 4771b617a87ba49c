// The lobby's backdrop steps aside for screens with full-screen art of their own.
#include "lobby/lobby_background.h"

#include "../ui/ui_test_fixture.h"
#include "engine/runtime/scene_object.h"
#include "ui/screens/screen_controller.h"

namespace {

class ArtScreen : public ScreenController {
  REFLECTED;
};
REFLECT(ArtScreen, ScreenController);

class PlainScreen : public ScreenController {
  REFLECTED;
};
REFLECT(PlainScreen, ScreenController);

class LobbyBackgroundTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-Art.yaml",
          "components:\n  UiRect: {anchor: stretch}\n  UiPlate: {fill: backdrop}\n"
          "  ArtScreen: {disableLobbyBackground: true}\n");
    Write("test/Screen-Plain.yaml",
          "components:\n  UiRect: {anchor: center, size: [400, 300]}\n  UiPlate: {}\n"
          "  PlainScreen: {}\n");
    // The backdrop lies beside the screens, as in the lobby scene.
    backdrop_ = New<SceneObject>("Backdrop");
    backdrop_->SetParent(Ui().Canvas()->GameObject());
    backdrop_->AddComponent<LobbyBackground>();
  }
  void TearDown() override {
    if (backdrop_) DestroyImmediate(backdrop_.get());
    backdrop_ = nullptr;
    UiScreensTest::TearDown();
  }
  template <class T>
  T* OpenShown() {
    T* screen = Ui().Open<T>();
    EXPECT_TRUE(screen);
    EXPECT_TRUE(Until([&] { return screen->Shown(); }));
    return screen;
  }
  void Close(ScreenController* screen) {
    screen->CloseScreen();
    Frames(30);
  }

  Ptr<SceneObject> backdrop_;
};

TEST_F(LobbyBackgroundTest, AFlaggedScreenHidesTheBackdropUntilItLeaves) {
  // Shown but not yet at rest: the backdrop stays until the screen is fully up.
  ArtScreen* art = Ui().Open<ArtScreen>();
  ASSERT_TRUE(art);
  EXPECT_TRUE(backdrop_->ActiveSelf());
  ASSERT_TRUE(Until([&] { return art->Shown(); }));
  EXPECT_FALSE(backdrop_->ActiveSelf());

  // A screen opened over it hides it first: the backdrop is back behind the new one.
  PlainScreen* plain = OpenShown<PlainScreen>();
  EXPECT_TRUE(backdrop_->ActiveSelf());
  Close(plain);
  ASSERT_TRUE(Until([&] { return art->Shown(); }));
  EXPECT_FALSE(backdrop_->ActiveSelf());

  // Closing brings it back at once, before the screen has gone.
  art->CloseScreen();
  EXPECT_TRUE(backdrop_->ActiveSelf());
}

TEST_F(LobbyBackgroundTest, AScreenWithoutTheFlagChangesNothing) {
  PlainScreen* plain = OpenShown<PlainScreen>();
  EXPECT_TRUE(backdrop_->ActiveSelf());
  Close(plain);
  EXPECT_TRUE(backdrop_->ActiveSelf());
  // Nor does such a screen switch on a backdrop that is off.
  backdrop_->SetActive(false);
  plain = OpenShown<PlainScreen>();
  Close(plain);
  EXPECT_FALSE(backdrop_->ActiveSelf());
}

TEST_F(LobbyBackgroundTest, AGoneBackdropListensNoLonger) {
  size_t shown = Ui().OnScreenShown.HandlerCount();
  size_t hide = Ui().OnScreenHide.HandlerCount();
  size_t closing = Ui().OnScreenClosing.HandlerCount();
  DestroyImmediate(backdrop_.get());
  backdrop_ = nullptr;
  EXPECT_EQ(Ui().OnScreenShown.HandlerCount(), shown - 1);
  EXPECT_EQ(Ui().OnScreenHide.HandlerCount(), hide - 1);
  EXPECT_EQ(Ui().OnScreenClosing.HandlerCount(), closing - 1);
  ArtScreen* art = OpenShown<ArtScreen>();
  Close(art);
}

}  // namespace
