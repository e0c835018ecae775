// The taskbar progress on Linux: the launcher entry signal that docks and task managers (KDE
// Plasma, Ubuntu's dock) read for the program's desktop entry.

#include "platform/qt/UiThread.h"
#include "seam/TaskbarProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace {

constexpr char LauncherEntryPath[] = "/com/canonical/unity/launcherentry/velorin_hash";
constexpr char LauncherEntryInterface[] = "com.canonical.Unity.LauncherEntry";
constexpr char DesktopEntryUri[] = "application://velorin-hash.desktop";

// On the UI thread: the bus connection is made there once, and signals leave in call order.
void SendUpdate(std::optional<double> fraction) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QVariantMap properties;
    if (fraction)
        properties.insert(QStringLiteral("progress"), *fraction);
    properties.insert(QStringLiteral("progress-visible"), fraction.has_value());
    QDBusMessage update = QDBusMessage::createSignal(QString::fromLatin1(LauncherEntryPath),
                                                     QString::fromLatin1(LauncherEntryInterface),
                                                     QStringLiteral("Update"));
    update << QString::fromLatin1(DesktopEntryUri) << properties;
    bus.send(update);
}

} // namespace

void ShowTaskbarProgress(double fraction) {
    PostToUiThread([fraction] { SendUpdate(fraction); });
}

void ClearTaskbarProgress() {
    PostToUiThread([] { SendUpdate(std::nullopt); });
}
