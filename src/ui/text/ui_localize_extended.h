// A label (or picture) whose text is made of pieces, each a text key or a fixed text, each
// optionally changed in case. The text is written when the component starts, whenever it is
// enabled again, and when the language changes.
//
//   UILocalizeExtended: {entries: [labelRace, {key: " 1/4", localize: false}]}
//
// A key marked `units` names a figure's unit: with metric units chosen its text is the one of
// the key followed by "-metric" ("label0To60" shows "0-60 mph", or "0-97 km/h" in metric).
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

struct DataNode;
class ParseContext;

struct LocalizationEntry {
  enum class StringFormat : int32_t { None = 0, ToLower = 1, ToUpper = 2, ToTitleCase = 3 };
  bool localize = true;
  bool units = false;  // the key has a "-metric" twin, used while metric units are chosen
  std::string key;
  StringFormat format = StringFormat::None;

  // Removes every line break from the key, for one-line labels.
  void MakeKeyOneLine();
  // A plain string is a key; a map names key, localize, units and format.
  static bool ParseData(const DataNode& n, LocalizationEntry& out, ParseContext& ctx);
};
REFLECT_ENUM(LocalizationEntry::StringFormat, None, ToLower, ToUpper, ToTitleCase);

class UILocalizeExtended : public Component {
  REFLECTED;

 public:
  bool UpdateSelfLayout = false;
  bool UpdateParentLayout = false;
  bool UpdateQorLabelChangeCase = false;  // re-apply the case changer beside the label
  std::vector<LocalizationEntry> entries;
  Event<> OnLocalized;  // after each localization has written its text

  // The composed text.
  std::string Compose();
  // Writes a text into the label or the picture; an empty text is ignored.
  void SetValue(const std::string& text);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 protected:
  virtual void Localize();

 private:
  bool OneLine() const;
  bool started_ = false;
  bool listening_ = false;
};
