// The answers a full node gives light nodes over HTTP: read-only, from this node's ledger through
// the queries, in the shapes the light-node client reads. Runs on the thread that may read the
// ledger (the main thread); the HTTP listener is the program's.
#pragma once

#include <map>
#include <string>

namespace norvex {

class IAppCore;
class TQueriesCore;

struct TLightApiAnswer {
  int Status = 200;
  std::string Body;  // JSON
};

// The longest parameter value read; a longer one is refused.
constexpr std::size_t kMaxLightApiParam = 512;

// Path without its query; Params the decoded query parameters. An unknown path answers 404, a
// missing or malformed parameter 400; an unknown account answers account 0 (no holdings, no
// transfers), never an error. Core is the full node's own, whose mode the payments service asks.
TLightApiAnswer LightNodeAnswer(TQueriesCore& Queries, IAppCore& Core, const std::string& Path,
                                const std::map<std::string, std::string>& Params);

}  // namespace norvex
