// Journeys of files through the real window and the real core: drops, the open dialog, a click
// while a large file is digested, and many drops in quick succession.

#include "QtTestSupport.h"

#include "actions/FileDigestWorker.h"
#include "actions/InputAreaDigest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <fstream>
#include <set>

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
    void Watch() {
        QObject::connect(Control<QLineEdit>(HashField), &QLineEdit::textChanged,
                         [this](const QString& text) { hashField << text; });
        auto* area = Control<QPlainTextEdit>(InputArea);
        QObject::connect(area, &QPlainTextEdit::textChanged,
                         [this, area] { inputArea << area->toPlainText(); });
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

    // While a 2 GiB file is digested, a click on ClearButton is handled at once; the time from
    // the click to the end of its action is printed. The worker's digest comes later and stays.
    void clearDuringALargeDigest() {
        const QString path = folder.filePath(QStringLiteral("large.bin"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(2) << 30)); // sparse: no disk space, all zeros
        }
        StartFileDigestWorker(NativePath(path), true);
        QTRY_COMPARE(Shown(HashField), QStringFromCp936(BusyNotice));

        // MD5 of 2 GiB takes seconds; a few clicks fit well inside.
        QList<double> latencies;
        while (latencies.size() < 5 && Shown(HashField).size() != 32) {
            QElapsedTimer timer;
            timer.start();
            QTest::mouseClick(ControlWidget(ClearButton), Qt::LeftButton);
            DispatchPending();
            latencies << timer.nsecsElapsed() / 1e6;
            QCOMPARE(Shown(InputArea), QString());
            QTest::qWait(100);
        }
        std::sort(latencies.begin(), latencies.end());
        qInfo("ClearButton during a 2 GiB digest: %lld clicks, slowest %.2f ms, fastest %.2f ms",
              static_cast<long long>(latencies.size()), latencies.last(), latencies.first());

        // The running worker ends by showing the digest of the whole file (MD5 of 2^31 zero
        // bytes, by Python's hashlib).
        QTRY_COMPARE_WITH_TIMEOUT(Shown(HashField),
                                  QStringLiteral("A981130CF2B7E09F4686DC273CF7187E"), 120000);
    }

    void twentyDropsInQuickSuccession() {
        WriteLog log;
        log.Watch();
        QStringList paths;
        QSet<QString> digests;
        for (int i = 0; i < 20; ++i) {
            // Sizes that differ a lot, so that the workers overtake each other.
            const QByteArray bytes(((i * 7) % 20) * 256 * 1024 + i, static_cast<char>('a' + i));
            paths << WriteFile(folder.filePath(QStringLiteral("drop%1.bin").arg(i)), bytes);
            digests << ExpectedDigest(Md5Option, bytes);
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

        // Every worker wrote its description and its digest, and the fields show what was
        // written last.
        for (const QString& path : paths)
            QVERIFY2(std::any_of(log.inputArea.begin(), log.inputArea.end(),
                                 [&](const QString& text) { return Lines(text)[0] == path; }),
                     qPrintable(path));
        const QSet<QString> digestsShown(log.hashField.begin(), log.hashField.end());
        QVERIFY(digestsShown.contains(digests));
        QCOMPARE(Shown(HashField), log.hashField.last());
        QVERIFY(digests.contains(Shown(HashField)));
        QCOMPARE(Shown(InputArea), log.inputArea.last());
        QVERIFY(paths.contains(Lines(Shown(InputArea))[0]));
    }

  private:
    QTemporaryDir folder;
};

QTEST_MAIN(FileJourneys)
#include "tst_journeys_files.moc"
