// The notes ledger: one record per note an account posts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "crypto/FixedStrings.h"

namespace norvex {

struct TBlockNote {
  int64_t OwnerID;  // the sender, sign-extended from 32 bits
  TString<301> Note;
  TString<51> Hashtags;
  int32_t Flags;  // stored as the request gives it
  uint8_t Gap[4];
};
static_assert(offsetof(TBlockNote, Note) == 8);
static_assert(offsetof(TBlockNote, Hashtags) == 610);
static_assert(offsetof(TBlockNote, Flags) == 712);
static_assert(offsetof(TBlockNote, Gap) == 716);
static_assert(sizeof(TBlockNote) == 720);

static_assert(offsetof(TDataBlock<TBlockNote>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockNote>, TimeEvent) == 768);
static_assert(sizeof(TDataBlock<TBlockNote>) == 776);

// Compiled once, in instances/NotesChain.cpp.
extern template class TBaseChain<TDataBlock<TBlockNote>>;
extern template class TDataChain<TBlockNote>;

// "notes", chain ID 17.
class TNotesChain : public TDataChain<TBlockNote> {
 public:
  using TDataChain<TBlockNote>::TDataChain;
};

}  // namespace norvex
