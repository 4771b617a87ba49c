// The drag race scene's environment at the race's end: the tagged sources that were playing
// are switched off, the others keep their state, and clearing the scene removes its sounds.
#include "race/drag_race_environment.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/runtime/scene_object.h"
#include "race/drivers/drag_player_controller.h"
#include "race/sounds/race_sounds.h"
#include "shop/service_fixture.h"

namespace {

class DragRaceEnvironmentTest : public shop_testing::ServiceTest {
 protected:
  AudioSource* Source(const std::string& name, bool tagged, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create(name, parent ? parent : scene.get());
    if (tagged) o->SetTag("MuteAtRaceEnd");
    return o->AddComponent<AudioSource>().get();
  }
  Ptr<SceneObject> scene = SceneObject::Create("RaceScene");
};

TEST_F(DragRaceEnvironmentTest, TheEndSilencesPlayingTaggedSourcesAndClearingRemovesTheSounds) {
  auto* env = scene->AddComponent<DragRaceEnvironment>().get();
  AudioSource* crowd = Source("Crowd", true);
  AudioSource* radio = Source("Radio", true);
  radio->GameObject()->SetActive(false);  // switched off before the finish
  AudioSource* engine = Source("Generator", false);
  auto ambience = SceneObject::Create("Ambience", scene.get());
  ambience->AddComponent<EnvironmentSoundGroup>();
  AudioSource* wind = Source("Wind", false, ambience.get());
  auto horn = SceneObject::Create("Horn", scene.get());
  horn->AddComponent<EnvironmentSound>();
  Ref<SceneObject> hornRef = horn.get();
  auto driver = SceneObject::Create("Driver", scene.get());
  auto* controller = driver->AddComponent<DragPlayerController>().get();
  env->PlayerController = controller;
  runtime_.Frame();
  EXPECT_TRUE(crowd->Enabled());
  EXPECT_FALSE(env->EndMusicInitialized());

  controller->OnEngineShutdown();
  runtime_.Frame();
  EXPECT_TRUE(env->EndMusicInitialized());
  EXPECT_FALSE(crowd->Enabled());
  EXPECT_TRUE(radio->Enabled());
  EXPECT_FALSE(radio->Mute());
  EXPECT_FALSE(radio->GameObject()->ActiveSelf());
  EXPECT_TRUE(engine->Enabled());
  EXPECT_FALSE(wind->Enabled());  // the sound group was stopped

  horn = nullptr;
  ASSERT_NE(hornRef.get(), nullptr);
  env->ClearRaceScene();
  EXPECT_EQ(hornRef.get(), nullptr);
}

}  // namespace
