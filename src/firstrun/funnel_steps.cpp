/*
 * Gives each onboarding step a function that passes one fixed event name to
 * OnboardingFunnelAnalytics. No state is kept here, so the order of the steps is up to the
 * callers.
 */
#include "firstrun/funnel_steps.h"

#include "services/analytics/onboarding_funnel_analytics.h"

namespace TOSFunnelAnalytics {
void SendLoadingTOS() {
  OnboardingFunnelAnalytics::SendEvent("tos_loading");
}
void SendShowingTOS() {
  OnboardingFunnelAnalytics::SendEvent("tos_window_opened");
}
void SendAcceptingTOS() {
  OnboardingFunnelAnalytics::SendEvent("tos_window_pressed");
}
}  // namespace TOSFunnelAnalytics

namespace InformingPopupFunnelAnalytics {
void SendFirstDialogWindowOpened() {
  OnboardingFunnelAnalytics::SendEvent("first_dialog_window_opened");
}
// LoginManager also sends this when the popup could not be opened, since it then continues at
// once.
void SendFirstDialogContinue() {
  OnboardingFunnelAnalytics::SendEvent("first_dialog_continue");
}
void SendCarUnlockedDialogOpened() {
  OnboardingFunnelAnalytics::SendEvent("car_unlocked_dialog_opened");
}
// Likewise sent without a popup, when the flow moves straight on.
void SendCarUnlockedDialogContinue() {
  OnboardingFunnelAnalytics::SendEvent("car_unlocked_dialog_continue");
}
}  // namespace InformingPopupFunnelAnalytics

namespace FirstCarFunnelAnalytics {
void SendLobbyOpened() {
  OnboardingFunnelAnalytics::SendEvent("race_1_1_lobby_opened");
}
}  // namespace FirstCarFunnelAnalytics
