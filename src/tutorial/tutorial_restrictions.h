#pragma once

// Whether a tutorial may start or continue: no other tutorial is current, the player
// registered with a recent enough client, the type is not completed, and the type's own rule
// about the player's progress holds. Reads the active profile at each call.

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "wire/TutorialType.h"

class ITutorial;
class Profile;
class Settings;

class ITutorialRestrictions : public Object {
 public:
  virtual bool IsAvailable(const ITutorial* tutorial, wire::TutorialType type) = 0;
  virtual bool CanContinueTutorial(const ITutorial* tutorial, wire::TutorialType type) = 0;
  // Rebuilds the profile's completed set from its record.
  virtual void UpdateRestrictions() = 0;
  virtual bool IsCompleted(wire::TutorialType type) = 0;
};

class TutorialRestrictions : public ITutorialRestrictions {
 public:
  // Without settings of its own it reads the injector's at each call.
  explicit TutorialRestrictions(Ptr<Settings> settings = nullptr);
  ~TutorialRestrictions() override;

  bool IsAvailable(const ITutorial* tutorial, wire::TutorialType type) override;
  bool CanContinueTutorial(const ITutorial* tutorial, wire::TutorialType type) override;
  void UpdateRestrictions() override;
  // A type the player's version does not fit counts as completed.
  bool IsCompleted(wire::TutorialType type) override;

  // The profile's registration version is at least the type's minimum; false without a profile.
  static bool IsAvailableByGameVersion(const Profile* profile, wire::TutorialType type);
  // The type's own rule about the player's progress.
  static bool TypeRuleHolds(const Profile& profile, wire::TutorialType type);

 private:
  Profile* ActiveProfile() const;
  Ptr<Settings> settings_;
};
