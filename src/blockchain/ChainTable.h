// The 44 chains of a network's ledger, in the order they are created, synchronised, closed and
// handed every ledger-wide operation. The master chain is last, so every fan-out reaches it after
// the chains whose blocks its records name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace norvex {

enum class TChainKind : uint8_t { Data, Sparse, Dynamic };

struct TChainInfo {
  std::string_view DataName;  // the chain file's name in the data folder
  int32_t ID;                 // what master records carry; 0 for state chains and the master
  TChainKind Kind;
  uint32_t BlockSize;  // bytes of one stored record
};

inline constexpr std::array<TChainInfo, 44> kChainTable{{
    {"accounts", 1, TChainKind::Data, 64},
    {"accounts-detail", 2, TChainKind::Data, 312},
    {"accounts-keys", 14, TChainKind::Data, 272},
    {"accounts-addresses", 15, TChainKind::Data, 104},
    {"accounts-signinto", 3, TChainKind::Sparse, 96},
    {"accounts-state", 0, TChainKind::Dynamic, 48},
    {"tokens", 4, TChainKind::Data, 704},
    {"tokens-fee", 5, TChainKind::Data, 80},
    {"tokens-fee-state", 0, TChainKind::Dynamic, 24},
    {"tokens-detail", 23, TChainKind::Data, 136},
    {"tokens-detail-state", 0, TChainKind::Dynamic, 24},
    {"tokens-owned", 6, TChainKind::Data, 104},
    {"tokens-state", 0, TChainKind::Dynamic, 48},
    {"tokens-transfer", 7, TChainKind::Data, 144},
    {"nodes", 8, TChainKind::Data, 88},
    {"nodes-update", 9, TChainKind::Sparse, 2128},
    {"nodes-state", 0, TChainKind::Dynamic, 24},
    {"storages", 10, TChainKind::Data, 288},
    {"storages_settings", 16, TChainKind::Data, 88},
    {"storages_state", 0, TChainKind::Dynamic, 32},
    {"files", 11, TChainKind::Data, 4248},
    {"files-locate", 12, TChainKind::Data, 104},
    {"files-state", 0, TChainKind::Dynamic, 24},
    {"notes", 17, TChainKind::Data, 776},
    {"contracts", 18, TChainKind::Data, 808},
    {"contracts-result", 19, TChainKind::Sparse, 168},
    {"contracts-agents", 32, TChainKind::Data, 80},
    {"royalty", 20, TChainKind::Data, 80},
    {"staking", 21, TChainKind::Data, 104},
    {"unstaking", 22, TChainKind::Data, 72},
    {"staking-state", 0, TChainKind::Dynamic, 48},
    {"reward", 24, TChainKind::Data, 104},
    {"payments", 30, TChainKind::Data, 96},
    {"nft", 25, TChainKind::Data, 472},
    {"nft-state", 0, TChainKind::Dynamic, 40},
    {"nft-items", 26, TChainKind::Data, 248},
    {"nft-items-conditions", 27, TChainKind::Data, 96},
    {"nft-items-owner", 28, TChainKind::Data, 88},
    {"nft-items-state", 0, TChainKind::Dynamic, 56},
    {"nft-bids", 29, TChainKind::Data, 232},
    {"nft-coauthors", 31, TChainKind::Data, 96},
    {"rawtx", 33, TChainKind::Data, 112},
    {"validator", 34, TChainKind::Data, 208},
    {"master", 0, TChainKind::Sparse, 104},
}};

// Positions in kChainTable (and in TBlockchain::Chains) of the chains the ledger itself reads.
namespace chain_index {
inline constexpr size_t Accounts = 0, AccountsDetail = 1, AccountsKeys = 2, AccountsAddresses = 3,
                        AccountsSignInto = 4, AccountsState = 5, Tokens = 6, TokensFee = 7,
                        TokensFeeState = 8, TokensDetail = 9, TokensDetailState = 10,
                        TokensOwned = 11, TokensState = 12, TokensTransfer = 13, Nodes = 14,
                        NodesUpdate = 15, NodesState = 16, Storages = 17, StoragesSettings = 18,
                        StoragesState = 19, Files = 20, FilesLocate = 21, FilesState = 22,
                        Notes = 23, Contracts = 24, ContractsResult = 25, ContractsAgents = 26,
                        Royalty = 27, Staking = 28, Unstaking = 29, StakingState = 30, Reward = 31,
                        Payments = 32, Nft = 33, NftState = 34, NftItems = 35, NftConditions = 36,
                        NftOwner = 37, NftItemsState = 38, NftBids = 39, NftCoauthors = 40,
                        RawTransaction = 41, Validator = 42, Master = 43;
}  // namespace chain_index

inline constexpr std::string_view kRawDataSuffix = "-data";

}  // namespace norvex
