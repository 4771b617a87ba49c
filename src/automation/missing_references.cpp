/*
 * Picks the warnings that speak of missing content out of the log and files them under four kinds.
 * A line is matched on a lower-case copy, becomes a record with its scene and test, and goes to
 * the first list whose words fit. The file, the log output and the test report all read these same
 * lists, which keep growing until Clear.
 */
#include "automation/missing_references.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "automation/test_registry.h"
#include "automation/ui_test.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Only the logged line decides what is a duplicate. If the same warning comes up again in another
// scene or test, the record keeps the scene and test that met it first.
void Append(std::vector<MissingReferences::ReferenceInfo>& list,
            MissingReferences::ReferenceInfo info) {
  for (const auto& existing : list)
    if (existing.Condition == info.Condition) return;
  list.push_back(std::move(info));
}

}  // namespace

bool MissingReferences::LookForMissingReferencesInLog(const UITest* test,
                                                      const std::string& condition,
                                                      LogLevel level) {
  // Lines of other levels are refused whatever they say, so an error reading "not found" is not
  // collected here.
  if (level != LogLevel::Warning) return false;
  std::string lower = condition;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which the
  // bytes of non-ASCII text can be. The original line is left alone for the report.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The text searched is already lowered, so a phrase added here must be in lower case or it will
  // never match.
  bool missing = Contains(lower, "missed behaviour") || Contains(lower, "is missing") ||
                 Contains(lower, "not found") || Contains(lower, "can't find");
  if (!missing) return false;
  AddMissingReference(test, condition, lower);
  return true;
}

void MissingReferences::AddMissingReference(const UITest* test, const std::string& condition,
                                            const std::string& lowered) {
  ReferenceInfo info;
  info.Condition = condition;
  Runtime* runtime = Runtime::Current();
  // Without a runtime or an active scene the name stays empty, and the line is still collected.
  // The same goes for a null test.
  if (runtime && runtime->ActiveScene()) info.Scene = runtime->ActiveScene()->Name();
  if (test) {
    info.Test = test->GameObject() ? test->GameObject()->Name() : std::string();
    if (test->CurrentTest()) info.Test += "." + test->CurrentTest()->name;
  }
  // Built last, once the scene and test are known. A record may read "Sprite not found: a | Scene:
  // Lobby | Current Test: Shop.Open".
  info.Info = info.Condition + " | Scene: " + info.Scene + " | Current Test: " + info.Test;
  // The order decides mixed lines: "localization key for sprite x not found" counts as a
  // localization, and "script texture is missing" as an image.
  if (Contains(lowered, "localization key")) {
    AddMissingLocalizationReference(std::move(info));
  } else if (Contains(lowered, "sprite") || Contains(lowered, "texture")) {
    AddMissingImageReference(std::move(info));
  } else if (Contains(lowered, "script") || Contains(lowered, "behaviour")) {
    AddMissingScriptReference(std::move(info));
  } else {
    AddMissingOtherReference(std::move(info));
  }
}

void MissingReferences::AddMissingScriptReference(ReferenceInfo info) {
  Append(scripts_, std::move(info));
}

void MissingReferences::AddMissingLocalizationReference(ReferenceInfo info) {
  Append(localizations_, std::move(info));
}

void MissingReferences::AddMissingImageReference(ReferenceInfo info) {
  Append(images_, std::move(info));
}

void MissingReferences::AddMissingOtherReference(ReferenceInfo info) {
  Append(others_, std::move(info));
}

bool MissingReferences::HasMissingReferences() const {
  return !scripts_.empty() || !localizations_.empty() || !images_.empty() || !others_.empty();
}

int MissingReferences::CountMissingReferences() const {
  return static_cast<int>(scripts_.size() + localizations_.size() + images_.size() +
                          others_.size());
}

void MissingReferences::WriteMissingReferencesToFile() const {
  // The file is opened before the check for records, so a run with none still replaces the report
  // of an earlier run.
  std::ofstream out(ReportingTestsRunner::GetReportLogFilePath(testLogFileName),
                    std::ios::trunc | std::ios::binary);
  if (!HasMissingReferences()) {
    out << "No Missing References!";
    return;
  }
  out << "Navigation, search for:\nMissing Scripts:\nMissing Localizations:\nMissing Images:\n"
         "Other Missing References:\n\n\n";
  // The sections follow the order of the navigation list above. Pointers are held so that the
  // lists are not copied, and a section with no records still prints its title.
  const std::pair<const char*, const std::vector<ReferenceInfo>*> sections[] = {
      {"----------------> Missing Scripts:", &scripts_},
      {"----------------> Missing Localizations:", &localizations_},
      {"----------------> Missing Images:", &images_},
      {"----------------> Other Missing References:", &others_}};
  bool first = true;
  for (const auto& [title, list] : sections) {
    if (!first) out << '\n';
    first = false;
    out << title << '\n';
    for (const auto& info : *list) out << info.Info << '\n';
  }
}

// There is one report in either case, so the check shows up in the results even when it passes.
// With two scripts and one image collected, the message is "FAILED with 3 missing references".
std::vector<TestsRunner::TestReport> MissingReferences::CreateTestReports() const {
  TestsRunner::TestReport report;
  report.Name = testLogFileName;
  if (HasMissingReferences())
    report.FailedMessage = Format("FAILED with {0} missing references", CountMissingReferences());
  return {report};
}

void MissingReferences::PrintMissingReferencesToLog() const {
  // With nothing collected the log gets no line at all, unlike the file, which says so.
  if (!HasMissingReferences()) return;
  const std::pair<const char*, const std::vector<ReferenceInfo>*> sections[] = {
      {"----------------> Missing Scripts:", &scripts_},
      {"----------------> Missing Localizations:", &localizations_},
      {"----------------> Missing Images:", &images_},
      {"----------------> Other Missing References:", &others_}};
  for (const auto& [title, list] : sections) {
    Log::Warning(title);
    for (const auto& info : *list) Log::Warning(info.Info);
  }
}

// Writing and reporting leave the lists as they are, so an object used for a second run carries
// the old records over unless this is called.
void MissingReferences::Clear() {
  scripts_.clear();
  localizations_.clear();
  images_.clear();
  others_.clear();
}
