/*
 * Turns a parsed data document into a tree of template nodes, then builds scene objects from that
 * tree as often as asked. Compiling merges used templates, component fields, shorthand keys and
 * children into one node tree, and throws DataError at the first mistake. Building runs in three
 * steps that share two work lists: Build creates objects and sets plain values, ResolveReferences
 * then links the fields that point elsewhere, and CheckRequired looks for references still unset.
 * The order matters, since a reference may name an object that is built later than the component
 * holding it.
 */
#include "engine/runtime/template.h"

#include <unordered_map>

#include "engine/runtime/component.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"

namespace {

// Prefixes the message with the node's place in the data and throws, so code after a call can rely
// on the checked condition.
[[noreturn]] void Fail(const DataNode& at, const std::string& message) {
  throw DataError(at.Where() + ": " + message);
}

// Used while compiling: a value that does not parse ends the whole compile instead of leaving a
// default in the node.
class ThrowingContext : public ParseContext {
 public:
  void Error(const DataNode& at, std::string message) override { Fail(at, message); }
};

// Used while building: strict turns the first error into a DataError, otherwise the error is
// logged and the caller carries on. Callers must therefore still skip the bad item themselves
// after Error returns.
class LoggingContext : public ParseContext {
 public:
  explicit LoggingContext(bool strict) : strict_(strict) {}
  void Error(const DataNode& at, std::string message) override {
    std::string line = at.Where() + ": " + message;
    if (strict_) throw DataError(line);
    LogSink::Write(LogLevel::Error, line);
  }

 private:
  bool strict_;
};

// Keys that describe the node itself and so never act as shorthand for a component member. A
// component field called "scale", for example, can be set only under 'components'. A new key
// handled in CompileNode belongs here too, or the shorthand pass will look for a component member
// of that name.
bool IsReserved(std::string_view key) {
  static constexpr std::string_view kReserved[] = {"name",     "use",  "components", "children",
                                                   "active",   "tag",  "layer",      "position",
                                                   "rotation", "scale"};
  for (auto k : kReserved) {
    if (k == key) return true;
  }
  return false;
}

void ReadFloats(const DataNode& n, float* out, int count) {
  ThrowingContext ctx;
  detail::ParseFloats(n, out, count, ctx);
}

// Matches the exact class, not a base, so a node holds at most one spec per class and a repeated
// class adds to the spec already there.
Template::ComponentSpec* FindSpec(Template::Node& node, const TypeInfo& type) {
  for (auto& spec : node.components) {
    if (spec.type == &type) return &spec;
  }
  return nullptr;
}

// Records a value for a member without applying it. A field wins over a property of the same name,
// and a name that is neither fails here, at compile time. If a used template sets speed to 1 and
// this node sets it to 2, one assignment with 2 remains, now last in the list.
void Assign(Template::ComponentSpec& spec, const std::string& key, const DataNode& value) {
  Template::Assignment a;
  a.field = spec.type->FindField(key);
  if (!a.field) a.property = spec.type->FindProperty(key);
  if (!a.field && !a.property) {
    Fail(value, "'" + std::string(spec.type->Name()) + "' has no field '" + key + "'");
  }
  a.value = value;
  // A later assignment of the same member replaces the earlier one.
  std::erase_if(spec.assignments, [&](const Template::Assignment& old) {
    return old.field == a.field && old.property == a.property;
  });
  spec.assignments.push_back(std::move(a));
}

void CompileNode(const DataNode& data, Template::Node& node);

// Merges a child into an existing one of the same name, or appends it. With children A and B from
// a used template, an entry named B edits B and an entry named C is added after them. An entry
// that has 'use' is appended even when its name is taken.
void MergeChildren(const DataNode& list, Template::Node& node) {
  if (!list.IsList()) Fail(list, "'children' must be a list");
  for (const DataNode& child : list.items) {
    if (!child.IsMap()) Fail(child, "a child must be a map");
    const DataNode* name = child.Find("name");
    Template::Node* existing = nullptr;
    if (name && name->IsScalar() && !child.Find("use")) {
      for (auto& c : node.children) {
        if (c.name == name->scalar) existing = &c;
      }
    }
    if (existing) {
      CompileNode(child, *existing);
    } else {
      node.children.emplace_back();
      CompileNode(child, node.children.back());
    }
  }
}

// Applies one data node onto `node`: a used template first, then everything written here.
void CompileNode(const DataNode& data, Template::Node& node) {
  if (!data.IsMap()) Fail(data, "a template node must be a map");
  node.where = data;
  // Only the place in the data is needed for messages, so the copied entries are dropped.
  node.where.entries.clear();
  if (const DataNode* use = data.Find("use")) {
    if (!use->IsScalar()) Fail(*use, "'use' names a template");
    Ptr<Template> used;
    try {
      used = Resources::LoadTemplate(use->scalar);
    } catch (const DataError& e) {
      // Puts the place of the 'use' in front of the inner message, so an error several templates
      // deep shows the chain that led to it.
      Fail(*use, std::string("in '") + use->scalar + "': " + e.what());
    }
    if (!used) Fail(*use, "unknown template '" + use->scalar + "'");
    std::string keep_name = node.name;
    // Replaces the node wholesale, which is why this runs before any other key is read: the keys
    // written here then override what the template brought, wherever 'use' stands in the map.
    node = used->RootNode();
    if (!keep_name.empty()) node.name = keep_name;
  }
  for (const auto& [key, value] : data.entries) {
    if (key == "name") {
      node.name = value.scalar;
    } else if (key == "active") {
      ThrowingContext ctx;
      detail::ParseBool(value, node.active, ctx);
    } else if (key == "tag") {
      node.tag = value.scalar;
    } else if (key == "layer") {
      ThrowingContext ctx;
      int64_t layer = 0;
      detail::ParseInt(value, layer, ctx);
      node.layer = static_cast<int>(layer);
    } else if (key == "position") {
      ReadFloats(value, node.position, 3);
      node.has_position = true;
    } else if (key == "rotation") {
      ReadFloats(value, node.rotation, 3);
      node.has_rotation = true;
    } else if (key == "scale") {
      ReadFloats(value, node.scale, 3);
      node.has_scale = true;
    } else if (key == "components") {
      if (!value.IsMap()) Fail(value, "'components' must be a map of class names");
      for (const auto& [type_name, fields] : value.entries) {
        const TypeInfo* type = TypeInfo::Find(type_name);
        if (!type) Fail(value, "unknown class '" + type_name + "'");
        if (!type->IsA(Component::StaticType())) {
          Fail(value, "'" + type_name + "' is not a component");
        }
        if (!type->CanCreate()) Fail(value, "'" + type_name + "' cannot be created");
        Template::ComponentSpec* spec = FindSpec(node, *type);
        if (!spec) {
          node.components.push_back({type, {}, fields});
          spec = &node.components.back();
        }
        // A class name with no value just adds the component with its defaults.
        if (fields.IsNull()) continue;
        if (!fields.IsMap()) Fail(fields, "the fields of '" + type_name + "' must be a map");
        for (const auto& [field, v] : fields.entries) Assign(*spec, field, v);
      }
    }
  }
  // Shorthand keys go to the first component that has such a member.
  for (const auto& [key, value] : data.entries) {
    // A second pass, because the component that takes a shorthand key may be listed after it in
    // the data. Components that came from a used template count too.
    if (IsReserved(key)) continue;
    Template::ComponentSpec* target = nullptr;
    for (auto& spec : node.components) {
      if (spec.type->FindField(key) || spec.type->FindProperty(key)) {
        target = &spec;
        break;
      }
    }
    if (!target) Fail(value, "no component of '" + node.name + "' has a field '" + key + "'");
    Assign(*target, key, value);
  }
  // Done last, so entries can match the children that a used template brought in.
  if (const DataNode* children = data.Find("children")) MergeChildren(*children, node);
}

// A reference field to be set once the whole tree exists. `value` points into the template's own
// node tree, so the template must stay alive and unchanged until ResolveReferences is done.
struct PendingReference {
  Component* component;
  const FieldInfo* field;
  SceneObject* from;
  const DataNode* value;
};

// Fills `object` from `spec` and recurses into the children, depth first. Reference fields are
// only queued in `refs`, and each created component is noted in `made` with its spec for the later
// check. The object's name and active flag are the caller's job.
void Build(const Template::Node& spec, SceneObject& object, std::vector<PendingReference>& refs,
           std::vector<std::pair<Component*, const Template::ComponentSpec*>>& made,
           ParseContext& ctx) {
  if (!spec.tag.empty()) object.SetTag(spec.tag);
  // A negative layer means the template gave none, so the object keeps its default.
  if (spec.layer >= 0) object.SetLayer(spec.layer);
  if (spec.has_position) {
    object.SetLocalPosition({spec.position[0], spec.position[1], spec.position[2]});
  }
  if (spec.has_rotation) {
    object.SetLocalEuler({spec.rotation[0], spec.rotation[1], spec.rotation[2]});
  }
  if (spec.has_scale) object.SetLocalScale({spec.scale[0], spec.scale[1], spec.scale[2]});
  for (const auto& cs : spec.components) {
    Ptr<Component> c = Cast<Component>(cs.type->Create());
    if (!c) continue;
    for (const auto& a : cs.assignments) {
      if (a.property) {
        // A property gets the raw text as a Value and is set at once, in assignment order, before
        // references are linked and before this object's children exist.
        a.property->set(*c, Value(a.value.scalar));
        continue;
      }
      if (a.field->kind == FieldInfo::Kind::Value) {
        a.field->parse(*c, a.value, ctx);
      } else {
        refs.push_back({c.get(), a.field, &object, &a.value});
      }
    }
    made.emplace_back(c.get(), &cs);
    // Attached after its plain values are set. The object now holds the component, which keeps the
    // raw pointers in `refs` and `made` valid.
    object.AttachComponent(c);
  }
  for (const auto& child : spec.children) {
    auto o = New<SceneObject>(child.name.empty() ? std::string("Object") : child.name);
    o->SetActive(child.active);
    // World placement is not kept, so the local values set in Build are relative to the parent, as
    // written in the data.
    o->SetParent(&object, false);
    Build(child, *o, refs, made, ctx);
  }
}

// Links the queued fields. Scene objects and components are looked up by a path relative to the
// object that holds the component; other types are loaded as resources. An entry that fails is
// reported and left unset, and the rest are still tried unless the context throws.
void ResolveReferences(const std::vector<PendingReference>& refs, ParseContext& ctx) {
  for (const auto& r : refs) {
    const DataNode& v = *r.value;
    // A null or empty value leaves the field unset, and CheckRequired then decides whether that is
    // allowed.
    if (v.IsNull() || (v.IsScalar() && v.scalar.empty())) continue;
    if (!v.IsScalar()) {
      ctx.Error(v, "a reference is a path");
      continue;
    }
    const TypeInfo& type = r.field->referenced();
    Object* target = nullptr;
    if (type.IsA(SceneObject::StaticType()) || type.IsA(Component::StaticType())) {
      // "." is the holding object itself; "Wheels/FrontLeft" starts at its child Wheels. Parents
      // and siblings are out of reach.
      SceneObject* o = v.scalar == "." ? r.from : r.from->Find(v.scalar);
      if (!o) {
        ctx.Error(v, "no object at '" + v.scalar + "' for '" + std::string(r.field->name) + "'");
        continue;
      }
      target =
          type.IsA(SceneObject::StaticType()) ? static_cast<Object*>(o) : o->GetComponent(type);
      if (!target) {
        ctx.Error(v, "'" + v.scalar + "' has no " + std::string(type.Name()));
        continue;
      }
      r.field->set_reference(*r.component, target);
    } else {
      Ptr<Object> asset = Resources::Load(v.scalar, type);
      if (!asset) {
        ctx.Error(v, "no " + std::string(type.Name()) + " at '" + v.scalar + "'");
        continue;
      }
      r.field->set_reference(*r.component, asset.get());
    }
  }
}

// References are required unless their class marks them optional. One that the class marks
// REQUIRED is an error when unset; one that is required only by default is an error of the
// check (strict building) and a warning in the game, so that a screen built before the rule
// keeps working while its template or class is mended.
void CheckRequired(const std::vector<std::pair<Component*, const Template::ComponentSpec*>>& made,
                   ParseContext& ctx, bool strict) {
  for (const auto& [c, spec] : made) {
    // Walks up the base classes as well, so inherited reference fields are checked too.
    for (const TypeInfo* t = &c->Type(); t; t = t->Base()) {
      for (const FieldInfo& f : t->Fields()) {
        if (f.kind == FieldInfo::Kind::Value || !f.get_reference || f.get_reference(*c)) continue;
        const bool by_default = !f.required;
        if (by_default && reflect::IsOptional(t->CppType(), f.name)) continue;
        std::string line = "'" + std::string(c->Type().Name()) + "." + std::string(f.name) +
                           "' must be set (a required reference; the class marks one that may "
                           "stay null OPTIONAL)";
        if (by_default && !strict) {
          LogSink::Write(LogLevel::Warning, spec->where.Where() + ": " + line);
        } else {
          ctx.Error(spec->where, line);
        }
      }
    }
  }
}

}  // namespace

// Compiles a document into a template. A null document gives an empty template that keeps its path
// but gets no name.
Ptr<Template> Template::Compile(const DataNode& document, std::string path) {
  auto t = New<Template>();
  t->path_ = std::move(path);
  if (document.IsNull()) return t;
  CompileNode(document, t->root_);
  if (t->root_.name.empty()) {
    // Without a name the last part of the path is used: "cars/wheel" gives "wheel", and a path
    // with no slash is used whole. The view is taken from path_, since `path` has been moved from.
    std::string_view p = t->path_;
    size_t slash = p.rfind('/');
    t->root_.name = std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
  }
  return t;
}

// Builds one copy of the tree under `parent`, or as a root of the active scene when there is a
// current Runtime. With neither, the object belongs to no scene and lives through the returned
// Ptr. Strict makes the first build error throw.
Ptr<SceneObject> Template::Instantiate(SceneObject* parent, bool strict) const {
  LoggingContext ctx(strict);
  // Built inactive, so that no component gets its first calls before every field and
  // reference is in place.
  auto root = New<SceneObject>(root_.name);
  root->SetActive(false);
  if (parent) {
    root->SetParent(parent, false);
  } else if (Runtime* r = Runtime::Current()) {
    r->ActiveScene()->AddRoot(root);
  }
  std::vector<PendingReference> refs;
  std::vector<std::pair<Component*, const ComponentSpec*>> made;
  Build(root_, *root, refs, made, ctx);
  ResolveReferences(refs, ctx);
  CheckRequired(made, ctx, strict);
  // The template's own active flag is applied last, once references are linked and checked.
  root->SetActive(root_.active);
  return root;
}

// Makes a scene whose roots are the children of the template's root node. That root node is only a
// container here: its own components, transform, tag and layer are not used. Errors are logged,
// not thrown.
Ptr<Scene> Template::InstantiateScene(const std::string& scene_name) const {
  auto scene = New<Scene>(scene_name);
  LoggingContext ctx(false);
  std::vector<PendingReference> refs;
  std::vector<std::pair<Component*, const ComponentSpec*>> made;
  std::vector<Ptr<SceneObject>> roots;
  for (const auto& child : root_.children) {
    auto o = New<SceneObject>(child.name.empty() ? std::string("Object") : child.name);
    o->SetActive(child.active);
    scene->AddRoot(o);
    Build(child, *o, refs, made, ctx);
  }
  // Run once for all roots together, after the last is built, though each path still starts at its
  // own object and cannot cross to another root.
  ResolveReferences(refs, ctx);
  CheckRequired(made, ctx, false);
  return scene;
}
