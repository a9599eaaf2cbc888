// The desktop's high-contrast preference as the window learns it from the portal: what each
// answer means, and a stand-in portal on the test's own session bus (run under
// dbus-run-session) that answers, announces changes, answers garbage, never answers, and
// leaves the bus.

#include "contrast_preference.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kService = QLatin1String(portal::kService);
const QString kPath = QLatin1String(portal::kPath);
const QString kSettings = QLatin1String(portal::kSettings);
const QString kGnome = QLatin1String(portal::kGnomeGroup);
const QString kAppearance = QLatin1String(portal::kAppearanceGroup);
constexpr int kBound = 20000;  // ms; the machine may be busy

QVariant Boxed(const QVariant& value) {
  return QVariant::fromValue(QDBusVariant(value));
}

// The portal's Settings object: Read answers what `answers` holds for the key, boxed as the
// portal boxes it, or nothing at all while `silent`.
class FakePortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  explicit FakePortal(QDBusConnection bus) : bus_(std::move(bus)) {}

  QMap<QString, QVariant> answers;
  bool silent = false;

  bool Register() {
    return bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
           bus_.registerService(kService);
  }
  void Leave() {
    bus_.unregisterService(kService);
    bus_.unregisterObject(kPath);
  }
  void Announce(const QString& group, const QString& key, const QVariant& value) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, kSettings, QStringLiteral("SettingChanged"));
    signal << group << key << value;
    bus_.send(signal);
  }

 public slots:
  QDBusVariant Read(const QString& group, const QString& key, const QDBusMessage& message) {
    if (silent) {
      message.setDelayedReply(true);  // and never sent
      return {};
    }
    const auto found = answers.find(group + u'/' + key);
    if (found == answers.end()) {
      message.setDelayedReply(true);
      bus_.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("no such key")));
      return {};
    }
    return QDBusVariant(Boxed(*found));
  }

 private:
  QDBusConnection bus_;
};

}  // namespace

class ContrastPreferenceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (!QDBusConnection::sessionBus().isConnected()) {
      QSKIP("no session bus");
    }
  }

  void answers_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("high");
    QTest::newRow("GNOME on") << kGnome << "high-contrast" << QVariant(true) << true;
    QTest::newRow("GNOME off") << kGnome << "high-contrast" << QVariant(false) << false;
    QTest::newRow("GNOME boxed twice") << kGnome << "high-contrast" << Boxed(Boxed(true)) << true;
    QTest::newRow("GNOME as text") << kGnome << "high-contrast" << QVariant("true") << false;
    QTest::newRow("GNOME as number") << kGnome << "high-contrast" << QVariant(1u) << false;
    QTest::newRow("appearance high") << kAppearance << "contrast" << QVariant(1u) << true;
    QTest::newRow("appearance none") << kAppearance << "contrast" << QVariant(0u) << false;
    QTest::newRow("appearance unknown") << kAppearance << "contrast" << QVariant(7u) << false;
    QTest::newRow("appearance as bool") << kAppearance << "contrast" << QVariant(true) << false;
    QTest::newRow("another key") << kGnome << "toolkit-accessibility" << QVariant(true) << false;
    QTest::newRow("nothing") << kGnome << "high-contrast" << QVariant() << false;
  }
  void answers() {
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, high);
    QCOMPARE(ContrastPreference::SaysHighContrast(group, key, value), high);
  }

  // The portal on a connection of its own, as another process would be.
  void followsThePortal() {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal");
    QVERIFY(bus.isConnected());
    FakePortal portal(bus);
    portal.answers[kGnome + QStringLiteral("/high-contrast")] = true;
    QVERIFY(portal.Register());

    ContrastPreference preference;
    QSignalSpy changed(&preference, &ContrastPreference::Changed);
    preference.Ask();
    QVERIFY(changed.wait(kBound));
    QCOMPARE(changed.takeFirst().at(0).toBool(), true);
    QTRY_VERIFY_WITH_TIMEOUT(preference.Answered(), kBound);

    // Announcements: garbage changes nothing, a real one applies.
    portal.Announce(kGnome, QStringLiteral("high-contrast"), Boxed(QStringLiteral("no")));
    portal.Announce(kGnome, QStringLiteral("high-contrast"), QVariant(QStringLiteral("x")));
    portal.Announce(kGnome, QStringLiteral("high-contrast"), Boxed(false));
    QVERIFY(changed.wait(kBound));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.takeFirst().at(0).toBool(), false);
    QVERIFY(!preference.HighContrast());

    portal.Announce(kAppearance, QStringLiteral("contrast"), Boxed(1u));
    QVERIFY(changed.wait(kBound));
    QCOMPARE(changed.takeFirst().at(0).toBool(), true);

    // The portal leaves: no high contrast.
    portal.Leave();
    QVERIFY(changed.wait(kBound));
    QCOMPARE(changed.takeFirst().at(0).toBool(), false);
    QDBusConnection::disconnectFromBus("portal");
  }

  // A portal that answers with garbage or never answers leaves the normal look, and asking
  // returns at once either way.
  void garbageAndSilenceMeanNo() {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "quiet");
    QVERIFY(bus.isConnected());
    FakePortal portal(bus);
    portal.answers[kGnome + QStringLiteral("/high-contrast")] = QStringLiteral("yes");
    portal.answers[kAppearance + QStringLiteral("/contrast")] = QStringLiteral("more");
    QVERIFY(portal.Register());
    {
      ContrastPreference preference;
      QSignalSpy changed(&preference, &ContrastPreference::Changed);
      preference.Ask();
      QTRY_VERIFY_WITH_TIMEOUT(preference.Answered(), kBound);
      QCOMPARE(changed.size(), 0);
      QVERIFY(!preference.HighContrast());
      portal.Announce(kGnome, QStringLiteral("high-contrast"), Boxed(true));
      QVERIFY(changed.wait(kBound));
      QCOMPARE(changed.size(), 1);
      QCOMPARE(changed.takeFirst().at(0).toBool(), true);
    }
    portal.silent = true;
    {
      ContrastPreference preference;
      QSignalSpy changed(&preference, &ContrastPreference::Changed);
      preference.Ask();
      QVERIFY(!preference.HighContrast());
      // What the portal announces is newer than any answer still to come.
      portal.Announce(kGnome, QStringLiteral("high-contrast"), Boxed(true));
      QVERIFY(changed.wait(kBound));
      QCOMPARE(changed.takeFirst().at(0).toBool(), true);
    }
    portal.Leave();
    QDBusConnection::disconnectFromBus("quiet");
  }
};

QTEST_GUILESS_MAIN(ContrastPreferenceTest)
#include "contrast_preference_test.moc"
