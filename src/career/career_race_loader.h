// Starting the single-player races: the scene of a race track and the race mode that the
// career, the car series and the rating ladder load on it. A mode or screen that is not part
// of the game yet is announced on the ticker and nothing is loaded.
#pragma once

#include <string>

#include "wire/wire_fwd.h"

class ScreenController;
class Settings;
class UIManager;
class UiSelectable;

namespace CareerRaceLoader {

// "Race" and the track's name when that scene exists; else the night street.
std::string SceneOfTrack(wire::RaceTrack track);
// The career's due race: its track, with the reaction start when the opponent asks for it.
// False when there is no due race or no such race mode.
bool LoadCurrentCareerRace(const Settings& settings, UIManager& ui);
// Loads a race of mode `raceClass` on `track`; false when that mode does not exist.
bool LoadRace(UIManager& ui, wire::RaceTrack track, const std::string& raceClass);
// Opens a screen by its class name; false (and the ticker's note) when there is none.
bool OpenScreenByName(UIManager& ui, const std::string& screenClass);
// Loads the car dealer's scene; until its dealer screen is in the game the ticker says so and
// the player stays where they are (the scene alone would be a dead end). False then.
bool OpenCarDealer(UIManager& ui);
// Gives a control of the screen the keys' and pad's focus, as the screen's selected item.
void Focus(UIManager& ui, ScreenController& screen, UiSelectable* control);

}  // namespace CareerRaceLoader
