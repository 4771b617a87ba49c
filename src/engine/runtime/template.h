// Templates: scenes, screens and elements are all of this one kind.
//
//   # assets/career/Screen-Example.yaml: a screen class's fields, and its tree
//   components:
//     ExampleScreen: {title: Title/Label, raceButton: Footer/Button-Race}
//   children:
//     - {name: Title, use: ui/kit/title, text: Career}
//     - name: Footer
//       children:
//         - {name: Button-Race, use: ui/kit/button, style: button_go, on_click: Race}
//
// A node has a name, optional `use` (another template whose tree it starts from),
// `components` (class name: fields), `children`, and the keys active, tag, layer, position,
// rotation (degrees), scale. Any other key is a field of one of the node's components
// ("text" above sets the label's text field). Children of a used template are overridden
// by name; new names are added. References are paths from the node where they are written;
// every reference must be set unless the class marks it OPTIONAL (optional_reference.h).
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/data_node.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class SceneObject;
class Scene;

class Template : public Object {
 public:
  // One assignment of a component's field or property from data.
  struct Assignment {
    const FieldInfo* field = nullptr;
    const PropertyInfo* property = nullptr;
    DataNode value;
  };
  struct ComponentSpec {
    const TypeInfo* type = nullptr;
    std::vector<Assignment> assignments;
    DataNode where;  // for messages
  };
  struct Node {
    std::string name;
    bool active = true;
    std::string tag;
    int layer = -1;
    bool has_position = false, has_rotation = false, has_scale = false;
    float position[3] = {0, 0, 0}, rotation[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
    std::vector<ComponentSpec> components;
    std::vector<Node> children;
    DataNode where;
  };

  // Compiles a parsed document. Throws DataError naming file, line and key.
  static Ptr<Template> Compile(const DataNode& document, std::string path);

  // Builds the tree under `parent` (or as a root of the active scene). References are
  // resolved and required ones checked; faults are logged with file and line, and thrown
  // as DataError when `strict`.
  Ptr<SceneObject> Instantiate(SceneObject* parent = nullptr, bool strict = false) const;
  // Builds the root's children as the roots of a new scene that is not live yet.
  Ptr<Scene> InstantiateScene(const std::string& scene_name) const;

  const std::string& Path() const noexcept { return path_; }
  const Node& RootNode() const noexcept { return root_; }

 private:
  std::string path_;
  Node root_;
};
