#pragma once
// Another process that opens a file with the given open(2) flags and holds it open while the object
// lives. With patience, an open still waiting after that many seconds is given up.

#include <string>
#include <sys/types.h>

namespace support {

class HoldingProcess {
  public:
    HoldingProcess(const std::string& file, int flags, unsigned patience = 0);
    ~HoldingProcess();
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;

    // Whether its open succeeded.
    bool Holding() const { return holding_; }

  private:
    pid_t pid_ = -1;
    int finish_ = -1;
    bool holding_ = false;
};

} // namespace support
