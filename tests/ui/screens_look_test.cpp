// Pictures of the UI root's parts drawn by the software rasteriser: a screen under the top
// bar with a ticker, a confirmation, and the loading tips. Besides the files, a few pixels
// are checked: the alert's scrim darkens the screen and its go button is lime, and every
// popup's top line runs along its plate's top edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "lobby/top_panel.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/tooltips.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/ticker.h"

namespace {

class ShowroomScreen : public ScreenController {
  REFLECTED;
};
REFLECT(ShowroomScreen, ScreenController);

class ScreensLookTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-Showroom.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: backdrop}\n"
          "  ShowroomScreen: {}\n"
          "children:\n"
          "  - name: Title\n"
          "    use: ui/kit/title\n"
          "    pos: [56, 128]\n"
          "    children:\n"
          "      - {name: Label, text: Showroom}\n"
          "  - name: Button-Race\n"
          "    use: ui/kit/button\n"
          "    style: button_go\n"
          "    anchor: bottom_right\n"
          "    pos: [-72, -64]\n"
          "    text: Race\n");
  }
  void Save(const ui::Image& img, const std::string& name) {
    ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_" + name + ".png");
  }
  glm::vec4 Pixel(const ui::Image& img, glm::vec2 at) {
    return ui::Unpack(img.At(static_cast<int>(at.x), static_cast<int>(at.y)));
  }
};

// The game's popups drawn with their rectangles and plates alone: the templates of every
// folder, not only the UI root's.
class PopupTopLinesTest : public ScreensLookTest {
 protected:
  void SetUp() override {
    ScreensLookTest::SetUp();
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(ui::testing::SourceDir() + "/assets")) {
      if (entry.is_directory() && !fs::exists(root_ / entry.path().filename()))
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    }
  }

  struct Fault : ParseContext {
    void Error(const DataNode& at, std::string message) override {
      ADD_FAILURE() << at.Where() << ": " << message;
    }
  };

  // Builds a template's tree with only its rectangles and plates, so that no screen's class
  // starts up, and opens the way to its `nth` top line (counted from 0 down the tree). The
  // count goes on past the lines of the tree built.
  Ptr<SceneObject> BuildPlates(const Template::Node& node, int nth, int& seen, bool& open) {
    auto object = New<SceneObject>(node.name.empty() ? std::string("Object") : node.name);
    object->SetActive(node.active);
    Fault ctx;
    for (const Template::ComponentSpec& spec : node.components) {
      if (!spec.type->IsA(UiRect::StaticType()) && !spec.type->IsA(UiPlate::StaticType())) continue;
      Ptr<Component> c = Cast<Component>(spec.type->Create());
      for (const Template::Assignment& a : spec.assignments) {
        if (a.property) {
          a.property->set(*c, Value(a.value.scalar));
        } else if (a.field->kind == FieldInfo::Kind::Value) {
          a.field->parse(*c, a.value, ctx);
        }
      }
      object->AttachComponent(c);
    }
    open = node.name == "TopLine" && seen++ == nth;
    bool holds_line = false;
    std::vector<SceneObject*> aside;
    for (const Template::Node& child : node.children) {
      bool below = false;
      const int before = seen;
      Ptr<SceneObject> o = BuildPlates(child, nth, seen, below);
      o->SetParent(object.get(), false);
      if (below) o->SetActive(true);
      if (!below) aside.push_back(o.get());
      holds_line = holds_line || (below && child.name == "TopLine" && before == nth);
      open = open || below;
    }
    // Only the line's own plate is drawn whole: what lies beside the plates on its way is
    // left out, as the screen's own classes would place it.
    if (open && !holds_line) {
      for (SceneObject* o : aside) o->SetActive(false);
    }
    return object;
  }

  // The paths, without ".yaml", of the templates under the assets whose text `wanted` takes,
  // in order.
  static std::vector<std::string> TemplatePaths(
      const std::function<bool(const std::string&)>& wanted) {
    namespace fs = std::filesystem;
    const fs::path assets = ui::testing::SourceDir() + "/assets";
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
      if (entry.path().extension() != ".yaml") continue;
      if (!wanted(ui::testing::ReadFile(entry.path()))) continue;
      const std::string rel = fs::relative(entry.path(), assets).generic_string();
      paths.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // Builds each template whole on the canvas, laid out, hands it to `look` and takes it away.
  void ForEachWholePopup(const std::vector<std::string>& paths,
                         const std::function<void(SceneObject*)>& look) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      int seen = 0;
      bool open = false;
      Ptr<SceneObject> popup =
          BuildPlates(Resources::LoadTemplate(path)->RootNode(), -1, seen, open);
      popup->SetActive(true);
      popup->SetParent(Ui().Canvas()->GameObject(), false);
      Ui().Canvas()->Rebuild();
      look(popup.get());
      Destroy(popup.get());
      Frame();
    }
  }
};

// Every popup's top line lies on its plate: on a leaning popup it starts inside the leaning
// top-left corner, not out in the scrim, and reaches on to the top-right one.
TEST_F(PopupTopLinesTest, RunAlongTheirPlatesTopEdge) {
  std::vector<std::string> popups = TemplatePaths(
      [](const std::string& text) { return text.find("name: TopLine") != std::string::npos; });
  std::erase(popups, "race/View-WinRaceScreen");
  ASSERT_GT(popups.size(), 40u);
  int leaning = 0;
  for (const std::string& path : popups) {
    SCOPED_TRACE(path);
    const Template::Node& root = Resources::LoadTemplate(path)->RootNode();
    int count = 1;
    for (int nth = 0; nth < count; ++nth) {
      int seen = 0;
      bool open = false;
      Ptr<SceneObject> popup = BuildPlates(root, nth, seen, open);
      count = seen;
      ASSERT_TRUE(open);
      popup->SetActive(true);
      popup->SetParent(Ui().Canvas()->GameObject(), false);
      SceneObject* line = nullptr;
      std::function<void(SceneObject*)> find = [&](SceneObject* o) {
        if (o->Name() == "TopLine" && o->ActiveInHierarchy()) line = o;
        for (const auto& c : o->Children()) find(c.get());
      };
      find(popup.get());
      ASSERT_NE(line, nullptr);
      const ui::Image img = Render();
      const float scale = Ui().Canvas()->Scale();
      SceneObject* panel = line->Parent();
      UiPlate* plate = panel->GetComponent<UiPlate>();
      ASSERT_NE(plate, nullptr) << line->Path() << " lies on no plate";
      const ui::Rect r = panel->GetComponent<UiRect>()->WorldRect();
      // A phone's upright layout does not fit a landscape screen.
      if (r.y0 < 0) {
        Destroy(popup.get());
        continue;
      }
      const float y = r.y0 + 3;
      // The plate leans about its middle: its sides lie this far right of its rectangle's.
      const float shift = std::tan(plate->lean * 3.14159265f / 180) * (r.Height() / 2 - 3);
      leaning += plate->lean != 0;
      const glm::vec4 colour = Pixel(img, glm::vec2(r.Center().x + shift, y) * scale);
      auto on_line = [&](float x) {
        const glm::vec4 d = glm::abs(Pixel(img, glm::vec2(x, y) * scale) - colour);
        return std::max({d.x, d.y, d.z}) < 0.08f;
      };
      const bool held = !on_line(r.x0 + shift - 6) && on_line(r.x0 + shift + 24) &&
                        on_line(r.x1 + shift - 24) && !on_line(r.x1 + shift + 6);
      EXPECT_FALSE(on_line(r.x0 + shift - 6)) << line->Path() << " starts left of its plate";
      EXPECT_TRUE(on_line(r.x0 + shift + 24)) << line->Path() << " starts far inside its plate";
      EXPECT_TRUE(on_line(r.x1 + shift - 24)) << line->Path() << " stops short of the corner";
      EXPECT_FALSE(on_line(r.x1 + shift + 6)) << line->Path() << " runs on past its plate";
      if (!held) {
        std::string name = path;
        std::replace(name.begin(), name.end(), '/', '_');
        Save(img, "top_line_" + name + "_" + std::to_string(nth));
      }
      Destroy(popup.get());
      Frame();
    }
  }
  EXPECT_GT(leaning, 30);
}

// A popup's title stands on its plate, above the message and under the top line: out in the
// scrim above the plate it read as a caption of the screen behind.
TEST_F(PopupTopLinesTest, TitlesStandOnTheirPlates) {
  int titled = 0;
  const std::vector<std::string> popups = TemplatePaths([](const std::string& text) {
    return text.find("name: TopLine") != std::string::npos ||
           text.find("use: ui/kit/dialog") != std::string::npos;
  });
  ForEachWholePopup(popups, [&](SceneObject* popup) {
    // The plates that carry a top line, each with its own title.
    std::function<void(SceneObject*)> check = [&](SceneObject* o) {
      SceneObject* title = o->Find("Title");
      if (o->Find("TopLine") && title && title->Parent() == o && title->GetComponent<UiRect>()) {
        ++titled;
        const ui::Rect plate = o->GetComponent<UiRect>()->WorldRect();
        const ui::Rect r = title->GetComponent<UiRect>()->WorldRect();
        EXPECT_GE(r.y0, plate.y0) << title->Path() << " stands above its plate";
        EXPECT_LE(r.y1, plate.y1) << title->Path() << " stands below its plate";
        if (SceneObject* message = o->Find("Message");
            message && message->Parent() == o && message->ActiveSelf())
          EXPECT_LE(r.y1, message->GetComponent<UiRect>()->WorldRect().y0)
              << title->Path() << " lies over the message";
      }
      for (const auto& c : o->Children()) check(c.get());
    };
    check(popup);
  });
  EXPECT_GT(titled, 5);
}

// A popup's leaning plate keeps the look's side margin of 48 with its overhang counted: a plate
// nearly as wide as the window leant its bottom-left corner off the left edge and its top-right
// one off the right.
TEST_F(PopupTopLinesTest, LeaningPlatesStayInsideTheWindow) {
  int leaning = 0;
  const std::vector<std::string> popups = TemplatePaths([](const std::string& text) {
    return text.find("Screen") != std::string::npos && text.find("lean: 12") != std::string::npos;
  });
  ForEachWholePopup(popups, [&](SceneObject* popup) {
    const ui::Rect window = Ui().Canvas()->GameObject()->GetComponent<UiRect>()->WorldRect();
    // Popups: a plate over the scrim that dims the screen behind.
    const UiPlate* scrim = popup->GetComponent<UiPlate>();
    if (!scrim || !scrim->fill.starts_with("ink@")) return;
    // The popup's own plates: its root's children that lean.
    for (const auto& child : popup->Children()) {
      const UiPlate* plate = child->GetComponent<UiPlate>();
      const UiRect* rect = child->GetComponent<UiRect>();
      if (!plate || !rect || plate->lean == 0 || !child->ActiveSelf()) continue;
      const ui::Rect r = rect->WorldRect();
      if (r.y0 < 0 || r.Width() >= window.Width()) continue;  // a phone's layout, a backdrop
      ++leaning;
      const float overhang = std::tan(plate->lean * 3.14159265f / 180) * r.Height() / 2;
      // Within a unit: the look rounds its figures.
      EXPECT_GE(r.x0 - overhang, window.x0 + 47) << child->Path() << " leans off the left edge";
      EXPECT_LE(r.x1 + overhang, window.x1 - 47) << child->Path() << " leans off the right edge";
    }
  });
  EXPECT_GT(leaning, 20);
}

TEST_F(ScreensLookTest, ScreenTopBarTickerAlertAndTips) {
  ShowroomScreen* s = Ui().Open<ShowroomScreen>();
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  Ui().GetTopPanel()->SetWallet(248500, 1320);
  Ui().GetTicker()->Show(TickerConfigBuilder()
                             .AddIcon("trophy")
                             .AddHeader("Achievement")
                             .AddMessage("Ten perfect shifts in a row")
                             .AddCounter(3)
                             .Config());
  TooltipSubcontroller::ShowTooltip(s->GameObject()->Find("Button-Race")->GetComponent<UiRect>(),
                                    TooltipSubcontroller::TooltipSide::TopLeft,
                                    "Start the race when both cars are lined up.", -1, {}, -1, 400);
  ASSERT_TRUE(Until([&] { return Ui().GetTicker()->GetState() == Ticker::State::OpenIdle; }));
  ui::Image screen = Render();
  Save(screen, "screen_top_panel_ticker");
  glm::vec2 race = CentreOf(s->GameObject()->Find("Button-Race"));

  Ui().GetTicker()->CloseImmidiate();
  Ui().GetAlert()->Confirm("labelSessionTakenOver", "buttonOk", {}, "buttonCancel", {});
  ASSERT_TRUE(Until([&] { return !Ui().GetAlert()->Fading(); }));
  ui::Image alert = Render();
  Save(alert, "alert");
  glm::vec2 ok = CentreOf(Ui().GetAlert()->GameObject()->Find("Background/Buttons/Button-OK"));
  glm::vec4 go = Pixel(alert, ok + glm::vec2(-60, 0));
  EXPECT_GT(go.y, 0.8f);
  EXPECT_LT(go.z, 0.5f);
  // The race button under the scrim is much darker than it was.
  EXPECT_LT(Pixel(alert, race).y, Pixel(screen, race).y * 0.5f);
  // Its ice top line runs along the leaning top edge: inside both top corners, not out in the
  // scrim on the left.
  SceneObject* background = Ui().GetAlert()->GameObject()->Find("Background");
  ASSERT_NE(background, nullptr);
  const ui::Rect r = background->GetComponent<UiRect>()->WorldRect();
  const float scale = Ui().Canvas()->Scale();
  const float shift =
      std::tan(background->GetComponent<UiPlate>()->lean * 3.14159265f / 180) * r.Height() / 2;
  auto ice = [&](float x) {
    const glm::vec4 c = Pixel(alert, glm::vec2(x, r.y0 + 3) * scale);
    return c.z > 0.8f && c.y > 0.7f && c.x < 0.5f;
  };
  EXPECT_FALSE(ice(r.x0 + shift - 12)) << "the line starts left of the alert";
  EXPECT_TRUE(ice(r.x0 + shift + 24));
  EXPECT_TRUE(ice(r.x1 + shift - 24)) << "the line stops short of the top-right corner";
  Ui().GetAlert()->CloseImmediate();

  Ui().GetLoading()->ShowLoadingTips();
  Frames(30);
  Save(Render(), "loading_tips");
}

// The loading tip's picture draws the shift window as the race's tachometer draws it, in the
// perfect grade's green that the tip's words name, not in the lime of the go button.
TEST_F(ScreensLookTest, TheShiftTipsWindowIsTheTachometersGreen) {
  Ui().GetLoading()->ShowLoadingTips();
  Frames(30);
  SceneObject* tips = Ui().GetLoading()->CustomScreen();
  ASSERT_NE(tips, nullptr);
  SceneObject* picture = tips->Find("Picture");
  ASSERT_NE(picture, nullptr);
  const ui::Image img = Render();
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect r = picture->GetComponent<UiRect>()->WorldRect();
  int green = 0, lime = 0;
  for (int y = static_cast<int>(r.y0 * scale); y < static_cast<int>(r.y1 * scale); ++y)
    for (int x = static_cast<int>(r.x0 * scale); x < static_cast<int>(r.x1 * scale); ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const glm::vec4 c = ui::Unpack(img.At(x, y));
      if (c.y > 0.85f && c.x < 0.2f && c.z < 0.2f) ++green;
      if (c.y > 0.85f && c.x > 0.7f && c.z < 0.4f) ++lime;
    }
  EXPECT_GT(green, 200) << "no green window";
  EXPECT_EQ(lime, 0) << "lime pixels in the picture";
}

}  // namespace
