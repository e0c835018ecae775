/*
 * Shows the program's open, save and message dialogs with Qt's own file dialog, converting titles
 * and texts with QStringFromCp936 and returning chosen paths as file-name bytes. The open dialog
 * can be asked for from any thread: on the UI thread it runs exec() directly; from elsewhere it is
 * posted to the UI thread as a window-modal dialog while the caller blocks on a future that an
 * OpenDialogAnswer fulfils once. The save dialog and the message box run their exec() through
 * RunOnUiThread.
 */
#include "seam/WindowSystem.h"

#include "ground/Texts.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/UiThread.h"
#include "platform/qt/WindowWidgets.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QShortcut>

#include <future>
#include <memory>

namespace {

// Qt's own dialog, the same on every desktop (and drivable by the end-to-end tests).
void SetCommonDialogOptions(QFileDialog* dialog) {
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // AnyFile accepts a typed name that does not exist yet, and the empty default suffix appends
    // no extension to it.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QString());
}

// One file that need not exist, in a folder that must.
class OpenFileDialog : public QFileDialog {
  public:
    OpenFileDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title) {
        SetCommonDialogOptions(this);
        setAcceptMode(QFileDialog::AcceptOpen);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo chosen(files.first());
            // A typed name whose folder is missing is refused with a warning, and returning
            // without the base accept() keeps the dialog open; a directory is not checked here.
            if (!chosen.isDir() && !chosen.dir().exists()) {
                QMessageBox::warning(this, windowTitle(), QStringFromCp936(MissingFolderWarning));
                return;
            }
        }
        QFileDialog::accept();
    }
};

std::string NativePath(const QString& path) {
    // QFile::encodeName gives the bytes the file system expects for the name, not UTF-16 text.
    return QFile::encodeName(path).toStdString();
}

// The worker's side of an open dialog: always answered, with "" when the dialog goes away
// without a file.
class OpenDialogAnswer {
  public:
    // Dropping the last reference without a Give still answers with an empty path, so a thread
    // blocked in future.get() is always released.
    ~OpenDialogAnswer() { Give({}); }
    std::future<std::string> Future() { return answer_.get_future(); }
    void Give(std::string path) {
        // set_value may run only once on a promise, so any Give after the first is ignored.
        if (!given_) {
            given_ = true;
            answer_.set_value(std::move(path));
        }
    }

  private:
    std::promise<std::string> answer_;
    bool given_ = false;
};

void ShowOpenDialogOnUiThread(const QString& title,
                              const std::shared_ptr<OpenDialogAnswer>& answer) {
    auto* dialog = new OpenFileDialog(MainWindowWidget(), title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The lambda holds a copy of answer; when the dialog deletes itself on close, that copy goes,
    // and the destructor answers if finished never did.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList files = dialog->selectedFiles();
        answer->Give(result == QDialog::Accepted && !files.isEmpty() ? NativePath(files.first())
                                                                     : std::string());
    });
    dialog->open();
}

} // namespace

std::string ShowOpenDialog(std::string_view title) {
    auto answer = std::make_shared<OpenDialogAnswer>();
    std::future<std::string> future = answer->Future();
    const QString qtTitle = QStringFromCp936(title);
    // Blocking on the future here would stall the very loop that must run the dialog, so exec()
    // runs inline and the future goes unread.
    if (OnUiThread()) {
        OpenFileDialog dialog(MainWindowWidget(), qtTitle);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return NativePath(dialog.selectedFiles().first());
    }
    // Without an application no dialog can appear; the caller gets an empty path.
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return {};
    // The UI thread only opens the dialog and goes on with its events; this thread waits.
    PostToUiThread([qtTitle, answer] { ShowOpenDialogOnUiThread(qtTitle, answer); });
    // Once this thread's reference is gone, only the posted work and the dialog keep the answer
    // alive.
    answer.reset();
    return future.get();
}

SaveDialogAnswer ShowSaveDialog(std::string_view title, std::span<const FileFilter> filters) {
    return RunOnUiThread([title, filters] {
        QFileDialog dialog(MainWindowWidget(), QStringFromCp936(title));
        SetCommonDialogOptions(&dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        QStringList nameFilters;
        for (const FileFilter& filter : filters) {
            // A filter with description "Text files" and pattern "*.txt" becomes "Text files
            // (*.txt)".
            QString entry = QStringFromCp936(filter.description);
            // Qt reads the patterns from the parentheses; add them when the text has none.
            if (!entry.contains(QLatin1Char('(')))
                entry += QStringLiteral(" (%1)").arg(QStringFromCp936(filter.pattern));
            nameFilters << entry;
        }
        if (!nameFilters.isEmpty()) {
            dialog.setNameFilters(nameFilters);
            dialog.selectNameFilter(nameFilters.first());
        }
        SaveDialogAnswer answer;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return answer;
        answer.path = NativePath(dialog.selectedFiles().first());
        // nameFilters holds one entry per filter in order, so the index of the chosen entry is the
        // index into filters: the second filter gives 1. With no filters it stays -1.
        answer.filterIndex = static_cast<int>(nameFilters.indexOf(dialog.selectedNameFilter()));
        if (answer.filterIndex < 0 && !nameFilters.isEmpty())
            answer.filterIndex = 0;
        return answer;
    });
}

void ShowMessageBox(std::string_view title, std::string_view text) {
    RunOnUiThread([title, text] {
        QMessageBox box(MainWindowWidget());
        box.setWindowTitle(QStringFromCp936(title));
        box.setTextFormat(Qt::PlainText);
        box.setText(QStringFromCp936(text));
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        // Ctrl+C copies the whole box as text, as desktop message boxes commonly allow.
        auto* copy = new QShortcut(QKeySequence::Copy, &box);
        QObject::connect(copy, &QShortcut::activated, &box, [&box] {
            const QString rule = QStringLiteral("---------------------------\n");
            // The copy is the title, the text and the Ok button's label, each between dashed rule
            // lines.
            QGuiApplication::clipboard()->setText(rule + box.windowTitle() + QLatin1Char('\n') +
                                                  rule + box.text() + QLatin1Char('\n') + rule +
                                                  box.button(QMessageBox::Ok)->text() +
                                                  QLatin1Char('\n') + rule);
        });
        box.exec();
    });
}
