/*
 * Trigger events and the per-frame overlap test both end in Crash, whose flag lets `onCrash` fire
 * only once.
 */
#include "race/rules/crash_checker.h"

#include "engine/runtime/scene_object.h"
#include "race/cameras/camera_rig_trigger.h"

REFLECT(CrashChecker, Component);

void CrashChecker::OnTriggerEnter(Collider&) {
  Crash();
}

void CrashChecker::Update() {
  if (crashed_) return;
  auto* box = GameObject()->GetComponent<BoxCollider>();
  if (!box || !box->Enabled()) return;
  if (CameraRigColliderTrigger::PlayerCarOverlaps(*box).value_or(false)) Crash();
}

void CrashChecker::Crash() {
  if (crashed_) return;
  // Set before firing, so a callback that leads back here cannot fire again.
  crashed_ = true;
  onCrash.Fire();
}
