/*
 * Picks the text of the win banner, preferring one made for the opponent's special appearance and
 * falling back to the common label.
 */
#include "race/screens/win_race_screen_controller.h"

#include <cctype>

#include "engine/ui/ui_text.h"
#include "race/results/race_statistics.h"
#include "ui/text/localization.h"
#include "wire/SpecialAppearance.h"
#include "wire/record.h"

REFLECT(WinRaceScreenController, PlanimatedScreen, FIELD(raceWinLabel));

std::string WinRaceScreenController::WinLabelKey(const FullStatistics* opponent) {
  if (opponent && opponent->HasSpecialAppearance()) {
    std::string name(
        wire::EnumName(static_cast<wire::SpecialAppearance>(opponent->SpecialAppearance)));
    // Only the first letter stays upper case: ABC_DEF becomes Abc_def. The casts to unsigned char
    // are needed because toupper and tolower are undefined for negative values.
    for (size_t i = 0; i < name.size(); ++i)
      name[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(name[i]))
                                         : std::tolower(static_cast<unsigned char>(name[i])));
    std::string key = "labelSpecialAppearanceYouWin" + name;
    // An empty name would leave just the bare prefix as the key.
    if (!name.empty() && Localization::Exists(key)) return key;
  }
  return "labelYouWin";
}

void WinRaceScreenController::SetWinLabel(const FullStatistics* opponent) {
  raceWinLabel->SetText(Localize(WinLabelKey(opponent)));
}

void WinRaceScreenController::OnShow() {
  CloseScreen();
}
