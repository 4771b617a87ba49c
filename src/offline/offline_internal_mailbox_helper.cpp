/*
 * Works directly on the mail records of the active profile: `Find` returns the record itself, so a
 * flag set on it is at once the mailbox's state and no answer has to be merged back. The three
 * requests share that lookup and fire their callback whether or not it found a mail. `LoadMails`
 * stands apart, building the list from a resource without touching the profile.
 */
#include "offline/offline_internal_mailbox_helper.h"

#include "offline/offline_record_reader.h"
#include "offline/shop/offline_prize_payment.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/InternalMail.h"
#include "wire/InternalMailType.h"
#include "wire/Prize.h"
#include "wire/Profile.h"

REFLECT(OfflineInternalMailboxHelper, InternalMailboxHelper);

Ptr<List<Ptr<wire::InternalMail>>> OfflineInternalMailboxHelper::LoadMails(std::string_view path,
                                                                           int32_t now) {
  auto mails = New<List<Ptr<wire::InternalMail>>>();
  Ptr<wire::Profile> record = OfflineRecordReader::Load<wire::Profile>(path);
  if (!record || !record->Mails()) return mails;
  constexpr int32_t kHour = 3600;
  int32_t id = -1000, date = now;
  for (const Ptr<wire::InternalMail>& mail : *record->Mails()) {
    if (!mail) continue;
    // The id counter moves only when a mail lacks an id, but the date steps back for each mail,
    // even one with its own date. With `now` at 100000 and three mails, the second bringing id 7
    // and a date, the ids are -1000, 7 and -1001, and the third mail is dated 92800. Null entries
    // use up neither.
    if (!mail->HasId()) mail->SetId(id--);
    if (!mail->HasDate()) mail->SetDate(date);
    date -= kHour;
    mails->Add(mail);
  }
  return mails;
}

Ptr<wire::InternalMail> OfflineInternalMailboxHelper::Find(int32_t mailId) const {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->Mails()) return nullptr;
  for (const Ptr<wire::InternalMail>& mail : *profile->Mails())
    if (mail && mail->Id() == mailId) return mail;
  return nullptr;
}

void OfflineInternalMailboxHelper::SendSeenMailRequest(int32_t mailId, Callback<> onSuccess) {
  if (Ptr<wire::InternalMail> mail = Find(mailId)) mail->SetSeen(true);
  onSuccess.Fire();
}

void OfflineInternalMailboxHelper::SendClaimRewardsRequest(int32_t mailId, Callback<> onSuccess) {
  const Ptr<::Profile>& profile = settings->Profile();
  // Both balances are read before any prize is paid, because `AfterClaim` is given the amounts
  // from before the claim.
  const int32_t fundsBefore = profile ? profile->Funds() : 0;
  const int32_t premiumBefore = profile ? profile->PremiumFunds() : 0;
  Ptr<wire::InternalMail> mail = Find(mailId);
  // A claimed mail pays nothing again.
  if (mail && !mail->Claimed()) {
    // `*profile` can be dereferenced here because `Find` returns a mail only when there is a
    // profile.
    if (mail->Rewards())
      for (const Ptr<wire::Prize>& prize : *mail->Rewards())
        if (prize) OfflinePrizePayment::Pay(*profile, *prize);
    mail->SetClaimed(true);
    mail->SetSeen(true);
    // Announced once, after all prizes are paid and the mail is marked, not once per prize.
    OfflinePrizePayment::Announce(*profile);
  }
  AfterClaim(fundsBefore, premiumBefore);
  onSuccess.Fire();
}

void OfflineInternalMailboxHelper::SendDeleteMailRequest(int32_t mailId, Callback<> onSuccess) {
  // Only the flag changes: the record stays in the profile's list, and `Find` still returns it.
  if (Ptr<wire::InternalMail> mail = Find(mailId)) mail->SetDeleted(true);
  onSuccess.Fire();
}
