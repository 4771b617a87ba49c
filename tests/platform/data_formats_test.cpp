/*
 * Feeds good and broken text to the JSON, XML, host entry and deployment parsers. They refuse in
 * different ways: ParseJson returns an empty result, ParseXml leaves the document empty and fills
 * in an error, and the host and deployment parsers throw DeploymentError. Most inputs are tables
 * of short strings, so a failure prints the text that caused it.
 */
#include <gtest/gtest.h>

#include "platform/deployment.h"
#include "platform/json.h"
#include "platform/temp_folder.h"
#include "platform/xml.h"

TEST(Json, ParsesValuesAndRefusesBrokenOrDeepText) {
  auto value = platform::ParseJson(R"({"a":[1,2,{"b":"c"}]})");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["a"][2]["b"], "c");
  EXPECT_FALSE(platform::ParseJson("{\"a\":"));
  // One complete value followed by more text is refused, not cut off after the first.
  EXPECT_FALSE(platform::ParseJson("1 2"));
  // Nesting may go 64 deep; 65 is refused even though the brackets match. The 100000 open brackets
  // must be turned down by that limit before they can use up the stack.
  EXPECT_TRUE(platform::ParseJson(std::string(64, '[') + std::string(64, ']')));
  EXPECT_FALSE(platform::ParseJson(std::string(65, '[') + std::string(65, ']')));
  EXPECT_FALSE(platform::ParseJson(std::string(100000, '[')));
}

TEST(Xml, ReadsDocumentsWithoutResolvingDeclaredEntities) {
  testing_support::TempFolder temp;
  auto secret = temp / "secret.txt";
  {
    // The file really exists and holds known words, so if the parser did follow the external
    // entity, they would turn up in the text of v.
    std::FILE* file = std::fopen(secret.c_str(), "w");
    std::fputs("TOP-SECRET", file);
    std::fclose(file);
  }
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://" +
                     secret.string() +
                     "\"><!ENTITY inner \"expanded\">]>\n"
                     "<r a=\"&amp;&#65;\"><v>&xxe;</v><w>&inner;</w></r>";
  auto result = platform::ParseXml(text);
  ASSERT_TRUE(result.document) << result.error;
  auto root = result.document->child("r");
  // The built-in &amp; and the character reference &#65; are still decoded, to "&" and "A"; only
  // entities declared in the document stay unresolved.
  EXPECT_STREQ(root.attribute("a").value(), "&A");
  EXPECT_EQ(std::string(root.child("v").text().get()).find("TOP-SECRET"), std::string::npos);
  EXPECT_EQ(std::string(root.child("w").text().get()).find("expanded"), std::string::npos);

  auto broken = platform::ParseXml("<r><unclosed></r>");
  EXPECT_FALSE(broken.document);
  EXPECT_NE(broken.error.find("offset"), std::string::npos);
}

TEST(HostEntry, ParsesHostsWithAndWithoutPorts) {
  struct Case {
    const char* text;
    const char* host;
    int port;  // 0: none, -1: refused
  };
  // Ports run from 1 to 65535, so 0 and 65536 are refused. An IPv6 address needs brackets, because
  // in a bare ::1 the colons cannot be told from the one before a port; the brackets are not part
  // of the resulting host.
  for (auto [text, host, port] : std::initializer_list<Case>{
           {"game.example.net", "game.example.net", 0},
           {"game.example.net:9443", "game.example.net", 9443},
           {"127.0.0.1:1", "127.0.0.1", 1},
           {"[::1]:8443", "::1", 8443},
           {"[::1]", "::1", 0},
           {"host:0", "", -1},
           {"host:65536", "", -1},
           {"host:", "", -1},
           {":9443", "", -1},
           {"::1", "", -1},
           {"host:12ab", "", -1},
           {"bad host:1", "", -1},
       }) {
    if (port < 0) {
      EXPECT_THROW(platform::HostEntry::Parse(text), platform::DeploymentError) << text;
      continue;
    }
    auto entry = platform::HostEntry::Parse(text);
    EXPECT_EQ(entry.host, host) << text;
    // An entry without a port compares as 0, which cannot be mistaken for a real port since host:0
    // is refused.
    EXPECT_EQ(entry.port.value_or(0), port) << text;
  }
}

TEST(Deployment, ReadsTheCommentedExample) {
  // Reads the example from the source tree, so that folder must be there when the test runs, and a
  // change to the example's values has to be matched here.
  auto deployment =
      platform::Deployment::Load(std::string(STREVO_SOURCE_DIR) + "/docs/deployment.example.yaml");
  EXPECT_EQ(deployment.servers.at("LIVE").host, "game.strevo.example");
  EXPECT_FALSE(deployment.servers.at("QA").port);
  EXPECT_EQ(deployment.servers.at("LOCAL").port, 9443);
  EXPECT_EQ(deployment.serverPublicKey.size(), 148u);
  ASSERT_FALSE(deployment.timeServers.empty());
  ASSERT_TRUE(deployment.analytics);
  EXPECT_TRUE(deployment.analytics->url.starts_with("https://"));
  EXPECT_TRUE(deployment.helpUrl.starts_with("https://"));
}

// The expected message is only a part of the whole one. In the first row the bad port stands on
// the second line, hence deploy.yaml:2.
TEST(Deployment, NamesTheLineOfAMistake) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (auto [text, message] : std::initializer_list<Case>{
           {"servers:\n  LIVE: host:99999\n", "deploy.yaml:2"},
           {"servers: [a]\n", "deploy.yaml:1"},
           {"colour: red\n", "unknown key colour"},
           {"server_public_key: '***'\n", "Base64"},
           {"analytics:\n  url: ftp://x\n", "http or https"},
           {"analytics:\n  token: x\n", "unknown key token"},
           {"help_url: javascript:alert(1)\n", "http or https"},
           {"servers: {LIVE: [\n", "deploy.yaml"},
           {"- a\n", "not a mapping"},
       }) {
    try {
      platform::Deployment::Parse(text, "deploy.yaml");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const platform::DeploymentError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  // A file that cannot be read throws the same type as a faulty one, so callers need a single
  // handler.
  EXPECT_THROW(platform::Deployment::Load("/no/such/deployment.yaml"), platform::DeploymentError);
}

TEST(Deployment, AGarbageFileIsReportedInPrintableText) {
  struct Case {
    std::string text;
    const char* shown;
  };
  // A control byte is shown as the four characters \x07. In the last row the valid UTF-8 pair c3
  // a9 passes unchanged, while the stray ff after it is escaped.
  for (const auto& [text, shown] : std::initializer_list<Case>{
           {"key\x07: 1\n", "unknown key key\\x07"},
           {"\"\\\xd7\"\n", "\\xd7"},
           {"k\xc3\xa9\xff: 1\n", "unknown key k\xc3\xa9\\xff"},
       }) {
    try {
      platform::Deployment::Parse(text, "deploy.yaml");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const platform::DeploymentError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(shown), std::string::npos) << message;
      // Line breaks are below 0x20 as well, so the message must be a single line. Without the
      // cast, bytes such as c3 would be negative where char is signed and fail the check.
      for (char c : message) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << message;
    }
  }
}
