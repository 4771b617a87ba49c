/*
 * Announces real prizes one at a time and opens the support page to claim them. ShowNext skips
 * prizes whose id the cross-session data already lists, so repeated calls work through the
 * profile's list.
 */
#include "shop/offers/real_prize_screen.h"

#include <algorithm>

#include "core/device/system_tools.h"
#include "core/log.h"
#include "platform/deployment.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "wire/RealPrizeInfo.h"

REFLECT(RealPrizeScreen, ScreenController, METHOD(ClaimPrize), METHOD(Close));

void RealPrizeScreen::ClaimPrize() {
  const auto& deployment = platform::CurrentDeployment();
  // The tests run left to right, so OpenUrl is tried only with an address, and its failure gives
  // the same message.
  if (!deployment || deployment->helpUrl.empty() || !systemTools ||
      !systemTools->OpenUrl(deployment->helpUrl)) {
    Log::Warning("No support page to claim the prize on");
    if (tickersManager) tickersManager->ShowMessage("labelRealPrizeNoSupportPage");
  }
}

bool RealPrizeScreen::ShowNext(::Profile& profile, Callback<> onClosed) {
  const auto& prizes = profile.RealPrizes();
  CrossSessionData* shown = profile.CrossSessionData.get();
  if (!prizes || !shown) return false;
  for (const Ptr<wire::RealPrizeInfo>& prize : *prizes) {
    if (!prize) continue;
    const std::vector<int32_t>& ids = shown->RealPrizePopupShown();
    // With prizes 4 and 7 and only 4 listed, 7 is shown.
    if (std::find(ids.begin(), ids.end(), prize->Id()) != ids.end()) continue;
    shown->AddToRealPrizePopupShown(prize->Id());
    auto ui = DependencyInjector::Resolve<UIManager>();
    RealPrizeScreen* screen = ui ? ui->Open<RealPrizeScreen>() : nullptr;
    if (!screen) return false;
    // Attached only to an opened screen: when ShowNext returns false, onClosed is not run.
    screen->OnClosed += {Keep{ui}, [onClosed] { onClosed.Fire(); }};
    return true;
  }
  return false;
}
