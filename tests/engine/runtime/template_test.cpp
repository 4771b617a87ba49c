/*
 * Writes small YAML assets into a temporary folder, loads them through Resources and checks the
 * objects they build, the errors they raise and how the cache treats files that change on disk.
 * The fixture points the shared resource root at that folder and later restores the old one, so
 * SetUp and TearDown must stay a pair. Loads are cached, so a test that rewrites a file has to
 * clear or unload before it can expect the new content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/component.h"
#include "engine/runtime/resource_unloading.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/template.h"

namespace {

class Label : public Component {
  REFLECTED;

 public:
  std::string text;
  int size = 12;
};
REFLECT(Label, Component, FIELD(text), FIELD(size));

class Panel : public Component {
  REFLECTED;

 public:
  Ref<Label> title;
  Ref<SceneObject> footer;
};
// title is declared REQUIRED and footer a plain FIELD; a template that leaves title out fails with
// a DataError.
REFLECT(Panel, Component, REQUIRED(title), FIELD(footer));

class UnloadTestGrip : public Object {
  REFLECTED;

 public:
  int value = 0;
};
REFLECT(UnloadTestGrip, Object, FIELD(value));

class TemplateTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("strevo-templates-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "ui");
    Write("ui/title.yaml", "components:\n  Label: {size: 30}\n");
    Write("ui/screen.yaml",
          "components:\n"
          "  Panel: {title: Title, footer: Footer}\n"
          "children:\n"
          "  - {name: Title, use: ui/title, text: Hello}\n"
          "  - name: Footer\n"
          "    children:\n"
          "      - {name: Button, active: false}\n");
    // Must be read before SetRoot replaces it, or TearDown would have nothing to go back to.
    previousRoot_ = Resources::Root();
    Resources::SetRoot(dir);
    // Drops what was cached under the old root, so a name used here is read from this folder.
    Resources::ClearCache();
  }
  void TearDown() override {
    // The folder goes next: later tests read the assets from where they were before.
    Resources::SetRoot(previousRoot_);
    Resources::ClearCache();
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(dir / path) << text;
  }
  std::filesystem::path dir;
  std::filesystem::path previousRoot_;
  Runtime runtime;
};

TEST_F(TemplateTest, UseOverridesAndReferences) {
  // The Title child takes size 30 from ui/title, over the class default of 12, and the bare key
  // "text: Hello" beside "use" then sets the text of the Label that ui/title brought in.
  auto t = Resources::LoadTemplate("ui/screen");
  ASSERT_TRUE(t);
  auto screen = t->Instantiate(nullptr, true);
  auto* panel = screen->GetComponent<Panel>();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->title);
  EXPECT_EQ(panel->title->text, "Hello");
  EXPECT_EQ(panel->title->size, 30);  // from the used template
  // Compares pointers: the name Footer in the YAML has to resolve to the child of this very
  // instance.
  EXPECT_EQ(panel->footer.get(), screen->Find("Footer"));
  EXPECT_FALSE(screen->Find("Footer/Button")->ActiveSelf());
}

TEST_F(TemplateTest, FaultsNameFileLineAndKey) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"components:\n  Nope: {}\n", "bad.yaml:2: unknown class 'Nope'"},
      {"components:\n  Label: {colour: red}\n", "bad.yaml:2: 'Label' has no field 'colour'"},
      {"components:\n  Label: {}\nwidth: 3\n", "bad.yaml:3: no component"},
      {"components:\n  Label: {size: big}\n", "bad.yaml:2: expected a whole number"},
      {"children:\n  - {use: ui/missing}\n", "bad.yaml:2: unknown template 'ui/missing'"},
  };
  for (const Case& c : cases) {
    Write("bad.yaml", c.text);
    // The cases share one file name, so without this the second case could get the first one's
    // cached result.
    Resources::ClearCache();
    try {
      // Load and instantiate sit in the same try, so a fault may surface at either step.
      Resources::LoadTemplate("bad")->Instantiate(nullptr, true);
      ADD_FAILURE() << c.text;
    } catch (const DataError& e) {
      // A substring match: the message may have more text around the file, line and key.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The memory cleaner's unload forgets the assets that nothing else holds, so that they are read
// anew, and keeps the templates and the assets in use.
TEST_F(TemplateTest, UnloadingUnusedForgetsOnlyAssetsNobodyHolds) {
  Write("ui/badge.yaml", "components:\n  Label: {size: 8}\n");
  Write("ui/grip.yaml", "type: UnloadTestGrip\nvalue: 1\n");
  Write("ui/held.yaml", "type: UnloadTestGrip\nvalue: 2\n");
  auto sizeOf = [] {
    return Resources::LoadTemplate("ui/badge")->Instantiate()->GetComponent<Label>()->size;
  };
  EXPECT_EQ(sizeOf(), 8);
  // The pointer is a temporary that dies with this statement, so nothing in the test holds grip
  // when UnloadUnused runs, unlike held below.
  EXPECT_EQ(Resources::Load<UnloadTestGrip>("ui/grip")->value, 1);
  Ptr<UnloadTestGrip> held = Resources::Load<UnloadTestGrip>("ui/held");
  Write("ui/badge.yaml", "components:\n  Label: {size: 9}\n");
  Write("ui/grip.yaml", "type: UnloadTestGrip\nvalue: 3\n");
  Write("ui/held.yaml", "type: UnloadTestGrip\nvalue: 4\n");
  Resources::UnloadUnused();
  // Still 8 although the file now says 9: templates survive the unload.
  EXPECT_EQ(sizeOf(), 8);
  EXPECT_EQ(Resources::Load<UnloadTestGrip>("ui/grip")->value, 3);
  // The same object as before, so the 4 now on disk was not read.
  EXPECT_EQ(Resources::Load<UnloadTestGrip>("ui/held"), held);
  Resources::ClearCache();  // a language change forgets everything
  EXPECT_EQ(sizeOf(), 9);
}

TEST_F(TemplateTest, RequiredReferenceMustBeSet) {
  Write("bad.yaml", "components:\n  Panel: {}\n");
  EXPECT_THROW(Resources::LoadTemplate("bad")->Instantiate(nullptr, true), DataError);
}

TEST_F(TemplateTest, UnsafePathsAreRefused) {
  for (const char* p : {"/etc/passwd", "../x", "ui/../../x", "a//b", ""}) {
    // A path is refused if it is absolute, has an empty step or climbs with "..", even after a
    // normal first step as in ui/../../x. LoadText reports the refusal with a false result, not an
    // exception.
    EXPECT_FALSE(Resources::IsSafePath(p)) << p;
    EXPECT_FALSE(Resources::LoadText(p)) << p;
  }
  EXPECT_TRUE(Resources::IsSafePath("ui/title.yaml"));
}

}  // namespace
