/*
 * Checks the parsers and builders of the storage and file requests. Each parser splits the text at
 * U+0001, tests the field count, and raises a message naming the first field it refuses; the
 * builders turn the record back into text. Tables change one field of a valid text at a time, and
 * texts with two bad fields show which check comes first. How strictly a number is read differs
 * between the records, so their tables are not interchangeable.
 */
#include "requests/StorageParams.h"

#include <gtest/gtest.h>

#include "ParamTestSupport.h"

namespace norvex {
namespace {

using namespace paramtest;

// Exactly 32 characters, the length the file parsers demand of an identity.
constexpr const char* kIdentity = "0123456789abcdef0123456789abcdef";

TEST(TDataStorageTest, SizeTakesTheLeadingDigits) {
  const TDataStorage d = ParamsToDataStorage(P("node-1|Main|10.0.0.1:8888|5kb"));
  EXPECT_EQ(d.SizeKb, 5);
  // The builder writes the number that was read, so "5kb" comes back as "5" and the text is not
  // preserved.
  EXPECT_EQ(DataStorageToParams(d), P("node-1|Main|10.0.0.1:8888|5"));
  // The endpoint in field 3 may be empty. A size needs a readable value above zero, and "$10"
  // passes as hex.
  const TFieldCase cases[] = {
      {1, "", "wrong Identity"}, {2, "", "wrong StorageName"}, {3, "", "accepted"},
      {4, "x", "wrong SizeKb"},  {4, "", "wrong SizeKb"},      {4, "0", "wrong SizeKb"},
      {4, "-5", "wrong SizeKb"}, {4, "$10", "accepted"},
  };
  ExpectOutcomes(ParamsToDataStorage, "node-1|Main|ep|1024", cases);
  // The identity is checked before the unreadable size.
  EXPECT_EQ(Outcome(ParamsToDataStorage, "|Main|ep|x"), "wrong Identity");
  EXPECT_EQ(Outcome(ParamsToDataStorage, "a|b|c"), "wrong params count");
}

TEST(TDataChangeStorageTest, UncheckedIntegersThenRangeChecks) {
  const TDataChangeStorage d = ParamsToDataChangeStorage(P("3|5kb|1"));
  EXPECT_EQ(d.StorageID, 3);
  EXPECT_EQ(d.SizeKb, 5);
  EXPECT_EQ(d.Flags, 1);
  EXPECT_EQ(DataChangeStorageToParams(d), P("3|5|1"));
  // An empty size passes here, while ParamsToDataStorage refuses one; a negative size still fails.
  // Flags run up to 2, with 3 and -1 as the first values outside.
  const TFieldCase cases[] = {
      {1, "", "wrong StorageID"}, {1, "0", "wrong StorageID"}, {1, "7x", "accepted"},
      {2, "", "accepted"},        {2, "-1", "wrong SizeKb"},   {3, "3", "wrong Flags"},
      {3, "-1", "wrong Flags"},   {3, "2", "accepted"},        {3, "", "accepted"},
  };
  ExpectOutcomes(ParamsToDataChangeStorage, "3|5|1", cases);
  // Flags are checked before the size.
  EXPECT_EQ(Outcome(ParamsToDataChangeStorage, "3|-1|9"), "wrong Flags");
}

TEST(TDataFileCategoryTest, SixOrSevenFields) {
  const std::string six = std::string(kIdentity) + "|a.txt|notes|100|ff00|1";
  const TDataFileCategory d6 = ParamsToDataFileCategory(P(six));
  EXPECT_EQ(d6.FileCategory, 0);
  EXPECT_EQ(d6.PayCategory, 1);
  // With six fields the last one is PayCategory and FileCategory defaults to 0. The builder writes
  // seven, so the expected text drops the final "1" and appends "0|1".
  EXPECT_EQ(DataFileCategoryToParams(d6), P(six.substr(0, six.size() - 1) + "0|1"));

  const std::string seven = std::string(kIdentity) + "|a.txt|notes|100|ff00|4|1";
  const TDataFileCategory d7 = ParamsToDataFileCategory(P(seven));
  EXPECT_EQ(d7.FileCategory, 4);
  EXPECT_EQ(DataFileCategoryToParams(d7), P(seven));

  // The first row is one character short of 32, and 256 is one above what a byte holds.
  const TFieldCase cases[] = {
      {1, "0123456789abcdef0123456789abcde", "wrong FileIdentity"},
      {2, "", "wrong FileName"},
      {3, "", "accepted"},
      {4, "0", "wrong FileSize"},
      {4, "x", "wrong FileSize"},
      {5, "", "wrong FileHash"},
      {6, "256", "wrong FileCategory"},
      {7, "0", "wrong PayCategory"},
      {7, "x", "wrong PayCategory"},
  };
  ExpectOutcomes(ParamsToDataFileCategory, seven, cases);
  EXPECT_EQ(Outcome(ParamsToDataFileCategory, With(six, 6, "2")), "wrong PayCategory");
  // The size is checked before the identity.
  EXPECT_EQ(Outcome(ParamsToDataFileCategory, "short|a|b|0|h|1"), "wrong FileSize");
  // These have five, eight and no fields, on either side of the accepted six and seven.
  for (const char* text : {"a|b|c|1|h", "a|b|c|1|h|0|1|1", ""})
    EXPECT_EQ(Outcome(ParamsToDataFileCategory, text), "wrong params count") << text;
}

TEST(TDataFileTest, ChecksAndConversion) {
  const std::string file = std::string(kIdentity) + "|a.txt|notes|100|ff00";
  const TDataFile d = ParamsToDataFile(P(file));
  EXPECT_EQ(DataFileToParams(d), P(file));
  const TDataFileCategory c = TDataFileCategory::FromFile(d);
  // FromFile leaves both categories at 0, and the builder writes them as the two trailing fields.
  EXPECT_EQ(DataFileCategoryToParams(c), P(file + "|0|0"));
  // The size must be a whole number here: "1.5" is refused and not cut to 1.
  const TFieldCase cases[] = {
      {1, "", "wrong FileIdentity"}, {2, "", "wrong FileName"}, {4, "-1", "wrong FileSize"},
      {4, "1.5", "wrong FileSize"},  {5, "", "wrong FileHash"},
  };
  ExpectOutcomes(ParamsToDataFile, file, cases);
  // 32 characters, not 32 bytes: two-byte characters count once.
  const std::string wide = "\xc3\xa9" + std::string(kIdentity).substr(1);
  // The wide identity takes 33 bytes: one two-byte character and 31 single ones.
  EXPECT_EQ(Outcome(ParamsToDataFile, With(file, 1, wide)), "accepted");
}

TEST(TDataUpdateTest, BothFieldsRequired) {
  EXPECT_EQ(DataUpdateToParams(ParamsToDataUpdate(P("node|/u/1.2"))), P("node|/u/1.2"));
  // The list type is spelled out because a template parameter cannot be deduced from a bare braced
  // list.
  ExpectOutcomes(ParamsToDataUpdate, "node|/u/1.2",
                 std::initializer_list<TFieldCase>{{1, "", "wrong NodeIdentity"},
                                                   {2, "", "wrong UpdatePath"}});
}

}  // namespace
}  // namespace norvex
