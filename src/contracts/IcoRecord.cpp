/*
 * Keeps the blocks of one token definition in memory in step with the chains. Init must come
 * first, since the other methods work through its ledger pointer and stamp its time on what they
 * write. Add or a successful Get then selects the definition, and SetFee and SetDetail act on that
 * one. Fees and details are appended as new blocks, while the two state records are updated in
 * place to point at the latest.
 */
#include "contracts/IcoRecord.h"

#include "contracts/LedgerWrite.h"
#include "contracts/StoredFloat.h"
#include "lib/Amount.h"

namespace norvex {

namespace {

// Part of the meaning of stored prices: 1.25 is held as 12500000000, so another value here would
// misread the details already on the chain.
constexpr uint8_t kDetailPriceDecimals = 10;

}  // namespace

void TIco::Init(TBlockchain& ABlockchain, TUnixTime ATimeEvent) {
  Blockchain = &ABlockchain;
  TimeEvent = ATimeEvent;
  Ico = TIcoChain::NewBlock();
  StateIco = TStateIcoChain::NewBlock();
  IcoFee = TIcoFeeChain::NewBlock();
  IcoDetail = TIcoDetailChain::NewBlock();
  StateIcoDetail = TStateIcoDetailChain::NewBlock();
}

void TIco::Add(int32_t OwnerID, const TDataIcoCategory& Data) {
  RequireResult(TIcoChain::IsValidSymbol(Data.Symbol));
  // Uniqueness is judged on the symbol as the record will hold it.
  const auto symbol = TString<8>::FromString(Data.Symbol);
  TDataBlock<TBlockIco> like;
  Require(!Blockchain->Chain<TIcoChain>().GetLikeBySymbol(symbol.ToString(), like),
          "duplicate ico");
  Require(Data.TotalSupply >= 0, "wrong amount");

  Ico = TIcoChain::NewBlock();
  Ico.Status = 1;
  Ico.Data.OwnerID = OwnerID;
  // A total supply of zero is what marks a coin; there is no separate flag in the request.
  Ico.Data.TokenType = Data.TotalSupply == 0 ? TTokenType::Coin : TTokenType::Token;
  Ico.Data.Name = TString<255>::FromString(Data.Name);
  Ico.Data.ShortName = TString<32>::FromString(Data.ShortName);
  Ico.Data.Symbol = symbol;
  Ico.Data.Decimals = Data.Decimals;
  Ico.Data.TotalSupply = Ico.Data.ToAmount(Data.TotalSupply);
  Ico.Data.Bounty = ToStoredFloat(Data.Bounty);
  Ico.Data.FiatPrice = ToStoredFloat(Data.FiatPrice);
  Ico.Data.StartDate = Data.StartDate;
  Ico.Data.EndDate = Data.EndDate;
  Ico.Data.FiatCurrency = Data.FiatCurrency;
  Ico.Data.RegDate = TimeEvent;
  Ico.TimeEvent = TimeEvent;
  AppendBlock<TIcoChain>(*Blockchain, Ico);

  StateIco = TStateIcoChain::NewBlock();
  StateIco.Status = 1;
  // The state record must get the same ID as the definition, because LoadState looks it up by
  // Ico.ID; AppendState panics if it does not.
  AppendState<TStateIcoChain>(*Blockchain, StateIco, Ico.ID);
  IcoFee = TIcoFeeChain::NewBlock();

  StateIcoDetail = TStateIcoDetailChain::NewBlock();
  StateIcoDetail.Status = 1;
  AppendState<TStateIcoDetailChain>(*Blockchain, StateIcoDetail, Ico.ID);
  IcoDetail = TIcoDetailChain::NewBlock();

  // Comes last because it needs the ID of the new definition and updates the detail state appended
  // just above. The price thus stands twice: as a stored float in the definition and as an amount
  // in the first detail.
  SetDetail(Data.FiatPrice, Data.FiatCurrency, Data.ImageID);
}

// Expects Ico to be loaded already. A zero link means that no such block was written yet, and an
// empty new block then replaces whatever the previous definition left in the member.
void TIco::LoadState() {
  StateIco = Blockchain->Chain<TStateIcoChain>().Get(Ico.ID);
  IcoFee = StateIco.Data.LastFee > 0 ? Blockchain->Chain<TIcoFeeChain>().Get(StateIco.Data.LastFee)
                                     : TIcoFeeChain::NewBlock();
  StateIcoDetail = Blockchain->Chain<TStateIcoDetailChain>().Get(Ico.ID);
  IcoDetail = StateIcoDetail.Data.LastBlock != 0
                  ? Blockchain->Chain<TIcoDetailChain>().Get(StateIcoDetail.Data.LastBlock)
                  : TIcoDetailChain::NewBlock();
}

TBoolean TIco::Get(int64_t IcoID) {
  auto& chain = Blockchain->Chain<TIcoChain>();
  // Record 0 does not count as a definition: with a count of 5 the valid IDs are 1 to 4. The test
  // precedes the assignments, so a failure leaves the current definition selected.
  if (IcoID <= 0 || IcoID >= chain.GetCount()) return TBoolean::Fail("not found");
  Ico = chain.Get(IcoID);
  LoadState();
  return TBoolean::Ok();
}

TBoolean TIco::Get(const std::string& Symbol) {
  // Searched into a local block so that an unknown symbol leaves Ico and its states as they were.
  TDataBlock<TBlockIco> block;
  if (!Blockchain->Chain<TIcoChain>().GetBySymbol(Symbol, block))
    return TBoolean::Fail("unknown symbol: " + Symbol);
  Ico = block;
  LoadState();
  return TBoolean::Ok();
}

void TIco::SetFee(int64_t AccountID, float InnerFee, float OuterFee) {
  auto block = TIcoFeeChain::NewBlock();
  block.Status = 1;
  block.Data.IcoID = Ico.ID;
  block.Data.AccountID = AccountID;
  block.Data.InnerFee = InnerFee;
  block.Data.OuterFee = OuterFee;
  block.TimeEvent = TimeEvent;
  AppendBlock<TIcoFeeChain>(*Blockchain, block);
  IcoFee = block;
  // The append has to come first, as it gives the block the ID stored here. Earlier fee blocks
  // stay on the chain, but LoadState follows just this link.
  StateIco.Data.LastFee = block.ID;
  Blockchain->Chain<TStateIcoChain>().Update(StateIco.ID, StateIco);
}

void TIco::SetDetail(long double Price, uint8_t FiatCurrency, int64_t ImageID) {
  auto block = TIcoDetailChain::NewBlock();
  block.Status = 1;
  block.Data.IcoID = Ico.ID;
  SafeSet(block.Data.Price, Price, kDetailPriceDecimals);
  block.Data.FiatCurrency = FiatCurrency;
  block.Data.ImageID = ImageID;
  block.TimeEvent = TimeEvent;
  AppendBlock<TIcoDetailChain>(*Blockchain, block);
  IcoDetail = block;
  // Same order as in SetFee: the block gets its ID from the append, then the state points to it.
  StateIcoDetail.Data.LastBlock = block.ID;
  Blockchain->Chain<TStateIcoDetailChain>().Update(StateIcoDetail.ID, StateIcoDetail);
}

}  // namespace norvex
