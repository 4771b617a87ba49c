/*
 * Starts career races and opens screens whose classes are named by strings. The names are looked
 * up in the reflection registry, so a class that is not registered leads to a notice for the
 * player and a false result instead of a load. LoadCurrentCareerRace finds the due race in the
 * profile and hands it on to LoadRace, which picks the scene through SceneOfTrack.
 */
#include "career/career_race_loader.h"

#include "core/log.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/resources.h"
#include "engine/ui/ui_selectable.h"
#include "lobby/lobby_screen.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/RaceTrack.h"
#include "wire/ShortOpponentGame.h"
#include "wire/record.h"

namespace CareerRaceLoader {

// A track named "AmsterdamNight" gives "RaceAmsterdamNight", which is also the fallback when a
// track has no scene file.
std::string SceneOfTrack(wire::RaceTrack track) {
  std::string scene = "Race" + std::string(wire::EnumName(track));
  if (Resources::Exists("scenes/" + scene + ".yaml")) return scene;
  return "RaceAmsterdamNight";
}

bool LoadRace(UIManager& ui, wire::RaceTrack track, const std::string& raceClass) {
  const TypeInfo* type = TypeInfo::Find(raceClass);
  if (!type) {
    Log::Info("there is no race mode " + raceClass + " yet");
    LobbyTile::ShowNotYetOpen();
    return false;
  }
  ui.LoadRace(SceneOfTrack(track), *type);
  return true;
}

bool LoadCurrentCareerRace(const Settings& settings, UIManager& ui) {
  const auto& profile = settings.Profile();
  // Both conditionals yield a temporary Ptr; binding it to a const reference keeps it alive until
  // the function returns.
  const auto& career = profile ? profile->Career : Ptr<wire::Career>();
  const auto& stage = career ? career->CurrentStage() : Ptr<wire::CareerStageInfo>();
  int32_t index = career ? career->CurrentRaceNr() : 0;
  // The index counts from 0: in a stage of 5 races, 0 to 4 are valid and 5 means that no race is
  // left.
  if (!stage || !stage->Races() || index < 0 || index >= stage->Races()->Count()) {
    Log::Warning("the career has no due race");
    return false;
  }
  const auto& race = (*stage->Races())[static_cast<size_t>(index)];
  // A race without an opponent counts as a plain "RaceCareer".
  bool reaction = race->Opponent() && race->Opponent()->WithTrafficLight();
  return LoadRace(ui, race->RaceTrack(), reaction ? "ReactionRaceCareer" : "RaceCareer");
}

bool OpenScreenByName(UIManager& ui, const std::string& screenClass) {
  const TypeInfo* type = TypeInfo::Find(screenClass);
  if (!type) {
    Log::Info("there is no screen " + screenClass + " yet");
    LobbyTile::ShowNotYetOpen();
    return false;
  }
  ui.Open(*type);
  return true;
}

bool OpenCarDealer(UIManager& ui) {
  ui.LoadScene(SceneName::Shop);
  return true;
}

// Accepts a null control, so callers can pass a GetComponent result unchecked. The screen's
// SelectedItem is set even when there is no input module to select the object at once.
void Focus(UIManager& ui, ScreenController& screen, UiSelectable* control) {
  if (!control || !control->GameObject()) return;
  screen.SelectedItem = control->GameObject();
  if (CanvasInputModule* input = ui.InputModule()) input->SetSelected(control->GameObject());
}

}  // namespace CareerRaceLoader
