/*
 * Turns a YAML deployment file into a Deployment and keeps the one chosen for this run. Load reads
 * the file and passes its text to Parse, with the file name as the origin for error messages.
 * Parse walks the top-level keys, checks each value's shape and fills one field per key, using
 * Text, Host and DecodeBase64 for the values. Problems found by these checks are thrown as
 * DeploymentError, whose constructor escapes the message through Printable, so the throwing code
 * can insert raw file text.
 */
#include "platform/deployment.h"

#include <openssl/evp.h>
#include <yaml-cpp/yaml.h>

#include <charconv>

#include "platform/atomic_file.h"

namespace platform {
namespace {

// The length of the well-formed UTF-8 sequence at `at` that encodes a printable character, or 0.
size_t PrintableSequence(const std::string& text, size_t at) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead >= 0x20 && lead < 0x7f) return 1;
  // C0 and C1 could only start overlong forms, and F5 and above lie beyond U+10FFFF, so they get
  // 0, as do continuation bytes and control characters.
  size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                  : lead >= 0xe0 && lead <= 0xef ? 3
                  : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                 : 0;
  // A sequence cut off by the end of the text stops here, before the loop below would read past
  // it.
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
  }
  // The length is at least 2 from here on. For some lead bytes the second byte has a narrower
  // range than 80 to BF, which the following lines check.
  unsigned char second = byte(at + 1);
  if (lead == 0xe0 && second < 0xa0) return 0;   // overlong
  if (lead == 0xed && second >= 0xa0) return 0;  // surrogate
  if (lead == 0xf0 && second < 0x90) return 0;   // overlong
  if (lead == 0xf4 && second >= 0x90) return 0;  // beyond U+10FFFF
  if (lead == 0xc2 && second < 0xa0) return 0;   // C1 control characters
  return length;
}

// Copies printable sequences whole and escapes other bytes one at a time, so a bad lead byte does
// not swallow the valid text after it: byte C3 followed by "(" becomes "\xc3(". A line break
// becomes "\x0a", which keeps a message on one line. Running it again changes nothing, because the
// escapes are plain ASCII.
std::string Printable(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t length = PrintableSequence(text, at);
    if (length > 0) {
      out.append(text, at, length);
      at += length;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[at++]);
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
  }
  return out;
}

std::string DecodeBase64(const std::string& text, const std::string& where) {
  std::string compact;
  for (char c : text) {
    // White space is dropped so that a long key may be wrapped over several lines in the file.
    if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
  }
  if (compact.size() % 4 != 0) throw DeploymentError(where + ": not Base64");
  // Four characters make three bytes. The decoder writes full groups, padding included, so the
  // buffer needs this whole size even when the result is shorter.
  std::string out(compact.size() / 4 * 3, '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                               reinterpret_cast<const unsigned char*>(compact.data()),
                               static_cast<int>(compact.size()));
  if (length < 0) throw DeploymentError(where + ": not Base64");
  // The block decoder counts the padding as bytes.
  size_t padding = compact.ends_with("==") ? 2 : compact.ends_with("=") ? 1 : 0;
  // "TWE=" decodes to 3 bytes, of which 1 is padding, leaving the 2 bytes "Ma".
  out.resize(static_cast<size_t>(length) - padding);
  return out;
}

std::string Where(const std::string& origin, const YAML::Node& node) {
  // The parser counts lines from 0, editors from 1.
  return origin + ":" + std::to_string(node.Mark().line + 1);
}

std::string Text(const YAML::Node& node, const std::string& origin) {
  // A key with nothing after it is a null node and is refused here, as lists and mappings are. A
  // quoted empty text is a scalar and passes, so callers that need content must check for it.
  if (!node.IsScalar()) throw DeploymentError(Where(origin, node) + ": a text is expected");
  return node.as<std::string>();
}

HostEntry Host(const YAML::Node& node, const std::string& origin) {
  try {
    return HostEntry::Parse(Text(node, origin));
  } catch (const DeploymentError& e) {
    // HostEntry::Parse knows only the text, so the file and line are added here. The message is
    // escaped a second time, which leaves it as it was.
    throw DeploymentError(Where(origin, node) + ": " + e.what());
  }
}

}  // namespace

HostEntry HostEntry::Parse(const std::string& text) {
  std::string host = text;
  std::string port;
  // Brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]:80"
  // gives host "::1" and port "80".
  if (text.starts_with("[")) {
    auto close = text.find(']');
    if (close == std::string::npos) throw DeploymentError("unclosed bracket in " + text);
    host = text.substr(1, close - 1);
    std::string rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (!rest.starts_with(":")) throw DeploymentError("bad host " + text);
      port = rest.substr(1);
      if (port.empty()) throw DeploymentError("empty port in " + text);
    }
  } else if (auto colon = text.find(':'); colon != std::string::npos) {
    // Without brackets, a second colon makes it impossible to tell where the address ends and the
    // port begins.
    if (text.find(':', colon + 1) != std::string::npos) {
      throw DeploymentError("an IPv6 address needs brackets: " + text);
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (port.empty()) throw DeploymentError("empty port in " + text);
  }
  if (host.empty() || host.find_first_of(" \t/") != std::string::npos) {
    throw DeploymentError("bad host " + text);
  }
  // An entry without a port keeps nullopt, which leaves the choice of a default to the code that
  // connects.
  HostEntry entry{host, std::nullopt};
  if (!port.empty()) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is not a digit, so the end must be compared
    // too: "80a" would otherwise pass as 80. "70000" fits the unsigned value but fails the range
    // test, which also keeps the cast to 16 bits from cutting it.
    if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
      throw DeploymentError("bad port in " + text);
    }
    entry.port = static_cast<uint16_t>(value);
  }
  return entry;
}

DeploymentError::DeploymentError(const std::string& message)
    : std::runtime_error(Printable(message)) {}

Deployment Deployment::Load(const std::filesystem::path& file) {
  std::optional<std::string> text;
  try {
    // A missing file comes back as nullopt and gets its own message below; other read failures
    // arrive as exceptions and are turned into the type that callers of Load handle.
    text = ReadWholeFile(file);
  } catch (const std::exception& e) {
    throw DeploymentError(e.what());
  }
  if (!text) throw DeploymentError("no deployment file " + file.string());
  return Parse(*text, file.string());
}

Deployment Deployment::Parse(const std::string& text, const std::string& origin) {
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception& e) {
    throw DeploymentError(origin + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  // An empty file loads as a null node, so it is refused here and does not count as a deployment
  // without entries.
  if (!root.IsMap()) throw DeploymentError(origin + ": the deployment is not a mapping");

  Deployment deployment;
  for (const auto& entry : root) {
    std::string key = entry.first.as<std::string>();
    const YAML::Node& value = entry.second;
    if (key == "servers") {
      if (!value.IsMap()) throw DeploymentError(Where(origin, value) + ": servers by tag expected");
      for (const auto& server : value) {
        deployment.servers[server.first.as<std::string>()] = Host(server.second, origin);
      }
    } else if (key == "server_public_key") {
      deployment.serverPublicKey = DecodeBase64(Text(value, origin), Where(origin, value));
    } else if (key == "time_servers") {
      if (!value.IsSequence()) throw DeploymentError(Where(origin, value) + ": a list expected");
      for (const auto& server : value) deployment.timeServers.push_back(Host(server, origin));
    } else if (key == "help_url" || key == "terms_url" || key == "privacy_url" ||
               key == "benchmark_form") {
      // The last branch stands for "privacy_url". A new key added to the condition above needs its
      // own branch here too, or its value would land in privacyUrl.
      std::string& url = key == "help_url"         ? deployment.helpUrl
                         : key == "terms_url"      ? deployment.termsUrl
                         : key == "benchmark_form" ? deployment.benchmarkFormUrl
                                                   : deployment.privacyUrl;
      url = Text(value, origin);
      // The comparison is case-sensitive and also refuses an empty text, so a key that is present
      // must carry an address.
      if (!url.starts_with("https://") && !url.starts_with("http://")) {
        // Cuts off the four characters of "_url": "privacy_url" is reported as "privacy".
        std::string what =
            key == "benchmark_form" ? "benchmark form" : key.substr(0, key.size() - 4);
        throw DeploymentError(Where(origin, value) + ": the " + what +
                              " url must be http or https");
      }
    } else if (key == "support_mail") {
      deployment.supportMail = Text(value, origin);
      const size_t at = deployment.supportMail.find('@');
      // The first "@" needs at least one character on each side: "a@b" passes, "@b" and "a@" do
      // not. The listed characters would act as separators if the address were put into a mailto
      // link.
      if (at == std::string::npos || at == 0 || at + 1 == deployment.supportMail.size() ||
          deployment.supportMail.find_first_of(" ?&#/:") != std::string::npos) {
        throw DeploymentError(Where(origin, value) + ": the support mail must be an address");
      }
    } else if (key == "analytics") {
      if (!value.IsMap()) throw DeploymentError(Where(origin, value) + ": a mapping expected");
      // Filled locally and stored only after the url check. The user and password may be left out
      // and then stay empty, but a missing url fails the prefix test.
      Upload upload;
      for (const auto& field : value) {
        std::string name = field.first.as<std::string>();
        std::string* target = name == "url"        ? &upload.url
                              : name == "user"     ? &upload.user
                              : name == "password" ? &upload.password
                                                   : nullptr;
        if (!target) throw DeploymentError(Where(origin, field.first) + ": unknown key " + name);
        *target = Text(field.second, origin);
      }
      if (!upload.url.starts_with("https://") && !upload.url.starts_with("http://")) {
        throw DeploymentError(Where(origin, value) + ": the analytics url must be http or https");
      }
      deployment.analytics = upload;
    } else if (key == "avatars") {
      if (!value.IsMap()) throw DeploymentError(Where(origin, value) + ": a mapping expected");
      for (const auto& field : value) {
        std::string name = field.first.as<std::string>();
        if (name != "social" && name != "photos" && name != "email") {
          throw DeploymentError(Where(origin, field.first) + ": unknown key " + name);
        }
        std::string url = Text(field.second, origin);
        if (!url.starts_with("https://") && !url.starts_with("http://")) {
          throw DeploymentError(Where(origin, field.second) +
                                ": an avatar service must be http or https");
        }
        while (url.ends_with("/")) url.pop_back();
        // Trailing slashes are gone by now, so an address is stored the same way whether or not
        // the file ends it with one.
        deployment.avatarServices[name] = url;
      }
    } else if (key == "realtime") {
      if (!value.IsMap()) throw DeploymentError(Where(origin, value) + ": a mapping expected");
      for (const auto& field : value) {
        std::string name = field.first.as<std::string>();
        if (name == "master") {
          deployment.realtimeMaster = Host(field.second, origin);
        } else if (name == "app_id") {
          deployment.realtimeAppId = Text(field.second, origin);
        } else {
          throw DeploymentError(Where(origin, field.first) + ": unknown key " + name);
        }
      }
    } else {
      // An unknown key stops the load, so a misspelt one is reported with its line and not
      // silently ignored. A new key therefore needs a branch above before a file may use it.
      throw DeploymentError(Where(origin, entry.first) + ": unknown key " + key);
    }
  }
  // Keys absent from the file leave their fields empty. A throw above discards the half-filled
  // object, so callers get a complete one or none.
  return deployment;
}

namespace {
std::optional<Deployment>& Current() {
  static std::optional<Deployment> deployment;
  return deployment;
}
}  // namespace

const std::optional<Deployment>& CurrentDeployment() {
  return Current();
}
void SetCurrentDeployment(std::optional<Deployment> deployment) {
  // Replaces the value that CurrentDeployment refers to; passing nullopt destroys the Deployment
  // inside, and with it whatever references into it are still held.
  Current() = std::move(deployment);
}

}  // namespace platform
