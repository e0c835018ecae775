#pragma once
// Text at the widget edge: the program's texts are code page 936 bytes, the widgets' are Unicode.

#include <QString>

class QPlainTextEdit;

#include <string>
#include <string_view>

QString QStringFromCp936(std::string_view text);
std::string Cp936FromQString(const QString& text);
// InputArea's 8-bit form: "\r\n" line breaks out; "\r", "\n" and "\r\n" accepted in.
QString InputAreaTextFromCp936(std::string_view text);
std::string Cp936FromInputAreaText(const QString& text);
// The box's text as the user typed it, each paragraph break as "\n" and every other character as
// it stands (toPlainText would also turn no-break spaces into spaces).
QString TypedText(const QPlainTextEdit& area);
