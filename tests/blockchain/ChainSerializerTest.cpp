// The JSON form of one block of every distributed chain against a reviewed golden file.
#include "blockchain/ChainSerializer.h"

#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "blockchain/Account.h"
#include "blockchain/Blockchain.h"
#include "blockchain/Contracts.h"
#include "blockchain/FileChains.h"
#include "blockchain/Ico.h"
#include "blockchain/Master.h"
#include "blockchain/NftChains.h"
#include "blockchain/NftItemChains.h"
#include "blockchain/NodeChains.h"
#include "blockchain/NoteChain.h"
#include "blockchain/PaymentsChain.h"
#include "blockchain/RawTransactionChain.h"
#include "blockchain/RewardChain.h"
#include "blockchain/RoyaltyChain.h"
#include "blockchain/StakingChains.h"
#include "blockchain/StorageChains.h"
#include "blockchain/Token.h"
#include "blockchain/Transfer.h"
#include "blockchain/ValidatorChain.h"
#include "requests/Request.h"
#include "requests/RequestSign.h"
#include "support/Raises.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

constexpr int64_t kTime = 1709647629;  // 2024-03-05T14:07:09Z

// Appends one block to Chain and then enters that block in the master chain under the chain's ID.
// Fill sets only the payload; status and time are the same for each chain, so the golden text does
// not depend on when the test runs.
template <class C, class F>
void AddOne(TBlockchain& L, C& Chain, F&& Fill) {
  // The same thread already holds this lock in FillLedger and in the test itself, so the monitor
  // must allow nested locking.
  const std::lock_guard chainsLock(L.Monitor());
  auto block = Chain.NewBlock();
  block.Status = 1;
  block.TimeEvent.Data = kTime;
  Fill(block.Data);
  Chain.Add(block);
  L.Chain<TMasterChain>().AddBlock(Chain.ID(), block);
}

// Gives 32 rising bytes, for example A0 to BF for 0xA0, so that a swapped, dropped or repeated
// byte shows up in the serialized hash.
std::array<uint8_t, 32> Ramp(uint8_t first) {
  std::array<uint8_t, 32> bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

// Gives the chains one block each, with fixed values picked to reach the edges of the JSON form:
// large integers, inexact floats, negative numbers, text beyond ASCII and dates outside the
// calendar. A changed value here changes the golden file as well.
void FillLedger(TBlockchain& L) {
  const std::lock_guard chainsLock(L.Monitor());
  // One day before the block time, so the two times cannot be mixed up in the output unnoticed.
  AddOne(L, L.Chain<TAccountChain>(), [](auto& d) { d.RegDate.Data = kTime - 86400; });
  AddOne(L, L.Chain<TDetailAccountChain>(), [](auto& d) {
    d.AccountID = 1;
    d.Phone = decltype(d.Phone)::FromString("+15550100");
    d.Email = decltype(d.Email)::FromString("ana@example.org");
    d.PasswordText = decltype(d.PasswordText)::FromString("hunter2");
    d.PasswordHash.Data = Ramp(1);
    d.PassPhrase = decltype(d.PassPhrase)::FromString("correct horse");
  });
  AddOne(L, L.Chain<TKeysAccountChain>(), [](auto& d) {
    d.AccountID = 1;
    // Fills the key through its bytes, so the loop follows the size of the field and needs no
    // knowledge of its type.
    for (size_t i = 0; i < sizeof d.PublicKey; ++i)
      reinterpret_cast<uint8_t*>(&d.PublicKey)[i] = static_cast<uint8_t>(i);
  });
  AddOne(L, L.Chain<TAddressAccountChain>(), [](auto& d) {
    d.AccountID = 1;
    d.Address = TAddress::FromString("NVX0address");
  });
  AddOne(L, L.Chain<TSignIntoChain>(), [](auto& d) {
    d.UserRandomKey = TUserRandomKey::FromString("twenty-byte-rnd-key!");
    d.AccountID = 1;
    d.StatusCode = 309;
  });
  AddOne(L, L.Chain<TIcoChain>(), [](auto& d) {
    d.OwnerID = 1;
    // Only the first byte is set; the others stay as NewBlock left them.
    reinterpret_cast<uint8_t*>(&d.TokenType)[0] = 2;
    d.Name = decltype(d.Name)::FromString("Gold coin");
    d.ShortName = decltype(d.ShortName)::FromString("Gold");
    d.Symbol = decltype(d.Symbol)::FromString("GLD");
    d.TotalSupply = 12345678901234567891u;  // above 2^53: stays exact
    d.Decimals = 8;
    // 0.1f has no exact binary value, so the golden text fixes how a float is rounded when
    // written. The 0.25f and 1.5f of the fee chain are exact and cannot show this.
    d.Bounty = 0.1f;
    d.RegDate.Data = kTime;
    // Zero is the epoch itself, the lower counterpart of the end date below.
    d.StartDate.Data = 0;
    d.EndDate.Data = int64_t{1} << 62;  // no calendar date: written as the number
    d.FiatPrice = 0.1f;
    d.FiatCurrency = 3;
  });
  AddOne(L, L.Chain<TIcoFeeChain>(), [](auto& d) {
    d.AccountID = 1;
    d.IcoID = 1;
    d.InnerFee = 0.25f;
    d.OuterFee = 1.5f;
  });
  AddOne(L, L.Chain<TIcoDetailChain>(), [](auto& d) {
    d.IcoID = 1;
    d.Price = 15000000000u;  // 1.5 with ten decimals
    d.FiatCurrency = 1;
    d.ImageID = 77;
  });
  AddOne(L, L.Chain<TOwnedTokenChain>(), [](auto& d) {
    d.OwnerID = 1;
    d.IcoID = 1;
    d.Address = TAddress::FromString("NVX0holding");
    d.HoldAmount = 900;
  });
  AddOne(L, L.Chain<TTransferChain>(), [](auto& d) {
    d.DataType = 1;
    // Odd and far above 2^53: a detour through a double would turn the final 1 into 0.
    d.Delta = 1000000000000000001u;
    // One slot is empty and the other is filled, so the golden text shows how both look and that
    // the slots are not exchanged.
    d.Tkn[0].TokenID = 0;
    d.Tkn[0].Amount = 0;
    d.Tkn[1].TokenID = 1;
    d.Tkn[1].Amount = 1000000000000000001u;
    d.Tkn[1].LastBlock = 5;
    d.CommissionBlock = 9;
  });
  AddOne(L, L.Chain<TNodesChain>(),
         [](auto& d) { d.Identity = TIdentity::FromString("node-\xC3\xA9"); });
  AddOne(L, L.Chain<TNodesUpdateChain>(), [](auto& d) {
    d.NodeID = 1;
    d.FromBlock = 3;
    d.UpdatePath = decltype(d.UpdatePath)::FromString("https://updates.example/1.2");
  });
  AddOne(L, L.Chain<TStoragesChain>(), [](auto& d) {
    d.Identity = TIdentity::FromString("storage-1");
    d.OwnerID = 4;
    d.Name = decltype(d.Name)::FromString("Vault");
    d.EndPoint = decltype(d.EndPoint)::FromString("127.0.0.1:8888");
  });
  AddOne(L, L.Chain<TStoragesSettingsChain>(), [](auto& d) {
    d.StorageID = 1;
    d.SizeKb = 1048576;
    d.Flags = 2;
    d.FromBlock = 0;
  });
  AddOne(L, L.Chain<TFilesChain>(), [](auto& d) {
    d.Identity = TIdentity::FromString("file-1");
    d.OwnerID = 4;
    d.FileName = decltype(d.FileName)::FromString("report.pdf");
    d.Description = decltype(d.Description)::FromString("Q1");
    d.FileCategory = 5;
    d.FileSize = 123456;
    d.BlockSize = 5120;
    // Copies exactly 32 bytes, the whole of what Ramp returns; the target must be at least that
    // large.
    std::memcpy(&d.FileHash, Ramp(0xA0).data(), 32);
  });
  AddOne(L, L.Chain<TFilesLocateChain>(), [](auto& d) {
    d.FileID = 1;
    d.BlockIndex = 2;
    d.StorageID = 1;
    d.FromFileBlock = 7;
    d.StorageUsedKb = 640;
  });
  AddOne(L, L.Chain<TNotesChain>(), [](auto& d) {
    // A negative owner here and negative flags below show how values under zero are written.
    d.OwnerID = -3;
    // The last four bytes are one character above U+FFFF, which takes two units in UTF-16.
    d.Note = decltype(d.Note)::FromString("hello \xF0\x9F\x8C\x8D");
    d.Hashtags = decltype(d.Hashtags)::FromString("#a #b");
    d.Flags = -1;
  });
  AddOne(L, L.Chain<TContractsChain>(), [](auto& d) {
    d.OwnerID = 2;
    d.Name = decltype(d.Name)::FromString("Payments");
    d.URI = decltype(d.URI)::FromString("system://payments");
    std::memcpy(&d.SourceHash, Ramp(0x10).data(), 32);
  });
  AddOne(L, L.Chain<TContractsResultChain>(), [](auto& d) {
    d.ContractID = 1;
    d.AccountID = 2;
    d.Identity = TIdentity::FromString("call-7");
    // Steps of four run from 0 to 252 over the 64 bytes, so no value repeats or wraps.
    for (size_t i = 0; i < 64; ++i)
      reinterpret_cast<uint8_t*>(&d.ResultData)[i] = static_cast<uint8_t>(i * 4);
  });
  AddOne(L, L.Chain<TContractsAgentsChain>(), [](auto& d) {
    d.ContractID = 1;
    d.AgentID = 6;
    // Above 2147483647 but within 32 unsigned bits: handled as a signed 32-bit number it would
    // come out negative.
    d.Fee = 4000000000u;
    d.Params = -7;
  });
  AddOne(L, L.Chain<TRoyaltyChain>(), [](auto& d) {
    d.TokenID = 1;
    d.TransferLastBlock = 1;
    d.Royalty = 250;
  });
  AddOne(L, L.Chain<TStakingChain>(), [](auto& d) {
    d.TokenID = 1;
    d.Amount = 5000;
    d.StakeDays = 90;
    d.DelegateAccountID = 3;
  });
  AddOne(L, L.Chain<TUnstakingChain>(), [](auto& d) {
    d.StakingBlock = 1;
    d.FromBlock = 0;
  });
  AddOne(L, L.Chain<TRewardChain>(), [](auto& d) {
    d.DataType = 1;
    d.TokenID = 1;
    d.TransferLastBlock = 1;
    d.SumFee = 70;
    d.SumTransfered = 69;
    d.Reserved = -1;
  });
  AddOne(L, L.Chain<TPaymentsChain>(), [](auto& d) {
    d.Purpose = 2;
    // The value carries ten decimals: 25000000000 / 10000000000 = 2.5.
    d.Percent = 25000000000u;  // 2.5 %
    d.Payment = 1;
    d.Transfer = 1;
  });
  AddOne(L, L.Chain<TNftChain>(), [](auto& d) {
    d.AuthorID = 1;
    d.Name = decltype(d.Name)::FromString("Dawn");
    d.Description = decltype(d.Description)::FromString("First light");
    d.DataFileID = 1;
    d.PromoFileID = 0;
    d.CoverFileID = 2;
    d.OtherFileID = 9;
    d.DataURI = decltype(d.DataURI)::FromString("nft://dawn");
    d.Coauthors = 1;
    d.PairsKeys = decltype(d.PairsKeys)::FromString("size;color");
    d.AuthorRoyalty = 100000000000u;  // 10 %
    d.TotalSupply = 10;
    d.Flags = 3;
  });
  AddOne(L, L.Chain<TNftItemsChain>(), [](auto& d) {
    d.NftID = 1;
    d.ItemNumber = 1;
    d.PairsData = decltype(d.PairsData)::FromString("L;red");
  });
  AddOne(L, L.Chain<TNftConditionsChain>(), [](auto& d) {
    d.ItemID = 1;
    d.BidID = 1;
    d.Code = 4;
  });
  AddOne(L, L.Chain<TNftOwnerChain>(), [](auto& d) {
    d.ItemID = 1;
    d.OwnerID = 2;
  });
  AddOne(L, L.Chain<TNftBidsChain>(), [](auto& d) {
    d.ItemID = 1;
    d.DealerID = 5;
    // The largest unsigned 64-bit value, 2^64 - 1; it has to come out with all its digits and
    // without a sign.
    d.BidNumber = 18446744073709551615u;
    d.Symbol = TCurrency::FromString("USDT");
    d.MinPrice = 123450000000u;
    d.DealerBonus = 5000000000u;
    d.AuctionStart.Data = kTime;
    d.AuctionPeriod = decltype(d.AuctionPeriod)::FromString("7d");
    d.Ref = decltype(d.Ref)::FromString("ref\xFF");  // not valid UTF-8: stored as "?"
  });
  AddOne(L, L.Chain<TNftCoauthorsChain>(), [](auto& d) {
    d.CoauthorID = 8;
    d.CoauthorType = 1;
    d.CoauthorRoyalty = 3333333333u;
    d.NextBlock = 0;
  });
  {
    // This chain cannot go through AddOne, because its block refers to a stored request. The
    // request is packed into a signed envelope, and the envelope is saved before the block is
    // added.
    TRequest request;
    request.SenderID = 1;
    request.UserRandomKey = "rnd";
    request.TimeEvent.Data = kTime;
    request.Contract = "Accounts";
    request.Method = "SignInto";
    // The \x01 bytes separate the parameters. The literal must be split before "extra", because e
    // is a hex digit and "\x01e" would be read as one escape.
    request.Params = std::string("ana@example.org\x01") + "hunter2\x01" + "extra";
    TRequestSign envelope;
    envelope.AccountID = 1;
    envelope.Request = request.ToBytes();
    envelope.Sign.assign(64, 7);
    auto block = L.Chain<TRawTransactionChain>().NewBlock();
    block.Status = 1;
    block.TimeEvent.Data = kTime;
    block.Data.AccountID = 1;
    // Has to come before Add, so that whatever it records in the payload is part of the block that
    // goes into the chain.
    L.Chain<TRawTransactionChain>().SaveRawTransaction(block.Data, envelope.ToBytes());
    L.Chain<TRawTransactionChain>().Add(block);
    L.Chain<TMasterChain>().AddBlock(L.Chain<TRawTransactionChain>().ID(), block);
  }
  AddOne(L, L.Chain<TValidatorChain>(), [](auto& d) {
    d.ValidatorSign = TSignData::FromBytes(std::vector<uint8_t>(64, 0xFF));
    d.ValidatorAccountID = 12;
    d.HashBlocks.Data = Ramp(0x40);
    d.SubChainID = 5;
  });
}

// NORVEX_TEST_DATA comes from the build and must be a string literal or convertible to
// std::string.
std::string GoldenPath() {
  return std::string(NORVEX_TEST_DATA) + "/chain-records.json";
}

// Serializes block 1 of each distributed chain into one array and compares the text with the
// golden file, character by character. Any change to a field name, order or number format fails
// here.
TEST(ChainSerializerTest, OneBlockOfEveryDistributedChain) {
  test::TempDir dir;
  TBlockchain ledger;
  const std::lock_guard chainsLock(ledger.Monitor());
  ledger.Open("testnet", dir / "data", nullptr, false);
  FillLedger(ledger);

  TJson changes = TJson::array();
  for (const auto& chain : ledger.Chains()) {
    if (!chain->Distributed()) continue;
    // Record 0 exists in a fresh chain, so the block added by FillLedger has index 1.
    chain->SetRangeStart(1);
    chain->SetRangeEnd(1);
    SerializeChain(*chain, AddJSONObject(changes));
  }
  // FillLedger adds blocks to 33 chains directly and through them to the master chain, 34 in all.
  // A further distributed chain needs a block there and a higher count here.
  ASSERT_EQ(changes.size(), 34u);
  // An indent of one puts values on their own lines, so a difference from the golden file is easy
  // to locate.
  const std::string text = changes.dump(1);
  // With the variable set, the file is replaced by the current output and the comparison below
  // then passes by itself, so the new file has to be read through by hand. The temporary stream
  // closes it before it is opened for reading.
  if (std::getenv("NORVEX_WRITE_GOLDEN") != nullptr) std::ofstream(GoldenPath()) << text << "\n";
  std::ifstream golden(GoldenPath());
  ASSERT_TRUE(golden.good()) << GoldenPath();
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(text + "\n", expected.str());
}

TEST(ChainSerializerTest, ZeroBlockStateChainsAndRangeErrors) {
  test::TempDir dir;
  TBlockchain ledger;
  const std::lock_guard chainsLock(ledger.Monitor());
  ledger.Open("testnet", dir / "data", nullptr, false);

  TJson target;
  // The fresh notes chain holds record 0 alone. Its zeroed fields show how empty text, a zero hash
  // (64 hex digits for 32 bytes) and time 0 are written.
  ledger.Chain<TNotesChain>().SetRangeStart(0);
  ledger.Chain<TNotesChain>().SetRangeEnd(0);
  SerializeChain(ledger.Chain<TNotesChain>(), target);
  EXPECT_EQ(
      target.dump(),
      R"({"name":"notes","data":[{"id":0,"hash":")" + std::string(64, '0') +
          R"(","account_id":0,"note":"","hashtags":"","flags":0,"time":"1970-01-01T00:00:00.000Z"}]})");

  TJson state;
  // The name and an empty data array are already in the target when the exception leaves, so a
  // caller that catches it still holds a partial object.
  EXPECT_RAISES(SerializeChain(ledger.ChainBy("tokens-state"), state), Exception,
                "unserialized chain \"tokens-state\"");
  EXPECT_EQ(state.dump(), R"({"name":"tokens-state","data":[]})");

  TJson beyond;
  // The start is still 0, so the range is 0 to 1 while only record 0 exists. Its data array stays
  // empty below: the range is refused before even the valid record is written.
  ledger.Chain<TNotesChain>().SetRangeEnd(1);
  EXPECT_THROW(SerializeChain(ledger.Chain<TNotesChain>(), beyond), ERequireException);
  EXPECT_EQ(beyond.dump(), R"({"name":"notes","data":[]})");
}

// A stored request whose sender or time does not read still appears, with the fields that do.
TEST(ChainSerializerTest, AStoredRequestThatDoesNotReadKeepsItsReadableFields) {
  test::TempDir dir;
  TBlockchain ledger;
  const std::lock_guard chainsLock(ledger.Monitor());
  ledger.Open("testnet", dir / "data", nullptr, false);
  // Joins the parts with the \x01 separator of a stored request, keeping empty parts as empty
  // fields.
  const auto fields = [](std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) {
      // Compares addresses, not text, so only the first element goes without a separator, even if
      // a later part has the same text.
      if (&part != parts.begin()) text += '\x01';
      text += part;
    }
    return text;
  };
  struct Case {
    std::string Request;
    std::string Expected;
  };
  // In the first case the sender "one" is not a number and becomes empty, while the SignInto
  // password is masked as "******". In the second the time "yesterday" becomes empty, and the
  // Transfer parameters come through unchanged.
  const Case cases[] = {
      {fields({"one", "rnd", "2024-03-05T14:07:09.000Z", "Accounts", "SignInto", "ana@example.org",
               "hunter2"}),
       fields({"", "rnd", "2024-03-05T14:07:09.000Z", "Accounts", "SignInto", "ana@example.org",
               "******"})},
      {fields({"7", "rnd", "yesterday", "Token", "Transfer", "a", "b"}),
       fields({"7", "rnd", "", "Token", "Transfer", "a", "b"})},
  };
  auto& chain = ledger.Chain<TRawTransactionChain>();
  for (const Case& c : cases) {
    TRequestSign envelope;
    envelope.AccountID = 1;
    // The raw text goes in directly, since TRequest holds the sender as a number and could not
    // produce "one". The envelope around it is well formed, so only the request fails to read.
    envelope.Request.assign(c.Request.begin(), c.Request.end());
    envelope.Sign.assign(64, 7);
    auto block = chain.NewBlock();
    block.Status = 1;
    block.TimeEvent.Data = kTime;
    block.Data.AccountID = 1;
    chain.SaveRawTransaction(block.Data, envelope.ToBytes());
    chain.Add(block);
  }
  // The two cases became records 1 and 2, so data[i] in the output belongs to cases[i].
  chain.SetRangeStart(1);
  chain.SetRangeEnd(2);
  TJson target;
  ASSERT_NO_THROW(SerializeChain(chain, target));
  ASSERT_EQ(target["data"].size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(target["data"][i]["raw_tx"], cases[i].Expected);
}

}  // namespace
}  // namespace norvex
