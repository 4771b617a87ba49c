// The support e-mail: a mailto address (RFC 6068) of the deployment's support mailbox with the
// game's title as its subject and the player's account details as its body, handed to the
// device's mail program. Without a support mailbox or a mail program the player is told so.
#pragma once

#include <string>

namespace MailBoxToContactSupport {

// The whole mailto address for a profile id; empty when no support mailbox is set.
std::string MailtoAddress(const std::string& supportMail, const std::string& profileId,
                          const std::string& version, const std::string& osVersion);
void OpenMailBox(const std::string& profileId);

}  // namespace MailBoxToContactSupport
