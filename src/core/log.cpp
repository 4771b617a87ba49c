#include "core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/runtime/type_name.h"

std::string Log::CallerName(std::string_view sig) {
  // Cut the parameter list: the last top-level '(' that follows the name.
  int depth = 0;
  size_t params = std::string_view::npos;
  for (size_t i = 0; i < sig.size(); ++i) {
    char c = sig[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (c == '(' && depth == 0) {
      // Skip "(anonymous namespace)" and "(lambda at ...)" parts of a name.
      if (sig.substr(i).starts_with("(anonymous") || sig.substr(i).starts_with("(lambda")) {
        size_t close = sig.find(')', i);
        if (close == std::string_view::npos) break;
        i = close;
        continue;
      }
      params = i;
      break;
    }
  }
  std::string_view name = sig.substr(0, params);
  // Cut the return type: the last top-level blank.
  depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (c == ' ' && depth == 0) start = i + 1;
  }
  name = name.substr(start);
  // Keep the last two parts: the type's short name and the method.
  std::string_view method = name;
  std::string_view type;
  size_t last = name.rfind("::");
  if (last != std::string_view::npos) {
    method = name.substr(last + 2);
    std::string_view owner = name.substr(0, last);
    size_t before = owner.rfind("::");
    type = before == std::string_view::npos ? owner : owner.substr(before + 2);
  }
  size_t tmpl = type.find('<');
  if (tmpl != std::string_view::npos) type = type.substr(0, tmpl);
  std::string out;
  if (!type.empty()) {
    out.append(type);
    out += '.';
  }
  out.append(method);
  return out;
}

std::string Log::Prefix(const std::source_location& where) {
  return CallerName(where.function_name()) + ": ";
}

namespace {

// The byte offsets at which a text's characters begin, and its byte length last. A byte that
// continues a UTF-8 sequence belongs to the character before it.
std::vector<size_t> CharacterStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

// Writes a long text as lines of at most `chunk` characters, each headed "Chunk i of n:"; a
// text that fits in one is written as it is. Counting characters rather than bytes keeps
// every chunk whole UTF-8.
void SplitInChunks(LogLevel level, const std::string& text, size_t chunk) {
  if (text.size() <= chunk) {
    LogSink::Write(level, text);
    return;
  }
  const std::vector<size_t> starts = CharacterStarts(text);
  const size_t length = starts.size() - 1;
  const size_t n = (length + chunk - 1) / chunk;
  if (n < 2) {
    LogSink::Write(level, text);
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    std::string line = "Chunk " + std::to_string(i + 1) + " of " + std::to_string(n) + ":";
    size_t begin = starts[i * chunk];
    size_t end = starts[std::min(length, (i + 1) * chunk)];
    line.append(text, begin, end - begin);
    LogSink::Write(level, line);
  }
}

}  // namespace

void Log::Write(LogLevel level, const std::string& text, bool chunked) {
  if (chunked) {
    SplitInChunks(level, text, static_cast<size_t>(MAX_LOG_LENGTH));
  } else {
    LogSink::Write(level, text);
  }
}

void Log::Exception(const std::exception& e) {
  LogSink::Write(LogLevel::Exception, ExceptionText(e));
}

void Log::Exception(std::exception_ptr e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Exception(ex);
  } catch (...) {
    LogSink::Write(LogLevel::Exception, "unknown exception");
  }
}

void Log::Failed(const std::source_location& where, const std::string& message) {
  std::string text = Prefix(where) + "Assertion failed";
  if (!message.empty()) text += ": " + message;
  text += std::string(" (") + where.file_name() + ":" + std::to_string(where.line()) + ")";
  LogSink::Write(LogLevel::Assert, text);
  // Also where the sink's echo is off or its output silenced: the run ends here.
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  std::abort();
}
