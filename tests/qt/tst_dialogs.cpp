// The open and save dialogs, the message box and the web address, as the program's actions use
// them; and workers' calls carried out while a dialog is open.

#include "QtTestSupport.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

using namespace qttest;

namespace {

// Runs with the next modal dialog of the UI thread once it is shown.
void WhenModalShown(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        act(QApplication::activeModalWidget());
    });
}

// Types a name into the dialog's name box, as a user does.
void TypeFileName(QFileDialog* dialog, const QString& name) {
    QLineEdit* nameBox = FileNameBox(dialog);
    QVERIFY(nameBox);
    nameBox->setText(name);
}

// The save dialog's filters of the program: description, pattern, description, pattern.
std::vector<std::string_view> SaveFilterPieces() {
    std::vector<std::string_view> pieces;
    std::string_view rest = SaveFilterText;
    for (std::size_t bar; (bar = rest.find('|')) != std::string_view::npos;
         rest.remove_prefix(bar + 1))
        pieces.push_back(rest.substr(0, bar));
    pieces.push_back(rest);
    return pieces;
}

// A worker showing an open dialog; on the way out of a failed test it is answered and joined.
struct OpenDialogWorker {
    std::atomic<bool> done{false};
    std::string answer = "unanswered";
    std::thread thread;

    explicit OpenDialogWorker(std::string title)
        : thread([this, title] {
              answer = ShowOpenDialog(title);
              done = true;
          }) {}
    ~OpenDialogWorker() {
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
    void initTestCase() { PreparePlatform(0, nullptr); }
    void init() {
        QVERIFY(folder.isValid());
        QVERIFY(StartWindow());
    }
    void cleanup() { DestroyMainWindow(); }

    void openDialogFromAWorkerLeavesTheUiRunning_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("expectPath");
        QTest::newRow("existing file") << QStringLiteral("exists.txt") << true << true;
        QTest::newRow("typed new name") << QString::fromUtf8("新文件 1.txt") << true << true;
        QTest::newRow("cancelled") << QStringLiteral("exists.txt") << false << false;
    }
    void openDialogFromAWorkerLeavesTheUiRunning() {
        QFETCH(QString, name);
        QFETCH(bool, accept);
        QFETCH(bool, expectPath);
        std::ofstream(NativePath(folder.filePath(QStringLiteral("exists.txt")))) << "abc";
        const QString path = folder.filePath(name);

        OpenDialogWorker worker{std::string(OpenDialogTitle)};
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = ShownDialog<QFileDialog>()) != nullptr);
        QCOMPARE(dialog->windowTitle(), QStringFromCp936(OpenDialogTitle));
        QCOMPARE(dialog->parentWidget(), MainWindowWidget());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));

        // While it is open the UI thread keeps serving: another worker's change is carried out.
        std::thread other([] { SetControlText(HashField, "BUSY"); });
        QTRY_COMPARE(Control<QLineEdit>(HashField)->text(), QStringLiteral("BUSY"));
        other.join();
        QVERIFY(!worker.done);

        if (accept) {
            TypeFileName(dialog, path);
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
        QTRY_VERIFY(worker.done.load());
        QCOMPARE(worker.answer, expectPath ? NativePath(path) : std::string());
        // The closed dialog does not linger.
        const auto fileDialogLeft = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.begin(), windows.end(), [](QWidget* widget) {
                return qobject_cast<QFileDialog*>(widget) != nullptr;
            });
        };
        QTRY_VERIFY(!fileDialogLeft());
    }

    void openDialogInsistsOnAnExistingFolder() {
        OpenDialogWorker worker("open");
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = ShownDialog<QFileDialog>()) != nullptr);
        TypeFileName(dialog, folder.filePath(QStringLiteral("no such folder/x.txt")));
        bool warned = false;
        WhenModalShown([&](QWidget* box) {
            warned = qobject_cast<QMessageBox*>(box) != nullptr;
            box->close();
        });
        static_cast<QDialog*>(dialog)->accept(); // refused with a warning; the dialog stays
        QVERIFY(warned);
        QVERIFY(dialog->isVisible());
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
        QTest::newRow("existing file, no question") << 0 << true;
    }
    void saveDialogGivesThePathAndTheChosenFilter() {
        QFETCH(int, filter);
        QFETCH(bool, existing);
        const QString path = folder.filePath(QString::fromUtf8("报告"));
        if (existing)
            std::ofstream(NativePath(path)) << "old";
        // The second description without its patterns: the dialog adds them.
        const std::vector<std::string_view> pieces = SaveFilterPieces();
        QCOMPARE(pieces.size(), std::size_t(4));
        const std::string_view allFiles = pieces[2].substr(0, pieces[2].find(" ("));
        const FileFilter filters[] = {{pieces[0], pieces[1]}, {allFiles, pieces[3]}};
        QStringList seenFilters;
        QString seenTitle;
        QString seenSuffix = QStringLiteral("unset");
        WhenModalShown([&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            QVERIFY(dialog);
            seenTitle = dialog->windowTitle();
            seenFilters = dialog->nameFilters();
            QCOMPARE(dialog->selectedNameFilter(), seenFilters.value(0));
            QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            seenSuffix = dialog->defaultSuffix();
            dialog->selectNameFilter(seenFilters.value(filter));
            TypeFileName(dialog, path);
            static_cast<QDialog*>(dialog)->accept();
        });
        const SaveDialogAnswer answer = ShowSaveDialog(SaveDialogTitle, filters);
        QCOMPARE(seenTitle, QStringFromCp936(SaveDialogTitle));
        QCOMPARE(seenFilters,
                 QStringList({QStringFromCp936(pieces[0]), QStringFromCp936(pieces[2])}));
        QCOMPARE(seenSuffix, QString());
        QCOMPARE(answer.path, NativePath(path)); // no suffix added
        QCOMPARE(answer.filterIndex, filter);
    }

    void saveDialogCancelledGivesNothing() {
        const FileFilter filters[] = {{"a (*.txt)", "*.txt"}};
        WhenModalShown([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        const SaveDialogAnswer answer = ShowSaveDialog("save", filters);
        QCOMPARE(answer.path, std::string());
        QCOMPARE(answer.filterIndex, -1);
    }

    void messageBoxHasTitleTextAndOneOkButton() {
        QString title, text, copied, okText;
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
            QTRY_VERIFY(workerDone.load());
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            okText = box->button(QMessageBox::Ok)->text();
            box->button(QMessageBox::Ok)->click();
        });
        ShowMessageBox(CongratulationsTitle, "<b>" + std::string(SameDigestText) + "</b>");
        worker.join();
        const QString markup = "<b>" + QStringFromCp936(SameDigestText) + "</b>";
        QCOMPARE(title, QStringFromCp936(CongratulationsTitle));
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
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        OpenWebAddress("https://velorin-hash.example.com/");
        std::thread worker([] { OpenWebAddress("https://velorin-hash.example.com/w"); });
        QTRY_COMPARE(catcher.opened.size(), 2);
        worker.join();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.opened.value(0),
                 QUrl(QStringLiteral("https://velorin-hash.example.com/")));
        QCOMPARE(catcher.opened.value(1),
                 QUrl(QStringLiteral("https://velorin-hash.example.com/w")));
    }

  private:
    QTemporaryDir folder;
};

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
