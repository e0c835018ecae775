#pragma once

#include <string>

// Starts FileDigestWorker on a new detached thread with its own copy of path.
void StartFileDigestWorker(const std::string& path, bool checkPath);
void FileDigestWorker(const std::string& path, bool checkPath);
