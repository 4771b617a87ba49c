// The garage, shop, customization and race track scenes, each loaded on its own outside the
// game flow and checked for what a built scene must not hold: objects meant for the editor
// only, main textures left readable, more or fewer root objects than the scene is made of,
// and, on the drift tracks, colliders that break the drift track's rules and switched-off
// renderers under "OptimizedRenderers". Every finding is an error, which fails the scenario.
// The checks run at the third quality level; the tear-down puts the earlier one back.
#pragma once

#include <string>

#include "automation/ui_test.h"
#include "wire/RaceTrack.h"

class Scene;
enum class SceneName : int32_t;

class UITestTracks : public UITest {
  REFLECTED;

 public:
  static constexpr const char* OPTIMIZED_RENDERERS_ROOT_NAME = "OptimizedRenderers";
  static constexpr const char* MAIN_TEXTURE_SHADER_PROPERTY_NAME = "_MainTex";

  // Set-up and tear-down; neither waits.
  Routine Init();
  Routine Clear();

  Routine Garage();
  Routine Customization();
  Routine Shop();
  Routine AugmentedReality();
  Routine RaceAmsterdamDay();
  Routine RaceAmsterdamNight();
  Routine RaceSaltLakeDay();
  Routine RaceSaltLakeNight();
  Routine RaceDragStripDay();
  Routine RaceDragStripNight();
  Routine RaceDockDay();
  Routine RaceDockNight();
  Routine RaceDriftTrack01Day();
  Routine RaceDriftTrack01Night();
  Routine RaceDriftTrack02Day();
  Routine RaceDriftTrack02Night();
  Routine RaceDriftNorthLapDay();
  Routine RaceDriftNorthLapNight();

  Routine TestGarageTrack(SceneName scene);
  Routine TestDragRaceTrack(wire::RaceTrack track);
  Routine TestDriftRaceTrack(wire::RaceTrack track);
  // Loads the scene by the engine's own loading and checks every root object.
  Routine TestScene(std::string sceneName);
  // The same, then the number of roots.
  Routine TestScene(std::string sceneName, int expectedRoots);
  Routine TestDriftScene(std::string sceneName);

  static void TestRoots(const Scene& scene, int expectedRoots);
  static void NotExistEditorOnlyTag(const SceneObject* object);
  static void NotExistReadableTexture(const SceneObject* object);
  static bool IsReadableTexture(const class Texture2D& texture);

 private:
  int qualityLevelIndex = 0;
};
