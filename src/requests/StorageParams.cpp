/*
 * Converts storage and update parameters between text and records. Each ParamsTo function limits
 * the field count, reads the fields by position from 1 and then checks the values, so an input
 * with several errors reports the first one in that order. The two file records share ReadFile and
 * CheckFile. The ToParams functions write the fields back in the same order and check nothing.
 */
#include "requests/StorageParams.h"

#include "requests/ParamFields.h"

namespace norvex {

namespace {

// The checks that "AddFile" and "AddFileCategory" share, in their order.
template <typename TAnyFile>
void CheckFile(const TAnyFile& File) {
  Require(File.FileSize > 0, "wrong FileSize");
  Require(TextLength(File.Identity) == 32, "wrong FileIdentity");
  Require(!File.FileName.empty(), "wrong FileName");
  Require(!File.FileHash.empty(), "wrong FileHash");
}

// Runs before CheckFile: it only fills the record, and of the five fields only FileSize is parsed
// as a number.
template <typename TAnyFile>
void ReadFile(const TParamReader& R, TAnyFile& File) {
  File.Identity = R.Text(1);
  File.FileName = R.Text(2);
  File.Description = R.Text(3);
  File.FileSize = R.Int64(4, "wrong FileSize");
  File.FileHash = R.Text(5);
}

}  // namespace

TDataStorage ParamsToDataStorage(std::string_view Params) {
  const TParamReader r(Params, 4);
  TDataStorage d;
  d.Identity = r.Text(1);
  d.Name = r.Text(2);
  d.EndPoint = r.Text(3);
  d.SizeKb = r.Int64Unchecked(4);
  Require(!d.Identity.empty(), "wrong Identity");
  Require(!d.Name.empty(), "wrong StorageName");
  // A text with no leading number was read as 0 and is refused here.
  Require(d.SizeKb > 0, "wrong SizeKb");
  return d;
}

TDataChangeStorage ParamsToDataChangeStorage(std::string_view Params) {
  const TParamReader r(Params, 3);
  TDataChangeStorage d;
  d.StorageID = r.Int64Unchecked(1);
  d.SizeKb = r.Int64Unchecked(2);
  d.Flags = r.IntUnchecked(3);
  Require(d.StorageID > 0, "wrong StorageID");
  Require(d.Flags >= 0 && d.Flags <= 2, "wrong Flags");
  // Zero is accepted here, unlike in ParamsToDataStorage.
  Require(d.SizeKb >= 0, "wrong SizeKb");
  return d;
}

TDataFile ParamsToDataFile(std::string_view Params) {
  const TParamReader r(Params, 5);
  TDataFile d;
  ReadFile(r, d);
  CheckFile(d);
  return d;
}

TDataFileCategory ParamsToDataFileCategory(std::string_view Params) {
  const TParamReader r(Params, -1);
  // The reader takes any count when given -1, so the two layouts are told apart here.
  Require(r.Count() == 6 || r.Count() == 7, "wrong params count");
  TDataFileCategory d;
  ReadFile(r, d);
  if (r.Count() == 7) {
    d.FileCategory = r.Byte(6, "wrong FileCategory");
    d.PayCategory = r.Byte(7, "wrong PayCategory");
  } else {
    d.PayCategory = r.Byte(6, "wrong PayCategory");
  }
  // The categories are read first, so a category that is not a byte is reported ahead of an empty
  // FileName.
  CheckFile(d);
  Require(d.PayCategory == 1, "wrong PayCategory");
  return d;
}

// PayCategory stays 0, which ParamsToDataFileCategory refuses, so it must become 1 before the
// record can pass through text and back.
TDataFileCategory TDataFileCategory::FromFile(const TDataFile& File) {
  TDataFileCategory d;
  d.Identity = File.Identity;
  d.FileName = File.FileName;
  d.Description = File.Description;
  d.FileSize = File.FileSize;
  d.FileHash = File.FileHash;
  return d;
}

TDataUpdate ParamsToDataUpdate(std::string_view Params) {
  const TParamReader r(Params, 2);
  TDataUpdate d;
  d.NodeIdentity = r.Text(1);
  d.UpdatePath = r.Text(2);
  Require(!d.NodeIdentity.empty(), "wrong NodeIdentity");
  Require(!d.UpdatePath.empty(), "wrong UpdatePath");
  return d;
}

std::string DataStorageToParams(const TDataStorage& Data) {
  return JoinParams({Data.Identity, Data.Name, Data.EndPoint, IntToParam(Data.SizeKb)});
}

std::string DataChangeStorageToParams(const TDataChangeStorage& Data) {
  return JoinParams({IntToParam(Data.StorageID), IntToParam(Data.SizeKb), IntToParam(Data.Flags)});
}

std::string DataFileToParams(const TDataFile& Data) {
  return JoinParams(
      {Data.Identity, Data.FileName, Data.Description, IntToParam(Data.FileSize), Data.FileHash});
}

// Seven fields are written even for a record read from six, so the text can differ from the one it
// came from.
std::string DataFileCategoryToParams(const TDataFileCategory& Data) {
  return JoinParams({Data.Identity, Data.FileName, Data.Description, IntToParam(Data.FileSize),
                     Data.FileHash, UIntToParam(Data.FileCategory), UIntToParam(Data.PayCategory)});
}

std::string DataUpdateToParams(const TDataUpdate& Data) {
  return JoinParams({Data.NodeIdentity, Data.UpdatePath});
}

}  // namespace norvex
