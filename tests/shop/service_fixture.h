// A headless runtime on the virtual clock, a data folder of its own, a settings root with one
// active profile and a recording server client: the ground of the shop and reward service
// tests.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/injector.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/runtime.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/local_state_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/recording_client.h"
#include "wire/Profile.h"

namespace shop_testing {

class ServiceTest : public player_testing::LocalStateTest {
 protected:
  void SetUp() override {
    LocalStateTest::SetUp();
    UseProfile(3);
    client_ = RecordingClient::Install();
  }
  void TearDown() override {
    // Recorded requests hold callbacks that may keep the client alive: they go first.
    if (client_) client_->sent.clear();
    LocalStateTest::TearDown();
  }
  const Ptr<wire::Profile>& Record() const { return settings_->Profile()->Thrift(); }
  void Hold(int32_t funds, int32_t premium) {
    Record()->SetFunds(funds);
    Record()->SetPremiumFunds(premium);
  }
  int64_t Now() const { return settings_->CurrentServerTimestamp(); }
  template <class... A>
  Callback<A...> Count(int& n) {
    return {{Keep{client_}, [&n](A...) { ++n; }}};
  }

  Ptr<RecordingClient> client_;
};

}  // namespace shop_testing
