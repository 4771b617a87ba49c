// Pinches: two fingers with the pressing one captured give a start, half-distance updates
// and a finish with the last update; lifting the captured finger ends the pinch although the
// other stays; a pinch that ends before any update finishes silently; left Alt mirrors the
// mouse through the object's centre.
#include "ui/layout/pinch_listener.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "ui/ui_test_fixture.h"

namespace {

class PinchListenerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    input_->SetMultiTouchEnabled(true);
    object_ = SceneObject::Create("Map", Ui().Canvas()->GameObject());
    auto* rect = object_->AddComponent<UiRect>().get();
    rect->SetAnchor(Anchor::center);
    rect->SetSize({400, 400});
    pinch_ = object_->AddComponent<PinchListener>().get();
    pinch_->OnStarted += {pinch_, [this] { ++started_; }};
    pinch_->OnUpdate += {pinch_, [this](glm::vec2 d) { updates_.push_back(d); }};
    pinch_->OnFinished += {pinch_, [this](glm::vec2 d) { finished_.push_back(d); }};
  }
  // A finger event at a point in pixels from the top left.
  static SDL_Event Finger(Uint32 type, int finger, glm::vec2 at) {
    SDL_Event e = UiScreensTest::Finger(type, at);
    e.tfinger.fingerId = finger;
    return e;
  }
  void Press(int pointer) {
    UiPointer p;
    p.id = pointer;
    pinch_->OnEvent(UiEventKind::PointerDown, p);
  }
  void Release(int pointer) {
    UiPointer p;
    p.id = pointer;
    pinch_->OnEvent(UiEventKind::PointerUp, p);
  }

  Ptr<SceneObject> object_;
  PinchListener* pinch_ = nullptr;
  int started_ = 0;
  std::vector<glm::vec2> updates_, finished_;
};

TEST_F(PinchListenerTest, TwoFingersSpreadAndTheCapturedOneEndsIt) {
  Frame({Finger(SDL_FINGERDOWN, 1, {600, 360})});
  Press(0);
  Frame();
  EXPECT_FALSE(pinch_->IsPinching);  // one finger is no pinch
  Frame({Finger(SDL_FINGERDOWN, 2, {700, 360})});
  EXPECT_TRUE(pinch_->IsPinching);
  EXPECT_EQ(started_, 1);
  ASSERT_TRUE(pinch_->InitialDiff());
  EXPECT_NEAR(pinch_->InitialDiff()->x, 100, 1);
  Frame({Finger(SDL_FINGERMOTION, 2, {800, 400})});
  ASSERT_EQ(updates_.size(), 1u);
  EXPECT_NEAR(updates_[0].x, 50, 1);
  EXPECT_NEAR(updates_[0].y, 20, 1);

  Frame({Finger(SDL_FINGERUP, 1, {600, 360})});
  Release(0);
  Frame();
  EXPECT_FALSE(pinch_->IsPinching);
  ASSERT_EQ(finished_.size(), 1u);
  EXPECT_EQ(finished_[0], updates_.back());
  EXPECT_FALSE(pinch_->Delta());
}

TEST_F(PinchListenerTest, APinchEndingBeforeAnUpdateFinishesSilently) {
  Frame({Finger(SDL_FINGERDOWN, 1, {600, 360}), Finger(SDL_FINGERDOWN, 2, {700, 360})});
  Press(0);
  Frame();
  EXPECT_EQ(started_, 1);
  Release(0);  // let go before the fingers moved
  Frame();
  EXPECT_FALSE(pinch_->IsPinching);
  EXPECT_TRUE(finished_.empty());
  EXPECT_FALSE(pinch_->InitialDiff());
}

TEST_F(PinchListenerTest, LeftAltMirrorsTheMouseThroughTheCentre) {
  Frame({Mouse(SDL_MOUSEMOTION, {740, 360})});  // 100 pixels right of the centre
  Press(-1);
  Frame({Key(SDL_SCANCODE_LALT, SDLK_LALT, true)});
  EXPECT_TRUE(pinch_->IsPinching);
  ASSERT_TRUE(pinch_->InitialDiff());
  EXPECT_NEAR(pinch_->InitialDiff()->x, 200, 2);
  EXPECT_NEAR(pinch_->InitialDiff()->y, 0, 2);
  Frame({Mouse(SDL_MOUSEMOTION, {840, 360})});
  ASSERT_EQ(updates_.size(), 1u);
  EXPECT_NEAR(updates_[0].x, 100, 2);
  Frame({Key(SDL_SCANCODE_LALT, SDLK_LALT, false)});
  EXPECT_FALSE(pinch_->IsPinching);
  EXPECT_EQ(finished_.size(), 1u);
}

}  // namespace
