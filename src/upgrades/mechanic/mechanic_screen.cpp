/*
 * Opens the screen and moves between the welcome page and its states with routines. A page event
 * starts a load: BeginLoad claims busy_ and the input lock, the state is made and wired up, and
 * ShowState plays the transition and gives both back. A state's OnStateOver, or a back press that
 * it does not take, starts ReturnToWelcomeState, which clears the references so that the next load
 * can begin. Objects may go away during a wait, so the routines fetch them from their references
 * again afterwards.
 */
#include "upgrades/mechanic/mechanic_screen.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/runtime/scene_object.h"
#include "player/settings.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/mechanic/mechanic_create_blueprint.h"
#include "upgrades/mechanic/mechanic_manage_blueprints.h"
#include "upgrades/mechanic/mechanic_trade_car.h"
#include "upgrades/mechanic/mechanic_welcome_state.h"
#include "upgrades/model/mechanic_inventory.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/InventoryItem.h"

namespace {
// Limits the waits for a callback, counted in frames and not in time: about 10 seconds at 60
// frames a second, 20 at 30.
constexpr int kTransitionFrames = 600;
}  // namespace

REFLECT(MechanicScreen, ScreenController, FIELD(animator), FIELD(welcomeState), FIELD(statusBar),
        FIELD(createPrefab), FIELD(managePrefab), FIELD(controlPanelPrefab), FIELD(tradeCarPrefab),
        FIELD(createBlueprintRoot), FIELD(manageBlueprintRoot), FIELD(controlPanelRoot),
        FIELD(tradeCarRoot));
template const TypeInfo& ScreenType<MechanicScreen>();

// The callback also fires at once when there is no UI manager or the screen cannot be opened, so a
// caller that waits for the close is not left hanging.
void MechanicScreen::Launch(Callback<> onClosed) {
  if (!DependencyInjector::Has<UIManager>()) {
    onClosed.Fire();
    return;
  }
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (auto* active = dynamic_cast<MechanicScreen*>(ui->ActiveScreen())) {
    // A second launch adds its callback to the open screen, so both callers hear of the same
    // close.
    if (onClosed) active->OnClosed += {active, [onClosed] { onClosed.Fire(); }};
    return;
  }
  auto* screen = ui->Open<MechanicScreen>();
  if (!screen) {
    onClosed.Fire();
    return;
  }
  if (onClosed) screen->OnClosed += {screen, [onClosed] { onClosed.Fire(); }};
}

MechanicScreen::UITestSubjects MechanicScreen::UITest() const {
  return {animator.get()};
}
MechanicScreenCreateBlueprint* MechanicScreen::CreateBlueprint() const {
  return createBlueprint_.get();
}
MechanicScreenManageBlueprints* MechanicScreen::ManageBlueprints() const {
  return manageBlueprints_.get();
}
MechanicScreenTradeCar* MechanicScreen::TradeCar() const {
  return tradeCar_.get();
}
MechanicScreenControlPanel* MechanicScreen::ControlPanel() const {
  return controlPanel_.get();
}

void MechanicScreen::OnAwake() {
  // The longest breadcrumb a state shows has four parts.
  statusBar->Init(4);
  inventory_ = MechanicInventory::BuildArgs(*settings);
  // The page and the states share this one summary until a return builds a new one.
  welcomeState->Init(inventory_, animator.get());
  welcomeState->OnCreateBp += {this, &MechanicScreen::StartCreate};
  welcomeState->OnManageBp += {this, &MechanicScreen::StartManage};
  welcomeState->OnTradeCar += {this, &MechanicScreen::StartTradeCar};
}

// May be called with no lock held, which BeginLoad and OnClose rely on. Emptying lock_ keeps the
// same lock from being given back twice.
void MechanicScreen::ReleaseLock() {
  if (lock_) lock_->Unlock();
  lock_ = nullptr;
}

void MechanicScreen::OnClose() {
  // A screen closed in the middle of a load still holds the lock that ShowState would have
  // released.
  ReleaseLock();
}

// The result is false, and controlPanel_ null, when the template cannot be made or carries no
// panel component.
bool MechanicScreen::MakeControlPanel() {
  Ptr<SceneObject> panel =
      assetManager->InstantiatePrefab(controlPanelPrefab, controlPanelRoot.get(), false);
  if (panel) panel->SetName("Element-MechanicScreen-ControlPanel(Clone)");
  controlPanel_ = panel ? panel->GetComponent<MechanicScreenControlPanel>() : nullptr;
  return controlPanel_ != nullptr;
}

// One state page loads at a time, with input locked while it does.
bool MechanicScreen::BeginLoad() {
  // busy_ covers a load or return under way, the three references a state already shown. Of two
  // quick clicks on the page the second finds busy_ set and its load ends without effect.
  if (busy_ || createBlueprint_ || manageBlueprints_ || tradeCar_) return false;
  busy_ = true;
  // A lock still held is given back before lock_ is overwritten, or nothing could release it any
  // more.
  ReleaseLock();
  lock_ = uiManager->LockInput();
  return true;
}

Ptr<SceneObject> MechanicScreen::InstantiateState(const std::string& prefab, SceneObject* root,
                                                  const std::string& name) {
  Ptr<SceneObject> state = assetManager->InstantiatePrefab(prefab, root, false);
  if (state) state->SetName("Element-MechanicScreen-" + name + "(Clone)");
  return state;
}

// The loaded page slides in over the welcome page, which stops taking input; then the screen
// takes input again.
Routine MechanicScreen::ShowState(std::string transition) {
  // Input stays locked and busy_ set until the transition has ended or run out of frames, so
  // neither a click nor a back press can meet a page that is still sliding in.
  co_await RunTransition(std::move(transition));
  if (MechanicScreenWelcomeState* page = welcomeState.get()) page->EnableMainScreen(false);
  ReleaseLock();
  busy_ = false;
}

Routine MechanicScreen::LoadCreateBlueprint() {
  if (!BeginLoad()) co_return;
  // The panel is made before the state because Init below passes it on.
  MakeControlPanel();
  co_await NextFrame{};
  Ptr<SceneObject> state = InstantiateState(createPrefab, createBlueprintRoot.get(), "Create");
  createBlueprint_ = state ? state->GetComponent<MechanicScreenCreateBlueprint>() : nullptr;
  if (MechanicScreenCreateBlueprint* create = createBlueprint_.get()) {
    create->Init(animator.get(), controlPanel_.get(), inventory_, statusBar.get());
    create->OnStateOver += {this, &MechanicScreen::OnCreateBpOver};
  }
  co_await ShowState("CreateNew");
}

Routine MechanicScreen::LoadManageBlueprint() {
  if (!BeginLoad()) co_return;
  MakeControlPanel();
  co_await NextFrame{};
  Ptr<SceneObject> state = InstantiateState(managePrefab, manageBlueprintRoot.get(), "Manage");
  manageBlueprints_ = state ? state->GetComponent<MechanicScreenManageBlueprints>() : nullptr;
  if (MechanicScreenManageBlueprints* manage = manageBlueprints_.get()) {
    manage->Init(animator.get(), controlPanel_.get(), inventory_, statusBar.get());
    manage->OnStateOver += {this, &MechanicScreen::OnManageStateOver};
    // Load needs what Init sets up, and the transition starts only after Load has ended.
    co_await manage->Load();
  }
  co_await ShowState("Manage");
}

// This state uses no control panel, so controlPanel_ stays null, and the return checks for that
// before destroying it.
Routine MechanicScreen::LoadTradeCar() {
  if (!BeginLoad()) co_return;
  Ptr<SceneObject> state = InstantiateState(tradeCarPrefab, tradeCarRoot.get(), "TradeCar");
  tradeCar_ = state ? state->GetComponent<MechanicScreenTradeCar>() : nullptr;
  if (MechanicScreenTradeCar* trade = tradeCar_.get()) {
    trade->Init(statusBar.get());
    trade->OnStateOver += {this, &MechanicScreen::OnTradeCarOver};
  }
  co_await ShowState("TradeCar");
  // Waits until the page is in place and input is back. The reference is read again because the
  // state may have gone during the transition.
  if (MechanicScreenTradeCar* trade = tradeCar_.get()) trade->RingFirstCar();
}

Routine MechanicScreen::RunTransition(std::string state) {
  co_await NextFrame{};
  co_await NextFrame{};
  Planimator* a = animator.get();
  // Without an animator there is nothing to wait for; ShowState goes on and still releases the
  // lock.
  if (!a) co_return;
  // The flag outlives this routine: a play that calls back after the wait gave up on it must
  // not write into the routine's finished frame.
  auto done = std::make_shared<bool>(false);
  a->Play(state, {{this, [done] { *done = true; }}});
  // A transition cut short by another play never calls back; it must not hold the screen.
  for (int frames = 0; !*done && frames < kTransitionFrames; ++frames) co_await NextFrame{};
}

// Takes a reference and not a plain pointer, since the state may be destroyed during the waits
// below; it then reads as null.
Routine MechanicScreen::ReturnToWelcomeState(Ref<SceneObject> state) {
  busy_ = true;
  inventory_ = MechanicInventory::BuildArgs(*settings);
  MechanicScreenWelcomeState* page = welcomeState.get();
  // The page has the new summary before it is switched on again below.
  if (page) page->SetInventory(inventory_);
  co_await NextFrame{};
  co_await NextFrame{};
  if ((page = welcomeState.get())) page->EnableMainScreen(true);
  co_await NextFrame{};
  // Shared, as above: the welcome page may call back after the wait below has given up.
  auto done = std::make_shared<bool>(false);
  // May run twice, from the page's callback and from the end of the routine; the first run sets
  // the flag and the second does nothing. It clears all three state references without asking
  // which one was live, since BeginLoad refuses while one is set.
  auto finish = [this, state, done] {
    if (*done) return;
    if (SceneObject* o = state.get()) Destroy(o);
    if (MechanicScreenControlPanel* panel = controlPanel_.get()) Destroy(panel->GameObject());
    controlPanel_ = nullptr;
    createBlueprint_ = nullptr;
    manageBlueprints_ = nullptr;
    tradeCar_ = nullptr;
    *done = true;
  };
  // When the screen is hidden or the page is gone, no update is started and the state is removed
  // at once.
  if ((page = welcomeState.get()) && animator && animator->GameObject()->ActiveInHierarchy())
    page->UpdateWelcomeScreen({{this, finish}});
  else
    finish();
  for (int frames = 0; !*done && frames < kTransitionFrames; ++frames) co_await NextFrame{};
  // After a callback this does nothing; after a wait that ran out it is what removes the state.
  finish();
  busy_ = false;
}

// If the state has already gone, null is passed on: nothing is destroyed, but the references are
// still cleared.
void MechanicScreen::OnCreateBpOver() {
  MechanicScreenCreateBlueprint* create = createBlueprint_.get();
  StartRoutine(ReturnToWelcomeState(create ? create->GameObject() : nullptr));
}

void MechanicScreen::OnManageStateOver() {
  MechanicScreenManageBlueprints* manage = manageBlueprints_.get();
  StartRoutine(ReturnToWelcomeState(manage ? manage->GameObject() : nullptr));
}

void MechanicScreen::OnTradeCarOver() {
  MechanicScreenTradeCar* trade = tradeCar_.get();
  StartRoutine(ReturnToWelcomeState(trade ? trade->GameObject() : nullptr));
}

void MechanicScreen::OnBackPressed() {
  // A press during a load or return is dropped, which keeps one state from being sent back twice.
  if (busy_) return;
  if (MechanicScreenCreateBlueprint* create = createBlueprint_.get()) {
    // The state is asked first, and true means that it used the press itself, for instance to stay
    // open. Only on false does the screen leave it.
    if (!create->OverrideBack()) StartRoutine(ReturnToWelcomeState(create->GameObject()));
    return;
  }
  if (MechanicScreenManageBlueprints* manage = manageBlueprints_.get()) {
    if (!manage->OverrideBack()) StartRoutine(ReturnToWelcomeState(manage->GameObject()));
    return;
  }
  if (MechanicScreenTradeCar* trade = tradeCar_.get()) {
    // The trade state is not asked and is left on the first press.
    StartRoutine(ReturnToWelcomeState(trade->GameObject()));
    return;
  }
  ScreenController::OnBackPressed();
}
