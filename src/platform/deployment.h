#pragma once
// The deployment file: which servers this copy of the game talks to, and with which keys.
//
// Hosts, public keys, addresses and credentials stand only here, never in the code. Without a
// deployment the game opens no connection at all. See docs/deployment.example.yaml.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Its message is safe to print: control characters and bytes that are not UTF-8, which a
// damaged file can put into a key or a parser's complaint, stand as \xNN.
class DeploymentError : public std::runtime_error {
 public:
  explicit DeploymentError(const std::string& message);
};

// A host name or address, with the port it was given with, if any.
struct HostEntry {
  std::string host;
  std::optional<uint16_t> port;

  // "host", "host:port", "[v6]" or "[v6]:port". Throws DeploymentError when it is none of them
  // or the port is outside 1..65535.
  static HostEntry Parse(const std::string& text);
};

struct Deployment {
  // Game servers by environment tag ("LIVE", "QA" ...).
  std::map<std::string, HostEntry> servers;
  // The game server's public key, as the server link reads it (decoded from Base64).
  std::string serverPublicKey;
  // Network time servers; tried in a random order.
  std::vector<HostEntry> timeServers;
  // Where analytics records are posted, with the proxy's Basic credentials.
  struct Upload {
    std::string url;
    std::string user;
    std::string password;
  };
  std::optional<Upload> analytics;
  // The publisher's help page, opened from the profile and pause screens.
  std::string helpUrl;
  // Where the frame-rate benchmark posts its rows (a web form); empty: nothing is uploaded.
  std::string benchmarkFormUrl;
  // The real-time races' hole-punch master server (its port defaults to the game's), and the
  // connection key both players' clients share.
  std::optional<HostEntry> realtimeMaster;
  std::string realtimeAppId;
  // The publisher's terms of use and privacy policy, opened from the privacy-policy screen.
  std::string termsUrl;
  std::string privacyUrl;
  // The support mailbox that the profile's contact button writes to (a plain address).
  std::string supportMail;
  // Where other players' portraits come from, by source ("social", "photos", "email"): each an
  // http or https address without a path.
  std::map<std::string, std::string> avatarServices;

  // Reads `file`. Throws DeploymentError naming the file, and the line where it can, when it
  // cannot be read, is not YAML, or a value is malformed.
  static Deployment Load(const std::filesystem::path& file);
  static Deployment Parse(const std::string& text, const std::string& origin);
};

// The deployment of this run: none unless `--deployment` named one at start.
const std::optional<Deployment>& CurrentDeployment();
void SetCurrentDeployment(std::optional<Deployment> deployment);

}  // namespace platform
