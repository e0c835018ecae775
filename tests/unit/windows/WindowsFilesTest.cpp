// What only Windows has: sharing modes between processes, the device namespace, paths beyond 260
// characters, names Windows' own full path would strip a dot or a space from, read-only
// attributes, drive roots.

#include "compute/DigestEngine.h"
#include "compute/FileCrc.h"
#include "compute/FileInfoText.h"
#include "compute/FileSource.h"
#include "seam/FileLookup.h"
#include "seam/ReadOnlyFile.h"
#include "seam/ReportFile.h"

#include "../../fuse/TestFileSystem.h"
#include "support/FileAccess.h"
#include "support/KnownDigests.h"
#include "support/RandomBytes.h"
#include "support/Spelling.h"
#include "support/TempFolder.h"
#include "support/windows/HoldingProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <windows.h>

namespace fs = std::filesystem;

namespace {

using namespace support;
using namespace std::chrono_literals;

class WindowsFiles : public ::testing::Test {
  protected:
    TempFolder folder;
};

// Long forms for std::filesystem, which keeps the 260-character limit otherwise.
fs::path LongForm(const std::string& utf8) {
    return PathFromUtf8("\\\\?\\" + utf8);
}

TEST_F(WindowsFiles, FileHeldOpenForWritingElsewhereIsRefusedButReadersShare) {
    const std::string bytes = RandomBytes(10000, 7);
    const std::string path = folder.Write("busy.bin", bytes);
    {
        HoldingProcess writer(path, HoldingProcess::Write);
        ASSERT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SUCCESS));
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestOfFile(kind, path), UnopenedText(kind));
    }
    {
        HoldingProcess reader(path, HoldingProcess::Read);
        ASSERT_EQ(reader.Error(), static_cast<DWORD>(ERROR_SUCCESS));
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestOfFile(kind, path), DigestOfBytes(kind, bytes)) << "readers share";
    }
}

TEST_F(WindowsFiles, WriterIsRefusedWhileWeRead) {
    const std::string bytes = RandomBytes(3 * FileSource::BlockSize + 5, 11);
    const std::string path = folder.Write("guarded.bin", bytes);
    FileSource file;
    ASSERT_TRUE(file.Open(path));
    std::string read;
    const auto first = file.Read(1024);
    read.append(reinterpret_cast<const char*>(first.data()), first.size());
    HoldingProcess writer(path, HoldingProcess::Write);
    EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    for (auto unit = file.Read(4096); !unit.empty(); unit = file.Read(4096))
        read.append(reinterpret_cast<const char*>(unit.data()), unit.size());
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(file.Intact());
}

TEST_F(WindowsFiles, BothCrcReadersKeepWritersOutAndReadWhereTheyAreSent) {
    const std::string bytes = RandomBytes(3 * FileCrc::BlockSize + 5, 12);
    const std::string path = folder.Write("guarded-crc.bin", bytes);
    {
        ReadOnlyFile file;
        ASSERT_TRUE(file.Open(path));
        HoldingProcess writer(path, HoldingProcess::Write);
        EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        // Each reader sent forwards, backwards and after the other, past the end too.
        const struct {
            int reader;
            std::size_t offset, size, expected;
        } reads[] = {{1, 5000, 100, 100},      {0, 0, 4096, 4096},   {1, 5100, 50, 50},
                     {0, 5100, 50, 50},        {1, 10, 10, 10},      {0, bytes.size() - 3, 10, 3},
                     {1, bytes.size(), 10, 0}, {0, 4096, 1000, 1000}};
        for (const auto& r : reads) {
            std::string into(r.size, '\0');
            const std::size_t got = file.ReadAt(reinterpret_cast<unsigned char*>(into.data()),
                                                r.size, r.offset, r.reader);
            EXPECT_EQ(got, r.expected) << "reader " << r.reader << " at " << r.offset;
            EXPECT_EQ(into.substr(0, got), bytes.substr(r.offset, got))
                << "reader " << r.reader << " at " << r.offset;
        }
    }
    FileCrc file;
    ASSERT_TRUE(file.Open(path));
    std::size_t read = file.Next().size;
    HoldingProcess writer(path, HoldingProcess::Write);
    EXPECT_EQ(writer.Error(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    for (FileCrc::Block block = file.Next(); block.size > 0; block = file.Next())
        read += block.size;
    EXPECT_EQ(read, bytes.size());
    EXPECT_TRUE(file.Intact());
}

// A named pipe of our own, so that a refusal is the refusal of the name, not a missing pipe. It
// tells whether anyone opened it: names in the device namespace are refused before any open.
class PipeServer {
  public:
    PipeServer()
        : pipe_(CreateNamedPipeW(L"\\\\.\\pipe\\velorin-test", PIPE_ACCESS_DUPLEX,
                                 PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr)) {}
    ~PipeServer() {
        if (pipe_ != INVALID_HANDLE_VALUE)
            CloseHandle(pipe_);
    }
    bool Listening() const { return pipe_ != INVALID_HANDLE_VALUE && !ConnectedSoFar(); }
    // A client is connected now, or was and has gone.
    bool ConnectedSoFar() const {
        if (ConnectNamedPipe(pipe_, nullptr))
            return true;
        const DWORD error = GetLastError();
        return error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA;
    }

  private:
    HANDLE pipe_;
};

// The digests of every kind of the file, "|" after each, from a thread of its own; nothing when
// they take longer than the limit. A read of CON or COM1 never returns: such a thread is left
// behind, so that the test fails with the name instead of waiting for it. A thread of the system's
// own, which nothing needs to join.
std::optional<std::string> DigestsWithin(const std::string& name, DWORD milliseconds) {
    struct Work {
        std::string name;
        std::promise<std::string> digests;
    };
    auto* work = new Work{name, {}};
    std::future<std::string> digests = work->digests.get_future();
    const auto body = [](void* argument) -> DWORD {
        std::unique_ptr<Work> work(static_cast<Work*>(argument));
        std::string all;
        for (DigestKind kind : AllDigestKinds)
            all += DigestOfFile(kind, work->name) + "|";
        work->digests.set_value(all);
        return 0;
    };
    const HANDLE thread = CreateThread(nullptr, 0, body, work, 0, nullptr);
    if (thread == nullptr) {
        delete work;
        ADD_FAILURE() << "no thread, error " << GetLastError();
        return std::nullopt;
    }
    const bool ended = WaitForSingleObject(thread, milliseconds) == WAIT_OBJECT_0;
    CloseHandle(thread);
    if (!ended)
        return std::nullopt;
    return digests.get();
}

TEST_F(WindowsFiles, DevicesPipesAndConsoleNamesAreNeverRead) {
    const PipeServer pipe;
    ASSERT_TRUE(pipe.Listening());
    const std::string names[] = {"CON",
                                 "NUL",
                                 "nul.txt",
                                 "COM1",
                                 "CONIN$",
                                 "\\\\.\\PhysicalDrive0",
                                 "\\\\.\\C:",
                                 "\\\\.\\pipe\\velorin-test",
                                 "\\\\?\\GLOBALROOT\\Device\\Null",
                                 folder / "NUL",
                                 folder / "*.bin",
                                 folder / "b?.bin"};
    folder.Write("b1.bin", "x");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::optional<std::string> digests = DigestsWithin(name, 20000);
        ASSERT_TRUE(digests.has_value()) << "the digest of " << name << " is still reading";
        EXPECT_EQ(*digests, "||00000000||"); // MD5, SHA1, CRC32, SHA256
        EXPECT_EQ(QueryFileSize(name), -1);
        EXPECT_FALSE(WriteReportFile(name, "report"));
    }
    EXPECT_FALSE(pipe.ConnectedSoFar()) << "the pipe was opened";
}

TEST_F(WindowsFiles, PathsBeyond260CharactersWork) {
    std::string deep = folder.Path();
    while (deep.size() < 400)
        deep += "\\" + std::string(40, 'd');
    fs::create_directories(LongForm(deep));
    const std::string file = deep + "\\long.bin";
    const std::string bytes = RandomBytes(5000, 3);
    WriteBytes(LongForm(file), bytes);

    EXPECT_EQ(QueryFileSize(file), 5000);
    EXPECT_EQ(QueryFileSize(deep), -2);
    EXPECT_NE(QueryCreationDate(file), ZeroDate);
    for (DigestKind kind : AllDigestKinds)
        EXPECT_EQ(DigestOfFile(kind, file), DigestOfBytes(kind, bytes));
    const std::string report = deep + "\\report.txt";
    EXPECT_TRUE(WriteReportFile(report, "report"));
    EXPECT_EQ(ReadBytes(LongForm(report)), "report");
}

// The folder current for a test's time.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::string& folder) : before_(fs::current_path()) {
        fs::current_path(PathFromUtf8(folder));
    }
    ~CurrentFolder() {
        std::error_code ignored;
        fs::current_path(before_, ignored);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    fs::path before_;
};

// Names that only the long form reaches, removed through it, last made first: with them still
// there, the folder's own removal (std::filesystem's walk) never ends under Wine.
class LongNamed {
  public:
    ~LongNamed() {
        for (auto name = names_.rbegin(); name != names_.rend(); ++name) {
            if (!DeleteFileW(name->c_str()))
                RemoveDirectoryW(name->c_str());
        }
    }
    const fs::path& Add(const std::string& utf8) { return names_.emplace_back(LongForm(utf8)); }

  private:
    std::vector<fs::path> names_;
};

// Windows' own full path makes "data" of "data." and "data ", and "sub" of a folder "sub." on the
// way: in every form a path may take, the name is read as written, or refused.
TEST_F(WindowsFiles, NameEndingInDotOrSpaceIsThatFileInEveryFormOfPath) {
    const std::string base = folder.Path();
    const testfs::SmallFile& abc = testfs::SmallFiles[0];
    const testfs::SmallFile& dot = testfs::SmallFiles[1];
    const testfs::SmallFile& space = testfs::SmallFiles[2];
    // Made through the long form, which takes each name as written.
    LongNamed made;
    fs::create_directory(made.Add(base + "\\sub"));
    fs::create_directory(made.Add(base + "\\sub."));
    for (const auto& [name, file] : {std::pair{"data", &abc},
                                     {"data.", &dot},
                                     {"data ", &space},
                                     {"sub\\f", &abc},
                                     {"sub.\\f", &dot}})
        WriteBytes(made.Add(base + "\\" + name), file->content);
    ASSERT_EQ(ReadBytes(LongForm(base + "\\data")), abc.content) << "data. was made as data";
    ASSERT_EQ(ReadBytes(LongForm(base + "\\sub\\f")), abc.content) << "sub. was made as sub";

    std::string slashed = base;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const std::string drive = base.substr(0, 2);
    const std::string fromRoot = base.substr(2);
    const struct Row {
        std::string path;
        const testfs::SmallFile* file; // none: refused
    } rows[] = {
        {base + "\\data.", &dot},
        {base + "\\data ", &space},
        {base + "\\data", &abc},
        {slashed + "/data.", &dot},
        {base + "\\gone\\..\\.\\\\data.", &dot},
        {fromRoot + "\\data ", &space},
        {drive + "data.", &dot}, // the current folder of that drive
        {"data.", &dot},
        {".\\data ", &space},
        {"sub.\\f", &dot},
        {base + "\\sub.\\f", &dot},
        {"sub\\f", &abc},
        {base + "\\data..", nullptr},
        {base + "\\data. ", nullptr},
        {"sub.\\f.", nullptr},
    };
    const CurrentFolder current(base);
    for (const Row& row : rows) {
        SCOPED_TRACE("[" + row.path + "]");
        if (row.file == nullptr) {
            EXPECT_EQ(QueryFileSize(row.path), -1);
            EXPECT_EQ(DigestOfFile(DigestKind::Md5, row.path), "");
            continue;
        }
        EXPECT_EQ(QueryFileSize(row.path),
                  static_cast<std::int64_t>(std::strlen(row.file->content)));
        EXPECT_NE(QueryCreationDate(row.path), ZeroDate);
        EXPECT_EQ(DigestOfFile(DigestKind::Md5, row.path), row.file->md5);
    }
}

TEST_F(WindowsFiles, NameWithCharactersOutsideCodePage936IsDigestedAndShownWithQuestionMarks) {
    const std::string name = Utf8(u8"\U0001F600\uD55C.bin"); // an emoji and a Hangul syllable
    const std::string path = folder.Path() + "\\" + name;
    WriteBytes(PathFromUtf8(path), "abc");
    EXPECT_EQ(QueryFileSize(path), 3);
    EXPECT_EQ(DigestOfFile(DigestKind::Md5, path), Md5OfAbc);
    const std::string description = FileInfoText(path, QueryFileSize(path), ZeroDate);
    EXPECT_EQ(description.substr(0, description.find('\r')), folder.Path() + "\\??.bin");
}

TEST_F(WindowsFiles, ReportOntoReadOnlyFileLeavesItAsItWas) {
    const std::string path = folder.Write("kept.txt", "kept");
    const std::wstring wide = PathFromUtf8(path).wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteReportFile(path, "report"));
    EXPECT_EQ(ReadBytes(PathFromUtf8(path)), "kept");
    EXPECT_EQ(Listing(PathFromUtf8(folder.Path())), std::set<std::string>{"kept.txt"});
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// CREATE_ALWAYS with normal attributes refuses them; the report reaches them all the same, and
// they stay what they were.
TEST_F(WindowsFiles, HiddenAndSystemFilesGetTheReportAndKeepTheirAttributes) {
    const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
    std::set<std::string> names;
    for (const DWORD attributes : cases) {
        const std::string name = "kept" + std::to_string(attributes) + ".txt";
        names.insert(name);
        const std::string path = folder.Write(name, "old content");
        const std::wstring wide = PathFromUtf8(path).wstring();
        ASSERT_TRUE(SetFileAttributesW(wide.c_str(), attributes));
        EXPECT_TRUE(WriteReportFile(path, "new")) << attributes;
        EXPECT_EQ(ReadBytes(PathFromUtf8(path)), "new") << attributes;
        const DWORD now = GetFileAttributesW(wide.c_str());
        EXPECT_EQ(now & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), attributes) << attributes;
    }
    EXPECT_EQ(Listing(PathFromUtf8(folder.Path())), names);
}

TEST_F(WindowsFiles, EveryHardLinkShowsTheNewReport) {
    const std::string first = folder.Write("first.txt", "old content");
    const std::string second = folder / "second.txt";
    ASSERT_TRUE(CreateHardLinkW(PathFromUtf8(second).wstring().c_str(),
                                PathFromUtf8(first).wstring().c_str(), nullptr));
    EXPECT_TRUE(WriteReportFile(first, "new"));
    EXPECT_EQ(ReadBytes(PathFromUtf8(first)), "new");
    EXPECT_EQ(ReadBytes(PathFromUtf8(second)), "new");
}

TEST_F(WindowsFiles, DriveRootsAndFoldersAreNoFiles) {
    // A letter that names no drive here.
    const DWORD drives = GetLogicalDrives();
    char missing = 'Y';
    while (missing > 'D' && (drives & (1u << (missing - 'A'))))
        --missing;
    const std::string file = folder.Write("f.bin", "12345");
    struct Row {
        std::string path;
        std::int64_t size;
    } rows[] = {
        {"C:", -2},
        {"C:\\", -2},
        {std::string(1, missing) + ":", -1},
        {std::string(1, missing) + ":\\", -1},
        {folder.Path(), -2},
        {folder.Path() + "\\", -2},
        {folder.Path() + "\\\\", -2},
        {file, 5},
        {file + "\\", 5},
        {folder / "none.bin", -1},
        {"", -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(QueryFileSize(row.path), row.size) << row.path;
}

} // namespace
