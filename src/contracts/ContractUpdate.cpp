/*
 * Executes a signed request that publishes an update path for a node identity. The request
 * parameters are parsed, the node is looked up or registered together with its state, and an
 * update record is appended. The node's state then points to its newest record, and each record
 * points back to the one before.
 */
#include "contracts/ContractUpdate.h"

#include "blockchain/Blockchain.h"
#include "blockchain/NodeChains.h"
#include "contracts/LedgerWrite.h"

namespace norvex {

void TContractUpdate::DoTransaction() {
  RequireSigned();
  if (Request.Method == "SetUpdate") return SetUpdate(ParamsToDataUpdate(Request.Params));
  RaiseUnknownCall(Request.Method);
}

void TContractUpdate::SetUpdate(const TDataUpdate& Data) {
  const TIdentity identity = TIdentity::FromString(Data.NodeIdentity);
  auto& nodes = Blockchain().Chain<TNodesChain>();
  auto& states = Blockchain().Chain<TNodesStateChain>();

  // Record 0 holds the empty identity: an empty one registers a node like any other.
  TDataBlock<TBlockNode> known;
  int64_t nodeID = nodes.GetByIdentity(identity, known) ? known.ID : 0;
  TNodesStateChain::TBlock state{};
  if (nodeID != 0) {
    state = states.Get(nodeID);
  } else {
    auto node = TNodesChain::NewBlock();
    node.Status = 1;
    node.TimeEvent = Request.TimeEvent;
    node.Data.Identity = identity;
    nodeID = AppendBlock<TNodesChain>(Blockchain(), node);
    state = TNodesStateChain::NewBlock();
    state.Status = 1;
    state.Data.LastUpdate = 0;
    AppendState<TNodesStateChain>(Blockchain(), state, nodeID);
  }

  auto update = TNodesUpdateChain::NewBlock();
  update.Status = 1;
  update.TimeEvent = Request.TimeEvent;
  update.Data.NodeID = nodeID;
  // Must be read before LastUpdate is overwritten below. If LastUpdate was 5 and the new record
  // gets 9, record 9 stores 5 and the state stores 9; a node's first record stores 0.
  update.Data.FromBlock = state.Data.LastUpdate;
  update.Data.UpdatePath = TString<1025>::FromString(Data.UpdatePath);
  state.Data.LastUpdate = AppendBlock<TNodesUpdateChain>(Blockchain(), update);
  states.Update(nodeID, state);
}

}  // namespace norvex
