// The language files: pairs of lines, the header, line breaks, server texts first, gamepad
// variants, missing keys and the fall-back to English.
#include "ui/text/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/text/font_fixture.h"
#include "engine/text/text_layout.h"
#include "engine/text/unit_texts.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_text.h"
#include "ui/text/ui_localize_extended.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

TEST(LocalizationFile, PairsOfLinesWithAHeaderAndLineBreaks) {
  struct Case {
    const char* text;
    Table want;
  } cases[] = {
      {"ignored\nGerman\nlabelGo\nFirst\\nSecond",
       {{"KEY", "German"}, {"labelGo", "First\nSecond"}}},
      {"KEY\r\nEnglish\r\na\r\nA\rb", {{"KEY", "English"}, {"a", "A"}}},
      {"KEY\nEnglish\na\none\na\ntwo\n", {{"KEY", "English"}, {"a", "two"}}},
      {"KEY\nEnglish\n\nempty key\n", {{"KEY", "English"}, {"", "empty key"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Table got;
    Localization::Parse(c.text, got, true);
    EXPECT_EQ(got, c.want) << c.text;
  }
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("strevo_texts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "texts" / "English");
    Write("texts/Localization_English.txt",
          "KEY\nEnglish\nlabelRace\nRace\nlabelShift\nShift\n"
          "labelShift-gamepad\nPress A to shift\n");
    Write("texts/English/lobby.txt", "labelCareer\nCareer\n");
    Write("texts/Localization_German.txt", "KEY\nGerman\nlabelRace\nRennen\n");
    Resources::SetRoot(root_);
    Localization::Reset();
    Localization::SetGamepadForTests(false);
  }
  void TearDown() override {
    Localization::SetServerTexts({});
    Localization::Reset();
    Localization::SetGamepadForTests(std::nullopt);
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(root_ / path) << text;
  }
  std::filesystem::path root_;
};

TEST_F(LocalizationTest, FeatureFilesJoinTheLanguageAndMissingKeysComeBackAsThemselves) {
  Localization::SetLanguage(Language::English);
  EXPECT_EQ(Localization::Get("labelRace"), "Race");
  EXPECT_EQ(Localization::Get("labelCareer"), "Career");
  EXPECT_EQ(Localization::Get("labelNowhere"), "labelNowhere");
  EXPECT_FALSE(Localization::Exists("labelNowhere"));
  Localization::SetLanguage(Language::German);
  EXPECT_EQ(Localization::Get("labelRace"), "Rennen");
  // A language without a file reads English.
  Localization::SetLanguage(Language::Thai);
  EXPECT_EQ(Localization::Language(), Language::English);
  EXPECT_EQ(Localization::Get("labelRace"), "Race");
}

TEST_F(LocalizationTest, ServerTextsComeFirstButTheFilesGamepadVariantWins) {
  Localization::SetGamepadForTests(true);
  Localization::SetLanguage(Language::English);
  Localization::SetServerTexts([](Language l, std::string_view key) -> std::optional<std::string> {
    if (l == Language::English && key == "labelShift") return "Tap to shift";
    if (l == Language::English && key == "labelRace") return "Go racing";
    return std::nullopt;
  });
  EXPECT_EQ(Localization::Get("labelShift"), "Press A to shift");
  EXPECT_EQ(Localization::Get("labelRace"), "Go racing");
  EXPECT_TRUE(Localization::Exists("labelRace"));
}

TEST_F(LocalizationTest, ADesktopWithoutAPadReadsThePlainTexts) {
  // The desktop answers as a device without a touch screen, which counts as driven by a pad;
  // with its mouse and no pad plugged in, a popup still says to tap, not to press A.
  Localization::SetGamepadForTests(std::nullopt);
  Localization::SetLanguage(Language::English);
  EXPECT_EQ(Localization::Get("labelShift"), "Shift");
  DependencyInjector::ClearCache();
}

// Each language's table tells the text engine its units, which a capitalising type then keeps
// as written after a number: the seconds and the car figures in small letters, the speed in
// capitals like its caption; a unit of the language left behind is capitalised again.
TEST_F(LocalizationTest, ALanguagesUnitsStayAsWrittenInCapitalisedTypes) {
  Write("texts/English/units.txt",
        "labelTimerHours\n{0}h\nlabelSEC\ns\nspeed-metric\nkm/h\n"
        "UpgradeParam_WEIGHT_suffix_metric\nkg\n");
  std::filesystem::create_directories(root_ / "texts" / "German");
  Write("texts/German/units.txt", "labelSEC\nSek\n");
  auto fonts = text::testing::MakeFonts();
  text::TextLayout layout(*fonts);
  const auto glyphs = [&](const char* source, bool upper) {
    text::TextStyle style;
    style.font = fonts->Find("display");
    style.upper = upper;
    text::TextMesh mesh;
    layout.Build(source, style, 0, 0, mesh);
    std::vector<glm::vec2> out;
    for (const text::GlyphQuad& q : mesh.glyphs) out.push_back(q.uv0);
    return out;
  };
  struct Case {
    Language language;
    const char* source;
    const char* drawn;
  } cases[] = {
      {Language::English, "1h 5m", "1h 5M"},  // minutes are not in this table
      {Language::English, "4.36 s", "4.36 s"},         {Language::English, "1480 kg", "1480 kg"},
      {Language::English, "0-100 km/h", "0-100 KM/H"}, {Language::German, "4,36 Sek", "4,36 Sek"},
      {Language::German, "4.36 s", "4.36 S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Localization::SetLanguage(c.language);
    EXPECT_EQ(glyphs(c.source, true), glyphs(c.drawn, false));
  }
  text::SetUnitTexts({});
}

TEST_F(LocalizationTest, TheSameLanguageDoesNotReload) {
  int loads = 0;
  Ptr<Object> owner = New<Object>();
  Localization::OnLocalize() += {owner.get(), [&] { ++loads; }};
  Localization::SetLanguage(Language::English);
  Localization::SetLanguage(Language::English);
  Localization::SetLanguage(Language::German);
  EXPECT_EQ(loads, 2);
  Localization::OnLocalize().RemoveOwner(owner.get());
}

// A label composed of pieces: a translated key changed in case, then a fixed text; a one-line
// label loses a key's line break for good; a composition that comes out empty leaves the label.
TEST_F(LocalizationTest, ALabelComposedOfPiecesWritesThemInOrder) {
  Localization::SetLanguage(Language::English);
  Runtime runtime;
  auto o = SceneObject::Create("Caption");
  auto* text = o->AddComponent<UiText>().get();
  text->wrap = false;
  text->SetText("before");
  auto* localize = o->AddComponent<UILocalizeExtended>().get();
  using Format = LocalizationEntry::StringFormat;
  localize->entries = {{.key = "labelRace", .format = Format::ToUpper},
                       {.localize = false, .key = " now"},
                       {.key = "label\nCareer"}};
  runtime.Frame();
  EXPECT_EQ(text->Text(), "RACE nowCareer");
  EXPECT_EQ(localize->entries[2].key, "labelCareer");
  localize->entries = {{.localize = false, .key = ""}, {.key = ""}};
  localize->SetEnabled(false);
  localize->SetEnabled(true);  // enabled again: composed again
  EXPECT_EQ(text->Text(), "RACE nowCareer") << "an empty composition writes nothing";
}

// Case changes reach letters beyond ASCII; in a text field only the field's own label shows
// the composed text as the field's hint, any other text inside it keeps the text.
TEST_F(LocalizationTest, ComposedTextsChangeCaseBeyondAsciiAndOnlyAFieldsLabelIsItsHint) {
  Localization::SetLanguage(Language::English);
  Runtime runtime;
  using Format = LocalizationEntry::StringFormat;
  auto caption = SceneObject::Create("Caption");
  auto* text = caption->AddComponent<UiText>().get();
  caption->AddComponent<UILocalizeExtended>()->entries = {
      {.localize = false, .key = "\u00fcber ", .format = Format::ToUpper},
      {.localize = false, .key = "\u00c9T\u00c9", .format = Format::ToTitleCase}};

  auto field = SceneObject::Create("Field");
  auto* input = field->AddComponent<UiInputField>().get();
  auto label = SceneObject::Create("Label", field.get());
  label->AddComponent<UiText>();
  label->AddComponent<UILocalizeExtended>()->entries = {{.localize = false, .key = "Name"}};
  auto counter = SceneObject::Create("Counter", field.get());
  auto* count = counter->AddComponent<UiText>().get();
  counter->AddComponent<UILocalizeExtended>()->entries = {{.localize = false, .key = "of 30"}};
  runtime.Frame();
  EXPECT_EQ(text->Text(), "\u00dcBER \u00c9t\u00e9");
  EXPECT_EQ(input->placeholder, "Name");
  EXPECT_EQ(count->Text(), "of 30");
}

}  // namespace

// A player on a pad reads no "tap": every game text that tells the player to tap something has
// a pad wording, which the texts give a pad player in its place.
TEST(GameTexts, EveryTextThatSaysTapHasAPadWording) {
  namespace fs = std::filesystem;
  const fs::path texts = ui::testing::SourceDir() + "/assets/texts";
  Table english;
  for (const auto& e : fs::directory_iterator(texts / "English")) {
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Localization::Parse(text, english, false);
  }
  const std::regex tap(R"(\btap(s|ping)?\b)", std::regex::icase);
  Resources::SetRoot(ui::testing::SourceDir() + "/assets");
  Localization::Reset();
  Localization::SetGamepadForTests(true);
  Localization::SetLanguage(Language::English);
  int checked = 0;
  for (const auto& [key, text] : english) {
    if (key.ends_with("-gamepad") || !std::regex_search(text, tap)) continue;
    ++checked;
    const std::string pad = Localization::Get(key);
    EXPECT_FALSE(std::regex_search(pad, tap)) << key << " reads on a pad: " << pad;
  }
  EXPECT_GT(checked, 0);
  Localization::Reset();
  Localization::SetGamepadForTests(std::nullopt);
}
