// The program's file as Windows sees it before it runs: its identity for Explorer and the
// installer, what its manifest promises, the oldest Windows its header admits, that it asks the
// loader for nothing newer than Windows 7, and the protections its header and its link record.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Adjacent string literals join, and the wide L"" makes the whole path wide, so
// VELORIN_PROGRAM_FILE must expand to a plain string literal.
const wchar_t* const ProgramFile = L"" VELORIN_PROGRAM_FILE;
// The linker's map of the program's link, with its cross reference table.
const char* const ProgramMap = VELORIN_PROGRAM_MAP;

std::wstring VersionString(const std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return L"<none>";
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// Stays empty when the file has no version resource or cannot be read. GetFileVersionInfoSizeW
// giving 0 already means no resource, and the test asserts a block before querying it.
std::vector<char> VersionBlock() {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(ProgramFile, &ignored);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoW(ProgramFile, 0, size, block.data()))
        block.clear();
    return block;
}

// CMake's version of the project, as the four numbers Windows keeps: missing parts are 0.
std::array<unsigned, 4> ProjectVersion() {
    // Each digit extends the current part and each dot moves to the next. For example "1.12.3"
    // gives {1, 12, 3, 0}. Parts after the fourth are dropped, because part then stays past the
    // array's end.
    std::array<unsigned, 4> parts{};
    std::size_t part = 0;
    for (const char c : std::string_view(VELORIN_PROJECT_VERSION)) {
        if (c == '.')
            ++part;
        else if (part < parts.size())
            parts[part] = parts[part] * 10 + static_cast<unsigned>(c - '0');
    }
    return parts;
}

std::wstring Dotted(const std::array<unsigned, 4>& parts) {
    return std::to_wstring(parts[0]) + L'.' + std::to_wstring(parts[1]) + L'.' +
           std::to_wstring(parts[2]) + L'.' + std::to_wstring(parts[3]);
}

// The strings come from the Chinese (0804) table, so the file description is checked in that
// language.
TEST(ProgramFile, NamesItselfForExplorerAndTheInstaller) {
    const std::vector<char> block = VersionBlock();
    ASSERT_FALSE(block.empty());
    const std::array<unsigned, 4> version = ProjectVersion();
    const struct {
        const wchar_t* name;
        std::wstring value;
    } expected[] = {
        {L"ProductName", L"Velorin Hash"},
        // Velorin哈希值计算工具
        {L"FileDescription", L"Velorin\u54c8\u5e0c\u503c\u8ba1\u7b97\u5de5\u5177"},
        {L"FileVersion", Dotted(version)},
        {L"ProductVersion", Dotted(version)},
        {L"OriginalFilename", L"velorin-hash.exe"},
        {L"LegalCopyright", L"Copyright (c) 2026 the Velorin Hash authors"},
    };
    for (const auto& row : expected)
        EXPECT_EQ(VersionString(block, row.name), row.value)
            << std::string(row.name, row.name + wcslen(row.name));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, version[0] << 16 | version[1]);
    EXPECT_EQ(fixed->dwFileVersionLS, version[2] << 16 | version[3]);
    EXPECT_EQ(fixed->dwProductVersionMS, version[0] << 16 | version[1]);
    EXPECT_EQ(fixed->dwProductVersionLS, version[2] << 16 | version[3]);
}

// Loading as a data file maps the resources without running any of the program's code. Resource
// type 24 is RT_MANIFEST, and id 1 is the manifest of an executable. The text is copied before
// FreeLibrary, because the locked resource points into the mapping that the call releases.
std::string Manifest() {
    const HMODULE program = LoadLibraryExW(ProgramFile, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (program == nullptr)
        return {};
    std::string text;
    if (const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)))
        if (const HGLOBAL loaded = LoadResource(program, found))
            text.assign(static_cast<const char*>(LockResource(loaded)),
                        SizeofResource(program, found));
    FreeLibrary(program);
    return text;
}

TEST(ProgramFile, ItsManifestDeclaresScaleLongPathsAndWindows7To11) {
    const std::string manifest = Manifest();
    ASSERT_FALSE(manifest.empty());
    // These are plain substring searches, so each promise only has to appear somewhere in the
    // manifest, with its closing tag where one is given.
    for (const char* promise : {
             "Microsoft.Windows.Common-Controls", ">true/pm</dpiAware>",
             ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true</longPathAware>",
             "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // Windows 7
             "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // Windows 8
             "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // Windows 8.1
             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // Windows 10 and 11
         })
        EXPECT_NE(manifest.find(promise), std::string::npos) << promise;
}

TEST(ProgramFile, ItsManifestNamesTheProjectsVersion) {
    const std::string manifest = Manifest();
    // Only the first assemblyIdentity element counts, so the program's own identity must come
    // before any dependency's.
    const std::size_t identity = manifest.find("<assemblyIdentity");
    ASSERT_NE(identity, std::string::npos);
    const std::string_view rest = std::string_view(manifest).substr(identity);
    const std::size_t start = rest.find(" version=\"");
    ASSERT_NE(start, std::string::npos);
    const std::string_view value = rest.substr(start + 10, rest.find('"', start + 10) - start - 10);
    const std::wstring expected = Dotted(ProjectVersion());
    // Widening char by char is enough here, since a version holds only digits and dots.
    EXPECT_EQ(std::wstring(value.begin(), value.end()), expected);
}

// Reads the whole file into memory. An unreadable file gives an empty vector, which ReadImage then
// leaves without headers.
std::vector<char> FileBytes() {
    std::ifstream file(ProgramFile, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

// The headers of the program's file, and its sections to find what the imports point at.
struct Image {
    std::vector<char> bytes;
    const IMAGE_NT_HEADERS64* headers = nullptr;

    // Turns a relative virtual address into a pointer into the file's bytes by finding the section
    // whose raw data covers it. For example a section at 0x1000 stored at file offset 0x400 maps
    // 0x1010 to bytes + 0x410. Addresses beyond a section's raw data, or in no section, give
    // nullptr.
    const char* AtAddress(DWORD address) const {
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
        for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section)
            if (address >= section->VirtualAddress &&
                address < section->VirtualAddress + section->SizeOfRawData)
                return bytes.data() + section->PointerToRawData +
                       (address - section->VirtualAddress);
        return nullptr;
    }
};

// Headers stay null when the file is shorter than a DOS header, or when the NT headers at e_lfanew
// would run past its end. Every caller asserts on that null before reading further.
Image ReadImage() {
    Image image{FileBytes()};
    if (image.bytes.size() < sizeof(IMAGE_DOS_HEADER))
        return image;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.bytes.data());
    if (static_cast<std::size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64) <= image.bytes.size())
        image.headers =
            reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.bytes.data() + dos->e_lfanew);
    return image;
}

TEST(ProgramFile, AdmitsWindows7AndLater) {
    const Image image = ReadImage();
    ASSERT_NE(image.headers, nullptr);
    const IMAGE_OPTIONAL_HEADER64& optional = image.headers->OptionalHeader;
    // Version 6.1 is Windows 7's number. Both the subsystem and the operating system fields must
    // name it, so older systems are refused and Windows 7 is admitted.
    EXPECT_EQ(optional.MajorSubsystemVersion, 6);
    EXPECT_EQ(optional.MinorSubsystemVersion, 1);
    EXPECT_EQ(optional.MajorOperatingSystemVersion, 6);
    EXPECT_EQ(optional.MinorOperatingSystemVersion, 1);
}

TEST(ProgramFile, ImportsNothingWindows7Lacks) {
    const Image image = ReadImage();
    ASSERT_NE(image.headers, nullptr);
    const IMAGE_DATA_DIRECTORY& directory =
        image.headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* module =
        reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.AtAddress(directory.VirtualAddress));
    ASSERT_NE(module, nullptr);
    std::vector<std::string> imported;
    // The import descriptors end at one whose Name is zero. OriginalFirstThunk is the name table
    // when present, and otherwise FirstThunk holds the same entries in the file.
    for (; module->Name != 0; ++module) {
        const std::string library = image.AtAddress(module->Name);
        auto* entry = reinterpret_cast<const IMAGE_THUNK_DATA64*>(image.AtAddress(
            module->OriginalFirstThunk != 0 ? module->OriginalFirstThunk : module->FirstThunk));
        // Imports by ordinal carry no name and are skipped. Each named import is recorded as
        // "library!function".
        for (; entry != nullptr && entry->u1.AddressOfData != 0; ++entry)
            if (!IMAGE_SNAP_BY_ORDINAL64(entry->u1.Ordinal))
                imported.push_back(library + "!" +
                                   reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(
                                       image.AtAddress(static_cast<DWORD>(entry->u1.AddressOfData)))
                                       ->Name);
    }
    // A floor on the count, so that a walk which silently found nothing cannot pass the check
    // below.
    EXPECT_GT(imported.size(), 10u);
    // Newer than Windows 7, by Microsoft's documentation of each: the program looks them up.
    const std::array<std::string_view, 12> newer = {"GetDpiForWindow",
                                                    "GetDpiForSystem",
                                                    "AdjustWindowRectExForDpi",
                                                    "GetSystemMetricsForDpi",
                                                    "SystemParametersInfoForDpi",
                                                    "SetThreadDpiAwarenessContext",
                                                    "SetProcessDpiAwarenessContext",
                                                    "EnableNonClientDpiScaling",
                                                    "GetDpiForMonitor",
                                                    "GetSystemTimePreciseAsFileTime",
                                                    "CreateFile2",
                                                    "UiaRaiseNotificationEvent"};
    for (const std::string& name : imported) {
        // Only the function part after '!' is compared, so a listed function is caught from
        // whichever library imports it.
        const std::string_view function = std::string_view(name).substr(name.find('!') + 1);
        EXPECT_EQ(std::count(newer.begin(), newer.end(), function), 0) << name;
    }
}

// Flags by the PE format's documentation.
TEST(ProgramFile, ItsHeaderAsksForASLRAndDEPAndNamesNoLinkTime) {
    const Image image = ReadImage();
    ASSERT_NE(image.headers, nullptr);
    const struct {
        const char* name;
        WORD flag;
    } asked[] = {
        {"DYNAMIC_BASE", 0x0040},
        {"HIGH_ENTROPY_VA", 0x0020},
        {"NX_COMPAT", 0x0100},
    };
    // Bits of DllCharacteristics: 0x0040 allows moving the image, 0x0020 allows a 64-bit random
    // base, and 0x0100 marks the image compatible with data execution prevention.
    for (const auto& row : asked)
        EXPECT_NE(image.headers->OptionalHeader.DllCharacteristics & row.flag, 0) << row.name;
    // Without its relocations the loader cannot move it, whatever DYNAMIC_BASE says.
    EXPECT_EQ(image.headers->FileHeader.Characteristics & 0x0001, 0) << "RELOCS_STRIPPED";
    // An empty base relocation directory would leave the image unmovable, even with the flag set.
    EXPECT_NE(image.headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size,
              0u);
    // A link time would make every build a different file.
    EXPECT_EQ(image.headers->FileHeader.TimeDateStamp, 0u);
}

// The map's cross reference table: each symbol, the file defining it, then each file referring
// to it, indented.
std::map<std::string, std::vector<std::string>> ReferencesOfSymbols() {
    std::ifstream map(ProgramMap);
    std::map<std::string, std::vector<std::string>> references;
    std::string line;
    // Skips everything before the line that begins with "Cross Reference Table". rfind with
    // position 0 is a starts-with test. A missing map gives an empty result, which the tests
    // assert against.
    while (std::getline(map, line) && line.rfind("Cross Reference Table", 0) != 0) {
    }
    std::string symbol;
    bool definerNext = false;
    while (std::getline(map, line)) {
        if (line.empty())
            continue;
        // A line starting in column 0 names a symbol, and when no space follows, gap is npos and
        // the whole line is the name.
        const std::size_t gap = line.find(' ');
        if (line[0] != ' ') {
            symbol = line.substr(0, gap);
            // A name too long for its column has its defining file on the next line.
            definerNext = line.find_first_not_of(' ', gap) == std::string::npos;
        } else if (definerNext) {
            definerNext = false;
        } else {
            // Leading spaces are cut, so IsOurs sees the file's path from its first character.
            references[symbol].push_back(line.substr(line.find_first_not_of(' ')));
        }
    }
    return references;
}

// Built here, not taken from the toolchain's libraries or libcrypto: their paths are absolute.
bool IsOurs(const std::string& file) {
    // A path starting with '/' is taken as another's. Empty names never count.
    return !file.empty() && file[0] != '/';
}

TEST(ProgramFile, ItsCodeAndLibcryptoHaveTheStackProtector) {
    const auto references = ReferencesOfSymbols();
    ASSERT_FALSE(references.empty()) << ProgramMap;
    const auto callers = references.find("__stack_chk_fail");
    ASSERT_NE(callers, references.end());
    // At least one of our files and at least one libcrypto archive member must refer to the
    // protector's failure handler, which shows that each was built with it.
    EXPECT_NE(std::count_if(callers->second.begin(), callers->second.end(), IsOurs), 0);
    EXPECT_NE(std::count_if(callers->second.begin(), callers->second.end(),
                            [](const std::string& file) {
                                return file.find("libcrypto.a(") != std::string::npos;
                            }),
              0);
}

// The checked variants mingw-w64's headers put in place of memcpy, strcpy, sprintf and the others
// under _FORTIFY_SOURCE.
TEST(ProgramFile, ItsCodeCallsFortifiedFunctions) {
    // regex_match needs the whole symbol to fit. The pattern also matches __stack_chk_fail, which
    // is left out because it comes from the stack protector and not from fortification.
    const std::regex fortified("__[a-z0-9_]+_chk");
    std::vector<std::string> called;
    for (const auto& [symbol, files] : ReferencesOfSymbols())
        if (std::regex_match(symbol, fortified) && symbol != "__stack_chk_fail" &&
            std::count_if(files.begin(), files.end(), IsOurs) != 0)
            called.push_back(symbol);
    // One fortified call from our own files is enough to show the fortification is in effect.
    EXPECT_FALSE(called.empty());
}

} // namespace
