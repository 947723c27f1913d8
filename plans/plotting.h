// The QCustomPlot declarations, without the whole of Qt that its own header brings along.
//
// qcustomplot.h includes Qt Print Support's module header and with it every header of Qt
// Core, Gui and Widgets: each source that included it parsed some 290,000 lines, seconds of
// compile time more than a source that includes what it uses. The plot's declarations need
// only the printer's two classes. They come first, and the module header is then taken as
// read, so that a source using the plot includes the other Qt classes it uses itself.
#pragma once

#include <QtPrintSupport/QPrintEngine>
#include <QtPrintSupport/QPrinter>

#ifndef QT_QTPRINTSUPPORT_MODULE_H
#define QT_QTPRINTSUPPORT_MODULE_H
#endif
#include <qcustomplot.h>
