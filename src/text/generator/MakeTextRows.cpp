// Build-time tool: turns the text rows (one "<id>\t<text>" line per id, 1..N, with \n, \r, \t and
// \\ escaped) into a C++ source of constant arrays, so nothing is read at run time.
//   MakeTextRows <out.cpp> <count> <file-or-"-"> ...   ("-": the row is missing, English stands in)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& path, size_t line, const std::string& what) {
  std::cerr << path << ":" << line << ": " << what << "\n";
  std::exit(1);
}

std::string Unescape(const std::string& path, size_t line, const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t' || text[i] == '\r') Fail(path, line, "raw control character");
    if (text[i] != '\\') {
      result += text[i];
      continue;
    }
    if (++i == text.size()) Fail(path, line, "backslash at the end of the line");
    switch (text[i]) {
      case 'n':
        result += '\n';
        break;
      case 'r':
        result += '\r';
        break;
      case 't':
        result += '\t';
        break;
      case '\\':
        result += '\\';
        break;
      default:
        Fail(path, line, std::string("unknown escape \\") + text[i]);
    }
  }
  return result;
}

std::vector<std::string> ReadRow(const std::string& path, int count) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, 0, "cannot open");
  std::vector<std::string> row{""};
  std::string line;
  size_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto tab = line.find('\t');
    if (tab == std::string::npos) Fail(path, number, "no tab after the id");
    if (line.substr(0, tab) != std::to_string(row.size()))
      Fail(path, number, "expected id " + std::to_string(row.size()));
    row.push_back(Unescape(path, number, line.substr(tab + 1)));
  }
  if (static_cast<int>(row.size()) != count + 1)
    Fail(path, number, "expected " + std::to_string(count) + " ids");
  return row;
}

// Octal escapes for everything outside printable ASCII: they never run into the next character.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f || c == '?') {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: MakeTextRows <out.cpp> <count> <row>...\n";
    return 2;
  }
  const int count = std::atoi(argv[2]);
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> missing;
  for (int i = 3; i < argc; ++i) {
    missing.push_back(std::string(argv[i]) == "-");
    if (missing.back()) {
      if (rows.empty()) Fail(argv[i], 0, "the first row must exist");
      rows.push_back(rows.front());
    } else {
      rows.push_back(ReadRow(argv[i], count));
    }
  }
  std::ostringstream out;
  out << "// Generated from the text rows; do not edit.\n#include \"text/TextRows.h\"\n\n"
      << "namespace norvex::textrows {\n\n";
  out << "static_assert(kLanguages == " << rows.size() << " && kTextCount == " << count << ");\n\n";
  out << "const bool kRowMissing[kLanguages] = {";
  for (size_t i = 0; i < missing.size(); ++i)
    out << (i ? ", " : "") << (missing[i] ? "true" : "false");
  out << "};\n\n";
  out << "const std::string_view kRows[kLanguages][kTextCount + 1] = {\n";
  for (const auto& row : rows) {
    out << "  {\n";
    for (const auto& text : row) out << "    " << Literal(text) << ",\n";
    out << "  },\n";
  }
  out << "};\n\n}  // namespace norvex::textrows\n";
  // Written only when changed, so an unchanged table does not rebuild its users.
  std::ifstream previous(argv[1], std::ios::binary);
  std::stringstream old;
  old << previous.rdbuf();
  if (previous && old.str() == out.str()) return 0;
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out.str();
  return file ? 0 : 1;
}
