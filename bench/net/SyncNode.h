// A node of the catch-up benchmarks: a ledger with its engine and, once joined, its network
// exchange on loopback; and the plain-TCP reference they are measured against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "blockchain/Blockchain.h"
#include "contracts/ContractCore.h"
#include "net/NetExchange.h"
#include "queries/QueriesCore.h"

namespace norvex::bench {

struct TSyncNode {
  explicit TSyncNode(const std::filesystem::path& folder);
  ~TSyncNode();
  // Fills the ledger with the generator's transfers, as one cached batch.
  void Generate(int transfers);
  // Starts the exchange on "localnet" with 127.0.0.1 as its only server.
  void Join(uint16_t port, const std::string& ip4, bool server);
  int64_t Count();

  TBlockchain ledger;
  std::unique_ptr<TQueriesCore> queries;
  std::unique_ptr<TContractCore> engine;
  std::unique_ptr<TNetExchange> exchange;
};

// Every part a catching-up client asks for, as the server answers it.
std::string AllParts(TBlockchain& ledger, int64_t count);

// Seconds to copy the bytes through one loopback TCP connection.
double LoopbackCopy(const std::string& bytes);

}  // namespace norvex::bench
