#pragma once
// Text at the widget edge: the program's texts are code page 936 bytes, the widgets' are Unicode.

#include <QString>

#include <string>
#include <string_view>

QString QStringFromCp936(std::string_view text);
std::string Cp936FromQString(const QString& text);
// InputArea's 8-bit form: "\r\n" line breaks out; "\r", "\n" and "\r\n" accepted in.
QString InputAreaTextFromCp936(std::string_view text);
std::string Cp936FromInputAreaText(const QString& text);
