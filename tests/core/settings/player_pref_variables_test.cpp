/*
 * Checks the typed preference variables: single values, lists, dictionaries, dates and bit flags,
 * and the moment their writes reach the file. Most tests plant a raw value in the store, build a
 * variable over its key, and compare both what it reads and what is stored afterwards, since
 * building a variable can itself write. The later tests count saves: a write is flushed at once
 * unless a scheduler gathers the writes of a frame or a batch those of a scope. Reopening the
 * store then shows what was really saved.
 */
#include "core/settings/player_pref_variables.h"

#include "core/prefs_fixture.h"
#include "engine/runtime/object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/data_folders.h"

using namespace PlayerPrefVariables;

using PlayerPrefVariablesTest = PrefsTest;

TEST_F(PlayerPrefVariablesTest, ScalarsReadStoredValuesAndWriteTheirDefaultsBack) {
  Store().SetInt("five", 5);
  Store().SetInt("negative", -1);
  EXPECT_TRUE(PrefVar("five", false).Bool());
  EXPECT_EQ(Store().GetInt("five"), 1);  // rewritten as 1
  // Only a number above zero is true: 5 is, -1 is not. The stored value also wins over the default
  // of true.
  EXPECT_FALSE(PrefVar("negative", true).Bool());
  EXPECT_TRUE(PrefVar("absent", true).Bool());
  EXPECT_EQ(Store().GetInt("absent"), 1);
  EXPECT_EQ(PrefVar("count", int32_t{7}).Int(), 7);
  EXPECT_EQ(PrefVar("text", "default").String(), "default");
  EXPECT_EQ(Store().GetString("text"), "default");

  Store().SetFloat("volume", 0.25f);
  PrefVar volume("volume", 0.9f);
  EXPECT_EQ(volume.Float(), 0.25f);
  // The variable is never read, so building it is enough to store the default.
  PrefVar fresh("fresh", 0.9f);
  EXPECT_EQ(Store().GetFloat("fresh"), 0.9f);
}

TEST_F(PlayerPrefVariablesTest, CachedValuesDoNotSeeOtherWriters) {
  PrefVar flag("flag", false);
  Store().SetInt("flag", 1);
  // The value taken when the variable was built still stands, although the store now holds 1.
  EXPECT_FALSE(flag.Bool());
  PrefVar text("text", "a");
  Store().SetString("text", "b");
  EXPECT_EQ(text.String(), "b");  // texts are not cached
}

TEST_F(PlayerPrefVariablesTest, IntListsKeepTheirFormatAndSkipBadPieces) {
  Store().SetString("list", "1;2;3");
  EXPECT_EQ(PrefIntsArr("list").IntsArr(), (std::vector<int32_t>{1, 2, 3}));

  // One bad piece no longer makes the whole key unreadable.
  Store().SetString("broken", "1;;x;3");
  // The empty piece and the x are dropped, and the cleaned list replaces the stored text.
  PrefIntsArr broken("broken");
  EXPECT_EQ(broken.IntsArr(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(Store().GetString("broken"), "1;3");

  PrefIntsArr withDefault("empty", std::vector<int32_t>{9});
  EXPECT_EQ(withDefault.IntsArr(), std::vector<int32_t>{9});
  // An empty list is stored as an empty text, which the next variable takes for no value, so its
  // default of 9 comes back. Dictionaries differ, as the next test shows.
  withDefault.SetIntsArr(std::vector<int32_t>{});
  EXPECT_EQ(Store().GetString("empty"), "");
  EXPECT_EQ(PrefIntsArr("empty", std::vector<int32_t>{9}).IntsArr(), std::vector<int32_t>{9});

  PrefIntsArr added("added");
  added.AddInt(4);
  added.AddInt(-5);
  // Already in the list, so it is not added twice.
  added.AddInt(4);
  EXPECT_EQ(Store().GetString("added"), "4;-5");
  // No list at all leaves the stored one as it is, unlike an empty list.
  added.SetIntsArr(std::nullopt);
  EXPECT_EQ(Store().GetString("added"), "4;-5");

  PrefLongsArr longs("longs");
  // Above 2147483647, the largest 32-bit value, so a narrower type on the way would spoil it.
  longs.AddLong(5000000000LL);
  EXPECT_EQ(PrefLongsArr("longs").LongsArr(), std::vector<int64_t>{5000000000LL});
}

TEST_F(PlayerPrefVariablesTest, DictionariesKeepOrderAndSkipOrRefuseBadEntries) {
  // A third field is ignored, so c keeps p and loses q, and a key with nothing after its separator
  // has an empty text.
  Store().SetString("texts", "a;x|b;y|c;p;q|d;");
  PrefStringDictionary texts("texts");
  using Entries = PrefEntries<std::optional<std::string>>;
  EXPECT_EQ(texts.Dictionary(), (Entries{{"a", "x"}, {"b", "y"}, {"c", "p"}, {"d", ""}}));

  // A value that is no number becomes 0, an entry without a separator is skipped, and of two
  // entries with the same key the first wins: j stays 2.
  Store().SetString("numbers", "k;abc|j;2|nosep|j;3");
  PrefIntDictionary numbers("numbers");
  EXPECT_EQ(numbers.IntDictionary(), (PrefEntries<int32_t>{{"k", 0}, {"j", 2}}));
  // A known key keeps its place and takes the new value; a new key goes to the end.
  numbers.AddKeyValuePair("k", 7);
  numbers.AddKeyValuePair("new", 1);
  EXPECT_EQ(Store().GetString("numbers"), "k;7|j;2|new;1");

  // An entry that would split into others on reading is not stored.
  numbers.AddKeyValuePair("bad|key", 1);
  texts.AddKeyValuePair("e", std::string("semi;colon"));
  // Stored as a key with nothing after it, so on reading it comes back as an empty text and no
  // longer as no value.
  texts.AddKeyValuePair("absent", std::nullopt);
  EXPECT_EQ(Store().GetString("numbers"), "k;7|j;2|new;1");
  EXPECT_EQ(Store().GetString("texts"), "a;x|b;y|c;p|d;|absent;");
  EXPECT_EQ(PrefStringDictionary("texts").Dictionary().back().second, "");

  // An empty stored text is an empty dictionary, even with a default.
  Store().SetString("cleared", "");
  EXPECT_TRUE(PrefIntDictionary("cleared", PrefEntries<int32_t>{{"a", 1}}).Dictionary().empty());
  EXPECT_EQ(PrefIntDictionary("unset", PrefEntries<int32_t>{{"a", 1}}).Dictionary().size(), 1u);
}

TEST_F(PlayerPrefVariablesTest, DatesAndFlagSets) {
  using namespace std::chrono;
  Date exact = Date(seconds(1700000000) + microseconds(250000));
  // This variable keeps the quarter second in memory, but the store takes whole seconds, so a
  // second variable over the same key reads the time without it.
  PrefDateTime date("date", exact);
  EXPECT_EQ(date.DateTime(), exact);
  EXPECT_EQ(Store().GetInt("date"), 1700000000);
  EXPECT_EQ(PrefDateTime("date", MinDate()).DateTime(), Date(seconds(1700000000)));
  EXPECT_EQ(PrefDateTime("nothing", exact).DateTime(),
            Date(seconds(1700000000) + microseconds(250000)));

  PrefBoolsArr flags("flags");
  // Item 7 is bit 7, hence 128. There are eight items, 0 to 7; an index outside them throws and
  // leaves the stored number alone.
  flags.SetItem(7, true);
  EXPECT_EQ(Store().GetInt("flags"), 128);
  EXPECT_TRUE(flags.Item(7));
  EXPECT_FALSE(flags.Item(0));
  EXPECT_THROW(flags.Item(8), IndexOutOfRangeError);
  EXPECT_THROW(flags.SetItem(-1, true), IndexOutOfRangeError);
  EXPECT_EQ(Store().GetInt("flags"), 128);
}

TEST_F(PlayerPrefVariablesTest, SchedulerBatchesSavesToOnePerFrame) {
  int before = PlayerPrefs::SaveCount();
  // Two writes: the default when the variable is built, then the new value.
  PrefVar("a", true).SetBool(false);
  EXPECT_EQ(PlayerPrefs::SaveCount(), before + 2);  // no scheduler: every write flushes

  Runtime runtime;
  // Needs the runtime made above, since the scheduler lives as an object in its persistent scene.
  PlayerPrefsSaveScheduler::Initialize();
  EXPECT_TRUE(PlayerPrefsSaveScheduler::Exists());
  before = PlayerPrefs::SaveCount();
  PrefVar counter("counter", int32_t{0});
  for (int i = 0; i < 10; ++i) counter.SetInt(i);
  // The default and the ten values are written but wait for a frame to be saved.
  EXPECT_EQ(PlayerPrefs::SaveCount(), before);
  runtime.Frame(0.01);
  runtime.Frame(0.01);
  EXPECT_EQ(PlayerPrefs::SaveCount(), before + 1);  // one flush for the burst, none when idle

  counter.SetInt(11);
  auto* object = runtime.PersistentScene()->Find("PlayerPrefsSaveScheduler");
  ASSERT_TRUE(object);
  // A paused game may get no further frame, so the waiting write is saved right here, without one.
  object->GetComponent<PlayerPrefsSaveSchedulerBehaviour>()->OnApplicationPause(true);
  EXPECT_EQ(PlayerPrefs::SaveCount(), before + 2);
  Reopen();
  EXPECT_EQ(PrefVar("counter", int32_t{0}).Int(), 11);
  Destroy(object);
  EXPECT_FALSE(PlayerPrefsSaveScheduler::Exists());
}

TEST_F(PlayerPrefVariablesTest, ABatchOfWritesFlushesOnceAtItsEnd) {
  int before = PlayerPrefs::SaveCount();
  {
    PlayerPrefsSaveScheduler::Batch outer;
    {
      PlayerPrefsSaveScheduler::Batch inner;
      PrefVar("a", true);
      PrefVar("b", int32_t{3}).SetInt(4);
    }
    // The end of the inner batch saves nothing; only the outermost one does.
    EXPECT_EQ(PlayerPrefs::SaveCount(), before);
    PrefVar("c", "x");
  }
  EXPECT_EQ(PlayerPrefs::SaveCount(), before + 1);
  Reopen();
  EXPECT_EQ(Store().GetInt("b"), 4);
  {
    // Nothing is written inside, so its end has nothing to save.
    PlayerPrefsSaveScheduler::Batch quiet;
  }
  EXPECT_EQ(PlayerPrefs::SaveCount(), before + 1);
}

// A store opened on first use belongs to its data folder: when the folder changes, the kept
// values go back to the old folder and the new folder's own store is read.
TEST(PlayerPrefsFolders, AStoreOpenedOnFirstUseFollowsTheDataFolder) {
  testing_support::TempFolder first, second;
  // Drops any store set before, so that the next use opens one in the current folder.
  PlayerPrefs::Use(nullptr);
  platform::SetCurrentFolders({first.path(), first.path()});
  PlayerPrefs::Store().SetInt("laps", 3);

  platform::SetCurrentFolders({second.path(), second.path()});
  EXPECT_EQ(PlayerPrefs::Store().GetInt("laps", 0), 0);
  // A second store over the old file: the value got there with no save called here, through the
  // change of folder.
  platform::PreferenceStore reread(first.path() / "preferences.json");
  EXPECT_EQ(reread.GetInt("laps", 0), 3);

  // Later tests choose their own folders; none may inherit a store in one that is gone.
  PlayerPrefs::Use(nullptr);
}
