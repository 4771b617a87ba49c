// One player's device against the test game server: a data folder, the server's deployment
// and fresh services, with a frame pump and the registration of a new install.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/runtime.h"
#include "firstrun/login_manager.h"
#include "net/client.h"
#include "net/test_server.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "player/settings.h"
#include "player/settings_loader.h"

namespace net_testing {

namespace fs = std::filesystem;

// One player's device: a data folder, the deployment of the test server and fresh services.
class Device {
 public:
  Device(const TestServer& server, fs::path folder) : folder_(std::move(folder)) {
    // Declared first: the clocks exist before any service asks for them.
    DependencyInjector::ClearCache();
    fs::create_directories(folder_);
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    platform::SetCurrentDeployment(platform::Deployment::Load(server.DeploymentFile()));
    Options::SetHost("127.0.0.1:" + std::to_string(server.Port()));
  }
  ~Device() {
    Settings::Loader().Drain(std::chrono::seconds(5));
    DependencyInjector::ClearCache();
    // The deployment is the process's: left set, it would point later tests at a server
    // (and a real-time master) that is gone.
    platform::SetCurrentDeployment(std::nullopt);
  }
  Ptr<Client> client() { return DependencyInjector::Resolve<Client>(); }
  Ptr<Settings> settings() { return DependencyInjector::Resolve<Settings>(); }

  // Runs frames until `done` holds, at most 4000 of them while no request is out: the server
  // answers at the machine's pace and the client bounds each wait with its own time-outs, so a
  // loaded machine does not make the wait give up. A hang stops after ten minutes of real time.
  template <class F>
  bool Pump(F done, float dt = 0.05f) {
    auto c = client();
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    for (int i = 0; i < 4000 && !done() && std::chrono::steady_clock::now() < guard;) {
      const bool asked = c->Active();
      c->Update(dt);
      if (!asked && !c->Active()) ++i;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Runs frames of the runtime too (routines, such as a worker's result coming back).
  template <class F>
  bool PumpFrames(F done, float dt = 0.05f) {
    return Pump(
        [&] {
          runtime_.Frame(dt);
          return done();
        },
        dt);
  }

 private:
  Runtime runtime_;
  fs::path folder_;
};

// Removed after the devices that use it are gone (their writer drains first).
struct TempDir {
  fs::path path;
  TempDir() {
    char pattern[] = "/tmp/strevo-device-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// Registers a device account as a new install does once the player accepted the privacy
// policy (the tutorial race loads meanwhile), and runs the chain after the login.
inline void Register(Device& device) {
  auto login = DependencyInjector::Resolve<LoginManager>();
  login->RegisterPlayerAndLogin(nullptr, true);
  // A new player's lobby sync is taken ahead and kept for the lobby.
  ASSERT_TRUE(
      device.Pump([&] { return login->IsPlayerCreated() && device.settings()->UsersOnline != 0; }));
}

}  // namespace net_testing
