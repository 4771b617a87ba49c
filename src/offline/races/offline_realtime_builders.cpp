// The offline world's live drift event and recorded drift replays.
#include "offline/races/offline_realtime_builders.h"
#include "offline/offline_world.h"

#include <stdexcept>
#include <string>

#include "core/device/system_tools.h"
#include "core/injector.h"
#include "offline/races/offline_drift_manager.h"
#include "offline/races/offline_realtime_managers.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/DriftConfig.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftScene.h"
#include "wire/schema.h"

REFLECT(OfflineRealtimeBuilders, Object);
SERVICE(OfflineRealtimeBuilders)

OfflineRealtimeBuilders::OfflineRealtimeBuilders() = default;
OfflineRealtimeBuilders::~OfflineRealtimeBuilders() = default;

// The scene supplies both the drift configuration and the bonus points that go with the replay.
// The configuration is set before the replay is loaded, so it is already in place when a missing
// replay throws.
void OfflineRealtimeBuilders::LoadDriftReplayThrift(wire::RaceTrack track) {
  const std::string name(wire::EnumName(track));
  auto tools = DependencyInjector::Resolve<SystemTools>();
  auto scene = tools->LoadThriftFromResources<wire::DriftScene>(name + "-Scene-Performance");
  if (!scene) throw std::invalid_argument("scene empty " + name);
  world->settings->DriftConfig = OfflineDriftManager::CreateDriftConfig(scene);
  auto bonusPoints = OfflineDriftManager::PrepareBonusPoints(scene);
  auto replay =
      tools->LoadThriftFromResources<wire::DriftReplayRaceData>(name + "-Replay-Performance");
  if (!replay) throw std::invalid_argument("replay empty " + name);
  auto realtime = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  // The replay can only be handed to the offline drift service. With another implementation
  // registered, the call ends having changed just the configuration.
  if (auto* offline = dynamic_cast<OfflineDriftRealtimeGameManager*>(realtime.get()))
    offline->SetReplayDriftRaceData(replay, bonusPoints);
}

// Needs the offline drift service to be registered already, since that service builds the event;
// with another one in place nothing happens.
void OfflineRealtimeBuilders::OpenLiveDriftEvent() {
  auto* drift = dynamic_cast<OfflineDriftRealtimeGameManager*>(
      DependencyInjector::Resolve<DriftRealtimeGameManager>().get());
  if (!drift) return;
  // An event the profile already has is kept, because its league carries the score and place
  // counted so far.
  if (const Ptr<::Profile>& profile = world->settings->Profile();
      profile && !profile->DriftRealtime)
    profile->DriftRealtime = drift->CreateEvent();
}
