/*
 * Builds cars, rims, body kit pieces and car physics from design numbers. A car's table entry
 * names an archetype from Cars/designs.yaml; DesignOf copies it and applies the entry's changes,
 * and the shape builder turns the result into triangle batches keyed by material and car part.
 * ToMesh and MakeMaterial give a batch its submesh and its material, which must stay at the same
 * index. Install runs during static initialization and ties the builders to resource paths; car
 * and rim models also pass through a small cache that is emptied when the graphics device changes.
 * Unknown names give null, while missing or malformed design data throws.
 */
#include "content/cars/car_generator.h"

#include "engine/runtime/template.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "car_scene/looks/car_model.h"
#include "car_scene/physics/car_physics_template.h"
#include "content/cars/car_shape.h"
#include "content/cars/car_table.h"
#include "content/cars/generated_driver.h"
#include "engine/render/gpu.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"

REFLECT(CarContent::RimModel, Object);
REFLECT(CarContent::PieceModel, Object);

namespace CarContent {
namespace {

using namespace carshape;

// --- Reading the archetypes and kits ---

struct Look {
  const char* name;
  glm::vec3 albedo;
  glm::vec4 finish;  // metal, roughness, clear coat, emission
  int pattern;       // as in the car surface shader
};
// In the order of Mat.
const Look kLooks[] = {{"paint", {0, 0, 0}, {0, .22f, 1, 0}, 1},
                       {"plastic", glm::vec3(.024f), {0, .4f, .3f, 0}, 0},
                       {"gloss", glm::vec3(.008f), {0, .2f, .4f, 0}, 0},
                       {"chrome", glm::vec3(.9f), {.85f, .06f, 1, .04f}, 0},
                       {"mesh", glm::vec3(.09f), {.3f, .3f, .3f, 0}, 2},
                       {"slats", glm::vec3(.2f), {.4f, .3f, .3f, 0}, 3},
                       {"void", glm::vec3(.003f), {0, 1, 0, 0}, 0},
                       {"lens", glm::vec3(.014f), {.8f, .15f, .1f, 0}, 0},
                       {"head", {.8f, .9f, 1}, {0, .2f, 1, 3}, 0},
                       {"tail", {1, .014f, .008f}, {0, .2f, 0, 3}, 0},
                       {"ruby", {.045f, .001f, .002f}, {.3f, .2f, .25f, .25f}, 0},
                       {"amber", {1, .25f, .01f}, {0, .2f, 1, .7f}, 0},
                       {"plate", glm::vec3(.6f), {0, .4f, .3f, 0}, 0},
                       {"cloth", glm::vec3(.1f), {0, 1, 0, 0}, 0},
                       {"tyre", glm::vec3(.04f), {0, .5f, .5f, 0}, 4},
                       {"rim", {0, 0, 0}, {.6f, .3f, .5f, 0}, 0},
                       {"spoke", {0, 0, 0}, {.5f, .2f, 1, .08f}, 0},
                       {"disc", glm::vec3(.35f), {.4f, .4f, 0, 0}, 0},
                       {"calliper", {0, 0, 0}, {0, .3f, 1, .05f}, 0},
                       {"cover", glm::vec3(0), {0, 0, .3f, 0}, 6},
                       {"window", {.004f, .007f, .01f}, {0, 0, 1.1f, 0}, 5}};
constexpr int kLookCount = static_cast<int>(sizeof(kLooks) / sizeof(kLooks[0]));

// The fallback covers a missing or non-scalar node only. A scalar that does not begin with a
// number makes std::stof throw.
float Num(const DataNode* n, float fallback) {
  if (!n || !n->IsScalar()) return fallback;
  return std::stof(n->scalar);
}
float Field(const DataNode& map, const char* key, float fallback = 0) {
  return Num(map.Find(key), fallback);
}
// For keys a design cannot do without: the error names the place in the file. Optional keys go
// through Field, which falls back quietly.
const DataNode& Need(const DataNode& map, const char* key) {
  const DataNode* n = map.Find(key);
  if (!n) throw DataError(map.Where() + ": car design lacks '" + key + "'");
  return *n;
}
glm::vec2 Read2(const DataNode& n) {
  // A list that is too short throws from at(); extra items are ignored.
  return {Num(&n.items.at(0), 0), Num(&n.items.at(1), 0)};
}
glm::vec3 Read3(const DataNode& n) {
  return {Num(&n.items.at(0), 0), Num(&n.items.at(1), 0), Num(&n.items.at(2), 0)};
}
Points ReadPoints(const DataNode& n) {
  Points p;
  // Points are stored flat as x, y, x, y: [0, .5, 1, .7] gives (0, .5) and (1, .7). A last number
  // without a partner is dropped.
  for (size_t i = 0; i + 1 < n.items.size(); i += 2) {
    p.push_back({Num(&n.items[i], 0), Num(&n.items[i + 1], 0)});
  }
  return p;
}
Mat ReadMat(const DataNode* n, const char* fallback) {
  std::string name = n && n->IsScalar() ? n->scalar : fallback;
  for (int i = 0; i < kLookCount; ++i) {
    // The row's index becomes the enum value, so kLooks and Mat must be extended together and in
    // the same order; otherwise names would quietly pick another material.
    if (name == kLooks[i].name) return static_cast<Mat>(i);
  }
  throw DataError((n ? n->Where() : std::string("designs")) + ": unknown material " + name);
}
std::vector<Mark> ReadKit(const DataNode* kit) {
  std::vector<Mark> marks;
  if (!kit) return marks;
  for (const DataNode& m : kit->items) {
    // The outline "at" is the one required key. Without the others a mark is a mesh opening with a
    // gloss wall, corners rounded by .02, and zero for the remaining measures.
    marks.push_back({ReadMat(m.Find("mat"), "mesh"), ReadMat(m.Find("wall"), "gloss"),
                     ReadPoints(Need(m, "at")), Field(m, "round", .02f), Field(m, "depth"),
                     Field(m, "bevel"), Field(m, "line"), Field(m, "pod")});
  }
  return marks;
}
glm::vec3 ReadColour(const DataNode& n) {
  // Reads the scalar as RRGGBB in hexadecimal, then raises the channels to 2.2 to bring them to
  // linear light: ff8000 becomes about (1, .22, 0).
  int rgb = std::stoi(n.scalar, nullptr, 16);
  return glm::pow(glm::vec3(rgb >> 16, rgb >> 8 & 255, rgb & 255) / 255.f, glm::vec3(2.2f));
}

struct Archetype {
  CarDesign design;
  glm::vec3 colours[4];  // body, roof and mirrors, rim, calliper (linear)
  // Takes the place of the metal value in the paint row of kLooks; other materials keep their own.
  float metal = .5f;
  float stripes = 0;
};

Archetype ReadArchetype(const DataNode& n) {
  // Keys read through f must be present, whereas the rim's keys below default to 0 when absent.
  auto f = [&](const char* key) { return Num(&Need(n, key), 0); };
  auto tyre = [&](int i) {
    glm::vec3 t = Read3(Need(n, "tyres").items.at(i));
    return TyreSize{t.x, t.y, t.z};
  };
  const DataNode& rimNode = Need(n, "rim");
  auto rim = [&](const char* key) { return Field(rimNode, key); };
  // A list of two items: the kind by name, then a number for the design. An unknown kind throws
  // from the map's at().
  const DataNode& spoiler = Need(n, "spoiler");
  static const std::map<std::string, Spoiler> kSpoilers{{"none", Spoiler::None},
                                                        {"lip", Spoiler::Lip},
                                                        {"wing", Spoiler::Wing},
                                                        {"roof", Spoiler::Roof}};
  std::vector<float> pillars;
  for (const DataNode& p : Need(n, "pillars").items) pillars.push_back(Num(&p, 0));
  Archetype a;
  // The values are matched to CarDesign's members by position alone. Two neighbouring numbers in
  // the wrong order would still compile, so a change to the struct has to be repeated here in the
  // same place.
  a.design = CarDesign{f("length"),
                       f("width"),
                       f("overhang"),
                       f("wheelbase"),
                       f("clearance"),
                       ReadPoints(Need(n, "deck")),
                       ReadPoints(Need(n, "shoulder")),
                       ReadPoints(Need(n, "roof")),
                       Read3(Need(n, "nose")),
                       Read3(Need(n, "tail")),
                       Read3(Need(n, "screens")),
                       f("flare"),
                       f("waist"),
                       f("scallop"),
                       f("crease"),
                       f("bulge"),
                       f("tumblehome"),
                       f("taper"),
                       Read2(Need(n, "sideGlass")),
                       Read2(Need(n, "doors")),
                       pillars,
                       Num(&spoiler.items.at(1), 0),
                       kSpoilers.at(spoiler.items.at(0).scalar),
                       ReadMat(n.Find("trim"), "gloss"),
                       ReadMat(n.Find("arches"), "paint"),
                       {tyre(0), tyre(1)},
                       {rim("spokes"), rim("width"), rim("split"), rim("fork"), rim("twist"),
                        rim("dish"), rim("lip")},
                       ReadKit(n.Find("front")),
                       ReadKit(n.Find("rear")),
                       ReadKit(n.Find("side")),
                       ReadKit(n.Find("top"))};
  const DataNode& colours = Need(n, "colours");
  for (int i = 0; i < 4; ++i) a.colours[i] = ReadColour(colours.items.at(i));
  a.metal = Field(n, "metal", .5f);
  a.stripes = Field(n, "stripes", 0);
  return a;
}

struct Designs {
  std::map<std::string, Archetype> archetypes;
  std::vector<std::vector<Mark>> front, rear, side, top;  // the kits a car may pick by number
};

const Designs& LoadDesigns() {
  static std::mutex mutex;
  static std::unique_ptr<Designs> designs;
  // Held through the whole load, so threads that ask at the same time wait for one parse and then
  // share its result.
  std::lock_guard lock(mutex);
  if (designs) return *designs;
  auto made = std::make_unique<Designs>();
  std::optional<std::string> text = Resources::LoadText("Cars/designs.yaml");
  if (!text) throw DataError("Cars/designs.yaml is missing");
  DataNode root = ParseYaml(*text, "Cars/designs.yaml");
  for (const DataNode& car : Need(root, "cars").items) {
    // If two cars in the file share a name, the later one replaces the earlier.
    made->archetypes[Need(car, "name").scalar] = ReadArchetype(car);
  }
  if (const DataNode* sets = root.Find("kitSets")) {
    auto read = [&](const char* key, std::vector<std::vector<Mark>>& into) {
      if (const DataNode* list = sets->Find(key)) {
        // A kit's place in its list is the number the car table uses, so inserting one in the
        // middle changes the kits of cars that pick later numbers.
        for (const DataNode& kit : list->items) into.push_back(ReadKit(&kit));
      }
    };
    read("front", made->front);
    read("rear", made->rear);
    read("side", made->side);
    read("top", made->top);
  }
  // Published only once complete: if reading throws, the pointer stays empty and the next call
  // tries again. It is never replaced afterwards, so the returned reference stays valid.
  designs = std::move(made);
  return *designs;
}

// --- Building the model ---

// The generator's frame (x nose to tail, y up, z sideways) to the car's (x right, y up, z
// forward), with the origin on the ground midway between the axles.
struct Frame {
  // The distance from the nose to the midpoint between the axles. With an overhang of .9 and a
  // wheelbase of 2.6 it is 2.2, which puts the front axle (x = .9) at z = 1.3 and the rear one (x
  // = 3.5) at z = -1.3.
  float mid;
  glm::vec3 Point(glm::vec3 p) const { return {p.z, p.y, mid - p.x}; }
  // The same turn of axes without the shift. It is a rotation, not a reflection, so triangles keep
  // their winding.
  glm::vec3 Direction(glm::vec3 n) const { return {n.z, n.y, -n.x}; }
};

// The names become the endings of paint materials, such as "CarPaint_top". AddStockPaints spells
// out the "top" and "mirrors" endings itself, so the two places must agree.
const char* PartName(Part p) {
  switch (p) {
    case Part::Main:
      return "main";
    case Part::Doors:
      return "doors";
    case Part::Hood:
      return "hood";
    case Part::Top:
      return "top";
    case Part::Trunk:
      return "trunk";
    case Part::FrontBumper:
      return "fbumper";
    case Part::RearBumper:
      return "rbumper";
    case Part::Mirrors:
      return "mirrors";
    case Part::Spoiler:
      return "spoiler";
  }
  return "main";
}

struct MaterialSet {
  std::map<std::pair<Mat, Part>, Ptr<Material>> byBatch;
};

Ptr<Material> MakeMaterial(const Archetype& a, Mat mat, Part part) {
  const Look& look = kLooks[static_cast<int>(mat)];
  bool paint = mat == Mat::Paint;
  Ptr<Shader> shader =
      Shader::Find(paint                                     ? "Strevo/CarPaint"
                   : mat == Mat::Window || mat == Mat::Cover ? "Strevo/CarGlass"
                                                             : "Strevo/CarSurface");
  auto m = New<Material>(shader);
  glm::vec3 albedo = look.albedo;
  // The roof and the mirrors share the second colour; the other painted parts take the body
  // colour.
  if (paint) albedo = part == Part::Top || part == Part::Mirrors ? a.colours[1] : a.colours[0];
  // The rim, spoke and calliper rows of kLooks hold black as a filler; the real colour comes from
  // the archetype.
  if (mat == Mat::Rim || mat == Mat::Spoke) albedo = a.colours[2];
  if (mat == Mat::Calliper) albedo = a.colours[3];
  glm::vec4 finish = look.finish;
  if (paint) finish.x = a.metal;
  if (paint) {
    m->name = std::string("CarPaint_") + PartName(part);
  } else if (mat == Mat::Window) {
    m->name = "Glass_Window";
  } else {
    // Named by material alone, so batches of one material on different parts have materials with
    // equal names. Only paint carries its part in the name.
    m->name = std::string("Car_") + look.name;
  }
  m->SetColor("_Color", glm::vec4(albedo, 1));
  m->SetVector("_Finish", finish);
  m->SetFloat("_Pattern", static_cast<float>(look.pattern));
  m->SetFloat("_Stripes", paint ? a.stripes : 0);

  return m;
}

// Factory paints the generated cars are offered in besides their own, in linear colour.
constexpr glm::vec3 kFactoryPaints[] = {
    {0.85f, 0.85f, 0.84f},     // white
    {0.012f, 0.012f, 0.014f},  // black
    {0.32f, 0.33f, 0.35f},     // silver
    {0.55f, 0.02f, 0.02f},     // red
    {0.02f, 0.08f, 0.45f},     // blue
    {0.80f, 0.55f, 0.01f},     // yellow
    {0.03f, 0.30f, 0.06f},     // green
    {0.75f, 0.20f, 0.01f},     // orange
};

// The factory paints on a hidden node, as one-letter materials that the styling reads: "s" is
// the car's own body colour (with its roof and mirrors colour as "s_CarPaint_top" and
// "s_CarPaint_mirrors"), "a" to "d" four factory colours unlike it.
void AddStockPaints(CarModel& model, int root, const Archetype& a) {
  CarModel::Node paints{.name = "stock_paints", .parent = root, .active = false};
  auto paint = [&](const std::string& name, glm::vec3 colour) {
    // Starts from the car's own body paint, so a stock paint keeps the car's metal and stripes and
    // differs in colour only.
    Ptr<Material> m = MakeMaterial(a, Mat::Paint, Part::Main);
    m->name = name;
    m->SetColor("_Color", glm::vec4(colour, 1));
    paints.materials.push_back(m);
  };
  paint("s", a.colours[0]);
  paint("s_CarPaint_top", a.colours[1]);
  paint("s_CarPaint_mirrors", a.colours[1]);
  char letter = 'a';
  for (const glm::vec3& colour : kFactoryPaints) {
    if (letter > 'd') break;
    // Passes over colours within .2 of the body in linear RGB. A car in the list's own white skips
    // that entry, and "a" to "d" become black, silver, red and blue.
    if (glm::length(colour - a.colours[0]) < 0.2f) continue;
    paint(std::string(1, letter++), colour);
  }
  model.Add(std::move(paints));
}

// One engine mesh from some batches of a generated mesh, mapped into the car's frame.
Ptr<Mesh> ToMesh(const ShapeMesh& shape, const Frame& frame, const glm::vec3& offset, bool mirrorX,
                 const std::vector<std::pair<Mat, Part>>& batches) {
  // The submeshes share one full vertex list and differ in their indices, so vertices are
  // converted once, whichever batches are asked for.
  std::vector<glm::vec3> positions(shape.vertices.size()), normals(shape.vertices.size());
  std::vector<glm::vec2> uvs(shape.vertices.size());
  for (size_t i = 0; i < shape.vertices.size(); ++i) {
    const Vertex& v = shape.vertices[i];
    // The offset is in the car's frame and is taken off before mirroring, so one value serves both
    // the left and the right wheel.
    glm::vec3 p = frame.Point(v.p) - offset, n = frame.Direction(v.n);
    if (mirrorX) p.x = -p.x, n.x = -n.x;
    positions[i] = p;
    normals[i] = n;
    // The decal views expect the car's left side (-x) at u 0 .. 0.25 and its right at 0.75 .. 1;
    // the shape lays its unmirrored half the other way round.
    uvs[i] = {1 - v.uv.x, v.uv.y};
  }
  auto mesh = New<Mesh>();
  mesh->SetVertices(positions);
  mesh->SetNormals(normals);
  mesh->SetUVs(0, uvs);
  mesh->SetSubMeshCount(static_cast<int>(batches.size()));
  for (size_t b = 0; b < batches.size(); ++b) {
    auto it = shape.batches.find(batches[b]);
    // The submesh stays empty instead of being left out; otherwise the later ones would slide onto
    // the wrong materials.
    if (it == shape.batches.end()) continue;
    std::vector<uint32_t> indices(it->second.begin(), it->second.end());
    if (mirrorX) {
      // Mirroring turns triangles inside out. Swapping two corners, (0, 1, 2) to (0, 2, 1), makes
      // them face outwards again.
      for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
    }
    mesh->SetTriangles(std::span<const uint32_t>(indices), static_cast<int>(b));
  }
  return mesh;
}

// Picks either the tyre batches or everything else. Empty batches are left out, so no submesh and
// material are made for nothing.
std::vector<std::pair<Mat, Part>> BatchesOf(const ShapeMesh& shape, bool tyre) {
  std::vector<std::pair<Mat, Part>> out;
  for (const auto& [key, indices] : shape.batches) {
    if ((key.first == Mat::Tyre) == tyre && !indices.empty()) out.push_back(key);
  }
  return out;
}

// The archetype of a car with the table's proportions, kits, rim and paint applied.
std::optional<Archetype> DesignOf(const CarEntry& entry) {
  const Designs& designs = LoadDesigns();
  auto found = designs.archetypes.find(entry.archetype);
  if (found == designs.archetypes.end()) return std::nullopt;
  // A copy, because the loaded designs are shared by all cars and the table's changes belong to
  // this one.
  Archetype a = found->second;
  ApplyEntry(entry, a.design, a.colours, a.metal, a.stripes);
  auto pick = [](const std::vector<std::vector<Mark>>& kits, int i, std::vector<Mark>& into) {
    // A number outside the list, such as -1, keeps the archetype's own kit. With three kits, 0 to
    // 2 replace it completely; marks are not merged.
    if (i >= 0 && i < static_cast<int>(kits.size())) into = kits[i];
  };
  pick(designs.front, entry.front, a.design.front);
  pick(designs.rear, entry.rear, a.design.rear);
  pick(designs.side, entry.side, a.design.side);
  pick(designs.top, entry.top, a.design.top);
  // A negative rim number keeps the archetype's rim.
  if (entry.rim >= 0) a.design.rim = RimDesignOf(entry.rim);
  return a;
}

using wire::CarPart;
using V = wire::CustomizationVariant;

struct KitPiece {
  BodyKitPart part;
  Piece piece;
};
const std::vector<KitPiece>& Kit() {
  // The order of the variants matters: a variant's position is the look passed to the shape
  // builder, so S must stay first to remain look 0. The node names are also the names that
  // FindPiece accepts before the underscore.
  static const std::vector<KitPiece> kit{
      {{CarPart::FRONT_BUMPER, "fbumper", {V::S, V::A, V::B}}, Piece::Splitter},
      {{CarPart::MAIN, "skirts", {V::S, V::A, V::B}}, Piece::Skirts},
      {{CarPart::REAR_BUMPER, "rbumper", {V::S, V::A, V::B}}, Piece::Diffuser},
      {{CarPart::HOOD, "hood", {V::S, V::A, V::B}}, Piece::Scoop},
      {{CarPart::SPOILER, "spoiler", {V::S, V::A, V::B, V::C}}, Piece::Spoiler}};
  return kit;
}

// "hood_a": the kit's part of that node and the variant's look (its place in the list; the stock
// variant's is 0), or null.
const KitPiece* FindPiece(std::string_view piece, int& look) {
  size_t cut = piece.rfind('_');
  // Exactly one character must follow the last underscore: in "hood_a" the cut is 4 and the size
  // 6.
  if (cut == std::string_view::npos || cut + 2 != piece.size()) return nullptr;
  char letter = piece[cut + 1];
  if (letter < 'a' || letter > 'z') return nullptr;
  // Relies on the enum numbering its variants by letter, with A at 0 and S at 18.
  const auto variant = static_cast<V>(letter - 'a');
  for (const KitPiece& k : Kit()) {
    if (piece.substr(0, cut) != k.part.node) continue;
    const auto& offered = k.part.variants;
    auto it = std::find(offered.begin(), offered.end(), variant);
    if (it == offered.end()) return nullptr;
    // "hood_b" is third in {S, A, B} and gives look 2, while "hood_c" is not offered and has
    // already returned null. The look is written only when a piece is found.
    look = static_cast<int>(it - offered.begin());
    return &k;
  }
  return nullptr;
}

// The template of one generated component, as the parsed form of
//   name: NAME
//   components:
//     CLASS: {KEY: VALUE, ...}
// made directly: a car asks for such templates on every build, and parsing their text cost more
// than the rest of making them.
DataNode ComponentTemplate(
    std::string_view name, const std::string& path, std::string_view type,
    std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
  auto file = std::make_shared<const std::string>(path + ".yaml");
  auto node = [&](DataNode::Kind kind, int line) {
    DataNode n;
    n.kind = kind;
    n.file = file;
    n.line = line;
    return n;
  };
  auto scalar = [&](std::string_view text, int line) {
    DataNode n = node(DataNode::Kind::Scalar, line);
    n.scalar = std::string(text);
    return n;
  };
  DataNode component = node(DataNode::Kind::Map, 3);
  for (const auto& [key, value] : fields)
    component.entries.push_back({std::string(key), scalar(value, 3)});
  DataNode components = node(DataNode::Kind::Map, 3);
  components.entries.push_back({std::string(type), std::move(component)});
  DataNode root = node(DataNode::Kind::Map, 1);
  root.entries.push_back({"name", scalar(name, 1)});
  root.entries.push_back({"components", std::move(components)});
  return root;
}

}  // namespace

std::span<const BodyKitPart> BodyKit() {
  // Built once and kept for the life of the program, since the returned span does not own its
  // elements.
  static const std::vector<BodyKitPart> parts = [] {
    std::vector<BodyKitPart> out;
    for (const KitPiece& k : Kit()) out.push_back(k.part);
    return out;
  }();
  return parts;
}

Ptr<PieceModel> BuildPiece(std::string_view car, std::string_view piece) {
  const CarEntry* entry = FindCar(car);
  int look = 0;
  const KitPiece* kit = FindPiece(piece, look);
  if (!entry || !kit) return nullptr;
  std::optional<Archetype> designed = DesignOf(*entry);
  if (!designed) return nullptr;
  const Archetype& a = *designed;
  const ShapeMesh shape = ShapeBuilder(a.design).buildPiece(kit->piece, look);
  auto model = New<PieceModel>();
  std::vector<std::pair<Mat, Part>> batches;
  for (const auto& [key, indices] : shape.batches) {
    if (!indices.empty()) batches.push_back(key);
  }
  // A variant without triangles is still a known piece: the caller gets a model with no mesh,
  // whereas null means that the car or the piece does not exist.
  if (batches.empty()) return model;
  // The same frame as the car's body, with no offset. The piece therefore fits when placed on its
  // kit node, which BuildModel puts at the body's origin.
  const Frame frame{a.design.overhang + a.design.wheelbase * 0.5f};
  model->mesh = ToMesh(shape, frame, glm::vec3(0), false, batches);
  for (const auto& key : batches)
    model->materials.push_back(MakeMaterial(a, key.first, key.second));
  return model;
}

Ptr<Template> PieceTemplate(std::string_view car, std::string_view piece) {
  int look = 0;
  // Checks the names without building a mesh. The template carries just the car and piece names
  // for its component.
  if (!FindCar(car) || !FindPiece(piece, look)) return nullptr;
  const std::string path = "Cars/" + std::string(car) + "/" + std::string(piece);
  return Template::Compile(
      ComponentTemplate(piece, path, "GeneratedCarPart", {{"car", car}, {"piece", piece}}), path);
}

namespace {
// A wheel locator: the middle of the tyre, its hub set in from the body's side.
glm::vec3 WheelLocatorOf(const Frame& frame, glm::vec3 hub, float tyreWidthMm, bool left) {
  const glm::vec3 at = frame.Point(hub);
  // The hub lies on the tyre's outer face, so the middle is half a tyre width further in. A hub at
  // x = .938 with a 245 mm tyre gives .938 - .1225 = .8155, and -.8155 on the left.
  const glm::vec3 centre{at.x - tyreWidthMm / 1000.f * 0.5f, at.y, at.z};
  return left ? glm::vec3(-centre.x, centre.y, centre.z) : centre;
}
}  // namespace

std::optional<std::array<glm::vec3, 4>> WheelLocators(std::string_view name) {
  const CarEntry* entry = FindCar(name);
  std::optional<Archetype> designed = entry ? DesignOf(*entry) : std::nullopt;
  if (!designed) return std::nullopt;
  const CarDesign& d = designed->design;
  const Frame frame{d.overhang + d.wheelbase * 0.5f};
  // Measured from the nose, as the shape builder works; the frame turns these into positions in
  // front of and behind the car's middle.
  const float axle[2] = {d.overhang, d.overhang + d.wheelbase};
  std::array<glm::vec3, 4> wheels;
  for (int a = 0; a < 2; ++a) {
    // As the shape builder places the hubs.
    const glm::vec3 hub{axle[a], tyreRadius(d.tyres[a]), d.width / 2 - .012f};
    // The result runs front left, front right, rear left, rear right, the same order as the wheels
    // in BuildPhysics.
    for (int side = 0; side < 2; ++side)
      wheels[static_cast<size_t>(a * 2 + side)] =
          WheelLocatorOf(frame, hub, d.tyres[a].widthMm, side == 0);
  }
  return wheels;
}

Ptr<CarModel> BuildModel(std::string_view name, bool lowDetail) {
  const CarEntry* entry = FindCar(name);
  if (!entry) return nullptr;
  std::optional<Archetype> designed = DesignOf(*entry);
  if (!designed) return nullptr;
  Archetype a = *designed;
  CarShape shape = ShapeBuilder(a.design, lowDetail).build();

  const CarDesign& d = a.design;
  Frame frame{d.overhang + d.wheelbase * 0.5f};
  auto model = New<CarModel>();
  std::map<std::pair<Mat, Part>, Ptr<Material>> materials;
  auto material = [&](std::pair<Mat, Part> key) {
    // One material per pair of Mat and Part for the whole model, so the four wheels share their
    // rim material and changing it changes them together.
    Ptr<Material>& m = materials[key];
    if (!m) m = MakeMaterial(a, key.first, key.second);
    return m;
  };

  int root = model->Add({.name = std::string(name)});
  int body = model->Add({.name = "body", .parent = root});
  {
    CarModel::Node main{.name = "main_s", .parent = body};
    std::vector<std::pair<Mat, Part>> batches;
    for (const auto& [key, indices] : shape.body.batches) {
      if (!indices.empty()) batches.push_back(key);
    }
    main.mesh = ToMesh(shape.body, frame, glm::vec3(0), false, batches);
    // Follows the order of batches, as the submeshes do, so that index n means the same batch in
    // both lists.
    for (const auto& key : batches) main.materials.push_back(material(key));
    for (const auto& [key, indices] : shape.body.batches)
      model->triangles += static_cast<int>(indices.size() / 3);
    int mainIndex = model->Add(std::move(main));
    // Lamp and exhaust points, both sides.
    auto points = [&](Mat mat) -> const std::vector<glm::vec3>& {
      // The function returns a reference, so the empty answer has to outlive the call.
      static const std::vector<glm::vec3> none;
      auto it = shape.locators.find(mat);
      return it == shape.locators.end() ? none : it->second;
    };
    auto addPoint = [&](const std::string& nodeName, glm::vec3 p) {
      model->Add({.name = nodeName, .parent = mainIndex, .position = p});
    };
    const auto& heads = points(Mat::Head);
    if (!heads.empty()) {
      // The shape gives points for one side, and the other side is made by negating x. Only the
      // first headlamp point is used.
      glm::vec3 p = frame.Point(heads.front());
      addPoint("front_flare_right", p);
      addPoint("front_flare_left", {-p.x, p.y, p.z});
    }
    const auto& tails = points(Mat::Tail);
    // At most two pairs of tail lamps get nodes, numbered 0 and 1.
    for (size_t i = 0; i < tails.size() && i < 2; ++i) {
      glm::vec3 p = frame.Point(tails[i]);
      addPoint("rear_flare_r" + std::to_string(i), p);
      addPoint("rear_flare_l" + std::to_string(i), {-p.x, p.y, p.z});
    }
    const auto& pipes = points(Mat::Void);
    for (size_t i = 0; i < pipes.size(); ++i) {
      glm::vec3 p = frame.Point(pipes[i]);
      // Exhausts sit low at the tail; other dark openings are not exhausts.
      if (p.z > -d.wheelbase * 0.5f || p.y > 0.6f) continue;
      addPoint("vfx_nitro_r" + std::to_string(i), p);
      addPoint("vfx_nitro_l" + std::to_string(i), {-p.x, p.y, p.z});
    }
  }
  AddStockPaints(*model, root, a);
  // The driver's seat cushion: low enough that the figure's helmet clears the roof lining.
  const float seatX = d.screens.x + 0.55f;
  // The lower of two heights: .35 above the floor clearance, or the roof's height at the seat less
  // the figure's height and a gap of .08. A low roof thus pushes the seat down.
  const float cushion =
      std::min(d.clearance + 0.35f, Curve{d.roof}(seatX)-GeneratedDriver::HEIGHT - 0.08f);
  // Negative x is the car's left, so the driver sits on that side.
  model->Add({.name = "driver", .parent = body, .position = {-0.37f, cushion, frame.mid - seatX}});
  model->Add({.name = "hood_fx",
              .parent = body,
              .position = {0, d.deck.front().y + 0.3f, frame.mid - 0.8f}});
  // The body kit's parts: empty nodes that the car's set-up fills with a variant.
  for (const KitPiece& k : Kit()) {
    // Stores the index of the new node with its part and variants, so the set-up code can reach
    // the node without searching by name.
    model->parts.push_back(
        {model->Add({.name = k.part.node, .parent = body}), k.part.part, k.part.variants});
  }
  model->Add({.name = "locator_engine", .parent = root, .position = {0, 0.8f, frame.mid - 0.9f}});
  model->Add({.name = "locator_tuning", .parent = root, .position = {0, 1.2f, 0}});

  // Wheels: one mesh per axle, the right one mirrored for the left side.
  const char* axleNames[2] = {"wheels_front", "wheels_rear"};
  const char* suffixes[2][2] = {{"fl", "fr"}, {"rl", "rr"}};
  for (int axle = 0; axle < 2; ++axle) {
    int parent = model->Add({.name = axleNames[axle], .parent = root});
    const ShapeMesh& wheel = shape.wheels[axle];
    float width = d.tyres[axle].widthMm / 1000.f;
    std::vector<std::pair<Mat, Part>> tyreBatches = BatchesOf(wheel, true);
    std::vector<std::pair<Mat, Part>> rimBatches = BatchesOf(wheel, false), brakeBatches;
    // The predicate also collects: a calliper batch is copied to brakeBatches as it is removed
    // from the rim, leaving tyre, rim and brake as three separate lists.
    std::erase_if(rimBatches, [&](const std::pair<Mat, Part>& key) {
      if (key.first != Mat::Calliper) return false;
      brakeBatches.push_back(key);
      return true;
    });
    for (int side = 0; side < 2; ++side) {
      bool left = side == 0;
      // The wheel is generated around its own centre, so the frame turns the axes and shifts
      // nothing.
      Frame wheelFrame{0};
      // The locator is the middle of the tyre; the generated wheel's origin is its outer face.
      glm::vec3 at = WheelLocatorOf(frame, shape.hubs[axle], d.tyres[axle].widthMm, left);
      int locator = model->Add({.name = std::string("locator_wheel_") + suffixes[axle][side],
                                .parent = parent,
                                .position = at});
      // The wheel's own frame: its outer face at x = width / 2 outwards.
      glm::vec3 shift{-width * 0.5f, 0, 0};
      CarModel::Node tyre{.name = "Tire", .parent = locator};
      tyre.mesh = ToMesh(wheel, wheelFrame, shift, left, tyreBatches);
      for (const auto& key : tyreBatches) tyre.materials.push_back(material(key));
      model->Add(std::move(tyre));
      CarModel::Node rim{.name = "rim_stock", .parent = locator};
      rim.mesh = ToMesh(wheel, wheelFrame, shift, left, rimBatches);
      for (const auto& key : rimBatches) rim.materials.push_back(material(key));
      model->Add(std::move(rim));
      // The calliper holds still while the wheel spins: its own object, which the race car
      // keeps from turning with the locator.
      if (!brakeBatches.empty()) {
        CarModel::Node brake{.name = "brake_skiprot", .parent = locator};
        brake.mesh = ToMesh(wheel, wheelFrame, shift, left, brakeBatches);
        for (const auto& key : brakeBatches) brake.materials.push_back(material(key));
        model->Add(std::move(brake));
      }
      // Inside the loop over sides, so both wheels of the axle are counted. Kit pieces are not
      // part of the total.
      for (const auto& [key, indices] : wheel.batches)
        model->triangles += static_cast<int>(indices.size() / 3);
    }
  }
  return model;
}

Ptr<CarPhysicsTemplate> BuildPhysics(std::string_view name) {
  const CarEntry* entry = FindCar(name);
  if (!entry) return nullptr;
  std::optional<Archetype> designed = DesignOf(*entry);
  if (!designed) return nullptr;
  const CarDesign& d = designed->design;
  auto p = New<CarPhysicsTemplate>();
  // The car's height is the highest point of its roof curve, or 1.3 when the design has none.
  float height = d.roof.empty() ? 1.3f : 0;
  for (glm::vec2 r : d.roof) height = std::max(height, r.y);
  // The origin lies midway between the axles, which need not be the middle of the body. With
  // overhang .9, wheelbase 2.6 and length 4.5 the box centre is at z = 1.3 + .9 - 2.25 = -.05.
  p->boundsCentre = {0, height * 0.5f, d.wheelbase * 0.5f + d.overhang - d.length * 0.5f};
  p->boundsExtents = {d.width * 0.5f, height * 0.5f, d.length * 0.5f};
  p->desc = PhysicsOf(*entry);
  // Must follow the assignment of desc, which would overwrite it. The weight box is thereby the
  // same as the car's bounds.
  p->desc.weight.boxCentre = p->boundsCentre;
  p->desc.weight.boxHalfSize = p->boundsExtents;
  for (int axle = 0; axle < 2; ++axle) {
    const TyreSize& t = d.tyres[axle];
    vehicle::TyreDesc& tyre = axle == 0 ? p->desc.frontTyre : p->desc.rearTyre;
    tyre.rimDiameter = t.rimInches;
    tyre.width = t.widthMm;
    tyre.profile = t.profile;
    // Half the rim's diameter in metres (.0127 per inch) plus the tyre wall, with the profile
    // taken as a percentage of the width. 18 inches, 245 mm and 40 give .2286 + .098 = .3266.
    float r = t.rimInches * .0127f + t.widthMm * t.profile * 1e-5f;
    float z = axle == 0 ? d.wheelbase * 0.5f : -d.wheelbase * 0.5f;
    // The same side position as in WheelLocatorOf: the hub is .012 inside the body's side and the
    // tyre's middle half a width further in. Both must change together, or the physics wheels
    // would leave the visible ones.
    float x = d.width * 0.5f - .012f - t.widthMm / 2000.f;
    p->wheels[axle * 2] = {-x, r, z};
    p->wheels[axle * 2 + 1] = {x, r, z};
  }
  p->cylinders = entry->physics->cylinders;
  p->electric = entry->physics->electric;
  return p;
}

std::vector<std::string> CarNames() {
  std::vector<std::string> out;
  for (const CarEntry& e : Table()) out.emplace_back(e.name);
  return out;
}

namespace {

// The last few car and rim models built, kept across the resource cache's clearing between
// scenes so that the next race with the same cars does not build them again. Their meshes hold
// buffers of the graphics device they were drawn on: when the device starts again (a context
// made or lost) they are all dropped, and the next request builds afresh.
class KeptModels {
 public:
  static constexpr size_t kKept = 6;

  // Looks up under the lock, builds without it, then locks again to store. Two threads may
  // therefore build the same model at once.
  Ptr<Object> Get(std::string_view path, const std::function<Ptr<Object>()>& build) {
    {
      std::lock_guard lock(mutex_);
      DropIfDeviceChanged();
      auto it = Find(path);
      if (it != kept_.end()) {
        // Brings the hit to the front and keeps the order of the rest: a hit on C turns A, B, C
        // into C, A, B.
        std::rotate(kept_.begin(), it, it + 1);  // most recent first
        return kept_.front().second;
      }
    }
    Ptr<Object> made = build();  // unlocked: building may load other models
    // A failed build is not remembered, so the next request tries again.
    if (!made) return nullptr;
    std::lock_guard lock(mutex_);
    // The device may have restarted while the lock was free for building, so the entries are
    // checked again before one is added.
    DropIfDeviceChanged();
    // Another thread may have stored this path in the meantime. Its model stays in the list, and
    // this caller gets the one it built itself.
    if (Find(path) == kept_.end()) {
      kept_.insert(kept_.begin(), {std::string(path), made});
      // The last entry is the one that has gone unused longest.
      if (kept_.size() > kKept) kept_.pop_back();
    }
    return made;
  }

 private:
  using Entry = std::pair<std::string, Ptr<Object>>;
  // Must be called with the mutex held, like DropIfDeviceChanged; the iterator is good only until
  // the list changes.
  std::vector<Entry>::iterator Find(std::string_view path) {
    return std::find_if(kept_.begin(), kept_.end(),
                        [&](const Entry& e) { return e.first == path; });
  }
  void DropIfDeviceChanged() {
    if (generation_ == Gpu::Device().Generation()) return;
    kept_.clear();
    generation_ = Gpu::Device().Generation();
  }

  std::mutex mutex_;
  std::uint32_t generation_ = 0;
  std::vector<Entry> kept_;
};

KeptModels& KeptCars() {
  // A local static is made at first use, so it does not depend on the order in which globals are
  // initialized. Cars and rims have separate lists, and loading many rims does not push cars out.
  static KeptModels kept;
  return kept;
}
KeptModels& KeptRims() {
  static KeptModels kept;
  return kept;
}

}  // namespace

void Install() {
  static std::once_flag once;
  // Makes repeated calls harmless: the providers are registered once, whether the call comes from
  // kInstalled or from elsewhere.
  std::call_once(once, [] {
    Resources::RegisterProvider(
        "Cars/", [](std::string_view path, const TypeInfo& type) -> Ptr<Object> {
          // Answers for exactly this type; a request for another type under the same prefix gets
          // null.
          if (&type != &CarModel::StaticType()) return nullptr;
          // "Cars/NAME/NAME", and "Cars/NAME/NAME_lod" for the cheaper model.
          std::string_view rest = path.substr(5);
          size_t slash = rest.find('/');
          if (slash == std::string_view::npos) return nullptr;
          std::string_view name = rest.substr(0, slash), file = rest.substr(slash + 1);
          if (file == name) return KeptCars().Get(path, [&] { return BuildModel(name, false); });
          // The 4 is the length of "_lod". The full and the cheaper model are kept under their own
          // paths, so they take two of the six places.
          if (file.size() == name.size() + 4 && file.substr(0, name.size()) == name &&
              file.substr(name.size()) == "_lod") {
            return KeptCars().Get(path, [&] { return BuildModel(name, true); });
          }
          return nullptr;
        });
    Resources::RegisterProvider(
        "RimModels/", [](std::string_view path, const TypeInfo& type) -> Ptr<Object> {
          if (&type != &RimModel::StaticType()) return nullptr;
          return KeptRims().Get(path, [&] { return BuildRim(path.substr(10)); });
        });
    Resources::RegisterProvider("PieceModels/",
                                [](std::string_view path, const TypeInfo& type) -> Ptr<Object> {
                                  if (&type != &PieceModel::StaticType()) return nullptr;
                                  std::string_view rest = path.substr(12);
                                  size_t slash = rest.find('/');
                                  if (slash == std::string_view::npos) return nullptr;
                                  // Pieces skip the kept list: a request that reaches this
                                  // provider builds the piece again.
                                  return BuildPiece(rest.substr(0, slash), rest.substr(slash + 1));
                                });
    // "Cars/NAME/PIECE": a body kit variant of the car.
    Resources::RegisterTemplateProvider("Cars/", [](std::string_view path) -> Ptr<Template> {
      std::string_view rest = path.substr(5);
      size_t slash = rest.find('/');
      if (slash == std::string_view::npos) return nullptr;
      // The model provider above shares the "Cars/" prefix but answers requests for objects; this
      // one answers requests for templates, such as "Cars/NAME/hood_a".
      return PieceTemplate(rest.substr(0, slash), rest.substr(slash + 1));
    });
    Resources::RegisterProvider("Physics/",
                                [](std::string_view path, const TypeInfo& type) -> Ptr<Object> {
                                  if (&type != &CarPhysicsTemplate::StaticType()) return nullptr;
                                  return BuildPhysics(path.substr(8));
                                });
  });
}

Ptr<RimModel> BuildRim(std::string_view name) {
  const carshape::RimDesign* design = FindRim(name);
  if (!design) return nullptr;
  const TyreSize size{RimModel::kRimInches, 235, .4f};
  const ShapeMesh wheel = buildWheel(size, *design);
  // Passing false leaves the tyre out, so the model is the bare rim.
  std::vector<std::pair<Mat, Part>> batches = BatchesOf(wheel, false);
  // The calliper stays with the car's own brake.
  std::erase_if(batches,
                [](const std::pair<Mat, Part>& key) { return key.first == Mat::Calliper; });
  // The rim's face and spokes first: the first material is the one that stands for the rim's
  // colour, and a dark centre cap or hole before it would make the rim read black.
  {
    std::vector<std::pair<Mat, Part>> face, rest;
    for (const auto& key : batches)
      (key.first == Mat::Rim || key.first == Mat::Spoke ? face : rest).push_back(key);
    // The rest keeps its relative order behind the face. This happens before the meshes and
    // materials are made, so both follow the new order.
    face.insert(face.end(), rest.begin(), rest.end());
    batches = std::move(face);
  }
  // Rims come bare: a bright alloy that a chosen colour replaces.
  Archetype look{};
  // Index 2 is the colour MakeMaterial reads for both rim and spoke. The remaining colours stay
  // black; they serve paint and callipers, which a rim does not need.
  look.colours[2] = glm::vec3(.62f, .63f, .66f);
  auto model = New<RimModel>();
  // The same outward shift as for a car's own wheels, so a rim sits correctly on a wheel locator
  // at the middle of the tyre.
  const glm::vec3 shift{-size.widthMm / 1000.f * 0.5f, 0, 0};
  model->right = ToMesh(wheel, Frame{0}, shift, false, batches);
  model->left = ToMesh(wheel, Frame{0}, shift, true, batches);
  // One list serves both meshes, since left and right are made from the same batches in the same
  // order.
  for (const auto& key : batches)
    model->materials.push_back(MakeMaterial(look, key.first, key.second));
  model->radius = RimModel::kRimInches * .0127f + .016f;
  return model;
}

Ptr<Template> RimTemplate(std::string_view name) {
  static std::map<std::string, Ptr<Template>, std::less<>> compiled;
  if (auto it = compiled.find(name); it != compiled.end()) return it->second;
  // An unknown rim is turned away before compiling and leaves no entry behind.
  if (!FindRim(name)) return nullptr;
  const std::string path = "Rims/" + std::string(name);
  Ptr<Template> t =
      Template::Compile(ComponentTemplate(name, path, "GeneratedRim", {{"rim", name}}), path);
  compiled.emplace(std::string(name), t);
  return t;
}

namespace {
// The comma operator runs Install for its effect and yields true, so the providers are registered
// while this file's globals are initialized, with no call from outside.
[[maybe_unused]] const bool kInstalled = (Install(), true);
}

}  // namespace CarContent
