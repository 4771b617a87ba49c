// Chooses the game server once per process, before the first scene, and stores the choice in
// the options: the environment tag in Options::HostTag and "host:port" in Options::Host.
//
// Host names come from the deployment file; the ports are fixed per tag unless the deployment
// gives its own. Without a deployment every tag has no host, and the game connects nowhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ServerUtils {

// Release builds always take "LIVE"; development builds keep the stored tag ("QA" when none),
// and "CUSTOM" with an unusable custom address falls back to "QA".
void InitServerHost();
// The same rule with the build kind given; for tests.
void InitServerHost(bool developmentBuild);

struct HostAndPort {
  std::string host;
  uint16_t port = 0;
};
// The environments of the server table, in their order: "LIVE", "DEV", "QA", "STAGE",
// "QA-LIVE" and "LOCAL" (the developer's own machine).
const std::vector<std::string>& Tags();

// A trimmed "host:port" text with a non-empty host and a port of 1..65535. A numeric IPv6 host
// stands in brackets ("[::1]:9443", as the deployment's table writes it) and is given without
// them.
std::optional<HostAndPort> TryParseHost(const std::string& text);

// "host:port" of a tag: for "CUSTOM" the stored custom address, otherwise the deployment's host
// with the tag's port; empty for a tag without a host.
std::string GetHost(const std::string& tag);

}  // namespace ServerUtils
