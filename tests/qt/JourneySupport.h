#pragma once
// What the journeys through the real Qt layer and the real core share: the program's event loop
// run by the test, typing as a user does, modal dialogs answered as they show, and digests and
// code page 936 bytes computed apart from the program's own code.

#include "QtTestSupport.h"

#include "app/Dispatch.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace journey {

// Texts the program shows, as the widgets hold them.
inline const char* const BusyNoticeUtf8 = "正在计算哈希值，请稍候。。。";
inline const char* const SingleFileNoticeUtf8 = "注意：本程序只支持单文件拖放验证哈希值！";

// One turn of the program's loop for everything queued so far: each event is taken with
// WaitEvent and handed to DispatchEvent, as the program does. Never blocks on an empty queue.
inline void DispatchPending() {
    QCoreApplication::processEvents();
    WindowEvent sentinel;
    sentinel.control = -4242;
    PostWindowEvent(sentinel);
    for (;;) {
        const WindowEvent event = WaitEvent();
        if (event.kind == EventKind::OtherEvent && event.control == sentinel.control)
            return;
        DispatchEvent(event);
    }
}

inline QWidget* Widget(int id) {
    return ControlWidget(id);
}

inline QString Shown(int id) {
    if (auto* area = qobject_cast<QPlainTextEdit*>(ControlWidget(id)))
        return area->toPlainText();
    if (auto* edit = qobject_cast<QLineEdit*>(ControlWidget(id)))
        return edit->text();
    return {};
}

// A click as a hand makes it: the program's loop takes what the press reported before the
// button comes up.
inline void Click(int id) {
    QTest::mousePress(ControlWidget(id), Qt::LeftButton);
    DispatchPending();
    QTest::mouseRelease(ControlWidget(id), Qt::LeftButton);
    DispatchPending();
}

// Types into the focused control (or the given one): "<Return>" and "<Tab>" are keys, ASCII goes
// key by key and anything else arrives the way an input method commits it.
inline void Type(const QStringList& pieces, QWidget* target = nullptr) {
    if (target == nullptr)
        target = QApplication::focusWidget();
    QVERIFY(target != nullptr);
    for (const QString& piece : pieces) {
        if (piece == QLatin1String("<Return>")) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (piece == QLatin1String("<Tab>")) {
            QTest::keyClick(target, Qt::Key_Tab);
        } else if (std::all_of(piece.begin(), piece.end(),
                               [](QChar c) { return c.unicode() < 0x80; })) {
            QTest::keyClicks(target, piece);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(piece);
            QApplication::sendEvent(target, &commit);
        }
    }
}

// Selects all of the focused control's text, so that typing replaces it.
inline void SelectAll() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
}

// Code page 936 bytes through glibc's own converter, not the program's.
inline QByteArray Cp936Bytes(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.constData());
    std::size_t inLeft = static_cast<std::size_t>(utf8.size());
    char* outPtr = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    const std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        return {};
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

inline std::uint32_t BitwiseCrc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The digest of bytes as the window shows it, for the kind of an option button.
inline QString ExpectedDigest(int option, const QByteArray& bytes) {
    switch (option) {
    case Md5Option:
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
    case Sha1Option:
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
    default:
        return QStringLiteral("%1").arg(BitwiseCrc32(bytes), 8, 16, QLatin1Char('0')).toUpper();
    }
}

// Answers every modal window that shows while it lives, once each, from a timer: the timer
// also runs inside the modal window's own loop, so a call that shows one returns. A window that
// the answer did not close within seconds is closed, so that a failing test ends.
class ModalAnswerer {
  public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible())
                return;
            if (modal != last_) {
                last_ = modal;
                ++answered_;
                since_.start();
                answer_(modal);
            } else if (since_.elapsed() > 5000) {
                ++leftOpen_;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        timer_.start(10);
    }
    int answered() const { return answered_; }
    int leftOpen() const { return leftOpen_; }

  private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QElapsedTimer since_;
    QWidget* last_ = nullptr;
    int answered_ = 0;
    int leftOpen_ = 0;
};

} // namespace journey
