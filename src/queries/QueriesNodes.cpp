#include "queries/QueriesNodes.h"

#include "blockchain/Blockchain.h"
#include "blockchain/NodeChains.h"
#include "queries/ChainReads.h"

namespace norvex {

using queries::TLedgerLock;
using queries::TNodeUpdate;

namespace {

TNodeUpdate Describe(TBlockchain& L, const TDataBlock<TBlockNode>& Node) REQUIRES(L.Monitor()) {
  TNodeUpdate result;
  result.NodeID = Node.ID;
  result.InstallationDate = Node.TimeEvent;
  const int64_t last = L.Chain<TNodesStateChain>().Get(Node.ID).Data.LastUpdate;
  // A discard keeps only the newest update of the whole chain: a node whose latest update was
  // dropped reads as one without an update rather than failing.
  TDataBlock<TBlockNodeUpdate> update{};
  if (last != 0 && L.Chain<TNodesUpdateChain>().TryGet(last, update)) {
    result.UpdatePath = update.Data.UpdatePath.ToString();
    result.UpdateDate = update.TimeEvent;
  }
  return result;
}

}  // namespace

TNodeUpdate TQueriesNodes::GetNodeUpdate(int64_t NodeID) {
  TLedgerLock lock(Blockchain.Monitor());
  auto& nodes = Blockchain.Chain<TNodesChain>();
  if (NodeID <= 0 || NodeID > nodes.Count() - 1) return {};
  return Describe(Blockchain, nodes.Get(NodeID));
}

TNodeUpdate TQueriesNodes::GetNodeUpdate(std::string_view NodeIdentity) {
  TLedgerLock lock(Blockchain.Monitor());
  const TIdentity identity = TIdentity::FromString(NodeIdentity);
  TDataBlock<TBlockNode> node;
  if (!Blockchain.Chain<TNodesChain>().GetByIdentity(identity, node)) return {};
  return Describe(Blockchain, node);
}

}  // namespace norvex
