// The chains of Account.h, compiled once for every user of the header.
#include "blockchain/Account.h"
#include "blockchain/DataChainImpl.h"
#include "blockchain/DynamicChainImpl.h"
#include "blockchain/SparseDataChainImpl.h"

namespace norvex {

// Emits the code for templates that Account.h declares extern, so an extern line there without its
// counterpart here fails at link time. Bases need their own lines because instantiating a class
// does not explicitly instantiate its base's members.
template class TBaseChain<TDataBlock<TBlockAccount>>;
template class TDataChain<TBlockAccount>;
template class TBaseChain<TDataBlock<TBlockDetailAccount>>;
template class TDataChain<TBlockDetailAccount>;
template class TBaseChain<TDataBlock<TBlockKeyAccount>>;
template class TDataChain<TBlockKeyAccount>;
template class TBaseChain<TDataBlock<TBlockAddressAccount>>;
template class TDataChain<TBlockAddressAccount>;
template class TBaseChain<TDataBlock<TBlockSignInto>>;
template class TDataChain<TBlockSignInto>;
// Needs the Impl header of the sparse chain.
template class TSparseDataChain<TBlockSignInto>;
template class TBaseChain<TDynamicBlock<TBlockStateAccount>>;
template class TDynamicChain<TBlockStateAccount>;

}  // namespace norvex
