#include "protocolprintcommand.h"

#include "formmain.h"
#include "formmesswerte.h"
#include "hvprot.h"
#include "measurementrecords.h"
#include "messages.h"
#include "rights.h"
#include "session.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"

ProtocolPrintCommand::ProtocolPrintCommand(Parts parts)
    : m_parts(std::move(parts))
{
    m_parts.graph.setPrintCommand([this] { run(m_parts.graph); });
    m_parts.editor.setPrintCommand([this] { run(m_parts.editor); });
}

void ProtocolPrintCommand::run(QWidget &caller)
{
    Table &samples = *m_parts.dm.Table1;
    Table &measurements = *m_parts.dm.TStatMat;
    const QVariant sample = samples.value(QStringLiteral("MainID"));
    const QVariant measurement = measurements.value(QStringLiteral("Lnr"));
    if (!CheckRight(rights::Print))
        return;
    // Said before any window moves: a window minimised and restored at once may stay
    // minimised, as the window manager handles the two requests in its own time.
    // A count that cannot be read prints nothing and says why.
    const Result<int> points = measurementrecords::pointCount(m_parts.dm);
    if (!points) {
        showError(points.error());
        return;
    }
    if (points.value() == 0) {
        showMessage(msgText(Msg::NothingToPrint));
        return;
    }

    // The caller stays: closing the modal editor would end it.
    std::vector<QPointer<QWidget>> closed;
    for (QWidget *window : m_parts.listWindows) {
        if (window && window != &caller && window->isVisible()) {
            closed.emplace_back(window);
            window->hide();
        }
    }
    m_parts.sampleHeader.hide();
    m_parts.graph.showMinimized();

    {
        THVProt protocol(m_parts.dm, m_parts.graph);
        // A minimised window takes its dialogs with it.
        protocol.preview(&caller == &m_parts.graph ? nullptr : &caller);
    }

    for (const QPointer<QWidget> &window : closed)
        if (window)
            window->show();
    m_parts.graph.showNormal();
    if (!sample.isNull())
        m_parts.session.showSample(sample.toLongLong());
    if (!measurement.isNull())
        measurements.locate(QStringLiteral("Lnr"), measurement);
    m_parts.sampleHeader.show();
}
