// VandorGraphM: the test-bench program (its start: programstart.h).
#include "programstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return programstart::run(app);
}
