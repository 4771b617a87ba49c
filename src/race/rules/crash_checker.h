#pragma once

// A trigger that reports a crash: any collider entering the box collider on its object calls
// `onCrash`, once. The race cars move themselves, so it also looks for the player car's
// collider in its box each frame. The race adds it to the finish line when a crash there is due.

#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class CrashChecker : public Component, public CollisionReceiver {
  REFLECTED;

 public:
  Callback<> onCrash;

  void OnTriggerEnter(Collider& other) override;
  void Update() override;
  bool Crashed() const { return crashed_; }

 private:
  void Crash();
  bool crashed_ = false;
};
