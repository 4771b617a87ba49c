#pragma once

// The onboarding steps of the first launch: the privacy policy, the two messages around the
// tutorial race and the first car. Each is one step of the onboarding funnel.

namespace TOSFunnelAnalytics {
void SendLoadingTOS();    // the login asks for the policy
void SendShowingTOS();    // the policy screen is shown
void SendAcceptingTOS();  // the player accepted
}  // namespace TOSFunnelAnalytics

namespace InformingPopupFunnelAnalytics {
void SendFirstDialogWindowOpened();
void SendFirstDialogContinue();
void SendCarUnlockedDialogOpened();
void SendCarUnlockedDialogContinue();
}  // namespace InformingPopupFunnelAnalytics

namespace FirstCarFunnelAnalytics {
void SendLobbyOpened();  // the lobby is up after the first car
}  // namespace FirstCarFunnelAnalytics
