#pragma once
// Shaders found by name, with keyword variants and global values.
//
// `Shader::Find("Strevo/Unlit")` reads the resource "shaders/Strevo/Unlit.shader" once and
// keeps it for the run (see shader_source.h for the file format). Each pass is compiled per set
// of keywords on first use. A missing or broken shader, or a variant that does not compile, logs
// the shader's name once and draws with a plain grey stand-in, so a scene never loses a frame to
// it. Global keywords and values apply to every shader that declares them, unless a material
// sets its own. Main thread only.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/property_block.h"
#include "engine/render/shader_source.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// One uniform of a linked program and where its value comes from.
struct ShaderUniform {
  int location = -1;
  std::uint32_t glType = 0;
  int count = 1;  // array length
  int propertyId = -1;
  int unit = -1;        // texture unit of a sampler
  bool cube = false;    // a cube-map sampler
  int cacheOffset = 0;  // into the program's copy of the last uploaded values
};

// A compiled pass variant. Its uniform cache stops values that did not change from being sent
// again.
struct ShaderProgram {
  std::uint32_t program = 0;
  std::uint32_t generation = 0;  // the device's generation when the program was linked
  std::vector<ShaderUniform> uniforms;
  std::vector<float> cache;
  std::vector<bool> cacheValid;
};

class Shader : public Object {
  REFLECTED;

 public:
  Shader() = default;
  ~Shader() override;

  // The shader of that name, loaded on first use; never null (the stand-in takes the place of a
  // missing or broken one, keeping the asked name).
  static Ptr<Shader> Find(std::string_view name);
  // Parses a shader from text; null with the reason in `error` when it is malformed.
  static Ptr<Shader> FromSource(std::string_view name, std::string_view text, std::string* error);
  // The built-in flat grey shader that stands in for missing ones.
  static const Ptr<Shader>& StandIn();
  // Forgets every loaded shader and program (after the GL context changed).
  static void ForgetAll();

  const std::string& Name() const { return name_; }
  bool IsStandIn() const { return standIn_; }
  int PassCount() const { return static_cast<int>(source_.passes.size()); }
  // The index of a pass by name, or -1.
  int FindPass(std::string_view name) const;
  int Queue() const { return source_.queue; }
  const RenderState& PassState(int pass) const;
  const std::vector<std::string>& Keywords() const { return source_.keywords; }
  // The values of the file's #default lines.
  const PropertyBlock& Defaults() const { return defaults_; }
  // The bit of a keyword in variant masks, or 0 when the shader does not know the keyword.
  std::uint32_t KeywordBit(int keywordId) const;

  // The program of a pass for the keywords in `mask`, compiled on first use. Never null; its
  // program is 0 when there is no GL.
  ShaderProgram* Program(int pass, std::uint32_t mask);

  // Global keywords.
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  static bool IsKeywordEnabled(int keywordId);
  // Grows whenever the global keywords change.
  static std::uint32_t GlobalKeywordsVersion();

  // Global values, used where a material does not set its own.
  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalVector(std::string_view name, const glm::vec4& value);
  static void SetGlobalMatrix(std::string_view name, const glm::mat4& value);
  static void SetGlobalTexture(std::string_view name, Ptr<Texture> texture);
  static float GetGlobalFloat(std::string_view name);
  static glm::vec4 GetGlobalVector(std::string_view name);
  static PropertyBlock& Globals();

 private:
  static Ptr<Shader> Make(std::string_view name, ShaderSource source, bool standIn);
  ShaderProgram* Compile(int pass, std::uint32_t mask);
  void DropPrograms();

  std::string name_;
  ShaderSource source_;
  bool standIn_ = false;
  bool reportedFailure_ = false;
  std::map<std::uint64_t, std::unique_ptr<ShaderProgram>> programs_;
  std::vector<int> keywordIds_;
  PropertyBlock defaults_;
};
