/*
 * Shows desktop notifications through asynchronous D-Bus calls and remembers the id the service
 * returns for each one. Present adds ids as replies arrive, and WithdrawAll closes those ids and
 * empties the list. Both first check that the service is there and otherwise do nothing.
 */
#include "ui/shell/Notifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <vector>

namespace norvex::ui {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr int kDefaultTimeout = -1;

class TSessionNotifier : public INotifier {
 public:
  void RequestPermission(std::function<void(bool)> Answer) override {
    // Here the answer comes at once, before RequestPermission returns; an empty callback is
    // allowed.
    if (Answer) Answer(Available());
  }

  void Present(const std::string& Title, const std::string& Body) override {
    if (!Available()) return;
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, "Notify");
    // The order and types are fixed by the Notify signature; the 0u says that no earlier
    // notification is replaced.
    message << QStringLiteral("Norvex") << 0u << QString() << QString::fromStdString(Title)
            << QString::fromStdString(Body) << QStringList() << QVariantMap() << kDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message));
    // The lambda holds the shared id list and not this, so a late reply has somewhere to go. A
    // failed call adds no id, and the watcher deletes itself either way.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [presented = FPresented](QDBusPendingCallWatcher* Done) {
                       QDBusPendingReply<uint> reply = *Done;
                       if (!reply.isError()) presented->push_back(reply.value());
                       Done->deleteLater();
                     });
  }

  void WithdrawAll() override {
    if (!Available()) return;
    for (uint id : *FPresented) {
      QDBusMessage message =
          QDBusMessage::createMethodCall(kService, kPath, kService, "CloseNotification");
      message << id;
      QDBusConnection::sessionBus().asyncCall(message);
    }
    FPresented->clear();
  }

 private:
  // No session bus, or nobody serving notifications on it: nothing is shown.
  static bool Available() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // The interface pointer can be null, so it is tested before use.
    const QDBusConnectionInterface* daemon = bus.interface();
    return daemon && daemon->isServiceRegistered(kService);
  }

  // Shared with replies that may arrive after the notifier is gone.
  std::shared_ptr<std::vector<uint>> FPresented = std::make_shared<std::vector<uint>>();
};

}  // namespace

std::unique_ptr<INotifier> CreateSessionNotifier() {
  return std::make_unique<TSessionNotifier>();
}

}  // namespace norvex::ui
