// The first stage on the x86 SHA extensions. The instructions add SHA-1's own round constants,
// so each group of four message words gets (network constant - SHA-1 constant) added first;
// the message schedule itself runs on the unmodified words.
#include "crypto/Sha1Mod.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

#include <utility>

#define NORVEX_SHANI __attribute__((target("sha,sse4.1,ssse3")))

namespace norvex::sha1mod {
namespace {

struct TDeltas {
  __m128i Round[4];
};

// One group of four rounds, G = 0 .. 19. `m` is the ring of the last four message vectors,
// `abcdPrev` the ABCD before the previous group (its A, rotated, is this group's E).
template <int G>
NORVEX_SHANI __attribute__((always_inline)) inline void Group(__m128i& abcd, __m128i& abcdPrev,
                                                              const __m128i& e0, __m128i (&m)[4],
                                                              const TDeltas& deltas) {
  if constexpr (G >= 4) {
    m[G & 3] = _mm_sha1msg2_epu32(
        _mm_xor_si128(_mm_sha1msg1_epu32(m[G & 3], m[(G + 1) & 3]), m[(G + 2) & 3]),
        m[(G + 3) & 3]);
  }
  const __m128i words = _mm_add_epi32(m[G & 3], deltas.Round[G / 5]);
  __m128i x;
  if constexpr (G == 0) {
    x = _mm_add_epi32(e0, words);
  } else {
    x = _mm_sha1nexte_epu32(abcdPrev, words);
  }
  abcdPrev = abcd;
  abcd = _mm_sha1rnds4_epu32(abcd, x, G / 5);
}

template <int... G>
NORVEX_SHANI __attribute__((always_inline)) inline void Rounds(std::integer_sequence<int, G...>,
                                                               __m128i& abcd, __m128i& abcdPrev,
                                                               const __m128i& e0, __m128i (&m)[4],
                                                               const TDeltas& deltas) {
  (Group<G>(abcd, abcdPrev, e0, m, deltas), ...);
}

// Compresses `count` blocks; with SumBytes also adds their raw bytes to the position sums.
template <bool SumBytes>
NORVEX_SHANI void Compress(__m128i& abcd, __m128i& e0, const uint8_t* p, size_t count,
                           const TDeltas& deltas, __m128i& sumLow, __m128i& sumHigh) {
  const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  for (; count > 0; --count, p += 64) {
    const __m128i raw0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i raw1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i raw2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    const __m128i raw3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
    if constexpr (SumBytes) {
      sumLow = _mm_add_epi8(sumLow, _mm_add_epi8(raw0, raw2));
      sumHigh = _mm_add_epi8(sumHigh, _mm_add_epi8(raw1, raw3));
    }
    __m128i m[4] = {_mm_shuffle_epi8(raw0, byteSwap), _mm_shuffle_epi8(raw1, byteSwap),
                    _mm_shuffle_epi8(raw2, byteSwap), _mm_shuffle_epi8(raw3, byteSwap)};
    const __m128i abcdSave = abcd;
    const __m128i e0Save = e0;
    __m128i abcdPrev = abcd;
    Rounds(std::make_integer_sequence<int, 20>{}, abcd, abcdPrev, e0, m, deltas);
    e0 = _mm_sha1nexte_epu32(abcdPrev, e0Save);
    abcd = _mm_add_epi32(abcd, abcdSave);
  }
}

}  // namespace

NORVEX_SHANI TPass RunShaNi(std::span<const uint8_t> data, const TRoundConstants& k) noexcept {
  TDeltas deltas;
  for (size_t r = 0; r < 4; ++r) {
    deltas.Round[r] = _mm_set1_epi32(static_cast<int>(k[r] - kStandardConstants[r]));
  }
  // Lanes hold A..D from high to low, as the instructions expect; E sits in the top lane.
  __m128i abcd = _mm_set_epi32(0x67452301, static_cast<int>(0xEFCDAB89),
                               static_cast<int>(0x98BADCFE), 0x10325476);
  __m128i e0 = _mm_set_epi32(static_cast<int>(0xC3D2E1F0), 0, 0, 0);
  __m128i sumLow = _mm_setzero_si128();
  __m128i sumHigh = _mm_setzero_si128();

  const size_t fullBlocks = data.size() / 64;
  Compress<true>(abcd, e0, data.data(), fullBlocks, deltas, sumLow, sumHigh);

  TPass pass{};
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pass.ByteSums.data()), sumLow);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pass.ByteSums.data() + 16), sumHigh);
  const auto tail = data.subspan(fullBlocks * 64);
  AddTailSums(pass.ByteSums, tail);

  std::array<uint8_t, 128> padded;
  const size_t count = PadTail(tail, data.size(), padded);
  Compress<false>(abcd, e0, padded.data(), count, deltas, sumLow, sumHigh);

  // Digest bytes are A..E big-endian: byte-reverse the whole ABCD vector.
  const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pass.Digest.data()),
                   _mm_shuffle_epi8(abcd, byteSwap));
  const uint32_t e = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
  pass.Digest[16] = static_cast<uint8_t>(e >> 24);
  pass.Digest[17] = static_cast<uint8_t>(e >> 16);
  pass.Digest[18] = static_cast<uint8_t>(e >> 8);
  pass.Digest[19] = static_cast<uint8_t>(e);
  return pass;
}

bool CpuHasShaNi() noexcept {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool ssse3 = (ecx & bit_SSSE3) != 0;
  const bool sse41 = (ecx & bit_SSE4_1) != 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  const bool sha = (ebx & bit_SHA) != 0;
  return ssse3 && sse41 && sha;
}

}  // namespace norvex::sha1mod

#else

namespace norvex::sha1mod {

TPass RunShaNi(std::span<const uint8_t> data, const TRoundConstants& k) noexcept {
  return RunScalar(data, k);
}
bool CpuHasShaNi() noexcept {
  return false;
}

}  // namespace norvex::sha1mod

#endif
