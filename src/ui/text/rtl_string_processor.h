// Texts of the right-to-left languages (Arabic, Persian) made ready for display.
//
// The text engine orders and joins right-to-left letters itself (engine/text/text_layout.h),
// so a text keeps its reading order here. What is prepared is what the engine cannot know:
// every paragraph with a right-to-left letter begins with a right-to-left mark, so that one
// that starts with a Latin name or a figure still reads from the right; diacritics are left
// out; a Persian text gets the Persian forms of yeh and keheh and Eastern Arabic-Indic digits,
// an Arabic one keeps Western digits. Markup tags, placeholders ("{0}", "%count%") and
// bracketed parts are kept exactly as written, wherever they occur.
//
//   RTLStringProcessor::ReverseRTLString("VIP {0}: 5 روز", Language::Persian)
//     // "\u200FVIP {0}: ۵ روز"
//
// Main thread only.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "core/settings/language.h"

namespace RTLStringProcessor {

// Text files whose texts are never prepared: the notifications that the system shows, which
// lays them out itself.
extern const std::set<std::string, std::less<>> ExceptionFiles;

// Replaces `val` by its display form when `lang` is written right to left, `val` differs from
// the English text (an untranslated text stays as it is) and `filename` (a file's own name,
// without its folder) is not one of ExceptionFiles.
void FixRightToLeftLang(std::string& val, std::string_view filename, std::string_view englishValue,
                        ::Language lang);

// The display form of `s` in `lang`.
std::string ReverseRTLString(std::string_view s, ::Language lang);

}  // namespace RTLStringProcessor
