/*
 * Converts between code page 936 bytes and QString by way of UTF-8. For InputArea, every CRLF or
 * lone CR becomes LF on the way in, and each LF becomes CRLF on the way out.
 */
#include "platform/qt/TextEdge.h"

#include "seam/Cp936.h"

#include <QPlainTextEdit>
#include <QTextDocument>

QString QStringFromCp936(std::string_view text) {
    const std::string utf8 = Utf8FromCp936(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string Cp936FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Cp936FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString InputAreaTextFromCp936(std::string_view text) {
    QString unicode = QStringFromCp936(text);
    // CRLF is replaced before lone CR. "a\r\nb" becomes "a\nb"; the other order would give
    // "a\n\nb".
    unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unicode.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unicode;
}

std::string Cp936FromInputAreaText(const QString& text) {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Cp936FromQString(crlf);
}

QString TypedText(const QPlainTextEdit& area) {
    QString text = area.document()->toRawText();
    // toRawText separates paragraphs with U+2029, not '\n'.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}
