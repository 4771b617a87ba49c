/*
 * Runs ConsentManagement against a scripted consent SDK whose information update answers only when
 * a test calls Answer(), so the state before and after the reply can be checked separately. The
 * fixture installs that SDK, records dismissals, ads-allowed calls and error lines, and puts the
 * previous SDK back at the end. The form callbacks run inside the call that shows the form, so
 * formError and canRequestAds have to be set before Answer().
 */
#include "services/consent_management.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"

namespace {

class ScriptedConsent : public platform::ConsentSdk {
 public:
  bool canRequestAds = false;
  // An empty value means success. formError serves both the required form and the privacy options
  // form.
  std::optional<platform::ConsentSdkError> updateError, formError;
  int forms = 0;
  // Keeps the callback without calling it. A second request before Answer() would replace the
  // first one's callback.
  void RequestInfoUpdate(bool, Done done) override { pending = std::move(done); }
  void LoadAndShowFormIfRequired(Done done) override {
    ++forms;
    done(formError);
  }
  void ShowPrivacyOptionsForm(Done done) override { done(formError); }
  bool CanRequestAds() override { return canRequestAds; }
  bool IsFormAvailable() override { return true; }
  platform::ConsentStatus Status() override { return platform::ConsentStatus::Obtained; }
  platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() override {
    return platform::PrivacyOptionsRequirementStatus::Required;
  }
  void Reset() override {}
  // The information update answers when the test says so.
  void Answer() { std::exchange(pending, {})(updateError); }
  Done pending;
};

class ConsentTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    auto sdk = std::make_unique<ScriptedConsent>();
    // Taken before the move, because the installed slot owns the object from then on. sdk_ is good
    // only until TearDown puts previous_ back.
    sdk_ = sdk.get();
    previous_ = platform::Installed<platform::ConsentSdk>::Install(std::move(sdk));
    errors_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Error) errorLines_.emplace_back(text);
    });
  }
  void TearDown() override {
    // The observer captures this, so it has to go before the fixture does.
    LogSink::RemoveObserver(errors_);
    platform::Installed<platform::ConsentSdk>::Install(std::move(previous_));
    AdsTest::TearDown();
  }
  void Update() {
    ConsentManagement::UpdateConsent(
        false, [this](std::optional<ConsentFormError> e) { dismissals_.push_back(e); },
        [this] { ++adsAllowed_; });
  }

  ScriptedConsent* sdk_ = nullptr;
  std::unique_ptr<platform::ConsentSdk> previous_;
  std::vector<std::optional<ConsentFormError>> dismissals_;
  int adsAllowed_ = 0;
  int errors_ = 0;
  std::vector<std::string> errorLines_;
};

TEST_F(ConsentTest, EarlierConsentAllowsAdsAtOnceAndOnlyOnce) {
  // Set before Update(), which stands for consent given earlier. The check after the form finds
  // ads allowed again, but the callback must not run a second time.
  sdk_->canRequestAds = true;
  Update();
  EXPECT_EQ(adsAllowed_, 1) << "before the information update answers";
  sdk_->Answer();
  ASSERT_EQ(dismissals_.size(), 1u);
  EXPECT_FALSE(dismissals_[0]);
  EXPECT_EQ(adsAllowed_, 1);
  EXPECT_EQ(sdk_->forms, 1);
}

TEST_F(ConsentTest, AFailedUpdateIsLoggedOnceAndStillDismisses) {
  sdk_->updateError = platform::ConsentSdkError{3, "no network"};
  Update();
  sdk_->Answer();
  ASSERT_EQ(dismissals_.size(), 1u);
  ASSERT_TRUE(dismissals_[0]);
  EXPECT_EQ(dismissals_[0]->ErrorCode, 3);
  EXPECT_EQ(sdk_->forms, 0) << "no form after a failed update";
  ASSERT_EQ(errorLines_.size(), 1u);
  EXPECT_NE(errorLines_[0].find("no network (code 3)"), std::string::npos);

  // With the remote switch off the error is a plain line.
  SetRemote({{"ConsentManagement_LogFormException", false}});
  // Leaves only the second update's line to count. updateError is still set, so that update fails
  // in the same way.
  errorLines_.clear();
  Update();
  sdk_->Answer();
  ASSERT_EQ(errorLines_.size(), 1u);
  EXPECT_NE(errorLines_[0].find("no network (code 3)"), std::string::npos);
  EXPECT_EQ(adsAllowed_, 0);
}

TEST_F(ConsentTest, TheFormsErrorReachesTheDismissalAndThenAdsAreTried) {
  sdk_->formError = platform::ConsentSdkError{7, "closed"};
  Update();
  // Changed only after Update(), so the early check finds ads not allowed and the single callback
  // must come after the form, even though the form reported an error.
  sdk_->canRequestAds = true;
  sdk_->Answer();
  ASSERT_EQ(dismissals_.size(), 1u);
  EXPECT_EQ(dismissals_[0]->Message, "closed");
  EXPECT_EQ(adsAllowed_, 1);
  std::optional<ConsentFormError> privacy;
  // The form answers within the call, so privacy is already filled when the call returns.
  ConsentManagement::ShowPrivacyOptionsForm(
      [&](std::optional<ConsentFormError> e) { privacy = e; });
  ASSERT_TRUE(privacy);
  EXPECT_EQ(privacy->ErrorCode, 7);
}

TEST_F(ConsentTest, TheTaskCarriesTheDismissalAndTheSceneComponentRaisesItsEvents) {
  auto task = ConsentManagement::UpdateConsentAsync(false, {});
  EXPECT_FALSE(task->IsDone());
  // Setting the error after the task has started is early enough: the form is not shown until
  // Answer().
  sdk_->formError = platform::ConsentSdkError{7, "no form"};
  sdk_->Answer();
  ASSERT_TRUE(task->IsDone());
  auto error = task->Result();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorCode, 7);

  // The scripted SDK keeps its state between the two halves of this test, so the error must be
  // cleared for a clean dismissal.
  sdk_->formError.reset();
  sdk_->canRequestAds = true;
  auto object = SceneObject::Create("consent");
  auto behaviour = object->AddComponent<ConsentFormBehaviour>();
  std::vector<std::string> raised;
  behaviour->OnFormDismissed += {behaviour.get(), [&](std::optional<ConsentFormError> e) {
                                   raised.push_back(e ? "dismissed with error" : "dismissed");
                                 }};
  behaviour->OnCanRequestAds += {behaviour.get(), [&] { raised.push_back("ads"); }};
  behaviour->OnConsentFormAvailable += {behaviour.get(), [&] { raised.push_back("available"); }};
  behaviour->UpdateConsent();
  sdk_->Answer();
  // The order matters: ads are already allowed when the update starts, so that event comes before
  // the answer, and the other two follow it.
  EXPECT_EQ(raised, (std::vector<std::string>{"ads", "dismissed", "available"}));
}

}  // namespace
