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

    // The error code of its open: ERROR_SUCCESS while it holds the file, NoAnswer when the process
    // could not be started or said nothing.
    DWORD Error() const { return error_; }
    bool Holding() const { return error_ == ERROR_SUCCESS; }
    static constexpr DWORD NoAnswer = 0xFFFFFFFF;

  private:
    PROCESS_INFORMATION process_{};
    HANDLE finish_ = nullptr;
    DWORD error_ = NoAnswer;
};

} // namespace support
