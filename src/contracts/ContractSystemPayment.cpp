/*
 * Opens payments as contract results and settles them by appending a second result. DoNew writes a
 * pay data record and then, through AddPayment, an unpaid payment whose Link names it; other
 * contracts call AddPayment directly. DoPayment loads the payment, runs Settle inside a savepoint
 * and appends a record of the outcome whose Link names the payment. CurrentStatus finds those
 * records again by scanning forward from the payment. Pay data, payments and settlements lie on
 * one chain, so the leading type byte, the contract ID and the link together tell them apart.
 */
#include "contracts/ContractSystemPayment.h"

#include "blockchain/Blockchain.h"
#include "contracts/ContractContracts.h"
#include "contracts/LedgerWrite.h"
#include "lib/Types.h"
#include "queries/ChainReads.h"
#include "queries/ContractTypes.h"
#include "requests/ContractParams.h"
#include "requests/ParamHelpers.h"

namespace norvex {

namespace {

using TResultBlock = TDataBlock<TBlockContractResult>;

// The record type is the first byte of the result data, so the kind can be tested before the bytes
// are decoded as one particular structure.
uint8_t DataTypeOf(const TResultBlock& Block) {
  return Block.Data.ResultData.Data[0];
}

// Text before the first separator, and the rest; "invalid data" without a separator.
std::pair<std::string, std::string> SplitIdentity(const std::string& Params) {
  // Only the first separator splits, so the rest keeps its own: with ; as the separator, "id;a;b"
  // gives "id" and "a;b". The + 1 relies on a separator of one character.
  const size_t at = Params.find(kParamSeparator);
  Require(at != std::string::npos, "invalid data");
  return {Params.substr(0, at), Params.substr(at + 1)};
}

// Check errors and plain errors of a settlement become its status; a broken ledger or a failed
// write does not.
bool IsSettlementFailure(const Exception& E) {
  // The pointer form of dynamic_cast yields null on a mismatch instead of throwing, which matters
  // because this runs inside a catch block.
  return dynamic_cast<const EPanicException*>(&E) == nullptr &&
         dynamic_cast<const EInOutError*>(&E) == nullptr;
}

}  // namespace

// The new object works on the caller's request, so sender and event time are those of the outer
// call, while the contract record is the payment contract's. Payments added through it are
// therefore filed under the payment contract, whichever contract asked for them.
std::unique_ptr<TContractSystemPayment> TContractSystemPayment::ForRequest(
    const TContract& Caller) {
  TDataBlock<TBlockContract> record{};
  RequireResult(
      Caller.Blockchain().Chain<TContractsChain>().GetByURI(kPaymentsContractURI, record));
  return std::make_unique<TContractSystemPayment>(record, Caller.MinerID(), Caller.Request,
                                                  Caller.Blockchain(), Caller.QueriesCore());
}

void TContractSystemPayment::DoTransaction() {
  if (Request.Method == "DoPayment") return DoPayment(Request.Params);
  if (Request.Method == "DoNew") return DoNew(Request.Params);
  RaiseUnknownCall(Request.Method);
}

// Two contract IDs are stored. The block's own is this contract's, which DoPayment and
// CurrentStatus test; the one inside the payment data names the contract to be paid, which Settle
// looks up.
TDataBlock<TBlockContractResult> TContractSystemPayment::AddPayment(
    const std::string& Identity, int64_t AccountID, int32_t PaymentNum, long double AmountFloat,
    const std::string& Currency, int64_t LinkID, int64_t ContractID,
    const TContractData& ContractData, uint8_t PaymentStatus) {
  TPaymentData payment{};
  payment.DataType = kPaymentDataType;
  payment.Status = PaymentStatus;
  payment.Link = LinkID;
  // The amount is kept as an integer scaled by kPaymentDecimals, and Settle has to read it back
  // with the same constant.
  SafeSet(payment.Amount, AmountFloat, kPaymentDecimals);
  payment.Currency = TCurrency::FromString(Currency);
  payment.Invoice = PaymentNum;
  payment.ContractID = ContractID;
  payment.ContractData = ContractData;

  auto block = TContractsResultChain::NewBlock();
  block.Status = 1;
  block.TimeEvent = Request.TimeEvent;
  block.Data.Identity = TIdentity::FromString(Identity);
  block.Data.ContractID = Contract.ID;
  block.Data.AccountID = AccountID;
  block.Data.ResultData = payment.ToResultData();
  AppendBlock<TContractsResultChain>(Blockchain(), block);
  return block;
}

void TContractSystemPayment::DoNew(const std::string& Params) {
  const auto [identity, rest] = SplitIdentity(Params);
  const TDataPayment data = ParamsToDataPayment(rest);
  Require(data.FromClientID > 0, "invalid account");
  // Only the vendor, or its agent, invoices in the name of its payment contract. A marketplace's
  // payment is settled by the NFT contract against the item sale its link names, so a stranger's
  // payment there could buy an item at a price of the stranger's choosing.
  TDataBlock<TBlockContract> vendor{};
  if (Blockchain().Chain<TContractsChain>().TryGet(data.ContractID, vendor) && vendor.ID > 0 &&
      (vendor.Data.URI.ToString().starts_with(kVendorPaymentsURIPrefix) ||
       vendor.Data.URI.ToString().starts_with(queries::kMarketplaceURIPrefix))) {
    // Zero is read below as "no agent", so a sender ID of 0 cannot match a contract that has none.
    int64_t agent = 0;
    Blockchain().Chain<TContractsAgentsChain>().GetByContract(vendor.ID, agent);
    Require(Request.SenderID == vendor.Data.OwnerID || (agent != 0 && Request.SenderID == agent),
            "invalid contract owner");
  }

  // The pay data must be appended before the payment, because its result ID becomes the payment's
  // link. It is filed under the vendor's contract and the payer's account, the two fields Settle
  // compares before it sends money to ToClientID.
  TPayData pay{};
  pay.DataType = kPayDataType;
  pay.ToClientID = data.ToClientID;
  pay.Commission = data.Commission;
  pay.ClientAddress = data.ClientAddress;
  auto block = TContractsResultChain::NewBlock();
  block.Status = 1;
  block.TimeEvent = Request.TimeEvent;
  block.Data.ContractID = data.ContractID;
  block.Data.AccountID = data.FromClientID;
  block.Data.Identity = TIdentity::FromString(identity);
  block.Data.ResultData = pay.ToResultData();
  const int64_t payDataID = AppendBlock<TContractsResultChain>(Blockchain(), block);

  AddPayment(identity, data.FromClientID, data.Payment, data.Amount, data.TokenSymbol, payDataID,
             data.ContractID, TContractData{}, kPaymentUnpaid);
}

// Payments and settlements share type, contract, payer and identity, so the link decides. Payment
// 50 that links to pay data 49 is an opening record; record 60 of the same payer and identity that
// links to payment 50 is a settlement.
bool TContractSystemPayment::IsOpeningPayment(const TDataBlock<TBlockContractResult>& Block) {
  if (Block.Data.ContractID != Contract.ID || DataTypeOf(Block) != kPaymentDataType) return false;
  // A settlement links back to an earlier payment record of the same payer and identity.
  const TPaymentData data = TPaymentData::From(Block.Data.ResultData);
  // A link of zero or less, one that does not point backwards, or one that cannot be loaded names
  // no earlier payment, so the record counts as opening. Treasury payments, for example, carry
  // link 0.
  TResultBlock linked{};
  if (data.Link <= 0 || data.Link >= Block.ID ||
      !Blockchain().Chain<TContractsResultChain>().TryGet(data.Link, linked))
    return true;
  const bool settlement =
      linked.Data.ContractID == Contract.ID && DataTypeOf(linked) == kPaymentDataType &&
      linked.Data.AccountID == Block.Data.AccountID && linked.Data.Identity == Block.Data.Identity;
  return !settlement;
}

// The last matching record visited decides, so this relies on the range running in ascending
// order. The cost grows with the number of results appended since the payment.
uint8_t TContractSystemPayment::CurrentStatus(const TDataBlock<TBlockContractResult>& Payment) {
  auto& results = Blockchain().Chain<TContractsResultChain>();
  uint8_t status = TPaymentData::From(Payment.Data.ResultData).Status;
  queries::ForEachInRange(
      results, Payment.ID + 1, results.GetCount() - 1, [&](const TResultBlock& Block, int64_t) {
        if (Block.Data.ContractID != Contract.ID || DataTypeOf(Block) != kPaymentDataType ||
            Block.Data.AccountID != Payment.Data.AccountID ||
            !(Block.Data.Identity == Payment.Data.Identity))
          return;
        const TPaymentData data = TPaymentData::From(Block.Data.ResultData);
        if (data.Link == Payment.ID) status = data.Status;
      });
  return status;
}

// Checks made before the savepoint fail the whole request and leave no record. A failure inside
// Settle is instead stored as the status of the appended settlement.
void TContractSystemPayment::DoPayment(const std::string& Data) {
  const std::vector<std::string> params = SplitParams(Data, 3);
  int64_t paymentID = 0;
  Require(TryParamToInt64(params[1], paymentID), "incorrect data");
  TResultBlock payment{};
  Require(paymentID > 0 && Blockchain().Chain<TContractsResultChain>().TryGet(paymentID, payment),
          "incorrect data");
  Require(payment.Data.ContractID == Contract.ID, "wrong contract");
  Require(payment.Data.AccountID == Request.SenderID, "invalid account");
  // Pay data or a settlement read as a payment would pay whatever its bytes say.
  Require(IsOpeningPayment(payment), "incorrect data");

  // A settlement pays or declines; a number naming any other state is refused outright (it
  // would be stored as the payment's state). Text that is no byte is settled as a failure.
  uint8_t requested = 0;
  if (TryParamToByte(params[2], requested))
    Require(requested == kPaymentPaid || requested == kPaymentDeclined, "incorrect data format");

  // Settle updates these through references, so they keep their last values when it throws. Both
  // start with a failure status in case it throws at once.
  uint8_t newStatus = kPaymentIncorrectData;
  uint8_t failureStatus = kPaymentIncorrectData;
  TDataBlock<TBlockContract> target{};
  Blockchain().SetSavepoint();
  try {
    Settle(payment, params[2], newStatus, failureStatus, target);
    Blockchain().ReleaseSavepoint();
  } catch (const Exception& E) {
    // A failed settlement keeps nothing it moved, the commission included.
    Blockchain().RollbackToSavepoint();
    // The ledger is already rolled back here for both kinds of error; those passed on leave no
    // settlement record.
    if (!IsSettlementFailure(E)) throw;
    newStatus = failureStatus;
  }

  // The settlement copies the payment and changes only Status and Link. Since Link now names the
  // payment, DoPaid below takes its link from the original record, not from this copy.
  TPaymentData data = TPaymentData::From(payment.Data.ResultData);
  data.Status = newStatus;
  data.Link = payment.ID;
  auto settlement = TContractsResultChain::NewBlock();
  settlement.Status = 1;
  settlement.TimeEvent = Request.TimeEvent;
  settlement.Data.Identity = payment.Data.Identity;
  settlement.Data.AccountID = payment.Data.AccountID;
  settlement.Data.ContractID = Contract.ID;
  settlement.Data.ResultData = data.ToResultData();
  AppendBlock<TContractsResultChain>(Blockchain(), settlement);

  // This runs after the savepoint is released, so an exception from DoPaid is not turned into a
  // status but leaves DoPayment. Target is filled by then, since a paid status means that Settle
  // returned normally.
  if (newStatus == kPaymentPaid)
    ActionPaidContract.DoPaid(target, TPaymentData::From(payment.Data.ResultData).Link);
}

// FailureStatus is set ahead of each risky step, so the caller learns from it which step threw:
// kPaymentContractClosed for CheckOpened, kPaymentTransferError for what follows. A declined
// payment passes through without moving money.
void TContractSystemPayment::Settle(const TDataBlock<TBlockContractResult>& Payment,
                                    const std::string& StatusText, uint8_t& NewStatus,
                                    uint8_t& FailureStatus, TDataBlock<TBlockContract>& Target) {
  const TPaymentData data = TPaymentData::From(Payment.Data.ResultData);
  FailureStatus = kPaymentIncorrectData;
  // Settled once: a paid or declined payment stays so.
  Require(CurrentStatus(Payment) == kPaymentUnpaid, "incorrect data format");
  uint8_t status = 0;
  Require(TryParamToByte(StatusText, status), "incorrect data format");
  NewStatus = status;
  Require(Blockchain().Chain<TContractsChain>().TryGet(data.ContractID, Target) && Target.ID > 0,
          "unknown contract");

  const int64_t payer = Payment.Data.AccountID;
  const std::string currency = data.Currency.ToString();
  if (data.Amount != 0 && NewStatus == kPaymentPaid) {
    const long double amount = SafeGet(data.Amount, kPaymentDecimals);
    FailureStatus = kPaymentContractClosed;
    ActionPaidContract.CheckOpened(Target, data.Link);
    FailureStatus = kPaymentTransferError;
    // Where the target's URI extends this contract's own, the receiver is named by the linked pay
    // data instead of being the contract's owner. Contract, payer and type must all match, or a
    // payment could draw on pay data written for another one.
    if (Target.Data.URI.ToString().starts_with(Contract.Data.URI.ToString())) {
      TResultBlock link{};
      Require(Blockchain().Chain<TContractsResultChain>().TryGet(data.Link, link) &&
                  link.Data.ContractID == Target.ID && link.Data.AccountID == payer &&
                  DataTypeOf(link) == kPayDataType,
              "invalid pay data");
      const TPayData pay = TPayData::From(link.Data.ResultData);
      int64_t agent = 0;
      uint32_t agentFee = 0;
      auto& agents = Blockchain().Chain<TContractsAgentsChain>();
      agents.GetByContract(Target.ID, agent);
      agents.GetFee(Target.ID, agentFee);
      ContractToken.TransferWithCommission(payer, pay.ToClientID, currency, amount, 1.0L, agent,
                                           agentFee, 0);
    } else if (!ActionPaidContract.DoHandlePaidTransfer(Target, payer, Payment.ID, currency, amount,
                                                        data.Link)) {
      // With agent 0 the fee argument of 1000 has no effect: TransferWithCommission reads it only
      // when there is an agent.
      ContractToken.TransferWithCommission(payer, Target.Data.OwnerID, currency, amount, 1.0L, 0,
                                           1000, 0);
    }
  } else if (data.Amount == 0 && NewStatus == kPaymentPaid) {
    // A payment of zero has nothing to transfer, but the sender is still charged the commission.
    ContractToken.TransferCommission(1.0L);
  }
}

}  // namespace norvex
