/*
 * Draws the underground challenge's briefing in its list style and keeps the switch for that
 * style. InitBriefing copies the event model into the scene's objects, then FirstSelected places
 * the keys on the button that is showing. From there control leaves by three ways: entering opens
 * the confirmation popup, continuing opens the ready room, after a prepare where one is needed,
 * and claiming opens the results. Each closes this screen first and opens the next in the callback
 * of that close.
 */
#include "events/underground/list_style/event_briefing_underground_challenge_controller.h"

#include "cars/car_asset_manager.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/underground/list_style/underground_confirmation_popup.h"
#include "events/underground/list_style/underground_ready_room.h"
#include "events/underground/list_style/underground_results_screen.h"
#include "player/player_cars.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "services/remote_config_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/Prize.h"
#include "wire/PrizeCard.h"

// The three path arrays are registered under names other than their members', so the reflected
// names are carImages, brandImages and carNameLabels.
REFLECT(EventBriefingUndergroundChallengeController, EventBriefingBase, FIELD(completedGO),
        FIELD(uncompletedGO), FIELD(startedGO), FIELD(notStartedGO), FIELD(distanceChoiceGO),
        FIELD(eventInfoGO), FIELD(mark14GO), FIELD(mark12GO), FIELD(lockedLabel),
        FIELD(entryPriceLabel), FIELD(prizeLabel), FIELD(distanceLabel), FIELD(racesLeftLabel),
        FIELD(triesLeftLabel), reflect::Field<Self, &Self::carImagePaths>("carImages"),
        reflect::Field<Self, &Self::brandImagePaths>("brandImages"),
        reflect::Field<Self, &Self::carNamePaths>("carNameLabels"), FIELD(returnButton),
        METHOD(OnEnterUndergroundChallenge), METHOD(OnContinueUndergroundChallenge),
        METHOD(OnClaimPrizeUndergroundChallenge), METHOD(SetDistance14), METHOD(SetDistance12));

// --- which family ---------------------------------------------------------------------------

bool UndergroundListStyle::Chosen() {
  // The answer is false when there is no remote configuration, when the key can't be read and when
  // its value is false.
  bool chosen = false;
  auto remote = DependencyInjector::Resolve<RemoteConfigManager>();
  return remote && remote->TryGetBool(Key, chosen) && chosen;
}

void UndergroundListStyle::Choose(bool listStyle) {
  auto remote = DependencyInjector::Resolve<RemoteConfigManager>();
  if (!remote || !remote->Providers) return;
  for (const Ptr<IRemoteConfigProvider>& layer : remote->Providers->RegisteredProviders()) {
    if (auto* overrides = dynamic_cast<OverrideRemoteConfigProvider*>(layer.get())) {
      // Values that aren't a JSON object are replaced by an empty one, since nlohmann::json can't
      // index an array or a number by key. Only the first override layer is written; without one
      // the choice has no effect.
      if (!overrides->Values || !overrides->Values->is_object())
        overrides->Values = nlohmann::json::object();
      (*overrides->Values)[Key] = listStyle;
      return;
    }
  }
}

// --- the briefing -----------------------------------------------------------------------------

namespace {

void ShowObject(const Ref<SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (label) label->SetText(text);
}

UIManager& Screens() {
  return *DependencyInjector::Resolve<UIManager>();
}

}  // namespace

void EventBriefingUndergroundChallengeController::OnAwake() {
  EventBriefingBase::OnAwake();
}

void EventBriefingUndergroundChallengeController::OnShow() {
  EventBriefingBase::OnShow();
  FirstSelected();
}

void EventBriefingUndergroundChallengeController::InitBriefing() {
  GameEventModel* model = EventModel.get();
  if (!model) return;
  ShowObject(completedGO, model->IsCompleted);
  ShowObject(uncompletedGO, !model->IsCompleted);
  // The car pictures set the length of all three arrays.
  for (size_t i = 0; i < carImagePaths.size(); ++i) {
    // Entries of the three arrays belong together by index. With three car paths and one brand
    // path, the brand is filled for index 0 and skipped for 1 and 2; brand or name paths beyond
    // the last car path are never reached.
    SceneObject* car = GameObject()->Find(carImagePaths[i]);
    if (auto* picture = car ? car->GetComponent<UiPicture>() : nullptr)
      CarAssetManager::ShowThumbnail(picture, model->CarImage);
    SceneObject* brand =
        i < brandImagePaths.size() ? GameObject()->Find(brandImagePaths[i]) : nullptr;
    if (auto* picture = brand ? brand->GetComponent<UiPicture>() : nullptr) {
      // A car without a brand image gets its brand picture disabled, so an earlier brand doesn't
      // stay on screen.
      picture->SetEnabled(model->BrandImage != nullptr);
      if (model->BrandImage) picture->SetPicture(model->BrandImage->PictureName());
    }
    SceneObject* name = i < carNamePaths.size() ? GameObject()->Find(carNamePaths[i]) : nullptr;
    if (auto* label = name ? name->GetComponent<UiText>() : nullptr) label->SetText(model->CarName);
  }
  ShowObject(mark14GO, model->Distance == wire::Distance::DISTANCE_1_4);
  ShowObject(mark12GO, model->Distance == wire::Distance::DISTANCE_1_2);
  if (!model->IsCompleted) {
    ShowObject(startedGO, model->IsStarted);
    ShowObject(notStartedGO, !model->IsStarted);
    if (model->IsStarted) {
      SetText(distanceLabel, model->DistanceString);
      SetText(racesLeftLabel, model->NumRacesLeft);
      SetText(triesLeftLabel, model->NumTriesLeft);
    } else {
      ShowObject(distanceChoiceGO, !model->IsReady);
      SetText(entryPriceLabel, "~" + model->EntranceFee);
    }
    ShowObject(eventInfoGO, model->IsRaceable);
    lockedLabel->GameObject()->SetActive(!model->IsRaceable);
    if (model->IsRaceable) SetText(prizeLabel, "~" + model->UndergroundPrize);
  }
  returnButton->SetInteractable(model->IsRaceable);
  SetRaceButtonEnabled(model->IsRaceable);
  // Comes last because FirstSelected looks for a button active in the hierarchy, which the lines
  // above decide.
  FirstSelected();
}

// Keys start on the button the state offers: claim, continue or enter.
void EventBriefingUndergroundChallengeController::FirstSelected() {
  // The first path that exists and is active wins. For a challenge not yet started, claim and
  // continue are passed over as inactive and the keys go to Button-Enter. An object renamed in the
  // scene has to be renamed here too, or it is skipped; with no match SelectedItem stays as it
  // was.
  const char* paths[] = {"Content/Completed/Button-Claim",
                         "Content/Uncompleted/Started/Button-Continue",
                         "Content/Uncompleted/NotStarted/Button-Enter"};
  for (const char* path : paths) {
    SceneObject* o = GameObject()->Find(path);
    if (o && o->ActiveInHierarchy()) {
      SelectedItem = o;
      // Drawn again after the screen came up: the keys move there at once.
      if (Shown() && uiManager->InputModule()) uiManager->InputModule()->SetSelected(o);
      return;
    }
  }
}

void EventBriefingUndergroundChallengeController::SetDistance(wire::Distance distance) {
  gameEventManager->ChangeUndergroudChallengeDistance(distance, false);
  OpenEvent();
}

void EventBriefingUndergroundChallengeController::SetDistance14() {
  SetDistance(wire::Distance::DISTANCE_1_4);
}

void EventBriefingUndergroundChallengeController::SetDistance12() {
  SetDistance(wire::Distance::DISTANCE_1_2);
}

void EventBriefingUndergroundChallengeController::OnEnterUndergroundChallenge() {
  // A distance already chosen by hand stays; otherwise the event's own is fixed before the popup
  // opens.
  if (GameEvent && !GameEvent->ManualDistance) GameEvent->ManualDistance = GameEvent->Distance();
  CloseScreen({{uiManager.ptr(), [] { Screens().Open<VMUndergroundConfirmationPopup>(); }}});
}

void EventBriefingUndergroundChallengeController::OnContinueUndergroundChallenge() {
  if (!GameEvent) return;
  // Shared by the direct way and the prepared one. The success callback takes a copy, as this
  // local doesn't outlive the method.
  auto openReadyRoom = [this] {
    CloseScreen({{uiManager.ptr(), [] { Screens().Open<VMUndergroundReadyRoom>(); }}});
  };
  if (GameEvent->IsRacePrepareResponseValid()) {
    openReadyRoom();
    return;
  }
  if (!GameEvent->IsRaceable()) return;
  // A failed prepare goes to the error handler; the lock goes with the briefing.
  lock_ = uiManager->LockInput();
  gameEventManager->PrepareRace(GameEvent,
                                {{this,
                                  [this, openReadyRoom] {
                                    // Input is given back before the screen closes, so the ready
                                    // room doesn't open with this lock still held.
                                    if (lock_) lock_->Unlock();
                                    lock_ = nullptr;
                                    openReadyRoom();
                                  }}},
                                {{this, [this](std::exception_ptr) {
                                    if (lock_) lock_->Unlock();
                                    lock_ = nullptr;
                                  }}});
}

void EventBriefingUndergroundChallengeController::OnClaimPrizeUndergroundChallenge() {
  // Won when the challenge ended with attempts to spare, not by running out of them.
  const bool won = GameEvent && GameEvent->AttemptsLeft() > 0;
  // The result is worked out before closing and captured by value, so the callback needs nothing
  // from this screen once it has closed. One attempt left gives true; none left, or no event,
  // gives false.
  CloseScreen({{uiManager.ptr(), [won] {
                  if (auto* results = Screens().Open<UndergroundResultsController>())
                    results->Init(won, nullptr);
                }}});
}
