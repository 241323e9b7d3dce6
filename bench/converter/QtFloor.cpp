// Starts the toolkit's application (offscreen) and ends: the least memory the display or the
// printing of rastrexw can take, whatever the picture.

#include <QGuiApplication>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    return 0;
}
