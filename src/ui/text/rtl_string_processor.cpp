#include "ui/text/rtl_string_processor.h"

#include <regex>
#include <utility>
#include <vector>

#include "core/log.h"
#include "engine/text/utf8_text.h"
#include "ui/text/localization.h"

namespace RTLStringProcessor {

const std::set<std::string, std::less<>> ExceptionFiles = {"notifications.txt"};

namespace {

constexpr char32_t kRightToLeftMark = 0x200F;
constexpr char32_t kFirstMark = 0xF0000, kLastMark = 0xFFFFD;  // a private use plane

void ReplaceEvery(std::string& s, std::string_view what, std::string_view with) {
  if (what.empty()) return;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

bool IsRightToLeftLetter(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF && !(c >= 0x0660 && c <= 0x0669) &&
          !(c >= 0x06F0 && c <= 0x06F9) && !(c >= 0x064B && c <= 0x065F) && c != 0x0670) ||
         (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

bool IsDiacritic(char32_t c) {
  return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

enum class Digits { Western, EasternArabicIndic };

// What the display of a right-to-left text needs of the text itself; the text engine joins
// and orders the letters.
std::string Fix(std::string_view text, Digits digits) {
  const std::u32string in = text::DecodeUtf8(text);
  std::u32string out;
  out.reserve(in.size() + 4);
  size_t paragraph = 0;  // where the paragraph being copied began in `out`
  bool rightToLeft = false;
  auto endParagraph = [&] {
    if (rightToLeft && (paragraph >= out.size() || out[paragraph] != kRightToLeftMark))
      out.insert(out.begin() + static_cast<std::ptrdiff_t>(paragraph), kRightToLeftMark);
    rightToLeft = false;
  };
  for (char32_t c : in) {
    if (c == U'\n') {
      endParagraph();
      out.push_back(c);
      paragraph = out.size();
      continue;
    }
    if (IsDiacritic(c)) continue;
    if (digits == Digits::EasternArabicIndic && c >= U'0' && c <= U'9') c = 0x06F0 + (c - U'0');
    rightToLeft = rightToLeft || IsRightToLeftLetter(c);
    out.push_back(c);
  }
  endParagraph();
  return text::EncodeUtf8(out);
}

std::u32string MapEach(std::u32string s, std::initializer_list<std::pair<char32_t, char32_t>> map) {
  for (char32_t& c : s) {
    for (const auto& [from, to] : map) {
      if (c == from) {
        c = to;
        break;
      }
    }
  }
  return s;
}

// Persian texts are shaped as Arabic ones, with their own yeh and keheh put back after.
std::string FixPersian(std::string_view str) {
  if (str.empty()) return std::string(str);
  if (str.find('<') != std::string_view::npos) {
    Log::InfoFormat("String contains tags, wont fix arabic {0}", std::string(str));
    return std::string(str);
  }
  const std::u32string arabic =
      MapEach(text::DecodeUtf8(str), {{0x06CC, 0x064A}, {0x06A9, 0x0643}});
  const std::string shaped = Fix(text::EncodeUtf8(arabic), Digits::EasternArabicIndic);
  return text::EncodeUtf8(MapEach(
      text::DecodeUtf8(shaped),
      {{0x0643, 0x06A9}, {0x064A, 0x06CC}, {0xFEF2, 0xFBFD}, {0xFEDA, 0xFB8F}, {0xFE83, 0x0622}}));
}

}  // namespace

void FixRightToLeftLang(std::string& val, std::string_view filename, std::string_view englishValue,
                        ::Language lang) {
  if (!IsRightToLeft(lang) || val == englishValue || ExceptionFiles.contains(filename)) return;
  val = ReverseRTLString(val, lang);
}

std::string ReverseRTLString(std::string_view s, ::Language lang) {
  // Markup, placeholders and bracketed parts: an opening mark, then the nearest closing one.
  static const std::regex kProtected(R"([[{<%(].+?[\]})>%])");
  // Each part stands in as a mark of its own while the rest is readied: one character of the
  // private use area, which nothing readies and which cannot run together with the next mark as
  // marks of repeated bars would where two parts touch ("<b>{0}</b>").
  std::string marked(s);
  std::vector<std::pair<std::string, std::string>> kept;  // mark, protected text
  const std::string source(s);
  char32_t mark = kFirstMark;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), kProtected);
       it != std::sregex_iterator() && mark <= kLastMark; ++it, ++mark) {
    const std::string part = it->str();
    std::string code;
    text::AppendUtf8(mark, code);
    ReplaceEvery(marked, part, code);
    kept.emplace_back(code, part);
  }
  std::string shaped =
      lang == ::Language::Persian ? FixPersian(marked) : Fix(marked, Digits::Western);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it)
    ReplaceEvery(shaped, it->first, it->second);
  return shaped;
}

}  // namespace RTLStringProcessor
