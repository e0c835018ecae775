#pragma once
// Holds every open of one file until Release, so a test knows a worker is inside its digest (the
// lookups before it never open the file) and can act before the digest goes on. Needs fanotify
// permission events, which need CAP_SYS_ADMIN. The armed file must not be opened by the test
// itself.

#include <string>

namespace support {

class OpenGate {
  public:
    explicit OpenGate(const std::string& file);
    ~OpenGate() { Release(); }
    OpenGate(const OpenGate&) = delete;
    OpenGate& operator=(const OpenGate&) = delete;

    bool Available() const { return group_ >= 0; }
    // True once somebody is held opening the file.
    bool WaitForOpen(int timeoutMs = 10000);
    // Lets the held open and every later one through.
    void Release();

  private:
    int group_ = -1;
    int held_ = -1;
};

} // namespace support
