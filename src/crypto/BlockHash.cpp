#include "crypto/BlockHash.h"

#include "crypto/BlockHashWidening.h"
#include "crypto/Sha1Mod.h"

namespace norvex {
namespace {

using widening::DigestIndex;
using widening::kClosingByte;
using widening::kPositionAddends;

TBlockHashBytes Widen(const sha1mod::TPass& pass) noexcept {
  // b[k] is B[k + 1] of the definition; all sums wrap modulo 256.
  std::array<uint8_t, 33> b{};
  for (size_t k = 0; k < 20; ++k) b[k] = pass.Digest[k];
  for (int i = 12; i <= 32; ++i) {
    auto& x = b[static_cast<size_t>(i - 1)];
    x = static_cast<uint8_t>(x + pass.Digest[DigestIndex(i)]);
  }
  b[32] = kClosingByte;

  // Each position takes its right neighbour as it was before this pass.
  std::array<uint8_t, 32> c;
  for (size_t k = 0; k < 32; ++k)
    c[k] = static_cast<uint8_t>(b[k] + b[k + 1] + kPositionAddends[k]);

  // Four rounds of "S += sum of all; add S to all", folded: every round adds S to each of the
  // 32 positions, so the sum grows by 32 * S and each position by the total of the four S.
  uint8_t sum = 0;
  for (const uint8_t x : c) sum = static_cast<uint8_t>(sum + x);
  uint8_t s = 0;
  uint8_t added = 0;
  for (int round = 0; round < 4; ++round) {
    s = static_cast<uint8_t>(s + sum);
    added = static_cast<uint8_t>(added + s);
    sum = static_cast<uint8_t>(sum + 32 * s);
  }

  TBlockHashBytes out;
  for (size_t k = 0; k < 32; ++k) out[k] = static_cast<uint8_t>(c[k] + added + pass.ByteSums[k]);
  return out;
}

}  // namespace

TBlockHashBytes BlockHash(std::span<const uint8_t> data) noexcept {
  TBlockHashBytes out;
  BlockHashRecords(data.data(), data.size(), 1, &out);
  return out;
}

void BlockHashRecords(const uint8_t* records, size_t size, size_t count,
                      TBlockHashBytes* out) noexcept {
  // Chosen once from CPUID, on first use (safe from other static initialisers).
  static const bool hasShaNi = sha1mod::CpuHasShaNi();
  if (hasShaNi) {
    sha1mod::BlockHashesShaNi(records, size, count, out);
    return;
  }
  for (size_t i = 0; i < count; ++i)
    out[i] = Widen(sha1mod::RunScalar({records + i * size, size}, sha1mod::kNetworkConstants));
}

TBlockHashBytes BlockHashScalar(std::span<const uint8_t> data) noexcept {
  return Widen(sha1mod::RunScalar(data, sha1mod::kNetworkConstants));
}

TBlockHashBytes BlockHashShaNi(std::span<const uint8_t> data) noexcept {
  TBlockHashBytes out;
  sha1mod::BlockHashesShaNi(data.data(), data.size(), 1, &out);
  return out;
}

bool BlockHashHasShaNi() noexcept {
  return sha1mod::CpuHasShaNi();
}

void THashSHA1_mod::Update(const void* AData, uint32_t ALength) noexcept {
  const auto hash = BlockHash({static_cast<const uint8_t*>(AData), ALength});
  for (size_t k = 0; k < kBlockHashSize; ++k) Hash[k] = hash[k];
}

std::vector<uint8_t> THashSHA1_mod::HashAsBytes() const {
  return {Hash.begin(), Hash.begin() + kBlockHashSize};
}

}  // namespace norvex
