/*
 * Exercises folder lookup, atomic file writes, the single-instance lock and the preference store
 * against a real file system. Tests that touch the disk work inside their own TempFolder, so they
 * can count directory entries and look for strays. The preference tests build on
 * WriteFileAtomically: they use it to plant files and as the writer behind background saves, and
 * they check what reached the disk by opening a second store on the same path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/data_folders.h"
#include "platform/instance_lock.h"
#include "platform/preference_store.h"
#include "platform/temp_folder.h"

using testing_support::TempFolder;

namespace {

// Returns the permission bits alone, since the mask drops the file type. The struct starts zeroed,
// so a path that cannot be read gives 0, which matches none of the expected modes.
int Mode(const std::filesystem::path& path) {
  struct stat info{};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

}  // namespace

TEST(DataFolders, GivenFolderHoldsDataAndCache) {
  auto folders = platform::DataFolders::Locate(std::filesystem::path("/srv/games/one"));
  EXPECT_EQ(folders.data, "/srv/games/one");
  EXPECT_EQ(folders.cache, "/srv/games/one/cache");
}

TEST(DataFolders, FollowsXdgAndIgnoresRelativeValues) {
  // Copied into a string because the setenv below may invalidate the pointer getenv returned.
  // These variables belong to the whole process, so later tests would see them if they stayed.
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
  // With no folder given, the environment decides. The absolute data value is used, while the
  // relative cache value is passed over for .cache under HOME.
  auto folders = platform::DataFolders::Locate(std::nullopt);
  EXPECT_EQ(folders.data, "/xdg/data/strevo");
  EXPECT_EQ(folders.cache, "/home/player/.cache/strevo");
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CACHE_HOME");
  ::setenv("HOME", home.c_str(), 1);
}

TEST(DataFolders, CreatedFoldersAreTheUsersOnly) {
  TempFolder temp;
  auto folders = platform::DataFolders::Locate(temp / "game");
  folders.Create();
  EXPECT_EQ(Mode(folders.data), 0700);
  EXPECT_EQ(Mode(folders.cache), 0700);
}

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  TempFolder temp;
  auto file = temp / "save.bin";
  EXPECT_FALSE(platform::ReadWholeFile(file));
  // The explicit length of 13 (5 + 1 + 7) carries the zero byte and what follows it; a plain
  // literal would end at "first". The next write is shorter, so any tail of this one would show in
  // the comparison.
  platform::WriteFileAtomically(file, std::string("first\0version", 13));
  platform::WriteFileAtomically(file, "second");
  EXPECT_EQ(*platform::ReadWholeFile(file), "second");
  EXPECT_EQ(Mode(file), 0600);
  int entries = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(temp.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
  TempFolder temp;
  auto file = temp / "save.bin";
  platform::WriteFileAtomically(file, "kept");
  // A folder in the way of the rename makes the last step fail.
  std::filesystem::create_directory(temp / "blocked");
  EXPECT_THROW(platform::WriteFileAtomically(temp / "blocked", "x"), std::system_error);
  EXPECT_TRUE(std::filesystem::is_directory(temp / "blocked"));
  EXPECT_EQ(*platform::ReadWholeFile(file), "kept");
  int entries = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(temp.path())) ++entries;
  // The two are save.bin and the blocked folder.
  EXPECT_EQ(entries, 2);  // no temporary file left behind
  // Missing parent folders are not created on the way; the write throws instead.
  EXPECT_THROW(platform::WriteFileAtomically(temp / "missing/folder/file", "x"), std::system_error);
}

// What a killed write leaves beside its file goes at the next start, and nothing else does.
TEST(AtomicFile, LeftoversOfAKilledWriteAreRemovedAtTheNextStart) {
  TempFolder temp;
  for (const char* name : {
           ".prefs.json.a1B2c3",
           ".prefs.json.long-name",
           ".other.json.a1B2c3",
       })
    platform::WriteFileAtomically(temp / name, "x");
  // Opening the store does the sweeping, even though prefs.json itself does not exist. It takes
  // only names made of its own file name and a six-character ending: "long-name" does not fit, and
  // .other.json belongs to another file.
  platform::PreferenceStore store(temp / "prefs.json");
  EXPECT_FALSE(std::filesystem::exists(temp / ".prefs.json.a1B2c3"));
  for (const char* kept : {".prefs.json.long-name", ".other.json.a1B2c3"})
    EXPECT_TRUE(std::filesystem::exists(temp / kept)) << kept;
}

TEST(InstanceLock, SecondCopyIsRefusedUntilTheFirstEnds) {
  TempFolder temp;
  auto first = platform::InstanceLock::TryAcquire(temp.path());
  ASSERT_TRUE(first);
  // Both attempts come from this one process, so the refusal has to hold between two holders in
  // the same process too.
  EXPECT_FALSE(platform::InstanceLock::TryAcquire(temp.path()));
  first.reset();
  EXPECT_TRUE(platform::InstanceLock::TryAcquire(temp.path()));
}

TEST(InstanceLock, DeletingOrReplacingTheLockFileLetsNoSecondCopyIn) {
  TempFolder temp;
  auto first = platform::InstanceLock::TryAcquire(temp.path());
  ASSERT_TRUE(first);
  // Whatever stands at the lock file's path while the first copy runs, a second one is refused.
  std::error_code ignored;
  for (auto& entry : std::filesystem::directory_iterator(temp.path()))
    std::filesystem::remove(entry.path(), ignored);
  EXPECT_FALSE(platform::InstanceLock::TryAcquire(temp.path()));
  // This puts a different file at the lock's path, so a lock that rested only on the file found
  // there would let the second copy in.
  platform::WriteFileAtomically(temp / "instance.lock", "");
  EXPECT_FALSE(platform::InstanceLock::TryAcquire(temp.path()));
  first.reset();
  EXPECT_TRUE(platform::InstanceLock::TryAcquire(temp.path()));
}

TEST(PreferenceStore, KeepsEachKindAcrossRestarts) {
  TempFolder temp;
  auto file = temp / "preferences.json";
  {
    platform::PreferenceStore store(file);
    store.SetInt("count", -7);
    // Compared for exact equality after the reload, so the stored text must carry enough digits to
    // give back the same float.
    store.SetFloat("volume", 0.7f);
    store.SetString("name", "Grüße; | \"quoted\"");
    store.SetString("gone", "x");
    store.DeleteKey("gone");
    store.Save();
  }
  platform::PreferenceStore store(file);
  EXPECT_FALSE(store.LoadProblem());
  EXPECT_EQ(store.GetInt("count"), -7);
  EXPECT_EQ(store.GetFloat("volume"), 0.7f);
  EXPECT_EQ(store.GetString("name"), "Grüße; | \"quoted\"");
  EXPECT_FALSE(store.HasKey("gone"));
  // Missing keys and keys of another kind read as that kind's empty value.
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("name"), 0);
  EXPECT_EQ(store.GetString("count"), "");
  // Numbers are not converted between kinds: count holds the int -7, yet reads as 0.0 and not -7.0
  // when asked for as a float.
  EXPECT_EQ(store.GetFloat("count"), 0.0f);
}

TEST(PreferenceStore, ChangesReachDiskOnlyOnSave) {
  TempFolder temp;
  auto file = temp / "preferences.json";
  platform::PreferenceStore store(file);
  store.SetInt("a", 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  store.Save();
  store.DeleteAll();
  // DeleteAll has emptied only the values in memory, so a fresh store still finds the 1 from the
  // earlier save.
  EXPECT_EQ(platform::PreferenceStore(file).GetInt("a"), 1);
  store.Save();
  EXPECT_FALSE(platform::PreferenceStore(file).HasKey("a"));
}

// A save made at the end of a frame must not wait for the disk: the write and its flush run
// on the store's own thread, and saves made while one is under way become one write of the
// newest values.
TEST(PreferenceStore, BackgroundSavesLeaveTheCallerAndCoalesce) {
  TempFolder temp;
  auto file = temp / "preferences.json";
  const auto caller = std::this_thread::get_id();
  // All that the writer captures is declared outside the block below, so it outlives the store and
  // its thread.
  std::promise<void> entered, release;
  std::shared_future<void> gate = release.get_future().share();
  std::mutex mutex;
  std::vector<std::string> written;
  bool onCaller = false;
  {
    platform::PreferenceStore store(file);
    store.WriteInBackground([&](const std::filesystem::path& path, std::string_view text) {
      if (std::this_thread::get_id() == caller) {
        onCaller = true;
      } else {
        {
          std::lock_guard lock(mutex);
          // Only the first write may signal, because setting a promise twice throws. By the second
          // write the list holds one entry.
          if (written.empty()) entered.set_value();
        }
        // The first write stops here until release is set. Later ones pass straight through, as
        // the shared future stays ready.
        gate.wait();
      }
      platform::WriteFileAtomically(path, text);
      std::lock_guard lock(mutex);
      written.emplace_back(text);
    });
    store.SetInt("laps", 1);
    store.Save();
    // Must come before the wait: a write on the calling thread never sets entered, so the test
    // would hang instead of failing.
    ASSERT_FALSE(onCaller);
    entered.get_future().wait();  // the first write is held on the disk
    store.SetInt("laps", 2);
    store.Save();
    store.SetInt("laps", 3);
    store.Save();
    EXPECT_FALSE(std::filesystem::exists(file));
    release.set_value();
  }  // the store's end waits for what it queued
  EXPECT_FALSE(onCaller);
  // One write carries laps 1, and the saves of 2 and 3 made while it was held share the other. The
  // list is read without the mutex because the store's thread has finished.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(platform::PreferenceStore(file).GetInt("laps"), 3);
}

// A background write that failed is told by the next save, which writes the values again.
TEST(PreferenceStore, AFailedBackgroundWriteIsReportedAndWrittenAgain) {
  TempFolder temp;
  auto file = temp / "preferences.json";
  platform::PreferenceStore store(file);
  int attempts = 0;
  store.WriteInBackground([&](const std::filesystem::path& path, std::string_view text) {
    if (++attempts == 1)
      throw std::system_error(std::make_error_code(std::errc::no_space_on_device));
    platform::WriteFileAtomically(path, text);
  });
  store.SetString("name", "Ann");
  store.Save();
  // Save only queues the write, so attempts and the file may be looked at only after Flush reports
  // that the queue is done.
  ASSERT_TRUE(store.Flush(std::chrono::seconds(60)));
  EXPECT_FALSE(std::filesystem::exists(file));
  // This call does two things: it throws the error of the first attempt and queues the second,
  // which brings attempts to 2.
  EXPECT_THROW(store.Save(), std::system_error);
  ASSERT_TRUE(store.Flush(std::chrono::seconds(60)));
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(platform::PreferenceStore(file).GetString("name"), "Ann");
  store.Save();  // nothing changed, nothing failed: no write
  ASSERT_TRUE(store.Flush(std::chrono::seconds(60)));
  EXPECT_EQ(attempts, 2);
}

TEST(PreferenceStore, UnreadableFileIsSetAsideNotLost) {
  TempFolder temp;
  auto file = temp / "preferences.json";
  // Four ways to be unreadable: broken JSON, a value that does not fit its kind, a version of 9,
  // and a list where an object belongs.
  for (const char* bad : {"{not json", R"({"version":1,"values":{"a":{"int":"x"}}})",
                          R"({"version":9,"values":{}})", "[]"}) {
    platform::WriteFileAtomically(file, bad);
    platform::PreferenceStore store(file);
    EXPECT_TRUE(store.LoadProblem()) << bad;
    EXPECT_FALSE(store.HasKey("a"));
    // The bad text survives byte for byte beside the original, and each turn replaces the copy
    // left by the turn before.
    EXPECT_EQ(*platform::ReadWholeFile(file.string() + ".corrupt"), bad);
  }
}
