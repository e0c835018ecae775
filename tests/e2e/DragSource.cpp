// A small window that drags the files named on its command line when pressed, as a file manager
// does (or a text, as an editor does), for the end-to-end tests. Prints the drop action that the
// target chose, then ends.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
  public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("e2e drag source"));
        setFixedSize(120, 80);
        move(20, 20);
        // E2E_DRAG_WITHOUT_FOCUS: pressed, it leaves the focus where it is, as a panel or a dock.
        if (qEnvironmentVariableIsSet("E2E_DRAG_WITHOUT_FOCUS")) {
            setAttribute(Qt::WA_ShowWithoutActivating);
            setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        }
    }

  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        // E2E_DRAG_TEXT: a drag of that text alone, as from an editor or a web page.
        if (qEnvironmentVariableIsSet("E2E_DRAG_TEXT")) {
            data->setText(qEnvironmentVariable("E2E_DRAG_TEXT"));
        } else {
            data->setUrls(urls_);
            QStringList lines;
            for (const QUrl& url : urls_)
                lines << url.toString();
            data->setText(lines.join(QLatin1Char('\n')));
        }
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", action == Qt::CopyAction   ? "copy"
                            : action == Qt::MoveAction ? "move"
                                                       : "none");
        std::fflush(stdout);
        // The target may still be reading the data; stay a little.
        QTimer::singleShot(1500, qApp, &QCoreApplication::quit);
    }

  private:
    QList<QUrl> urls_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QList<QUrl> urls;
    // Addresses from the names' own bytes, as file managers make them: a name that is not UTF-8
    // stays what it is.
    for (int i = 1; i < argc; ++i)
        urls << QUrl::fromEncoded("file://" + QByteArray(argv[i]).toPercentEncoding("/"));
    DragSource source(urls);
    source.show();
    return app.exec();
}
