/*
 * Plays a staged draw whose outcome is already fixed by the server's answer. Run stores the
 * answer, takes the input lock and starts Draw, which detaches the screen's toggles from their
 * handlers and then goes through colour, category and unit, each time turning the page, running
 * ToggleDraw and updating the card. ToggleDraw lights toggles at random but ends on the index it
 * is given. Draw closes by handing the answer to the screen and showing the result, and only then
 * gives up the lock.
 */
#include "upgrades/mechanic/mechanic_create_animator.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/mechanic/mechanic_create_blueprint.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(MechanicScreenCreateBlueprintAnimator, Component, FIELD(afterSwapDelay),
        FIELD(switchToggleStartSpeed), FIELD(switchToggleFinishSpeed), FIELD(switchToggleTotalTime),
        FIELD(finalBlinkCount), FIELD(finalBlinkSpeed), FIELD(endAnimDelay));

namespace {

std::string Upper(std::string s) {
  // toupper is undefined for negative values, so each byte goes in as unsigned char. The change is
  // made byte by byte, not letter by letter.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Null is accepted because the colour list may hold empty entries, which are kept so that its
// indexes still match the colours.
void Switch(UiToggle* t, bool on) {
  if (t) t->SetIsOn(on);
}

}  // namespace

// Repeats ToggleDraw's timing loop without the waits, so a change to one formula must be made in
// both. With the defaults (0.1, 0.02, 1.0) r grows as 0, 0.1, 0.192, 0.277 and so on; it is about
// 0.971 after 18 steps and 0.994 after 19, which passes the limit of 0.98, so the result is 19.
// The start speed must be above zero, as it is the first step r takes.
int MechanicScreenCreateBlueprintAnimator::SwitchCount() const {
  int count = 0;
  float r = 0;
  while (r < switchToggleTotalTime - switchToggleFinishSpeed) {
    r += switchToggleStartSpeed + (switchToggleFinishSpeed - switchToggleStartSpeed) *
                                      std::clamp(r / switchToggleTotalTime, 0.0f, 1.0f);
    ++count;
  }
  return count;
}

void MechanicScreenCreateBlueprintAnimator::Run(
    MechanicScreenCreateBlueprint* screen, MechanicScreenStatusBar* statusBar,
    MechanicScreenControlPanel* panel,
    const Ptr<wire::CrewMechanicCreateBlueprintResponse>& response) {
  screen_ = screen;
  statusBar_ = statusBar;
  panel_ = panel;
  resp_ = response;
  // The first entry of a list is the one drawn. A pending item replaces a stored one because its
  // test runs second; with neither, item_ stays null and Draw goes straight to the result.
  item_ = nullptr;
  if (response && response->InventoryItems() && response->InventoryItems()->Count() > 0)
    item_ = (*response->InventoryItems())[0];
  if (response && response->PendingInventoryItems() &&
      response->PendingInventoryItems()->Count() > 0)
    item_ = (*response->PendingInventoryItems())[0];
  // The drawing is a routine of this panel: a screen covering it stops it, and the lock goes.
  inputLock_.TakeWhileOn(uiManager.get(), this);
  // Started after the lock is taken, because Draw releases the lock itself on each way out.
  StartRoutine(Draw());
}

void MechanicScreenCreateBlueprintAnimator::OnDestroy() {
  // Draw also calls this when it ends. Dropping the handle makes a later call, when the component
  // really goes, do nothing.
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void MechanicScreenCreateBlueprintAnimator::Status(const std::string& step) {
  if (MechanicScreenStatusBar* bar = statusBar_.get())
    bar->Refresh({Localize("btnLabelMechanic"), step});
}

Routine MechanicScreenCreateBlueprintAnimator::Flip() {
  MechanicScreenCreateBlueprint* screen = screen_.get();
  FlipPage* flip = screen ? screen->FlipPage() : nullptr;
  if (!flip) co_return;
  // The flag outlives this routine, which may stop waiting before the page calls back.
  auto done = std::make_shared<bool>(false);
  // The wait below ends on the callback or when the page is no longer animating, so a turn that
  // never starts does not hold up the draw.
  flip->NextPage({{this, [done] { *done = true; }}});
  while (!*done && flip->Animating) co_await NextFrame{};
}

Routine MechanicScreenCreateBlueprintAnimator::Draw() {
  MechanicScreenCreateBlueprint* screen = screen_.get();
  const wire::UpgradeBlueprint* bp = item_ ? item_->UpgradeBlueprint().get() : nullptr;
  if (!screen || !bp) {
    // Nothing to draw: the result shows what the server sent.
    if (screen) {
      screen->SetCreateRandomResponse(resp_);
      screen->ShowResultState();
    }
    OnDestroy();
    co_return;
  }
  // The state's own handlers must not react to the draw. Each choice takes the draw's light,
  // even a colour the player holds no wild card of: a choice the player may not pick draws
  // dimmed, and the input stays locked until the draw ends.
  std::vector<UiToggle*> colours = screen->WildCards();
  std::vector<UiToggle*> categories, units;
  for (const auto& tile : screen->Categories())
    if (tile && tile->Toggle()) categories.push_back(tile->Toggle());
  for (const auto& tile : screen->Units())
    if (tile && tile->Toggle()) units.push_back(tile->Toggle());
  for (auto* list : {&colours, &categories, &units})
    for (UiToggle* t : *list)
      if (t) {
        t->SetIsOnSilently(false);
        // Left in place, the handlers would record each random switch as a choice and refresh the
        // page, bringing the Next button back in the middle of the draw.
        t->changed.Clear();
        t->SetInteractable(true);
      }
  screen->HideWildCardCounters();
  // Done before the first page turns, so the unit page already shows the drawn category's icons
  // and hides units the car lacks.
  screen->UpdateUnitsIcons(bp->Category(), bp->PlusPoints());
  if (UiText* t = screen->step1BpTypeTips.get())
    t->SetText(Localize("labelCrewMechanicCreate_BlueprintTypeTips_Animated"));
  if (UiText* t = screen->step2CategoryTips.get())
    t->SetText(Localize("labelCrewMechanicCreate_CategoryTips_Animated"));
  if (UiText* t = screen->step3UnitTips.get())
    t->SetText(Localize("labelCrewMechanicCreate_UnitTips_Animated"));
  co_await NextFrame{};
  co_await NextFrame{};
  const std::string generate = Localize("labelCrewMechanicStatusBarGenerateNewBp");
  Status(Upper(generate) + "(1/3)");
  co_await Flip();

  // Plus points 1, 2 and 3 become indexes 0, 1 and 2, which are blue, yellow and black in
  // WildCards. Values outside that range go to the nearer end.
  co_await ToggleDraw(colours, std::clamp(bp->PlusPoints() - 1, 0, 2));
  if (MechanicScreenControlPanel* panel = panel_.get())
    if (BlueprintBig* card = panel->Blueprint()) card->SelectBpType(*bp);
  co_await Seconds{endAnimDelay};

  co_await NextFrame{};
  co_await NextFrame{};
  Status(generate + "(2/3)");
  co_await Flip();
  // Stays 0 when no tile carries the blueprint's category.
  int landing = 0;
  for (size_t i = 0; i < screen->Categories().size(); ++i)
    if (screen->Categories()[i] && screen->Categories()[i]->Category() == bp->Category()) {
      landing = static_cast<int>(i);
      break;
    }
  co_await ToggleDraw(categories, landing);
  if (MechanicScreenControlPanel* panel = panel_.get())
    if (BlueprintBig* card = panel->Blueprint()) card->SelectCategory(bp->Category());
  co_await Seconds{endAnimDelay};

  co_await NextFrame{};
  co_await NextFrame{};
  Status(generate + "(3/3)");
  co_await Flip();
  landing = 0;
  for (size_t i = 0; i < screen->Units().size(); ++i)
    if (screen->Units()[i] && screen->Units()[i]->Unit() == bp->Unit()) {
      landing = static_cast<int>(i);
      break;
    }
  co_await ToggleDraw(units, landing);
  if (MechanicScreenControlPanel* panel = panel_.get())
    if (BlueprintBig* card = panel->Blueprint()) card->SelectUnit(bp->Category(), bp->Unit());
  co_await Seconds{endAnimDelay};

  Status(Localize("labelCrewMechanicStatusBarWorkCompleted"));
  // The reference is asked again after the waits, so the result is shown only if the screen still
  // exists.
  if ((screen = screen_.get())) {
    screen->SetCreateRandomResponse(resp_);
    screen->ShowResultState();
  }
  // Comes after ShowResultState, which takes a lock of its own, so there is no moment between the
  // two when input is open.
  OnDestroy();
}

// The list is taken by value so that it lives in the coroutine's frame for as long as the waits
// last.
Routine MechanicScreenCreateBlueprintAnimator::ToggleDraw(std::vector<UiToggle*> t, int s) {
  co_await Seconds{afterSwapDelay};
  const int n = static_cast<int>(t.size());
  if (n == 0) co_return;
  s = std::clamp(s, 0, n - 1);
  float r = 0;
  int c = 0;
  while (r < switchToggleTotalTime - switchToggleFinishSpeed) {
    int k = Random::Shared().Range(0, n);
    // Moves on to the neighbour so that each switch is visible: with three toggles and 2 lit,
    // drawing 2 again gives 0. A single toggle just goes off and on.
    if (k == c) k = (k + 1) % n;
    Switch(t[size_t(c)], false);
    c = k;
    Switch(t[size_t(k)], true);
    const float pause =
        switchToggleStartSpeed + (switchToggleFinishSpeed - switchToggleStartSpeed) *
                                     std::clamp(r / switchToggleTotalTime, 0.0f, 1.0f);
    co_await Seconds{pause};
    r += pause;
  }
  Switch(t[size_t(c)], false);
  Switch(t[size_t(s)], true);
  // Blinking puts out the only lit toggle, so the group has to allow none being on.
  if (t[size_t(s)] && t[size_t(s)]->group) t[size_t(s)]->group->allow_switch_off = true;
  co_await Seconds{switchToggleFinishSpeed};
  // Each blink ends with the toggle on, so the landing stays lit whatever the count.
  for (int i = 0; i < finalBlinkCount; ++i) {
    Switch(t[size_t(s)], false);
    co_await Seconds{finalBlinkSpeed / 2};
    Switch(t[size_t(s)], true);
    co_await Seconds{finalBlinkSpeed / 2};
  }
}
