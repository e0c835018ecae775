#include "platform/qt/ResultAnnouncement.h"

#include "ground/ControlTable.h"
#include "platform/qt/WindowWidgets.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace {

QString PendingText;

// The field's name (its label) leads, so that a bare digest is not heard out of context.
QString Announcement(const QString& text) {
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(ControlWidget(HashField));
    return field != nullptr ? field->text(QAccessible::Name) + text : text;
}

// Qt's own notice of a description change carries the object, not the text, and Orca 43 drops
// it: the signal is sent as AT-SPI defines it, on Qt's connection to the accessibility bus, which
// is there only while assistive technology listens.
void SendDescriptionChange(QWidget* focus, const QString& description) {
    QDBusConnection bus(QStringLiteral("a11y"));
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(focus);
    if (!bus.isConnected() || object == nullptr)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/") +
            QString::number(QAccessible::uniqueId(object)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    signal << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(description)) << QVariantMap();
    bus.send(signal);
}

void TellPendingText(QWidget* focus) {
    if (focus == nullptr || PendingText.isEmpty())
        return;
    SendDescriptionChange(focus, Announcement(PendingText));
    PendingText.clear();
}

} // namespace

void AnnounceHashFieldText(const QString& text) {
    PendingText = text;
    TellPendingText(QApplication::focusWidget());
}

void WatchFocusForAnnouncements(QWidget* window) {
    PendingText.clear();
    QObject::connect(qApp, &QApplication::focusChanged, window,
                     [](QWidget*, QWidget* now) { TellPendingText(now); });
}
