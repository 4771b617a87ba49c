// The base of the scenarios of a crew member's icon in the lobby's crew panel (the manager, the
// promoter): seeding whether he is unlocked, reloading the lobby on its hub, and waiting for
// the icon's looks, his screen's visit and the bar of races left. It has no tests of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "automation/ui_test.h"
#include "lobby/lobby_screen.h"

class Profile;
class Settings;
namespace wire {
enum class UnlockableContent : int32_t;
}

class UITestCrewPanel : public UITest {
  REFLECTED;

 protected:
  enum class Look { Normal, Sleep, Ready };

  // The member's icon in the panel ("Panel-CREW/Manager"), or a part of it ("Icon").
  static std::string Part(const std::string& member, const std::string& name);
  // Adds the content to the profile's unlocked content, or takes it out.
  static void SetUnlocked(Profile& profile, wire::UnlockableContent content, bool unlocked);
  // The lobby again, on its hub.
  Routine ReloadHub();
  // Resting, the icon is dimmed and carries the sleep mark; ready again, the ready badge.
  Routine CheckIcon(std::string member, Look look);
  // A press on a locked member tells when he joins with a ticker and leaves the lobby up.
  Routine CheckLockedPress(std::string member);
  // Opens the member's screen S from his icon, closes it, and waits for the icon's look.
  template <class S>
  Routine VisitScreen(std::string member, Look after) {
    co_await Press(member);
    co_await WaitScreenAppeared<S>();
    co_await Press("Panel/Button-Close");
    co_await WaitScreenAppeared<LobbyScreen>();
    co_await CheckIcon(member, after);
  }
  // From an awake member's icon: his screen and back; used just now (`useNow`), the icon rests,
  // also after a visit to his screen; ten seconds on he is ready, until his screen has been
  // seen.
  template <class S>
  Routine CheckRestAndReady(std::string member, std::function<void()> useNow) {
    co_await VisitScreen<S>(member, Look::Normal);
    useNow();
    co_await ReloadHub();
    co_await CheckIcon(member, Look::Sleep);
    co_await VisitScreen<S>(member, Look::Sleep);
    co_await Seconds{10};
    co_await CheckIcon(member, Look::Ready);
    co_await VisitScreen<S>(member, Look::Normal);
  }
  // The bar of races left: hidden with no races, then shown and filled to ten races of ten
  // and of twenty; `setRaces(left, maximum)` seeds the member's counts before each reload.
  Routine CheckRacesLeftBar(std::string member,
                            std::function<void(int32_t left, int32_t maximum)> setRaces);

  Ptr<Settings> settings;
};
