// The screen classes the shell creates and keeps, one slot each. A screen family registers its
// class's factory; a slot stays empty until its screen is first needed.
#pragma once

#include <cstddef>

namespace norvex::ui {

enum class TScreen : int {
  Welcome,
  Install,
  Start,
  BlockchainStatus,
  NewAutorisation,
  NewRegistration,
  EnterPass,
  Congrats,
  ExportPrivateKey,
  ImportPrivateKey,
  ImportKeySuccess,
  LockScreen,
  QuickAccess,
  NodeUpdate,
  Node,
  NodeStatistics,
  NodeFiles,
  NetworkInit,
  NetworkSelect,
  ImportPWZ,
  ImportPWZ2,
  ImportPWZ2fa,
  ImportPWZ3,
  ImportPWZ4,
  ImportPWZ5,
  MainMenu,
  Wallets,
  Wallet,
  CoinWallet,
  TransactionDetails,
  Products,
  TokenStart,
  Token,
  TokenCreate,
  TokenChange,
  TokenList,
  ContractList,
  ContractCreate,
  PaymentStart,
  PaymentList,
  PaymentPaid,
  PaymentWait,
  StakingList,
  StakingCreate,
  StorageExplorer,
  StorageFolder,
  StorageSettings,
  StorageChange,
  StorageUpload,
  StorageFile,
  AddStorage,
  CloudExchange,
  GameCoin,
  DEXCongratulations,
  NFTCreate,
  // The exchange, swap and NFT screens the shell's relays open and feed.
  DEXMarkets,
  DEXTrades,
  DEXTrends,
  DEXOrders,
  DEXMyTokens,
  DEXTermsAndRules,
  DEXCreatePairs,
  DEXSelectedPairs,
  DEXConfirmPayment,
  DEXYourZaZudive,
  SwapMain,
  SwapBuySell,
  NFTMain,
  NFTItem,
  NFTCongratulations,
  Terminated,
  Count
};

inline constexpr std::size_t kScreenCount = static_cast<std::size_t>(TScreen::Count);

// Screens that are never pushed on the back stack: Backward from the screen after one skips it.
bool IsNeverRemembered(TScreen Screen);

}  // namespace norvex::ui
