// The version in the window's title is the one in the program file's version resource, which
// Explorer and the installer show: a version typed into the title apart from the project's drifts.

#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"

#include "PreparedLayer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using TitleVersion = MainWindowTest;

// "1.7" as the four numbers a version resource holds, the missing ones 0; anything but digits and
// dots gives numbers no resource has.
std::array<unsigned, 4> FourNumbers(const std::wstring& dotted) {
    std::array<unsigned, 4> numbers{};
    std::size_t part = 0;
    for (const wchar_t c : dotted) {
        if (c == L'.' && part + 1 < numbers.size())
            ++part;
        else if (c >= L'0' && c <= L'9')
            numbers[part] = numbers[part] * 10 + static_cast<unsigned>(c - L'0');
        else
            return {0x10000, 0x10000, 0x10000, 0x10000};
    }
    return numbers;
}

std::array<unsigned, 4> ResourceVersion() {
    DWORD ignored = 0;
    const wchar_t* const program = L"" VELORIN_PROGRAM_FILE;
    std::vector<char> block(GetFileVersionInfoSizeW(program, &ignored));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (block.empty() || !GetFileVersionInfoW(program, 0, static_cast<DWORD>(block.size()),
                                              block.data()) ||
        !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))
        return {};
    return {HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
            HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)};
}

TEST_F(TitleVersion, IsTheProgramFilesVersion) {
    ASSERT_TRUE(BuildMainWindow());
    std::wstring title(256, L'\0');
    title.resize(GetWindowTextW(MainWindowHandle(), title.data(), static_cast<int>(title.size())));
    const std::wstring name = L"Velorin\u54c8\u5e0c\u503c\u8ba1\u7b97\u5de5\u5177"; // Velorin哈希值计算工具
    ASSERT_EQ(title.rfind(name, 0), 0u);
    const std::wstring version = title.substr(name.size());
    const std::array<unsigned, 4> resource = ResourceVersion();
    ASSERT_NE(resource, (std::array<unsigned, 4>{}));
    EXPECT_EQ(FourNumbers(version), resource) << std::string(version.begin(), version.end());
}

} // namespace
