// Package ids of the node link and the payload helpers the link and its tests share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvex {

enum TNodePackage : int32_t {
  UNCONFIRMED_TRANSACTIONS = 500,
  ACCUMULATED_TRANSACTIONS = 501,
  BLOCKS_DATA = 502,
  BLOCKS_ZIPDATA = 503,
  BLOCKS_PARTDATA = 505,
  BLOCKS_ZIPPARTDATA = 506,
  REQUEST_BLOCKS = 700,
  CHANGE_SERVER = 701,
  SET_SERVER = 702,
  ACCEPT_SERVER = 703,
  BIND_ACCOUNT = 704,
  REQUEST_ROLL = 705,
  RESPONSE_ROLL = 706,
  BIND_ADDRESS = 707,
  REQUEST_PARTBLOCKS = 708,
  ECHO = 720,
  NET_CLIENTS = 721,
  NET_SERVERS = 722,
  CLIENT_INFO = 723,
  REMOTE_COMMAND = 724,
};

// Block data up to this size travels as it is, larger data compressed.
inline constexpr std::size_t kMaxPlainBlockData = 1024;

// zlib stream (RFC 1950), level 1.
std::vector<uint8_t> ZipBlockData(const std::vector<uint8_t>& data);
// None when the stream is damaged or inflates to more than maxSize bytes.
std::optional<std::vector<uint8_t>> UnzipBlockData(const std::vector<uint8_t>& data,
                                                   std::size_t maxSize);

// 8-byte little-endian signed master-chain index; none when the payload is shorter.
std::vector<uint8_t> IndexPayload(int64_t index);
std::optional<int64_t> ReadIndexPayload(const std::vector<uint8_t>& data);

// Split at every blank, as the receivers of text payloads do ("a  b" gives an empty middle field).
std::vector<std::string> SplitFields(const std::string& text);
// The decimal text as an integer; 0 when it is not one.
int64_t TextToInt64(const std::string& text);

}  // namespace norvex
