/*
 * Builds a mailto address with the game's title as subject and the account details as body, and
 * opens it. MailtoAddress escapes only the title and joins its arguments in as they are, so a
 * caller escapes beforehand whatever may hold reserved characters, as OpenMailBox does with the
 * system's description.
 */
#include "social/mail/contact_support.h"

#include <cstdio>

#include "core/device/system_tools.h"
#include "core/injector.h"
#include "firstrun/privacy_policy_screen.h"
#include "platform/deployment.h"
#include "platform/device_info.h"

namespace MailBoxToContactSupport {
namespace {

constexpr const char* kStoreTitle = "Strevo: Drag & Drift Racing";

// Form-data escaping, with the blank then written "%20" as a mail program reads it.
std::string Escape(const std::string& text) {
  std::string out;
  // Unsigned, so that a byte above 127 prints as two hex digits instead of a sign-extended number:
  // the UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";
    } else {
      // Room for the percent sign, two digits and the closing zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::string MailtoAddress(const std::string& supportMail, const std::string& profileId,
                          const std::string& version, const std::string& osVersion) {
  if (supportMail.empty()) return {};
  // A line break that is already escaped; run through Escape it would turn into "%250A".
  const std::string br = "%0A";
  std::string body =
      "Write your question or message below - the more details you provide, the better:%0A%0A" +
      br + "Account details:" + br + "ID: " + profileId + br + "Client Version: " + version + br +
      "OS: linux" + br + "OS Version: " + osVersion + br;
  // The title's "&" has to become "%26", or it would end the subject and begin another field.
  return "mailto:" + supportMail + "?subject=" + Escape(kStoreTitle) + "&body=" + body;
}

void OpenMailBox(const std::string& profileId) {
  const auto& deployment = platform::CurrentDeployment();
  auto tools = DependencyInjector::Resolve<SystemTools>();
  // The id and version are digits and points; the system's own description may hold blanks.
  OpenPublisherPage(MailtoAddress(deployment ? deployment->supportMail : std::string(), profileId,
                                  tools->GetVersionName(), Escape(platform::OperatingSystem())));
}

}  // namespace MailBoxToContactSupport
