// The test chains of TestChains.h, compiled once for the tests that share them.
#include "TestChains.h"

#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<test::TPayload8>>;
template class TDataChain<test::TPayload8>;
template class TBaseChain<TDynamicBlock<test::TState>>;
template class TDynamicChain<test::TState>;

}  // namespace norvex
