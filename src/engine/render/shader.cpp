#include "engine/render/shader.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/gpu.h"
#include "engine/render/texture.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"

REFLECT(Shader, Object, PROPERTY(Name), PROPERTY(IsStandIn), PROPERTY(PassCount));

namespace {

// Drawn in place of a missing or broken shader: flat grey, cheap, opaque.
constexpr std::string_view kStandInSource = R"(#pass Main
#vertex
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(a_Position, 1.0)); }
#fragment
precision mediump float;
out vec4 color;
void main() { color = vec4(0.5, 0.5, 0.5, 1.0); }
)";

// State shared by the static methods of Shader. ForgetAll empties the shader table only; keywords
// and globals stay as they are.
struct Library {
  std::unordered_map<std::string, Ptr<Shader>> shaders;
  std::unordered_set<int> globalKeywords;
  std::uint32_t globalKeywordsVersion = 1;
  PropertyBlock globals;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// Names are paths under "shaders/": letters, digits, "_", "-", "." and "/" between
// parts, never an empty, "." or ".." part.
bool SafeName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  size_t start = 0;
  // The test is <= so that a trailing slash yields one more, empty part: for "UI/" the second
  // round starts at 3, equal to the size, and is refused. "UI/Blur" gives "UI" and "Blur", then
  // start becomes 8, past the size of 7, and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '-' || c == '.' || c == ' ';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

// Returns 0 when compilation fails, with the driver's message in log. On success log is untouched
// and the caller owns the shader object.
std::uint32_t CompileStage(GLenum kind, const std::string& text, std::string* log) {
  GLuint shader = glCreateShader(kind);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    *log = buffer;
    while (!log->empty() && (log->back() == '\n' || log->back() == ' ')) log->pop_back();
    // The failed object still exists in GL. The caller gets only 0 and could not delete it.
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Floats that one element takes in a program's value cache. Link multiplies this by the array
// length, so a mat4[2] takes 32.
int FloatsOf(GLenum type) {
  switch (type) {
    case GL_FLOAT:
    case GL_INT:
    case GL_BOOL:
      return 1;
    case GL_FLOAT_VEC2:
      return 2;
    case GL_FLOAT_VEC3:
      return 3;
    case GL_FLOAT_VEC4:
      return 4;
    case GL_FLOAT_MAT3:
      return 9;
    case GL_FLOAT_MAT4:
      return 16;
    default:
      return 0;  // samplers keep no cached value
  }
}

bool IsSampler(GLenum type) {
  return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW;
}

// Links a program and reads its uniforms. Returns null on failure with the driver's log.
std::unique_ptr<ShaderProgram> Link(const std::string& vertex, const std::string& fragment,
                                    std::string* log) {
  std::uint32_t vs = CompileStage(GL_VERTEX_SHADER, vertex, log);
  if (!vs) {
    *log = "vertex: " + *log;
    return nullptr;
  }
  std::uint32_t fs = CompileStage(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    // The vertex stage did compile, so it must be released on this path too.
    glDeleteShader(vs);
    *log = "fragment: " + *log;
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Bindings take effect at link time, so this loop must stay ahead of glLinkProgram.
  for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    glBindAttribLocation(program, slot, kSlotNames[slot]);
  glLinkProgram(program);
  // GL keeps an attached shader alive until its program is deleted, so these calls only mark the
  // stages for release and nothing has to track them later.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buffer[2048] = {};
    glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
    *log = std::string("link: ") + buffer;
    glDeleteProgram(program);
    return nullptr;
  }

  auto result = std::make_unique<ShaderProgram>();
  result->program = program;
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  Gpu& gpu = Gpu::Device();
  // glUniform1i below writes to the program in use, so this one must be current before the loop.
  gpu.UseProgram(program);
  int nextUnit = 0;
  int cacheSize = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    std::string_view n(name);
    if (n.starts_with("gl_")) continue;
    // GL reports an array as "_Weights[0]", while the property goes by the bare name. The location
    // query below still takes the unshortened name.
    if (n.ends_with("[0]")) n.remove_suffix(3);
    ShaderUniform u;
    u.location = glGetUniformLocation(program, name);
    if (u.location < 0) continue;  // a member of a block
    u.glType = type;
    u.count = size;
    u.propertyId = ShaderPropertyId(n);
    if (IsSampler(type)) {
      // Samplers past the limit are left out of the uniform list. With nextUnit starting at 0, the
      // highest unit given out is kTextureUnits - 2.
      if (nextUnit >= Gpu::kTextureUnits - 1) continue;  // the last unit is for uploads
      u.unit = nextUnit++;
      u.cube = type == GL_SAMPLER_CUBE;
      // The unit stays with the program, so setting it once at link time is enough.
      glUniform1i(u.location, u.unit);
    } else {
      // Values are packed in list order: a mat4 gets offset 0, a vec4[4] after it offset 16, and
      // the next uniform starts at 32.
      u.cacheOffset = cacheSize;
      cacheSize += FloatsOf(type) * size;
    }
    result->uniforms.push_back(u);
  }
  result->cache.assign(static_cast<size_t>(cacheSize), 0.0f);
  // One flag per uniform, by its index in uniforms, not per float. They start false so that a
  // first value of zero is not mistaken for one already sent.
  result->cacheValid.assign(result->uniforms.size(), false);
  return result;
}

}  // namespace

Shader::~Shader() {
  DropPrograms();
}

// Deletes the GL programs of the current generation and merely forgets older ones. Pointers handed
// out by Program dangle afterwards.
void Shader::DropPrograms() {
  Gpu& gpu = Gpu::Device();
  // A program of a context that is gone may share its number with one of the current context.
  for (auto& [key, program] : programs_) {
    if (program && program->generation == gpu.Generation()) gpu.DeleteProgram(program->program);
  }
  programs_.clear();
}

const Ptr<Shader>& Shader::StandIn() {
  static Ptr<Shader> standIn = [] {
    ShaderSource source;
    std::string ignored;
    ShaderSource::Parse(kStandInSource, &source, &ignored);
    return Make("Hidden/StandIn", std::move(source), true);
  }();
  return standIn;
}

void Shader::ForgetAll() {
  // After this, Find reads the files again, also for names that failed before.
  TheLibrary().shaders.clear();
  // This instance lives in a function static, not in the library, so clearing the table does not
  // reach it.
  StandIn()->DropPrograms();
}

Ptr<Shader> Shader::Make(std::string_view name, ShaderSource source, bool standIn) {
  auto shader = New<Shader>();
  shader->name_ = name;
  shader->source_ = std::move(source);
  shader->standIn_ = standIn;
  // Ids go in the same order as source_.keywords. KeywordBit and StageText both take the index as
  // the bit number, so the two lists must stay parallel.
  for (const auto& k : shader->source_.keywords) shader->keywordIds_.push_back(ShaderKeywordId(k));
  for (const auto& d : shader->source_.defaults) {
    int id = ShaderPropertyId(d.name);
    if (d.components == 1) {
      shader->defaults_.SetFloat(id, d.value[0]);
    } else if (d.components > 1) {
      // Parts that were not given stay 0: "#default _Tiling 2 3" becomes (2, 3, 0, 0).
      shader->defaults_.SetVector(id, {d.value[0], d.value[1], d.value[2], d.value[3]});
    } else {
      // Zero components mean a texture. White is both the answer for "white" and the end of the
      // chain.
      const Ptr<Texture2D>& t = d.texture == "black"  ? Texture2D::Black()
                                : d.texture == "grey" ? Texture2D::Grey()
                                : d.texture == "bump" ? Texture2D::FlatNormal()
                                                      : Texture2D::White();
      shader->defaults_.SetTexture(id, t);
    }
  }
  return shader;
}

// The result is not entered in the library, so this call does not make the name known to Find.
Ptr<Shader> Shader::FromSource(std::string_view name, std::string_view text, std::string* error) {
  ShaderSource source;
  if (!ShaderSource::Parse(text, &source, error)) return nullptr;
  return Make(name, std::move(source), false);
}

Ptr<Shader> Shader::Find(std::string_view name) {
  Library& library = TheLibrary();
  std::string key(name);
  auto it = library.shaders.find(key);
  if (it != library.shaders.end()) return it->second;

  std::string error;
  Ptr<Shader> shader;
  // Checked before the name becomes part of a resource path.
  if (!SafeName(name)) {
    error = "not a valid shader name";
  } else if (auto text = Resources::LoadText("shaders/" + key + ".shader")) {
    shader = FromSource(name, *text, &error);
  } else {
    error = "no such shader file";
  }
  if (!shader) {
    LogSink::Write(LogLevel::Error,
                   "Shader.Find: shader \"" + key + "\": " + error + "; drawing with the stand-in");
    ShaderSource standIn;
    std::string ignored;
    ShaderSource::Parse(kStandInSource, &standIn, &ignored);
    shader = Make(name, std::move(standIn), true);
  }
  library.shaders.emplace(key, shader);
  return shader;
}

// Passes may share a name; the first match wins.
int Shader::FindPass(std::string_view name) const {
  for (size_t i = 0; i < source_.passes.size(); ++i) {
    if (source_.passes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// An index out of range gets the default state here, while Program uses pass 0 for it.
const RenderState& Shader::PassState(int pass) const {
  static const RenderState none;
  if (pass < 0 || pass >= PassCount()) return none;
  return source_.passes[static_cast<size_t>(pass)].state;
}

// With keywords FOG and SHADOWS, SHADOWS has index 1 and so bit value 2. Parse allows at most 32
// keywords, which keeps the shift within the mask. The 0 for an unknown keyword can be ORed into a
// mask without effect.
std::uint32_t Shader::KeywordBit(int keywordId) const {
  for (size_t i = 0; i < keywordIds_.size(); ++i) {
    if (keywordIds_[i] == keywordId) return 1u << i;
  }
  return 0;
}

// The pointer is good until Compile replaces the entry or DropPrograms clears the table, so ask
// again rather than keep it across a context change.
ShaderProgram* Shader::Program(int pass, std::uint32_t mask) {
  if (pass < 0 || pass >= PassCount()) pass = 0;
  // The pass fills the upper half and the mask the lower, so pass 1 with mask 5 gives 0x100000005
  // and no two pairs collide. Compile must build the same key.
  std::uint64_t key = (static_cast<std::uint64_t>(pass) << 32) | mask;
  auto it = programs_.find(key);
  Gpu& gpu = Gpu::Device();
  // Programs made while there was no GL are empty, and those of a context that is gone name
  // nothing of this one; both compile again once there is GL.
  if (it != programs_.end() &&
      (!gpu.Live() || (it->second->program != 0 && it->second->generation == gpu.Generation())))
    return it->second.get();
  return Compile(pass, mask);
}

ShaderProgram* Shader::Compile(int pass, std::uint32_t mask) {
  std::uint64_t key = (static_cast<std::uint64_t>(pass) << 32) | mask;
  std::unique_ptr<ShaderProgram> program;
  if (!Gpu::Device().Live()) {
    program = std::make_unique<ShaderProgram>();
  } else {
    std::string log;
    program = Link(source_.StageText(pass, false, mask), source_.StageText(pass, true, mask), &log);
    if (!program) {
      // The flag belongs to the shader, not to the variant, so further failing variants are not
      // logged.
      if (!reportedFailure_) {
        LogSink::Write(LogLevel::Error, "Shader.Compile: shader \"" + name_ + "\" pass " +
                                            std::to_string(pass) + " does not compile (" + log +
                                            "); drawing with the stand-in");
        reportedFailure_ = true;
      }
      ShaderSource standIn;
      std::string ignored;
      ShaderSource::Parse(kStandInSource, &standIn, &ignored);
      program = Link(standIn.StageText(0, false, 0), standIn.StageText(0, true, 0), &log);
      if (!program) program = std::make_unique<ShaderProgram>();
    }
  }
  program->generation = Gpu::Device().Generation();
  ShaderProgram* result = program.get();
  // An older entry is replaced without deleting its GL program: Program comes here for an existing
  // key only if that entry has number 0 or belongs to another generation.
  programs_[key] = std::move(program);
  return result;
}

void Shader::EnableKeyword(std::string_view keyword) {
  Library& library = TheLibrary();
  // insert tells whether the keyword was new. Enabling it twice leaves the version alone, so a
  // changed version means the set did change.
  if (library.globalKeywords.insert(ShaderKeywordId(keyword)).second)
    ++library.globalKeywordsVersion;
}

void Shader::DisableKeyword(std::string_view keyword) {
  Library& library = TheLibrary();
  if (library.globalKeywords.erase(ShaderKeywordId(keyword)) > 0) ++library.globalKeywordsVersion;
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
  return IsKeywordEnabled(ShaderKeywordId(keyword));
}

bool Shader::IsKeywordEnabled(int keywordId) {
  return TheLibrary().globalKeywords.count(keywordId) > 0;
}

std::uint32_t Shader::GlobalKeywordsVersion() {
  return TheLibrary().globalKeywordsVersion;
}

// The setters below turn names into ids with ShaderPropertyId, the same call Link uses for
// uniforms, so a global and a uniform meet by id.
PropertyBlock& Shader::Globals() {
  return TheLibrary().globals;
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
  Globals().SetFloat(ShaderPropertyId(name), value);
}
void Shader::SetGlobalVector(std::string_view name, const glm::vec4& value) {
  Globals().SetVector(ShaderPropertyId(name), value);
}
void Shader::SetGlobalMatrix(std::string_view name, const glm::mat4& value) {
  Globals().SetMatrix(ShaderPropertyId(name), value);
}
void Shader::SetGlobalTexture(std::string_view name, Ptr<Texture> texture) {
  Globals().SetTexture(ShaderPropertyId(name), std::move(texture));
}
// A name that was never set reads as 0.
float Shader::GetGlobalFloat(std::string_view name) {
  const PropertyValue* v = Globals().Find(ShaderPropertyId(name));
  return v ? v->AsFloat() : 0.0f;
}
glm::vec4 Shader::GetGlobalVector(std::string_view name) {
  const PropertyValue* v = Globals().Find(ShaderPropertyId(name));
  return v ? v->AsVector() : glm::vec4(0.0f);
}
