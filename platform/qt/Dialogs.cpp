#include "seam/WindowSystem.h"

#include "ground/Texts.h"
#include "platform/qt/DialogPaths.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/UiThread.h"
#include "platform/qt/WindowWidgets.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>

namespace {

// Qt's file dialog reads its history and last folder from a settings file that every Qt program
// shares, and writes them back when it goes. The program reads no settings and keeps nothing
// between runs: Qt's settings go under a path that can never be a folder.
void KeepNoDialogHistory() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString nowhere = QStringLiteral("/dev/null");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, nowhere);
    });
}

// Qt's own dialog, the same on every desktop (and drivable by the end-to-end tests).
void SetCommonDialogOptions(QFileDialog* dialog) {
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QString());
}

// One file that need not exist, in a folder that must.
class FileDialog : public QFileDialog {
  public:
    FileDialog(QWidget* parent, const QString& title, AcceptMode mode)
        : QFileDialog(parent, title) {
        SetCommonDialogOptions(this);
        setAcceptMode(mode);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo chosen(files.first());
            if (!chosen.isDir() && !NativeFolderExists(NativePathOfChoice(chosen.absolutePath()))) {
                QMessageBox::warning(this, windowTitle(), QStringFromCp936(MissingFolderWarning));
                return;
            }
        }
        QFileDialog::accept();
    }
};

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The worker's side of an open dialog: always answered, with "" when the dialog goes away
// without a file.
class OpenDialogAnswer {
  public:
    ~OpenDialogAnswer() { Give({}); }
    std::future<std::string> Future() { return answer_.get_future(); }
    void Give(std::string path) {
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
    auto* dialog = new FileDialog(MainWindowWidget(), title, QFileDialog::AcceptOpen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList files = dialog->selectedFiles();
        answer->Give(result == QDialog::Accepted && !files.isEmpty()
                         ? NativePathOfChoice(files.first())
                         : std::string());
    });
    dialog->open();
}

// Windows lists every name under "*.*", also one without a dot; Qt's "*.*" wants a dot.
QString QtPatterns(std::string_view pattern) {
    QStringList patterns = QStringFromCp936(pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& one : patterns)
        if (one == QLatin1String("*.*"))
            one = QStringLiteral("*");
    return patterns.join(QLatin1Char(' '));
}

// The filter box of Qt's own dialog (its name there since Qt 4): Qt names the chosen filter only
// by its shown text, and a choice in the box rewrites the typed name.
QComboBox* FilterBox(QFileDialog* dialog) {
    return dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

// Each filter shows its description as given; Qt takes the patterns from parentheses of their
// own, which it keeps out of sight. The first filter is chosen.
void UseFilters(QFileDialog* dialog, std::span<const FileFilter> filters) {
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    QStringList nameFilters;
    for (const FileFilter& filter : filters)
        nameFilters << QStringLiteral("%1 (%2)").arg(QStringFromCp936(filter.description),
                                                     QtPatterns(filter.pattern));
    if (nameFilters.isEmpty())
        return;
    dialog->setNameFilters(nameFilters);
    dialog->selectNameFilter(nameFilters.first());
    // Qt gives a typed name the extension of a newly chosen filter; the name stays as typed.
    QComboBox* box = FilterBox(dialog);
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (box == nullptr || nameBox == nullptr)
        return;
    QObject::disconnect(box, &QComboBox::activated, dialog, nullptr);
    QObject::connect(box, &QComboBox::activated, dialog, [dialog, nameBox, nameFilters](int index) {
        const QString typed = nameBox->text();
        dialog->selectNameFilter(nameFilters.value(index));
        if (nameBox->text() != typed)
            nameBox->setText(typed);
    });
}

int ChosenFilter(QFileDialog* dialog) {
    QComboBox* box = FilterBox(dialog);
    return box != nullptr ? std::max(0, box->currentIndex()) : 0;
}

} // namespace

std::string ShowOpenDialog(std::string_view title) {
    KeepNoDialogHistory();
    auto answer = std::make_shared<OpenDialogAnswer>();
    std::future<std::string> future = answer->Future();
    const QString qtTitle = QStringFromCp936(title);
    if (OnUiThread()) {
        FileDialog dialog(MainWindowWidget(), qtTitle, QFileDialog::AcceptOpen);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return NativePathOfChoice(dialog.selectedFiles().first());
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return {};
    // The UI thread only opens the dialog and goes on with its events; this thread waits.
    PostToUiThread([qtTitle, answer] { ShowOpenDialogOnUiThread(qtTitle, answer); });
    answer.reset();
    return future.get();
}

SaveDialogAnswer ShowSaveDialog(std::string_view title, std::span<const FileFilter> filters) {
    KeepNoDialogHistory();
    return RunOnUiThread([title, filters] {
        FileDialog dialog(MainWindowWidget(), QStringFromCp936(title), QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        UseFilters(&dialog, filters);
        SaveDialogAnswer answer;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return answer;
        answer.path = NativePath(dialog.selectedFiles().first());
        answer.filterIndex = ChosenFilter(&dialog);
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
            QGuiApplication::clipboard()->setText(rule + box.windowTitle() + QLatin1Char('\n') +
                                                  rule + box.text() + QLatin1Char('\n') + rule +
                                                  box.button(QMessageBox::Ok)->text() +
                                                  QLatin1Char('\n') + rule);
        });
        box.exec();
    });
}
