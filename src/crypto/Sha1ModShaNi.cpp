// The block hash on the x86 SHA extensions. The instructions add SHA-1's own round constants,
// so each group of four message words gets (network constant - SHA-1 constant) added first;
// the message schedule itself runs on the unmodified words. The widening is done in vector
// registers straight from the final state, and records of equal size are hashed three at a time:
// one message's rounds form a single dependency chain that leaves most of the SHA unit idle.
#include "crypto/Sha1Mod.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

#include <cstring>
#include <utility>

#include "crypto/BlockHashWidening.h"

#define NORVEX_SHANI __attribute__((target("sha,sse4.1,ssse3")))
#define NORVEX_SHANI_INLINE NORVEX_SHANI __attribute__((always_inline)) inline

namespace norvex::sha1mod {
namespace {

struct TDeltas {
  __m128i Round[4];
};

TDeltas MakeDeltas(const TRoundConstants& k) noexcept {
  TDeltas deltas;
  for (size_t r = 0; r < 4; ++r)
    deltas.Round[r] = _mm_set1_epi32(static_cast<int>(k[r] - kStandardConstants[r]));
  return deltas;
}

// One message in flight: the chaining state and its per-position byte sums.
struct TLane {
  __m128i Abcd;  // A..D from high lane to low, as the instructions expect
  __m128i E;     // E in the top lane
  __m128i SumLow, SumHigh;

  // Per-block scratch.
  __m128i M[4];
  __m128i AbcdPrev, AbcdSave, ESave;
};

NORVEX_SHANI_INLINE __m128i ByteSwap32x4() {
  return _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
}

NORVEX_SHANI_INLINE void Start(TLane& lane) {
  lane.Abcd = _mm_set_epi32(0x67452301, static_cast<int>(0xEFCDAB89), static_cast<int>(0x98BADCFE),
                            0x10325476);
  lane.E = _mm_set_epi32(static_cast<int>(0xC3D2E1F0), 0, 0, 0);
  lane.SumLow = _mm_setzero_si128();
  lane.SumHigh = _mm_setzero_si128();
}

// Loads a block; with SumBytes also adds its raw bytes to the position sums.
template <bool SumBytes>
NORVEX_SHANI_INLINE void Load(TLane& lane, const uint8_t* p) {
  const __m128i raw0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i raw1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const __m128i raw2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
  const __m128i raw3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
  if constexpr (SumBytes) {
    lane.SumLow = _mm_add_epi8(lane.SumLow, _mm_add_epi8(raw0, raw2));
    lane.SumHigh = _mm_add_epi8(lane.SumHigh, _mm_add_epi8(raw1, raw3));
  }
  const __m128i swap = ByteSwap32x4();
  lane.M[0] = _mm_shuffle_epi8(raw0, swap);
  lane.M[1] = _mm_shuffle_epi8(raw1, swap);
  lane.M[2] = _mm_shuffle_epi8(raw2, swap);
  lane.M[3] = _mm_shuffle_epi8(raw3, swap);
  lane.AbcdSave = lane.Abcd;
  lane.ESave = lane.E;
  lane.AbcdPrev = lane.Abcd;
}

// One group of four rounds, G = 0 .. 19. AbcdPrev is the ABCD before the previous group (its
// A, rotated, is this group's E).
template <int G>
NORVEX_SHANI_INLINE void Group(TLane& lane, const TDeltas& deltas) {
  __m128i(&m)[4] = lane.M;
  if constexpr (G >= 4) {
    m[G & 3] = _mm_sha1msg2_epu32(
        _mm_xor_si128(_mm_sha1msg1_epu32(m[G & 3], m[(G + 1) & 3]), m[(G + 2) & 3]),
        m[(G + 3) & 3]);
  }
  const __m128i words = _mm_add_epi32(m[G & 3], deltas.Round[G / 5]);
  __m128i x;
  if constexpr (G == 0) {
    x = _mm_add_epi32(lane.E, words);
  } else {
    x = _mm_sha1nexte_epu32(lane.AbcdPrev, words);
  }
  lane.AbcdPrev = lane.Abcd;
  lane.Abcd = _mm_sha1rnds4_epu32(lane.Abcd, x, G / 5);
}

NORVEX_SHANI_INLINE void Finish(TLane& lane) {
  lane.E = _mm_sha1nexte_epu32(lane.AbcdPrev, lane.ESave);
  lane.Abcd = _mm_add_epi32(lane.Abcd, lane.AbcdSave);
}

template <size_t N, int G>
NORVEX_SHANI_INLINE void GroupOfEveryLane(TLane* lanes, const TDeltas& deltas) {
  for (size_t n = 0; n < N; ++n) Group<G>(lanes[n], deltas);
}

// The groups of every lane, interleaved group by group so that the chains overlap.
template <size_t N, int... G>
NORVEX_SHANI_INLINE void Rounds(std::integer_sequence<int, G...>, TLane* lanes,
                                const TDeltas& deltas) {
  (GroupOfEveryLane<N, G>(lanes, deltas), ...);
}

// Compresses one block of each lane; block n starts at blocks[n].
template <size_t N, bool SumBytes>
NORVEX_SHANI_INLINE void Compress(TLane* lanes, const uint8_t* const* blocks,
                                  const TDeltas& deltas) {
  for (size_t n = 0; n < N; ++n) Load<SumBytes>(lanes[n], blocks[n]);
  Rounds<N>(std::make_integer_sequence<int, 20>{}, lanes, deltas);
  for (size_t n = 0; n < N; ++n) Finish(lanes[n]);
}

// The padded tail of one message, built without a library call: two blocks behind 16 bytes of
// slack, so that a short tail can be copied as the last 16 bytes of the message.
struct TTail {
  alignas(16) uint8_t Area[16 + 128];
  size_t Blocks;

  uint8_t* Data() { return Area + 16; }
};

NORVEX_SHANI_INLINE void Copy16(uint8_t* to, const uint8_t* from) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
}

// Fills `tail` with the last (size mod 64) bytes of the message and adds them to the sums;
// then appends 0x80, zeros and the bit length.
NORVEX_SHANI_INLINE void PadTailInto(TTail& tail, TLane& lane, const uint8_t* message,
                                     size_t size) {
  const size_t t = size % 64;
  const uint8_t* from = message + (size - t);
  uint8_t* to = tail.Data();
  const __m128i zero = _mm_setzero_si128();
  for (size_t i = 0; i < 128; i += 16) _mm_store_si128(reinterpret_cast<__m128i*>(to + i), zero);
  if (t >= 16) {
    for (size_t i = 0; i + 16 <= t; i += 16) Copy16(to + i, from + i);
    Copy16(to + t - 16, from + t - 16);
  } else if (size >= 16) {
    Copy16(to + t - 16, from + t - 16);  // the bytes before the tail land in the slack
  } else if (t > 0) {
    std::memcpy(to, from, t);
  }
  const __m128i* v = reinterpret_cast<const __m128i*>(to);
  lane.SumLow = _mm_add_epi8(lane.SumLow, _mm_add_epi8(_mm_load_si128(v), _mm_load_si128(v + 2)));
  lane.SumHigh =
      _mm_add_epi8(lane.SumHigh, _mm_add_epi8(_mm_load_si128(v + 1), _mm_load_si128(v + 3)));

  to[t] = 0x80;
  tail.Blocks = t < 56 ? 1 : 2;
  const uint64_t bits = static_cast<uint64_t>(size) * 8;
  uint8_t* end = to + 64 * tail.Blocks;
  for (int i = 1; i <= 8; ++i) end[-i] = static_cast<uint8_t>(bits >> (8 * (i - 1)));
}

// The digest in vector form: bytes 0..15 and bytes 16..19 (in lanes 0..3, the rest zero).
NORVEX_SHANI_INLINE void DigestVectors(const TLane& lane, __m128i& d0, __m128i& d1) {
  d0 = _mm_shuffle_epi8(lane.Abcd, ByteSwap32x4());
  d1 = _mm_shuffle_epi8(lane.E, _mm_set_epi8(-128, -128, -128, -128, -128, -128, -128, -128, -128,
                                             -128, -128, -128, 12, 13, 14, 15));
}

// pshufb masks that gather digest byte DigestIndex(k + 1) into position k for k = 11 .. 31,
// from the low digest vector (indexes below 16) or the high one; 0x80 yields zero.
struct TGatherMasks {
  alignas(16) uint8_t FromLow[32];
  alignas(16) uint8_t FromHigh[32];
};

constexpr TGatherMasks kGather = [] {
  TGatherMasks masks{};
  for (int k = 0; k < 32; ++k) {
    uint8_t low = 0x80, high = 0x80;
    if (k >= 11) {
      const uint8_t index = widening::DigestIndex(k + 1);
      if (index < 16) {
        low = index;
      } else {
        high = static_cast<uint8_t>(index - 16);
      }
    }
    masks.FromLow[k] = low;
    masks.FromHigh[k] = high;
  }
  return masks;
}();

alignas(16) constexpr std::array<uint8_t, 32> kAddends = widening::kPositionAddends;

NORVEX_SHANI_INLINE __m128i Load16(const uint8_t* p) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}

NORVEX_SHANI_INLINE __m128i Gather(__m128i d0, __m128i d1, size_t from) {
  return _mm_or_si128(_mm_shuffle_epi8(d0, Load16(kGather.FromLow + from)),
                      _mm_shuffle_epi8(d1, Load16(kGather.FromHigh + from)));
}

// The widening of the portable code, position by position in two vectors.
NORVEX_SHANI_INLINE void Widen(const TLane& lane, uint8_t* out) {
  __m128i d0, d1;
  DigestVectors(lane, d0, d1);
  const __m128i bLow = _mm_add_epi8(d0, Gather(d0, d1, 0));
  const __m128i bHigh = _mm_add_epi8(d1, Gather(d0, d1, 16));
  const __m128i closing = _mm_cvtsi32_si128(widening::kClosingByte);
  // Each position takes its right neighbour.
  const __m128i cLow =
      _mm_add_epi8(_mm_add_epi8(bLow, _mm_alignr_epi8(bHigh, bLow, 1)), Load16(kAddends.data()));
  const __m128i cHigh = _mm_add_epi8(_mm_add_epi8(bHigh, _mm_alignr_epi8(closing, bHigh, 1)),
                                     Load16(kAddends.data() + 16));
  // Sum of the 32 positions (mod 256) times the rounds' factor, in every byte.
  __m128i total = _mm_sad_epu8(_mm_add_epi8(cLow, cHigh), _mm_setzero_si128());
  total = _mm_add_epi64(total, _mm_unpackhi_epi64(total, total));
  total = _mm_mullo_epi16(total, _mm_set1_epi16(widening::kRoundsFactor));
  const __m128i added = _mm_shuffle_epi8(total, _mm_setzero_si128());
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_add_epi8(_mm_add_epi8(cLow, added), lane.SumLow));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                   _mm_add_epi8(_mm_add_epi8(cHigh, added), lane.SumHigh));
}

// Messages hashed together by BlockHashesShaNi: with three the SHA unit is busiest; four
// spill registers.
constexpr size_t kLanes = 3;

// N messages of `size` bytes each, message n at messages[n], through the first stage.
template <size_t N>
NORVEX_SHANI_INLINE void FirstStage(TLane* lanes, const uint8_t* const* messages, size_t size,
                                    const TDeltas& deltas) {
  TTail tails[N];
  for (size_t n = 0; n < N; ++n) {
    Start(lanes[n]);
    PadTailInto(tails[n], lanes[n], messages[n], size);
  }
  const uint8_t* blocks[N];
  for (size_t offset = 0; offset + 64 <= size; offset += 64) {
    for (size_t n = 0; n < N; ++n) blocks[n] = messages[n] + offset;
    Compress<N, true>(lanes, blocks, deltas);
  }
  for (size_t b = 0; b < tails[0].Blocks; ++b) {
    for (size_t n = 0; n < N; ++n) blocks[n] = tails[n].Data() + 64 * b;
    Compress<N, false>(lanes, blocks, deltas);
  }
}

// `groups` times N messages, hashed N at a time. Each N gets its own function: sharing one
// with a wider N costs the single message registers (a sixth more time per call).
template <size_t N>
NORVEX_SHANI __attribute__((noinline)) void HashGroups(const uint8_t* records, size_t size,
                                                       size_t groups, TBlockHashOut* out) noexcept {
  const TDeltas deltas = MakeDeltas(kNetworkConstants);
  for (size_t g = 0; g < groups; ++g, records += N * size, out += N) {
    TLane lanes[N];
    const uint8_t* messages[N];
    for (size_t n = 0; n < N; ++n) messages[n] = records + n * size;
    FirstStage<N>(lanes, messages, size, deltas);
    for (size_t n = 0; n < N; ++n) Widen(lanes[n], out[n].data());
  }
}

}  // namespace

NORVEX_SHANI TPass RunShaNi(std::span<const uint8_t> data, const TRoundConstants& k) noexcept {
  const TDeltas deltas = MakeDeltas(k);
  TLane lane;
  const uint8_t* message = data.data();
  FirstStage<1>(&lane, &message, data.size(), deltas);

  TPass pass;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pass.ByteSums.data()), lane.SumLow);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pass.ByteSums.data() + 16), lane.SumHigh);
  __m128i d0, d1;
  DigestVectors(lane, d0, d1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pass.Digest.data()), d0);
  const uint32_t tail = static_cast<uint32_t>(_mm_cvtsi128_si32(d1));
  std::memcpy(pass.Digest.data() + 16, &tail, 4);
  return pass;
}

void BlockHashesShaNi(const uint8_t* records, size_t size, size_t count,
                      TBlockHashOut* out) noexcept {
  const size_t grouped = count - count % kLanes;
  if (grouped > 0) HashGroups<kLanes>(records, size, grouped / kLanes, out);
  if (grouped < count)
    HashGroups<1>(records + grouped * size, size, count - grouped, out + grouped);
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
void BlockHashesShaNi(const uint8_t*, size_t, size_t, TBlockHashOut*) noexcept {}
bool CpuHasShaNi() noexcept {
  return false;
}

}  // namespace norvex::sha1mod

#endif
