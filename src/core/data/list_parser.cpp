/*
 * Turns one text into a list of strings, booleans, numbers or string lists. Text whose first
 * character is '[' is read as a JSON array; other text is cut at separator characters and
 * converted piece by piece. The two routes fail differently: bad JSON is logged and gives nullopt,
 * while a piece that does not convert throws to the caller. Empty separators stand for the
 * defaults.
 */
#include "core/data/list_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/log.h"
#include "platform/json.h"

namespace ListParser {
namespace {

bool IsBlank(char c) {
  // The cast matters: std::isspace is undefined for negative values other than EOF, and a plain
  // char can be negative for bytes above 127.
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::vector<std::string> Split(const std::string& text, const std::string& separators,
                               bool keepEmpty) {
  std::vector<std::string> out;
  size_t start = 0;
  // Each character of `separators` cuts by itself. The loop runs one step past the text so that
  // the last piece is stored too: "a,,b" at ',' gives a, an empty piece and b, or just a and b
  // without keepEmpty.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string::npos) {
      std::string piece = text.substr(start, i - start);
      if (keepEmpty || !piece.empty()) out.push_back(std::move(piece));
      start = i + 1;
    }
  }
  return out;
}

// A JSON array read into `out`; false (with the error logged) when the text is not one.
template <class T>
bool ReadJson(const std::string& text, std::vector<T>& out) {
  try {
    auto json = platform::ParseJson(text);
    if (!json || !json->is_array())
      throw std::invalid_argument("'" + text + "' is not a JSON array");
    // The conversion throws when an element has the wrong type, before `out` is assigned, so a
    // failed read leaves it untouched.
    out = json->get<std::vector<T>>();
    return true;
  } catch (const std::exception& e) {
    Log::Exception(e);
    return false;
  }
}

bool ParseBool(const std::string& piece) {
  std::string t = Trim(piece);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  throw std::invalid_argument("'" + piece + "' is not a boolean");
}

template <class I>
I ParseInteger(const std::string& piece) {
  std::string t = Trim(piece);
  const char* b = t.data();
  const char* e = b + t.size();
  // One sign at most: a '+' is skipped here, so a '-' after it would be a second one.
  if (b != e && *b == '+' && ++b != e && *b == '-') b = e;
  I v = 0;
  // from_chars takes no leading '+' or blanks, hence the steps above. It stops at the first
  // foreign character, so "12a" leaves p before e and is rejected below.
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range("'" + piece + "' is out of range");
  if (ec != std::errc() || p != e || b == e)
    throw std::invalid_argument("'" + piece + "' is not an integer");
  return v;
}

template <class F>
F ParseReal(const std::string& piece) {
  std::string t = Trim(piece);
  const char* b = t.data();
  const char* e = b + t.size();
  if (b != e && *b == '+' && ++b != e && *b == '-') b = e;
  F v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  // Values beyond the type's range land here too, unlike in ParseInteger: "1e400" as a double is
  // reported as not a number.
  if (ec != std::errc() || p != e || b == e)
    throw std::invalid_argument("'" + piece + "' is not a number");
  return v;
}

template <class T, class Convert>
std::optional<std::vector<T>> ParseTyped(const std::string& text, const std::string& separators,
                                         Convert convert) {
  std::vector<T> out;
  if (!text.empty() && text[0] == '[') {
    if (!ReadJson(text, out)) return std::nullopt;
    return out;
  }
  // Empty pieces are dropped, but a blank one reaches `convert`: at ',' "1,,2" gives 1 and 2,
  // while "1, ,2" throws. Empty text gives an empty list.
  for (const auto& piece :
       Split(text, separators.empty() ? DefaultListSeparatorCharacters : separators, false))
    out.push_back(convert(piece));
  return out;
}

}  // namespace

std::optional<std::vector<std::string>> ParseStringList(const std::string& text,
                                                        const std::string& separators,
                                                        SplitOptions options) {
  // With SplitOptions::None empty text yields one empty string, not an empty list. Strings from
  // JSON are taken as they are, without Trim.
  std::vector<std::string> out;
  if (!text.empty() && text[0] == '[') {
    if (!ReadJson(text, out)) return std::nullopt;
    return out;
  }
  // Empty pieces are removed before trimming, so blanks survive as an empty text.
  for (const auto& piece :
       Split(text, separators.empty() ? DefaultListSeparatorCharacters : separators,
             options == SplitOptions::None))
    out.push_back(Trim(piece));
  return out;
}

std::optional<std::vector<bool>> ParseBoolList(const std::string& text,
                                               const std::string& separators) {
  return ParseTyped<bool>(text, separators, ParseBool);
}
std::optional<std::vector<int32_t>> ParseIntList(const std::string& text,
                                                 const std::string& separators) {
  return ParseTyped<int32_t>(text, separators, ParseInteger<int32_t>);
}
std::optional<std::vector<int64_t>> ParseLongList(const std::string& text,
                                                  const std::string& separators) {
  return ParseTyped<int64_t>(text, separators, ParseInteger<int64_t>);
}
std::optional<std::vector<float>> ParseFloatList(const std::string& text,
                                                 const std::string& separators) {
  return ParseTyped<float>(text, separators, ParseReal<float>);
}
std::optional<std::vector<double>> ParseDoubleList(const std::string& text,
                                                   const std::string& separators) {
  return ParseTyped<double>(text, separators, ParseReal<double>);
}

std::optional<std::vector<std::vector<std::string>>> ParseStringListList(
    const std::string& text, const std::string& listSeparators, const std::string& valueSeparators,
    SplitOptions options) {
  std::vector<std::vector<std::string>> out;
  if (!text.empty() && text[0] == '[') {
    if (!ReadJson(text, out)) return std::nullopt;
    return out;
  }
  for (const auto& piece :
       Split(text, listSeparators.empty() ? DefaultListListSeparatorCharacters : listSeparators,
             options == SplitOptions::None)) {
    auto inner = ParseStringList(
        piece, valueSeparators.empty() ? DefaultListValuesSeparatorCharacters : valueSeparators,
        options);
    // A piece starting with '[' was parsed as JSON on its own. If that failed, an empty list takes
    // its place, so the later lists keep their positions.
    out.push_back(inner ? std::move(*inner) : std::vector<std::string>{});
  }
  return out;
}

}  // namespace ListParser
