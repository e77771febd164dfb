#include "lib/TextChecks.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace norvex {
namespace {

// The network's e-mail pattern is "[\w-.]+@([\w-]+(.[\w-]+)+)" (its class written "[\w.-]" here:
// the hyphen after \w was a literal in the original engine, while PCRE2 rejects that spelling as
// a bad range). Only whether it matches somewhere counts, so it is searched in this shortest
// form, which matches exactly the same texts: a match of the full pattern contains one of this
// (the last character before "@" and the first repetition cut after one character), and a match
// of this one is itself a match of the full pattern. The full form backtracks over every start
// position (quadratic time on a long run of word characters) and piles up one frame per
// repetition of its group, so a long text could exhaust PCRE2's limits and read as no address.
constexpr char kEmailPattern[] = R"([\w.-]@[\w-]+.[\w-])";

struct TCodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct TMatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Compiled once; a compiled pattern may be shared by threads, match data may not.
const pcre2_code* EmailCode() {
  static const std::unique_ptr<pcre2_code, TCodeDeleter> code([] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kEmailPattern), PCRE2_ZERO_TERMINATED,
                         PCRE2_UTF, &error, &offset, nullptr);
  }());
  return code.get();
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
char ToLowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// RFC 3986 syntax over text that already passed the character check (so no "?", "#", "@",
// "%" or "[" can occur): a scheme, and in an authority a host with at most a numeric port.
bool ParsesAsUri(std::string_view s) {
  const size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon == 0 || !IsLower(s[0])) return false;
  for (size_t i = 1; i < colon; ++i)
    if (!IsLower(s[i]) && !IsAsciiDigit(s[i]) && s[i] != '-' && s[i] != '.') return false;
  std::string_view rest = s.substr(colon + 1);
  if (!rest.starts_with("//")) return true;
  rest.remove_prefix(2);
  const std::string_view authority = rest.substr(0, rest.find('/'));
  const size_t portColon = authority.find(':');
  if (portColon == std::string_view::npos) return true;
  for (const char c : authority.substr(portColon + 1))
    if (!IsAsciiDigit(c)) return false;
  return true;
}

}  // namespace

bool IsValidEmail(std::string_view text) {
  const pcre2_code* code = EmailCode();
  if (code == nullptr) return false;
  const std::unique_ptr<pcre2_match_data, TMatchDataDeleter> data(
      pcre2_match_data_create_from_pattern(code, nullptr));
  if (!data) return false;
  // Errors (invalid UTF-8, limits) count as no match.
  return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data.get(),
                     nullptr) >= 0;
}

bool IsValidPhone(std::string_view text) {
  if (text.size() < 10 || text[0] != '+') return false;
  for (const char c : text.substr(1))
    if (!IsAsciiDigit(c)) return false;
  return true;
}

bool IsValidURI(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = ToLowerAscii(c);
    if (!IsLower(c) && !IsAsciiDigit(c) && c != '-' && c != '.' && c != '/' && c != ':' && c != '_')
      return false;
  }
  return ParsesAsUri(lower);
}

}  // namespace norvex
