/*
 * Accepts storage connections, reads their packages and answers requests for this node's own parts
 * from DistributedStorage; a request for another storage goes to the connection that announced
 * that number. A relayed request carries a fresh relay number in FromWhom, and the answer has to
 * bring it back in Whom, where RouteBack looks it up in ActiveConnections. Connections owns the
 * accepted sockets, while GrayConnections, ActiveConnections and WaitsOn hold plain pointers to
 * them. Closed therefore removes the map entries for a socket, and the connections waiting on it,
 * before the socket is freed.
 */
#include "storage/WhiteStorage.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "blockchain/DistributedStorage.h"

namespace norvex {
namespace {

std::string WhiteNum(int64_t value) {
  return std::to_string(value);
}

// The payload bytes from offset on, as a view that must not outlive the package. subspan requires
// an offset within the span, so a payload of 10 bytes with offset 16 is clamped to 10 and gives an
// empty view.
std::span<const uint8_t> After(const TPackage& package, size_t offset) {
  return std::span<const uint8_t>(package.obj).subspan(std::min(offset, package.obj.size()));
}

}  // namespace

TWhiteStorage::TWhiteStorage(const std::string& storageIdentity, IStorageQueries& queries,
                             TDistributedStorage& distributedStorage,
                             const TStorageSettings& settings)
    : FStorageIdentity(storageIdentity), Queries(queries), DistributedStorage(distributedStorage) {
  const queries::TStorage storage = Queries.GetStorage(FStorageIdentity);
  FStorageID = storage.StorageID;
  StorageLog("Create WhiteStorage: " + WhiteNum(FStorageID) + " (" + FStorageIdentity + ") " +
             storage.EndPoint);
  FServer.SetOnAccept([this](TTCPSocket&) { Accepted(); });
  // The socket reports a failure to listen through its exception slot; the node cannot exist
  // without its port.
  std::exception_ptr listenError;
  FServer.SetOnExcept([&listenError](TTCPSocket& s) { listenError = s.Exception(); });
  FServer.Start(settings.WhitePort, settings.WhiteBindAddress);
  // Replaces the handler above before the constructor returns: that one refers to the local
  // listenError and would write to a dead variable on a later error.
  FServer.SetOnExcept([](TTCPSocket& s) { StorageLog("Server Exception: " + s.ExceptionText()); });
  if (!FServer.Connected()) {
    if (listenError) std::rethrow_exception(listenError);
    throw ESocketError("Cannot listen on port " + WhiteNum(settings.WhitePort));
  }
}

TWhiteStorage::~TWhiteStorage() {
  for (TConnection& connection : Connections) connection.Socket->Terminate();
  FServer.Terminate();
}

// Matches by address alone. The result points into the Connections vector, so adding or erasing a
// connection invalidates it; the sockets are allocated separately and keep their address.
TWhiteStorage::TConnection* TWhiteStorage::Find(const TTCPSocket& socket) {
  for (TConnection& connection : Connections)
    if (connection.Socket.get() == &socket) return &connection;
  return nullptr;
}

void TWhiteStorage::Accepted() {
  const int fd = FServer.Accept();
  if (fd < 0) return;
  auto socket = std::make_unique<TStreamSocket>(fd);
  TStreamSocket* client = socket.get();
  client->SetOnClose([this](TTCPSocket& s) { Closed(static_cast<TStreamSocket&>(s)); });
  client->SetOnReceived([this](TTCPSocket& s) { Received(static_cast<TStreamSocket&>(s)); });
  // The callbacks and the record are in place before Connect, because Received and Closed ignore a
  // socket that Find does not know.
  Connections.push_back({std::move(socket), 0, nullptr});
  client->Connect();
  StorageLog("Connect Client " + client->RemoteAddress() +
             " (Count=" + WhiteNum(static_cast<int64_t>(Connections.size())) + ")");
}

void TWhiteStorage::Received(TStreamSocket& client) {
  const TPackages packages = client.DataStream().ReadPackages();
  for (const TPackage& package : packages) {
    // A package may close this very connection (a gray storage's answer never does, but a
    // handler must not touch a freed socket).
    if (!Find(client)) return;
    StorageLog("Client -" + WhiteNum(package.typ) + "-> Server");
    Process(client, package);
  }
}

void TWhiteStorage::Process(TStreamSocket& client, const TPackage& package) {
  switch (package.typ) {
    case kPackageStoreData:
      Upload(client, package);
      break;
    case kPackageGrayHello: {
      const auto id = ReadRecord<int32_t>(package.obj);
      if (!id) return;
      GrayConnections[*id] = &client;
      Find(client)->GrayID = *id;
      StorageLog("Connected GrayStorage: " + WhiteNum(*id) +
                 " (Count=" + WhiteNum(static_cast<int64_t>(GrayConnections.size())) + ")");
      break;
    }
    case kPackageFindGray: {
      const auto id = ReadRecord<int32_t>(package.obj);
      if (!id) return;
      StorageLog("Search GrayStorage=" + WhiteNum(*id));
      const int32_t found = GrayConnections.contains(*id) ? 1 : 0;
      StorageLog((found ? "FIND GRAY Storage " : "NOT FOUND GRAY Storage ") + WhiteNum(*id));
      client.SendPackage(&found, sizeof(found), kPackageGrayFound);
      break;
    }
    // All three answers are read through the same TDataTransfer header, so one method can return
    // them.
    case kPackagePartData:
    case kPackagePartNotFound:
    case kPackageStoreResult:
      RouteBack(client, package);
      break;
    case kPackageRequestData:
      Download(client, package);
      break;
    default:
      break;
  }
}

// Checks the assignment first, then the free space. A part that the remembered record does not
// place costs one new query; if the second check fails as well, the part is refused.
bool TWhiteStorage::MayStore(const TDataTransfer& header, size_t size) {
  if (!PartAssignedTo(FLastFile, FStorageID, header.IDFile, header.IDPart, size)) {
    try {
      FLastFile = Queries.GetStorageFile(header.IDFile);
    } catch (const std::exception&) {
      // A failed query must not leave the previous file's record behind, so the check below judges
      // an empty one.
      FLastFile = {};
    }
    if (!PartAssignedTo(FLastFile, FStorageID, header.IDFile, header.IDPart, size)) return false;
  }
  // Read anew for each part, so a changed size limit applies at once. An exception from here
  // reaches the handler in Upload, which answers with Code 0.
  const queries::TStorage storage = Queries.GetStorage(FStorageIdentity);
  if (storage.StorageID != FStorageID) return false;
  const int64_t used = DistributedStorage.EngagedKb() * 1024;
  // A part that fills the space exactly still fits: with SizeKb 1024 and 1000 KiB used, 24576
  // bytes are accepted and 24577 are not.
  return used + static_cast<int64_t>(size) <= storage.SizeKb * 1024;
}

// Registers the relay before the caller sends the request, so the answer finds its entry. The
// client must be in Connections, as the result of Find is used unchecked; Received makes sure of
// that before Process runs.
int32_t TWhiteStorage::NextRelay(TStreamSocket& client, TStreamSocket& gray) {
  // Numbers run from 1 to INT32_MAX and start again at 1, which avoids signed overflow and keeps
  // them positive.
  RelayCounter = RelayCounter == INT32_MAX ? 1 : RelayCounter + 1;
  Find(client)->WaitsOn = &gray;
  ActiveConnections[RelayCounter] = {&client, &gray};
  return RelayCounter;
}

void TWhiteStorage::Upload(TStreamSocket& client, const TPackage& package) {
  const auto header = ReadRecord<TDataTransfer>(package.obj);
  if (!header) return;
  StorageLog("Upload data to Storage=" + WhiteNum(header->Whom) + " (IAM=" + WhiteNum(FStorageID) +
             ")");
  if (header->Whom == FStorageID) {
    // Code stays 0 until Put has returned, so a refusal and an exception both reach the client as
    // a failure.
    TDataResponse response = ResponseTo(*header, 0);
    StorageLog("Save data: FileID=" + WhiteNum(header->IDFile) +
               " PartID=" + WhiteNum(header->IDPart));
    const std::span<const uint8_t> data = After(package, sizeof(TDataTransfer));
    try {
      if (!MayStore(*header, data.size()))
        StorageLog("Refused: part not assigned to this storage");
      else {
        DistributedStorage.Put(header->IDFile, header->IDPart, data);
        response.Code = 1;
      }
    } catch (const std::exception& e) {
      StorageLog(std::string("Exception: ") + e.what());
    }
    StorageLog("Send response (900) Code=" + WhiteNum(response.Code));
    client.SendPackage(&response, sizeof(response), kPackageStoreResult);
    return;
  }
  if (auto gray = GrayConnections.find(header->Whom); gray != GrayConnections.end()) {
    std::vector<uint8_t> copy = package.obj;
    TDataTransfer relayed = *header;
    // Only the header changes in the copy; the part's data behind it is passed on as received. The
    // client's own FromWhom is not kept, since the relay entry already leads back to its socket.
    relayed.FromWhom = NextRelay(client, *gray->second);
    std::memcpy(copy.data(), &relayed, sizeof(relayed));
    StorageLog("Redirect upload request to GrayStorage=" + WhiteNum(header->Whom) + " (" +
               gray->second->RemoteAddress() + ")");
    gray->second->SendPackage(copy, kPackageStoreData);
    return;
  }
  StorageLog("Send not found GrayStorage (900) Code=0 to " + client.RemoteAddress());
  const TDataResponse response = ResponseTo(*header, 0);
  client.SendPackage(&response, sizeof(response), kPackageStoreResult);
}

void TWhiteStorage::Download(TStreamSocket& client, const TPackage& package) {
  const auto header = ReadRecord<TDataTransfer>(package.obj);
  if (!header) return;
  StorageLog("Download request for Storage " + WhiteNum(header->Whom) + " (IAM " +
             WhiteNum(FStorageID) + ")");
  if (header->Whom == FStorageID) {
    StorageLog("I WHITE NODE AND DO IT");
    StorageLog("Read data: FileID=" + WhiteNum(header->IDFile) +
               " PartID=" + WhiteNum(header->IDPart));
    const std::vector<uint8_t> data = DistributedStorage.Get(header->IDFile, header->IDPart);
    // An empty result counts as a missing part and falls through to the not-found answer at the
    // end.
    if (!data.empty()) {
      StorageLog("Send response (700) [Data]");
      client.SendPackage(PartDataPayload(*header, data), kPackagePartData);
      return;
    }
  } else {
    StorageLog("IT IS FOR GRAY NODE " + WhiteNum(header->Whom));
    if (auto gray = GrayConnections.find(header->Whom); gray != GrayConnections.end()) {
      StorageLog("Redirect to GrayStorage=" + WhiteNum(header->Whom) + " (" +
                 gray->second->RemoteAddress() + ")");
      TDataTransfer relayed = *header;
      relayed.FromWhom = NextRelay(client, *gray->second);
      gray->second->SendPackage(&relayed, sizeof(relayed), kPackageRequestData);
      return;
    }
  }
  // Reached when the part is missing here or when the addressed storage is not connected; the
  // client gets the same answer for both.
  StorageLog("Send NOT_FOUND");
  const TDataResponse response = ResponseTo(*header, 0);
  client.SendPackage(&response, sizeof(response), kPackagePartNotFound);
}

void TWhiteStorage::RouteBack(TStreamSocket& from, const TPackage& package) {
  const auto header = ReadRecord<TDataTransfer>(package.obj);
  if (!header) return;
  auto relay = ActiveConnections.find(header->Whom);
  // Only the gray connection the request went to may answer it.
  if (relay == ActiveConnections.end() || relay->second.Gray != &from) return;
  TStreamSocket* client = relay->second.Client;
  // Each relay number is good for one answer, and a second one finds no entry. The client pointer
  // is taken out first because erasing invalidates the iterator.
  ActiveConnections.erase(relay);
  TConnection* connection = Find(*client);
  if (!connection) return;
  StorageLog("Redirect data from GrayStorage=" + WhiteNum(header->FromWhom) +
             " to Connection=" + WhiteNum(header->Whom) + " (" + client->RemoteAddress() + ")");
  // The client no longer waits, so a later departure of this gray storage does not close it.
  connection->WaitsOn = nullptr;
  // The payload is forwarded unchanged, so its Whom still holds the relay number.
  client->SendPackage(package.obj, package.typ);
}

// Works through a list of leaving sockets instead of recursing. Each pass takes one connection out
// of Connections and adds those waiting on it.
void TWhiteStorage::Closed(TStreamSocket& client) {
  if (!Find(client)) return;
  // A gray storage that leaves takes the clients waiting on it along; one of those may itself
  // be a gray storage others wait on, so they leave in turn.
  std::vector<std::unique_ptr<TStreamSocket>> dropped;
  std::unique_ptr<TStreamSocket> self;
  std::vector<TStreamSocket*> leaving{&client};
  while (!leaving.empty()) {
    TStreamSocket* socket = leaving.back();
    leaving.pop_back();
    auto it = std::find_if(Connections.begin(), Connections.end(),
                           [&](const TConnection& c) { return c.Socket.get() == socket; });
    // A connection that sent a request to its own number waits on itself and is listed a second
    // time; by then it has been removed and is skipped.
    if (it == Connections.end()) continue;
    const int32_t grayID = it->GrayID;
    // Forget every relay this connection takes part in, so no answer reaches a freed socket.
    std::erase_if(ActiveConnections, [&](const auto& entry) {
      return entry.second.Client == socket || entry.second.Gray == socket;
    });
    // Every number it announced goes with it: a connection may announce several (or 0), and a
    // request for any of them must not be relayed to a freed socket.
    const size_t announced =
        std::erase_if(GrayConnections, [&](const auto& entry) { return entry.second == socket; });
    // Both tests are needed: if another connection announced the same number later, no entry
    // points here any more, yet clients may still wait on this socket.
    if (announced == 0 && grayID <= 0) {
      StorageLog("Disconnect Client");
    } else {
      for (const TConnection& connection : Connections)
        if (connection.WaitsOn == socket) {
          StorageLog("Drop connection active Client " + connection.Socket->RemoteAddress());
          leaving.push_back(connection.Socket.get());
        }
      StorageLog("Disconnect GrayStorage: " + WhiteNum(grayID) +
                 " (Count=" + WhiteNum(static_cast<int64_t>(GrayConnections.size())) + ")");
    }
    (socket == &client ? self : dropped.emplace_back()) = std::move(it->Socket);
    // The socket was moved out above, so erasing the record does not free it. The list holds
    // socket pointers, not iterators, because this shifts the vector.
    Connections.erase(it);
  }
  // Locals are destroyed in reverse order, so without this self would be freed before the sockets
  // in dropped.
  dropped.clear();
  // Freeing a socket inside its own close event is allowed by the socket layer; self goes last.
}

}  // namespace norvex
