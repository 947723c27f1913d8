// VandorGraphM: the test-bench program.
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VandorGraphM"));
    return 0;
}
