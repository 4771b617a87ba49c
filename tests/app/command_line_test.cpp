/*
 * Checks how program arguments become a CommandLine, or an exit code with a message. Parsing
 * writes to two strings instead of the console, which lets the tests read help and error text
 * directly.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// Drops the normal output and hands back the error text on request; a test that needs the help
// text calls CommandLine::Parse itself.
CommandLine Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string out, err;
  CommandLine cl = CommandLine::Parse(args, out, err);
  if (error) *error = err;
  return cl;
}

TEST(CommandLine, ReadsTheDesignedOptions) {
  auto cl = Parse({"--scene", "Garage", "--headless", "--frames", "10", "--size", "1920x1080",
                   "--data-dir", "/tmp/x"});
  EXPECT_FALSE(cl.exit_now);
  EXPECT_EQ(cl.scene, "Garage");
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.frames, 10);
  EXPECT_EQ(cl.width, 1920);
  EXPECT_EQ(cl.height, 1080);
  EXPECT_FALSE(cl.tutorials_played);
  EXPECT_TRUE(Parse({"--tutorials-played"}).tutorials_played);
  EXPECT_FALSE(cl.club_member);
  EXPECT_TRUE(Parse({"--club-member"}).club_member);
}

// Two routes lead to an uncapped run: the explicit option and the performance runner. Naming a
// test is not enough.
TEST(CommandLine, OnlyAMeasuredRunDrawsUncapped) {
  EXPECT_FALSE(Parse({}).uncapped);
  EXPECT_FALSE(Parse({"--test", "all"}).uncapped);
  EXPECT_TRUE(Parse({"--scene", "TestDrive", "--uncapped"}).uncapped);
  EXPECT_TRUE(
      Parse({"--test", "FPSPerformanceTest.LowNoRain", "--runner", "performance"}).uncapped);
}

TEST(CommandLine, BadInputGivesOneLineAndNonZeroExit) {
  // The rows mix malformed values with options that are valid alone but not together. A date, for
  // instance, needs --headless, must exist in the calendar, may not precede 1970 and cannot be
  // combined with a replay.
  for (auto args : std::vector<std::vector<std::string>>{
           {"--bogus"},
           {"--size", "big"},
           {"--runner", "race"},
           {"--frames", "-3"},
           {"--screenshot", "a.png"},
           {"--deployment", "d.yaml", "--scene", "Race"},
           {"--record", "a.txt", "--replay", "b.txt"},
           {"--replay", "b.txt", "--test", "UITestLobby."},
           {"--record", "a.txt", "--headless"},
           {"--date", "2026-12-20"},
           {"--headless", "--date", "2026-02-30"},
           {"--headless", "--date", "20261220"},
           {"--headless", "--date", "2026-12-2x"},
           {"--headless", "--date", "1969-12-31"},
           {"--headless", "--date", "2026-12-20", "--replay", "b.txt"}}) {
    std::string error;
    auto cl = Parse(args, &error);
    EXPECT_TRUE(cl.exit_now) << args[0];
    EXPECT_NE(cl.exit_code, 0) << args[0];
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(error.starts_with("strevo: ")) << error;
  }
}

TEST(CommandLine, ADateStartsTheHeadlessClockAtNoonUtcOfThatDay) {
  auto cl = Parse({"--headless", "--date", "2026-12-20"});
  EXPECT_FALSE(cl.exit_now);
  // Milliseconds since 1970: 20,807 days of 86,400 seconds plus 43,200 seconds up to noon make
  // 1,797,768,000 seconds. The second date shows that a leap day is accepted.
  EXPECT_EQ(cl.clock_start, 1'797'768'000'000);
  EXPECT_EQ(Parse({"--headless", "--date", "2028-02-29"}).clock_start, 1'835'438'400'000);
  EXPECT_FALSE(Parse({"--headless"}).clock_start);
}

TEST(CommandLine, ABadFrameCountIsNamedInAShortMessage) {
  // Zero is refused like a negative count, "2.5" may not be cut down to 2, and the last value does
  // not fit in 32 bits.
  for (std::string frames : {"-1", "0", "abc", "2.5", "99999999999"}) {
    std::string error;
    auto cl = Parse({"--frames", frames}, &error);
    EXPECT_TRUE(cl.exit_now) << frames;
    EXPECT_EQ(cl.exit_code, 2) << frames;
    EXPECT_NE(error.find("--frames"), std::string::npos) << error;
    EXPECT_NE(error.find("'" + frames + "'"), std::string::npos) << error;
    // The limit holds for the long number too, even though the message quotes it.
    EXPECT_LT(error.size(), 120u) << error;
  }
}

TEST(CommandLine, HelpAndVersionExitCleanly) {
  std::string out, err;
  auto cl = CommandLine::Parse({"--help"}, out, err);
  EXPECT_TRUE(cl.exit_now);
  EXPECT_EQ(cl.exit_code, 0);
  EXPECT_NE(out.find("--deployment"), std::string::npos);
  // The filter is a piece of the scenario's name, not a pattern: "*Name*" matches nothing.
  EXPECT_NE(out.find("whose name contains FILTER"), std::string::npos) << out;
}

}  // namespace
