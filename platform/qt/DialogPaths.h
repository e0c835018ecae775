#pragma once
// The file system's bytes of a path chosen in Qt's own file dialog.

#include <QString>

#include <string>

// Qt's dialog lists only names that are valid UTF-8, and a typed name reaches us as Unicode. A
// part of the path that names nothing in UTF-8 but names something in code page 936 (GBK names,
// as archives made on Chinese Windows leave them) is taken in code page 936.
std::string NativePathOfChoice(const QString& path);
bool NativeFolderExists(const std::string& path);
