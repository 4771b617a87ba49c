// Collects the broken links of the designer's content that scenarios meet (text keys not in
// the language file, pictures that cannot be loaded, missing behaviours) over a whole run,
// instead of failing the scenario that met them, and reports them as one more test at the
// end. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "automation/tests_runner.h"
#include "engine/runtime/log_sink.h"

class UITest;

class MissingReferences {
 public:
  static constexpr const char* testLogFileName = "MissingReferencesTest";

  struct ReferenceInfo {
    std::string Condition;  // the line as logged
    std::string Scene;      // the active scene then
    std::string Test;       // "Scenario.Method"
    std::string Info;       // the line of the report
  };

  // True when the line was taken as a missing reference: a warning that speaks of something
  // missing or not found. The runner then lets it pass.
  bool LookForMissingReferencesInLog(const UITest* test, const std::string& condition,
                                     LogLevel level);
  // "test-report/TEST-MissingReferencesTest.out".
  void WriteMissingReferencesToFile() const;
  // One report, failed when anything was collected.
  std::vector<TestsRunner::TestReport> CreateTestReports() const;
  void PrintMissingReferencesToLog() const;
  void Clear();
  bool HasMissingReferences() const;
  int CountMissingReferences() const;

  const std::vector<ReferenceInfo>& Scripts() const { return scripts_; }
  const std::vector<ReferenceInfo>& Localizations() const { return localizations_; }
  const std::vector<ReferenceInfo>& Images() const { return images_; }
  const std::vector<ReferenceInfo>& Others() const { return others_; }

 private:
  // Files the line under its kind, the first match winning: localization key, sprite or
  // texture, script or behaviour, anything else.
  void AddMissingReference(const UITest* test, const std::string& condition,
                           const std::string& lowered);
  void AddMissingScriptReference(ReferenceInfo info);
  void AddMissingLocalizationReference(ReferenceInfo info);
  void AddMissingImageReference(ReferenceInfo info);
  void AddMissingOtherReference(ReferenceInfo info);

  std::vector<ReferenceInfo> scripts_, localizations_, images_, others_;
};
