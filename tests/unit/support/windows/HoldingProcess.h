#pragma once
// Another process that opens a file for writing or reading and holds it open while the object
// lives (hold_file.exe, built beside the tests).

#include <string>

#include <windows.h>

namespace support {

class HoldingProcess {
  public:
    enum Access { Write, Read };
    HoldingProcess(const std::string& utf8Path, Access access);
    ~HoldingProcess();
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;

    // Whether its open succeeded.
    bool Holding() const { return holding_; }

  private:
    PROCESS_INFORMATION process_{};
    HANDLE finish_ = nullptr;
    bool holding_ = false;
};

} // namespace support
