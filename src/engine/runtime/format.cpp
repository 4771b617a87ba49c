#include "engine/runtime/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Digits of |v| rounded half away from zero to `decimals` places.
std::string FixedDigits(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(std::fabs(v) * scale) / scale;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return buf;
}

std::string GroupThousands(const std::string& digits) {
  size_t dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : digits.substr(dot);
  std::string out;
  int count = 0;
  for (size_t i = whole.size(); i-- > 0;) {
    out.insert(out.begin(), whole[i]);
    if (++count % 3 == 0 && i > 0) out.insert(out.begin(), ',');
  }
  return out + frac;
}

bool IsIntegral(const Value& v) {
  return v.IsInt() || v.IsBool();
}

std::string Standard(const Value& value, char kind, int precision, bool has_precision) {
  double d = value.AsDouble();
  bool negative = d < 0 || (IsIntegral(value) && value.AsInt() < 0);
  std::string body;
  switch (kind) {
    case 'D':
    case 'd': {
      int64_t i = value.AsInt();
      std::string digits = std::to_string(i < 0 ? -static_cast<uint64_t>(i) : i);
      if (has_precision && static_cast<int>(digits.size()) < precision) {
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
      }
      return (i < 0 ? "-" : "") + digits;
    }
    case 'X':
    case 'x': {
      char buf[32];
      std::snprintf(buf, sizeof buf, kind == 'X' ? "%llX" : "%llx",
                    static_cast<unsigned long long>(value.AsInt()));
      std::string digits = buf;
      if (has_precision && static_cast<int>(digits.size()) < precision) {
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
      }
      return digits;
    }
    case 'F':
    case 'f':
      body = FixedDigits(d, has_precision ? precision : 2);
      break;
    case 'N':
    case 'n':
      body = GroupThousands(FixedDigits(d, has_precision ? precision : 2));
      break;
    case 'C':
    case 'c':
      body = "$" + GroupThousands(FixedDigits(d, has_precision ? precision : 2));
      break;
    case 'P':
    case 'p':
      body = GroupThousands(FixedDigits(d * 100, has_precision ? precision : 2)) + " %";
      negative = d * 100 < 0;
      break;
    case 'E':
    case 'e': {
      char buf[64];
      std::snprintf(buf, sizeof buf, kind == 'E' ? "%.*E" : "%.*e", has_precision ? precision : 6,
                    std::fabs(d));
      body = buf;
      break;
    }
    default:  // G
      if (IsIntegral(value)) return value.AsString();
      {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*g", has_precision && precision > 0 ? precision : 15, d);
        return buf;
      }
  }
  bool all_zero = body.find_first_not_of("0.,$ %") == std::string::npos;
  return (negative && !all_zero ? "-" : "") + body;
}

// Custom patterns: 0 and # digit places, one '.', ',' for grouping, '%' scales by 100,
// quoted or other characters are literal.
std::string Custom(const Value& value, std::string_view pattern) {
  double d = value.AsDouble();
  size_t dot = pattern.find('.');
  std::string_view whole_pat = pattern.substr(0, dot);
  std::string_view frac_pat = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
  if (pattern.find('%') != std::string_view::npos) d *= 100;
  int min_frac = 0, max_frac = 0;
  for (char c : frac_pat) {
    if (c == '0') {
      ++max_frac;
      min_frac = max_frac;
    } else if (c == '#') {
      ++max_frac;
    }
  }
  int min_whole = 0;
  bool grouping = false;
  for (char c : whole_pat) {
    if (c == '0') ++min_whole;
    if (c == ',') grouping = true;
  }
  std::string digits = FixedDigits(d, max_frac);
  std::string whole = digits.substr(0, digits.find('.'));
  std::string frac =
      digits.find('.') == std::string::npos ? "" : digits.substr(digits.find('.') + 1);
  while (static_cast<int>(frac.size()) > min_frac && !frac.empty() && frac.back() == '0') {
    frac.pop_back();
  }
  if (whole == "0" && min_whole == 0) whole.clear();
  while (static_cast<int>(whole.size()) < min_whole) whole.insert(whole.begin(), '0');
  if (grouping) whole = GroupThousands(whole);
  std::string number = whole + (frac.empty() ? "" : "." + frac);
  bool zero = number.find_first_not_of("0.,") == std::string::npos;
  if (d < 0 && !zero) number.insert(number.begin(), '-');

  // Put the number where the first digit place was and keep the literals around it.
  std::string out;
  bool placed = false;
  bool quoted = false;
  for (char c : pattern) {
    if (c == '\'' || c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (c == '0' || c == '#' || c == '.' || c == ',')) {
      if (!placed) {
        out += number;
        placed = true;
      }
      continue;
    }
    out += c;
  }
  if (!placed) out += number;
  return out;
}

}  // namespace

std::string FormatValue(const Value& value, std::string_view format) {
  if (format.empty() || (!value.IsNumber() && !value.IsBool())) return value.AsString();
  char kind = format[0];
  std::string_view rest = format.substr(1);
  bool standard = std::string_view("CcDdEeFfGgNnPpXx").find(kind) != std::string_view::npos &&
                  rest.find_first_not_of("0123456789") == std::string_view::npos &&
                  rest.size() <= 2;
  if (standard) {
    int precision = 0;
    bool has_precision = !rest.empty();
    if (has_precision) std::from_chars(rest.data(), rest.data() + rest.size(), precision);
    return Standard(value, kind, precision, has_precision);
  }
  return Custom(value, format);
}

std::string FormatArgs(std::string_view text, const FormatArg* args, size_t count) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    size_t close = text.find('}', i);
    if (close == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    std::string_view spec = text.substr(i + 1, close - i - 1);
    std::string_view index_text = spec;
    std::string_view format;
    int alignment = 0;
    size_t colon = spec.find(':');
    if (colon != std::string_view::npos) {
      format = spec.substr(colon + 1);
      index_text = spec.substr(0, colon);
    }
    size_t comma = index_text.find(',');
    bool ok = true;
    if (comma != std::string_view::npos) {
      std::string_view align_text = index_text.substr(comma + 1);
      while (!align_text.empty() && align_text[0] == ' ') align_text.remove_prefix(1);
      auto [p, ec] =
          std::from_chars(align_text.data(), align_text.data() + align_text.size(), alignment);
      ok = ec == std::errc() && p == align_text.data() + align_text.size();
      index_text = index_text.substr(0, comma);
    }
    size_t index = 0;
    auto [p, ec] = std::from_chars(index_text.data(), index_text.data() + index_text.size(), index);
    ok = ok && ec == std::errc() && p == index_text.data() + index_text.size() &&
         !index_text.empty() && index < count;
    if (!ok) {
      out.append(text.substr(i, close - i + 1));
      i = close;
      continue;
    }
    std::string piece = FormatValue(args[index].Get(), format);
    int width = alignment < 0 ? -alignment : alignment;
    if (static_cast<int>(piece.size()) < width) {
      std::string pad(static_cast<size_t>(width) - piece.size(), ' ');
      piece = alignment < 0 ? piece + pad : pad + piece;
    }
    out += piece;
    i = close;
  }
  return out;
}
