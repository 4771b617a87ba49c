// The mailbox of offline mode: the three mail operations answer at once from the active
// profile, before the call returns. Seen and delete set the mail's flag; a claim pays the
// mail's prizes the way offline mode pays every prize (OfflinePrizePayment) and marks the mail
// claimed. An id the profile lacks changes nothing and still calls back, as the server answers
// with the unchanged profile. Main thread only.
#pragma once

#include <string_view>

#include "social/mail/internal_mailbox_helper.h"

class OfflineInternalMailboxHelper : public InternalMailboxHelper {
  REFLECTED;

 public:
  // The mails of a played offline game: the records of the YAML resource at `path` (a map with
  // the list `mails`), dated an hour apart back from `now` in their order, with ids from -1000
  // down. Empty when the resource is missing.
  static Ptr<List<Ptr<wire::InternalMail>>> LoadMails(std::string_view path, int32_t now);

  void SendSeenMailRequest(int32_t mailId, Callback<> onSuccess) override;
  void SendClaimRewardsRequest(int32_t mailId, Callback<> onSuccess) override;
  void SendDeleteMailRequest(int32_t mailId, Callback<> onSuccess) override;

 private:
  Ptr<wire::InternalMail> Find(int32_t mailId) const;
};
