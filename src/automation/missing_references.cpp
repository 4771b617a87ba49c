#include "automation/missing_references.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "automation/test_registry.h"
#include "automation/ui_test.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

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
  if (level != LogLevel::Warning) return false;
  std::string lower = condition;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  bool missing = Contains(lower, "missed behaviour") || Contains(lower, "is missing") ||
                 Contains(lower, "not found") || Contains(lower, "can't find");
  if (!missing) return false;
  ReferenceInfo info;
  info.Condition = condition;
  Runtime* runtime = Runtime::Current();
  if (runtime && runtime->ActiveScene()) info.Scene = runtime->ActiveScene()->Name();
  if (test) {
    info.Test = test->GameObject() ? test->GameObject()->Name() : std::string();
    if (test->CurrentTest()) info.Test += "." + test->CurrentTest()->name;
  }
  info.Info = info.Condition + " | Scene: " + info.Scene + " | Current Test: " + info.Test;
  if (Contains(lower, "localization key")) {
    Append(localizations_, std::move(info));
  } else if (Contains(lower, "sprite") || Contains(lower, "texture")) {
    Append(images_, std::move(info));
  } else if (Contains(lower, "script") || Contains(lower, "behaviour")) {
    Append(scripts_, std::move(info));
  } else {
    Append(others_, std::move(info));
  }
  return true;
}

int MissingReferences::CountMissingReferences() const {
  return static_cast<int>(scripts_.size() + localizations_.size() + images_.size() +
                          others_.size());
}

void MissingReferences::WriteMissingReferencesToFile() const {
  std::ofstream out(ReportingTestsRunner::GetReportLogFilePath(testLogFileName),
                    std::ios::trunc | std::ios::binary);
  if (CountMissingReferences() == 0) {
    out << "No Missing References!";
    return;
  }
  out << "Navigation, search for:\nMissing Scripts:\nMissing Localizations:\nMissing Images:\n"
         "Other Missing References:\n\n\n";
  const std::pair<const char*, const std::vector<ReferenceInfo>*> sections[] = {
      {"Missing Scripts:", &scripts_},
      {"Missing Localizations:", &localizations_},
      {"Missing Images:", &images_},
      {"Other Missing References:", &others_}};
  bool first = true;
  for (const auto& [title, list] : sections) {
    if (!first) out << '\n';
    first = false;
    out << "----------------> " << title << '\n';
    for (const auto& info : *list) out << info.Info << '\n';
  }
}

std::vector<TestsRunner::TestReport> MissingReferences::CreateTestReports() const {
  TestsRunner::TestReport report;
  report.Name = testLogFileName;
  int count = CountMissingReferences();
  if (count > 0)
    report.FailedMessage = "FAILED with " + std::to_string(count) + " missing references";
  return {report};
}

void MissingReferences::PrintMissingReferencesToLog() const {
  if (CountMissingReferences() == 0) return;
  const std::pair<const char*, const std::vector<ReferenceInfo>*> sections[] = {
      {"Missing Scripts:", &scripts_},
      {"Missing Localizations:", &localizations_},
      {"Missing Images:", &images_},
      {"Other Missing References:", &others_}};
  for (const auto& [title, list] : sections) {
    Log::Warning(std::string("----------------> ") + title);
    for (const auto& info : *list) Log::Warning(info.Info);
  }
}

void MissingReferences::Clear() {
  scripts_.clear();
  localizations_.clear();
  images_.clear();
  others_.clear();
}
