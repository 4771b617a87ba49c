// A real, physical prize was won: the prize, how the player gets it, and a button that opens
// the support desk's page, where the player leaves the address to send it to. The lobby shows it
// once for each real prize, one a visit:
//
//   RealPrizeScreen::ShowNext(profile, onClosed);   // false when every prize was announced
//
// Without a support page in the deployment (offline) the button says that it cannot be reached
// from here. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"

class Profile;
class SystemTools;
class TickersManager;

class RealPrizeScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<SystemTools> systemTools{this};
  Inject<TickersManager> tickersManager{this};

  // Opens the support desk's page in the system browser.
  void ClaimPrize();
  void Close() { CloseScreen(); }
  void OnBackPressed() override { Close(); }

  // The first real prize of `profile` not yet announced: its id is noted as shown and the screen
  // opens; `onClosed` runs once it has closed. False, and `onClosed` not run, when none is left.
  static bool ShowNext(::Profile& profile, Callback<> onClosed);
};
