/*
 * Fills the chains of a test ledger with small records for the query tests. The methods that add a
 * record take the ledger monitor, start from an empty block, set the fields the queries read and
 * append it; most return the new record's number. Keys, addresses, storage settings, file copies
 * and node updates link back to an earlier record of the same owner, and the FLast members
 * remember where each list ends. Methods here call one another with the monitor held, so it has to
 * allow locking again by the same thread. Balances are tracked apart in FBalance, by holding
 * number.
 */
#include "queries/QueryLedger.h"

namespace norvex::test {

// An account takes up to four records: the account itself, its details, a key and an address, tied
// together by the account's number. An empty Key or Address appends no such record, so a test can
// have an account without one; SetKey and SetAddress can add it later.
int64_t TQueryLedger::AddAccount(const std::string& Email, const std::string& Password,
                                 const std::vector<uint8_t>& Key, const std::string& Address,
                                 const std::string& PasswordText) {
  const std::lock_guard chainsLock(L.Monitor());
  auto a = Block(L.Chain<TAccountChain>());
  const int64_t id = Append(L.Chain<TAccountChain>(), a);
  auto d = Block(L.Chain<TDetailAccountChain>());
  d.Data.AccountID = id;
  d.Data.Email = TString<40>::FromString(Email);
  // The hash covers the bytes of the password without a closing zero.
  d.Data.PasswordHash = TBlockHash::Create(Password.data(), static_cast<uint32_t>(Password.size()));
  d.Data.PasswordText = TString<16>::FromString(PasswordText);
  Append(L.Chain<TDetailAccountChain>(), d);
  if (!Key.empty()) SetKey(id, Key);
  if (!Address.empty()) SetAddress(id, Address);
  return id;
}

// Setting a key again appends another record and leaves the earlier one as it was.
void TQueryLedger::SetKey(int64_t Account, const std::vector<uint8_t>& Key) {
  const std::lock_guard chainsLock(L.Monitor());
  auto k = Block(L.Chain<TKeysAccountChain>());
  k.Data.AccountID = Account;
  // Must be read before FLastKey is overwritten below, or the new record would lose its link to
  // the previous key.
  k.Data.FromBlock = FLastKey[Account];
  k.Data.PublicKey = TPublicKey::Create(Key);
  FLastKey[Account] = Append(L.Chain<TKeysAccountChain>(), k);
}

// Works like SetKey, with a list of its own: a new address links back to the account's previous
// one.
void TQueryLedger::SetAddress(int64_t Account, const std::string& Address) {
  const std::lock_guard chainsLock(L.Monitor());
  auto a = Block(L.Chain<TAddressAccountChain>());
  a.Data.AccountID = Account;
  a.Data.FromBlock = FLastAddress[Account];
  a.Data.Address = TAddress::FromString(Address);
  FLastAddress[Account] = Append(L.Chain<TAddressAccountChain>(), a);
}

int64_t TQueryLedger::AddSignIn(int64_t Account, const std::string& UserRandomKey, int32_t Status) {
  const std::lock_guard chainsLock(L.Monitor());
  auto s = Block(L.Chain<TSignIntoChain>());
  s.Data.AccountID = static_cast<int32_t>(Account);
  s.Data.UserRandomKey = TUserRandomKey::FromString(UserRandomKey);
  s.Data.StatusCode = Status;
  return Append(L.Chain<TSignIntoChain>(), s);
}

// Supply is in the token's smallest units: 100000 with 2 decimals stands for 1000. The supply is
// given to nobody here; balances come from AddHolding.
int64_t TQueryLedger::AddToken(int64_t Owner, const std::string& Symbol, TTokenType Type,
                               uint8_t Decimals, TAmount Supply, float FiatPrice) {
  const std::lock_guard chainsLock(L.Monitor());
  auto t = Block(L.Chain<TIcoChain>());
  t.Data.OwnerID = Owner;
  t.Data.TokenType = Type;
  t.Data.Name = TString<255>::FromString(Symbol + " token");
  t.Data.ShortName = TString<32>::FromString(Symbol);
  t.Data.Symbol = TString<8>::FromString(Symbol);
  t.Data.TotalSupply = Supply;
  t.Data.Decimals = Decimals;
  t.Data.FiatPrice = FiatPrice;
  return Append(L.Chain<TIcoChain>(), t);
}

// Appends a further detail record and does not change the token's own. Price has ten decimals, so
// 25.5 is passed as 255000000000, whatever the token's Decimals are.
int64_t TQueryLedger::AddTokenDetail(int64_t Ico, TAmount Price, uint8_t Fiat, int64_t Image) {
  const std::lock_guard chainsLock(L.Monitor());
  auto d = Block(L.Chain<TIcoDetailChain>());
  d.Data.IcoID = Ico;
  d.Data.Price = Price;
  d.Data.FiatCurrency = Fiat;
  d.Data.ImageID = Image;
  return Append(L.Chain<TIcoDetailChain>(), d);
}

// A starting amount is written as a transfer from holding 0, which the queries read as a mint
// without a sender. With an amount of 0 the holding exists but no transfer is appended, which
// matters to tests that count transfers.
int64_t TQueryLedger::AddHolding(int64_t Owner, int64_t Ico, TAmount Amount) {
  const std::lock_guard chainsLock(L.Monitor());
  auto o = Block(L.Chain<TOwnedTokenChain>());
  o.Data.OwnerID = static_cast<int32_t>(Owner);
  o.Data.IcoID = static_cast<int32_t>(Ico);
  // The address is built from both numbers, such as H7-1 for owner 7 and token 1, so it differs
  // for each pair of owner and token.
  o.Data.Address = TAddress::FromString("H" + std::to_string(Owner) + "-" + std::to_string(Ico));
  const int64_t id = Append(L.Chain<TOwnedTokenChain>(), o);
  // Gives the new holding a balance slot, and has to come before Transfer, which indexes FBalance
  // by holding number. Numbers only grow, so the resize keeps the earlier balances.
  FBalance.resize(static_cast<size_t>(id) + 1, 0);
  if (Amount != 0) Transfer(0, id, Amount);
  return id;
}

// Both holdings must come from AddHolding, except that From may be 0 for a mint, and Delta must
// not exceed what From holds. The record stores the moved amount and both balances after the move:
// sending 125000000 from a holding of 500000000 to an empty one stores 375000000 and 125000000.
int64_t TQueryLedger::Transfer(int64_t From, int64_t To, TAmount Delta) {
  const std::lock_guard chainsLock(L.Monitor());
  auto t = Block(L.Chain<TTransferChain>());
  t.Data.Delta = Delta;
  // Both balances change before either is copied into the record, so the record shows the state
  // after the transfer. Holding 0 has no balance and is stored with 0.
  if (From != 0) FBalance[static_cast<size_t>(From)] -= Delta;
  FBalance[static_cast<size_t>(To)] += Delta;
  t.Data.Tkn[0].TokenID = From;
  t.Data.Tkn[0].Amount = From == 0 ? 0 : FBalance[static_cast<size_t>(From)];
  t.Data.Tkn[1].TokenID = To;
  t.Data.Tkn[1].Amount = FBalance[static_cast<size_t>(To)];
  return Append(L.Chain<TTransferChain>(), t);
}

int64_t TQueryLedger::AddContract(int64_t Owner, const std::string& Name, const std::string& URI) {
  const std::lock_guard chainsLock(L.Monitor());
  auto c = Block(L.Chain<TContractsChain>());
  c.Data.OwnerID = Owner;
  c.Data.Name = TString<255>::FromString(Name);
  c.Data.URI = TString<101>::FromString(URI);
  // Every contract gets the same filler as its source hash, so tests cannot tell contracts apart
  // by it.
  c.Data.SourceHash.Data.fill(0xab);
  return Append(L.Chain<TContractsChain>(), c);
}

int64_t TQueryLedger::AddResult(int64_t Contract, int64_t Account, uint8_t Kind, int32_t Edition,
                                const std::string& Identity) {
  const std::lock_guard chainsLock(L.Monitor());
  auto r = Block(L.Chain<TContractsResultChain>());
  r.Data.ContractID = Contract;
  r.Data.AccountID = Account;
  r.Data.Identity = TIdentity::FromString(Identity);
  r.Data.ResultData.Data[0] = Kind;
  // Stores Edition in bytes 4 to 7, lowest byte first: 258 gives 2, 1, 0, 0. The cast to unsigned
  // comes before the shift so that a negative number keeps its bit pattern.
  for (int k = 0; k < 4; ++k)
    r.Data.ResultData.Data[static_cast<size_t>(4 + k)] =
        static_cast<uint8_t>(static_cast<uint32_t>(Edition) >> (8 * k));
  return Append(L.Chain<TContractsResultChain>(), r);
}

// Size and flags are not part of this record; they come from SetStorage.
int64_t TQueryLedger::AddStorage(const std::string& Identity, int64_t Owner,
                                 const std::string& Name, const std::string& EndPoint) {
  const std::lock_guard chainsLock(L.Monitor());
  auto s = Block(L.Chain<TStoragesChain>());
  s.Data.Identity = TIdentity::FromString(Identity);
  s.Data.OwnerID = Owner;
  s.Data.Name = TString<32>::FromString(Name);
  s.Data.EndPoint = TString<61>::FromString(EndPoint);
  return Append(L.Chain<TStoragesChain>(), s);
}

// Each call appends a settings record linked to the storage's previous one, so the latest record
// holds the current size and flags.
int64_t TQueryLedger::SetStorage(int64_t Storage, int64_t SizeKb, int32_t Flags) {
  const std::lock_guard chainsLock(L.Monitor());
  auto s = Block(L.Chain<TStoragesSettingsChain>());
  s.Data.StorageID = Storage;
  s.Data.SizeKb = SizeKb;
  s.Data.Flags = Flags;
  s.Data.FromBlock = FLastSettings[Storage];
  return FLastSettings[Storage] = Append(L.Chain<TStoragesSettingsChain>(), s);
}

int64_t TQueryLedger::AddFile(const std::string& Identity, int64_t Owner, const std::string& Name,
                              uint8_t Category, int64_t Size, const std::vector<uint8_t>& Hash) {
  const std::lock_guard chainsLock(L.Monitor());
  auto f = Block(L.Chain<TFilesChain>());
  f.Data.Identity = TIdentity::FromString(Identity);
  f.Data.OwnerID = Owner;
  f.Data.FileName = TString<1025>::FromString(Name);
  f.Data.Description = TString<801>::FromString("about " + Name);
  f.Data.FileCategory = Category;
  f.Data.FileSize = Size;
  // The block size follows from the file size, so tests that count parts depend on it: 12000 bytes
  // get blocks of 10240, which makes 2 parts.
  f.Data.BlockSize = GetFileBlockSize(Size);
  // Without a given hash, every byte is the low byte of the owner's number: owner 20 gives 20,
  // owner 300 gives 44.
  if (Hash.empty())
    f.Data.FileHash.Data.fill(static_cast<uint8_t>(Owner));
  else
    f.Data.FileHash = TFileHash::FromBytes(Hash);
  return Append(L.Chain<TFilesChain>(), f);
}

// Appends one copy of a file part and puts it at the end of two lists at once, that of the file
// and that of the storage. If Photo and then Doc are placed on one storage, Doc's record links to
// Photo's by storage but to Doc's own previous copy by file. UsedKb is stored as given, so the
// caller keeps the running total.
int64_t TQueryLedger::Locate(int64_t File, int64_t BlockIndex, int64_t Storage, int64_t UsedKb) {
  const std::lock_guard chainsLock(L.Monitor());
  auto l = Block(L.Chain<TFilesLocateChain>());
  l.Data.FileID = File;
  l.Data.BlockIndex = BlockIndex;
  l.Data.StorageID = Storage;
  l.Data.FromFileBlock = FLastOfFile[File];
  l.Data.FromStorageBlock = FLastOnStorage[Storage];
  l.Data.StorageUsedKb = UsedKb;
  const int64_t id = Append(L.Chain<TFilesLocateChain>(), l);
  // Set only after the append, when both links have been read and the new number is known.
  FLastOfFile[File] = FLastOnStorage[Storage] = id;
  return id;
}

// Writes the links exactly as given, so that tests can build broken lists. FLastOfFile and
// FLastOnStorage stay unchanged, so a later Locate links past this record to the last regular
// copy.
int64_t TQueryLedger::LocateRaw(int64_t File, int64_t BlockIndex, int64_t Storage, int64_t FromFile,
                                int64_t FromStorage) {
  const std::lock_guard chainsLock(L.Monitor());
  auto l = Block(L.Chain<TFilesLocateChain>());
  l.Data.FileID = File;
  l.Data.BlockIndex = BlockIndex;
  l.Data.StorageID = Storage;
  l.Data.FromFileBlock = FromFile;
  l.Data.FromStorageBlock = FromStorage;
  return Append(L.Chain<TFilesLocateChain>(), l);
}

int64_t TQueryLedger::AddNode(const std::string& Identity) {
  const std::lock_guard chainsLock(L.Monitor());
  auto n = Block(L.Chain<TNodesChain>());
  n.Data.Identity = TIdentity::FromString(Identity);
  return Append(L.Chain<TNodesChain>(), n);
}

int64_t TQueryLedger::AddNodeUpdate(int64_t Node, const std::string& Path) {
  const std::lock_guard chainsLock(L.Monitor());
  auto u = Block(L.Chain<TNodesUpdateChain>());
  u.Data.NodeID = Node;
  // Links to the node's previous update; the return line then makes this record the one the next
  // update links to.
  u.Data.FromBlock = FLastUpdate[Node];
  u.Data.UpdatePath = TString<1025>::FromString(Path);
  return FLastUpdate[Node] = Append(L.Chain<TNodesUpdateChain>(), u);
}

// Called after records are added and before queries that look them up by email, identity or
// symbol.
void TQueryLedger::Reindex() {
  L.ResetRememberCount();
  L.Reindex();
}

// The filling is a function of its own, so the lock it takes is released before ApplyUpdates runs.
void TQueryLedger::Generate(uint64_t Seed, int Accounts) {
  L.SetCachedUpdates(true);
  GenerateCached(Seed, Accounts);
  L.ApplyUpdates();
  L.SetCachedUpdates(false);
}

// Builds a repeatable 200-byte key for account n. The first two bytes hold the low 16 bits of n,
// so keys differ for numbers from 0 to 65535; the later bytes alone would repeat every 256
// accounts. For n = 258 the key starts with 2, 1, 127.
std::vector<uint8_t> TQueryLedger::KeyOf(int64_t n) {
  std::vector<uint8_t> key(200);
  for (size_t k = 0; k < key.size(); ++k)
    key[k] = static_cast<uint8_t>(n * 31 + static_cast<int64_t>(k));
  key[0] = static_cast<uint8_t>(n);
  key[1] = static_cast<uint8_t>(n >> 8);
  key[2] = 0x7f;
  return key;
}

void TQueryLedger::GenerateCached(uint64_t Seed, int Accounts) {
  const std::lock_guard chainsLock(L.Monitor());
  std::mt19937_64 random(Seed);
  // The count is the number the next account will get, so the n in an email, password, key and
  // address is the account's own number, even if accounts were added before.
  const int64_t first = L.Chain<TAccountChain>().Count();
  for (int i = 0; i < Accounts; ++i) {
    const int64_t n = first + i;
    AddAccount("user" + std::to_string(n) + "@mail.test", "pw" + std::to_string(n), KeyOf(n),
               "ADDR" + std::to_string(n));
  }
  const int64_t last = first + Accounts - 1;
  // Picks one of the accounts made above. Accounts must not be 0 for the division; below 4 the
  // loops that call this do not run.
  const auto anyAccount = [&] {
    return first + static_cast<int64_t>(random() % static_cast<uint64_t>(Accounts));
  };
  for (int i = 0; i < Accounts / 4; ++i) {
    const int64_t owner = anyAccount();
    // The symbol contains the number the token is about to get, so generated symbols do not
    // repeat. Tokens 0, 3, 6 and so on of this run are coins.
    const int64_t ico = AddToken(owner, "G" + std::to_string(L.Chain<TIcoChain>().Count()),
                                 i % 3 == 0 ? TTokenType::Coin : TTokenType::Token, 4, 1000000);
    AddHolding(owner, ico, 1000);
    // The account may be the creator or one drawn before, so an account can have several holdings
    // of one token. The amount is 0 to 99 units, and 0 leaves a holding without a transfer.
    for (int h = 0; h < 3; ++h) AddHolding(anyAccount(), ico, random() % 100);
  }
  for (int i = 0; i < Accounts / 4; ++i) {
    const int64_t c = AddContract(anyAccount(), "gen", "gen://c" + std::to_string(i));
    AddResult(c, anyAccount());
  }
  const int64_t storage = AddStorage("gen-storage", last, "gen", "127.0.0.1:8888");
  SetStorage(storage, 1 << 20, 0);
  for (int i = 0; i < Accounts / 4; ++i) {
    const int64_t f = AddFile("gen-file-" + std::to_string(i), anyAccount(), "f.bin", 0, 2048);
    // Places part 0 of each file on the one storage, with a used size that grows by 1 per file:
    // 2000 accounts make 500 files and end at 500.
    Locate(f, 0, storage, i + 1);
  }
}

}  // namespace norvex::test
