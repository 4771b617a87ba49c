// The crew manager's screen: four packages of bet races (a free one of 5 and paid ones of 10,
// 50 and 200) and the accept button. Accepting wakes a resting manager for premium when
// needed, checks the funds and sends the manager request through the crew service; the bought
// races raise the profile's manager race count. The screen's state is its context, whose
// properties the labels follow.
//
// The lobby's crew panel opens it. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/binding/bindable.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class CrewManager;
class GameEventManager;
class Profile;
class TickersManager;
class UiButton;
class UiPicture;
class UiText;
class ViewDataCrewMember;

class ViewDataManagerContext : public BindingContext {
  REFLECTED;

 public:
  Property<int> SelectedVariantProperty{this, "SelectedVariant", 5};
  Property<std::string> Label3Property{this, "Label3"};
  Property<std::string> Label10Property{this, "Label10"};
  Property<std::string> Label50Property{this, "Label50"};
  Property<std::string> Label200Property{this, "Label200"};
  Property<std::string> PromptProperty{this, "Prompt"};
  Property<std::string> RacesLeftProperty{this, "RacesLeft"};
  Property<int> Price10Property{this, "Price10"};
  Property<int> Price50Property{this, "Price50"};
  Property<int> Price200Property{this, "Price200"};
  Ptr<ViewDataCrewMember> ManagerImage;

  int SelectedVariant() const { return SelectedVariantProperty(); }
  void SetSelectedVariant(int v) { SelectedVariantProperty.Set(v); }
};

class VMCrewManager : public DeprecatedViewModelAbstract {
  REFLECTED;

 public:
  static constexpr int OPT_1 = 5, OPT_2 = 10, OPT_3 = 50, OPT_4 = 200;

  Inject<::CrewManager> crewManager{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

  // Set from the template.
  Ref<UiButton> acceptButton;
  std::vector<std::string> consumableIconPaths;  // pictures below the screen
  Ref<UiText> label3, label10, label50, label200, prompt, racesLeft, price10, price50, price200,
      cooldownTime;
  Ref<UiPicture> managerImage;
  Ref<SceneObject> lockObject, closeButton;
  // The packages of 5, 10, 50 and 200 races as paths below the screen; each holds its mark
  // "Selected".
  std::vector<std::string> variantPaths;

  void On3RacesClicked() { context_->SetSelectedVariant(OPT_1); }
  void On10RacesClicked() { context_->SetSelectedVariant(OPT_2); }
  void On50RacesClicked() { context_->SetSelectedVariant(OPT_3); }
  void On200RacesClicked() { context_->SetSelectedVariant(OPT_4); }
  void OnAcceptClicked();
  void OnBackPressed() override;

  ViewDataManagerContext* Context() const { return context_.get(); }
  bool IsAcceptEnabled() const { return acceptEnabled_; }
  // The price id of a package, 0 for the free one.
  static int32_t PriceIdOf(int variant);
  // False for a package whose price the server sent below zero.
  bool ForSale(int variant) const;

  void Update() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;

 private:
  void OnSelectedVariantChange();
  // A profile merged while the screen is open (the sync after a lost answer): the races left
  // and the free package's limit follow it.
  void OnProfileUpdate(const Ptr<::Profile>& profile);
  std::string RacesLeftText() const;
  void SetConsumableIcons();
  void UseManager(Ptr<wire::Price> unlockPrice);
  void ShowContext();

  Ptr<ViewDataManagerContext> context_ = New<ViewDataManagerContext>();
  std::vector<Ref<UiPicture>> consumableIcons_;
  std::vector<Ref<SceneObject>> variantButtons_, variantSelections_;
  bool acceptEnabled_ = true;
  std::string acceptLockMessage_;
  Ptr<wire::Price> pendingUnlockPrice_;
};
