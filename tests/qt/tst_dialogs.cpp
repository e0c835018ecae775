// The open and save dialogs, the message box and the web address, as the program's actions use
// them; and workers' calls carried out while a dialog is open.

#include "QtTestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

using namespace qttest;

namespace {

// Runs with the next modal dialog of the UI thread once it is shown. What `act` leaves open (after
// a failed check) is closed, so that the test ends.
void WhenModalShown(std::function<void(QWidget*)> act) {
    // The timer fires only once an event loop turns, so the call that shows the dialog must come
    // right after this one; the dialog's own modal loop then runs it. QTRY_VERIFY keeps spinning
    // events until a modal widget exists.
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        // A QPointer turns null if `act` deletes the dialog, so the visibility check below never
        // touches a destroyed widget.
        const QPointer<QWidget> modal = QApplication::activeModalWidget();
        act(modal);
        // Whatever `act` left showing is closed here, so the blocking call that showed it returns
        // and the test goes on.
        if (modal && modal->isVisible())
            modal->close();
    });
}

// Types a name into the dialog's name box, as a user does.
void TypeFileName(QFileDialog* dialog, const QString& name) {
    // The name box is filled directly, which is what the dialog reads when it is accepted.
    QLineEdit* nameBox = FileNameBox(dialog);
    QVERIFY(nameBox);
    nameBox->setText(name);
}

// The save dialog's filters of the program: description, pattern, description, pattern.
std::vector<std::string_view> SaveFilterPieces() {
    // Splits SaveFilterText at each '|': "A|*.a|B|*.b" gives four pieces; a text without a bar
    // gives one piece, the text itself.
    std::vector<std::string_view> pieces;
    std::string_view rest = SaveFilterText;
    for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos;
         rest.remove_prefix(bar + 1))
        pieces.push_back(rest.substr(0, bar));
    // The piece after the last bar has no bar after it, so the loop leaves it for this line.
    pieces.push_back(rest);
    return pieces;
}

// Pairs pieces into description and pattern. An odd last piece is dropped: five pieces give two
// filters, as four do.
std::vector<FileFilter> SaveFilters() {
    const std::vector<std::string_view> pieces = SaveFilterPieces();
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2)
        filters.push_back({pieces[i], pieces[i + 1]});
    return filters;
}

// Finds the filter box by its object name; nullptr when the dialog has none.
QComboBox* FilterBox(QFileDialog* dialog) {
    return dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

QStringList ShownFilters(QFileDialog* dialog) {
    // An empty list when there is no filter box.
    QStringList shown;
    if (QComboBox* box = FilterBox(dialog))
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
    return shown;
}

// Chooses a filter as a user does, with the arrow keys on the filter box.
void ChooseFilter(QFileDialog* dialog, int index) {
    QComboBox* box = FilterBox(dialog);
    QVERIFY(box);
    // Steps Down or Up one item at a time: from 0 to 1 takes one Down. The count bounds the steps,
    // so an index the box lacks ends the loop, and the comparison below then fails.
    for (int step = 0; step < box->count() && box->currentIndex() != index; ++step)
        QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(box->currentIndex(), index);
}

// The names that the dialog lists in its folder; names it shows greyed out do not count.
QStringList ListedNames(QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    // Without a list view nothing is listed.
    if (view == nullptr)
        return {};
    const QAbstractItemModel* model = view->model();
    QStringList names;
    // Rows under the view's root index are the entries of the folder the dialog shows.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex item = model->index(row, 0, view->rootIndex());
        if (model->flags(item) & Qt::ItemIsEnabled)
            names << item.data().toString();
    }
    // Sorted, so that the view's own order does not matter to comparisons.
    names.sort();
    return names;
}

bool FileDialogLeft() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts any file dialog among the top-level widgets, hidden or not, so a dialog that was only
    // hidden still counts as left.
    return std::any_of(windows.begin(), windows.end(), [](QWidget* widget) {
        return qobject_cast<QFileDialog*>(widget) != nullptr;
    });
}

// A name in a folder that does not exist is refused with the program's warning, and the dialog
// stays open.
void ExpectMissingFolderRefused(QFileDialog* dialog, const QString& path) {
    TypeFileName(dialog, path);
    // Shared, so that the timer's copy of the lambda and this function see the same string.
    auto warning = std::make_shared<QString>();
    WhenModalShown([warning](QWidget* box) {
        if (auto* message = qobject_cast<QMessageBox*>(box))
            *warning = message->text();
        box->close();
    });
    // QFileDialog's accept override is not public; called through QDialog it still reaches that
    // override. The warning shows as a modal inside this call, where the timer above answers it.
    static_cast<QDialog*>(dialog)->accept();
    QCOMPARE(*warning, QStringFromCp936(MissingFolderWarning));
    QVERIFY(dialog->isVisible());
}

// Every entry under a folder, hidden ones too, with a digest of each file's content.
QStringList EntriesUnder(const QString& root) {
    QStringList entries;
    // Hidden and system entries count too, and subfolders are walked.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Entries are relative to the root, so the list does not depend on where the root is.
        QString entry = path.mid(root.size());
        QFile file(path);
        // Only regular files that open get an MD5 of their content; folders and unreadable files
        // are listed by name alone.
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            entry += QLatin1Char(' ') +
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
        entries << entry;
    }
    entries.sort();
    return entries;
}

// A worker showing an open dialog; on the way out of a failed test it is answered and joined.
struct OpenDialogWorker {
    // Set by the worker only after `answer` is written, so `answer` is read only once `done` is
    // seen true.
    std::atomic<bool> done{false};
    std::string answer = "unanswered";
    // Declared last: members are built in declaration order, so `done` and `answer` exist before
    // the thread starts writing them.
    std::thread thread;

    explicit OpenDialogWorker(std::string title)
        : thread([this, title] {
              answer = ShowOpenDialog(title);
              done = true;
          }) {}
    ~OpenDialogWorker() {
        // Rejects any modal dialog until the worker returns, handling events in slices of up to 50
        // ms so the dialog can show and close; only then is the thread joined.
        while (!done) {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        thread.join();
    }
};

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, before any test function.
    void initTestCase() { PreparePlatform(0, nullptr); }
    void init() {
        // The folder is created with the test object and shared by every test function.
        QVERIFY(folder.isValid());
        // Each test gets a new main window, which cleanup destroys.
        QVERIFY(StartWindow());
    }
    void cleanup() { DestroyMainWindow(); }

    void openDialogFromAWorkerLeavesTheUiRunning_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("expectPath");
        QTest::newRow("existing file") << QStringLiteral("exists.txt") << true << true;
        // A name that does not exist yet, with non-ASCII characters.
        QTest::newRow("typed new name") << QString::fromUtf8("新文件 1.txt") << true << true;
        QTest::newRow("cancelled") << QStringLiteral("exists.txt") << false << false;
    }
    void openDialogFromAWorkerLeavesTheUiRunning() {
        QFETCH(QString, name);
        QFETCH(bool, accept);
        QFETCH(bool, expectPath);
        // Makes sure exists.txt exists with three bytes.
        std::ofstream(NativePath(folder.filePath(QStringLiteral("exists.txt")))) << "abc";
        const QString path = folder.filePath(name);

        OpenDialogWorker worker{std::string(OpenDialogTitle)};
        QFileDialog* dialog = nullptr;
        // QTRY_VERIFY spins the event loop, which the dialog the worker asked for needs before it
        // can show.
        QTRY_VERIFY((dialog = ShownDialog<QFileDialog>()) != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringFromCp936(OpenDialogTitle));
        QCOMPARE(dialog->parentWidget(), MainWindowWidget());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        // AnyFile mode lets a name that does not exist yet be accepted.
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));

        // While it is open the UI thread keeps serving: another worker's change is carried out.
        std::thread other([] { SetControlText(HashField, "BUSY"); });
        // The other worker's change shows only if the UI thread keeps handling events while the
        // open dialog waits.
        QTRY_COMPARE(Control<QLineEdit>(HashField)->text(), QStringLiteral("BUSY"));
        other.join();
        // The first worker is still blocked in its dialog.
        QVERIFY(!worker.done);

        if (accept) {
            TypeFileName(dialog, path);
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
        QTRY_VERIFY(worker.done.load());
        // Cancelling gives an empty string.
        QCOMPARE(worker.answer, expectPath ? NativePath(path) : std::string());
        // Waits until the dialog is deleted, not only hidden.
        QTRY_VERIFY(!FileDialogLeft()); // the closed dialog does not linger
    }

    void openDialogInsistsOnAnExistingFolder() {
        OpenDialogWorker worker("open");
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = ShownDialog<QFileDialog>()) != nullptr);
        ExpectMissingFolderRefused(dialog, folder.filePath(QStringLiteral("no such folder/x.txt")));
        // The refusal leaves the worker blocked in the dialog.
        QVERIFY(!worker.done);
        dialog->reject();
        QTRY_VERIFY(worker.done.load());
        QCOMPARE(worker.answer, std::string());
    }

    void saveDialogGivesThePathAndTheChosenFilter_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<bool>("existing");
        QTest::newRow("first filter, new file") << 0 << false;
        QTest::newRow("second filter") << 1 << false;
        // DontConfirmOverwrite is expected, so an existing file brings up no question box.
        QTest::newRow("existing file, no question") << 0 << true;
    }
    void saveDialogGivesThePathAndTheChosenFilter() {
        QFETCH(int, filter);
        QFETCH(bool, existing);
        // A name without a suffix, so that any suffix the dialog added would show in the path.
        const QString path = folder.filePath(QString::fromUtf8("报告"));
        if (existing)
            std::ofstream(NativePath(path)) << "old";
        QStringList seenFilters;
        QString seenTitle;
        // A value the dialog can't give, so that a lambda that never ran fails the comparison.
        QString seenSuffix = QStringLiteral("unset");
        // Captured by reference: ShowSaveDialog blocks on this thread in the dialog's modal loop,
        // so the locals outlive the lambda's run.
        WhenModalShown([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            seenTitle = dialog->windowTitle();
            seenFilters = ShownFilters(dialog);
            QCOMPARE(FilterBox(dialog)->currentIndex(), 0);
            QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            seenSuffix = dialog->defaultSuffix();
            ChooseFilter(dialog, filter);
            TypeFileName(dialog, path);
            static_cast<QDialog*>(dialog)->accept();
        });
        // Returns only after the lambda above has accepted or the dialog has been closed.
        const SaveDialogAnswer answer = ShowSaveDialog(SaveDialogTitle, SaveFilters());
        const std::vector<std::string_view> pieces = SaveFilterPieces();
        QCOMPARE(seenTitle, QStringFromCp936(SaveDialogTitle));
        // Each description as given, patterns and all.
        QCOMPARE(seenFilters,
                 QStringList({QStringFromCp936(pieces[0]), QStringFromCp936(pieces[2])}));
        QCOMPARE(seenSuffix, QString());
        QCOMPARE(answer.path, NativePath(path)); // no suffix added
        QCOMPARE(answer.filterIndex, filter);
    }

    void saveDialogFiltersListEveryFileAndKeepTheTypedName() {
        QTemporaryDir shelf;
        QVERIFY(shelf.isValid());
        for (const char* name : {"old.txt", "README", "data.bin"})
            std::ofstream(NativePath(shelf.filePath(QString::fromLatin1(name)))) << "x";
        const QStringList textFiles = {QStringLiteral("old.txt")};
        // In the sorted order ListedNames gives: capitals come first, so "README" precedes
        // "data.bin".
        const QStringList allFiles = {QStringLiteral("README"), QStringLiteral("data.bin"),
                                      QStringLiteral("old.txt")};
        WhenModalShown([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            dialog->setDirectory(shelf.path());
            // The listing may fill after the folder is set, so it is waited for; filter 0 lists
            // only old.txt.
            QTRY_COMPARE(ListedNames(dialog), textFiles);
            TypeFileName(dialog, QStringLiteral("report.txt"));
            ChooseFilter(dialog, 1);
            // Changing the filter keeps the name typed before.
            QCOMPARE(FileNameBox(dialog)->text(), QStringLiteral("report.txt"));
            QTRY_COMPARE(ListedNames(dialog), allFiles); // also the name without a dot
            TypeFileName(dialog, QStringLiteral("report.log"));
            ChooseFilter(dialog, 0);
            QCOMPARE(FileNameBox(dialog)->text(), QStringLiteral("report.log"));
            QTRY_COMPARE(ListedNames(dialog), textFiles);
            ChooseFilter(dialog, 1);
            QCOMPARE(FileNameBox(dialog)->text(), QStringLiteral("report.log"));
            static_cast<QDialog*>(dialog)->accept();
        });
        // Filter 1 was the last one chosen, so the answer carries index 1 and the name typed last.
        const SaveDialogAnswer answer = ShowSaveDialog(SaveDialogTitle, SaveFilters());
        QCOMPARE(answer.path, NativePath(shelf.filePath(QStringLiteral("report.log"))));
        QCOMPARE(answer.filterIndex, 1);
    }

    void saveDialogInsistsOnAnExistingFolder() {
        WhenModalShown([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            ExpectMissingFolderRefused(dialog,
                                       folder.filePath(QStringLiteral("no such folder/x.txt")));
            // After the refusal the dialog is still open and is cancelled.
            dialog->reject();
        });
        const SaveDialogAnswer answer = ShowSaveDialog(SaveDialogTitle, SaveFilters());
        QCOMPARE(answer.path, std::string());
        // A cancelled save gives an empty path and filter index -1.
        QCOMPARE(answer.filterIndex, -1);
    }

    // Qt's dialogs share a history file among all Qt programs; this program keeps nothing
    // between runs and reads no settings.
    void fileDialogsNeitherTakeUpNorLeaveQtHistory() {
        // Stays alive to the end, so its path is a real folder while the dialogs could read it.
        QTemporaryDir elsewhere; // where another Qt program's dialog was last
        QVERIFY(elsewhere.isValid());
        const std::string url = QUrl::fromLocalFile(elsewhere.path()).toString().toStdString();
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // The settings file is written only inside the private home, never the user's own.
        QVERIFY(config.startsWith(PrivateHome()));
        QVERIFY(QDir().mkpath(config));
        std::ofstream(NativePath(config + QStringLiteral("/QtProject.conf")))
            << "[FileDialog]\nhistory=" << url << "\nlastVisited=" << url << "\nsidebarWidth=90\n";
        // A snapshot of every file and its digest, so any file the dialogs write or change shows
        // at the end.
        const QStringList before = EntriesUnder(PrivateHome());

        QStringList openHistory;
        {
            OpenDialogWorker worker("open");
            QFileDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = ShownDialog<QFileDialog>()) != nullptr);
            openHistory = dialog->history();
            dialog->reject();
        }
        // The open dialog must be gone before the save dialog shows, so that no check finds the
        // old one.
        QTRY_VERIFY(!FileDialogLeft());
        QStringList saveHistory;
        WhenModalShown([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            saveHistory = dialog->history();
            dialog->reject();
        });
        ShowSaveDialog(SaveDialogTitle, SaveFilters());

        // On failure the message lists the history the dialog had.
        QVERIFY2(!openHistory.contains(elsewhere.path()), qPrintable(openHistory.join(' ')));
        QVERIFY2(!saveHistory.contains(elsewhere.path()), qPrintable(saveHistory.join(' ')));
        QCOMPARE(EntriesUnder(PrivateHome()), before);
    }

    void saveDialogCancelledGivesNothing() {
        const FileFilter filters[] = {{"a (*.txt)", "*.txt"}};
        // Rejecting through QDialog gives the cancelled answer.
        WhenModalShown([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        const SaveDialogAnswer answer = ShowSaveDialog("save", filters);
        QCOMPARE(answer.path, std::string());
        QCOMPARE(answer.filterIndex, -1);
    }

    void messageBoxHasTitleTextAndOneOkButton() {
        QString title, text, copied, okText;
        // Starts as Warning, so that the comparison with NoIcon tests what the box set.
        QMessageBox::Icon icon = QMessageBox::Warning;
        qsizetype buttonCount = 0;
        std::atomic<bool> workerDone{false};
        std::thread worker;
        WhenModalShown([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttonCount = box->buttons().size();
            // A worker's change is carried out while the box is open.
            worker = std::thread([&] {
                SetControlText(HashField, "DONE");
                workerDone = true;
            });
            // Spins the box's loop until the worker's text change has been carried out.
            QTRY_VERIFY(workerDone.load());
            // Ctrl+C on a message box puts its title, text and buttons on the clipboard as plain
            // text, which the comparison below rebuilds.
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            okText = box->button(QMessageBox::Ok)->text();
            box->button(QMessageBox::Ok)->click();
        });
        // The text carries markup tags, to show whether the box takes them as formatting.
        ShowMessageBox(CongratulationsTitle, "<b>" + std::string(SameDigestText) + "</b>");
        worker.join();
        const QString markup = "<b>" + QStringFromCp936(SameDigestText) + "</b>";
        QCOMPARE(title, QStringFromCp936(CongratulationsTitle));
        // The tags stay in the text as written.
        QCOMPARE(text, markup); // shown as it is, never as markup
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(buttonCount, qsizetype(1));
        const QString rule = QStringLiteral("---------------------------\n");
        QCOMPARE(copied, rule + title + QLatin1Char('\n') + rule + markup + QLatin1Char('\n') +
                             rule + okText + QLatin1Char('\n') + rule);
        QCOMPARE(Control<QLineEdit>(HashField)->text(), QStringLiteral("DONE"));
    }

    void webAddressGoesToTheDesktop() {
        UrlRecorder catcher;
        // Sends https addresses to the recorder's `open` slot in place of the desktop's browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        OpenWebAddress("https://www.example.org/velorin-hash/");
        std::thread worker([] { OpenWebAddress("https://www.example.org/velorin-hash/w"); });
        // Waits, since the worker's address may reach the recorder only through the event loop.
        QTRY_COMPARE(catcher.opened.size(), 2);
        worker.join();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.opened.value(0),
                 QUrl(QStringLiteral("https://www.example.org/velorin-hash/")));
        QCOMPARE(catcher.opened.value(1),
                 QUrl(QStringLiteral("https://www.example.org/velorin-hash/w")));
    }

  private:
    // Created with the test object and removed when it is destroyed, after all test functions.
    QTemporaryDir folder;
};

// Creates the application object and runs each private slot as a test.
QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
