#include "tutorial/tutorials_manager.h"

#include "car_scene/garage/garage_environment.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "net/client.h"
#include "offline/offline_settings.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "tutorial/played_tutorials.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_analytics.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorial_flow.h"
#include "tutorial/tutorial_restrictions.h"
#include "tutorial/tutorial_stages_settings.h"
#include "tutorial/tutorial_view.h"
#include "tutorial/tutorials_nitro_check.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CompleteTutorialRequest.h"
#include "wire/CompleteTutorialResponse.h"
#include "wire/Operation.h"
#include "wire/Profile.h"

REFLECT(TutorialsManager, Object);
SERVICE(TutorialsManager)

REFLECT(TutorialsNitroCheck, NitroTutorialCheck);
SERVICE(TutorialsNitroCheck)

// The shop opens on the nitro tutorial's explanation at the tutorial's shop stage.
bool TutorialsNitroCheck::NitroTutorialAtStage(int32_t stage) {
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  return tutorials && tutorials->IsTutorialActiveByType(wire::TutorialType::UPGRADE_NITRO) &&
         tutorials->CurrentStage() == stage;
}
REFLECT(TutorialsSetUp, Component, FIELD(tutorialView), FIELD(topPanel));

using TT = wire::TutorialType;

TutorialsManager::TutorialsManager() = default;

TutorialsManager::~TutorialsManager() = default;

TutorialView* TutorialsManager::View() const {
  return tutorialView_.get();
}
ITutorialFlow* TutorialsManager::Flow() const {
  return tutorialFlow_.get();
}
void TutorialsManager::PostConstruct() {
  MakeFlow();
  tutorialAnalytics_ = New<TutorialAnalytics>();
}

void TutorialsManager::Dispose() {
  Detach();
}

void TutorialsManager::MakeFlow() {
  tutorialFlow_ = New<TutorialFlow>(New<TutorialFactory>(), New<TutorialRestrictions>(nullptr));
}

void TutorialsManager::Init(TutorialView* view, SceneObject* topPanel) {
  DependencyInjector::InjectObject(*this);
  Detach();
  tutorialView_ = view;
  if (view) {
    view->Init(uiManager.get());
    view->TutorialElementInteracted += {this, &TutorialsManager::OnTutorialElementInteracted};
  }
  MakeFlow();
  activeScreenGetter_ =
      New<ActiveScreenGetter>(uiManager.get(), nullptr, applicationEventDispatcher.get());
  tutorialElementsGetter_ =
      New<TutorialElementsGetter>(applicationEventDispatcher.get(), topPanel, this);
  if (Runtime* rt = Runtime::Current())
    rt->scene_unloading += {this, &TutorialsManager::OnSceneUnloading};
  if (!tutorialAnalytics_) tutorialAnalytics_ = New<TutorialAnalytics>();
}

void TutorialsManager::OnSceneUnloading(Scene*) {
  // The overlay goes with the scene (the view sees to it); a stage that was shown or looked up
  // waits, paused, for its type to be started again, so that the lobby is not held by it.
  ++lookup_;
  if (tutorialFlow_->IsTutorialActive() && !tutorialFlow_->IsPaused())
    tutorialFlow_->PauseTutorial();
}

void TutorialsManager::Detach() {
  if (Runtime* rt = Runtime::Current()) rt->scene_unloading.RemoveOwner(this);
  if (TutorialView* view = tutorialView_.get())
    view->TutorialElementInteracted -= {this, &TutorialsManager::OnTutorialElementInteracted};
}

bool TutorialsManager::IsTutorialEnabled(TT type) {
  auto asset = TutorialStagesSettings::Load(type);
  return asset && asset->IsEnable();
}

bool TutorialsManager::StartTutorial(TT type, int32_t startStage, Callback<> actionAfterTutorial) {
  if (!tutorialView_ || !tutorialElementsGetter_) return false;
  if (!IsTutorialEnabled(type) || stranded_.count(type)) return false;
  if (!tutorialFlow_->StartTutorial(type, startStage, std::move(actionAfterTutorial))) return false;
  return StartCurrent(type);
}

bool TutorialsManager::CanStartTutorial(TT type) {
  return IsTutorialEnabled(type) && !stranded_.count(type) && tutorialFlow_->CanStartTutorial(type);
}

bool TutorialsManager::ForceStartTutorial(TT type, int32_t startStage) {
  if (tutorialFlow_->IsTutorialActive()) {
    if (tutorialView_) tutorialView_->EndTutorial();
    tutorialFlow_->EndTutorial();
  }
  tutorialFlow_->ForceStartTutorial(type, startStage, {});
  StartCurrent(type);
  return true;
}

bool TutorialsManager::StartCurrent(TT type) {
  tutorialAnalytics_->SendStartEvent(type);
  currentTutorialStagesSettings_ = TutorialStagesSettings::Load(type);
  if (!currentTutorialStagesSettings_) {
    Log::Error(Format("currentTutorialStagesSettings is null. Tutorial type: {0}",
                      TutorialTypeName(type)));
    // Nothing can be shown: the tutorial must not stay current and keep every other one out.
    tutorialFlow_->EndTutorial();
    return false;
  }
  if (!tutorialView_) return true;
  tutorialView_->StartTutorial();
  HandleCurrentStage();
  return true;
}

void TutorialsManager::HandleCurrentStage() {
  if (!tutorialFlow_->IsTutorialActive()) return;
  tutorialFlow_->ValidateCurrentStage();
  if (!tutorialFlow_->IsCurrentStageAvailable()) {
    EndTutorial();
    return;
  }
  const uint64_t lookup = ++lookup_;
  const TT type = tutorialFlow_->TutorialType();
  const int32_t stage = tutorialFlow_->CurrentStage();
  const TutorialStage* record = currentTutorialStagesSettings_
                                    ? currentTutorialStagesSettings_->GetTutorialStage(stage)
                                    : nullptr;
  TutorialElementsCallback answer{{this, [this, lookup](const TutorialElementsAnswer& elements) {
                                     if (lookup == lookup_) HandleTutorialElements(elements);
                                   }}};
  if (record && record->RaceStage()) {
    tutorialElementsGetter_->GetTutorialElements(nullptr, type, stage, std::move(answer));
    return;
  }
  activeScreenGetter_->GetActiveScreen({{this, [this, lookup](SceneObject* screen) {
                                           if (lookup == lookup_) OnActiveScreenGotten(screen);
                                         }}});
}

void TutorialsManager::OnActiveScreenGotten(SceneObject* screen) {
  if (!tutorialFlow_->IsTutorialActive()) return;
  const uint64_t lookup = lookup_;
  tutorialElementsGetter_->GetTutorialElements(
      screen, tutorialFlow_->TutorialType(), tutorialFlow_->CurrentStage(),
      {{this, [this, lookup](const TutorialElementsAnswer& elements) {
          if (lookup == lookup_) HandleTutorialElements(elements);
        }}});
}

void TutorialsManager::HandleTutorialElements(const TutorialElementsAnswer& elements) {
  if (!tutorialFlow_->IsTutorialActive() || !tutorialView_) return;
  const TutorialStage* record =
      currentTutorialStagesSettings_
          ? currentTutorialStagesSettings_->GetTutorialStage(tutorialFlow_->CurrentStage())
          : nullptr;
  std::string header;
  if (record && !record->HeaderLocalizationKey().empty())
    header = Localize(record->HeaderLocalizationKey());
  if (!elements && !record) {
    // The stage after the last one: the tutorial is done.
    EndTutorial();
    return;
  }
  TutorialElements usable;
  if (elements)
    for (const auto& element : *elements)
      if (element && element->GameObject() && element->GameObject()->ActiveInHierarchy())
        usable.push_back(element);
  if (usable.empty() && !(record && record->ContinueButtonAvailable())) {
    // Nothing the player could press: ending beats leaving the UI locked. Not reported, so the
    // tutorial can run again in a later game, but not in this one: it would only stop again.
    Log::Warning(Format("Tutorial {0} stage {1}: no control to point at; the tutorial stops",
                        TutorialTypeName(tutorialFlow_->TutorialType()),
                        tutorialFlow_->CurrentStage()));
    stranded_.insert(tutorialFlow_->TutorialType());
    tutorialView_->EndTutorial();
    tutorialFlow_->EndTutorial();
    return;
  }
  tutorialView_->ShowTutorialElements(usable, header, record);
}

void TutorialsManager::OnTutorialElementInteracted(TutorialElement* element) {
  if (!tutorialFlow_->IsTutorialActive()) return;
  const TT type = tutorialFlow_->TutorialType();
  const int32_t stage = tutorialFlow_->CurrentStage();
  tutorialAnalytics_->SendProgressEvent(type, stage);
  const TutorialStage* record = currentTutorialStagesSettings_
                                    ? currentTutorialStagesSettings_->GetTutorialStage(stage)
                                    : nullptr;
  tutorialFlow_->NextStage();
  if (record) {
    if (!record->AnalyticsEvent().empty())
      OnboardingFunnelAnalytics::SendEvent(record->AnalyticsEvent());
    if (record->StateType() == TutorialStageType::Pause) {
      tutorialFlow_->PauseTutorial();
      if (tutorialView_) tutorialView_->UnlockInput();
      KeepTheRingOn(element);
      return;
    }
  }
  HandleCurrentStage();
}

// The framed control let go of clears the keys' ring with the restriction. A player on the keys
// whom the pause hands the screen back finds the ring where it stood, on the control just
// pressed, rather than nowhere until an arrow key.
void TutorialsManager::KeepTheRingOn(TutorialElement* element) {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* pressed = element ? element->GameObject() : nullptr;
  if (!input || !input->KeysInUse() || input->Selected() || !pressed ||
      !pressed->ActiveInHierarchy() || !input->IsRaycastable(pressed))
    return;
  input->SetSelected(pressed);
}

bool TutorialsManager::IsTutorialActive() const {
  return tutorialFlow_ && tutorialFlow_->IsTutorialActive();
}

bool TutorialsManager::IsTutorialActiveByType(TT type) const {
  return IsTutorialActive() && tutorialFlow_->TutorialType() == type;
}

bool TutorialsManager::IsTutorialCompleted(TT type) {
  return tutorialFlow_->IsTutorialCompleted(type);
}

bool TutorialsManager::IsPaused() const {
  return tutorialFlow_->IsPaused();
}

TT TutorialsManager::CurrentTutorialType() const {
  return tutorialFlow_->TutorialType();
}

int32_t TutorialsManager::CurrentStage() const {
  return tutorialFlow_->CurrentStage();
}

void TutorialsManager::EndTutorial() {
  ++lookup_;
  if (tutorialView_) tutorialView_->EndTutorial();
  if (!tutorialFlow_->IsTutorialActive()) return;
  const TT type = tutorialFlow_->TutorialType();
  Ptr<Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  switch (type) {
    case TT::UPGRADE_CAR:
      if (profile && profile->Session)
        profile->Session->NeedToShowInfoAfterUpgradeCarTutorial = true;
      break;
    case TT::RTB_EVENT:
      if (profile && profile->Session) profile->Session->NeedToShowInfoAfterRTBRace = true;
      break;
    case TT::FIRST_CAREER_RACE:
      // Reported by the career race once the player's stage changes.
      tutorialFlow_->EndTutorial();
      return;
    default:
      break;
  }
  if (IsTutorialCompleted(type)) {
    // Already in the completed set: nothing to report, but the tutorial must not stay current.
    tutorialFlow_->EndTutorial();
    return;
  }
  // A refused report leaves the type uncompleted, but the finished tutorial must not stay
  // current: the lobby would hold back every other tutorial and its popups for the rest of the
  // game. It does not start again in this game either; the next one shows it anew.
  ReportCompleted(type, {{this, [this] { tutorialFlow_->EndTutorial(); }}},
                  {{this, [this, type] {
                      if (!IsTutorialActiveByType(type)) return;
                      stranded_.insert(type);
                      tutorialFlow_->EndTutorial();
                    }}});
}

void TutorialsManager::EndTutorialIfNeed() {
  if (IsTutorialActive()) EndTutorial();
}

void TutorialsManager::EndTutorial(TT type, Callback<> callback) {
  ReportCompleted(type, std::move(callback), {});
}

void TutorialsManager::ReportCompleted(TT type, Callback<> callback, Callback<> onRefused) {
  if (IsTutorialCompleted(type)) return;
  SendTutorialComplete(type,
                       {{this,
                         [this, callback] {
                           tutorialFlow_->UpdateRestrictions();
                           if (callback) callback.Fire();
                         }}},
                       std::move(onRefused));
}

void TutorialsManager::SendTutorialComplete(TT type, Callback<> onSuccess, Callback<> onRefused) {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  Ptr<Profile> profile = settings->Profile();
  if (Cast<OfflineSettings>(settings)) {
    // The offline world has no server: the profile's completed set is written here.
    if (profile) {
      wire::Bytes bits = profile->Thrift()->CompletedTutorials();
      const auto bit = static_cast<size_t>(type);
      if (bits.size() <= bit / 8) bits.resize(bit / 8 + 1, 0);
      bits[bit / 8] = static_cast<uint8_t>(bits[bit / 8] | (1u << (bit % 8)));
      profile->Thrift()->SetCompletedTutorials(bits);
      // ... and kept, so that the tutorial stays played when the game starts again.
      PlayedTutorials::Remember(bits);
    }
    onSuccess.Fire();
    return;
  }
  auto request = New<wire::CompleteTutorialRequest>();
  request->SetType(type);
  if (profile) request->SetProfileVersion(profile->Version());
  // The server link's error handling tells the player (and offers a retry when the answer is
  // lost); a refusal also lets the finished tutorial go.
  DependencyInjector::Resolve<Client>()->Send<wire::CompleteTutorialResponse>(
      wire::Operation::TUTORIAL_COMPLETE, request,
      {{this, [onSuccess](const Ptr<wire::CompleteTutorialResponse>&) { onSuccess.Fire(); }}},
      Client::FailureHandler{{this, [onRefused](Failure) {
                                if (onRefused) onRefused.Fire();
                                return false;
                              }}});
}

void TutorialsManager::CompleteTutorial() {
  ++lookup_;
  if (tutorialFlow_->IsTutorialActive()) tutorialFlow_->EndTutorial();
}

void TutorialsManager::SkipStage() {
  if (tutorialFlow_->IsTutorialActive()) tutorialFlow_->NextStage();
}

void TutorialsManager::SetSpecificStage(int32_t stage) {
  if (tutorialFlow_->IsTutorialActive()) tutorialFlow_->SetSpecificStage(stage);
}

void TutorialsManager::PauseTutorial() {
  if (tutorialFlow_->IsTutorialActive()) tutorialFlow_->PauseTutorial();
}

void TutorialsManager::LockInput() {
  if (tutorialView_) tutorialView_->StartTutorial();
}

void TutorialsManager::UnlockInput() {
  if (tutorialView_) tutorialView_->UnlockInput();
}

void TutorialsManager::HideTutorialView() {
  if (tutorialView_) tutorialView_->HideTutorial();
}

void TutorialsManager::AddTutorialAction(Event<TutorialElement*>::Handler action) {
  if (tutorialView_) tutorialView_->TutorialElementInteracted += std::move(action);
}

void TutorialsManager::RemoveTutorialAction(const Object* owner) {
  if (tutorialView_) tutorialView_->TutorialElementInteracted.RemoveOwner(owner);
}

// --- TutorialsSetUp ---

void TutorialsSetUp::Awake() {
  auto manager = New<TutorialsManager>();
  DependencyInjector::InjectObject(*manager);
  manager->Init(tutorialView.get(), topPanel.get());
  DependencyInjector::ReplaceComponent<TutorialsManager>(manager);
  Destroy(this);
}
