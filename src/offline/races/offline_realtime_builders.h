// The offline world's real-time side: the live drift event that a server's sync would give the
// profile, and a track's recorded drift scene and replay for the drift bot.
//
// A service of the injector that the offline manager and the scenarios inject. It keeps no state:
// it writes into the offline world's settings root and the offline real-time drift service.
// Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "wire/RaceTrack.h"

class OfflineWorld;

class OfflineRealtimeBuilders : public Object {
  REFLECTED;

 public:
  OfflineRealtimeBuilders();
  ~OfflineRealtimeBuilders() override;

  // Gives the offline player the live drift event when he has none (entry calls it once the
  // substitutes are in).
  void OpenLiveDriftEvent();
  // The track's recorded drift scene and replay, from the resources "<Track>-Scene-Performance"
  // and "<Track>-Replay-Performance" (compact records): the scene becomes the offline drift
  // configuration and the replay the offline drift match. A missing resource throws
  // std::invalid_argument naming "scene empty <Track>" or "replay empty <Track>".
  void LoadDriftReplayThrift(wire::RaceTrack track);

  // The world these records belong to.
  Inject<OfflineWorld> world{this};
};
