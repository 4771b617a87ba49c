/*
 * Checks how log calls become lines: the caller prefix, the split of long texts into numbered
 * chunks, the format variants and the assertions. A Capture listens on the log sink while it lives
 * and gathers the texts in order, so a test makes one, logs, and then reads its lines. The prefix
 * counts towards the length limit, so the chunk tests first measure it with an empty message.
 */
#include <gtest/gtest.h>

#include "core/log.h"

namespace {

// The observer keeps a pointer to this object, so a Capture must stay where it was made and not be
// copied. The destructor removes the observer before the lines are destroyed.
struct Capture {
  Capture() {
    id = LogSink::AddObserver(
        [this](LogLevel, std::string_view t) { lines.emplace_back(std::string(t)); });
  }
  ~Capture() { LogSink::RemoveObserver(id); }
  int id;
  std::vector<std::string> lines;
};

// The expected prefix is spelled from these two names, so renaming either breaks the test below.
struct FirstSceneInitializer {
  void SceneInitialized() { Log::Info("Scene initialized"); }
};

TEST(Log, PrefixNamesTypeAndMethod) {
  Capture c;
  FirstSceneInitializer().SceneInitialized();
  ASSERT_EQ(c.lines.size(), 1u);
  EXPECT_EQ(c.lines[0], "FirstSceneInitializer.SceneInitialized: Scene initialized");
}

TEST(Log, CallerNameOfSignatures) {
  // Return type, outer namespace and parameters are dropped; a free function keeps its bare name.
  EXPECT_EQ(Log::CallerName("void Qor::Hud::OnFunds(int)"), "Hud.OnFunds");
  EXPECT_EQ(Log::CallerName("Routine Hud::Intro(std::string)"), "Hud.Intro");
  EXPECT_EQ(Log::CallerName("int main()"), "main");
}

TEST(Log, ChunksAt960) {
  struct Case {
    size_t length;
    std::vector<size_t> chunks;
  };
  // Every message is logged from this one lambda, so the prefix measured with say(0) has the same
  // length in the cases below.
  auto say = [](size_t n) { Log::Info(std::string(n, 'x')); };
  size_t prefix = 0;
  {
    Capture cap;
    say(0);
    prefix = cap.lines.at(0).size();
  }
  // An empty list means one whole line without a chunk head. One character over the limit gives
  // 960 + 1, and 2000 gives 960 + 960 + 80, the heads not counted.
  for (const Case& c : {Case{960, {}}, Case{961, {960, 1}}, Case{2000, {960, 960, 80}}}) {
    Capture cap;
    say(c.length - prefix);
    if (c.chunks.empty()) {
      ASSERT_EQ(cap.lines.size(), 1u);
      EXPECT_EQ(cap.lines[0].size(), c.length);
      continue;
    }
    ASSERT_EQ(cap.lines.size(), c.chunks.size());
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      std::string head =
          "Chunk " + std::to_string(i + 1) + " of " + std::to_string(c.chunks.size()) + ":";
      EXPECT_EQ(cap.lines[i].substr(0, head.size()), head);
      EXPECT_EQ(cap.lines[i].size() - head.size(), c.chunks[i]);
    }
  }
}

// Lengths are in characters: a line of 960 two-byte letters is one line, and no chunk ends
// inside a letter.
TEST(Log, ChunksCountCharactersNotBytes) {
  size_t prefix = 0;
  {
    Capture cap;
    Log::Info("");
    prefix = cap.lines.at(0).size();
  }
  // Only builds the text; the logging stays in the test body, so that the measured prefix fits all
  // the calls.
  auto letters = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += "\u00e9";
    return s;
  };
  {
    Capture cap;
    Log::Info(letters(960 - prefix));
    EXPECT_EQ(cap.lines.size(), 1u);
  }
  Capture cap;
  Log::Info(letters(961 - prefix));
  ASSERT_EQ(cap.lines.size(), 2u);
  // In bytes: the head, the prefix at one byte a character, then 960 - prefix letters at two bytes
  // each. The one letter left over makes the second chunk.
  EXPECT_EQ(cap.lines[0].size(), std::string("Chunk 1 of 2:").size() + prefix + 2 * (960 - prefix));
  EXPECT_EQ(cap.lines[1], "Chunk 2 of 2:" + letters(1));
}

TEST(Log, FormatVariantsOfWarningsCarryNoPrefix) {
  Capture c;
  Log::WarningFormat("{0} left", 3);
  Log::InfoFormat("{0} right", 4);
  ASSERT_EQ(c.lines.size(), 2u);
  EXPECT_EQ(c.lines[0], "3 left");
  // The caller stands before the colon here, so only the end of the line is looked for.
  EXPECT_NE(c.lines[1].find(": 4 right"), std::string::npos);
}

// Three forms of check: with a formatted message, a plain one and none. Tick wants a multiple of
// 20, so 40 holds and 30 fails.
struct StopWatch {
  void Tick(int ms) { Log::AssertFormat(ms % 20 == 0, "a tick of {0} ms", ms); }
  void Start(bool ticking) { Log::Assert(!ticking, std::string("the timer ticks already")); }
  void Stop(bool ticking) { Log::Assert(ticking); }
};

// A check that holds costs nothing and says nothing; one that fails ends the run with its
// caller, its message and its place in the source, in the builds that have the checks.
#if STREVO_DEVELOPMENT
TEST(Log, AFailedCheckEndsTheRunWhereChecksAreBuilt) {
  // This style starts the test program anew for each death test; a plain fork would carry over
  // only the calling thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Capture c;
  StopWatch timer;
  timer.Tick(40);
  timer.Start(false);
  timer.Stop(true);
  EXPECT_TRUE(c.lines.empty());
  EXPECT_DEATH(timer.Tick(30),
               "StopWatch.Tick: Assertion failed: a tick of 30 ms \\(.*log_test.cpp:");
  EXPECT_DEATH(timer.Start(true), "StopWatch.Start: Assertion failed: the timer ticks already");
  EXPECT_DEATH(timer.Stop(false), "StopWatch.Stop: Assertion failed \\(");
}
#else
// A release build has no checks: a failed one writes nothing and the run goes on past it.
TEST(Log, AFailedCheckIsSilentAndHarmlessInARelease) {
  Capture c;
  StopWatch timer;
  timer.Tick(30);
  timer.Start(true);
  timer.Stop(false);
  EXPECT_TRUE(c.lines.empty());
  // Shows that the capture was listening all along, so the empty list above means silence.
  Log::Info("still running");
  EXPECT_EQ(c.lines.size(), 1u);
}
#endif

}  // namespace
