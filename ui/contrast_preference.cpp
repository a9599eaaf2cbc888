#include "contrast_preference.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QList>

namespace {

const QString kService = QLatin1String(portal::kService);
const QString kPath = QLatin1String(portal::kPath);
const QString kSettings = QLatin1String(portal::kSettings);
const QString kGnomeGroup = QLatin1String(portal::kGnomeGroup);
const QString kGnomeKey = QLatin1String(portal::kGnomeKey);
const QString kAppearanceGroup = QLatin1String(portal::kAppearanceGroup);
const QString kAppearanceKey = QLatin1String(portal::kAppearanceKey);

// A portal that does not answer within this leaves the normal look; the window never waits.
constexpr int kAnswerMs = 5000;

// Read answers a variant holding the value's variant; a signal hands the value's variant.
QVariant Unwrapped(QVariant value) {
  for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>();
       ++depth) {
    value = value.value<QDBusVariant>().variant();
  }
  return value;
}

}  // namespace

ContrastPreference::ContrastPreference(QObject* parent) : QObject(parent) {}

bool ContrastPreference::SaysHighContrast(const QString& group, const QString& key,
                                          const QVariant& value) {
  const QVariant plain = Unwrapped(value);
  if (group == kGnomeGroup && key == kGnomeKey) {
    return plain.metaType() == QMetaType::fromType<bool>() && plain.toBool();
  }
  if (group == kAppearanceGroup && key == kAppearanceKey) {
    // 1 is "higher contrast"; 0 no preference.
    return plain.metaType() == QMetaType::fromType<uint>() && plain.toUInt() == 1;
  }
  return false;
}

void ContrastPreference::Ask() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return;
  }
  if (!listening_) {
    listening_ = true;
    // Any sender on the portal's path: naming the service would look its owner up and wait.
    // The slot takes the whole message and reads what it can: an announcement of another
    // shape is not the portal's, and changes nothing.
    bus.connect(QString(), kPath, kSettings, QStringLiteral("SettingChanged"), this,
                SLOT(SettingChanged(QDBusMessage)));
    auto* watcher =
        new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &ContrastPreference::PortalGone);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &ContrastPreference::Ask);
  }
  announced_.clear();
  Read(kGnomeGroup, kGnomeKey);
  Read(kAppearanceGroup, kAppearanceKey);
}

void ContrastPreference::Read(const QString& group, const QString& key) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kSettings, QStringLiteral("Read"));
  call << group << key;
  // A portal the desktop has not started is not started for this: the watch above asks
  // again when one comes.
  call.setAutoStartService(false);
  ++waiting_;
  auto* pending =
      new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kAnswerMs), this);
  connect(pending, &QDBusPendingCallWatcher::finished, this,
          [this, group, key](QDBusPendingCallWatcher* done) {
            --waiting_;
            done->deleteLater();
            if (announced_.contains(group + u'/' + key)) {
              return;
            }
            const QDBusPendingReply<QDBusVariant> reply = *done;
            // An error (no portal, no such key, no answer in time) is no high contrast.
            Take(group, key, !reply.isError() && SaysHighContrast(group, key, reply.argumentAt(0)));
          });
}

void ContrastPreference::SettingChanged(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  if (arguments.size() != 3 || arguments[0].metaType() != QMetaType::fromType<QString>() ||
      arguments[1].metaType() != QMetaType::fromType<QString>()) {
    return;
  }
  const QString group = arguments[0].toString();
  const QString key = arguments[1].toString();
  announced_.insert(group + u'/' + key);
  Take(group, key, SaysHighContrast(group, key, arguments[2]));
}

void ContrastPreference::PortalGone() {
  Take(kGnomeGroup, kGnomeKey, false);
  Take(kAppearanceGroup, kAppearanceKey, false);
}

void ContrastPreference::Take(const QString& group, const QString& key, bool on) {
  const bool was = HighContrast();
  if (group == kGnomeGroup && key == kGnomeKey) {
    gnome_ = on;
  } else if (group == kAppearanceGroup && key == kAppearanceKey) {
    appearance_ = on;
  }
  if (HighContrast() != was) {
    emit Changed(HighContrast());
  }
}
