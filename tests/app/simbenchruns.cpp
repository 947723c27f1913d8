// Started by scripts/simbench-memory.sh in place of the program on the simulated bench: the
// program's frame logs the Administrator on, shows the graph and the lists on the bench's sample
// and presses START of the measurement list again and again, each run to its stored, judged
// measurement. After runs 1, 10, 20, ... it prints the process's resident memory beside the
// heap the program holds and SQLite's share of it (its page cache among it), so that a rise
// tells whether SQLite's cache fills up to its bound or the program keeps memory run by run.
// Usage (in the bench's working folder): simbench_runs <runs>
#include "administratorlogon.h"
#include "fauflistmessungen.h"
#include "formstart.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

namespace {

// The resident set of this process in kB, from the kernel's own account.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void printMemory(int run)
{
    const struct mallinfo2 heap = mallinfo2();
    int cacheUsed = 0;
    int cacheHighest = 0;
    sqlite3_db_status(DM->a5.handle(), SQLITE_DBSTATUS_CACHE_USED, &cacheUsed, &cacheHighest, 0);
    std::printf("run %3d: RSS %7.1f MB, heap in use %7.1f MB, SQLite %6.2f MB (page cache %6.2f MB), "
                "%d measurements\n",
                run, double(residentKb()) / 1024.0, double(heap.uordblks) / (1024.0 * 1024.0),
                double(sqlite3_memory_used()) / (1024.0 * 1024.0), double(cacheUsed) / (1024.0 * 1024.0),
                DM->TStatMat->rowCount());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    if (runs < 1) {
        std::fputs("usage: simbench_runs <runs>\n", stderr);
        return 2;
    }
    StartupSequence startup;
    startup.createAll();
    logOnAsAdministrator();
    int failures = 0;
    QObject::connect(FormStart, &TFormStart::shown, FormStart, [&] {
        FormStart->ChangeUser();
        QTimer::singleShot(500, FormStart, [&] {
            for (int run = 1; run <= runs; ++run) {
                const int before = DM->TStatMat->rowCount();
                FAuflistMessungen->NeueMessrMessenClick();
                QCoreApplication::processEvents();
                failures += DM->TStatMat->rowCount() != before + 1;
                if (run == 1 || run % 10 == 0 || run == runs)
                    printMemory(run);
            }
            FormStart->close();
            QCoreApplication::quit();
        });
    });
    FormStart->show();
    const int rc = app.exec();
    if (failures > 0)
        std::printf("%d runs stored no measurement\n", failures);
    return rc != 0 ? rc : failures;
}
