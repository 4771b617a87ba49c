#include "console/developer_console.h"

#include <stdexcept>

#include "ads/halcyra_ads_manager.h"
#include "console/console_log_controller.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/input/input.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_text.h"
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
#include "ui/scene_extensions.h"
#include "ui/screens/ui_manager.h"
#include "wire/Operation.h"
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
        METHOD(UpdateCarMaterial), METHOD(OpenLanguageSelect), METHOD(AdRequestTest),
        METHOD(OpenIOSSettings), METHOD(EnableInGameAdDebug), METHOD(DisableInGameAdDebug),
        METHOD(CloseConsole));
REFLECT(DeveloperConsoleHotkey, Component);

namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

DeveloperConsole::DeveloperConsole() = default;
DeveloperConsole::~DeveloperConsole() = default;

void DeveloperConsole::Toggle() {
#if STREVO_DEVELOPMENT
  if (!Runtime::Current()) return;
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (!ui || !ui->IsInitialized()) return;
  if (auto* open = ui->GetScreen<DeveloperConsole>()) {
    open->CloseConsole();
    return;
  }
  if (!Options::DeveloperConsoleEnabled()) return;
  // Over everything else on the canvas, the tutorials' overlay and the alert included.
  UiCanvas* canvas = ui->Canvas();
  SceneObject* parent = canvas ? canvas->GameObject() : nullptr;
  Ptr<Template> made = Resources::LoadTemplate(kTemplate);
  if (!parent || !made) return;
  Ptr<SceneObject> object = made->Instantiate(parent);
  if (auto* console = object ? object->GetComponent<DeveloperConsole>() : nullptr)
    ui->Open(console);
#endif
}

void DeveloperConsole::OnStart() {
#if STREVO_DEVELOPMENT
  SetShown(showButton, true);
  SetShown(hideButton, false);
  SetShown(consoleWindow, false);
  SetShown(disableInGameAdDebugButton, false);
  SetShown(enableInGameAdDebugButton, true);
  const bool paused = Runtime::Current() && Runtime::Current()->TimeScale() == 0;
  SetShown(pauseGame, !paused);
  SetShown(unPauseGame, paused);
  HideLog();
  if (!Options::DeveloperConsoleEnabled()) CloseConsole();
  if (_serverSelection) _serverSelection->Init();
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
  CloseScreenImmediate();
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
  if (lastAction) lastAction->SetText(std::move(text));
}

const std::string& DeveloperConsole::LastAction() const {
  static const std::string none;
  return lastAction ? lastAction->Text() : none;
}

void DeveloperConsole::ShowConsole() {
  SetShown(showButton, false);
  SetShown(hideButton, true);
  SetShown(consoleWindow, true);
}

void DeveloperConsole::HideConsole() {
  SetShown(showButton, true);
  SetShown(hideButton, false);
  SetShown(consoleWindow, false);
  HideLog();
}

void DeveloperConsole::ShowLog() {
  SetShown(showLogButton, false);
  SetShown(hideLogButton, true);
  if (!logWindow) return;
  logWindow->GameObject()->SetActive(true);
  logWindow->UnPauseLog();
}

void DeveloperConsole::HideLog() {
  SetShown(showLogButton, true);
  SetShown(hideLogButton, false);
  if (!logWindow) return;
  logWindow->PauseLog();
  logWindow->GameObject()->SetActive(false);
}

void DeveloperConsole::PrintInputLocks() {
  for (const auto& [lock, description] : uiManager->DebugLocks()) Log::Info(description);
  SetLastActionText("Print Input Locks to Log");
}

void DeveloperConsole::UnlockInput() {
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
  SetShown(pauseGame, false);
  SetShown(unPauseGame, true);
  SetLastActionText("Game Paused");
}

void DeveloperConsole::UnPauseGame() {
  if (Runtime* rt = Runtime::Current()) rt->SetTimeScale(1);
  SetShown(pauseGame, true);
  SetShown(unPauseGame, false);
  SetLastActionText("Game Unpaused");
}

void DeveloperConsole::ToggleThirdPersonCamera() {
  if (!cachedDragCameraController_) {
    if (DragRaceEnvironment* env = DragRaceEnvironment::Find())
      cachedDragCameraController_ = env->cameraController;
  }
  if (!cachedDragCameraController_)
    throw std::runtime_error(
        "Could not find any Camera controller. Maybe you're not in a level that has it.");
  cachedDragCameraController_->ToggleThirdCameraController();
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
  if (auto* ads = dynamic_cast<HalcyraAdsManager*>(videoOffersManager.get())) ads->LaunchDebugger();
  SetLastActionText("Launch Debbuger");
}

void DeveloperConsole::UpdateCarMaterial() {
  SetLastActionText(updateCarMaterials_ ? "Paint updating stopped" : "Paint updating");
  updateCarMaterials_ = !updateCarMaterials_;
  // TODO(CustomizationApplierDevelopment): while updateCarMaterials_ is on, re-apply the editor
  // materials of the garage's current car every frame through its development applier.
}

void DeveloperConsole::OpenLanguageSelect() {
  ProfileScreen::Open(ProfileScreen::StartingTab::LanguageSelection);
  SetLastActionText("OpenLanguageSelect");
}

void DeveloperConsole::AdRequestTest() {
  SetLastActionText("AdRequestTest");
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile) return;
  auto request = New<wire::VideoOfferOrderConfirmRequest>();
  request->SetType(wire::VideoOfferType::FREE_GOLD);
  request->SetOrderId(std::to_string(profile->Id()) + "_FREE_GOLD");
  request->SetProfileVersion(profile->Version());
  if (profile->PlayerCars) request->SetPlayerCarsVersion(profile->PlayerCars->Version());
  client->Send<wire::VideoOfferOrderConfirmResponse>(
      wire::Operation::VIDEO_OFFER_ORDER_CONFIRM, request,
      Callback<Ptr<wire::VideoOfferOrderConfirmResponse>>{
          +[](Ptr<wire::VideoOfferOrderConfirmResponse> answer) {
            Log::InfoFormat("Video Ad request validated: {0}", answer && answer->Validate());
          }},
      Callback<Failure>{+[](Failure failure) {
        std::string message;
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
  SetShown(enableInGameAdDebugButton, false);
  SetShown(disableInGameAdDebugButton, true);
}

void DeveloperConsole::DisableInGameAdDebug() {
  SetShown(enableInGameAdDebugButton, true);
  SetShown(disableInGameAdDebugButton, false);
}

void DeveloperConsoleHotkey::Update() {
#if STREVO_DEVELOPMENT
  Input* input = Input::Current();
  if (input && input->GetKeyDown(Key::F2)) DeveloperConsole::Toggle();
#endif
}
