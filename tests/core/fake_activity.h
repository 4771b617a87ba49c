/*
 * Stands in for the platform's activity in tests: the public fields are the answers, and requests
 * that change something are written to one list in the order they came. ActivityScope installs the
 * fake, gives access to it through * and ->, and puts the earlier activity back at its end.
 * Answers are read at the time of the call, so a test can change them midway.
 */
#pragma once
// An activity that answers what a test sets and records what the game asked of it.

#include <map>
#include <string>
#include <vector>

#include "platform/services/activity.h"

class FakeActivity : public platform::Activity {
 public:
  bool touchscreen = true;
  bool television = false;
  int32_t smallestWidth = 400;
  std::map<std::string, platform::InstalledApp> apps;
  std::map<std::string, std::string> extras;
  std::vector<std::string> calls;  // in order
  // These two count the questions asked, so a test can tell an answer that was kept from one
  // fetched again.
  int featureQuestions = 0;
  int widthQuestions = 0;
  int32_t gameServices = 0;  // 0: available
  std::string operatingSystem = "Linux 6.1.0";

  std::string PackageName() override { return "com.example.game"; }
  std::string VersionName() override { return "2.1.0"; }
  int32_t VersionCode() override { return 210; }
  std::optional<platform::AdvertisingIdInfo> AdvertisingId() override {
    return platform::AdvertisingIdInfo{"ad-id", false};
  }
  bool IsTelevision() override { return television; }
  bool HasSystemFeature(const std::string& feature) override {
    ++featureQuestions;
    // Features other than the touchscreen are reported as absent, whatever the test has set.
    return feature == "android.hardware.touchscreen" && touchscreen;
  }
  int32_t SmallestScreenWidthDp() override {
    ++widthQuestions;
    return smallestWidth;
  }
  std::optional<platform::InstalledApp> FindApp(const std::string& name) override {
    auto it = apps.find(name);
    if (it == apps.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> LaunchExtra(const std::string& name) override {
    auto it = extras.find(name);
    if (it == extras.end()) return std::nullopt;
    return it->second;
  }
  int32_t GameServicesAvailability() override { return gameServices; }
  std::string OperatingSystem() override { return operatingSystem; }
  void SetKeyboardInputLineHidden(bool hidden) override {
    calls.push_back(hidden ? "keyboard line hidden" : "keyboard line shown");
  }
  void RequestAudioFocus() override { calls.push_back("focus"); }
  void AbandonAudioFocus() override { calls.push_back("abandon focus"); }
  void OnLowMemory() override { calls.push_back("low memory"); }
  void SetUnloadAllowed(bool allowed) override {
    calls.push_back(allowed ? "unload allowed" : "unload refused");
  }
  bool OpenUrl(const std::string& url) override {
    calls.push_back("open " + url);
    return true;
  }
  void Log(const std::string& line) override { calls.push_back("log " + line); }
};

// Installs a FakeActivity for the test's lifetime.
class ActivityScope {
 public:
  ActivityScope() {
    auto fake = std::make_unique<FakeActivity>();
    // The pointer is taken before the move, which leaves fake empty.
    activity_ = fake.get();
    previous_ = platform::Installed<platform::Activity>::Install(std::move(fake));
  }
  // Nested scopes must end in reverse order, or an older activity would replace a newer one.
  ~ActivityScope() { platform::Installed<platform::Activity>::Install(std::move(previous_)); }
  FakeActivity& operator*() { return *activity_; }
  FakeActivity* operator->() { return activity_; }

 private:
  FakeActivity* activity_;
  std::unique_ptr<platform::Activity> previous_;
};
