/*
 * Runs the sprite checker over a small resource tree written to a temporary folder. The checker
 * first writes the list of templates to listFile, then reads that list back, loads each template
 * and logs a warning for each picture file that is not packed. The fixture makes the tree the
 * resource root and collects warnings and errors from the log, which the tests compare as text.
 * Activating the object runs both steps at once, so tests that want them separately keep it
 * inactive.
 */
#include "automation/sprite_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "ui/ui_test_fixture.h"

namespace {

namespace fs = std::filesystem;

class SpriteCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("strevo_sprites_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    Write("ui/sprites/Main/Packed.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
    // One object for each case: a packed sprite, a file outside sprites/ under an inactive parent,
    // a sprite with no file, a glyph name without a folder, and an empty picture.
    Write(
        "t/Screen-A.yaml",
        "children:\n"
        "  - {name: Packed, components: {UiRect: {}, UiPicture: {picture: sprites/Main/Packed}}}\n"
        "  - name: Box\n"
        "    active: false\n"
        "    children:\n"
        "      - {name: Loose, components: {UiRect: {}, UiPicture: {picture: cars/Thumb}}}\n"
        "  - {name: Missing, components: {UiRect: {}, UiPicture: {picture: "
        "sprites/Main/Missing}}}\n"
        "  - {name: Glyph, components: {UiRect: {}, UiPicture: {picture: trophy}}}\n"
        "  - {name: Empty, components: {UiRect: {}, UiPicture: {}}}\n");
    Write("a/b/c/Element-Deep.yaml",
          "components:\n  UiRect: {}\n  UiPicture: {picture: sprites/Main/Packed}\n");
    Write("Settings-Table.yaml", "type: SomeSettings\nvalue: 1\n");
    Write("Data.yaml", "- 1\n- 2\n");
    previous_ = Resources::Root();
    Resources::SetRoot(root_);
    // Without this, resources cached from the previous root could be served in place of the files
    // written here.
    Resources::ClearCache();
    // Each line is kept as "W " or "E " plus the text after the first ": ", so expectations need
    // not name the caller.
    observer_ = LogSink::AddObserver([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning || level == LogLevel::Error)
        // The text after the caller's name.
        lines_.emplace_back(std::string(level == LogLevel::Error ? "E " : "W ") +
                            std::string(line.substr(line.find(": ") + 2)));
    });
  }
  void TearDown() override {
    // The observer holds a pointer to this fixture, so it has to go before the fixture does.
    LogSink::RemoveObserver(observer_);
    Resources::SetRoot(previous_);
    Resources::ClearCache();
    fs::remove_all(root_);
  }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  std::vector<std::string> Matching(const std::string& part) const {
    std::vector<std::string> found;
    for (const std::string& l : lines_)
      if (l.find(part) != std::string::npos) found.push_back(l);
    return found;
  }
  Runtime runtime_;
  fs::path root_, previous_;
  int observer_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(SpriteCheckerTest, ListsEveryTemplateDepthFirstWithItsFolderAndWithoutTheExtension) {
  EXPECT_EQ(SpriteChecker::GetFilesFromDir(""),
            (std::vector<std::string>{"a/b/c/Element-Deep.yaml", "t/Screen-A.yaml"}))
      << "settings assets and data tables are no templates";
  auto checker = SceneObject::Create("Checker");
  // The object is made inactive before the component is added; otherwise the checker would start
  // before listFile is set.
  checker->SetActive(false);
  SpriteChecker* c = checker->AddComponent<SpriteChecker>().get();
  c->listFile = (root_ / "list.txt").string();
  c->SaveUIPrefabsPathes();
  std::ifstream in(root_ / "list.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "a/b/c/Element-Deep\nt/Screen-A\n");
}

TEST_F(SpriteCheckerTest, WarnsOfEachPictureFileOutsideTheAtlasesAndOfATemplateNotFound) {
  // A sprite passes when its file exists under sprites/Main: a missing file, another sprites
  // folder and a path outside sprites/ are each refused.
  EXPECT_TRUE(SpriteChecker::CheckSpriteIsPacked("sprites/Main/Packed"));
  EXPECT_FALSE(SpriteChecker::CheckSpriteIsPacked("sprites/Main/Missing"));
  EXPECT_FALSE(SpriteChecker::CheckSpriteIsPacked("sprites/NoAtlas/Packed"));
  EXPECT_FALSE(SpriteChecker::CheckSpriteIsPacked("cars/Thumb"));
  auto checker = SceneObject::Create("Checker");
  checker->SetActive(false);
  SpriteChecker* c = checker->AddComponent<SpriteChecker>().get();
  c->listFile = (root_ / "list.txt").string();
  c->SaveUIPrefabsPathes();
  // Opened for appending, because a plain open would empty the list that was just saved.
  std::ofstream(root_ / "list.txt", std::ios::app) << "gone/Nothing\n";
  c->CheckSpritesAreInAtlases();
  EXPECT_EQ(Matching("is not packed"),
            (std::vector<std::string>{
                "W Sprite \"cars/Thumb\" is not packed: Screen-A/Box/Loose",
                "W Sprite \"sprites/Main/Missing\" is not packed: Screen-A/Missing",
            }))
      << "an inactive object counts; a glyph, an empty picture and a packed sprite do not";
  EXPECT_EQ(Matching("not found"), (std::vector<std::string>{"E Prefab not found: gone/Nothing"}));
}

TEST_F(SpriteCheckerTest, EnablingItListsAndChecksAndAMissingListFails) {
  auto checker = SceneObject::Create("Checker");
  checker->SetActive(false);
  SpriteChecker* c = checker->AddComponent<SpriteChecker>().get();
  c->listFile = (root_ / "list.txt").string();
  checker->SetActive(true);
  EXPECT_TRUE(fs::exists(root_ / "list.txt"));
  EXPECT_EQ(Matching("is not packed").size(), 2u);
  // Called directly, the check does not write the list first, so a path that does not exist throws
  // instead of passing as an empty list.
  c->listFile = (root_ / "no/such/list.txt").string();
  EXPECT_THROW(c->CheckSpritesAreInAtlases(), std::runtime_error);
}

}  // namespace
