/*
 * Checks how the node's settings are read from JSON text. ParseNodeConfig gives a document or
 * nothing, and separate readers take a pointer to it and return their own part, with a null
 * pointer standing for no file. The readers share no state and can be called in any order. A
 * missing or null value gives the default or an unset optional, and a value of the wrong type
 * raises an error that names its key. Three objects are read more leniently, as the last test
 * shows.
 */
#include "app/NodeConfig.h"

#include <gtest/gtest.h>

#include "support/Raises.h"

namespace norvex {
namespace {

// Returns a value, so it can use EXPECT but not ASSERT. If the text does not parse, the test is
// marked as failed and goes on with an empty object instead of reading an empty optional.
TNodeConfigDocument Doc(const std::string& Text) {
  auto document = ParseNodeConfig(Text);
  EXPECT_TRUE(document.has_value()) << Text;
  return document.value_or(TNodeConfigDocument::object());
}

TEST(NodeConfig, TextThatIsNotJsonGivesNoDocument) {
  // Empty text, blanks, a cut-off object, YAML, and a trailing comma, which strict JSON does not
  // allow.
  for (const char* text : {"", "   ", "{", "servers: []", "{\"a\":1,}"})
    EXPECT_FALSE(ParseNodeConfig(text).has_value()) << '"' << text << '"';
  EXPECT_TRUE(ParseNodeConfig("{}").has_value());
}

// "{}", null values and no file at all read the same: every default.
TEST(NodeConfig, EmptyObjectNullsAndNoFileGiveEveryDefault) {
  const TNodeConfigDocument empty = Doc("{}");
  // Has null both in place of whole objects ("blockchain", "miner") and for single keys inside an
  // object, since both must count as missing.
  const TNodeConfigDocument nulls = Doc(
      R"({"blockchain":null,"servers":null,"net":{"ip4":null,"server-enabled":null},
          "cloud":{"host":null,"port":null},"dex":{"server":null,"port":null},
          "miner":null,"autologin":null,"ui":{"show_server_address":null}})");
  // The null pointer needs the cast because the elements of a braced list in a range-for must have
  // one common type.
  for (const TNodeConfigDocument* config :
       {&empty, &nulls, static_cast<const TNodeConfigDocument*>(nullptr)}) {
    EXPECT_FALSE(ReadBlockchainDiscard(config));
    const TNetConfig net = ReadNetConfig(config);
    // Unset and not just empty: an empty server list has a meaning of its own, as the next test
    // shows. Services makes no such difference and is simply empty.
    EXPECT_FALSE(net.Servers.has_value());
    EXPECT_TRUE(net.Services.empty());
    EXPECT_FALSE(net.Ip4.has_value());
    // The one switch here that is on by default; the others checked in this loop are off.
    EXPECT_TRUE(net.ServerEnabled);
    const TCloudConfig cloud = ReadCloudConfig(config);
    EXPECT_FALSE(cloud.Host.has_value());
    EXPECT_EQ(cloud.Port, 8765);
    EXPECT_FALSE(cloud.KeepAlive);
    EXPECT_FALSE(cloud.NotifyTransactions);
    const TImportConfig import = ReadImportConfig(config);
    EXPECT_FALSE(import.AuthPath || import.BalancePath || import.ImportPath);
    const TMinerConfig miner = ReadMinerConfig(config);
    EXPECT_FALSE(miner.UseStaking);
    EXPECT_EQ(miner.StakingRewardPeriod, 3600);
    const TDexFeedConfig dex = ReadDexFeedConfig(config);
    EXPECT_EQ(dex.Server, "127.0.0.1");
    EXPECT_EQ(dex.Port, 20000);
    EXPECT_EQ(dex.AccountID, 0);
    // Server and port have defaults, but key, email and password do not, so the defaults alone
    // never lead to a connection.
    EXPECT_FALSE(dex.CanConnect());
    EXPECT_FALSE(ReadShowServerAddress(config));
    const TAutoLoginConfig login = ReadAutoLoginConfig(config);
    EXPECT_EQ(login.Name, "");
    EXPECT_EQ(login.Password, "");
  }
}

TEST(NodeConfig, GivenValuesAreReadAsWritten) {
  // Gives some keys and leaves out others in the same object, so that defaults are seen to fill in
  // key by key. The "unknown" object must be ignored without an error.
  const TNodeConfigDocument config = Doc(R"({
    "blockchain": {"discard": true},
    "servers": [], "services": ["127.0.0.2", "svc.local"],
    "net": {"ip4": "127.0.0.1", "server-enabled": false},
    "cloud": {"host": " cloud.local ", "port": 9000, "keepalive": true},
    "import": {"authpath": "http://127.0.0.1/auth"},
    "miner": {"use_staking": true},
    "dex": {"server": "127.0.0.3", "port": 20001, "key": "k", "email": "e", "pass": "p",
            "account_id": 42},
    "ui": {"show_server_address": true},
    "autologin": {"name": "alice"},
    "unknown": {"ignored": [1, 2]}})");
  EXPECT_TRUE(ReadBlockchainDiscard(&config));
  const TNetConfig net = ReadNetConfig(&config);
  // An empty array counts as given, unlike a missing key, and so asks for no servers instead of
  // the default ones.
  ASSERT_TRUE(net.Servers.has_value());
  EXPECT_TRUE(net.Servers->empty());  // no seed hosts at all
  EXPECT_EQ(net.Services, (std::vector<std::string>{"127.0.0.2", "svc.local"}));
  EXPECT_EQ(net.Ip4, "127.0.0.1");
  EXPECT_FALSE(net.ServerEnabled);
  const TCloudConfig cloud = ReadCloudConfig(&config);
  EXPECT_EQ(cloud.Host, " cloud.local ");  // not trimmed
  EXPECT_EQ(cloud.Port, 9000);
  EXPECT_TRUE(cloud.KeepAlive);
  EXPECT_EQ(ReadImportConfig(&config).AuthPath, "http://127.0.0.1/auth");
  EXPECT_FALSE(ReadImportConfig(&config).BalancePath.has_value());
  EXPECT_TRUE(ReadMinerConfig(&config).UseStaking);
  // The "miner" object is there but lacks this key, so the default still applies.
  EXPECT_EQ(ReadMinerConfig(&config).StakingRewardPeriod, 3600);
  const TDexFeedConfig dex = ReadDexFeedConfig(&config);
  EXPECT_EQ(dex.Server, "127.0.0.3");
  EXPECT_EQ(dex.Port, 20001);
  EXPECT_EQ(dex.AccountID, 42);
  EXPECT_TRUE(dex.CanConnect());
  EXPECT_TRUE(ReadShowServerAddress(&config));
  const TAutoLoginConfig login = ReadAutoLoginConfig(&config);
  EXPECT_EQ(login.Name, "alice");
  EXPECT_EQ(login.Password, "");  // only "name": an empty password
}

TEST(NodeConfig, DexFeedConnectsOnlyWithServerKeyEmailAndPass) {
  // Here the server is given and the other three are missing. The cast lets the address of the
  // temporary document be taken; it lives to the end of the full expression, which includes the
  // call to CanConnect.
  EXPECT_FALSE(ReadDexFeedConfig(&static_cast<const TNodeConfigDocument&>(
                                     Doc(R"({"dex":{"server":"127.0.0.1"}})")))
                   .CanConnect());
  EXPECT_FALSE(ReadDexFeedConfig(&static_cast<const TNodeConfigDocument&>(Doc(
                                     R"({"dex":{"server":"","key":"k","email":"e","pass":"p"}})")))
                   .CanConnect());
}

// A value of another type is an error of its reader, naming the key.
TEST(NodeConfig, WrongTypesRaiseNamingTheKey) {
  struct Case {
    const char* Text;
    // Pairs a text with the reader that must reject it; the reader's result is dropped, as only
    // the error matters.
    std::function<void(const TNodeConfigDocument*)> Read;
    const char* Message;
  };
  // An array with one wrong element is reported as "found array", so the message does not say
  // which element was wrong. A port must be a whole number, so 87.5 fails on its type, while -1,
  // 65536 and 70000 have the right type and fail on the range. The number 1 does not pass for
  // true, nor does the text "true".
  const Case cases[] = {
      {R"({"blockchain":{"discard":"yes"}})", [](auto c) { ReadBlockchainDiscard(c); },
       "config \"blockchain.discard\": boolean expected, found string"},
      {R"({"blockchain":true})", [](auto c) { ReadBlockchainDiscard(c); },
       "config \"blockchain\": object expected, found boolean"},
      {R"({"servers":"127.0.0.1"})", [](auto c) { ReadNetConfig(c); },
       "config \"servers\": array of strings expected, found string"},
      {R"({"servers":["127.0.0.1", 5]})", [](auto c) { ReadNetConfig(c); },
       "config \"servers\": array of strings expected, found array"},
      {R"({"net":{"server-enabled":1}})", [](auto c) { ReadNetConfig(c); },
       "config \"net.server-enabled\": boolean expected, found number"},
      {R"({"cloud":{"port":"8765"}})", [](auto c) { ReadCloudConfig(c); },
       "config \"cloud.port\": integer expected, found string"},
      {R"({"cloud":{"port":87.5}})", [](auto c) { ReadCloudConfig(c); },
       "config \"cloud.port\": integer expected, found number"},
      {R"({"cloud":{"port":70000}})", [](auto c) { ReadCloudConfig(c); },
       "config \"cloud.port\": port out of range: 70000"},
      {R"({"cloud":{"port":-1}})", [](auto c) { ReadCloudConfig(c); },
       "config \"cloud.port\": port out of range: -1"},
      {R"({"dex":{"pass":12}})", [](auto c) { ReadDexFeedConfig(c); },
       "config \"dex.pass\": string expected, found number"},
      {R"({"ui":{"show_server_address":"true"}})", [](auto c) { ReadShowServerAddress(c); },
       "config \"ui.show_server_address\": boolean expected, found string"},
      {R"({"miner":{"staking_reward_period":"60"}})", [](auto c) { ReadMinerConfig(c); },
       "config \"miner.staking_reward_period\": integer expected, found string"},
      {R"({"update":{"publisher-key":1}})", [](auto c) { ReadServiceAddresses(c); },
       "config \"update.publisher-key\": string expected, found number"},
      {R"({"lightnode":{"hosts":"127.0.0.1"}})", [](auto c) { ReadServiceAddresses(c); },
       "config \"lightnode.hosts\": array of strings expected, found string"},
      {R"({"lightnode":{"port":65536}})", [](auto c) { ReadServiceAddresses(c); },
       "config \"lightnode.port\": port out of range: 65536"},
  };
  for (const Case& c : cases) {
    // Kept in a variable because the reader gets a pointer to it, which must stay valid during the
    // call.
    const TNodeConfigDocument config = Doc(c.Text);
    EXPECT_RAISES(c.Read(&config), ERequireException, c.Message) << c.Text;
  }
}

// The outside services' keys: each given one is taken as written, each missing or null one leaves
// the core's own setting.
TEST(NodeConfig, ServiceAddressesAreReadOnlyWhereGiven) {
  // Without a file every address is unset. These settings have no defaults of their own here, so
  // the caller can tell what was really given.
  const TServiceAddresses none = ReadServiceAddresses(nullptr);
  EXPECT_FALSE(none.SnapshotManifest || none.UpdateManifest || none.UpdateUser ||
               none.UpdatePassword || none.UpdatePublisherKey || none.Rates || none.News ||
               none.LightNodeHosts || none.LightNodePort);
  // Mixes a null value, a missing key and a given one. The port is taken although the hosts beside
  // it are missing, so one key does not depend on another.
  const TNodeConfigDocument partial = Doc(R"({"news":{"url":null},"lightnode":{"port":8080}})");
  const TServiceAddresses some = ReadServiceAddresses(&partial);
  EXPECT_FALSE(some.News || some.LightNodeHosts);
  EXPECT_EQ(some.LightNodePort, uint16_t{8080});
  const TNodeConfigDocument all = Doc(R"({
    "snapshot":{"manifest":"http://127.0.0.1:1/data.json"},
    "update":{"manifest":"https://u/updates.json","user":"u","password":"p","publisher-key":"K"},
    "rates":{"url":"https://r/v1/course/kob"},"news":{"url":"https://n"},
    "lightnode":{"hosts":["127.0.0.1","127.0.0.2"],"port":15580}})");
  const TServiceAddresses given = ReadServiceAddresses(&all);
  // Addresses come back exactly as written, whether http or https, and with or without a port.
  EXPECT_EQ(given.SnapshotManifest, "http://127.0.0.1:1/data.json");
  EXPECT_EQ(given.UpdateManifest, "https://u/updates.json");
  EXPECT_EQ(given.UpdateUser, "u");
  EXPECT_EQ(given.UpdatePassword, "p");
  EXPECT_EQ(given.UpdatePublisherKey, "K");
  EXPECT_EQ(given.Rates, "https://r/v1/course/kob");
  EXPECT_EQ(given.News, "https://n");
  EXPECT_EQ(given.LightNodeHosts, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
  EXPECT_EQ(given.LightNodePort, uint16_t{15580});
}

// "autologin", "import" and "miner" of a wrong type count as missing.
TEST(NodeConfig, LenientObjectsOfWrongTypeCountAsMissing) {
  // Here "miner" set to true is passed over, while "blockchain" set to true raises an error in the
  // test of wrong types. The leniency covers the object itself and not its contents: a
  // "staking_reward_period" given as text still raises.
  const TNodeConfigDocument config = Doc(R"({"autologin":"alice","import":[1],"miner":true})");
  EXPECT_EQ(ReadAutoLoginConfig(&config).Name, "");
  EXPECT_FALSE(ReadImportConfig(&config).AuthPath.has_value());
  EXPECT_FALSE(ReadMinerConfig(&config).UseStaking);
}

}  // namespace
}  // namespace norvex
