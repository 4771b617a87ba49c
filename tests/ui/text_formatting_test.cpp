// Localized texts with parameters, the server's localized values, durations and countdowns,
// and the small conversions the screens share.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/data/csv_file_reader.h"
#include "core/extensions/base_types_extensions.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/sdf_text_extensions.h"
#include "ui/text/ui_format.h"
#include "wire/RealtimeBet.h"
#include "wire/Variant.h"

namespace {

using namespace LocalizationExtensions;
using DateUtils::TimeFormat;

// Texts given through the server's table, so that each test names its own keys.
class TextFormattingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // English and Russian files of their own; the texts come through the server's table.
    root_ =
        std::filesystem::temp_directory_path() / ("strevo_format_" + std::to_string(::getpid()));
    // An output stream does not create folders, so the folder has to exist before the two files
    // are written; this call makes root_ along with it.
    std::filesystem::create_directories(root_ / "texts");
    std::ofstream(root_ / "texts/Localization_English.txt") << "KEY\nEnglish\n";
    // Russian needs a file even though it holds nothing but the header: SetLanguage falls back to
    // English for a language without one, and the tests that switch to Russian would then read
    // English.
    std::ofstream(root_ / "texts/Localization_Russian.txt") << "KEY\nRussian\n";
    Resources::SetRoot(root_);
    Localization::Reset();
    Localization::SetGamepadForTests(false);
    // The lambda looks into the map at each lookup, so a text added with Set after SetUp is found
    // as well. It holds the fixture's pointer, so TearDown has to take it out again.
    Localization::SetServerTexts(
        [this](Language language, std::string_view key) -> std::optional<std::string> {
          auto it = texts.find({language, std::string(key)});
          // No value sends the lookup on to the language file, and a key missing there too comes
          // back as itself.
          if (it == texts.end()) return std::nullopt;
          return it->second;
        });
    Localization::SetLanguage(Language::English);
    // Both languages get the same wording, so a test that switches to Russian still finds these
    // keys. "labelGreeting" is "Hello" in Russian too; a different Russian text in a result must
    // come from somewhere else.
    for (auto [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"labelTimerDays", "{0}d"},
             {"labelTimerHours", "{0}h"},
             {"labelTimerMin", "{0}m"},
             {"labelTimerSec", "{0}s"},
             {"labelTwo", "{0} of {1}"},
             {"labelOnlyOne", "slot {1}"},
             {"labelPlain", "plain"},
             {"labelUnlock", "stage {0}, race {1}"},
             {"labelUnlockLater", "stage {0}, race {1}"},
             {"labelUnlockLaterNoStage", "later in the career"},
             {"labelTip_0", "tip zero"},
             {"labelTip_1", "tip one"},
             {"labelGreeting", "Hello"},
         }) {
      Set(key, text);
      Set(key, text, Language::Russian);
    }
  }
  void TearDown() override {
    // The localization state is static and outlives the fixture: the lambda goes first, as it
    // points at this object, then the loaded tables and the forced gamepad answer, so that the
    // next test starts without them.
    Localization::SetServerTexts({});
    Localization::Reset();
    Localization::SetGamepadForTests(std::nullopt);
    // The resources point back at the source assets before the temporary folder is deleted, so the
    // root does not name a folder that is gone.
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    std::filesystem::remove_all(root_);
  }
  // Carries the process id in its name, which keeps test processes that run at the same time out
  // of each other's files.
  std::filesystem::path root_;
  // Replaces a text already stored for the same language and key; without a language it writes the
  // English one.
  void Set(const std::string& key, const std::string& text, Language language = Language::English) {
    texts[{language, key}] = text;
  }
  std::map<std::pair<Language, std::string>, std::string> texts;
};

TEST_F(TextFormattingTest, ParametersFillOnlyTextsThatHoldTheFirstPlaceholder) {
  EXPECT_EQ(Localize("labelTwo", 3, "ten"), "3 of ten");
  EXPECT_EQ(Localize("", 1), "");
  // The missing key comes back as its own text, which has no "{0}", so the parameter is dropped.
  EXPECT_EQ(Localize("labelNowhere", 1), "labelNowhere");
  EXPECT_EQ(Localize("labelOnlyOne", 1), "slot {1}");  // no "{0}": unformatted
  EXPECT_EQ(Localize("labelPlain", 1), "plain");
  // Counts different placeholders: 0, 1 and 9 make 3, although there are four in the text and the
  // highest index is 9.
  EXPECT_EQ(ParametersCount("{0} {1} {1} {9}"), 3);
  EXPECT_FALSE(IsLocalizationKeyExists(""));
  EXPECT_TRUE(IsLocalizationKeyExists("labelPlain"));
}

TEST_F(TextFormattingTest, ServerValuesPickTheirLanguageColumnAndFillFromTheList) {
  // Builds a server value. The list is set just when it has items, so the cases without parameters
  // run with the list field left as a new Variant has it.
  auto value = [](std::string text, std::vector<std::string> list = {}) {
    auto v = New<wire::Variant>();
    v->SetValue_string(std::move(text));
    if (!list.empty()) {
      auto l = New<List<std::string>>();
      for (auto& s : list) l->Add(s);
      v->SetValue_string_list(l);
    }
    return v;
  };
  // A null value and an empty string both give an empty text.
  EXPECT_EQ(ParseServerLocalization(nullptr), "");
  EXPECT_EQ(ParseServerLocalization(value("")), "");
  EXPECT_EQ(ParseServerLocalization(value("labelGreeting")), "Hello");
  // The second column is a key, used when the value carries no text columns; the leading number
  // does not show in the result.
  EXPECT_EQ(ParseServerLocalization(value("7,labelGreeting")), "Hello");
  // After the number and the key come the English and the Russian text. The quotes keep the comma
  // of "Hi, there" from splitting it into two columns.
  const auto fourColumns = value("7,labelGreeting,\"Hi, there\",Privet");
  EXPECT_EQ(ParseServerLocalization(fourColumns), "Hi, there");
  Localization::SetLanguage(Language::Russian);
  EXPECT_EQ(ParseServerLocalization(fourColumns), "Privet");
  Localization::SetLanguage(Language::Chinese);  // its column is missing: English
  EXPECT_EQ(ParseServerLocalization(fourColumns), "Hi, there");
  Localization::SetLanguage(Language::English);
  // A text without "{0}" receives the list from "{1}" on.
  EXPECT_EQ(ParseServerLocalization(value("labelOnlyOne", {"A"})), "slot A");
  // "{0} of {1}" holds the first placeholder, so the list fills from "{0}" on: "A" goes there, and
  // "{1}", with no item left, becomes empty and leaves the trailing blank.
  EXPECT_EQ(ParseServerLocalization(value("labelTwo", {"A"})), "A of ");
}

TEST_F(TextFormattingTest, UnlockMessagesCountStagesAndRacesFromOne) {
  Settings settings;
  // The settings have no unlock table yet, so the text comes back with its placeholders unfilled.
  EXPECT_EQ(LocalizeUnlockMessage(settings, "labelUnlock", wire::UnlockableContent{}),
            "stage {0}, race {1}");
  // The table stores stage and race counted from zero: {1, 4} reads as stage 2, race 5.
  settings.CareerUnlocks = New<Map<wire::UnlockableContent, std::pair<int32_t, int32_t>>>();
  (*settings.CareerUnlocks)[wire::UnlockableContent{}] = {1, 4};
  EXPECT_EQ(LocalizeUnlockMessage(settings, "labelUnlock", wire::UnlockableContent{}),
            "stage 2, race 5");
  EXPECT_EQ(LocalizeUnlockMessage(settings, "labelMissing", wire::UnlockableContent{}),
            "labelMissing");
  // Content the table does not name reads the key's own text for that case, where it has one.
  EXPECT_EQ(LocalizeUnlockMessage(settings, "labelUnlockLater", wire::UnlockableContent{}),
            "stage 2, race 5");
  // RACE_PASS is not in the table, so the text is looked up under the key with "NoStage" added.
  EXPECT_EQ(LocalizeUnlockMessage(settings, "labelUnlockLater", wire::UnlockableContent::RACE_PASS),
            "later in the career");
  // Either tip is a right answer, so one call proves little; twenty give a wrong index more
  // chances to show.
  for (int i = 0; i < 20; ++i) {
    auto tip = LocalizeByPrefix("labelTip_");
    EXPECT_TRUE(tip == "tip zero" || tip == "tip one") << tip;
  }
  // With no text under the prefix, the key numbered 0 comes back as itself.
  EXPECT_EQ(LocalizeByPrefix("labelNoTips_"), "labelNoTips_0");
}

// 93784 seconds are 26 h 3 min 4 s: a form without days puts the whole day into the hours, and
// from a day on HMS drops the seconds. 65 seconds still show "0h", as that form keeps its leading
// zero hours. The two-number forms start at the largest unit that is not zero.
TEST_F(TextFormattingTest, DurationsInEachForm) {
  // With colons set, the numbers are joined without unit letters and without padding: "26:3", not
  // "26:03".
  struct Case {
    int seconds;
    TimeFormat format;
    bool colons;
    const char* want;
  } cases[] = {
      {65, TimeFormat::DHMS, false, "0h 1m 5s"},
      {90061, TimeFormat::DHMS, true, "1:1:1"},  // a day or more: no seconds
      {93784, TimeFormat::HMS, false, "26h 3m"},
      {93784, TimeFormat::HM, true, "26:3"},
      {3725, TimeFormat::DHM, false, "1h 2m"},
      {59, TimeFormat::TwoNumbersOnly, false, "59s"},
      {185, TimeFormat::TwoNumbersNoSecondsIfMinuts, false, "3m"},
      {90061, TimeFormat::TwoNumbersOnly, false, "1d 1h"},
      {3725, TimeFormat::TwoNumbersOnly, false, "1h 2m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateUtils::FormatTime(c.seconds, c.format, c.colons), c.want) << c.seconds;
  }
}

// The two-number form at its edges: a countdown's last second, the end itself and a time
// already past read "0s", never an empty label, and whole minutes have no dangling blank.
TEST_F(TextFormattingTest, TwoNumberCountdownsNeverGoBlank) {
  using std::chrono::milliseconds;
  // Times are in milliseconds here, and a part of a second is cut, not rounded: 999 ms read "0s".
  // Hours and days keep a zero second number ("1h 0m", "1d 0h"), while a whole minute stands alone
  // as "1m".
  struct Case {
    DateUtils::Duration left;
    TimeFormat format;
    const char* want;
  } cases[] = {
      {milliseconds(999), TimeFormat::TwoNumbersOnly, "0s"},
      {milliseconds(999), TimeFormat::TwoNumbersNoSecondsIfMinuts, "0s"},
      {milliseconds(0), TimeFormat::TwoNumbersOnly, "0s"},
      {milliseconds(-3000), TimeFormat::TwoNumbersNoSecondsIfMinuts, "0s"},
      {milliseconds(1000), TimeFormat::TwoNumbersOnly, "1s"},
      {milliseconds(60'000), TimeFormat::TwoNumbersOnly, "1m"},
      {milliseconds(61'000), TimeFormat::TwoNumbersOnly, "1m 1s"},
      {milliseconds(61'000), TimeFormat::TwoNumbersNoSecondsIfMinuts, "1m"},
      {milliseconds(3'600'000), TimeFormat::TwoNumbersNoSecondsIfMinuts, "1h 0m"},
      {milliseconds(86'400'000), TimeFormat::TwoNumbersOnly, "1d 0h"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateUtils::FormatTime(c.left, c.format, false), c.want) << c.left.count();
  }
  const auto now = DateUtils::FromUnixTimestamp(1'000'000);
  EXPECT_EQ(DateUtils::LocalizedTimeLeft(now + milliseconds(400), now,
                                         TimeFormat::TwoNumbersNoSecondsIfMinuts),
            "0s");
  // The end comes first and the present second: 100 lies 150 seconds before 250, and the result
  // stops at 0 instead of going to -150.
  EXPECT_EQ(DateUtils::GetSecondsLeft(100, 250), 0);
  EXPECT_EQ(DateUtils::GetTimeLeft(100, 250, TimeFormat::HMS), "0h 0m 0s");
}

TEST_F(TextFormattingTest, TimeLeftGivesWayToTheAlternativeOnceTheMomentHasCome) {
  int fired = 0;
  auto owner = New<Object>();
  Callback<> onCome;
  onCome += {Keep{owner}, [&fired] { ++fired; }};
  const auto now = DateUtils::FromUnixTimestamp(1'000'000);
  EXPECT_EQ(DateUtils::LocalizedTimeLeft(now + std::chrono::minutes(5), now, "", "", onCome),
            "0h 5m");
  EXPECT_EQ(fired, 0);
  // The exact moment already counts as come. A colour wraps the alternative in colour tags; the
  // empty colour in the next call leaves it bare.
  EXPECT_EQ(DateUtils::LocalizedTimeLeft(now, now, "00FF00", "Now!", onCome), "[00FF00]Now![-]");
  EXPECT_EQ(DateUtils::LocalizedTimeLeft(now - std::chrono::seconds(1), now, "", "Now!", onCome),
            "Now!");
  EXPECT_EQ(fired, 2);  // on every call after the moment
  DateUtils::LocalizedTimeLeft(DateUtils::UnixEpoch(), now, "", "", onCome);
  EXPECT_EQ(fired, 2);  // the empty date never fires
}

TEST(DateUtils, UnixTimeRoundTripsAndTruncatesTowardZero) {
  EXPECT_EQ(DateUtils::ToUnixTimestamp(DateUtils::FromUnixTimestamp(1'700'000'000)), 1'700'000'000);
  EXPECT_EQ(DateUtils::ToUnixTimestampMilliseconds(DateUtils::FromUnixTimestampMilliseconds(-1500)),
            -1500);
  // -1.5 seconds become -1; rounding down would give -2.
  EXPECT_EQ(DateUtils::ToUnixTimestamp(DateUtils::FromUnixTimestampMilliseconds(-1500)), -1);
  // A date that is not set converts to 0.
  EXPECT_EQ(DateUtils::ToUnixTimestamp(std::optional<DateUtils::Date>{}), 0);
  EXPECT_EQ(LocalizeDateShort(1'700'000'000), "14/11/2023");
  // Day 0 is 1 January 1970, so three days later is the 4th.
  EXPECT_EQ(DateUtils::FormatSmartFullDate(86400 * 3, true), "04.01.1970");
}

TEST(DateUtils, ASmartDateOfTheGamesTodayShowsItsTimeOfDay) {
  Runtime runtime;
  const int32_t noon = 1'797'768'000;  // 2026-12-20 12:00 UTC, far from the real day
  // The clock takes milliseconds. The widening comes before the multiplication, as the product
  // does not fit in 32 bits.
  runtime.SetVirtualClock(true, int64_t{noon} * 1000);
  // 2 h 5 min before noon is 09:55 on the same day, so the time is shown; the next check goes back
  // a full day and gets the date.
  EXPECT_EQ(DateUtils::FormatSmartFullDate(noon - 3600 * 2 - 60 * 5, true), "09:55");
  EXPECT_EQ(DateUtils::FormatSmartFullDate(noon - 86400, true), "19.12.2026");
}

TEST(BaseTypesExtensions, ColoursRoundingAndEnumerations) {
  using namespace BaseTypesExtensions;
  // Red sits in the lowest byte and alpha is left out: 0.2 leaves no trace in 255. Blue sits in
  // the third byte, 255 * 65536 = 16711680.
  EXPECT_EQ(ColorToInt({1, 0, 0, 0.2f}), 255);
  EXPECT_EQ(ColorToInt({0, 0, 1, 1}), 16711680);
  EXPECT_EQ(IntToColor(255), glm::vec4(1, 0, 0, 1));
  // ToColor reads another byte order than IntToColor: alpha on top, then red. The flag decides
  // whether the alpha byte counts: 0x80 gives 128/255 with it and a full 1 without.
  EXPECT_EQ(ToColor(static_cast<int32_t>(0x80FF0000u), false), glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(ToColor(static_cast<int32_t>(0x80FF0000u), true).a, 128.f / 255);
  // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
  EXPECT_EQ(Round(2.5f), 2);
  EXPECT_EQ(Round(3.5f), 4);
  EXPECT_EQ(Round(-2.5f), -2);
  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-1, 0, 3), 0);
  EXPECT_EQ(Next(wire::Tier::STREET), wire::Tier::RACE);
  // PRO wraps round to STREET, and a number that names no tier also lands on STREET.
  EXPECT_EQ(Next(wire::Tier::PRO), wire::Tier::STREET);
  EXPECT_EQ(Next(static_cast<wire::Tier>(42)), wire::Tier::STREET);
  EXPECT_EQ(StringExtensions::RemoveEnd("LobbyController", "Controller"), "Lobby");
  EXPECT_EQ(StringExtensions::RemoveEnd("Lobby", "Controller"), "Lobby");
  // The blanks between the words are removed too, and the second word keeps its small letter.
  EXPECT_EQ(StringExtensions::FirstCharToUpper("top speed"), "Topspeed");
  EXPECT_EQ(FixOldTags("[b]fast[/b]"), "<b>fast</b>");
  EXPECT_EQ(ToTitleCase("hELLO"), "Hello");
}

TEST_F(TextFormattingTest, CaseChangesReachLettersBeyondAscii) {
  // The key is the one GetUpgradeUnitName puts together from the category and the unit. The text
  // mixes Cyrillic and Latin, so a change of case that handles one alphabet alone fails here.
  Set("Upgrade_ENGINE_UNIT_1", "\u0442\u0443\u0440\u0431\u043e street", Language::Russian);
  Localization::SetLanguage(Language::Russian);
  EXPECT_EQ(GetUpgradeUnitName(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, true),
            "\u0422\u0423\u0420\u0411\u041e STREET");
  EXPECT_EQ(GetUpgradeUnitName(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, false),
            "\u0442\u0443\u0440\u0431\u043e street");
  EXPECT_EQ(ToTitleCase("\u0413\u041e\u041d\u041a\u0410"), "\u0413\u043e\u043d\u043a\u0430");
  EXPECT_EQ(ToTitleCase("\u00e9T\u00c9"), "\u00c9t\u00e9");
  EXPECT_EQ(ToTitleCase(""), "");
  EXPECT_EQ(StringExtensions::FirstCharToUpper("\u00e9lan rapide"), "\u00c9lanrapide");
  // Nothing is left once the blanks are gone, so there is no first letter to raise.
  EXPECT_EQ(StringExtensions::FirstCharToUpper("   "), "");
}

TEST_F(TextFormattingTest, GoldAndCashLabelsCarryTheirSpriteAndColour) {
  UiText label;
  // The minus stands before the sprite and the number follows without its sign. An amount above
  // zero has a blank in the place of the minus, hence the two blanks in the cash text below.
  SdfTextExtensions::SetGold(label, -5);
  EXPECT_EQ(label.Text(), "- <sprite name=\"gold\"> 5");
  EXPECT_EQ(label.color, UiFormat::GOLD_COLOR);
  // The same label is used again, so this also checks that the gold text and colour are replaced.
  SdfTextExtensions::SetCash(label, 7);
  EXPECT_EQ(label.Text(), "  <sprite name=\"cash\"> 7");
  EXPECT_EQ(label.color, UiFormat::CASH_COLOR);
}

TEST(CsvFileReader, QuotesDelimitersLineBreaksAndEmptyLines) {
  // A trailing comma opens one more empty column, while a line break at the end of the text starts
  // no further row. Text after a closing quote joins the same column, an unclosed quote runs to
  // the end, "\r\n" inside quotes becomes "\n", and a leading byte order mark is dropped.
  struct Case {
    const char* text;
    EmptyLineBehavior empty;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"a,b,\n", EmptyLineBehavior::NoColumns, {{"a", "b", ""}}},
      {"one", EmptyLineBehavior::NoColumns, {{"one"}}},
      {"\"x,y\",\"say \"\"hi\"\"\"", EmptyLineBehavior::NoColumns, {{"x,y", "say \"hi\""}}},
      {"\"two\r\nlines\",z\r\nnext", EmptyLineBehavior::NoColumns, {{"two\nlines", "z"}, {"next"}}},
      {"\"open", EmptyLineBehavior::NoColumns, {{"open"}}},
      {"\"ab\"cd,e", EmptyLineBehavior::NoColumns, {{"abcd", "e"}}},
      {"a\n\nb", EmptyLineBehavior::NoColumns, {{"a"}, {}, {"b"}}},
      {"a\n\nb", EmptyLineBehavior::EmptyColumn, {{"a"}, {""}, {"b"}}},
      {"a\n\nb", EmptyLineBehavior::Ignore, {{"a"}, {"b"}}},
      {"a\n\nb", EmptyLineBehavior::EndOfFile, {{"a"}}},
      {"\xEF\xBB\xBFkey", EmptyLineBehavior::NoColumns, {{"key"}}},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvFileReader reader(in, c.empty);
    std::vector<std::vector<std::string>> rows;
    // Filled with more columns than the longest expected row has, so a reader that did not clear
    // the vector would leave some of these words in the first row.
    std::vector<std::string> columns = {"left", "over", "from", "before"};
    while (reader.ReadRow(columns)) rows.push_back(columns);
    EXPECT_EQ(rows, c.rows) << c.text;
    // Reading again after the end has to keep answering false.
    EXPECT_FALSE(reader.ReadRow(columns));
  }
}

}  // namespace
