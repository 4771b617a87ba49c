// Deep links as the login meets them: nothing pending, a name that is no place of the game, a
// link the player's progress does not allow yet, and one that runs after its lobby sync; each
// is forgotten once asked for.
#include "lobby/deep_link_manager.h"

#include <gtest/gtest.h>

#include "core/settings/player_prefs.h"
#include "lobby/lobby_requests_manager.h"
#include "offline/offline_world_fixture.h"
#include "platform/preference_store.h"
#include "wire/Career.h"
#include "wire/LobbySyncResponse.h"

namespace {

// A lobby sync that counts and answers only when told.
class HeldSync : public LobbyRequestsManager {
 public:
  int sent = 0;
  Callback<Ptr<wire::LobbySyncResponse>> answer;
  void LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess, Callback<>) override {
    ++sent;
    answer = std::move(onSuccess);
  }
};

class DeepLinkManagerTest : public offline_testing::OfflineWorldTest {
 protected:
  void SetUp() override {
    OfflineWorldTest::SetUp();
    sync_ = New<HeldSync>();
    DependencyInjector::ReplaceComponent<LobbyRequestsManager>(sync_);
    links_ = DependencyInjector::Resolve<DeepLinkManager>();
  }
  static void Store(const std::string& name) {
    PlayerPrefs::Store().SetString(DeepLinkManager::kPreferenceKey, name);
  }
  static bool Pending() { return PlayerPrefs::Store().HasKey(DeepLinkManager::kPreferenceKey); }
  void SetStage(int stageNr) {
    if (!settings_->Profile()->Career) settings_->Profile()->Career = New<wire::Career>();
    settings_->Profile()->Career->SetCurrentStageNr(stageNr);
  }
  Ptr<HeldSync> sync_;
  Ptr<DeepLinkManager> links_;
};

TEST_F(DeepLinkManagerTest, WithoutALinkNothingHappens) {
  PlayerPrefs::Store().DeleteKey(DeepLinkManager::kPreferenceKey);
  EXPECT_FALSE(links_->ExecuteAndClearPooledLinks());
  EXPECT_EQ(sync_->sent, 0);
}

TEST_F(DeepLinkManagerTest, AnUnknownOrNotYetAllowedLinkIsDroppedWithoutASync) {
  SetStage(5);
  for (const char* name : {"Store", "nowhere", "", "store; rm"}) {
    Store(name);
    EXPECT_FALSE(links_->ExecuteAndClearPooledLinks()) << name;
    EXPECT_FALSE(Pending()) << name;
  }
  // Still in the first career stage, the shop may not open from a link.
  SetStage(0);
  Store("store");
  EXPECT_FALSE(links_->ExecuteAndClearPooledLinks());
  EXPECT_FALSE(Pending());
  EXPECT_EQ(sync_->sent, 0);
}

TEST_F(DeepLinkManagerTest, AnAllowedLinkRunsOnlyOnceItsLobbySyncAnswered) {
  SetStage(5);
  settings_->LastLobbyPageIndex = 1;
  Store("online");
  EXPECT_TRUE(links_->ExecuteAndClearPooledLinks());
  EXPECT_FALSE(Pending());
  EXPECT_EQ(sync_->sent, 1);
  EXPECT_EQ(settings_->LastLobbyPageIndex, 1) << "nothing before the sync's answer";
}

}  // namespace
