// The broadcast panel against the desktop's broadcast service, which never starts one: a
// start that nothing answers ends as failed and gives pause handling back; a started
// broadcast shows its controls and stopping resets the panel.
#include "ui/widgets/broadcast_controls.h"

#include <gtest/gtest.h>

#include "core/application_event_dispatcher.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "ui/device_services.h"
#include "ui/ui_test_fixture.h"

namespace {

class BroadcastTest : public ui::testing::UiScreensTest {
 protected:
  UIBroadCastController* Make() {
    panel_ = SceneObject::Create("Broadcast");
    panel_->AddComponent<UiRect>();
    for (const char* n : {"Main", "Stream", "List", "MicOn", "MicOff", "CamOn", "CamOff"}) {
      SceneObject::Create(n, panel_.get())->AddComponent<UiRect>();
    }
    panel_->Find("Stream")->AddComponent<UiPlate>();
    auto c = panel_->AddComponent<UIBroadCastController>();
    c->mainButton = panel_->Find("Main");
    c->streamButton = panel_->Find("Stream");
    c->buttonsList = panel_->Find("List");
    c->micOn = panel_->Find("MicOn");
    c->micOff = panel_->Find("MicOff");
    c->cameraOn = panel_->Find("CamOn");
    c->cameraOff = panel_->Find("CamOff");
    c->streamImage = panel_->Find("Stream")->GetComponent<UiPlate>();
    return c.get();
  }
  Ptr<SceneObject> panel_;
};

TEST_F(BroadcastTest, AnUnansweredStartFailsAndRestoresPauseHandling) {
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  UIBroadCastController* c = Make();
  c->StartBrodcast();
  EXPECT_TRUE(c->StartPressed());
  EXPECT_TRUE(hub->OnPauseDisabled);
  c->StartBrodcast();  // a second press while starting does nothing
  Frames(5 * 60);
  EXPECT_TRUE(c->StartPressed());
  Frames(11 * 60);
  EXPECT_FALSE(c->StartPressed());
  EXPECT_FALSE(hub->OnPauseDisabled);
  EXPECT_FALSE(c->ControlsEnabled());
}

TEST_F(BroadcastTest, AStartedBroadcastShowsItsControlsAndStopResets) {
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  UIBroadCastController* c = Make();
  c->StartBrodcast();
  DependencyInjector::Resolve<BroadcastManager>()->OnBroadcastStarted.Fire();
  EXPECT_TRUE(c->ControlsEnabled());
  EXPECT_FALSE(hub->OnPauseDisabled);
  EXPECT_FALSE(panel_->Find("Main")->ActiveSelf());
  EXPECT_TRUE(panel_->Find("Stream")->ActiveSelf());
  EXPECT_TRUE(panel_->Find("MicOn")->ActiveSelf());
  EXPECT_FALSE(panel_->Find("CamOn")->ActiveSelf());
  c->CameraEnable();
  EXPECT_TRUE(panel_->Find("CamOn")->ActiveSelf());
  c->StreamButton();
  EXPECT_FALSE(panel_->Find("List")->ActiveSelf());  // it was shown: the press hides it
  Frames(200);  // the pulse runs, and no timeout ends a started broadcast
  EXPECT_TRUE(c->ControlsEnabled());
  c->StopBroadcast();
  EXPECT_FALSE(c->ControlsEnabled());
  EXPECT_TRUE(panel_->Find("Main")->ActiveSelf());
  EXPECT_FALSE(panel_->Find("Stream")->ActiveSelf());
  EXPECT_EQ(panel_->Find("Stream")->GetComponent<UiPlate>()->Color().rgba, 0xFF0000FFu);
}

}  // namespace
