// Journeys of files through the real window and the real core: drops, the open dialog, clicks
// while a large file is digested, and many drops in quick succession.

#include "QtTestSupport.h"

#include "actions/FileDigestWorker.h"
#include "actions/InputAreaDigest.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace qttest;

namespace {

// Files dropped over a control, as the window system delivers the drag and drop.
bool DropFiles(const QStringList& paths, int over = InputArea) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    return DropOnWindow(WindowPointOf(over), data);
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A fresh folder, removed with whatever names it holds: Qt lists no name that is not UTF-8, so
// QTemporaryDir alone would leave those behind.
struct NativeTemporaryDir {
    QTemporaryDir dir;
    ~NativeTemporaryDir() {
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString(), ignored);
    }
    QString path() const { return dir.path(); }
};

QByteArray Gbk(const char* utf8) {
    return Cp936Bytes(QString::fromUtf8(utf8));
}

// A file whose name is bytes, whatever their encoding.
void WriteNativeFile(const QByteArray& path, const char* content) {
    std::ofstream(path.constData(), std::ios::binary) << content;
}

int ThreadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

QStringList Lines(const QString& text) {
    return text.split(QLatin1Char('\n'));
}

// Every text a field is given, in order (a text equal to the one shown is not a change).
struct WriteLog {
    QStringList hashField;
    QStringList inputArea;
    QList<QPair<int, QString>> both; // in the order they came
    void Watch() {
        QObject::connect(Control<QLineEdit>(HashField), &QLineEdit::textChanged,
                         [this](const QString& text) {
                             hashField << text;
                             both.append({HashField, text});
                         });
        auto* area = Control<QPlainTextEdit>(InputArea);
        QObject::connect(area, &QPlainTextEdit::textChanged, [this, area] {
            inputArea << area->toPlainText();
            both.append({InputArea, area->toPlainText()});
        });
    }
};

} // namespace

class FileJourneys : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        PreparePlatform(0, nullptr);
        QVERIFY(folder.isValid());
    }
    void init() {
        ForgetLastSeenInput();
        QVERIFY(StartWindow());
        DispatchPending();
    }
    void cleanup() { DestroyMainWindow(); }

    void droppedItems_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one file") << QStringList{QString::fromUtf8("中文 名.txt")} << true;
        QTest::newRow("empty file") << QStringList{QStringLiteral("empty")} << true;
        QTest::newRow("two files")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << false;
        QTest::newRow("a folder") << QStringList{QStringLiteral("folder")} << false;
    }
    void droppedItems() {
        QFETCH(QStringList, names);
        QFETCH(bool, accepted);
        QDir(folder.path()).mkpath(QStringLiteral("folder"));
        QStringList paths;
        for (const QString& name : names) {
            paths << folder.filePath(name);
            if (name != QLatin1String("folder"))
                WriteFile(paths.last(), name == QLatin1String("empty") ? QByteArray() : "abc");
        }
        Click(Crc32Option);
        QVERIFY(DropFiles(paths));
        DispatchPending();
        if (!accepted) {
            QTRY_COMPARE(Shown(HashField), QStringFromCp936(SingleFileNotice));
            QCOMPARE(Shown(InputArea), QStringFromCp936(InputHint));
            return;
        }
        const QByteArray bytes = names.first() == QLatin1String("empty") ? "" : "abc";
        QTRY_COMPARE(Shown(HashField), ExpectedDigest(Crc32Option, bytes));
        const QStringList lines = Lines(Shown(InputArea));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], paths.first());
        QCOMPARE(lines[1],
                 QStringFromCp936(std::string(FileSizeLabel) + std::string(FullWidthColon) +
                                  std::to_string(bytes.size()) + std::string(ByteUnit)));
        QVERIFY2(lines[2].startsWith(QStringFromCp936(std::string(CreationDateLabel) +
                                                      std::string(FullWidthColon))),
                 qPrintable(lines[2]));
    }

    void fileTypedIntoTheOpenDialog() {
        const QString path = WriteFile(folder.filePath(QStringLiteral("picked.bin")), "abc");
        Click(PickFileButton);
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = ShownDialog<QFileDialog>()) != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringFromCp936(OpenDialogTitle));
        // The window keeps serving while the dialog is open.
        Click(ClearButton);
        QCOMPARE(Shown(HashField), QString());
        QLineEdit* name = FileNameBox(dialog);
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_COMPARE(Shown(HashField), ExpectedDigest(Md5Option, "abc"));
        QCOMPARE(Lines(Shown(InputArea)).value(0), path);
    }

    // GBK names (as archives made on Chinese Windows leave them) are no UTF-8: such a file is
    // digested like any other, and its name shows with "?" for each byte that is no character.
    void codePage936NameDropped() {
        NativeTemporaryDir here;
        const QByteArray path = QFile::encodeName(here.path()) + '/' + Gbk("中文") + ".bin";
        WriteNativeFile(path, "abc");
        QMimeData data; // as an XDND source gives it: the address list's own bytes
        data.setData(QStringLiteral("text/uri-list"),
                     "file://" + path.toPercentEncoding("/") + "\r\n");
        Click(Sha1Option);
        QVERIFY(DropOnWindow(WindowPointOf(InputArea), data));
        DispatchPending();
        QTRY_COMPARE(Shown(HashField), ExpectedDigest(Sha1Option, "abc"));
        QCOMPARE(Lines(Shown(InputArea))[0], here.path() + QStringLiteral("/????.bin"));
    }

    // Qt's dialog lists no such name; typed in Chinese, a name that exists only as GBK bytes is
    // found, folder parts too. A UTF-8 name that exists comes first.
    void codePage936NameTypedIntoTheOpenDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("created");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("file") << QString::fromUtf8("中文.bin") << Gbk("中文") + ".bin"
                              << QStringLiteral("????.bin");
        QTest::newRow("folder and file")
            << QString::fromUtf8("中文/中文.bin") << Gbk("中文") + '/' + Gbk("中文") + ".bin"
            << QStringLiteral("????"
                              "/????.bin"); // apart: "??/" is a trigraph
        QTest::newRow("UTF-8 name first") << QString::fromUtf8("文件.bin") << QByteArray("文件.bin")
                                          << QString::fromUtf8("文件.bin");
    }
    void codePage936NameTypedIntoTheOpenDialog() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, created);
        QFETCH(QString, shownName);
        NativeTemporaryDir here;
        const QByteArray base = QFile::encodeName(here.path()) + '/';
        if (created.contains('/'))
            QVERIFY(mkdir((base + created.left(created.indexOf('/'))).constData(), 0700) == 0);
        WriteNativeFile(base + created, "abc");
        WriteNativeFile(base + Gbk("文件") + ".bin", "the GBK twin"); // for "UTF-8 name first"
        QStringList warnings; // a folder said to be missing, say
        ModalAnswerer answerer([&warnings](QWidget* modal) {
            if (qobject_cast<QMessageBox*>(modal) != nullptr) {
                warnings << qobject_cast<QMessageBox*>(modal)->text();
                modal->close();
            }
        });
        Click(PickFileButton);
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = ShownDialog<QFileDialog>()) != nullptr);
        FileNameBox(dialog)->setText(here.path() + '/' + typed);
        QTest::keyClick(FileNameBox(dialog), Qt::Key_Return);
        QTRY_COMPARE(Shown(HashField), ExpectedDigest(Md5Option, "abc"));
        QCOMPARE(Lines(Shown(InputArea))[0], here.path() + '/' + shownName);
        QCOMPARE(warnings, QStringList());
    }

    // While a 2 GiB file is digested, clicks are handled at once: each opens the home page (the
    // busy notice still showing) or clears the fields within a bound generous for a loaded
    // machine. The clear supersedes the digest: its worker ends and shows nothing more.
    void clicksDuringALargeDigest() {
        const QString path = folder.filePath(QStringLiteral("large.bin"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(2) << 30)); // sparse: no disk space, all zeros
        }
        UrlRecorder urls;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        const auto unset =
            qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        const int threadsBefore = ThreadCount();
        QVERIFY(DropFiles({path}));
        DispatchPending();
        QTRY_COMPARE(Shown(HashField), QStringFromCp936(BusyNotice));

        constexpr qint64 BoundMs = 250;
        // button | what HashField shows after the click: MD5 of 2 GiB takes seconds, so the
        // digest is still under way throughout.
        const std::pair<int, QString> clicks[] = {
            {HomePageButton, QStringFromCp936(BusyNotice)},
            {HomePageButton, QStringFromCp936(BusyNotice)},
            {HomePageButton, QStringFromCp936(BusyNotice)},
            {ClearButton, QString()},
            {HomePageButton, QString()},
        };
        qsizetype opened = 0;
        for (const auto& [button, shown] : clicks) {
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(ControlWidget(button), Qt::LeftButton);
            DispatchPending();
            const qint64 took = timer.elapsed();
            QVERIFY2(took <= BoundMs, qPrintable(QStringLiteral("a click took %1 ms").arg(took)));
            opened += button == HomePageButton ? 1 : 0;
            QCOMPARE(urls.opened.size(), opened);
            QCOMPARE(Shown(HashField), shown);
        }
        QCOMPARE(Shown(InputArea), QString());

        // The superseded worker stops reading and ends long before the seconds the whole file
        // takes; the fields stay as the clear left them.
        QTRY_VERIFY_WITH_TIMEOUT(ThreadCount() <= threadsBefore, 60000);
        QCoreApplication::processEvents();
        QCOMPARE(Shown(HashField), QString());
        QCOMPARE(Shown(InputArea), QString());
    }

    void twentyDropsInQuickSuccession() {
        WriteLog log;
        log.Watch();
        QStringList paths;
        QHash<QString, QString> digestOf;
        for (int i = 0; i < 20; ++i) {
            // Sizes that differ a lot, so that the workers overtake each other.
            const QByteArray bytes(((i * 7) % 20) * 256 * 1024 + i, static_cast<char>('a' + i));
            paths << WriteFile(folder.filePath(QStringLiteral("drop%1.bin").arg(i)), bytes);
            digestOf.insert(paths.last(), ExpectedDigest(Md5Option, bytes));
        }
        const int threadsBefore = ThreadCount();
        QElapsedTimer timer;
        timer.start();
        for (const QString& path : paths) {
            QVERIFY(DropFiles({path}, paths.indexOf(path) % 2 ? InputArea : HashField));
            DispatchPending();
        }
        // Every worker ends.
        QTRY_VERIFY_WITH_TIMEOUT(ThreadCount() <= threadsBefore, 60000);
        QCoreApplication::processEvents();
        qInfo("twenty drops: all workers ended %lld ms after the first drop",
              static_cast<long long>(timer.elapsed()));

        // Every digest shown belonged to the file described at that moment, and the last drop
        // wins: its file and its digest stay.
        QString described;
        for (const auto& [control, text] : log.both) {
            if (control == InputArea) {
                described = Lines(text)[0];
            } else if (text != QStringFromCp936(BusyNotice) && !text.isEmpty()) {
                QCOMPARE(text, digestOf.value(described));
            }
        }
        QCOMPARE(Lines(Shown(InputArea))[0], paths.last());
        QCOMPARE(Shown(HashField), digestOf.value(paths.last()));
    }

  private:
    QTemporaryDir folder;
};

QTEST_MAIN(FileJourneys)
#include "tst_journeys_files.moc"
