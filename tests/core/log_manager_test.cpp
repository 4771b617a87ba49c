/*
 * Checks that log lines reach the platform activity from the moment the log manager is resolved
 * until the injector's cache is cleared. The fixture installs a fake activity that records its
 * calls as text, and Forwarded picks the log calls out of that record for comparison.
 */
#include "core/log_manager.h"

#include <gtest/gtest.h>

#include "core/fake_activity.h"
#include "core/log.h"
#include "platform/services/installed.h"

namespace {

class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<FakeActivity>();
    // Taken before ownership moves away; the pointer is good until TearDown puts the previous
    // activity back.
    activity = fake.get();
    previous = platform::Installed<platform::Activity>::Install(std::move(fake));
  }
  void TearDown() override {
    // Ends the forwarding while the fake is still installed.
    DependencyInjector::ClearCache();
    platform::Installed<platform::Activity>::Install(std::move(previous));
  }
  std::vector<std::string> Forwarded() const {
    std::vector<std::string> lines;
    for (const auto& call : activity->calls) {
      // Drops the four characters of "log " and keeps the forwarded text, leading line break
      // included.
      if (call.starts_with("log ")) lines.push_back(call.substr(4));
    }
    return lines;
  }
  FakeActivity* activity = nullptr;
  std::unique_ptr<platform::Activity> previous;
};

TEST(LogManagerText, IsKindTabMessageAndTraceOnTheirOwnLines) {
  EXPECT_EQ(LogManager::ForwardedText(LogLevel::Warning, "M"), "\nWarning\tM\n");
  // Info goes out under the kind "Log", and a trace gets no line break after it.
  EXPECT_EQ(LogManager::ForwardedText(LogLevel::Info, "a", "at b"), "\nLog\ta\nat b");
  EXPECT_EQ(LogManager::ForwardedText(LogLevel::Exception, ""), "\nException\t\n");
}

TEST_F(LogManagerTest, ForwardsEveryLineFromResolvingUntilTheRegistryIsCleared) {
  LogSink::Write(LogLevel::Error, "before");
  DependencyInjector::Resolve<LogManager>();
  LogSink::Write(LogLevel::Warning, "careful");
  Log::Error(std::string(961, 'x'));  // two chunks, two forwarded lines
  DependencyInjector::ClearCache();
  LogSink::Write(LogLevel::Error, "after");

  auto lines = Forwarded();
  // One line for the warning and two for the chunks; "before" and "after" fall outside the
  // manager's life.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "\nWarning\tcareful\n");
  EXPECT_TRUE(lines[1].starts_with("\nError\tChunk 1 of 2:")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("\nError\tChunk 2 of 2:")) << lines[2];
}

}  // namespace
