/*
 * Turns an environment tag into a "host:port" text and stores both in the options. InitServerHost
 * settles the tag first, with TryParseHost judging a custom address, and GetHost then builds the
 * address from the custom text or the deployment's entry. A tag without a host yields an empty
 * text, which is stored as it is.
 */
#include "core/device/server_utils.h"

#include <charconv>
#include <map>

#include "core/log.h"
#include "core/settings/options.h"
#include "platform/deployment.h"

namespace ServerUtils {
namespace {

const std::map<std::string, uint16_t>& TagPorts() {
  static const std::map<std::string, uint16_t> ports = {
      {"LIVE", 443}, {"DEV", 8443}, {"QA", 9443}, {"STAGE", 443}, {"QA-LIVE", 443}, {"LOCAL", 9443},
  };
  return ports;
}

std::string Trim(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only ends here; otherwise substr would start at npos and throw.
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

const std::vector<std::string>& Tags() {
  static const std::vector<std::string> tags = {"LIVE", "DEV", "QA", "STAGE", "QA-LIVE", "LOCAL"};
  return tags;
}

std::optional<HostAndPort> TryParseHost(const std::string& text) {
  std::string trimmed = Trim(text);
  if (trimmed.empty()) return std::nullopt;
  // The port follows the last colon; a host with colons of its own must be bracketed.
  auto colon = trimmed.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string host = trimmed.substr(0, colon);
  std::string port = trimmed.substr(colon + 1);
  // "[::1]:9443" splits into "[::1]" and "9443" and loses its brackets. "::1:9443" leaves a bare
  // "::1" and is refused, since its port cannot be told from the address.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    if (host.find_first_of("[]") != std::string::npos) return std::nullopt;
  } else if (host.find_first_of(":[]") != std::string::npos) {
    return std::nullopt;
  }
  unsigned value = 0;
  // Parsing stops at the first character that is no digit, so the end is compared too: "443x" is
  // refused. The wider type lets 65536 reach the range check instead of wrapping to 0.
  auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (host.empty() || port.empty() || error != std::errc() || end != port.data() + port.size() ||
      value < 1 || value > 65535) {
    return std::nullopt;
  }
  return HostAndPort{host, static_cast<uint16_t>(value)};
}

std::string GetHost(const std::string& tag) {
  // A typed address is checked with its surrounding blanks trimmed, so it is used that way too.
  if (tag == "CUSTOM") return Trim(Options::CustomHost());
  auto port = TagPorts().find(tag);
  const auto& deployment = platform::CurrentDeployment();
  // Only tags of the port table are looked up; another tag gives an empty text even if the
  // deployment lists it.
  if (port == TagPorts().end() || !deployment) return {};
  auto server = deployment->servers.find(tag);
  if (server == deployment->servers.end()) return {};
  const auto& entry = server->second;
  // A numeric IPv6 address keeps its brackets so that the text still splits at one colon.
  std::string host =
      entry.host.find(':') != std::string::npos ? "[" + entry.host + "]" : entry.host;
  return host + ":" + std::to_string(entry.port.value_or(port->second));
}

void InitServerHost(bool developmentBuild) {
  if (!developmentBuild) {
    Options::SetHostTag("LIVE");
  } else if (Options::HostTag().empty()) {
    Options::SetHostTag("QA");
  }
  // A release build has "LIVE" by now, so a stored "CUSTOM" gets this far only in development.
  if (Options::HostTag() == "CUSTOM" && !TryParseHost(Options::CustomHost())) {
    Options::SetHostTag("QA");
  }
  std::string tag = Options::HostTag();
  Options::SetHost(GetHost(tag));
  Log::InfoFormat("Host: {0} {1}", tag, Options::Host());
}

void InitServerHost() {
#ifdef STREVO_DEVELOPMENT
  InitServerHost(true);
#else
  InitServerHost(false);
#endif
}

}  // namespace ServerUtils
