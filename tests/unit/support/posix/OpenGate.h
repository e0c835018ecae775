#pragma once
// Holds every open (or every read) of one file until Release, so a test knows a worker is inside
// its digest (the lookups before it never open the file) and can act before the digest goes on.
// Needs fanotify permission events, which need CAP_SYS_ADMIN. The armed file must not be opened
// (or read) by the test itself.

#include <string>

namespace support {

class OpenGate {
  public:
    enum class Holds { Opens, Reads };
    explicit OpenGate(const std::string& file, Holds holds = Holds::Opens);
    ~OpenGate() { Release(); }
    OpenGate(const OpenGate&) = delete;
    OpenGate& operator=(const OpenGate&) = delete;

    bool Available() const { return group_ >= 0; }
    // True once somebody is held opening (or reading) the file.
    bool WaitForOpen(int timeoutMs = 10000);
    // Lets the held open and every later one through.
    void Release();

  private:
    int group_ = -1;
    int held_ = -1;
};

} // namespace support
