/*
 * Drives SaveReport against the simulated window system and real files in a fresh temporary
 * folder. Each test fills InputArea and HashField, scripts the save dialog's answer and runs
 * SaveReport. It then inspects the files written, along with the dialogs, message boxes and field
 * writes sim recorded. The fixture resets sim and creates the folder before each test, and
 * TearDown gives folders back their owner rights so the whole tree can be removed. AsOrdinaryUser
 * lets the permission cases hold when the tests run as root.
 */
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "seam/WindowSystem.h"
#include "platform/sim/Sim.h"
#include "actions/SaveReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string StringCaption = "\xD7\xD6\xB7\xFB\xB4\xAE\xA3\xBA";       // 字符串：
const std::string FileCaption = "\xCE\xC4\xBC\xFE\xC3\xFB\xB3\xC6\xA3\xBA"; // 文件名称：
const std::string Md5Caption = "\xB9\xFE\xCF\xA3\xD6\xB5(MD5)\xA3\xBA";     // 哈希值(MD5)：
const std::string Sha1Caption = "\xB9\xFE\xCF\xA3\xD6\xB5(SHA1)\xA3\xBA";   // 哈希值(SHA1)：
const std::string AbcMd5 = "900150983CD24FB0D6963F7D28E17F72";
const std::string AbcSha1 = "A9993E364706816ABA3E25717850C26C9CD0D89D";
const std::string AbcReport = StringCaption + "abc\r\n" + Md5Caption + AbcMd5;

// Gives nullopt when the file cannot be opened, so a file that does not exist never equals an
// expected string, not even an empty one.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, before the caller
    // reads the file back.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names directly inside folder.
std::set<std::string> Listing(const fs::path& folder) {
    // A set makes the listing independent of directory order.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// File access as an ordinary user for the calling thread, so that permission bits hold for a
// test run by root too. Active tells whether the switch took.
class AsOrdinaryUser {
  public:
    // A process that is not root is already bound by permission bits. For root, the group is
    // switched before the user, and active is true only when the file user really changed.
    AsOrdinaryUser() {
        if (geteuid() != 0) {
            active_ = true;
            return;
        }
        setfsgid(Nobody);
        setfsuid(Nobody);
        // setfsuid returns the previous file user id rather than an error, so the repeated call
        // reports whether the first one took.
        active_ = setfsuid(Nobody) == static_cast<int>(Nobody);
    }
    // Gives root its file access back so TearDown can remove what the test made.
    ~AsOrdinaryUser() {
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    bool active() const { return active_; }

  private:
    static constexpr uid_t Nobody = 65534;
    bool active_ = false;
};

class ReportSave : public ::testing::Test {
  protected:
    // mkdtemp fills in XXXXXX in place, hence the writable data() buffer. The folder is then made
    // searchable but not listable for others.
    void SetUp() override {
        sim::Reset();
        std::string pattern = (fs::temp_directory_path() / "velorin-report-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // Lets an ordinary user reach the files beneath.
        fs::permissions(folder_,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    // Error codes keep TearDown from throwing. Owner rights are restored on every folder first, so
    // read-only ones such as closed can be emptied.
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    // Writes both fields as the program would, and sim records these as text writes.
    void Show(const std::string& input, const std::string& hash) {
        SetControlText(InputArea, input);
        SetControlText(HashField, hash);
    }

    fs::path folder_;
};

// After sim::Reset, HashField still shows DropHint, so SaveReport stops before any dialog and the
// scripted answer stays unused.
TEST_F(ReportSave, NoDialogWhileHashFieldShowsDropHint) {
    SetControlText(InputArea, "abc");
    sim::ScriptSaveDialog({(folder_ / "report").string(), 0});
    SaveReport();
    EXPECT_TRUE(sim::SaveDialogs().empty());
    EXPECT_TRUE(Listing(folder_).empty());
}

// The title and both filter pairs are compared byte for byte, and a cancelled dialog must leave no
// file and no message box.
TEST_F(ReportSave, DialogHasTitleAndBothFilters) {
    Show("abc", AbcMd5);
    SaveReport(); // unscripted: cancelled
    const auto dialogs = sim::SaveDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    // 请选择要保存到的文件
    EXPECT_EQ(dialogs[0].title,
              "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xAA\xB1\xA3\xB4\xE6\xB5\xBD\xB5\xC4\xCE\xC4\xBC\xFE");
    const std::vector<std::pair<std::string, std::string>> filters = {
        {"txt\xCE\xC4\xB1\xBE (*.txt)", "*.txt"},           // txt文本 (*.txt)
        {"\xCB\xF9\xD3\xD0\xCE\xC4\xBC\xFE (*.*)", "*.*"}}; // 所有文件 (*.*)
    EXPECT_EQ(dialogs[0].filters, filters);
    EXPECT_TRUE(Listing(folder_).empty());
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

// Filter 0 adds .txt to whatever name was typed, whatever its suffix or letter case, while filter
// 1 writes the name as typed.
TEST_F(ReportSave, TextFilterAlwaysAppendsItsSuffix) {
    struct Case {
        std::string typed;
        int filterIndex;
        std::string written;
    };
    // NAME_MAX - 4 leaves room for .txt, so the suffixed name is exactly NAME_MAX bytes and must
    // still be accepted.
    const std::string longest(NAME_MAX - 4, 'n');
    const Case cases[] = {
        {"report", 0, "report.txt"},
        {"report.txt", 0, "report.txt.txt"},
        {"report.TXT", 0, "report.TXT.txt"},
        {"report", 1, "report"},
        {"report.txt", 1, "report.txt"},
        {"report.log", 1, "report.log"},
        {longest, 0, longest + ".txt"},
        {"\xB1\xA8\xB8\xE6", 0, "\xB1\xA8\xB8\xE6.txt"}, // native bytes pass through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " / " + std::to_string(c.filterIndex));
        // Each case gets its own folder from its filter and first 20 characters, so every listing
        // holds that case's file alone. For example, report under filters 0 and 1 lands in
        // 0/report and 1/report.
        const fs::path sub = folder_ / std::to_string(c.filterIndex) / c.typed.substr(0, 20);
        fs::create_directories(sub);
        Show("abc", AbcMd5);
        sim::ScriptSaveDialog({(sub / c.typed).string(), c.filterIndex});
        SaveReport();
        EXPECT_EQ(Listing(sub), std::set<std::string>{c.written});
        EXPECT_EQ(ReadFile(sub / c.written), AbcReport);
    }
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

// The file is made with mode 0666 less the umask: 022 gives 0644, 077 gives 0600 and 0 gives 0666.
// The guard saves the test run's umask and restores it on exit.
TEST_F(ReportSave, NewFileTakesItsModeFromTheUmask) {
    Show("abc", AbcMd5);
    struct UmaskGuard {
        mode_t saved = umask(0);
        ~UmaskGuard() { umask(saved); }
    } guard;
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        umask(mask);
        // to_string prints the mask in decimal, giving the names m18, m63 and m0.
        const fs::path target = folder_ / ("m" + std::to_string(mask));
        sim::ScriptSaveDialog({target.string(), 1});
        SaveReport();
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
}

TEST_F(ReportSave, PathLongerThanTheOldBufferIsWritten) {
    fs::path deep = folder_;
    // Adds 40-byte folders until the path reaches at least 300 bytes.
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    Show("", "");
    sim::ScriptSaveDialog({(deep / "r").string(), 0});
    SaveReport();
    // Empty fields still produce a report: StringCaption and CRLF, with no digest caption.
    EXPECT_EQ(ReadFile(deep / "r.txt"), StringCaption + "\r\n");
}

TEST_F(ReportSave, PickedOldTxtUnderTextFilterLeavesItAlone) {
    WriteFile(folder_ / "old.txt", "old content");
    Show("abc", AbcMd5);
    sim::ScriptSaveDialog({(folder_ / "old.txt").string(), 0});
    SaveReport();
    EXPECT_EQ(ReadFile(folder_ / "old.txt"), "old content");
    // The picked name gets .txt again, so the old file is untouched and a new one appears beside
    // it.
    EXPECT_EQ(ReadFile(folder_ / "old.txt.txt"), AbcReport);
}

TEST_F(ReportSave, ExistingFileIsReplacedWithoutQuestion) {
    WriteFile(folder_ / "old.dat", std::string(5000, 'x'));
    Show("abc", AbcMd5);
    sim::ScriptSaveDialog({(folder_ / "old.dat").string(), 1});
    SaveReport();
    // Whole-file equality fails on any leftover x, so the 5000-byte file must be truncated and not
    // just overwritten at its start.
    EXPECT_EQ(ReadFile(folder_ / "old.dat"), AbcReport);
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST_F(ReportSave, CancelWritesNothingAfterAnEarlierSave) {
    Show("abc", AbcMd5);
    sim::ScriptSaveDialog({(folder_ / "first").string(), 0});
    SaveReport();
    ASSERT_EQ(ReadFile(folder_ / "first.txt"), AbcReport);

    Show("other", AbcSha1);
    // An empty path with index -1 is the cancel answer. It is still recorded as a dialog but
    // writes nothing.
    sim::ScriptSaveDialog({"", -1});
    SaveReport();
    EXPECT_EQ(sim::SaveDialogs().size(), 2u);
    EXPECT_EQ(Listing(folder_), std::set<std::string>{"first.txt"});
    EXPECT_EQ(ReadFile(folder_ / "first.txt"), AbcReport);
}

TEST_F(ReportSave, TextsAreReadAgainAfterTheDialog) {
    // A file digest finishes while the dialog is open.
    const std::string fileInfo = "/tmp/a.bin\r\n\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1\xA3\xBA"
                                 "3\xD7\xD6\xBD\xDA\r\n" +
                                 std::string(CreationDateLabel) + "\xA3\xBA";
    Show("abc", AbcMd5);
    const fs::path target = folder_ / "late";
    // The script runs while the dialog is open and changes both fields. The saved file must hold
    // these later texts, so SaveReport reads the fields only after the dialog returns. The label
    // inside fileInfo makes FileCaption the source caption.
    sim::ScriptSaveDialog([&] {
        Show(fileInfo, AbcSha1);
        return SaveDialogAnswer{target.string(), 1};
    });
    SaveReport();
    EXPECT_EQ(ReadFile(target), FileCaption + fileInfo + "\r\n" + Sha1Caption + AbcSha1);
}

TEST_F(ReportSave, TargetsThatCannotBeWrittenChangeNothing) {
    fs::create_directory(folder_ / "folder");
    fs::create_directory(folder_ / "dir.txt");
    struct Case {
        const char* what;
        std::string path;
        int filterIndex;
    };
    // The rows are a directory, a name whose .txt form is a directory, a parent folder that does
    // not exist, and NAME_MAX - 3 bytes that .txt pushes one byte over NAME_MAX.
    const Case cases[] = {
        {"a directory", (folder_ / "folder").string(), 1},
        {"a directory once suffixed", (folder_ / "dir").string(), 0},
        {"under a missing folder", (folder_ / "missing" / "r").string(), 1},
        {"too long once suffixed", (folder_ / std::string(NAME_MAX - 3, 'n')).string(), 0},
    };
    Show("abc", AbcMd5);
    const auto before = Listing(folder_);
    // An unchanged write count shows SaveReport put nothing into any field while failing, and
    // HashField must keep its digest.
    const auto writes = sim::TextWrites().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::ScriptSaveDialog({c.path, c.filterIndex});
        SaveReport();
        EXPECT_EQ(Listing(folder_), before);
        EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
        EXPECT_TRUE(fs::is_empty(folder_ / "dir.txt"));
    }
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_EQ(sim::TextWrites().size(), writes);
    EXPECT_EQ(GetControlText(HashField), AbcMd5);
}

// Opening /dev/full succeeds and only the writes fail, so this case reaches the write step that
// the other failing targets never get to.
TEST_F(ReportSave, FailingWriteEndsTheSaveQuietly) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Show("abc", AbcMd5);
    sim::ScriptSaveDialog({"/dev/full", 1}); // every write fails with ENOSPC
    SaveReport();
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_EQ(GetControlText(HashField), AbcMd5);
}

// Opening a FIFO for writing blocks until a reader appears unless O_NONBLOCK is given, in which
// case it fails at once with ENXIO. SaveReport therefore runs on its own thread and is given 5
// seconds.
TEST_F(ReportSave, FifoWithoutReaderIsRefusedAtOnce) {
    const fs::path fifo = folder_ / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Show("abc", AbcMd5);
    sim::ScriptSaveDialog({fifo.string(), 1});
    auto save = std::async(std::launch::async, SaveReport);
    if (save.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked open go so the test can end, then fail.
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        save.wait();
        close(reader);
        FAIL() << "the save waited for a reader";
    }
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

// Two answers are queued and used in order: the read-only file under filter 1, then r inside the
// 0555 folder under filter 0. Both saves run as an ordinary user so that root's rights do not
// bypass the permission bits.
TEST_F(ReportSave, ReadOnlyFileAndFolderAreLeftAsTheyWere) {
    const fs::path readOnly = folder_ / "kept.txt";
    WriteFile(readOnly, "kept");
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path closed = folder_ / "closed";
    fs::create_directory(closed);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);

    Show("abc", AbcMd5);
    sim::ScriptSaveDialog({readOnly.string(), 1});
    sim::ScriptSaveDialog({(closed / "r").string(), 0});
    {
        AsOrdinaryUser user;
        if (!user.active())
            GTEST_SKIP() << "cannot drop file access rights here";
        SaveReport();
        SaveReport();
    }
    EXPECT_EQ(ReadFile(readOnly), "kept");
    EXPECT_TRUE(fs::is_empty(closed));
    EXPECT_EQ(sim::SaveDialogs().size(), 2u);
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

} // namespace
