// The test game server started again from its state file holds what its players had: what the
// game bought through it and what its controls gave them, as a live server keeps its players'
// goods across its own restarts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "net/client.h"
#include "net/test_server.h"
#include "player/profile.h"
#include "player/settings.h"
#include "test_device.h"
#include "wire/BuyCrateRequest.h"
#include "wire/BuyCrateResponse.h"
#include "wire/Operation.h"

namespace {

using net_testing::Device;
using net_testing::Register;
using net_testing::TempDir;

TEST(ServerRestartTest, APlayersCratesBoxesMailsAndTournamentDayOutliveARestart) {
  TempDir kept;  // the server's state file and key pair
  TempDir dir;
  const std::filesystem::path state = kept.path / "state.json", key = kept.path / "key";
  const TestServer::Options options{.records = true, .state = state, .key = key};
  std::string user;
  nlohmann::json before;
  {
    TestServer server(options);
    Device device{server, dir.path};
    Register(device);
    ASSERT_FALSE(HasFatalFailure());
    user = std::to_string(device.settings()->Profile()->Id());
    // Two crates bought as the shop buys them, for premium funds the player was given.
    server.Control("grant " + user + " 500");
    auto owner = New<Object>();
    for (int i = 0; i < 2; ++i) {
      auto request = New<wire::BuyCrateRequest>();
      request->SetCount(1);
      bool bought = false;
      device.client()->Send<wire::BuyCrateResponse>(
          wire::Operation::CRATE_BUY, request,
          {{Keep{owner},
            [&](Ptr<wire::BuyCrateResponse> answer) { bought = answer && !answer->HasError(); }}},
          Client::FailureHandler{{Keep{owner}, [](Failure) { return true; }}});
      ASSERT_TRUE(device.Pump([&] { return bought; }));
    }
    for (const std::string& command : std::vector<std::string>{
             "special_box " + user + " part", "gift " + user, "mail " + user + " 50 2",
             "vip_points " + user + " 150", "team Owls", "tournament open 600",
             "tournament register 1 101"}) {
      ASSERT_TRUE(server.Control(command)["ok"].get<bool>()) << command;
    }
    before = server.Control("player " + user);
    ASSERT_EQ(before["cratesBought"], 2);
    ASSERT_EQ(before["specialBoxes"].size(), 1u);
    ASSERT_EQ(before["mails"], 2);
  }
  TestServer server(options);
  nlohmann::json after = server.Control("player " + user);
  EXPECT_EQ(after, before);
  // The tournament the controls opened takes the next registration, of the team that stayed,
  // and only for an event it holds: the events' answers look the registered one up.
  for (const char* unknown :
       {"tournament register 1 0", "tournament register 1 7", "tournament register 9 101",
        "tournament register Owls 101", "tournament register 1 first"}) {
    EXPECT_FALSE(server.Control(unknown)["ok"].get<bool>()) << unknown;
  }
  EXPECT_TRUE(server.Control("tournament register 1 101")["ok"].get<bool>());
}

}  // namespace
