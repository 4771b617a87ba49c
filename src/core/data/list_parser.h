// Lists written in configuration texts: a JSON array when the text begins with "[", otherwise
// pieces between separator characters. Unreadable JSON logs the error and gives nothing; a
// separated piece that does not convert throws std::invalid_argument to the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How list texts are split.
enum class SplitOptions { None, RemoveEmptyEntries };

namespace ListParser {

inline constexpr const char* DefaultListSeparatorCharacters = ",;\n";
inline constexpr const char* DefaultListListSeparatorCharacters = "\n";
inline constexpr const char* DefaultListValuesSeparatorCharacters = ",;";

// Split on `separators` (the default set when empty), then each kept piece trimmed, so a piece
// of blanks stays as an empty text.
std::optional<std::vector<std::string>> ParseStringList(
    const std::string& text, const std::string& separators = {},
    SplitOptions options = SplitOptions::RemoveEmptyEntries);
// Empty pieces are always dropped; pieces are converted untrimmed (the conversions accept
// surrounding white space). Booleans are "true"/"false" in any case; numbers use '.'.
std::optional<std::vector<bool>> ParseBoolList(const std::string& text,
                                               const std::string& separators = {});
std::optional<std::vector<int32_t>> ParseIntList(const std::string& text,
                                                 const std::string& separators = {});
std::optional<std::vector<int64_t>> ParseLongList(const std::string& text,
                                                  const std::string& separators = {});
std::optional<std::vector<float>> ParseFloatList(const std::string& text,
                                                 const std::string& separators = {});
std::optional<std::vector<double>> ParseDoubleList(const std::string& text,
                                                   const std::string& separators = {});
// Lists split at `listSeparators` (line feed), each one read by ParseStringList with
// `valueSeparators` (",;").
std::optional<std::vector<std::vector<std::string>>> ParseStringListList(
    const std::string& text, const std::string& listSeparators = {},
    const std::string& valueSeparators = {},
    SplitOptions options = SplitOptions::RemoveEmptyEntries);

}  // namespace ListParser
