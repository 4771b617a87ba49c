// Every template under assets/ loads and builds: an unknown class, field, path, style, picture
// or text key, a button whose method no component has, or a required reference left unset
// fails here with the file, the line and the key, so a new screen's mistake shows at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/clip_player.h"
#include "engine/runtime/component.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "support/game_assets_world.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"

namespace {

using testing_support::SourceDir;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Text keys are written in fields of these names (and in the localizer's entries).
bool IsTextKeyField(std::string_view field) {
  return field.ends_with("LocKey") || field.ends_with("LocalizationKey") ||
         field.ends_with("LocalizeId") || field == "titleKey";
}

class TemplateChecker {
 public:
  explicit TemplateChecker(UiResources& ui) : ui_(ui) {}

  // Faults of one compiled template, each "file:line: message".
  void CheckTree(const Template::Node& node, std::vector<const Template::Node*>& ancestors) {
    ancestors.push_back(&node);
    for (const auto& spec : node.components) {
      for (const auto& a : spec.assignments) {
        if (!a.field) continue;
        CheckValue(*spec.type, a.field->name, a.value, ancestors);
      }
    }
    for (const auto& child : node.children) CheckTree(child, ancestors);
    ancestors.pop_back();
  }

  // Checks one template's names, then builds it under `holder` (an inactive object: the check
  // needs the tree and its references, not the components' start-up). Building reports its
  // faults as log lines: unresolved paths and unset required references.
  void Check(const Template& t, SceneObject& holder) {
    std::vector<const Template::Node*> ancestors;
    CheckTree(t.RootNode(), ancestors);
    const int observer = LogSink::AddObserver([this](LogLevel level, std::string_view line) {
      const bool unset = level == LogLevel::Warning && line.find("must be set") != line.npos;
      if ((level == LogLevel::Error || unset) && line.find(".yaml:") != line.npos) {
        faults.insert(std::string(line));
      }
    });
    try {
      Ptr<SceneObject> built = t.Instantiate(&holder);
      if (built) CheckDrawn(t.RootNode(), *built);
      Destroy(built.get());
    } catch (const std::exception& e) {
      faults.insert(t.Path() + ".yaml: building it failed: " + e.what());
    }
    LogSink::RemoveObserver(observer);
  }

  std::set<std::string> faults;

  // Every animation, tween, effect and highlight moves, fades or lights something the player
  // sees: each object it names (or, naming none, its own object) must draw, itself or through
  // an object below it.
  void CheckDrawn(const Template::Node& node, SceneObject& object) {
    std::map<const TypeInfo*, size_t> seen;
    for (const auto& spec : node.components) {
      const size_t nth = seen[spec.type]++;
      Component* c = NthComponent(object, *spec.type, nth);
      if (auto* planimator = dynamic_cast<Planimator*>(c)) CheckClips(spec, *planimator, object);
      if (!c || !IsAnimation(*spec.type)) continue;
      bool named = false;
      for (const TypeInfo* t = spec.type; t; t = t->Base()) {
        for (const FieldInfo& f : t->Fields()) {
          for (const auto& [target, where] : Targets(spec, f, *c, object)) {
            named = true;
            if (!Draws(*target))
              Fault(where, "'" + std::string(spec.type->Name()) + "." + std::string(f.name) +
                               "' targets '" + PathBelow(object, *target) +
                               "', which draws nothing");
          }
        }
      }
      if (!named && ActsOnItsObject(*spec.type) && !Draws(object))
        Fault(spec.where, "'" + std::string(spec.type->Name()) +
                              "' animates its own object, which draws nothing");
    }
    const auto& children = object.Children();
    for (size_t i = 0; i < node.children.size(); ++i) {
      SceneObject* child =
          i < children.size() && children[i] && children[i]->Name() == node.children[i].name
              ? children[i].get()
              : object.Find(node.children[i].name);
      if (child) CheckDrawn(node.children[i], *child);
    }
  }

 private:
  // Every track of every clip a state plays changes something the canvas draws: its path
  // leads to an object, its component is there and has the member, and a canvas object is not
  // moved through its transform, which the canvas leaves out (a rectangle's own position, scale
  // and rotation are what it draws). A faded or moved container may be filled at run time, so
  // what it holds is not asked for here.
  void CheckClips(const Template::ComponentSpec& spec, const Planimator& planimator,
                  SceneObject& object) {
    const DataNode* written = nullptr;
    for (const auto& a : spec.assignments)
      if (a.field && a.field->name == "States") written = &a.value;
    for (size_t i = 0; i < planimator.States.size(); ++i) {
      const AnimationClip* clip = planimator.States[i].clip.get();
      if (!clip) continue;
      const DataNode& where = written && written->IsList() && i < written->items.size()
                                  ? written->items[i]
                                  : spec.where;
      for (const KeyframeClip::Track& track : clip->tracks) {
        const std::string name = "clip '" + clip->name + "' track '" +
                                 (track.path.empty() ? "." : track.path) + " " + track.component +
                                 "." + track.member + "'";
        if (const std::string fault = TrackFault(track, object); !fault.empty())
          Fault(where, name + " " + fault);
      }
    }
  }

  static std::string TrackFault(const KeyframeClip::Track& track, SceneObject& root) {
    SceneObject* target = track.path.empty() ? &root : root.Find(track.path);
    if (!target) return "leads to no object";
    if (track.component == "SceneObject")
      return track.member == "active" ? "" : "names a member objects do not have";
    if (track.component == "Transform") {
      const bool axis = track.member.size() > 2 && track.member[track.member.size() - 2] == '.';
      const std::string_view part =
          std::string_view(track.member).substr(0, axis ? track.member.size() - 2 : 0);
      if (part != "localPosition" && part != "localEuler" && part != "localScale")
        return "names a member transforms do not have";
      return target->GetComponent(UiRect::StaticType())
                 ? "moves the transform of a canvas object, which the canvas does not draw"
                 : "";
    }
    const TypeInfo* type = TypeInfo::Find(track.component);
    if (!type) return "names no known class";
    Component* component = target->GetComponent(*type);
    if (!component) return "names a component its object does not have";
    // "Pos.y" sets one axis of the vector member "Pos".
    std::string_view member = track.member;
    const size_t dot = member.rfind('.');
    if (dot != std::string_view::npos && dot + 2 == member.size()) {
      if (std::string_view("xyzw").find(member.back()) == std::string_view::npos)
        return "names an axis vectors do not have";
      member = member.substr(0, dot);
    }
    const FieldInfo* f = component->Type().FindField(member);
    const PropertyInfo* p = component->Type().FindProperty(member);
    if (!(f && f->set) && !(p && p->set)) return "names a member the component cannot set";
    return "";
  }

  // The kinds that change how something looks over time, or light it: they need a target that
  // draws. Camera effects and sounds work on no drawn object.
  static bool IsAnimation(const TypeInfo& type) {
    for (const char* base : {"QorAnimationAbstract", "TkTween", "IAnimation", "UiTextEffect"}) {
      const TypeInfo* b = TypeInfo::Find(base);
      if (b && type.IsA(*b)) return true;
    }
    const std::string_view name = type.Name();
    if (name.ends_with("Effect") || name.find("Sound") != name.npos) return false;
    for (const char* word : {"Anim", "Tween", "Highlight", "Fade", "Blink"})
      if (name.find(word) != name.npos) return true;
    return false;
  }

  // Tweens and the designed animations act on their own object when they name no other; the
  // other kinds are given their target by the code that plays them.
  static bool ActsOnItsObject(const TypeInfo& type) {
    for (const char* base : {"QorAnimationAbstract", "TkTween", "UiTextEffect"}) {
      const TypeInfo* b = TypeInfo::Find(base);
      if (b && type.IsA(*b)) return true;
    }
    return false;
  }

  static Component* NthComponent(SceneObject& object, const TypeInfo& type, size_t nth) {
    for (const Ptr<Component>& c : object.Components()) {
      if (c && &c->Type() == &type && nth-- == 0) return c.get();
    }
    return nullptr;
  }

  // The objects a field of an animation names, with where the template names them: a
  // reference to an object or to a visual component, or a list of paths from its object.
  std::vector<std::pair<SceneObject*, DataNode>> Targets(const Template::ComponentSpec& spec,
                                                         const FieldInfo& f, Component& c,
                                                         SceneObject& object) {
    std::vector<std::pair<SceneObject*, DataNode>> targets;
    const DataNode* written = nullptr;
    for (const auto& a : spec.assignments)
      if (a.field == &f) written = &a.value;
    if (f.kind != FieldInfo::Kind::Value && f.get_reference && f.referenced) {
      const TypeInfo& to = f.referenced();
      if (IsAnimation(to)) return targets;  // another animation, checked where it is
      Object* o = f.get_reference(c);
      SceneObject* target = dynamic_cast<SceneObject*>(o);
      if (auto* component = dynamic_cast<Component*>(o)) target = component->GameObject();
      if (target && target != &object)
        targets.emplace_back(target, written ? *written : spec.where);
      return targets;
    }
    if (!written || !written->IsList()) return targets;
    for (const DataNode& item : written->items) {
      if (!item.IsScalar() || item.scalar.empty()) return {};
      SceneObject* target = object.Find(item.scalar);
      if (!target) return {};  // not a list of paths
      targets.emplace_back(target, item);
    }
    return targets;
  }

  static bool Draws(const SceneObject& object) {
    static const TypeInfo* graphic = TypeInfo::Find("UiGraphic");
    static const TypeInfo* bare = TypeInfo::Find("TkWidget");
    static const TypeInfo* render = TypeInfo::Find("RenderComponent");
    for (const Ptr<Component>& c : object.Components()) {
      if (!c) continue;
      const TypeInfo& t = c->Type();
      if ((graphic && t.IsA(*graphic) && &t != bare) || (render && t.IsA(*render))) return true;
    }
    for (const Ptr<SceneObject>& child : object.Children())
      if (child && Draws(*child)) return true;
    return false;
  }

  static std::string PathBelow(const SceneObject& root, const SceneObject& target) {
    std::string path;
    for (const SceneObject* o = &target; o && o != &root; o = o->Parent())
      path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path.empty() ? "." : path;
  }

  void Fault(const DataNode& at, const std::string& message) {
    faults.insert(at.Where() + ": " + message);
  }

  void CheckValue(const TypeInfo& type, std::string_view field, const DataNode& v,
                  const std::vector<const Template::Node*>& ancestors) {
    const std::string key = std::string(type.Name()) + "." + std::string(field);
    if (type.IsA(UiStyled::StaticType()) && field == "style" && v.IsScalar() && !v.scalar.empty() &&
        !ui_.Theme().StyleState(v.scalar, "")) {
      Fault(v, "unknown style '" + v.scalar + "' in '" + key + "'");
    }
    const bool picture = (type.IsA(UiPicture::StaticType()) && field == "picture") ||
                         (type.IsA(UiStyled::StaticType()) && field == "icon");
    if (picture && v.IsScalar() && !v.scalar.empty() && !v.scalar.starts_with('@') &&
        !KnowsPicture(v.scalar)) {
      Fault(v, "unknown picture '" + v.scalar + "' in '" + key + "'");
    }
    const bool localizer = type.Name() == "UILocalizeExtended" && field == "entries";
    if (localizer || IsTextKeyField(field)) {
      std::vector<const DataNode*> keys;
      if (v.IsList()) {
        for (const DataNode& item : v.items) keys.push_back(&item);
      } else {
        keys.push_back(&v);
      }
      for (const DataNode* k : keys) {
        if (k->IsScalar() && !k->scalar.empty() && !Localization::Exists(k->scalar)) {
          Fault(*k, "unknown text key '" + k->scalar + "' in '" + key + "'");
        }
      }
    }
    if (type.IsA(UiButton::StaticType()) && field == "on_click" && v.IsScalar() &&
        !v.scalar.empty()) {
      // An element's button may call a component that the template using it adds: the
      // button is at fault only when no template that builds it has the method.
      auto& call = clicks_[v.Where()];
      call.resolved = call.resolved || HasMethod(ancestors, v.scalar);
      call.message = v.Where() + ": no component of this object or above it has the method '" +
                     v.scalar + "' that '" + key + "' names";
    }
  }

 public:
  // Reports the buttons whose method no template that builds them has.
  void FinishClicks() {
    for (const auto& [where, call] : clicks_) {
      if (!call.resolved) faults.insert(call.message);
    }
  }

 private:
  struct Click {
    bool resolved = false;
    std::string message;
  };
  std::map<std::string, Click> clicks_;

  // The theme's own icons and marks, the icon font's glyphs, then picture files, as the
  // atlas looks them up (without drawing them).
  bool KnowsPicture(const std::string& name) {
    if (auto it = known_.find(name); it != known_.end()) return it->second;
    bool known = false;
    if (const DataNode* icon = ui_.Theme().Root().Find("icon")) {
      for (const char* section : {"own", "marks"}) {
        const DataNode* names = icon->Find(section);
        if (names && names->Find(name)) known = true;
      }
      // Texts name the rating-point mark "gear".
      const DataNode* marks = icon->Find("marks");
      if (name == "gear" && marks && marks->Find("rank")) known = true;
    }
    if (!known) {
      text::FontFace* icons = ui_.Fonts().IconFace();
      known = icons && icons->GlyphByName(name) != 0;
    }
    if (!known) known = UiResources::ReadAssetPicture(name).has_value();
    known_[name] = known;
    return known;
  }

  static bool HasMethod(const std::vector<const Template::Node*>& ancestors,
                        const std::string& method) {
    for (const Template::Node* n : ancestors) {
      for (const auto& spec : n->components) {
        if (spec.type->FindMethod(method)) return true;
      }
    }
    return false;
  }

  UiResources& ui_;
  std::map<std::string, bool> known_;
};

// Templates are the YAML maps with a tree (components, children or a used template) and no
// `type`; the other YAML files are settings assets and data tables.
std::vector<std::string> TemplatePaths(const std::filesystem::path& root) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".yaml") continue;
    std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
    DataNode doc;
    try {
      doc = ParseYaml(ReadFile(entry.path()), rel);
    } catch (const DataError&) {
      paths.push_back(rel.substr(0, rel.size() - 5));  // loading it reports the fault
      continue;
    }
    if (!doc.IsMap() || doc.Find("type")) continue;
    if (doc.Find("components") || doc.Find("children") || doc.Find("use")) {
      paths.push_back(rel.substr(0, rel.size() - 5));
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class EveryTemplateTest : public testing_support::GameAssetsSceneTest {
 protected:
  void SetUp() override {
    GameAssetsSceneTest::SetUp();
    runtime.SetVirtualClock(true);
    ui_ = UiResources::FromAssets();
    ASSERT_TRUE(ui_);
    ui_->Pictures().SetFileReader(&UiResources::ReadAssetPicture);
    Localization::Reset();
    Localization::SetLanguage(Language::English);
  }
  void TearDown() override {
    Localization::Reset();
    ui_.reset();
    GameAssetsSceneTest::TearDown();
  }
  std::unique_ptr<UiResources> ui_;
};

TEST_F(EveryTemplateTest, LoadsAndBuildsWithoutAnUnknownNameOrAnUnsetReference) {
  const auto paths = TemplatePaths(SourceDir() + "/assets");
  ASSERT_GT(paths.size(), 100u) << "the game's templates were not found";
  TemplateChecker checker(*ui_);
  auto holder = SceneObject::Create("Templates");
  holder->SetActive(false);
  for (const std::string& path : paths) {
    Ptr<Template> t;
    try {
      t = Resources::LoadTemplate(path);
    } catch (const std::exception& e) {
      checker.faults.insert(e.what());
      continue;
    }
    ASSERT_TRUE(t) << path;
    checker.Check(*t, *holder);
    runtime.Frame();
  }
  checker.FinishClicks();
  std::string report;
  for (const std::string& f : checker.faults) report += f + "\n";
  EXPECT_TRUE(checker.faults.empty()) << checker.faults.size() << " faults:\n" << report;
}

// The check itself finds each kind of fault, with the file and the line.
TEST_F(EveryTemplateTest, NamesTheFileTheLineAndTheKeyOfEachFault) {
  const std::string root =
      std::filesystem::temp_directory_path() / ("strevo_templates_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root + "/t");
  std::ofstream(root + "/t/Faulty.yaml") << "components:\n"
                                            "  UiRect: {}\n"
                                            "  UiStyled: {style: no_such_style}\n"
                                            "children:\n"
                                            "  - name: Icon\n"
                                            "    components:\n"
                                            "      UiPicture: {picture: no-such-picture}\n"
                                            "  - name: Button\n"
                                            "    components:\n"
                                            "      UiButton: {on_click: NoSuchMethod}\n"
                                            "  - name: Text\n"
                                            "    components:\n"
                                            "      UILocalizeExtended: {entries: [noSuchKey]}\n"
                                            "  - name: Scroll\n"
                                            "    components:\n"
                                            "      UiScrollRect: {}\n"
                                            "  - name: Fade\n"
                                            "    components:\n"
                                            "      QorAnimationAlpha: {targetRect: Empty}\n"
                                            "    children:\n"
                                            "      - {name: Empty, components: {UiRect: {}}}\n"
                                            "  - name: Tween\n"
                                            "    components:\n"
                                            "      UiRect: {}\n"
                                            "      TkTweenAlpha: {}\n"
                                            "  - name: Clips\n"
                                            "    components:\n"
                                            "      UiRect: {}\n"
                                            "      Planimator:\n"
                                            "        States:\n"
                                            "          - {Name: pop, clip: t/anim/pop}\n"
                                            "    children:\n"
                                            "      - {name: Card, components: {UiRect: {}, "
                                            "UiPicture: {}, CanvasGroup: {}}}\n";
  std::filesystem::create_directories(root + "/t/anim");
  std::ofstream(root + "/t/anim/pop.yaml")
      << "type: AnimationClip\n"
         "name: pop\n"
         "tracks:\n"
         "  - {path: Card, component: CanvasGroup, member: Alpha, curve: [[0, 0], [1, 1]]}\n"
         "  - {path: Card, component: UiRect, member: ScaleX, curve: [[0, 0], [1, 1]]}\n"
         "  - {path: Card, component: Transform, member: localScale.x, curve: [[0, 0], [1, 1]]}\n"
         "  - {path: Card, component: CanvasGroup, member: Glow, curve: [[0, 0], [1, 1]]}\n"
         "  - {path: Gone, component: CanvasGroup, member: Alpha, curve: [[0, 0], [1, 1]]}\n"
         "  - {component: UiPicture, member: Alpha, curve: [[0, 0], [1, 1]]}\n";
  std::ofstream(root + "/t/Unknown.yaml") << "components:\n  NoSuchClass: {}\n";
  std::ofstream(root + "/t/Field.yaml") << "components:\n  UiRect: {colour: red}\n";
  Resources::SetRoot(root);
  Resources::ClearCache();
  TemplateChecker checker(*ui_);
  auto holder = SceneObject::Create("Holder");
  holder->SetActive(false);
  checker.Check(*Resources::LoadTemplate("t/Faulty"), *holder);
  checker.FinishClicks();
  std::vector<std::string> faults(checker.faults.begin(), checker.faults.end());
  ASSERT_EQ(faults.size(), 11u) << ::testing::PrintToString(faults);
  const std::pair<const char*, const char*> expected[] = {
      {"t/Faulty.yaml:3: ", "no_such_style"},
      {"t/Faulty.yaml:7: ", "no-such-picture"},
      {"t/Faulty.yaml:10: ", "NoSuchMethod"},
      {"t/Faulty.yaml:13: ", "noSuchKey"},
      {"t/Faulty.yaml:16: ", "'UiScrollRect.content' must be set"},
      {"t/Faulty.yaml:19: ", "'QorAnimationAlpha.targetRect' targets 'Empty', which draws nothing"},
      {"t/Faulty.yaml:25: ", "'TkTweenAlpha' animates its own object, which draws nothing"},
      {"t/Faulty.yaml:31: ", "'Card Transform.localScale.x' moves the transform of a canvas"},
      {"t/Faulty.yaml:31: ", "'Card CanvasGroup.Glow' names a member the component cannot set"},
      {"t/Faulty.yaml:31: ", "'Gone CanvasGroup.Alpha' leads to no object"},
      {"t/Faulty.yaml:31: ", "'. UiPicture.Alpha' names a component its object does not have"},
  };
  for (const auto& [where, key] : expected) {
    EXPECT_TRUE(std::ranges::any_of(faults,
                                    [&](const std::string& f) {
                                      return f.starts_with(where) &&
                                             f.find(key) != std::string::npos;
                                    }))
        << where << key;
  }
  for (const char* path : {"t/Unknown", "t/Field"}) {
    try {
      Resources::LoadTemplate(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(path) + ".yaml:2"), std::string::npos)
          << e.what();
    }
  }
  Resources::SetRoot(SourceDir() + "/assets");
  Resources::ClearCache();
  std::filesystem::remove_all(root);
}

// Everything leans at the one slant or stands upright: a plate of the garage, lobby, profile,
// rewards, adverts, first-run and events screens that leans at some other angle is a second slant.
TEST_F(EveryTemplateTest, TheirPlatesLeanAtTheOneSlantOrStandUpright) {
  const float lean = ui_->Theme().Lean();
  auto holder = SceneObject::Create("Templates");
  holder->SetActive(false);
  std::vector<std::string> faults;
  for (const std::string& path : TemplatePaths(SourceDir() + "/assets")) {
    const bool ours = path.starts_with("garage/") || path.starts_with("lobby/") ||
                      path.starts_with("profile/") || path.starts_with("rewards/") ||
                      path.starts_with("ads/") || path.starts_with("firstrun/") ||
                      path.starts_with("events/");
    if (!ours) continue;
    Ptr<SceneObject> built = Resources::LoadTemplate(path)->Instantiate(holder.get());
    ASSERT_TRUE(built) << path;
    std::vector<UiPlate*> plates = built->GetComponentsInChildren<UiPlate>(true);
    if (UiPlate* own = built->GetComponent<UiPlate>()) plates.push_back(own);
    for (const UiPlate* plate : plates) {
      if (plate->lean != 0 && plate->lean != lean) {
        faults.push_back(path + ": " + plate->GameObject()->Path() + " leans " +
                         std::to_string(plate->lean));
      }
    }
    Destroy(built.get());
    runtime.Frame();
  }
  std::string report;
  for (const std::string& f : faults) report += f + "\n";
  EXPECT_TRUE(faults.empty()) << report;
}

}  // namespace

// A title is white, as a screen's title is: lime means go, the winner and the player, so it is
// left to the one button that goes on and to the marks below. A big lime text elsewhere reads as
// a second main action.
TEST_F(EveryTemplateTest, TheirTitlesAreWhiteAndLimeBigTextMarksTheWinnerOrTheStart) {
  // Template, and the object under it whose big text is lime by right.
  const std::set<std::pair<std::string, std::string>> kept = {
      {"race/result_card", "Badge/Label"},                       // the winner's mark
      {"race/View-RaceResultScreen", "Badge/Win/Label"},         // the winner's mark
      {"race/Screen-RaceResult", "Face/Badge/Label"},            // the winner's mark
      {"teams/View-TeamRaceResult", "Banner/Win/Label"},         // the winning team's mark
      {"race/View-WinRaceScreen", "Label"},                      // "you win"
      {"drift/View-DriftRaceResultScreen", "Badge/Win/Label"},   // the finisher's mark
      {"drift/View-DriftRaceResultScreen", "Badge/Win/Winner"},  // the winner's mark
      {"HUD/DragHud", "Countdown/Label"},                        // the countdown and its GO
      {"HUD/DriftHud", "Trick/Label"},                           // a drift trick scored
      {"ui/loading/Loading-RTM", "Versus/Label"},                // the start of a live race
      {"realtime/Screen-SearchOpponent", "Versus/Label"},        // the start of a live race
      {"rewards/Screen-DoubleRewardPopup", "/Arrow"},            // the arrow to the doubled prize
  };
  UiColor volt;
  ASSERT_TRUE(UiColor::Parse("volt", volt));
  auto holder = SceneObject::Create("Templates");
  holder->SetActive(false);
  std::vector<std::string> faults;
  for (const std::string& path : TemplatePaths(SourceDir() + "/assets")) {
    Ptr<SceneObject> built = Resources::LoadTemplate(path)->Instantiate(holder.get());
    ASSERT_TRUE(built) << path;
    std::vector<UiText*> texts = built->GetComponentsInChildren<UiText>(true);
    if (UiText* own = built->GetComponent<UiText>()) texts.push_back(own);
    const std::string root = built->Path() + "/";
    for (const UiText* text : texts) {
      if (text->type != "title" && text->type != "giant" && text->type != "hero") continue;
      if (text->Color() != volt) continue;
      std::string where = text->GameObject()->Path();
      if (where.starts_with(root)) where = where.substr(root.size());
      bool is_kept = false;
      for (const auto& [file, suffix] : kept) {
        is_kept |= file == path && where.ends_with(suffix);
      }
      if (!is_kept) faults.push_back(path + ": " + where + " is a lime " + text->type);
    }
    Destroy(built.get());
    runtime.Frame();
  }
  std::string report;
  for (const std::string& f : faults) report += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " lime titles:\n" << report;
}
