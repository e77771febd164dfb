// TContract: the base of every contract class. The engine creates one object per executed
// request, tells it whether the request's signature holds and lets it dispatch on the method.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "requests/Request.h"

namespace norvex {

class TBlockchain;
class TQueriesCore;

class TContract {
 public:
  TContract(int64_t AMinerID, const TRequest& ARequest, TBlockchain& ABlockchain,
            TQueriesCore& AQueriesCore)
      : Request(ARequest),
        FMinerID(AMinerID),
        FBlockchain(ABlockchain),
        FQueriesCore(AQueriesCore) {}
  virtual ~TContract() = default;
  TContract(const TContract&) = delete;
  TContract& operator=(const TContract&) = delete;

  // The dispatcher on Request.Method.
  virtual void DoTransaction() = 0;

  TRequest Request;
  bool ValidSigned = false;
  std::vector<uint8_t> AccountPublicKey;  // the key the signature was verified against
  std::vector<uint8_t> RequestPublicKey;  // the key carried in the envelope, possibly empty

  int64_t MinerID() const noexcept { return FMinerID; }
  TBlockchain& Blockchain() const noexcept { return FBlockchain; }
  TQueriesCore& QueriesCore() const noexcept { return FQueriesCore; }

 protected:
  // "invalid signature" unless the engine found the signature valid.
  void RequireSigned() const;
  // The last branch of every dispatcher.
  [[noreturn]] static void RaiseUnknownCall(const std::string& Method);

 private:
  int64_t FMinerID;
  TBlockchain& FBlockchain;
  TQueriesCore& FQueriesCore;
};

// What the registry keeps per name: makes the contract object of one request.
using TContractClass = std::unique_ptr<TContract> (*)(int64_t MinerID, const TRequest& Request,
                                                      TBlockchain& Blockchain,
                                                      TQueriesCore& QueriesCore);

template <class T>
std::unique_ptr<TContract> CreateContract(int64_t MinerID, const TRequest& Request,
                                          TBlockchain& Blockchain, TQueriesCore& QueriesCore) {
  return std::make_unique<T>(MinerID, Request, Blockchain, QueriesCore);
}

}  // namespace norvex
