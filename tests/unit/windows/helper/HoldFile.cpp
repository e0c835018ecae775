// A second process for the Windows tests: opens the file named by its first argument for writing
// ("write") or reading ("read"), writes on standard output the system's error code of that open in
// decimal ("0" when it is open), and keeps it open until its standard input ends.

#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return 2;
    const bool write = std::wcscmp(argv[2], L"write") == 0;
    const HANDLE file =
        CreateFileW(argv[1], write ? GENERIC_WRITE : GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    const DWORD error = file != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : GetLastError();
    char answer[16];
    const int length = std::snprintf(answer, sizeof answer, "%lu\n", error);
    DWORD done = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), answer, static_cast<DWORD>(length), &done, nullptr);
    char ignored;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &ignored, 1, &done, nullptr) && done == 1) {
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return 0;
}
