// The balances of a legacy-token web account, counted in the main token.
#pragma once

namespace norvex {

struct TImportTokenBalance {
  long double PersBalance = 0;   // referral bonus
  long double ParthBalance = 0;  // bounty
  long double TotalBalance = 0;
};

}  // namespace norvex
