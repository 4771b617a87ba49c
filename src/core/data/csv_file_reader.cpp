/*
 * Splits a text stream into rows of columns. ReadRow fetches a line through ReadLine and cuts it
 * column by column, choosing the quoted or the unquoted reader by the character at CurrPos. The
 * methods share CurrLine and CurrPos, and a quoted column may itself call ReadLine, so one row can
 * span several lines.
 */
#include "core/data/csv_file_reader.h"

CsvFileReader::CsvFileReader(std::istream& input, EmptyLineBehavior emptyLines)
    : Reader(input), EmptyLines(emptyLines) {}

bool CsvFileReader::ReadLine() {
  CurrPos = 0;
  std::string line;
  if (!Reader.good()) {
    CurrLine.reset();
    return false;
  }
  // Line ends are CR, LF or CR LF, none of them part of the line.
  bool any = false;
  for (int c = Reader.get(); c != std::char_traits<char>::eof(); c = Reader.get()) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      if (Reader.peek() == '\n') Reader.get();
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  // Nothing was read, not even a line break: the input ended just after the previous line, so a
  // final line break adds no extra row.
  if (!any) {
    CurrLine.reset();
    return false;
  }
  if (!started_) {
    started_ = true;
    if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  }
  CurrLine = std::move(line);
  return true;
}

bool CsvFileReader::ReadRow(std::vector<std::string>& columns) {
  if (ended_) return false;
  for (;;) {
    if (!ReadLine()) return false;
    if (!CurrLine->empty()) break;
    switch (EmptyLines) {
      case EmptyLineBehavior::NoColumns:
        columns.clear();
        return true;
      case EmptyLineBehavior::EmptyColumn:
        break;
      case EmptyLineBehavior::Ignore:
        continue;
      case EmptyLineBehavior::EndOfFile:
        ended_ = true;  // what follows an empty line is never read
        return false;
    }
    break;
  }
  size_t n = 0;
  for (;;) {
    std::string column = CurrPos < CurrLine->size() && (*CurrLine)[CurrPos] == Quote()
                             ? ReadQuotedColumn()
                             : ReadUnquotedColumn();
    if (n < columns.size()) {
      columns[n] = std::move(column);
    } else {
      columns.push_back(std::move(column));
    }
    ++n;
    // CurrLine is gone when a quoted column ran into the end of the input. Otherwise CurrPos
    // stands on a delimiter, so "a," goes round once more and yields "a" and an empty column.
    if (!CurrLine || CurrPos >= CurrLine->size()) break;
    ++CurrPos;  // the delimiter
  }
  columns.resize(n);
  return true;
}

std::string CsvFileReader::ReadUnquotedColumn() {
  const std::string& line = *CurrLine;
  size_t end = line.find(Delimiter(), CurrPos);
  if (end == std::string::npos) end = line.size();
  std::string column = line.substr(CurrPos, end - CurrPos);
  CurrPos = end;
  return column;
}

std::string CsvFileReader::ReadQuotedColumn() {
  ++CurrPos;  // the opening quote
  std::string text;
  for (;;) {
    if (CurrPos >= CurrLine->size()) {
      if (!ReadLine()) return text;  // left open at the end of the input
      text.push_back('\n');
      continue;
    }
    const std::string& line = *CurrLine;
    char c = line[CurrPos];
    if (c == Quote()) {
      if (CurrPos + 1 >= line.size()) {
        ++CurrPos;
        return text;
      }
      if (line[CurrPos + 1] == Quote()) {
        text.push_back(c);
        CurrPos += 2;
        continue;
      }
      // Text after the closing quote joins the column up to the next delimiter: "x"y gives xy.
      ++CurrPos;
      text += ReadUnquotedColumn();
      return text;
    }
    text.push_back(c);
    ++CurrPos;
  }
}
