#pragma once

// Sets up the drag HUD's optional parts when the HUD starts: the emoji strip of a real-time
// bet race, the sign-in button of the tutorial race, and the gear display and shift button,
// which only cars that shift show.
//
// Lifetime: a component on the HUD's root (assets/HUD/DragHud.yaml); the race it serves is
// the active scene's, found when the HUD starts.

#include <string>
#include <vector>

#include "engine/runtime/component.h"

class DragHud;
class InRaceEmojis;
class PlayerCar;
class Profile;
class Race;
class RacersPaths;

class DragHUDBuilder : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<DragHud> dragHud;
  Ref<RacersPaths> racersPaths;
  std::string emojisPrefab = "race/hud_emojis";  // the emoji strip's template
  Ref<SceneObject> elementsParent;               // where the strip goes
  Ref<SceneObject> signInButton;
  // In data `gearshiftElements`: paths below the HUD of what only shifting cars show.
  std::vector<std::string> gearshiftElementPaths;

  Ref<Race> race;

  ::Profile* Profile() const;
  // Real-time bet races carry the emoji strip.
  bool IsInGameEmojisAvailable() const;
  // Makes the emoji strip when the race has one and hands it to the HUD.
  void BuildHud();
  InRaceEmojis* Emojis() const;
  // A car with more than a launch point among its optimal launch and shift points shifts.
  static bool ShiftsGears(const ::PlayerCar& car);

  void Start() override;
  // Shows the gear controls when the race's car shifts gears, hides them when it has one gear.
  // The race asks again once its cars are built: a race in the rival's car learns its car late.
  void SetUpGearshiftElements();

 private:
  void SetUpSignInButton();
  void OpenSignIn();

  Ref<InRaceEmojis> emojis_;
};
