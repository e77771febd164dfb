// Parameter records of notes ("Notes"), the contract registry ("Contract"), calls of registered
// general contracts ("#" and the contract's number) and the payment contract ("DoNew").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "crypto/TextValues.h"

namespace norvex {

// "AddNote", 3 fields.
struct TDataNote {
  std::string Note;
  std::string Hashtags;
  int32_t Flags = 0;
};

// "AddContract", 6 text fields; Params is one field and so holds no separator.
struct TDataContract {
  std::string Name;
  std::string URI;
  std::string SourceHash;
  std::string Agent;
  std::string Fee;
  std::string Params;
};

// A call of a registered general contract, 2 fields.
struct TDataDoContract {
  std::string Identity;
  std::string Params;
};

// "DoNew", 8 fields.
struct TDataPayment {
  int32_t ContractID = 0;
  int32_t Payment = 0;
  int32_t FromClientID = 0;
  int32_t ToClientID = 0;
  std::string TokenSymbol;
  long double Amount = 0;
  long double Commission = 0;
  TAddress ClientAddress{};
};

TDataNote ParamsToDataNote(std::string_view Params);
TDataContract ParamsToDataContract(std::string_view Params);
TDataDoContract ParamsToDataDoContract(std::string_view Params);
TDataPayment ParamsToDataPayment(std::string_view Params);

std::string DataNoteToParams(const TDataNote& Data);
std::string DataContractToParams(const TDataContract& Data);
std::string DataDoContractToParams(const TDataDoContract& Data);
std::string DataPaymentToParams(const TDataPayment& Data);

}  // namespace norvex
