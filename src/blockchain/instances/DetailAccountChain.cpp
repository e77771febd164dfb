// The chain templates under TDetailAccountChain, compiled once, and its e-mail lookup.
#include "blockchain/Account.h"
#include "blockchain/ChainFactoryImpl.h"
#include "blockchain/DataChainImpl.h"

namespace norvex {

template class TBaseChain<TDataBlock<TBlockDetailAccount>>;
template class TDataChain<TBlockDetailAccount>;

namespace {

// Folds only a to z, so "aB1é" becomes "AB1é"; spellings that differ in the case of other letters
// stay different keys.
std::u16string EmailKey(std::u16string_view Email) {
  std::u16string key(Email);
  for (char16_t& c : key)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
  return key;
}

}  // namespace

bool TDetailAccountChain::GetByEmail(std::u16string_view Email,
                                     TDataBlock<TBlockDetailAccount>& Block) {
  // Stored e-mails are folded exactly as the one asked for, which makes the match ignore case.
  // Folding one side alone would miss addresses with small letters.
  return FByEmail.Find(
      *this, EmailKey(Email),
      [](const TDataBlock<TBlockDetailAccount>& block) {
        return EmailKey(block.Data.Email.ToUtf16());
      },
      Block);
}

template std::unique_ptr<TChain> NewLedgerChain<TDetailAccountChain>(const std::string&, bool);

}  // namespace norvex
