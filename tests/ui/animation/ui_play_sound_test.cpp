// Toolkit widget sounds: by the collider's messages, by field changes and by drags.
#include "ui/animation/ui_play_sound.h"

#include <gtest/gtest.h>

#include "content/sounds/game_sounds.h"
#include "core/audio/audio_tools.h"
#include "core/settings/options.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_input.h"
#include "shop/service_fixture.h"

namespace {

// Sends messages and field changes to widgets that carry a sound component, then asks the
// listener's audio source whether something was heard. SetUp puts the listener in the scene and
// runs a frame, Sound builds a widget with its clip and trigger, and Played reads the source and
// silences it. Since a check uses up the sound it finds, it belongs directly after the event it is
// about.
class UIPlaySoundTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    shop_testing::ServiceTest::SetUp();
    ears_ = SceneObject::Create("Camera");
    ears_->AddComponent<AudioListener>();
    runtime_.Frame();
  }
  // Whether the listener's source has played since the last call.
  bool Played() {
    auto* source = ears_->GetComponent<AudioSource>();
    bool playing = source && source->IsPlaying();
    // Stopping here lets the next check start from silence; a clip still running would make a
    // later EXPECT_FALSE fail.
    if (source) source->Stop();
    return playing;
  }
  template <class T>
  T* Sound(UIPlaySoundTrigger trigger) {
    auto o = SceneObject::Create("Widget");
    o->AddComponent<TkInput>();
    auto* s = o->AddComponent<T>().get();
    s->audioClip = GameSounds::Interface("click");
    s->trigger = trigger;
    // Holds an owner of the widget, since the caller gets just a raw pointer to its component.
    objects_.push_back(o);
    return s;
  }
  Ptr<SceneObject> ears_;
  std::vector<Ptr<SceneObject>> objects_;
};

TEST_F(UIPlaySoundTest, CollidersMessagesPlayByTrigger) {
  auto* onRelease = Sound<UIPlaySound>(UIPlaySoundTrigger::OnRelease);
  onRelease->GameObject()->SendMessage("OnPress", {true});
  EXPECT_FALSE(Played());
  onRelease->GameObject()->SendMessage("OnPress", {false});
  EXPECT_TRUE(Played());
  auto* onClick = Sound<UIPlaySound>(UIPlaySoundTrigger::OnClick);
  onClick->GameObject()->SendMessage("OnClick");
  EXPECT_TRUE(Played());
}

TEST_F(UIPlaySoundTest, FieldChangesAndDragsPlayWithTheCustomTrigger) {
  auto* typing = Sound<UIPlayInputSound>(UIPlaySoundTrigger::Custom);
  runtime_.Frame();  // start subscribes to the field
  typing->GetComponent<TkInput>()->changed.Fire("a");
  EXPECT_TRUE(Played());
  // The same kind of field change stays silent when the trigger is OnClick.
  auto* clicky = Sound<UIPlayInputSound>(UIPlaySoundTrigger::OnClick);
  runtime_.Frame();
  clicky->GetComponent<TkInput>()->changed.Fire("b");
  EXPECT_FALSE(Played());

  auto* drag = Sound<UIPlayDraggableSound>(UIPlaySoundTrigger::Custom);
  drag->GameObject()->SendMessage("OnDrag", {glm::vec2(3, 0)});
  EXPECT_TRUE(Played());
  // The switch is static and not part of the fixture, so the test turns it on again at its end.
  Options::SetIsSoundEnabled(false);
  drag->GameObject()->SendMessage("OnDrag", {glm::vec2(3, 0)});
  EXPECT_FALSE(Played());
  Options::SetIsSoundEnabled(true);
}

}  // namespace
