#pragma once
// Small pieces the team screens share: texts and pictures set only when their element is
// there, the class level of a joining requirement as class badges, and the text of a team or
// chat line made safe to show (markup of the canvas and of the toolkit is shown as typed).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "wire/CarClassLevel.h"
#include "wire/wire_fwd.h"

class SceneObject;
class TickersManager;
class UiInputField;
class UiPicture;
class UiText;

namespace TeamViews {

void SetText(UiText* label, const std::string& text);
// Shows text that a player typed or the server sent: tags and colour codes are drawn as
// characters, control characters become blanks, and the text is cut to `maxCodePoints`.
void SetPlainText(UiText* label, const std::string& text, size_t maxCodePoints = 400);
void SetActive(SceneObject* object, bool active);
// A picture of the "Main" atlas by name (the rank icons).
void ShowMainSprite(UiPicture* picture, const std::string& name);
// The class badges (children "Badge0", "Badge1" ... dressed as ui/kit/class_badge) of a level's
// class and tier pairs, the fun class left out; surplus badges go off.
void ShowClassLevel(SceneObject* row, std::optional<wire::CarClassLevel> level);
// The class badges of class and tier pairs, one each in order; surplus badges go off, and all of
// them without pairs.
void ShowClassTiers(SceneObject* row, const std::vector<Ptr<wire::CarClassTier>>& tiers);
// The team description typed in `input`, trimmed; when it breaks a rule, the ticker shows why
// and there is none.
std::optional<std::string> TypedDescription(const UiInputField* input, TickersManager& tickers);
// The text made plain: what SetPlainText shows.
std::string PlainText(const std::string& text, size_t maxCodePoints);
// An amount of the team's booster points, a currency of their own: it carries their mark in
// front wherever it shows, as cash and gold carry theirs.
std::string BoosterPointsText(int32_t points);

}  // namespace TeamViews
