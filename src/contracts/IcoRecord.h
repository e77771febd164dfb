// TIco: the current blocks of one token definition, and the only way contracts change them.
#pragma once

#include <cstdint>
#include <string>

#include "blockchain/DataBlock.h"
#include "blockchain/DynamicBlock.h"
#include "blockchain/Ico.h"
#include "lib/Types.h"
#include "lib/UnixTime.h"
#include "requests/TokenParams.h"

namespace norvex {

class TBlockchain;

struct TIco {
  TBlockchain* Blockchain = nullptr;
  TUnixTime TimeEvent{};  // given to every block written
  TDataBlock<TBlockIco> Ico{};
  TDynamicBlock<TBlockStateIco> StateIco{};
  TDataBlock<TBlockIcoFee> IcoFee{};
  TDataBlock<TBlockIcoDetail> IcoDetail{};
  TDynamicBlock<TBlockStateIcoDetail> StateIcoDetail{};

  void Init(TBlockchain& ABlockchain, TUnixTime ATimeEvent);

  // Defines a new token or coin (total supply 0) owned by OwnerID.
  void Add(int32_t OwnerID, const TDataIcoCategory& Data);
  // "not found" unless IcoID is a definition.
  TBoolean Get(int64_t IcoID);
  // The lowest definition whose symbol equals Symbol ignoring ASCII case; "unknown symbol: ".
  TBoolean Get(const std::string& Symbol);
  void SetFee(int64_t AccountID, float InnerFee, float OuterFee);
  // Price with 10 decimals whatever the token's own.
  void SetDetail(long double Price, uint8_t FiatCurrency, int64_t ImageID);

 private:
  void LoadState();
};

}  // namespace norvex
