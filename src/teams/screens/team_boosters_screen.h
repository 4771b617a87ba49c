#pragma once
// A team's boosters: one row per booster kind (running with its time left, available, or locked
// while the team's rating is too low), and for the chosen kind its variants with their effect
// and price in team points. Only the leader activates a variant; a member is told so, and a
// leader short of rating or points is told which. A granted activation closes the screen.
//
//   auto* screen = uiManager->Open<TeamBoostersController>();
//   screen->Init(team);   // right after opening
//
// Rows are "Kinds/Element-0000" on in kind order, variants "Selected/Variants/List/Element-0000"
// on in configuration order. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/ui/ui_color.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class TeamsManager;
class TickersManager;
class UiButton;
class UiPicture;
class UiText;

// The strip of a team's running boosters: the rank's passive bonus, then each running booster
// with its effect. Without boosters it shows only what the rank gives.
class TeamBoostersApplier : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> boosterCash, boosterBlueprint, boosterSecondConsumable, boosterRandomConsumable,
      boosterCrewCooldown, boosterMechanic, boosterPromoter;
  Ref<SceneObject> buttonAdd;  // optional: offered to the leader while a kind is free

  void Apply(const Ptr<Map<wire::TeamBonusType, Ptr<wire::TeamBonus>>>& teamBoosters,
             bool isTeamLeader, int32_t teamPassiveBonusInPercents);
  // The running boosters the last Apply counted.
  int32_t ActiveCount() const { return activeCount_; }

 private:
  int32_t activeCount_ = 0;
};

class TeamBoostersItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<UiText> nameLabel, bonusLabel, availabilityLabel;
  Ref<UiPicture> iconSprite;
  Ref<SceneObject> bonusRoot, lockIconRoot, selectionRoot;

  // Fired when the keys (or a press) select the row.
  Event<> focused;
  // The availability label's new text, each time it is written (once a second while the
  // booster runs); the selected row's feeds the panel's label.
  Event<std::string> AvailabilityTextChanged;

  void Init(const Ptr<wire::TeamBonus>& booster, Settings* settings);
  void Focused() { focused.Fire(); }
  const Ptr<wire::TeamBonus>& Booster() const { return booster_; }
  bool Selected() const;
  void SetSelected(bool selected);
  void RefreshAvailability();
  void Update() override;

  // The time left of a running booster (days to seconds), else "Locked" or "Available".
  static std::string GetAvailabilityText(const wire::TeamBonus& booster,
                                         int64_t currentServerTimestamp);
  // "+20%", "-20%" for the crew's cooldown, nothing for the promoter's or an idle booster.
  static std::string GetBonusText(const wire::TeamBonus& booster);

 private:
  Ptr<wire::TeamBonus> booster_;
  Settings* settings_ = nullptr;
  float availabilityRefreshTime_ = 0;
  // The own colours of the state line and the lock while the chosen row shows them in ink.
  std::optional<UiColor> availabilityOwnColor_, lockOwnColor_;
};

class TeamBoosterVariantsItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> selectionRoot;
  Ref<UiText> descriptionLabel;

  // Fired when the keys (or a press) select the variant.
  Event<> focused;

  void Init(const Ptr<wire::TeamBonus>& variant);
  void Focused() { focused.Fire(); }
  const Ptr<wire::TeamBonus>& BoosterVariant() const { return variant_; }
  bool Selected() const;
  void SetSelected(bool selected);

 private:
  Ptr<wire::TeamBonus> variant_;
};

class TeamBoostersController : public ToolkitScreenController {
  REFLECTED;

 public:
  static constexpr const char* KIND_TEMPLATE = "teams/Element-TeamBoosterRow";
  static constexpr const char* VARIANT_TEMPLATE = "teams/Element-TeamBoosterVariant";

  Inject<::TeamsManager> teamsManager{this};
  Inject<::TickersManager> tickersManager{this};

  Ref<SceneObject> teamBoostersList, teamBoosterPointsRoot, selectedTeamBoosterRoot,
      selectedTeamBoosterLockIconRoot, selectedTeamBoosterVariantsRoot,
      selectedTeamBoosterVariantsList, selectedTeamBoosterLockedRoot;
  Ref<UiButton> activateTeamBoosterButton;
  Ref<UiText> activateTeamBoosterButtonPriceLabel, teamBoosterPointsLabel,
      selectedTeamBoosterNameLabel, selectedTeamBoosterAvailabilityLabel,
      selectedTeamBoosterVariantsDescriptionLabel, selectedTeamBoosterLockedLabel;
  Ref<UiPicture> selectedTeamBoosterIconSprite, selectedTeamBoosterLockedMinRankIconSprite;

  void Init(const Ptr<wire::Team>& team);
  void OnActivateTeamBoosterPressed();

  const Ptr<wire::Team>& Team() const { return team_; }
  std::vector<TeamBoostersItemSubcontroller*> Kinds() const;
  std::vector<TeamBoosterVariantsItemSubcontroller*> Variants() const;
  TeamBoostersItemSubcontroller* SelectedKind() const { return selectedKind_.get(); }
  TeamBoosterVariantsItemSubcontroller* SelectedVariant() const { return selectedVariant_.get(); }
  // The message a press on the disabled activate button shows; empty for none.
  const std::string& LockMessage() const { return lockMessage_; }

  void SelectKind(TeamBoostersItemSubcontroller* item);
  void SelectVariant(TeamBoosterVariantsItemSubcontroller* item);

  // The kind's text of a key prefix ("TeamBoosterName_" and the kind's name).
  static std::string KindText(const std::string& prefix, const wire::TeamBonus& booster);

 protected:
  void OnStart() override;

 private:
  void FillKinds();
  void RefreshSelectedPanel();
  void OnSelectedAvailabilityTextChanged(std::string text);
  bool IsLeader() const;

  Ptr<wire::Team> team_;
  Ref<TeamBoostersItemSubcontroller> selectedKind_;
  Ref<TeamBoosterVariantsItemSubcontroller> selectedVariant_;
  std::string lockMessage_;
};
