// The progress of a file digest as docks hear it: launcher entry signals on a private session bus,
// and nothing at all where there is no session bus.

#include "QtTestSupport.h"

#include "actions/FileDigestWorker.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace qttest;

namespace {

// 4 MiB read in sixteen quarter mebibytes: k/16 of the file in whole percent.
const QList<int> QuarterPercents = {6, 12, 18, 25, 31, 37, 43, 50, 56, 62, 68, 75, 81, 87, 93, 100};

// The file is 4<<20 = 4,194,304 bytes, each byte worked out from its index. The file and the
// expected digest therefore come from the same content.
QByteArray FourMebibytes() {
    QByteArray bytes(4 << 20, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 4099);
    return bytes;
}

// Takes the launcher entry signals the way a dock does: any sender, any path.
class LauncherListener : public QObject {
    Q_OBJECT
  public:
    // The signals are held in the order they arrived.
    QList<QDBusMessage> heard;
  public slots:
    void hear(const QDBusMessage& message) { heard << message; }
};

} // namespace

class TaskbarProgress : public QObject {
    Q_OBJECT

  private slots:
    // The test file is written once for all tests, and its native path is kept in path.
    void initTestCase() {
        PreparePlatform(0, nullptr);
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("four.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FourMebibytes());
        path = NativePath(file.fileName());
    }
    void init() { QVERIFY(StartWindow()); }
    void cleanup() { DestroyMainWindow(); }
    void cleanupTestCase() {
        // cleanupTestCase stops the private bus daemon started by the first test.
        bus.kill();
        bus.waitForFinished();
    }

    void signalsOnAPrivateSessionBus() {
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
        QVERIFY2(bus.waitForReadyRead(10000), "dbus-daemon gave no address");
        // With --print-address=1 the daemon writes its address on standard output, so the first
        // line read is that address.
        const QByteArray address = bus.readLine().trimmed();
        // Before the program's first use of the session bus, which fixes it for the process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection listening =
            QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("dock"));
        QVERIFY(listening.isConnected());
        LauncherListener listener;
        // Empty service and path strings match any sender and any object path.
        QVERIFY(listening.connect(QString(), QString(),
                                  QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                  QStringLiteral("Update"), &listener, SLOT(hear(QDBusMessage))));
        // A round trip, so the bus has the listener's match rule before anything is sent.
        QVERIFY(listening.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")));

        StartFileDigestWorker(path, true);
        QTRY_COMPARE_WITH_TIMEOUT(Shown(HashField), ExpectedDigest(Md5Option, FourMebibytes()),
                                  20000);
        // Sixteen progress updates plus one final signal are expected.
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard.size(), QuarterPercents.size() + 1, 10000);

        QList<int> percents;
        for (const QDBusMessage& message : listener.heard) {
            QCOMPARE(message.type(), QDBusMessage::SignalMessage);
            QCOMPARE(message.path(),
                     QStringLiteral("/com/canonical/unity/launcherentry/velorin_hash"));
            QCOMPARE(message.interface(), QStringLiteral("com.canonical.Unity.LauncherEntry"));
            QCOMPARE(message.member(), QStringLiteral("Update"));
            QCOMPARE(message.signature(), QStringLiteral("sa{sv}"));
            QCOMPARE(message.arguments().at(0).toString(),
                     QStringLiteral("application://velorin-hash.desktop"));
            const auto properties =
                qdbus_cast<QVariantMap>(message.arguments().at(1).value<QDBusArgument>());
            const bool visible = properties.value(QStringLiteral("progress-visible")).toBool();
            // The value must be exactly a bool, not merely something that converts to one.
            QCOMPARE(properties.value(QStringLiteral("progress-visible")).metaType(),
                     QMetaType::fromType<bool>());
            if (visible) {
                const QVariant progress = properties.value(QStringLiteral("progress"));
                QCOMPARE(progress.metaType(), QMetaType::fromType<double>());
                // The value is read back as a whole percent. The third update must round to 18,
                // from 3/16 = 18.75 cut down, not to 19.
                percents << qRound(progress.toDouble() * 100);
            } else {
                // A hidden-progress signal is recorded as -1, and the list must end with exactly
                // one.
                percents << -1;
            }
        }
        QCOMPARE(percents, QuarterPercents + QList<int>{-1});
    }

    void nothingWithoutASessionBus() {
        // The pattern "." matches any warning text, so any warning fails this test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // The check is meaningful only when no session bus can be reached, so the test skips
        // otherwise.
        if (QDBusConnection::sessionBus().isConnected())
            QSKIP("a session bus is reachable: run with DBUS_SESSION_BUS_ADDRESS naming none");
        StartFileDigestWorker(path, true);
        QTRY_COMPARE_WITH_TIMEOUT(Shown(HashField), ExpectedDigest(Md5Option, FourMebibytes()),
                                  20000);
    }

  private:
    QTemporaryDir folder;
    std::string path;
    QProcess bus;
};

QTEST_MAIN(TaskbarProgress)
#include "tst_taskbarprogress.moc"
