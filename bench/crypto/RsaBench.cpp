// RSA-512 account signatures against OpenSSL's RSA-512 on the same key: signing (the blinded
// private operation with padding, blinding switched on in OpenSSL too) and opening (public
// operation), each through the entry points the system calls; key generation against OpenSSL's
// generation of a 512-bit key with e = 65537. Prints the operations-per-second ratios.
#define OPENSSL_SUPPRESS_DEPRECATED  // the low-level RSA calls are OpenSSL's fastest path
#include <benchmark/benchmark.h>
#include <openssl/bn.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "crypto/KeyBlob.h"
#include "crypto/Rsa.h"
#include "crypto/RsaKeys.h"
#include "support/RatioReporter.h"

namespace {

using Bytes = std::vector<uint8_t>;

BIGNUM* ToBn(const norvex::HugeWord& a) {
  BIGNUM* bn = nullptr;
  BN_hex2bn(&bn, norvex::HugeWordToHex(a).c_str());
  return bn;
}

// One key, in our blob form and as an OpenSSL key with its CRT parameters.
struct TFixture {
  Bytes PrivateBlob;
  Bytes PublicBlob;
  RSA* OpenSsl = nullptr;
  Bytes Hash = Bytes(32, 0x5C);

  TFixture() {
    // The public exponent is drawn from a table and sets the cost of opening: measure the
    // common and dearest one, 65537, so that runs compare.
    norvex::TRSAPrivateKey key;
    do norvex::RSAGenerateKeys(512, key);
    while (norvex::HugeWordCompareWord32(key.PublicExponent, 65537) != 0);
    PrivateBlob = norvex::EncodePrivateKeyBlob(key);
    PublicBlob = norvex::DerivePublicKey(PrivateBlob);
    norvex::HugeWord qInv;
    norvex::HugeWordModInv(key.Prime2, key.Prime1, qInv);
    OpenSsl = RSA_new();
    RSA_set0_key(OpenSsl, ToBn(key.Modulus), ToBn(key.PublicExponent), ToBn(key.Exponent));
    RSA_set0_factors(OpenSsl, ToBn(key.Prime1), ToBn(key.Prime2));
    RSA_set0_crt_params(OpenSsl, ToBn(key.Exponent1), ToBn(key.Exponent2), ToBn(qInv));
    // Ours always blinds: so must the reference (its default, made explicit and checked).
    RSA_clear_flags(OpenSsl, RSA_FLAG_NO_BLINDING);
    if (RSA_blinding_on(OpenSsl, nullptr) != 1 ||
        RSA_test_flags(OpenSsl, RSA_FLAG_NO_BLINDING) != 0)
      std::abort();
  }
  ~TFixture() { RSA_free(OpenSsl); }
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void BM_OursSign(benchmark::State& state) {
  const TFixture& f = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(norvex::SignWithPrivateKey(f.PrivateBlob, f.Hash));
}

void BM_OpenSslSign(benchmark::State& state) {
  const TFixture& f = Fixture();
  Bytes signature(64);
  for (auto _ : state) {
    RSA_private_encrypt(32, f.Hash.data(), signature.data(), f.OpenSsl, RSA_PKCS1_PADDING);
    benchmark::DoNotOptimize(signature.data());
  }
}

void BM_OursVerify(benchmark::State& state) {
  const TFixture& f = Fixture();
  const Bytes signature = norvex::SignWithPrivateKey(f.PrivateBlob, f.Hash);
  for (auto _ : state) benchmark::DoNotOptimize(norvex::OpenWithPublicKey(f.PublicBlob, signature));
}

void BM_OpenSslVerify(benchmark::State& state) {
  const TFixture& f = Fixture();
  Bytes signature(64);
  RSA_private_encrypt(32, f.Hash.data(), signature.data(), f.OpenSsl, RSA_PKCS1_PADDING);
  Bytes out(64);
  for (auto _ : state) {
    RSA_public_decrypt(64, signature.data(), out.data(), f.OpenSsl, RSA_PKCS1_PADDING);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_OursKeyGeneration(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(norvex::GenerateAccountKey());
}

void BM_OpenSslKeyGeneration(benchmark::State& state) {
  BIGNUM* e = BN_new();
  BN_set_word(e, RSA_F4);
  for (auto _ : state) {
    RSA* rsa = RSA_new();
    if (RSA_generate_key_ex(rsa, 512, e, nullptr) != 1) std::abort();
    benchmark::DoNotOptimize(rsa);
    RSA_free(rsa);
  }
  BN_free(e);
}

BENCHMARK(BM_OursSign);
BENCHMARK(BM_OpenSslSign);
BENCHMARK(BM_OursVerify);
BENCHMARK(BM_OpenSslVerify);
BENCHMARK(BM_OursKeyGeneration)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_OpenSslKeyGeneration)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  norvex::bench::TRatioReporter reporter;
  if (!norvex::bench::RunBenchmarks(argc, argv, reporter)) return 1;

  using norvex::bench::PrintSpeed;
  PrintSpeed(reporter, "rsa512_sign", "BM_OursSign", "BM_OpenSslSign", "openssl_blinded");
  PrintSpeed(reporter, "rsa512_verify", "BM_OursVerify", "BM_OpenSslVerify", "openssl");
  PrintSpeed(reporter, "rsa512_key_generation", "BM_OursKeyGeneration/iterations:200",
             "BM_OpenSslKeyGeneration/iterations:200", "openssl");
  return 0;
}
