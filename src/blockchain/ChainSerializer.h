// The JSON form of chain records: the blocks of a chain's current range as the data webhook's
// change sets carry them.
#pragma once

#include "blockchain/JsonValues.h"

namespace norvex {

class TChain;

// Appends an empty object to the array and returns it.
TJson& AddJSONObject(TJson& Array);

// Fills Target with "name" (the data name) and "data" (one object per block of the chain's
// current range: "id", "hash", the record's own keys, "time"). Only distributed chains have a
// form: any other raises "unserialized chain \"<name>\"" once "name" and "data" are in place.
void SerializeChain(TChain& Chain, TJson& Target);

}  // namespace norvex
