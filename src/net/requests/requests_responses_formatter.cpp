/*
 * Walks the text once and breaks lines at brackets and commas, so "A(b=1, c=2)" becomes the four
 * lines "A(", "    b=1,", "    c=2" and ")".
 */
#include "net/requests/requests_responses_formatter.h"

namespace RequestsResponsesFormatter {

void AppendCount(std::string& builder, std::string_view text, int count) {
  for (int i = 0; i < count; ++i) builder.append(text);
}

std::string FormatRequestOrResponse(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  int depth = 0;
  bool skipSpaces = true;
  for (char c : text) {
    // Drops the blanks after a bracket or comma, where the indent already stands; blanks inside a
    // value stay.
    if (c == ' ' && skipSpaces) continue;
    switch (c) {
      case '(':
      case '[':
        ++depth;
        out += c;
        out += '\n';
        AppendCount(out, INDENT_STRING, depth);
        skipSpaces = true;
        break;
      case ')':
      case ']':
        out += '\n';
        // Lowered before the indent is written, so the bracket lines up with the line that opened
        // it; below zero AppendCount adds nothing.
        --depth;
        AppendCount(out, INDENT_STRING, depth);
        out += c;
        skipSpaces = true;
        break;
      case ',':
        out += ",\n";
        AppendCount(out, INDENT_STRING, depth);
        skipSpaces = true;
        break;
      default:
        out += c;
        skipSpaces = false;
    }
  }
  return out;
}

}  // namespace RequestsResponsesFormatter

namespace LoggingExtensions {

std::string FormatRequestOrResponse(std::string_view text) {
  return RequestsResponsesFormatter::FormatRequestOrResponse(text) + "\n";
}

}  // namespace LoggingExtensions
