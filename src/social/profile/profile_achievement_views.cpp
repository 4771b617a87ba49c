/*
 * Fills two kinds of achievement view from the player's profile. The first takes a group of
 * achievements and shows one at a time: Init sets the list, the group and the index, and from then
 * on selection changes and the scroll methods redraw the entry at that index. Completion and
 * progress are looked up in the profile on each redraw, not kept in the view. The second shows a
 * single achievement level, comparing it with the profile's level once in Init and deriving its
 * reward, colours and progress from the result.
 */
#include "social/profile/profile_achievement_views.h"

#include <string>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/profile/achievement_extension.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/Achievement.h"
#include "wire/AchievementLevel.h"
#include "wire/Car.h"

REFLECT(ProfileAchievementSubcontroller, UiEventHandler, FIELD(leftButton), FIELD(rightButton),
        FIELD(selectionFrame), FIELD(lockIcon), FIELD(completeMark), FIELD(cupImage),
        FIELD(pointsLabel), FIELD(nameLabel), FIELD(descriptionLabel), FIELD(progressLabel),
        FIELD(progressBar), METHOD(ScrollLeft), METHOD(ScrollRight));
REFLECT(ProfileAchievementLevelSubcontroller, Component, FIELD(nameLabel), FIELD(descriptionLabel),
        FIELD(premiumBonusLabel), FIELD(progressLabel), FIELD(premiumBonus), FIELD(iconBackground),
        FIELD(progress), FIELD(iconBorder), FIELD(carIcon), FIELD(premiumIcon), FIELD(decalIcon),
        FIELD(passedColor), FIELD(currentColor), FIELD(futureColor), FIELD(passedGradient),
        FIELD(currentGradient), FIELD(futureGradient));

namespace {

// These helpers skip a null target, so a template may leave such a part unset.
void Show(SceneObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
void Show(const Ref<SceneObject>& o, bool shown) {
  Show(o.get(), shown);
}
template <class C>
void Show(const Ref<C>& c, bool shown) {
  if (C* component = c.get()) component->GameObject()->SetActive(shown);
}
void Write(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}
void Fill(const Ref<UiPlate>& bar, float amount) {
  if (UiPlate* p = bar.get()) p->SetFillAmount(amount);
}

}  // namespace

// --- ProfileAchievementSubcontroller ---

void ProfileAchievementSubcontroller::Awake() {
  DependencyInjector::InjectObject(*this);
  Clear();
}

void ProfileAchievementSubcontroller::OnDestroy() {
  // The list can outlive this item, so its handler must not stay behind.
  if (UniversalList* list = list_.get()) list->OnSelectionChange.RemoveOwner(this);
}

// Resets the texts, marks and bar so that a reused item shows nothing of its former group. The
// selection frame and the cup picture are not touched here.
void ProfileAchievementSubcontroller::Clear() {
  Show(leftButton, false);
  Show(rightButton, false);
  Show(lockIcon, false);
  Show(completeMark, false);
  Write(pointsLabel, "");
  Write(nameLabel, "");
  Write(descriptionLabel, "");
  Write(progressLabel, "");
  Fill(progressBar, 0);
}

void ProfileAchievementSubcontroller::Init(UniversalList* list,
                                           ProfileAchievementsController::Group group) {
  Clear();
  // Dropping the old subscription first keeps one handler when the item is set up again, even with
  // the same list.
  if (UniversalList* old = list_.get()) old->OnSelectionChange.RemoveOwner(this);
  list_ = list;
  group_ = std::move(group);
  // Starts from the last achievement, and the loop replaces it with the first one not completed.
  // In a group of three with only the first done, index_ becomes 1; with all three done it stays
  // 2. An empty group gives 0, which ShowAchievement never uses as an index.
  index_ = group_.empty() ? 0 : static_cast<int>(group_.size()) - 1;
  for (int i = 0; i < static_cast<int>(group_.size()); ++i) {
    if (!IsCompleted(group_[i])) {
      index_ = i;
      break;
    }
  }
  if (list) list->OnSelectionChange += {this, &ProfileAchievementSubcontroller::UpdateSelection};
  UpdateSelection();
}

bool ProfileAchievementSubcontroller::IsSelected() const {
  UniversalList* list = list_.get();
  return list && list->SelectedItemGO() == GameObject();
}

void ProfileAchievementSubcontroller::UpdateSelection() {
  // An item that is not active in the hierarchy neither redraws nor takes the focus.
  if (!GameObject() || !GameObject()->ActiveInHierarchy()) return;
  const bool selected = IsSelected();
  Show(selectionFrame, selected);
  if (selected) TakeNavigationFocus();
  ShowAchievement();
}

void ProfileAchievementSubcontroller::OnEvent(UiEventKind kind, UiPointer&) {
  // Carries focus moved by keys or pad over to the list's selection. The IsSelected test ends the
  // round trip: selecting in the list makes this item take the focus, and a Select event coming
  // from that must not select in the list again.
  if (kind != UiEventKind::Select || !list_ || IsSelected()) return;
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!input || !input->KeysInUse()) return;
  auto* behaviour = GameObject()->GetComponent<UListItemBehaviour>();
  UListItem* item = behaviour ? behaviour->Item() : nullptr;
  // An item its list marks as not selectable can hold the focus without becoming the list's
  // selection.
  if (item && item->Selectable) list_->SelectByIndex(item->Index);
}

void ProfileAchievementSubcontroller::TakeNavigationFocus() {
  if (ScreenController* screen = GameObject()->GetComponentInParent<ScreenController>())
    screen->SelectedItem = GameObject();
  // The highlight moves only for a player on the keys or the pad; a press already stands there.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // The focus is set only when it stands elsewhere, which avoids needless repeats on each
  // selection change.
  if (input && input->KeysInUse() && input->Selected() != GameObject())
    input->SetSelected(GameObject());
}

// Finds the profile's record for an achievement. Null means there is no profile or no matching
// record, and callers treat that as not completed. The pointer belongs to the profile's list, so
// use it at once and do not keep it.
const wire::Achievement* ProfileAchievementSubcontroller::Record(
    const ProfileAchievementData& data) const {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->AllAchievements()) return nullptr;
  for (const Ptr<wire::Achievement>& a : *profile->AllAchievements()) {
    if (!a || a->Type() != data.Type) continue;
    // The value must agree in presence as well as in number: data with value 5 matches neither a
    // record with 10 nor one without a value, and data without a value matches only a record that
    // has none.
    const bool sameValue = data.Value ? a->HasValue() && a->Value() == *data.Value : !a->HasValue();
    if (sameValue) return a.get();
  }
  return nullptr;
}

bool ProfileAchievementSubcontroller::IsCompleted(const ProfileAchievementData& data) const {
  const wire::Achievement* record = Record(data);
  return record && AchievementExtension::IsCompleted(*record);
}

void ProfileAchievementSubcontroller::ShowAchievement() {
  if (group_.empty()) return;
  const ProfileAchievementData& data = group_[index_];
  const int count = static_cast<int>(group_.size());
  const bool selected = IsSelected();
  // The arrows appear only on the selected item and only where there is somewhere to go. In a
  // group of three, index 0 shows the right arrow, 1 shows both and 2 shows the left.
  Show(leftButton, selected && index_ > 0);
  Show(rightButton, selected && count > 1 && index_ < count - 1);
  if (uiAssetManager) {
    // When the sprite does not load, the cup keeps the picture it had.
    if (auto sprite = uiAssetManager->LoadSpriteFromAtlas(data.AchievementSpriteName, "Main"))
      cupImage->SetPicture(sprite->PictureName());
  }
  std::string name = Localize(AchievementExtension::LocalizationKey(data.Type, data.Value, "name"));
  // The position is counted from one for the player: index 1 in a group of 3 adds "  2/3". A lone
  // achievement gets no counter.
  if (count >= 2) name += Format("  {0}/{1}", index_ + 1, count);
  Write(nameLabel, name);
  const wire::Achievement* record = Record(data);
  const bool completed = record && AchievementExtension::IsCompleted(*record);
  Show(completeMark, completed);
  Show(lockIcon, !completed);
  if (auto* rect = cupImage->GetComponent<UiRect>()) rect->SetAlpha(completed ? 1.f : 0.5f);
  Write(descriptionLabel, Localize(AchievementExtension::LocalizationKey(
                              data.Type, data.Value, completed ? "descafter" : "desc")));
  Write(pointsLabel, Localize("labelAchievementPoints", "+" + std::to_string(data.Points)));
  Write(progressLabel, "");
  // This is the result for an achievement with no record or with no maximum: no number, and a bar
  // either full or empty.
  Fill(progressBar, completed ? 1.f : 0.f);
  // The check on the maximum also keeps the division below from dividing by zero.
  if (record && record->MaxProgress() > 0) {
    if (completed) {
      Write(progressLabel, std::to_string(record->MaxProgress()));
      Fill(progressBar, 1);
    } else {
      Write(progressLabel, std::to_string(record->Progress()));
      // The cast comes before the division, since whole numbers would give 0 until the end; 3 of
      // 12 fills 0.25 of the bar.
      Fill(progressBar, static_cast<float>(record->Progress()) / record->MaxProgress());
    }
  }
}

void ProfileAchievementSubcontroller::ScrollLeft() {
  // At the first achievement the index stays put, so it never leaves the group; ScrollRight does
  // the same at the last.
  if (index_ > 0) --index_;
  ShowAchievement();
}

void ProfileAchievementSubcontroller::ScrollRight() {
  if (index_ < static_cast<int>(group_.size()) - 1) ++index_;
  ShowAchievement();
}

// --- ProfileAchievementLevelSubcontroller ---

ProfileAchievementLevelSubcontroller::State ProfileAchievementLevelSubcontroller::StateOf(
    int32_t levelNumber, int32_t profileLevel) {
  // With the profile at level 4, levels up to 4 are passed, 5 is current, and 6 and above are
  // future.
  if (levelNumber <= profileLevel) return State::Passed;
  if (levelNumber == profileLevel + 1) return State::Current;
  return State::Future;
}

void ProfileAchievementLevelSubcontroller::Init(const wire::AchievementLevel& level) {
  // Must come before settings is read, as the profile and the car catalogue are reached through
  // it.
  DependencyInjector::InjectObject(*this);
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Without a profile the level counts as 0, which makes level 1 the current one.
  const int32_t current = profile ? profile->AchievementLevel() : 0;
  state_ = StateOf(level.Level(), current);
  if (auto* rect = GetComponent<UiRect>()) rect->SetAlpha(state_ == State::Future ? 0.5f : 1.f);
  Write(nameLabel, Localize("labelEventLevel") + " " + std::to_string(level.Level()));
  // Shows one reward icon and hides the other two, so each branch below need only name its own.
  auto only = [this](UiPicture* shown) {
    for (UiPicture* icon : {carIcon.get(), premiumIcon.get(), decalIcon.get()})
      if (icon) icon->GameObject()->SetActive(icon == shown);
  };
  // Cars awarded take precedence over cars unlocked. The branches then run in order of cars,
  // decals and premium funds, so a level with several rewards shows only the first kind found.
  const auto& cars = level.AwardCars() ? level.AwardCars() : level.UnlockCars();
  if (cars && !cars->empty()) {
    const Ptr<Cars>& catalogue = settings ? settings->Cars() : nullptr;
    // Only the first car of the list is named; if the catalogue does not have it, the description
    // is left empty.
    Ptr<Cars::Car> car = catalogue ? catalogue->Item(*cars->begin()) : nullptr;
    Show(descriptionLabel, true);
    Write(descriptionLabel, car ? car->ModelName() : std::string());
    Show(premiumBonus, false);
    only(carIcon.get());
  } else if (level.UnlockDecals()) {
    Show(descriptionLabel, true);
    Write(descriptionLabel, Localize("labelAchievementLevelDecalReward"));
    Show(premiumBonus, false);
    only(decalIcon.get());
  } else if (level.HasPremiumFunds()) {
    Show(descriptionLabel, false);
    Show(premiumBonus, true);
    Write(premiumBonusLabel, std::to_string(level.PremiumFunds()));
    only(premiumIcon.get());
  }
  Show(iconBackground, state_ == State::Current);
  Show(progress, state_ == State::Current);
  if (state_ == State::Current) {
    // With 120 points of 200 the text passed on is "[fffd2e]120[-]/200", so the markup surrounds
    // only the player's own points.
    Write(progressLabel,
          Localize("labelAchievementPoints",
                   Format("[fffd2e]{0}[-]/{1}", profile ? profile->AchievementPoints() : 0,
                          level.Points())));
  }
  const UiColor colour = state_ == State::Current  ? currentColor
                         : state_ == State::Future ? futureColor
                                                   : passedColor;
  // The icons are all coloured, hidden ones included, so the colour does not depend on which
  // reward was shown.
  for (UiPicture* icon : {carIcon.get(), premiumIcon.get(), decalIcon.get()})
    if (icon) icon->SetColor(colour);
  const std::string& gradient = state_ == State::Current  ? currentGradient
                                : state_ == State::Future ? futureGradient
                                                          : passedGradient;
  // An empty gradient leaves the border's fill as it is.
  if (!gradient.empty()) iconBorder->SetFill(gradient);
}
