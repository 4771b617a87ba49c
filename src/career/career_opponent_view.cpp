/*
 * Fills the card from a game event in a single pass through Init. The static helpers turn the
 * opponent's name and difficulty into what is displayed, and the file's local helpers switch
 * objects on or off and lay rows out again. A missing opponent still gives a complete card, with
 * an empty name and normal difficulty. The boss icon depends on the player's career and not on the
 * event.
 */
#include "career/career_opponent_view.h"

#include <cctype>

#include "cars/car_asset_manager.h"
#include "engine/runtime/optional_reference.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/text/localization.h"
#include "wire/Career.h"

REFLECT(CareerOpponentView, Component, FIELD(opponentCarThumbnail), FIELD(opponentNameLabel),
        FIELD(betLabel), FIELD(difficultyLabel), FIELD(betImage), FIELD(betInfo),
        OPTIONAL(difficultyLayout), OPTIONAL(bossIconsContainer));

namespace {

void ShowObject(const Ref<SceneObject>& o, bool visible) {
  if (o) o->SetActive(visible);
}

// Lays the label's row out again: its width follows the text.
void Relayout(UiText* label) {
  SceneObject* parent = label && label->GameObject() ? label->GameObject()->Parent() : nullptr;
  if (auto* layout = parent ? parent->GetComponent<ToolkitLayout>() : nullptr)
    layout->ForceExecute();
}

}  // namespace

// "Al Bo" becomes "AL  BO", six characters from five. The reserve covers the longest case, a name
// made only of blanks.
std::string CareerOpponentView::DisplayName(const std::string& name) {
  std::string shown;
  shown.reserve(name.size() * 2);
  for (unsigned char c : name) {
    if (c == ' ') shown += ' ';
    shown += static_cast<char>(std::toupper(c));
  }
  return shown;
}

std::string CareerOpponentView::DifficultyKey(wire::OpponentComplexity complexity) {
  switch (complexity) {
    case wire::OpponentComplexity::EASY:
      return "labelEasy";
    case wire::OpponentComplexity::HARD:
      return "labelHard";
    default:
      return "labelNormal";
  }
}

// The bytes are red, green, blue, alpha from the highest down, so 0xFF0000FF is opaque red. Values
// other than EASY and HARD share the yellow, just as DifficultyKey gives them "labelNormal".
uint32_t CareerOpponentView::DifficultyColor(wire::OpponentComplexity complexity) {
  switch (complexity) {
    case wire::OpponentComplexity::EASY:
      return 0x00FF00FF;
    case wire::OpponentComplexity::HARD:
      return 0xFF0000FF;
    default:
      return 0xFFEB04FF;  // 1, 235/255, 4/255
  }
}

void CareerOpponentView::Init(const GameEventModel& model) {
  // Comes first because settings and carAssetManager are read below.
  DependencyInjector::InjectObject(*this);
  const GameEventOpponentModel* opponent = model.SelectedOpponent.get();
  // Without an opponent or one of the two services, the thumbnail keeps the picture it had.
  if (opponent && settings && carAssetManager) {
    Ptr<Cars::Car> car = settings->Cars() ? settings->Cars()->Item(opponent->CarId) : nullptr;
    CarAssetManager::ShowThumbnail(opponentCarThumbnail.get(),
                                   carAssetManager->GetCarThumbnail(car));
  }
  opponentNameLabel->SetText(opponent ? DisplayName(opponent->Name) : "");
  ShowObject(betImage, model.IsHaveBet);
  ShowObject(betInfo, model.IsHaveBet);
  betLabel->SetText(std::to_string(model.Bet));
  // Has to follow SetText, since the row is measured by the new text; the difficulty layout below
  // is forced after its label for the same reason.
  Relayout(betLabel.get());
  const wire::OpponentComplexity complexity =
      opponent ? opponent->Complexity : wire::OpponentComplexity::NORMAL;
  difficultyLabel->SetText(Localize(DifficultyKey(complexity)));
  difficultyLabel->SetColor(DifficultyColor(complexity));
  if (ToolkitLayout* layout = difficultyLayout.get()) layout->ForceExecute();
  if (SceneObject* icons = bossIconsContainer.get()) {
    const auto& profile = settings ? settings->Profile() : nullptr;
    // CurrentStageNr counts from 0, so 2 selects "Texture-Stage-3". Without a career the number is
    // 0, which matches no icon numbered from 1, and all of them are hidden.
    const int32_t stage = profile && profile->Career ? profile->Career->CurrentStageNr() + 1 : 0;
    const std::string shown = StageIconPrefix + std::to_string(stage);
    for (const Ptr<SceneObject>& child : icons->Children())
      if (child) child->SetActive(child->Name() == shown);
  }
}
