/*
 * Moves a crew member's icon through its looks and waits for the panel to show them. The caller
 * names the icon by its path, seeds the profile, and reloads the hub before a check, because the
 * checks read the scene's objects and not the profile. The looks are told apart by three parts of
 * the icon: the ready badge, the sleep mark and the rest overlay.
 */
#include "automation/scenarios/ui_test_crew_panel.h"

#include <set>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/widgets/ticker.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"

REFLECT(UITestCrewPanel, UITest);

std::string UITestCrewPanel::Part(const std::string& member, const std::string& name) {
  return member + "/" + name;
}

void UITestCrewPanel::SetUnlocked(Profile& profile, wire::UnlockableContent content,
                                  bool unlocked) {
  if (unlocked)
    SetUnlockedContent(profile, {content}, {});
  else
    SetUnlockedContent(profile, {}, {content});
}

Routine UITestCrewPanel::ReloadHub() {
  co_await ReloadLobby({"NavigationButtons/Button-3"});
}

// Both the presence and the absence of a part are waited for, so a mark left over from the
// previous look holds the check up. Normal means that none of the three parts shows.
Routine UITestCrewPanel::CheckIcon(std::string member, Look look) {
  co_await WaitFor(New<ObjectAppeared>(member));
  co_await WaitFor(New<ObjectAppeared>(Part(member, "Icon")));
  const bool sleep = look == Look::Sleep, ready = look == Look::Ready;
  // The two conditions are different types, so each is converted to the base pointer to give the
  // conditional expression one type.
  co_await WaitFor(ready ? Ptr<WaitCondition>(New<ObjectAppeared>(Part(member, "Ready")))
                         : Ptr<WaitCondition>(New<ObjectDisappeared>(Part(member, "Ready"))));
  co_await WaitFor(sleep ? Ptr<WaitCondition>(New<ObjectAppeared>(Part(member, "Sleep")))
                         : Ptr<WaitCondition>(New<ObjectDisappeared>(Part(member, "Sleep"))));
  // The rest overlay darkens the icon only while the member rests, and then covers a share of
  // it that the player can see.
  const std::string rest = Part(member, "Rest");
  co_await WaitFor(sleep ? Ptr<WaitCondition>(New<ObjectAppeared>(rest))
                         : Ptr<WaitCondition>(New<ObjectDisappeared>(rest)));
  if (sleep) {
    co_await WaitFor(New<Predicate>(rest + " covers part of the icon", [rest] {
      SceneObject* o = FindActiveObject(rest);
      UiPicture* overlay = o ? o->GetComponent<UiPicture>() : nullptr;
      return overlay && overlay->Amount() > 0;
    }));
  }
}

Routine UITestCrewPanel::CheckLockedPress(std::string member) {
  co_await Press(member);
  // The ticker has to be seen first; otherwise the wait for its going would be met before it had
  // come.
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await WaitFor(
      New<Predicate>("the ticker has gone", [] { return !FindActiveComponent<Ticker>(); }));
}

Routine UITestCrewPanel::CheckRacesLeftBar(
    std::string member, std::function<void(int32_t left, int32_t maximum)> setRaces) {
  setRaces(0, 0);
  co_await ReloadHub();
  co_await CheckIcon(member, Look::Normal);
  co_await WaitFor(New<ObjectDisappeared>(Part(member, "Progress")));
  co_await WaitFor(New<ObjectDisappeared>(Part(member, "Progress/Bar")));
  // The count left stays 10 while the maximum changes, so the bar must go from 10/10 = 1.0 to
  // 10/20 = 0.5. Both are exact in a float, which lets the amount be compared with ==.
  for (int32_t maximum : {10, 20}) {
    setRaces(10, maximum);
    co_await ReloadHub();
    co_await CheckIcon(member, Look::Normal);
    co_await WaitFor(New<ObjectAppeared>(Part(member, "Progress")));
    co_await WaitFor(New<ObjectAppeared>(Part(member, "Progress/Bar")));
    auto* bar = FindActiveObject(Part(member, "Progress/Bar"))->GetComponent<UiPicture>();
    Check(bar && bar->Amount() == 10.0f / static_cast<float>(maximum),
          "the bar shows the share of races left");
  }
}
