/*
 * Runs an overlay of developer commands, with the open instance kept in a static reference. Toggle
 * either closes that instance or makes a new one from the template on the UI manager's canvas;
 * OnStart then sets the buttons to their first state, starts the paint routine and selects a
 * control. Paired buttons trade places through Swap, which hands the key focus on. Each frame
 * Update rebuilds the arrow links between the console's own controls and claims or gives back the
 * back key, so the screens below do not react to keys meant for the console.
 */
#include "console/developer_console.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "ads/halcyra_ads_manager.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "console/console_log_controller.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "customization/car_customization_applier_editable.h"
#include "engine/input/input.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "events/underground/list_style/event_briefing_underground_challenge_controller.h"
#include "events/underground/list_style/underground_results_screen.h"
#include "firstrun/server_selection_element.h"
#include "net/client.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/cameras/drag_camera_controller.h"
#include "race/drag_race_environment.h"
#include "race/hud/drag_hud.h"
#include "race/race.h"
#include "services/video_offers_manager.h"
#include "social/profile/profile_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/scene_extensions.h"
#include "ui/screens/ui_manager.h"
#include "upgrades/screens/vm_upgrade_categories.h"
#include "wire/Operation.h"
#include "wire/PrizeCard.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"

REFLECT(DeveloperConsole, ScreenController, FIELD(consoleWindow), FIELD(showButton),
        FIELD(hideButton), FIELD(enableInGameAdDebugButton), FIELD(disableInGameAdDebugButton),
        FIELD(pauseGame), FIELD(unPauseGame), FIELD(showLogButton), FIELD(hideLogButton),
        FIELD(logWindow), FIELD(lastAction), FIELD(_serverSelection), METHOD(ShowConsole),
        METHOD(HideConsole), METHOD(ShowLog), METHOD(HideLog), METHOD(PrintInputLocks),
        METHOD(UnlockInput), METHOD(LoadLobby), METHOD(PauseGame), METHOD(UnPauseGame),
        METHOD(ToggleThirdPersonCamera), METHOD(ToggleChromaHUD), METHOD(LaunchAdDebbuger),
        METHOD(UpdateCarMaterial), METHOD(OpenLanguageSelect), METHOD(OpenUndergroundResults),
        METHOD(ToggleUndergroundListStyle), METHOD(OpenUpgradeMarkers), METHOD(AdRequestTest),
        METHOD(OpenIOSSettings), METHOD(EnableInGameAdDebug), METHOD(DisableInGameAdDebug),
        METHOD(CloseConsole));
REFLECT(DeveloperConsoleHotkey, Component);
REFLECT(DeveloperConsoleBackKey, UiEventHandler);

Ref<DeveloperConsole> DeveloperConsole::current_;

namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The root counts as inside itself, and a null object is inside nothing.
bool Inside(const SceneObject* object, const SceneObject* root) {
  for (; object; object = object->Parent())
    if (object == root) return true;
  return false;
}

glm::vec2 CenterOf(SceneObject* object) {
  UiRect* rect = object ? object->GetComponent<UiRect>() : nullptr;
  return rect ? rect->WorldRect().Center() : glm::vec2{0};
}

}  // namespace

DeveloperConsole::DeveloperConsole() = default;
DeveloperConsole::~DeveloperConsole() = default;

void DeveloperConsole::Toggle() {
#if STREVO_DEVELOPMENT
  if (!Runtime::Current()) return;
  // Closing comes before the checks below, so an open console can be closed even after its option
  // was turned off.
  if (DeveloperConsole* open = Current()) {
    open->CloseConsole();
    return;
  }
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (!ui || !ui->IsInitialized()) return;
  if (!Options::DeveloperConsoleEnabled()) return;
  // Over everything else on the canvas, the tutorials' overlay and the alert included, and off
  // the screens' stack, so that the screen below stays as it is.
  UiCanvas* canvas = ui->Canvas();
  SceneObject* parent = canvas ? canvas->GameObject() : nullptr;
  Ptr<Template> made = Resources::LoadTemplate(kTemplate);
  if (!parent || !made) return;
  Ptr<SceneObject> object = made->Instantiate(parent);
  current_ = object ? object->GetComponent<DeveloperConsole>() : nullptr;
#endif
}

DeveloperConsole* DeveloperConsole::Current() {
  DeveloperConsole* console = current_.get();
  // A console marked as destroyed counts as closed even while the reference still reaches it, so
  // that the next Toggle opens a new one.
  return console && !console->IsDestroyed() ? console : nullptr;
}

bool DeveloperConsole::IsOpen() {
  return Current() != nullptr;
}

void DeveloperConsole::SetOpen(bool open) {
  // Opening still passes Toggle's checks, so IsOpen may be false after SetOpen(true), for example
  // before the UI manager is initialized.
  if (IsOpen() != open) Toggle();
}

void DeveloperConsole::OnStart() {
#if STREVO_DEVELOPMENT
  SelectedItem = showButton;
  SetShown(showButton, true);
  SetShown(hideButton, false);
  SetShown(consoleWindow, false);
  SetShown(disableInGameAdDebugButton, false);
  SetShown(enableInGameAdDebugButton, true);
  // The pair of pause buttons follows the runtime's real time scale, so a console opened while
  // time stands still offers to resume.
  const bool paused = Runtime::Current() && Runtime::Current()->TimeScale() == 0;
  SetShown(pauseGame, !paused);
  SetShown(unPauseGame, paused);
  // This also pauses the log, so capture starts with ShowLog and not with the console.
  HideLog();
  if (Options::DeveloperConsoleEnabled()) {
    StartRoutine(PaintUpdate());
  } else {
    CloseConsole();
  }
  _serverSelection->Init();
  // The keys move in the console from now on, not in the screens below it.
  Select(showButton.get());
#else
  CloseConsole();
#endif
}

void DeveloperConsole::OpenConsole() {
  GameObject()->SetActive(true);
  SetShown(showButton, true);
}

void DeveloperConsole::CloseConsole() {
  HideAll();
  // KeepKeysInside claims the back key in the name of this object, so the claim has to be given
  // back before the object is destroyed.
  if (UiEventSystem* events = UiEventSystem::Current()) events->ReleaseBack(GameObject());
  Destroy(GameObject());
}

void DeveloperConsole::HideAll() {
  SetShown(consoleWindow, false);
  SetShown(showButton, false);
  SetShown(hideButton, false);
  if (logWindow) logWindow->GameObject()->SetActive(false);
}

bool DeveloperConsole::IsEnabled() const {
  return GameObject()->ActiveInHierarchy();
}

void DeveloperConsole::OnBackPressed() {
  CloseConsole();
}

void DeveloperConsole::SetLastActionText(std::string text) {
  lastAction->SetText(std::move(text));
}

const std::string& DeveloperConsole::LastAction() const {
  // The function returns a reference, so a missing label needs an empty string that outlives the
  // call.
  static const std::string none;
  return lastAction ? lastAction->Text() : none;
}

void DeveloperConsole::ShowConsole() {
  SetShown(showButton, false);
  SetShown(hideButton, true);
  SetShown(consoleWindow, true);
  // The keys go on at the first command.
  Select(pauseGame && pauseGame->ActiveSelf() ? pauseGame.get() : unPauseGame.get());
}

void DeveloperConsole::HideConsole() {
  SetShown(showButton, true);
  SetShown(hideButton, false);
  SetShown(consoleWindow, false);
  HideLog();
  Select(showButton.get());
}

void DeveloperConsole::Swap(const Ref<SceneObject>& hidden, const Ref<SceneObject>& shown) {
  CanvasInputModule* module = uiManager->InputModule();
  // Read before anything is hidden, while the selection is still the old one. The test of `hidden`
  // matters: without it an unset button and an empty selection would both be null and count as a
  // match.
  const bool chosen = module && hidden && module->Selected() == hidden.get();
  SetShown(hidden, false);
  SetShown(shown, true);
  // The button that takes the place of the chosen one keeps the keys.
  if (chosen) Select(shown.get());
}

void DeveloperConsole::Select(SceneObject* control) {
  CanvasInputModule* module = uiManager->InputModule();
  if (module && control) module->SetSelected(control);
}

void DeveloperConsole::ShowLog() {
  Swap(showLogButton, hideLogButton);
  if (!logWindow) return;
  logWindow->GameObject()->SetActive(true);
  logWindow->UnPauseLog();
}

void DeveloperConsole::HideLog() {
  Swap(hideLogButton, showLogButton);
  if (!logWindow) return;
  // Pausing comes before hiding: it shows what is queued and stops the capture while the window
  // can still take lines.
  logWindow->PauseLog();
  logWindow->GameObject()->SetActive(false);
}

void DeveloperConsole::PrintInputLocks() {
  for (const auto& [lock, description] : uiManager->DebugLocks()) Log::Info(description);
  SetLastActionText("Print Input Locks to Log");
}

void DeveloperConsole::UnlockInput() {
  // Counted before the clearing, after which there would be nothing left to count.
  const size_t count = uiManager->DebugLocks().size();
  uiManager->ClearInputLocks();
  SetLastActionText(Format("Unlocked {0} Locks", count));
}

void DeveloperConsole::LoadLobby() {
  SetLastActionText("Load Lobby");
  uiManager->LoadScene(SceneName::Lobby);
}

void DeveloperConsole::PauseGame() {
  if (Runtime* rt = Runtime::Current()) rt->SetTimeScale(0);
  Swap(pauseGame, unPauseGame);
  SetLastActionText("Game Paused");
}

void DeveloperConsole::UnPauseGame() {
  // Time resumes at 1 whatever the scale was before, since PauseGame does not store it.
  if (Runtime* rt = Runtime::Current()) rt->SetTimeScale(1);
  Swap(unPauseGame, pauseGame);
  SetLastActionText("Game Unpaused");
}

void DeveloperConsole::ToggleThirdPersonCamera() {
  // The search runs only while the kept reference is empty. An environment found without a camera
  // controller leaves it empty, and the second check below reports that case as well.
  if (!cachedDragCameraController_) {
    if (DragRaceEnvironment* env = DragRaceEnvironment::Find())
      cachedDragCameraController_ = env->cameraController;
  }
  if (!cachedDragCameraController_)
    throw std::runtime_error(
        "Could not find any Camera controller. Maybe you're not in a level that has it.");
  cachedDragCameraController_->ToggleThirdCameraController();
  // Only switching the third-person control on folds the window away; switching it off leaves the
  // window open.
  if (cachedDragCameraController_->IsInThrdCameraControl()) HideConsole();
}

void DeveloperConsole::ToggleChromaHUD() {
  if (!cachedDragRace_) {
    if (Race* race = Race::Find()) cachedDragRace_ = race->hud;
  }
  if (!cachedDragRace_)
    throw std::runtime_error(
        "Could not find any DragRace HUD. Maybe you're not in a level that has it.");
  cachedDragRace_->ToggleChromaHud();
}

void DeveloperConsole::LaunchAdDebbuger() {
  // The cast gives null for another kind of ad manager or for none, and then no debugger is
  // launched.
  if (auto* ads = dynamic_cast<HalcyraAdsManager*>(videoOffersManager.get())) ads->LaunchDebugger();
  SetLastActionText("Launch Debbuger");
}

void DeveloperConsole::UpdateCarMaterial() {
  // The text is chosen before the flag flips: a flag that is true here means that updating is
  // about to stop.
  SetLastActionText(updateCarMaterials_ ? "Paint updating stopped" : "Paint updating");
  updateCarMaterials_ = !updateCarMaterials_;
}

// Runs as long as the console does and idles until the flag is set. The garage, car and applier
// are looked up afresh each frame and none is kept across the wait, so a change of car or scene
// leaves no stale pointer behind.
Routine DeveloperConsole::PaintUpdate() {
  for (;;) {
    if (updateCarMaterials_) {
      auto* customization = environmentManager->GetGarageEnvironment<CustomizationEnvironment>();
      CarGarageCustomization* car =
          customization ? customization->CurrentCarCustomization() : nullptr;
      auto* applier = car ? dynamic_cast<CarCustomizationApplierEditableDebug*>(
                                car->CustomizationApplierEditable.get())
                          : nullptr;
      if (applier) applier->ReapplyEditorMaterials();
    }
    // The wait stands outside the condition, because an idle pass must give up the frame too;
    // otherwise the loop would never return.
    co_await NextFrame{};
  }
}

void DeveloperConsole::Update() {
  ScreenController::Update();
  KeepKeysInside();
}

// Works in three steps: link the visible controls to each other, then, if one of them is selected,
// note its place and take the back key, and otherwise give that key back and perhaps restore the
// lost focus. It runs every frame because commands show and hide buttons at any time.
void DeveloperConsole::KeepKeysInside() {
  CanvasInputModule* module = uiManager->InputModule();
  if (!module) return;
  SceneObject* root = GameObject();
  std::vector<UiSelectable*> controls;
  for (UiSelectable* s : root->GetComponentsInChildren<UiSelectable>())
    if (s->GameObject()->ActiveInHierarchy()) controls.push_back(s);
  // Each control's neighbours are the nearest of the console's own controls, so that an arrow
  // never leaves it for the screens below.
  auto inside = [root](SceneObject* o) { return Inside(o, root); };
  // Explicit links are switched off on all controls before the first search, and new ones are
  // written only after the last, so that no search meets a mix of old and new links.
  for (UiSelectable* s : controls) s->explicit_navigation = false;
  // Each entry holds the neighbours up, down, left and right, in that order, with y growing
  // upwards. Its index matches the one in `controls`.
  std::vector<std::array<UiSelectable*, 4>> found;
  for (UiSelectable* s : controls)
    found.push_back({s->FindNeighbour({0, 1}, inside), s->FindNeighbour({0, -1}, inside),
                     s->FindNeighbour({-1, 0}, inside), s->FindNeighbour({1, 0}, inside)});
  for (size_t i = 0; i < controls.size(); ++i) {
    UiSelectable* s = controls[i];
    // A side without a neighbour gets an empty link, which also clears the one from an earlier
    // frame.
    auto object = [](UiSelectable* n) { return n ? n->GameObject() : nullptr; };
    s->nav_up = object(found[i][0]);
    s->nav_down = object(found[i][1]);
    s->nav_left = object(found[i][2]);
    s->nav_right = object(found[i][3]);
    s->explicit_navigation = true;
  }
  SceneObject* selected = module->Selected();
  const bool shown = selected && selected->ActiveInHierarchy();
  UiEventSystem* events = module->EventSystem();
  if (shown && Inside(selected, root)) {
    // The place is noted while the control is still visible, since the search below needs it once
    // the control has been hidden.
    hadFocus_ = true;
    focusedAt_ = CenterOf(selected);
    // The back key closes the console, unless one of its lists is open and takes it.
    if (events && !events->BackTaker()) events->TakeBack(root);
    return;
  }
  // From here on the selection is missing, hidden or outside the console, so the back key returns
  // to the screens below.
  if (events) events->ReleaseBack(root);
  // The chosen control was hidden (Pause gives way to Resume): the nearest one left takes over.
  // A selection elsewhere was the player's choice and stays.
  if (!hadFocus_ || shown) {
    // Forgetting the focus keeps a later loss of selection on another screen from pulling the keys
    // back into the console.
    hadFocus_ = false;
    return;
  }
  UiSelectable* nearest = nullptr;
  // No real bound: the test of `nearest` lets the first control in at any distance. On a tie the
  // earlier control stays.
  float best = 0;
  for (UiSelectable* s : controls) {
    const glm::vec2 d = CenterOf(s->GameObject()) - focusedAt_;
    // Squares are enough for comparing: offsets (30, 40) and (0, 60) give 2500 and 3600, so the
    // first control wins without a square root.
    const float distance = d.x * d.x + d.y * d.y;
    if (!nearest || distance < best) {
      nearest = s;
      best = distance;
    }
  }
  // hadFocus_ stays true here. The next frame confirms it through the new selection, or, if no
  // control was visible, tries again until one is.
  if (nearest) module->SetSelected(nearest->GameObject());
}

void DeveloperConsole::OpenLanguageSelect() {
  ProfileScreen::Open(ProfileScreen::StartingTab::LanguageSelection);
  SetLastActionText("OpenLanguageSelect");
}

void DeveloperConsole::OpenUndergroundResults() {
  if (uiManager && uiManager->IsInitialized()) uiManager->Open<UndergroundResultsController>();
  SetLastActionText("OpenUndergroundResults");
}

void DeveloperConsole::OpenUpgradeMarkers() {
  if (uiManager && uiManager->IsInitialized())
    uiManager->LoadScene<VMUpgradeCategories>(SceneName::Garage);
  SetLastActionText("OpenUpgradeMarkers");
}

void DeveloperConsole::ToggleUndergroundListStyle() {
  UndergroundListStyle::Choose(!UndergroundListStyle::Chosen());
  // Read back after the change, so the text names the style now in force.
  SetLastActionText(UndergroundListStyle::Chosen() ? "Underground: list style"
                                                   : "Underground: event screens");
}

void DeveloperConsole::AdRequestTest() {
  SetLastActionText("AdRequestTest");
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile) return;
  auto request = New<wire::VideoOfferOrderConfirmRequest>();
  request->SetType(wire::VideoOfferType::FREE_GOLD);
  // A profile with id 42 sends the order id "42_FREE_GOLD", so repeated tests for one profile
  // share the same id.
  request->SetOrderId(std::to_string(profile->Id()) + "_FREE_GOLD");
  request->SetProfileVersion(profile->Version());
  if (profile->PlayerCars) request->SetPlayerCarsVersion(profile->PlayerCars->Version());
  // Neither handler captures anything, and the plus sign turns each into a plain function pointer,
  // so an answer that arrives after the console was closed does not touch the destroyed object.
  client->Send<wire::VideoOfferOrderConfirmResponse>(
      wire::Operation::VIDEO_OFFER_ORDER_CONFIRM, request,
      Callback<Ptr<wire::VideoOfferOrderConfirmResponse>>{
          +[](Ptr<wire::VideoOfferOrderConfirmResponse> answer) {
            Log::InfoFormat("Video Ad request validated: {0}", answer && answer->Validate());
          }},
      Callback<Failure>{+[](Failure failure) {
        std::string message;
        // The failure carries an exception whose text can be read only by throwing it again. An
        // empty failure, or an exception of a type not derived from std::exception, leaves the
        // message blank.
        try {
          if (failure) std::rethrow_exception(failure);
        } catch (const std::exception& e) {
          message = e.what();
        } catch (...) {
        }
        Log::Info("Video ad request fail: " + message);
      }},
      false, true);
}

void DeveloperConsole::OpenIOSSettings() {
  SetLastActionText("Supported only for iOS");
}

void DeveloperConsole::EnableInGameAdDebug() {
  Swap(enableInGameAdDebugButton, disableInGameAdDebugButton);
}

void DeveloperConsole::DisableInGameAdDebug() {
  Swap(disableInGameAdDebugButton, enableInGameAdDebugButton);
}

bool DeveloperConsoleBackKey::Handles(UiEventKind kind) const {
  return kind == UiEventKind::Cancel;
}

void DeveloperConsoleBackKey::OnEvent(UiEventKind kind, UiPointer&) {
  if (kind != UiEventKind::Cancel) return;
  // The back key was claimed for the console's root, so this handler looks for the console on its
  // own object.
  if (auto* console = GetComponent<DeveloperConsole>()) console->CloseConsole();
}

// Kept in a component of its own, because the key must also work while no console exists. Toggle
// decides whether a press opens or closes.
void DeveloperConsoleHotkey::Update() {
#if STREVO_DEVELOPMENT
  Input* input = Input::Current();
  if (input && input->GetKeyDown(Key::F2)) DeveloperConsole::Toggle();
#endif
}
