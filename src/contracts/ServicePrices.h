// Prices of the network's paid services and the account receiving them. The contracts charge
// them and the application shows them before sending, so both read this one table.
#pragma once

#include <cstdint>
#include <string>

namespace norvex {

// max(1, FileSize / unit) x the row's price per unit: small files pay one unit, larger ones pay
// in proportion (not rounded up to whole units).
long double GetStoragePrice(int64_t FileSize, uint8_t PayCategory);
std::string GetStoragePriceCurrency(uint8_t PayCategory);
int64_t GetStoragePaymentAccount(const std::string& Network);

long double GetTokenPrice(uint8_t PayCategory);
std::string GetTokenPriceCurrency(uint8_t PayCategory);
int64_t GetTokenPaymentAccount(const std::string& Network);

long double GetContractPrice();
std::string GetContractPriceCurrency();
int64_t GetContractPaymentAccount(const std::string& Network);

}  // namespace norvex
