/*
 * Starts the hold_file.exe helper beside the test program to open a file for reading or writing,
 * and reads back the one-line error code it reports. Two anonymous pipes link them: the helper
 * answers on its standard output and reads its standard input from finish_. The destructor closes
 * finish_ and then waits for the process to exit.
 */
#include "support/windows/HoldingProcess.h"

#include <filesystem>

namespace support {

namespace {

std::wstring HelperBesideThisProgram() {
    std::wstring self(32768, L'\0');
    // The buffer covers the longest extended-length path; resizing to the returned length drops
    // the unused tail.
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return (std::filesystem::path(self).parent_path() / L"hold_file.exe").wstring();
}

std::wstring Wide(const std::string& utf8) {
    // UTF-8 never takes fewer bytes than UTF-16 takes code units, so the byte count is room
    // enough; the result is then cut to the units written.
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            static_cast<int>(wide.size()))));
    return wide;
}

} // namespace

HoldingProcess::HoldingProcess(const std::string& utf8Path, Access access) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE answerRead = nullptr, answerWrite = nullptr, finishRead = nullptr;
    if (!CreatePipe(&answerRead, &answerWrite, &inherit, 0))
        return;
    if (!CreatePipe(&finishRead, &finish_, &inherit, 0)) {
        CloseHandle(answerRead);
        CloseHandle(answerWrite);
        return;
    }
    // The parent's own ends are not inherited, so the child holds only its ends, and closing
    // finish_ reaches it as the end of its input.
    SetHandleInformation(answerRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(finish_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = finishRead;
    startup.hStdOutput = answerWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring helper = HelperBesideThisProgram();
    std::wstring command = L"\"" + helper + L"\" \"" + Wide(utf8Path) + L"\" " +
                           (access == Write ? L"write" : L"read");
    const bool started = CreateProcessW(helper.c_str(), command.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process_);
    // Without the parent's copy of the write end, ReadFile sees end of file if the helper exits
    // without answering, instead of blocking.
    CloseHandle(answerWrite);
    CloseHandle(finishRead);
    // One line: the decimal error code.
    std::string answer;
    char c = 0;
    DWORD got = 0;
    // At most 16 characters, stopping at the newline; "5\n" gives the answer "5".
    while (started && answer.size() < 16 && ReadFile(answerRead, &c, 1, &got, nullptr) &&
           got == 1 && c != '\n')
        answer += c;
    CloseHandle(answerRead);
    // Only an all-digit answer is taken; any other leaves error_ at its default.
    if (!answer.empty() && answer.find_first_not_of("0123456789") == std::string::npos)
        error_ = static_cast<DWORD>(std::stoul(answer));
}

HoldingProcess::~HoldingProcess() {
    if (finish_)
        CloseHandle(finish_);
    if (process_.hProcess) {
        // Waits with no limit, after finish_ has been closed.
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

} // namespace support
