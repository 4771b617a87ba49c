// Starts the Python test game server on loopback for one test, and talks to its control port.
// The server is stopped (by its process id) when the object goes away.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

class TestServer {
 public:
  struct Options {
    bool records = false;         // generate the wire records (needs the interface files)
    std::filesystem::path state;  // keep users and sessions here across restarts
    std::filesystem::path key;    // keep the key pair here across restarts
    int port = 0;
  };

  explicit TestServer(Options options);
  TestServer() : TestServer(Options{}) {}
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int Port() const { return port_; }
  const std::filesystem::path& DeploymentFile() const { return deployment_; }
  // The server's public key blob, from the deployment file.
  std::string PublicKey() const;

  // One control command ("fault tamper", "stats" ...); the JSON answer.
  nlohmann::json Control(const std::string& command) const;
  void Stop();

  static std::filesystem::path Folder();

 private:
  std::filesystem::path dir_;
  std::filesystem::path deployment_;
  pid_t pid_ = -1;
  int port_ = 0;
  int control_ = 0;
};
