// Every record with a fixed field count rejects one field fewer or more before reading any.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ParamTestSupport.h"
#include "requests/AccountParams.h"
#include "requests/ContractParams.h"
#include "requests/NftParams.h"
#include "requests/StorageParams.h"
#include "requests/TokenParams.h"

namespace norvex {
namespace {

// Pairs a reader with the exact number of fields it demands; Name only labels a failed check.
struct TCountCase {
  const char* Name;
  // The void result lets readers that return different records share one table, since the parsed
  // record is thrown away.
  std::function<void(std::string_view)> Parse;
  int Count;
};

// FieldList that no reader accepts, so only the count check can speak first.
std::string FieldList(int count) {
  // Bars go only between fields: 3 gives "x|x|x". A count of 0 gives an empty text, which splits
  // into no fields at all; the one-field records rely on this for their "one fewer" check.
  std::string text;
  for (int i = 0; i < count; ++i) text += i == 0 ? "x" : "|x";
  return text;
}

TEST(ParamCountsTest, FixedCountsAreCheckedFirst) {
  // A new record with a fixed count belongs in this table. NftForge is absent because it takes ten
  // fields or more, and SignIntoResult because its reader accepts a text of any length.
  const TCountCase cases[] = {
      {"Ico", ParamsToDataIco, 11},
      {"IcoCategory", ParamsToDataIcoCategory, 13},
      {"IcoFee", ParamsToDataIcoFee, 5},
      {"IcoDetail", ParamsToDataIcoDetail, 4},
      {"MineToken", ParamsToDataMineToken, 5},
      {"TokenBurn", ParamsToDataTokenBurn, 2},
      {"TokenTransfer", ParamsToDataTokenTransfer, 5},
      {"TokenForging", ParamsToDataTokenForging, 6},
      {"Unstake", ParamsToDataUnstake, 1},
      {"Royalty", ParamsToDataRoyalty, 2},
      {"TokenBuy", ParamsToDataTokenBuy, 7},
      {"TokenSell", ParamsToDataTokenSell, 5},
      {"RegistrationLight", ParamsToDataRegistrationLight, 6},
      {"SignInto", ParamsToDataSignInto, 2},
      {"SetKey", ParamsToDataSetKey, 2},
      {"SetAddress", ParamsToDataSetAddress, 2},
      {"Storage", ParamsToDataStorage, 4},
      {"ChangeStorage", ParamsToDataChangeStorage, 3},
      {"File", ParamsToDataFile, 5},
      {"Update", ParamsToDataUpdate, 2},
      {"Note", ParamsToDataNote, 3},
      {"Contract", ParamsToDataContract, 6},
      {"DoContract", ParamsToDataDoContract, 2},
      {"Payment", ParamsToDataPayment, 8},
      {"NftForgeItem", ParamsToDataNftForgeItem, 4},
      {"NftBurn", ParamsToDataNftBurn, 1},
      {"NftTransfer", ParamsToDataNftTransfer, 2},
      {"NftBid", ParamsToDataNftBid, 8},
      {"NftState", ParamsToDataNftState, 2},
      {"NftBuy", ParamsToDataNftBuy, 8},
      {"NftPayment", ParamsToDataNftPayment, 7},
  };
  for (const TCountCase& c : cases) {
    EXPECT_EQ(paramtest::Outcome(c.Parse, FieldList(c.Count - 1)), "wrong params count") << c.Name;
    EXPECT_EQ(paramtest::Outcome(c.Parse, FieldList(c.Count + 1)), "wrong params count") << c.Name;
    // With the right count only the absence of the count message is checked, because what follows
    // depends on the record.
    EXPECT_NE(paramtest::Outcome(c.Parse, FieldList(c.Count)), "wrong params count") << c.Name;
  }
}

}  // namespace
}  // namespace norvex
