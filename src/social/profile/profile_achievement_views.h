// The two rows of the achievements screen. A group row shows one achievement of its group at a
// time with its cup, name, description, points and progress; while it is its list's selected
// row its arrows step through the group. A level row shows an achievement level of the account,
// whether it is passed, current or ahead, and its reward: a car, a decal or gold. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "engine/ui/ui_events.h"
#include "social/profile/profile_achievements_controller.h"
#include "wire/wire_fwd.h"

class Settings;
class UIAssetManager;
class UIManager;
class UiButton;
class UiPicture;
class UiPlate;
class UiText;
class UniversalList;

class ProfileAchievementSubcontroller : public UiEventHandler {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<UIAssetManager> uiAssetManager{this};
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<UiButton> leftButton, rightButton;
  Ref<SceneObject> selectionFrame, lockIcon, completeMark;
  Ref<UiPicture> cupImage;
  Ref<UiText> pointsLabel, nameLabel, descriptionLabel, progressLabel;
  Ref<UiPlate> progressBar;

  // Called each time the row's object is switched on in `list`: the row opens again on the
  // group's first achievement not yet completed.
  void Init(UniversalList* list, ProfileAchievementsController::Group group);
  void ScrollLeft();
  void ScrollRight();
  int SelectedAchievementIndex() const { return index_; }
  const ProfileAchievementsController::Group& Achievements() const { return group_; }
  bool IsCompleted(const ProfileAchievementData& data) const;

  // The keys' ring landing on the row chooses it, so the frame and the ring stand together.
  bool Handles(UiEventKind kind) const override { return kind == UiEventKind::Select; }
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Clear();
  void UpdateSelection();
  // The selected row is where the keys and the pad go on from.
  void TakeNavigationFocus();
  void ShowAchievement();
  const wire::Achievement* Record(const ProfileAchievementData& data) const;
  bool IsSelected() const;

  Ref<UniversalList> list_;
  ProfileAchievementsController::Group group_;
  int index_ = 0;
};

class ProfileAchievementLevelSubcontroller : public Component {
  REFLECTED;

 public:
  enum class State { Passed, Current, Future };

  Inject<Settings> settings{this};

  // Set from the template; the colours of the icons by state.
  Ref<UiText> nameLabel, descriptionLabel, premiumBonusLabel, progressLabel;
  Ref<SceneObject> premiumBonus, iconBackground, progress;
  Ref<UiPlate> iconBorder;
  Ref<UiPicture> carIcon, premiumIcon, decalIcon;
  UiColor passedColor = UiColor(0xD4FF2AFF), currentColor = UiColor(0xFFFFFFFF),
          futureColor = UiColor(0xFFFFFF66);
  // The icon border's three-colour fills by state, as a plate's fill reads them.
  std::string passedGradient, currentGradient, futureGradient;

  void Init(const wire::AchievementLevel& level);
  State GetState() const { return state_; }
  static State StateOf(int32_t levelNumber, int32_t profileLevel);

 private:
  State state_ = State::Future;
};
