#pragma once
// A team's joining rules: the requirements screen edits the type, the style and what a new
// member needs (car class level, player rank, car points) on a copy of the team it is given,
// and writes the copy back only when the player saves. The selector under it is the row of
// choices; the requirements screen lets no choice go unselected, the search filter lets every
// choice be cleared.
//
//   auto* screen = uiManager->Open<TeamRequirementsController>();
//   screen->Init(team);          // `team` changes on save only
//
// Each group of choices is a row of buttons in value order, each with a child "Mark" whose
// active state is the choice's on or off. Main thread only.

#include <vector>

#include "engine/runtime/component.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class IntValueInputOnClick;
class UiPicture;
class UiSlider;
class UiText;

class TeamRestrictionsSubcontroller : public Component {
  REFLECTED;

 public:
  static constexpr int32_t UNDEFINED_SELECTION_INDEX = -1;

  // Rows of choice buttons: types by TeamType value, styles by TeamStyle value, user ranks by
  // the restriction's 13-entry rank table, class levels by CarClassLevel value.
  Ref<SceneObject> teamTypeChoices, teamStyleChoices, userRankChoices, carClassLevelChoices;
  Ref<UiSlider> carPointsSlider;
  Ref<UiText> carPointsLabel;
  // A press on the car points opens a number entry (0..1000); it shows the digits while typed.
  Ref<IntValueInputOnClick> carPointsInputOnClick;

  void Init(const Ptr<wire::Team>& team, bool allowUnselect);

  void OnTeamTypePressed(SceneObject* mark);
  void OnTeamStylePressed(SceneObject* mark);
  void OnCarClassLevelPressed(SceneObject* mark);
  void OnUserRankPressed(SceneObject* mark);

  // The marks of a row, in its order.
  static std::vector<SceneObject*> Marks(SceneObject* choices);
  // Every mark but `selected` off; the index of `selected` when it is on, else -1.
  static int32_t RefreshViewSelection(const std::vector<SceneObject*>& marks,
                                      SceneObject* selected);

  void Update() override;

 protected:
  void Awake() override;

 private:
  using Handler = void (TeamRestrictionsSubcontroller::*)(SceneObject*);
  void WireChoices(SceneObject* choices, Handler handler);
  bool Toggle(SceneObject* mark);
  void OnCarPointsSliderChanged(float value);
  void OnCarPointsEntered(int value);
  void RefreshCarPoints();

  Ptr<wire::Team> team_;
  bool allowUnselect_ = false;
  bool typingCarPoints_ = false;
};

class TeamRequirementsController : public ToolkitScreenController {
  REFLECTED;

 public:
  Ref<TeamRestrictionsSubcontroller> restrictions;

  void Init(const Ptr<wire::Team>& team);
  void OnSaveTeamRestrictionsPressed();

  const Ptr<wire::Team>& TeamRestrictions() const { return teamRestrictions_; }

 private:
  Ptr<wire::Team> team_;
  Ptr<wire::Team> teamRestrictions_;
};

// What the create and settings screens show of a team's joining rules.
struct TeamRequirementViews {
  UiText* typeLabel = nullptr;
  UiText* styleLabel = nullptr;
  SceneObject* carClassLevel = nullptr;
  UiPicture* userRankSprite = nullptr;
  UiText* carPointsLabel = nullptr;

  void Show(const Ptr<wire::Team>& team) const;
};
