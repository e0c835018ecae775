// Writes the program's icon as a PNG for the desktop's icon theme, which takes no ICO files.
// Usage: icon-png <input.ico> <output.png> <size>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <input.ico> <output.png> <size>\n", argv[0]);
        return 2;
    }
    const int size = QByteArray(argv[3]).toInt();
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull() || size <= 0) {
        std::fprintf(stderr, "icon-png: cannot read %s\n", argv[1]);
        return 1;
    }
    if (image.width() != size || image.height() != size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!image.convertToFormat(QImage::Format_ARGB32)
             .save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
