#pragma once
// The core keeps text as bytes (UTF-8 paths, code page 936 texts); Windows takes UTF-16.
// Conversions for this OS layer, and the form of a path that the W file functions take at any
// length.

#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// Code page 936 as an 8-bit text interface has it: whatever it lacks becomes "?", one for each
// character (a pair of surrogates is one) and one for each malformed or unmapped byte sequence.
std::string Cp936FromWide(std::wstring_view wide);
std::wstring WideFromCp936(std::string_view cp936);

// The full path in the \\?\ form, which lifts the 260-character limit; empty for a name in the
// device namespace (CON, NUL, COM1, \\.\PhysicalDrive0, a pipe, ...), which must never be opened as
// a file, and for a path that cannot be made full or holds a character no file name can.
// FilePathAsNamed names the file the name names, for reading it: the name made full without the
// trimming Windows does, so that "data." is never read as "data". FilePathForOpening is the path
// Windows itself makes, trailing dots and spaces stripped, for a file to be written that other
// programs must be able to open.
std::wstring FilePathAsNamed(std::string_view utf8);
std::wstring FilePathForOpening(std::string_view utf8);
