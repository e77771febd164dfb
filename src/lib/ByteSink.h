// An output stream that appends straight to a byte vector the caller owns, so a serialised
// part needs no copy out of a string buffer afterwards.
#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <vector>

namespace norvex {

class TByteSinkBuf : public std::streambuf {
 public:
  explicit TByteSinkBuf(std::vector<uint8_t>& out) : FOut(out) {}

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    FOut.push_back(static_cast<uint8_t>(ch));
    return ch;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    FOut.insert(FOut.end(), reinterpret_cast<const uint8_t*>(s),
                reinterpret_cast<const uint8_t*>(s) + n);
    return n;
  }

 private:
  std::vector<uint8_t>& FOut;
};

class TByteSink : public std::ostream {
 public:
  explicit TByteSink(std::vector<uint8_t>& out) : std::ostream(nullptr), FBuf(out) { rdbuf(&FBuf); }

 private:
  TByteSinkBuf FBuf;
};

}  // namespace norvex
