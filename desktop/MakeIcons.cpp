// Draws Varko's program icon, the vector picture of the resources, into the PNG sizes a desktop
// looks for, in the icon theme's layout:
//   varko-icons <output folder>   writes <folder>/hicolor/<N>x<N>/apps/varko.png
#include "resources/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: varko-icons <output folder>\n");
        return 2;
    }
    // A build machine need not have a display: the pictures are drawn off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
        const QString file = folder + QStringLiteral("/varko.png");
        if (!QDir().mkpath(folder) || !varko::ResourceBitmap(0, QSize(size, size), 1.0).save(file, "PNG")) {
            std::fprintf(stderr, "varko-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
