// The three mail operations of the mailbox (mark as seen, claim the rewards, delete) and the
// count of new mails on the top panel's mail button. The answers carry the merged profile, which
// the response handler applies before the callbacks run. A failure takes the server link's
// standard handling and the callback never runs. Offline mode swaps in a substitute that answers
// from the local profile. A service; main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Client;
class Profile;
class Settings;

class InternalMailboxHelper : public Object {
  REFLECTED;

 public:
  InternalMailboxHelper();
  ~InternalMailboxHelper() override;

  Inject<Client> client{this};
  Inject<Settings> settings{this};

  // Mails that are not seen and are not widgets; deleted ones count. 0 without a profile or list.
  static int32_t GetNewMailsCount(const ::Profile* profile);
  static int32_t GetNewMailsCount(const Ptr<List<Ptr<wire::InternalMail>>>& mails);
  // The count for the active profile.
  int32_t NewMailsCount();

  // Without the input lock.
  virtual void SendSeenMailRequest(int32_t mailId, Callback<> onSuccess);
  // With the input lock; tracks the earned currency and announces the profile update.
  virtual void SendClaimRewardsRequest(int32_t mailId, Callback<> onSuccess);
  // With the input lock.
  virtual void SendDeleteMailRequest(int32_t mailId, Callback<> onSuccess);

 protected:
  // The earned cash and gold since the remembered balance, and the profile-updated event.
  void AfterClaim(int32_t fundsBefore, int32_t premiumBefore);
};

// The mailbox's analytics events.
namespace InternalMailboxAnalytics {
void SendNotSeenMailOpening(const wire::InternalMail& mail);
void SendMailURLOpening(const wire::InternalMail& mail);
void SendRewardsClaimed(int32_t mailId);
}  // namespace InternalMailboxAnalytics
