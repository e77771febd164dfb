/*
 * Frames a game's play and writes its outcome. PlayGuarded lets a play finish or rolls it back to
 * the savepoint, while GameTransfer and WriteGameResult do the ledger work of a play. Run inside
 * Play, their writes come after the savepoint and so share the play's fate.
 */
#include "contracts/GameSupport.h"

#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "contracts/LedgerWrite.h"
#include "lib/Log.h"
#include "lib/Types.h"

namespace norvex {

bool PlayGuarded(TContract& Game, const std::function<void()>& Play) {
  TBlockchain& ledger = Game.Blockchain();
  ledger.SetSavepoint();
  try {
    Play();
  } catch (const EPanicException&) {
    // Handlers are tried in order, so this one and the next must stay ahead of the general
    // handler, which would turn what it catches into a mere false.
    throw;  // a broken ledger is no failed play
  } catch (const EInOutError&) {
    throw;
  } catch (const Exception& E) {
    ledger.RollbackToSavepoint();
    NetLog("game not played: " + std::string(E.what()));
    return false;
  }
  ledger.ReleaseSavepoint();
  return true;
}

void GameTransfer(TContractToken& Money, int64_t From, int64_t To, const std::string& Currency,
                  long double Amount) {
  if (From == To) return;
  Money.Transfer(From, To, Currency, Amount);
}

bool FitsCurrencyField(const std::string& Currency) {
  // The size counts bytes, so a ticker with multi-byte characters reaches the limit sooner.
  return Currency.size() <= sizeof(TCurrency);
}

void WriteGameResult(TContractSystem& Game, const std::string& Identity, const TResultData& Data) {
  TBlockchain& ledger = Game.Blockchain();
  auto block = TContractsResultChain::NewBlock();
  block.Status = 1;
  block.TimeEvent = Game.Request.TimeEvent;
  block.Data.ContractID = Game.Contract.ID;
  block.Data.AccountID = Game.Request.SenderID;
  block.Data.Identity = TIdentity::FromString(Identity);
  block.Data.ResultData = Data;
  AppendBlock<TContractsResultChain>(ledger, block);
}

}  // namespace norvex
