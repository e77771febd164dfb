// NFT collections: the definition of every NFT, its coauthors and a local state record per NFT
// counting the items minted so far.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blockchain/DataChain.h"
#include "blockchain/DynamicChain.h"
#include "crypto/FixedStrings.h"
#include "lib/Amount.h"
#include "lib/Types.h"

namespace norvex {

// Bit of TBlockDataNft::Flags: minted items start CONDITION_CODE_AVAILABLE.
inline constexpr uint8_t kNftFlagItemsAvailable = 2;

struct TBlockDataNft {
  int64_t AuthorID;
  TString<32> Name;  // never empty
  TString<60> Description;
  int64_t DataFileID;   // "files" record; no two NFTs share it
  int64_t PromoFileID;  // 0 for none
  int64_t CoverFileID;  // 0 for none
  int64_t OtherFileID;  // never written
  TAnsiString<40> DataURI;
  int64_t Coauthors;  // newest "nft-coauthors" record; 0 for none
  TAnsiString<100> PairsKeys;
  uint8_t Gap1[4];
  TAmount AuthorRoyalty;  // percentage x 10^10
  uint64_t TotalSupply;   // never 0
  uint8_t Flags;
  uint8_t Gap2[7];
  int64_t ContentID;  // always 0
  int64_t Reserved;
};
static_assert(offsetof(TBlockDataNft, Name) == 8);
static_assert(offsetof(TBlockDataNft, Description) == 72);
static_assert(offsetof(TBlockDataNft, DataFileID) == 192);
static_assert(offsetof(TBlockDataNft, PromoFileID) == 200);
static_assert(offsetof(TBlockDataNft, CoverFileID) == 208);
static_assert(offsetof(TBlockDataNft, OtherFileID) == 216);
static_assert(offsetof(TBlockDataNft, DataURI) == 224);
static_assert(offsetof(TBlockDataNft, Coauthors) == 264);
static_assert(offsetof(TBlockDataNft, PairsKeys) == 272);
static_assert(offsetof(TBlockDataNft, Gap1) == 372);
static_assert(offsetof(TBlockDataNft, AuthorRoyalty) == 376);
static_assert(offsetof(TBlockDataNft, TotalSupply) == 384);
static_assert(offsetof(TBlockDataNft, Flags) == 392);
static_assert(offsetof(TBlockDataNft, Gap2) == 393);
static_assert(offsetof(TBlockDataNft, ContentID) == 400);
static_assert(offsetof(TBlockDataNft, Reserved) == 408);
static_assert(sizeof(TBlockDataNft) == 416);

struct TBlockDataNftCoauthors {
  int64_t CoauthorID;
  uint8_t CoauthorType;  // a TNftCoauthorType; COAUTHOR_AGENT when written
  uint8_t Gap[7];
  TAmount CoauthorRoyalty;  // percentage x 10^10
  int64_t NextBlock;        // the NFT's coauthor written before this one; 0 ends the list
  int64_t Reserved;
};
static_assert(offsetof(TBlockDataNftCoauthors, CoauthorType) == 8);
static_assert(offsetof(TBlockDataNftCoauthors, Gap) == 9);
static_assert(offsetof(TBlockDataNftCoauthors, CoauthorRoyalty) == 16);
static_assert(offsetof(TBlockDataNftCoauthors, NextBlock) == 24);
static_assert(offsetof(TBlockDataNftCoauthors, Reserved) == 32);
static_assert(sizeof(TBlockDataNftCoauthors) == 40);

struct TBlockDataNftState {
  int64_t LastItemBlock;    // newest "nft-items" record; 0 while none
  uint64_t LastItemNumber;  // items minted so far; never above TotalSupply
  int64_t Reserved;
};
static_assert(offsetof(TBlockDataNftState, LastItemNumber) == 8);
static_assert(offsetof(TBlockDataNftState, Reserved) == 16);
static_assert(sizeof(TBlockDataNftState) == 24);

static_assert(offsetof(TDataBlock<TBlockDataNft>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockDataNft>, TimeEvent) == 464);
static_assert(sizeof(TDataBlock<TBlockDataNft>) == 472);
static_assert(offsetof(TDataBlock<TBlockDataNftCoauthors>, Data) == 48);
static_assert(offsetof(TDataBlock<TBlockDataNftCoauthors>, TimeEvent) == 88);
static_assert(sizeof(TDataBlock<TBlockDataNftCoauthors>) == 96);
static_assert(offsetof(TDynamicBlock<TBlockDataNftState>, Data) == 16);
static_assert(sizeof(TDynamicBlock<TBlockDataNftState>) == 40);

// Compiled once, each in its file of instances/ (named after the chain).
extern template class TBaseChain<TDataBlock<TBlockDataNft>>;
extern template class TDataChain<TBlockDataNft>;
extern template class TBaseChain<TDataBlock<TBlockDataNftCoauthors>>;
extern template class TDataChain<TBlockDataNftCoauthors>;
extern template class TBaseChain<TDynamicBlock<TBlockDataNftState>>;
extern template class TDynamicChain<TBlockDataNftState>;

// "nft", chain ID 25.
class TNftChain : public TDataChain<TBlockDataNft> {
 public:
  using TDataChain<TBlockDataNft>::TDataChain;

  // Whole-chain scans from record 0, cached records included. Record 0 holds file 0, so a
  // FileID of 0 always counts as used.
  bool ExistsDataFile(int64_t fileID);
  bool ExistsAnyFile(int64_t fileID);  // data, promo or cover file
  // Valid when no NFT has the file as its data file, else "file already used".
  TBoolean CheckAlreadyUsedDataFile(int64_t fileID);
};

// "nft-coauthors", chain ID 31.
class TNftCoauthorsChain : public TDataChain<TBlockDataNftCoauthors> {
 public:
  using TDataChain<TBlockDataNftCoauthors>::TDataChain;
};

// "nft-state", local; record i belongs to NFT i.
class TNftStateChain : public TDynamicChain<TBlockDataNftState> {
 public:
  using TDynamicChain<TBlockDataNftState>::TDynamicChain;
};

}  // namespace norvex
