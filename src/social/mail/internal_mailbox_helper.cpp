/*
 * Sends the mailbox's requests to the server, counts the new mails and reports mail events to
 * analytics. Each request carries just the mail's id and fires the caller's onSuccess once its
 * response arrives. A claim does more: it remembers the balance before sending, and AfterClaim
 * compares it with the profile afterwards, both for an answer and for a lost answer whose claim
 * did go through.
 */
#include "social/mail/internal_mailbox_helper.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "core/application_event_dispatcher.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "net/client.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "wire/ClaimMailRewardRequest.h"
#include "wire/ClaimMailRewardResponse.h"
#include "wire/DeleteMailRequest.h"
#include "wire/DeleteMailResponse.h"
#include "wire/InternalMail.h"
#include "wire/InternalMailType.h"
#include "wire/SeenMailRequest.h"
#include "wire/SeenMailResponse.h"

REFLECT(InternalMailboxHelper, Object);
SERVICE(InternalMailboxHelper)

InternalMailboxHelper::InternalMailboxHelper() = default;
InternalMailboxHelper::~InternalMailboxHelper() = default;

int32_t InternalMailboxHelper::GetNewMailsCount(const ::Profile* profile) {
  return profile ? GetNewMailsCount(profile->Mails()) : 0;
}

int32_t InternalMailboxHelper::GetNewMailsCount(const Ptr<List<Ptr<wire::InternalMail>>>& mails) {
  if (!mails) return 0;
  int32_t count = 0;
  for (const Ptr<wire::InternalMail>& mail : *mails) {
    // Empty entries are skipped. A list with one unseen letter, one seen letter and one unseen
    // widget counts as 1.
    if (mail && !mail->Seen() && mail->Type() != wire::InternalMailType::WIDGET) ++count;
  }
  return count;
}

int32_t InternalMailboxHelper::NewMailsCount() {
  // Without settings or an active profile a null goes on to the overload above, which answers 0.
  return GetNewMailsCount(settings ? settings->Profile().get() : nullptr);
}

void InternalMailboxHelper::SendSeenMailRequest(int32_t mailId, Callback<> onSuccess) {
  auto request = New<wire::SeenMailRequest>();
  request->SetId(mailId);
  client->SendWithoutLock<wire::SeenMailResponse>(
      wire::Operation::SEEN_MAIL, request,
      {{Keep{this}, [onSuccess](Ptr<wire::SeenMailResponse>) { onSuccess.Fire(); }}},
      Client::FailureHandler{});
}

void InternalMailboxHelper::SendClaimRewardsRequest(int32_t mailId, Callback<> onSuccess) {
  const Ptr<::Profile>& profile = settings->Profile();
  // Copied as plain numbers before the request goes out: the answer changes the profile, so a
  // balance read afterwards would show nothing earned. A missing profile counts as 0.
  const int32_t fundsBefore = profile ? profile->Funds() : 0;
  const int32_t premiumBefore = profile ? profile->PremiumFunds() : 0;
  auto request = New<wire::ClaimMailRewardRequest>();
  request->SetId(mailId);
  client->Send<wire::ClaimMailRewardResponse>(
      wire::Operation::CLAIM_MAIL_REWARD, request,
      {{Keep{this},
        [this, onSuccess, fundsBefore, premiumBefore](Ptr<wire::ClaimMailRewardResponse>) {
          // Runs before onSuccess, so the profile update has been announced by the time the
          // caller's own code goes on.
          AfterClaim(fundsBefore, premiumBefore);
          onSuccess.Fire();
        }}},
      Callback<Failure>{{Keep{this}, [this, onSuccess, fundsBefore, premiumBefore](Failure f) {
                           // Paid though the answer was lost: the sync that found it brought
                           // the paid profile, and the claim ends as an answer would end it.
                           const auto* lost = FailureAs<AnswerLost>(f);
                           // Other failures stop here, and so does a lost answer with any outcome
                           // but Applied: nothing is tracked and onSuccess stays silent.
                           if (!lost || lost->GetOutcome() != AnswerLost::Outcome::Applied) return;
                           AfterClaim(fundsBefore, premiumBefore);
                           onSuccess.Fire();
                         }}});
}

void InternalMailboxHelper::SendDeleteMailRequest(int32_t mailId, Callback<> onSuccess) {
  auto request = New<wire::DeleteMailRequest>();
  request->SetId(mailId);
  // Here onSuccess depends on the response alone; a lost answer gets no treatment of its own as it
  // does for a claim.
  client->Send<wire::DeleteMailResponse>(
      wire::Operation::DELETE_MAIL, request,
      {{Keep{this}, [onSuccess](Ptr<wire::DeleteMailResponse>) { onSuccess.Fire(); }}},
      Callback<Failure>{});
}

void InternalMailboxHelper::AfterClaim(int32_t fundsBefore, int32_t premiumBefore) {
  // Read afresh from the settings, so the amounts below come from the profile as it stands after
  // the claim. Without one, neither the tracking nor the event happens.
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile) return;
  // Analytics may be absent; the profile update below is fired all the same.
  if (auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>()) {
    nlohmann::json balance = {{"funds", fundsBefore}, {"premium_funds", premiumBefore}};
    // Reports the gain along with the balance from before the claim: funds going from 500 to 800
    // are tracked as 300 earned on a balance of 500.
    analytics->TrackEarnVirtualCurrency("mail", "mail.reward", profile->Funds() - fundsBefore,
                                        profile->PremiumFunds() - premiumBefore, balance);
  }
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnProfileUpdate(profile);
}

namespace InternalMailboxAnalytics {
namespace {

// Keeps "no link type" apart from a real value, so that a mail without one is not reported under
// some default type.
std::optional<wire::LinkType> LinkOf(const wire::InternalMail& mail) {
  if (!mail.HasLinkType()) return std::nullopt;
  return mail.LinkType();
}

}  // namespace

void SendNotSeenMailOpening(const wire::InternalMail& mail) {
  DependencyInjector::Resolve<DataScienceAnalytics>()->TrackNotSeenMailOpening(
      mail.Id(), mail.Type(), LinkOf(mail));
}

void SendMailURLOpening(const wire::InternalMail& mail) {
  DependencyInjector::Resolve<DataScienceAnalytics>()->TrackMailURLOpening(mail.Id(), LinkOf(mail));
}

// Takes the id alone, so the caller needs no mail object at hand to report a claim.
void SendRewardsClaimed(int32_t mailId) {
  DependencyInjector::Resolve<DataScienceAnalytics>()->TrackMailRewardsClaiming(mailId);
}

}  // namespace InternalMailboxAnalytics
