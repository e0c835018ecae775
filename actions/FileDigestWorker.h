#pragma once

#include <string>

// Starts FileDigestWorker on a worker thread of its own with its own copy of path.
void StartFileDigestWorker(const std::string& path, bool checkPath);
void FileDigestWorker(const std::string& path, bool checkPath);
