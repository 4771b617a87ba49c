// Reads comma-separated text one row at a time: quoted columns keep delimiters and line
// breaks, two quotes inside one stand for a quote. The server's localized values are split
// into their per-language columns with it.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

class CsvFileCommon {
 public:
  static constexpr int DelimiterIndex = 0;
  static constexpr int QuoteIndex = 1;

  char Delimiter() const { return SpecialChars[DelimiterIndex]; }
  void SetDelimiter(char c) { SpecialChars[DelimiterIndex] = c; }
  char Quote() const { return SpecialChars[QuoteIndex]; }
  void SetQuote(char c) { SpecialChars[QuoteIndex] = c; }

 protected:
  char SpecialChars[2] = {',', '"'};
};

// What a row of nothing becomes.
enum class EmptyLineBehavior {
  NoColumns,    // a row without columns
  EmptyColumn,  // a row of one empty column
  Ignore,       // skipped: the next line is read
  EndOfFile,    // the end of the input
};

class CsvFileReader : public CsvFileCommon {
 public:
  // Reads from `input`, which must outlive the reader. A UTF-8 byte-order mark is skipped.
  explicit CsvFileReader(std::istream& input,
                         EmptyLineBehavior emptyLines = EmptyLineBehavior::NoColumns);

  // Fills `columns` with the next row (entries left from a longer row are removed); false at
  // the end of the input, with `columns` left as it was.
  bool ReadRow(std::vector<std::string>& columns);

 private:
  bool ReadLine();
  std::string ReadQuotedColumn();
  std::string ReadUnquotedColumn();

  std::istream& Reader;
  std::optional<std::string> CurrLine;
  size_t CurrPos = 0;
  EmptyLineBehavior EmptyLines;
  bool started_ = false;
  bool ended_ = false;
};
