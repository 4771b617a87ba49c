// Resources by path: everything a designer makes lives as text under assets/ and is found
// by its resource path, relative and without "..": "ui/button" is assets/ui/button.yaml.
//
//   Ptr<Template> t = Resources::LoadTemplate("ui/button");
//   Ptr<RaceSettings> s = Resources::Load<RaceSettings>("settings/race");
//   std::optional<std::string> text = Resources::LoadText("texts/en.yaml");
//
// Generated resources (cars, tracks, sounds) come from providers registered for a prefix.
// An absolute path or one holding ".." is refused with an error line and gives nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/data_node.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Template;
class Runtime;

namespace Resources {

// The folder that holds the assets (found next to the program, or from STREVO_ASSETS).
void SetRoot(std::filesystem::path root);
const std::filesystem::path& Root();

// True for a relative path without "..", backslashes or empty parts.
bool IsSafePath(std::string_view path);

// Whole files, by path with extension. Empty when missing or refused.
std::optional<std::string> LoadText(std::string_view path);
std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
bool Exists(std::string_view path);
// Every resource path under a folder with the given extension, sorted.
std::vector<std::string> List(std::string_view folder, std::string_view extension);

// A template by path without extension, from its file or else a template provider; made once
// and cached. Null when neither has it. Throws DataError naming
// the file, line and key when it is faulty.
Ptr<Template> LoadTemplate(std::string_view path);

// A settings asset: a YAML file whose `type:` names a reflected class and whose other keys
// are its fields; or what a provider makes for the path. Cached. Null when missing.
Ptr<Object> Load(std::string_view path, const TypeInfo& type);
template <class T>
Ptr<T> Load(std::string_view path) {
  return Cast<T>(Load(path, T::StaticType()));
}

// Makes resources whose paths begin with `prefix` ("cars/", "tracks/").
using Provider = std::function<Ptr<Object>(std::string_view path, const TypeInfo& type)>;
void RegisterProvider(std::string prefix, Provider provider);
// Makes the templates under `prefix` that no file holds (generated models); null for a path it
// does not know. `LoadTemplate` caches what it makes.
using TemplateProvider = std::function<Ptr<Template>(std::string_view path)>;
void RegisterTemplateProvider(std::string prefix, TemplateProvider provider);

// Forgets every cached template and asset (tests; a language change).
void ClearCache();

// Lets `runtime` load scenes from the templates under "scenes/".
void InstallSceneBuilder(Runtime& runtime);

}  // namespace Resources
