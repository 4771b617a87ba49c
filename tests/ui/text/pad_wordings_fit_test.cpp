// A player on a pad reads "Press A" where a touch player reads "Tap": each such wording is laid
// out whole in the box that shows it and within the leaning sides of the plate under it, at a
// size the look still reads (24 at the reference screen), in the templates that show them and
// in every tutorial stage's message popup at the place and width the stage gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../ui_test_fixture.h"
#include "core/data/gameplay_settings_loader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/text/utf8_text.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "tutorial/tutorial_stages_settings.h"
#include "tutorial/tutorial_view.h"
#include "ui/canvas/canvas_group.h"
#include "ui/text/localization.h"

namespace {

constexpr float kSmallestText = 24;  // the look's smallest text, at the reference screen

class PadWordingsFitTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    for (const char* folder : {"rewards", "events", "mail", "upgrades", "GameplaySettings",
                               "tutorials", "customization", "cars", "shop", "lobby"})
      if (std::filesystem::exists(testing_support::SourceDir() + "/assets/" + folder))
        CopyGameFolder(folder);
    Localization::SetGamepadForTests(true);
    Ui().Canvas()->SetScreen({1920, 1080});
  }
  static bool HasPadWording(const std::string& key) {
    return Localization::Exists(key + "-gamepad");
  }
  // The label laid out with its wording: whole, inside its box and no smaller than the look
  // reads. Saves the picture of the element for a look.
  void ExpectFits(SceneObject* root, UiText* label, const std::string& key,
                  const std::string& picture) {
    SCOPED_TRACE(key + " in " + picture);
    // Laid out where the template puts it, before any screen's code runs on it.
    label->SetText(Localize(key));
    Ui().Canvas()->Rebuild();
    const ui::Rect box = label->GameObject()->GetComponent<UiRect>()->WorldRect();
    const text::TextMesh& mesh = label->Mesh();
    EXPECT_NE(label->Text().find("ress A"), std::string::npos) << label->Text();
    EXPECT_FALSE(mesh.truncated) << label->Text();
    EXPECT_LE(mesh.size.x, box.Width() + 1) << label->Text();
    EXPECT_LE(mesh.size.y, box.Height() + 1) << label->Text();
    EXPECT_GE(mesh.font_size, kSmallestText) << label->Text();
    // A wording that wraps ends on more than one word: a lone last word reads as cut off.
    if (mesh.lines.size() > 1) {
      const text::TextLine& last = mesh.lines.back();
      const std::u32string printed = text::DecodeUtf8(label->Text());
      std::u32string words = printed.substr(last.first_char, last.end_char - last.first_char);
      while (!words.empty() && words.back() == U' ') words.pop_back();
      EXPECT_NE(words.find(U' '), std::u32string::npos) << "a lone last word: " << label->Text();
    }
    // Nor past the sides of the plate it lies on, which lean with its height.
    for (SceneObject* o = label->GameObject()->Parent(); o && o != root->Parent();
         o = o->Parent()) {
      const UiPlate* plate = o->GetComponent<UiPlate>();
      if (!plate) continue;
      const ui::Rect face = o->GetComponent<UiRect>()->WorldRect();
      const float y = (box.y0 + box.y1) / 2;
      const float shift = ((face.y0 + face.y1) / 2 - y) * std::tan(plate->lean * 3.14159265f / 180);
      float x0 = (box.x0 + box.x1 - mesh.size.x) / 2;
      if (label->align == text::HAlign::Left) x0 = box.x0;
      if (label->align == text::HAlign::Right) x0 = box.x1 - mesh.size.x;
      EXPECT_GE(x0, face.x0 + shift - 1) << label->Text() << " on " << o->Name();
      EXPECT_LE(x0 + mesh.size.x, face.x1 + shift + 1) << label->Text() << " on " << o->Name();
      break;
    }
    ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/pad_wording_" + picture + ".png");
  }
};

TEST_F(PadWordingsFitTest, EveryPressAWordingFitsTheBoxOfTheTemplateThatShowsIt) {
  const struct {
    const char* templ;
    const char* label;  // found under the template's root, by name
    const char* key;
  } shown[] = {
      {"rewards/View-BoxReward", "Hint", "labelBoxOpenerHint"},
      {"rewards/View-Rulet", "Hint", "labelTapToClose"},
      {"events/underground/Screen-EventUndergroundReward", "Hint", "labelUCOpenCards"},
      {"events/underground/Element-UndergroundPrizeCard", "Tap", "labelUCOpenCard"},
      {"events/underground/Element-UndergroundResultsCard", "Tap", "labelUCOpenCard"},
      {"events/underground/View-UndergroundResults", "Hint", "labelUCResultsCards"},
      {"mail/Element-SocialWidget", "Body", "mailOfflineWidgetShopBody"},
      {"mail/Element-SocialWidget", "Body", "mailOfflineWidgetDealerBody"},
      {"upgrades/tutorial_popup", "InfoLabel", "labelUpgTutor10"},
      {"upgrades/Screen-UpgradeCategories", "TutorialPopup/InfoLabel", "labelUpgTutor8"},
  };
  for (const auto& s : shown) {
    ASSERT_TRUE(HasPadWording(s.key)) << s.key;
    Ptr<Template> t = Resources::LoadTemplate(s.templ);
    ASSERT_NE(t, nullptr) << s.templ;
    Ptr<SceneObject> root = t->Instantiate(Ui().Canvas()->GameObject());
    root->SetActive(true);
    SceneObject* label = root->Find(s.label);
    if (!label) label = root->FindDeep(s.label);
    ASSERT_NE(label, nullptr) << s.templ << " " << s.label;
    for (SceneObject* o = label; o && o != root.get(); o = o->Parent()) o->SetActive(true);
    // A screen fades in from nothing: shown whole here.
    for (CanvasGroup* group : root->GetComponentsInChildren<CanvasGroup>(true)) group->SetAlpha(1);
    ASSERT_NE(label->GetComponent<UiText>(), nullptr);
    std::string picture = std::string(s.key) + "_" + root->Name();
    for (char& c : picture)
      if (c == '/' || c == '(' || c == ')') c = '_';
    ExpectFits(root.get(), label->GetComponent<UiText>(), s.key, picture);
    Destroy(root.get());
    Frames(1);
  }
}

TEST_F(PadWordingsFitTest, EveryTutorialStagesPressAWordingFitsItsMessagePopup) {
  int seen = 0;
  const std::filesystem::path folder =
      testing_support::SourceDir() + "/assets/" + TutorialStagesSettings::Folder;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with("-Settings.yaml")) continue;
    const std::string type = file.substr(0, file.size() - std::string("-Settings.yaml").size());
    Ptr<TutorialStagesSettings> settings =
        GameplaySettingsLoader::LoadTutorialStageSettings<TutorialStagesSettings>(type, "");
    ASSERT_NE(settings, nullptr) << type;
    for (const TutorialStage& stage : settings->stages) {
      if (!stage.HasMessage() || !HasPadWording(stage.MessageLocalizationKey())) continue;
      Ptr<Template> t = Resources::LoadTemplate("ui/tutorial/tutorial_view");
      ASSERT_NE(t, nullptr);
      Ptr<SceneObject> root = t->Instantiate(Ui().Canvas()->GameObject());
      auto* popup = root->GetComponentInChildren<TutorialMessagePopup>(true);
      ASSERT_NE(popup, nullptr);
      for (SceneObject* o = popup->GameObject(); o && o != root.get(); o = o->Parent())
        o->SetActive(true);
      popup->Init(stage.HeaderLocalizationKey().empty() ? std::string()
                                                        : Localize(stage.HeaderLocalizationKey()),
                  stage);
      if (stage.ContinueButtonAvailable())
        popup->ShowContinueButton();
      else
        popup->HideContinueButton();
      ASSERT_NE(popup->label.get(), nullptr);
      ExpectFits(root.get(), popup->label.get(), stage.MessageLocalizationKey(),
                 stage.MessageLocalizationKey() + "_" + type);
      ++seen;
      Destroy(root.get());
      Frames(1);
    }
  }
  EXPECT_GE(seen, 14) << "the tutorials' pad wordings";
}

}  // namespace
