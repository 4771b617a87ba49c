/*
 * Lets the player choose a team's type, style, lowest class, rank and car points, and shows the
 * same values read-only elsewhere. A choice is known by its position among its siblings, and that
 * position is the enum value or rank index written to the team. Each press goes through Toggle,
 * then RefreshViewSelection, then the write to the record, so the marks must be up to date before
 * the index is read. The controller gives the selector a clone of the team and copies it back on
 * save.
 */
#include "teams/screens/team_requirements_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "teams/screens/team_views.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/small_widgets.h"
#include "wire/CarClassLevel.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Team.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"
#include "wire/record.h"
#include "wire/thrift_extensions.h"

// The choices need no METHOD entry: Awake wires their presses in code, with the mark that was
// pressed.
REFLECT(TeamRestrictionsSubcontroller, Component, FIELD(teamTypeChoices), FIELD(teamStyleChoices),
        FIELD(userRankChoices), FIELD(carClassLevelChoices), FIELD(carPointsSlider),
        FIELD(carPointsLabel), FIELD(carPointsInputOnClick));
REFLECT(TeamRequirementsController, ToolkitScreenController, FIELD(restrictions),
        METHOD(OnSaveTeamRestrictionsPressed));

namespace {

// A mark that is not in the list gives -1, which the press handlers read as no selection.
int32_t IndexOf(const std::vector<SceneObject*>& marks, SceneObject* mark) {
  auto it = std::find(marks.begin(), marks.end(), mark);
  return it == marks.end() ? -1 : static_cast<int32_t>(it - marks.begin());
}

SceneObject* MarkAt(const std::vector<SceneObject*>& marks, int32_t index) {
  // An index outside the list gives null and not a neighbour, so a stored value with no matching
  // choice selects nothing.
  return index >= 0 && index < static_cast<int32_t>(marks.size()) ? marks[index] : nullptr;
}

bool IsOn(SceneObject* mark) {
  return mark && mark->ActiveSelf();
}

}  // namespace

// --- TeamRestrictionsSubcontroller ---

std::vector<SceneObject*> TeamRestrictionsSubcontroller::Marks(SceneObject* choices) {
  std::vector<SceneObject*> marks;
  if (!choices) return marks;
  for (const Ptr<SceneObject>& choice : choices->Children()) {
    if (choice->IsDestroyed()) continue;
    // A choice without a mark still adds a null entry. This keeps positions equal to stored
    // values: if the second choice has no mark, the third is still index 2.
    marks.push_back(choice->Find("Mark"));
  }
  return marks;
}

int32_t TeamRestrictionsSubcontroller::RefreshViewSelection(const std::vector<SceneObject*>& marks,
                                                            SceneObject* selected) {
  // Switches off the other marks but does not switch `selected` on; Toggle has already set the
  // pressed one. If that mark is now off, the result is the undefined index and the caller clears
  // its field.
  for (SceneObject* mark : marks)
    if (mark && mark != selected) mark->SetActive(false);
  return IsOn(selected) ? IndexOf(marks, selected) : UNDEFINED_SELECTION_INDEX;
}

void TeamRestrictionsSubcontroller::Awake() {
  WireChoices(teamTypeChoices.get(), &TeamRestrictionsSubcontroller::OnTeamTypePressed);
  WireChoices(teamStyleChoices.get(), &TeamRestrictionsSubcontroller::OnTeamStylePressed);
  WireChoices(userRankChoices.get(), &TeamRestrictionsSubcontroller::OnUserRankPressed);
  WireChoices(carClassLevelChoices.get(), &TeamRestrictionsSubcontroller::OnCarClassLevelPressed);
  // Each rank and class choice shows what it stands for.
  if (SceneObject* ranks = userRankChoices.get()) {
    int32_t index = 0;
    for (const Ptr<SceneObject>& choice : ranks->Children()) {
      // The rank table is read for 13 choices at most, so extra children keep their template icon.
      // The position read here is the same index that OnUserRankPressed stores.
      if (index >= 13) break;
      const auto& [league, level] = wire::TeamMemberRestriction::userRanks[index++];
      if (SceneObject* icon = choice->Find("Icon"))
        TeamViews::ShowMainSprite(icon->GetComponent<UiPicture>(),
                                  wire::LeagueLevelRating::GetUserRankIconName(league, level));
    }
  }
  if (SceneObject* levels = carClassLevelChoices.get()) {
    // Classes are numbered by position from 0, matching the cast in OnCarClassLevelPressed.
    // Reordering the choices in the template would change what is saved.
    int32_t value = 0;
    for (const Ptr<SceneObject>& choice : levels->Children())
      TeamViews::ShowClassLevel(choice->Find("Classes"), static_cast<wire::CarClassLevel>(value++));
  }
}

void TeamRestrictionsSubcontroller::Update() {
  // While the number is typed the label shows the digits so far.
  IntValueInputOnClick* input = carPointsInputOnClick.get();
  ScreenKeyboard* keyboard = input && input->InputStarted() ? input->Keyboard() : nullptr;
  if (keyboard && keyboard->Visible()) {
    // The flag remembers that typing was under way, so the stored number is put back once when the
    // keyboard goes and not on every frame.
    typingCarPoints_ = true;
    // An emptied entry shows as 0, so the label does not vanish while the player retypes.
    TeamViews::SetText(carPointsLabel.get(), keyboard->text.empty() ? "0" : keyboard->text);
  } else if (typingCarPoints_) {
    // An entry that changed nothing leaves the stored number on show.
    typingCarPoints_ = false;
    RefreshCarPoints();
  }
}

void TeamRestrictionsSubcontroller::WireChoices(SceneObject* choices, Handler handler) {
  if (!choices) return;
  for (const Ptr<SceneObject>& choice : choices->Children()) {
    SceneObject* mark = choice->Find("Mark");
    if (!mark) continue;
    // The press carries which choice it was, which `on_click` cannot.
    Ref<SceneObject> target{mark};
    // The mark is held by a reference and tested at press time, so a press after the mark is
    // destroyed does nothing.
    UIExtensions::ListenClick(*choice, {this, [this, handler, target] {
                                          if (SceneObject* m = target.get()) (this->*handler)(m);
                                        }});
  }
}

void TeamRestrictionsSubcontroller::Init(const Ptr<wire::Team>& team, bool allowUnselect) {
  team_ = team;
  allowUnselect_ = allowUnselect;
  // With no team the selector stays inert: the press, slider and entry handlers all test `team_`
  // before they write.
  if (!team_) return;
  // A team without restrictions gets an empty record here, because the handlers below use it
  // without a test.
  if (!team_->MemberRestriction()) team_->SetMemberRestriction(New<wire::TeamMemberRestriction>());
  const wire::TeamMemberRestriction& r = *team_->MemberRestriction();
  auto show = [](SceneObject* choices, bool present, int32_t index) {
    const std::vector<SceneObject*> marks = Marks(choices);
    RefreshViewSelection(marks, present ? MarkAt(marks, index) : nullptr);
  };
  show(teamTypeChoices.get(), team_->HasType(), static_cast<int32_t>(team_->Type()));
  show(teamStyleChoices.get(), team_->HasStyle(), static_cast<int32_t>(team_->Style()));
  show(carClassLevelChoices.get(), r.HasMinLevel(), static_cast<int32_t>(r.MinLevel()));
  show(userRankChoices.get(), r.HasUserRank(), r.UserRank());
  if (UiSlider* slider = carPointsSlider.get()) {
    // Init can run more than once on the same slider, and clearing first keeps one change from
    // being handled several times.
    slider->changed_by_user.Clear();
    slider->changed_by_user += {this, &TeamRestrictionsSubcontroller::OnCarPointsSliderChanged};
  }
  if (IntValueInputOnClick* input = carPointsInputOnClick.get())
    input->Init(r.MinCarPotentialRank(), wire::TeamMemberRestriction::MIN_CAR_POINTS,
                wire::TeamMemberRestriction::MAX_CAR_POINTS,
                {{this, &TeamRestrictionsSubcontroller::OnCarPointsEntered}});
  RefreshCarPoints();
}

// Turns the mark on, or off again if unselecting is allowed. It returns true even when a lit mark
// stays lit, so pressing the current choice again just stores the same value. Only a missing mark
// gives false.
bool TeamRestrictionsSubcontroller::Toggle(SceneObject* mark) {
  if (!mark) return false;
  if (!mark->ActiveSelf())
    mark->SetActive(true);
  else if (allowUnselect_)
    mark->SetActive(false);
  return true;
}

void TeamRestrictionsSubcontroller::OnTeamTypePressed(SceneObject* mark) {
  if (!team_ || !Toggle(mark)) return;
  const int32_t index = RefreshViewSelection(Marks(teamTypeChoices.get()), mark);
  // The third choice has index 2 and is stored as the type with value 2. Clearing the choice
  // unsets the field, so that "no type" differs from the type with value 0.
  if (index >= 0)
    team_->SetType(static_cast<wire::TeamType>(index));
  else
    team_->UnsetField("type");
}

void TeamRestrictionsSubcontroller::OnTeamStylePressed(SceneObject* mark) {
  if (!team_ || !Toggle(mark)) return;
  const int32_t index = RefreshViewSelection(Marks(teamStyleChoices.get()), mark);
  if (index >= 0)
    team_->SetStyle(static_cast<wire::TeamStyle>(index));
  else
    team_->UnsetField("style");
}

void TeamRestrictionsSubcontroller::OnCarClassLevelPressed(SceneObject* mark) {
  if (!team_ || !Toggle(mark)) return;
  wire::TeamMemberRestriction& r = *team_->MemberRestriction();
  const int32_t index = RefreshViewSelection(Marks(carClassLevelChoices.get()), mark);
  if (index >= 0) {
    r.SetMinLevel(static_cast<wire::CarClassLevel>(index));
    return;
  }
  // The level is unset before the rank is cleared. OnUserRankPressed tests HasMinLevel after
  // clearing its own field, and finding the level gone it does not call back here.
  r.UnsetField("minLevel");
  // A rank needs a class level: clearing the level clears the rank too.
  if (r.HasUserRank()) {
    SceneObject* rankMark = MarkAt(Marks(userRankChoices.get()), r.UserRank());
    // Only a lit mark is pressed, since Toggle would light a dark one and set a rank where it
    // should be cleared.
    if (IsOn(rankMark)) OnUserRankPressed(rankMark);
  }
}

void TeamRestrictionsSubcontroller::OnUserRankPressed(SceneObject* mark) {
  if (!team_ || !Toggle(mark)) return;
  wire::TeamMemberRestriction& r = *team_->MemberRestriction();
  const int32_t index = RefreshViewSelection(Marks(userRankChoices.get()), mark);
  if (index >= 0) {
    r.SetUserRank(index);
    r.SetHasUserRank(true);
    // A rank needs a class, so choosing a rank with no class set also picks the first one. That
    // call stores the level and returns without touching the rank.
    if (!r.HasMinLevel()) OnCarClassLevelPressed(MarkAt(Marks(carClassLevelChoices.get()), 0));
    return;
  }
  // The flag drops before the level is cleared, for the same reason as in OnCarClassLevelPressed:
  // each handler calls the other, and the cleared field ends the exchange. Clearing a rank thus
  // clears the class as well.
  r.SetHasUserRank(false);
  if (r.HasMinLevel()) {
    SceneObject* levelMark =
        MarkAt(Marks(carClassLevelChoices.get()), static_cast<int32_t>(r.MinLevel()));
    if (IsOn(levelMark)) OnCarClassLevelPressed(levelMark);
  }
}

void TeamRestrictionsSubcontroller::OnCarPointsSliderChanged(float value) {
  if (!team_) return;
  // The slider's share is held to 0 to 1 and scaled to whole points, rounded to the nearest. With
  // a maximum of 10, 0.72 gives 7.2 and is stored as 7.
  const double points = std::nearbyint(std::clamp(static_cast<double>(value), 0.0, 1.0) *
                                       wire::TeamMemberRestriction::MAX_CAR_POINTS);
  team_->MemberRestriction()->SetMinCarPotentialRank(static_cast<int32_t>(points));
  // Writes the rounded points back to the slider, so it rests on the value that is stored: in the
  // case above it moves from 0.72 to 0.7.
  RefreshCarPoints();
}

void TeamRestrictionsSubcontroller::OnCarPointsEntered(int value) {
  if (!team_) return;
  team_->MemberRestriction()->SetMinCarPotentialRank(value);
  RefreshCarPoints();
}

void TeamRestrictionsSubcontroller::RefreshCarPoints() {
  const int32_t points =
      team_ && team_->MemberRestriction() ? team_->MemberRestriction()->MinCarPotentialRank() : 0;
  if (UiSlider* slider = carPointsSlider.get())
    slider->SetValue(std::clamp(
        static_cast<float>(points) / wire::TeamMemberRestriction::MAX_CAR_POINTS, 0.0f, 1.0f));
  TeamViews::SetText(carPointsLabel.get(), std::to_string(points));
  if (IntValueInputOnClick* input = carPointsInputOnClick.get(); input && input->intValue)
    input->intValue = points;
}

// --- TeamRequirementsController ---

void TeamRequirementsController::Init(const Ptr<wire::Team>& team) {
  team_ = team;
  // The selector works on the clone, and saving is what copies it over the team. Closing the
  // screen in another way leaves out that copy.
  teamRestrictions_ = ThriftExtensions::Clone(team);
  if (TeamRestrictionsSubcontroller* selector = restrictions.get())
    selector->Init(teamRestrictions_, false);
}

void TeamRequirementsController::OnSaveTeamRestrictionsPressed() {
  if (team_ && teamRestrictions_) ThriftExtensions::CopyTo(*teamRestrictions_, team_);
  CloseScreen();
}

// --- TeamRequirementViews ---

void TeamRequirementViews::Show(const Ptr<wire::Team>& record) const {
  // Without a record the labels keep what they showed before.
  if (!record) return;
  const wire::Team& team = *record;
  TeamViews::SetText(typeLabel,
                     Localize("labelTeamType_" + std::string(wire::EnumName(team.Type()))));
  TeamViews::SetText(styleLabel,
                     Localize("labelTeamStyle_" + std::string(wire::EnumName(team.Style()))));
  const Ptr<wire::TeamMemberRestriction>& r = team.MemberRestriction();
  // A team without restrictions is shown with class D and, below, 0 car points.
  TeamViews::ShowClassLevel(carClassLevel, r ? r->MinLevel() : wire::CarClassLevel::D);
  const std::string rankIcon = wire::Team::GetUserRankIconName(record);
  if (rankIcon.empty()) {
    // The picture is cleared on purpose when there is no rank, or a view used for several teams
    // would keep the last team's icon.
    if (userRankSprite) userRankSprite->SetPicture("");
  } else {
    TeamViews::ShowMainSprite(userRankSprite, rankIcon);
  }
  TeamViews::SetText(carPointsLabel, std::to_string(r ? r->MinCarPotentialRank() : 0));
}
