/*
 * Runs the readers of notes, contracts, contract calls and payments on texts with one bad field at
 * a time, then writes parsed records back to compare the text. The expected messages also fix
 * which fields may be empty and that a wrong field count is reported.
 */
#include "requests/ContractParams.h"

#include <gtest/gtest.h>

#include "ParamTestSupport.h"

namespace norvex {
namespace {

using namespace paramtest;

TEST(ContractRecordsTest, FailureMessagesAndRoundTrip) {
  ExpectOutcomes(ParamsToDataNote, "hello|#tag|0",
                 std::initializer_list<TFieldCase>{
                     {1, "", "wrong note length"}, {2, "", "accepted"}, {3, "f", "wrong flags"}});
  // The flags are read before the note is checked.
  EXPECT_EQ(Outcome(ParamsToDataNote, "||f"), "wrong flags");
  // Flags are signed: -3 is read and written back unchanged.
  EXPECT_EQ(DataNoteToParams(ParamsToDataNote(P("hello|#tag|-3"))), P("hello|#tag|-3"));

  const char* contract = "Escrow|https://x.example/c|ab12|agent|0.5|a=1";
  // Only name and URI are required among the fields emptied here; the third and sixth may be
  // empty.
  ExpectOutcomes(ParamsToDataContract, contract,
                 std::initializer_list<TFieldCase>{{1, "", "wrong name length"},
                                                   {2, "", "wrong uri length"},
                                                   {3, "", "accepted"},
                                                   {6, "", "accepted"}});
  EXPECT_EQ(DataContractToParams(ParamsToDataContract(P(contract))), P(contract));
  EXPECT_EQ(Outcome(ParamsToDataContract, "a|b|c|d|e"), "wrong params count");

  ExpectOutcomes(ParamsToDataDoContract, "id-7|args",
                 std::initializer_list<TFieldCase>{{1, "", "wrong identity"}, {2, "", "accepted"}});
  EXPECT_EQ(DataDoContractToParams(ParamsToDataDoContract(P("id-7|args"))), P("id-7|args"));
}

TEST(TDataPaymentTest, AddressComesFromTheEighthField) {
  const TDataPayment d = ParamsToDataPayment(P("1|2|3|4|NGD|10.25|0.5000000000|ClientAddr"));
  // The ten-digit fraction is read as plain 0.5, and the writer drops the trailing zeros, so this
  // text does not come back letter for letter.
  EXPECT_EQ(d.Commission, 0.5L);
  EXPECT_EQ(d.ClientAddress.ToString(), "ClientAddr");
  EXPECT_EQ(DataPaymentToParams(d), P("1|2|3|4|NGD|10.25|0.5|ClientAddr"));

  const TFieldCase cases[] = {
      {1, "x", "wrong Contract"},   {2, "x", "wrong Payment"}, {3, "x", "wrong FromClientID"},
      {4, "x", "wrong ToClientID"}, {5, "", "accepted"},       {6, "x", "wrong Amount"},
      {7, "x", "wrong Commission"}, {8, "", "accepted"},
  };
  ExpectOutcomes(ParamsToDataPayment, "1|2|3|4|NGD|10.25|0.5|Addr", cases);
  // The address may be empty, but its separator may not be left out: seven fields fail.
  EXPECT_EQ(Outcome(ParamsToDataPayment, "1|2|3|4|NGD|10.25|0.5"), "wrong params count");
}

}  // namespace
}  // namespace norvex
