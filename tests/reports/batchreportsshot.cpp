// Page 1 of the batch list, the histogram report and the series statistics as pictures, in
// German and in English, over the test fixture's sample (30 measurements, every result
// switched on, a customer and a comment).
// Usage: batch_reports_shot <output folder>
#include "batchreportfixture.h"
#include "reportoutput.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: batch_reports_shot <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    constexpr double Dpi = 110;
    BatchReportFixture f(rising(30));
    f.execute(QStringLiteral(R"(UPDATE "MessArt" SET "MaxL" = 10.5, "MaxU" = 12.5)"));
    bool written = true;
    for (const auto &[language, suffix] : {std::pair{globals::LangGerman, "de"}, std::pair{globals::LangEnglish, "en"}}) {
        f.setLanguage(language);
        f.view.FormShow();
        const std::pair<const char *, const Report *> reports[] = {{"batch-list", &f.list.QuickRep1BeforePrint()},
                                                                   {"histogram", &f.histogram.QuickRep1BeforePrint()},
                                                                   {"series-statistics", &f.series.QuickRep1BeforePrint()}};
        for (const auto &[name, report] : reports) {
            const QString file = out.filePath(QStringLiteral("%1-page1-%2.png").arg(QLatin1String(name), QLatin1String(suffix)));
            const bool saved = reportoutput::pageImage(*report, 0, Dpi).save(file);
            std::printf("%s %s\n", qPrintable(file), saved ? "written" : "NOT written");
            written = written && saved;
        }
    }
    return written ? 0 : 1;
}
