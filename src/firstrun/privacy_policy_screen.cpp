/*
 * Takes the player's single answer to the terms, passes it to the callbacks and opens publisher
 * pages in the browser. Both link handlers read the address from the current deployment and hand
 * it to OpenPublisherPage, which falls back to a ticker. The accepted_ flag ties the two answers
 * together: once it is set, neither another accept nor Back has any effect.
 */
#include "firstrun/privacy_policy_screen.h"

#include "core/device/system_tools.h"
#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "firstrun/funnel_steps.h"
#include "platform/deployment.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"

REFLECT(PrivacyPolicyScreen, ScreenController, FIELD(termsButton), FIELD(privacyButton),
        FIELD(acceptButton), METHOD(OnTermsOfServiceClick), METHOD(OnPrivacyPolicyClick),
        METHOD(OnAcceptClick));

void PrivacyPolicyScreen::OnShow() {
  TOSFunnelAnalytics::SendShowingTOS();
  if (auto* selectable = acceptButton->GetComponent<UiSelectable>())
    UpdateGamepadSelected(selectable);
}

void OpenPublisherPage(const std::string& url) {
  auto ui = DependencyInjector::Resolve<UIManager>();
  // An empty address short-circuits this test, so OpenUrl is not called for it and the ticker code
  // below runs instead.
  if (!url.empty() && DependencyInjector::Resolve<SystemTools>()->OpenUrl(url)) return;
  Ticker* ticker = ui->GetTicker();
  if (!ticker) return;
  TickerConfigBuilder b;
  // The banner's line is short: an address goes on it alone, under the words.
  if (url.empty()) {
    b.AddMessage(Localize("labelLinkUnavailable"));
  } else {
    b.AddHeader(Localize("labelLinkNoBrowser")).AddMessage(url);
  }
  ticker->Show(b.Config());
}

void PrivacyPolicyScreen::OnTermsOfServiceClick() {
  const auto& deployment = platform::CurrentDeployment();
  OpenPublisherPage(deployment ? deployment->termsUrl : std::string());
}

void PrivacyPolicyScreen::OnPrivacyPolicyClick() {
  const auto& deployment = platform::CurrentDeployment();
  OpenPublisherPage(deployment ? deployment->privacyUrl : std::string());
}

void PrivacyPolicyScreen::OnAcceptClick() {
  // One answer per screen: a second press while it closes would register twice.
  if (accepted_) return;
  // Set before OnAgreed fires, so a press that arrives while the callback runs is already ignored.
  accepted_ = true;
  TOSFunnelAnalytics::SendAcceptingTOS();
  OnAgreed.Fire();
}

void PrivacyPolicyScreen::OnBackPressed() {
  // Without the accepted_ test, Back pressed while the screen closes could fire OnDeclined after
  // OnAgreed.
  if (accepted_ || !settings->Profile()) return;
  OnDeclined.Fire();
}
