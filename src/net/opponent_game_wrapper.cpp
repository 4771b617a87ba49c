/*
 * Copies what a match record says about the opponent into plain display fields, once, at
 * construction. The drag path goes through the OpponentNames functions, which try the localized
 * appearance text first and fall back to the opponent's own record, while the drift path reads
 * that record directly. A null game leaves the fields at their defaults.
 */
#include "net/opponent_game_wrapper.h"

#include <cctype>

#include "ui/text/localization.h"
#include "wire/DriftOpponentGame.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/SpecialAppearance.h"
#include "wire/record.h"

REFLECT(OpponentGameWrapper, Object, FIELD(OpponentName), FIELD(OpponentTeamName),
        FIELD(HasSpecialAppearance));

namespace {

// XMAS_2020 becomes Xmas_2020.
std::string TitleCase(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    // The casts to unsigned char are needed because a negative char passed to these functions is
    // undefined behaviour.
    out[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(out[i]))
                                      : std::tolower(static_cast<unsigned char>(out[i])));
  }
  return out;
}

// Gives nullopt both when no defined appearance is set and when the key has no text, so callers
// simply move on to their next choice.
std::optional<std::string> SpecialText(const wire::OpponentGame& game, const char* prefix) {
  if (!OpponentNames::HasSpecialAppearance(game)) return std::nullopt;
  const std::string key = prefix + TitleCase(wire::EnumName(game.SpecialAppearance()));
  if (!Localization::Exists(key)) return std::nullopt;
  return Localization::Get(key);
}

}  // namespace

bool OpponentNames::HasSpecialAppearance(const wire::OpponentGame& game) {
  // A value without a name would otherwise produce a key that is only the prefix.
  return game.HasSpecialAppearance() && !wire::EnumName(game.SpecialAppearance()).empty();
}

std::string OpponentNames::GetOpponentName(const wire::OpponentGame& game,
                                           const std::string& fallback) {
  if (auto text = SpecialText(game, "labelSpecialAppearanceName")) return *text;
  if (!fallback.empty()) return fallback;
  return game.Opponent() ? game.Opponent()->Name() : std::string();
}

std::string OpponentNames::GetOpponentTeamName(const wire::OpponentGame& game) {
  if (auto text = SpecialText(game, "labelSpecialAppearanceTeam")) return *text;
  return game.Opponent() ? game.Opponent()->TeamName() : std::string();
}

OpponentGameWrapper::OpponentGameWrapper(const Ptr<wire::OpponentGame>& game) {
  if (!game) return;
  Opponent = game->Opponent();
  OpponentCar = game->OpponentCar();
  HasSpecialAppearance = OpponentNames::HasSpecialAppearance(*game);
  // Copied even when the flag above is false, so check the flag before using it.
  SpecialAppearance = game->SpecialAppearance();
  OpponentName = OpponentNames::GetOpponentName(*game);
  OpponentTeamName = OpponentNames::GetOpponentTeamName(*game);
}

OpponentGameWrapper::OpponentGameWrapper(const Ptr<wire::DriftOpponentGame>& game) {
  if (!game) return;
  Opponent = game->Opponent();
  OpponentCar = game->OpponentCar();
  if (Opponent) {
    OpponentName = Opponent->Name();
    OpponentTeamName = Opponent->TeamName();
  }
}
