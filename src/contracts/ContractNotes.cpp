/*
 * Stores a signed "AddNote" request as one new record of the notes chain; another method name goes
 * to RaiseUnknownCall.
 */
#include "contracts/ContractNotes.h"

#include "blockchain/Blockchain.h"
#include "blockchain/NoteChain.h"
#include "contracts/LedgerWrite.h"

namespace norvex {

void TContractNotes::DoTransaction() {
  RequireSigned();
  if (Request.Method == "AddNote") return AddNote(ParamsToDataNote(Request.Params));
  RaiseUnknownCall(Request.Method);
}

void TContractNotes::AddNote(const TDataNote& Data) {
  auto block = TNotesChain::NewBlock();
  block.Status = 1;
  block.TimeEvent = Request.TimeEvent;
  // Owner and time come from the request, not from the parameters, so the parameters cannot name
  // another owner.
  block.Data.OwnerID = Request.SenderID;
  block.Data.Note = TString<301>::FromString(Data.Note);
  block.Data.Hashtags = TString<51>::FromString(Data.Hashtags);
  block.Data.Flags = Data.Flags;
  AppendBlock<TNotesChain>(Blockchain(), block);
}

}  // namespace norvex
