// The run window: a thin face over RunEngine. A single-shot timer makes the engine's next pass
// when the engine says it is due (at once while acquiring, at the end of a wait); Stop, Esc
// and the hard stop reach the engine between passes or, from inside a driver wait, as flags
// the engine acts on when the pass returns.
#include "formcomtest.h"

#include "globals.h"
#include "textslots.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidth = 488;
constexpr int ClientHeight = 269;

// Neutral maps to an invalid colour, which status() replaces with the button colour.
QColor colourOf(RunColour colour)
{
    switch (colour) {
    case RunColour::Red: return Qt::red;
    case RunColour::Yellow: return Qt::yellow;
    case RunColour::Lime: return Qt::green;
    case RunColour::Neutral: break;
    }
    return {};
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QLabel *named(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}

// The engine receives this window as one of its collaborators (the `*this` in its list). Only the
// position is restored from the CT settings; the size is fixed by buildUi.
TFormComTest::TFormComTest(RunInstruments &instruments, RunMotor &motor, RunRotaryDrive &rotary, RunClock &clock,
                           RunStore &store, OverloadCheck &overload, SpeedCheck &speed, RunView *view,
                           QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_engine({instruments, motor, rotary, clock, store, *this, overload, speed, view})
{
    setObjectName(QStringLiteral("FormComTest"));
    buildUi();
    m_passTimer.setObjectName(QStringLiteral("PassTimer"));
    // The timer is single-shot, so each pass schedules the next one itself and passes cannot
    // overlap.
    m_passTimer.setSingleShot(true);
    m_passTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_passTimer, &QTimer::timeout, this, &TFormComTest::pass);
    const userforms::Geometry g = userforms::readGeometry(userforms::Window::CT);
    move(g.left, g.top);
}

TFormComTest::~TFormComTest() = default;

void TFormComTest::buildUi()
{
    resize(ClientWidth, ClientHeight);
    auto *grid = new QGridLayout;
    QFont big(QStringLiteral("Arial"), 32, QFont::Bold);

    // Label5 shows Y in large green digits on black.
    m_labelY1 = named("LabelY1", QString(), this);
    m_label5 = named("Label5", QString(), this);
    m_label5->setFont(big);
    m_label5->setAutoFillBackground(true);
    QPalette yp = m_label5->palette();
    yp.setColor(QPalette::Window, Qt::black);
    yp.setColor(QPalette::WindowText, Qt::green);
    m_label5->setPalette(yp);
    m_label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_staticText6 = named("StaticText6", QString(), this);
    grid->addWidget(m_labelY1, 0, 0);
    grid->addWidget(m_label5, 0, 1);
    grid->addWidget(m_staticText6, 0, 2);

    // Panel8 holds the Y2 row and is shown only when UseCom2 is set (see FormShow).
    m_panel8 = new QWidget(this);
    m_panel8->setObjectName(QStringLiteral("Panel8"));
    auto *y2Row = new QHBoxLayout(m_panel8);
    y2Row->setContentsMargins(0, 0, 0, 0);
    m_label7 = named("Label7", QString(), m_panel8);
    y2Row->addWidget(named("Y2Caption", QStringLiteral("Y2"), m_panel8));
    y2Row->addWidget(m_label7, 1);
    y2Row->addWidget(named("StaticText2", QString(), m_panel8));
    m_panel8->hide();
    grid->addWidget(m_panel8, 1, 0, 1, 3);

    m_labelX = named("LabelX", QStringLiteral("X"), this);
    m_label6 = named("Label6", QString(), this);
    m_staticText8 = named("StaticText8", QString(), this);
    m_dbText1 = named("DBText1", QString(), this);
    grid->addWidget(m_labelX, 2, 0);
    grid->addWidget(m_label6, 2, 1);
    grid->addWidget(m_staticText8, 2, 2);
    grid->addWidget(m_dbText1, 2, 3);

    m_labelZeit = named("LabelZeit", QString(), this);
    m_label2 = named("Label2", QString(), this);
    m_staticText7 = named("StaticText7", QStringLiteral(" [s]"), this);
    // The " [s]" caption is the hard stop: the filter turns a click on it into StaticText7Click.
    m_staticText7->installEventFilter(this);
    grid->addWidget(m_labelZeit, 3, 0);
    grid->addWidget(m_label2, 3, 1);
    grid->addWidget(m_staticText7, 3, 2);

    m_labelZyklus = named("LabelZyklus", QString(), this);
    m_label3 = named("Label3", QString(), this);
    grid->addWidget(m_labelZyklus, 4, 0);
    grid->addWidget(m_label3, 4, 1);

    m_labelNr = named("LabelNr", QString(), this);
    m_label1 = named("Label1", QString(), this);
    m_stopButton = new QPushButton(this);
    m_stopButton->setObjectName(QStringLiteral("SpStopButt"));
    connect(m_stopButton, &QPushButton::clicked, this, &TFormComTest::EndBreakClickClick);
    grid->addWidget(m_labelNr, 5, 0);
    grid->addWidget(m_label1, 5, 1);
    grid->addWidget(m_stopButton, 5, 2, 1, 2);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid, 1);
    outer->addWidget(m_statusBar);
}

// Panel8's visibility comes from m_useCom2, so that flag must be set before this runs.
void TFormComTest::FormShow(const Captions &captions)
{
    m_panel8->setVisible(m_useCom2);
    setWindowTitle(uiText(TextSlot::RunTitle));
    m_labelX->setText(captions.xType);
    m_labelY1->setText(captions.yType);
    m_labelZeit->setText(uiText(TextSlot::TimeCaption));
    m_labelNr->setText(uiText(TextSlot::NumberCaption));
    m_labelZyklus->setText(uiText(TextSlot::CycleCaption));
    m_staticText6->setText(QLatin1Char('[') + captions.yUnit + QLatin1Char(']'));
    m_staticText8->setText(QLatin1Char('[') + captions.xUnit + QLatin1Char(']'));
    m_dbText1->setText(QString::number(captions.stopWeg));
    m_stopButton->setText(uiText(TextSlot::StopButton));
    show();
    raise();
    // The keyboard goes to the run at once, so that Esc stops it.
    activateWindow();
}

void TFormComTest::startRun(const RunSettings &settings, const Captions &captions)
{
    // Only one run at a time.
    Q_ASSERT(!m_running);
    m_useCom2 = settings.UseCom2;
    m_running = true;
    FormShow(captions);
    m_engine.start(settings);
    // Starts the first pass timer, or ends the run at once if the engine is already finished.
    schedule();
}


void TFormComTest::setView(RunView *view)
{
    // The view can only change between runs.
    Q_ASSERT(!m_running);
    m_engine.setView(view);
}

void TFormComTest::pass()
{
    m_engine.step();
    schedule();
}

// A negative delay or a finished engine ends the run: the timer stops and, only while m_running is
// still true, the geometry is saved and runEnded is emitted, once per run. A delay of 0 runs the
// next pass as soon as the event loop is free.
void TFormComTest::schedule()
{
    const int ms = m_engine.nextPassMs();
    if (ms >= 0 && !m_engine.finished()) {
        m_passTimer.start(ms);
        return;
    }
    m_passTimer.stop();
    if (!m_running)
        return;
    m_running = false;
    saveGeometry();
    emit runEnded();
}

// This only asks the engine to stop. If the engine is already finished, the run ends here;
// otherwise the next pass's schedule() ends it.
void TFormComTest::stopRun()
{
    m_engine.stop();
    if (m_running && m_engine.finished())
        schedule();
}

void TFormComTest::EndBreakClickClick()
{
    stopRun();
}

// After the hard stop the window is asked to close, but closeEvent refuses while m_running. If the
// engine has not finished, the window therefore stays open.
void TFormComTest::StaticText7Click()
{
    m_engine.hardStop();
    if (m_running && m_engine.finished())
        schedule();
    close();
}

void TFormComTest::status(TextSlot text, RunColour colour, const QString &suffix)
{
    m_statusBar->showMessage(uiText(text) + suffix);
    QPalette p = m_statusBar->palette();
    const QColor c = colourOf(colour);
    // Neutral falls back to the window's button colour.
    p.setColor(QPalette::Window, c.isValid() ? c : palette().color(QPalette::Button));
    m_statusBar->setPalette(p);
}

void TFormComTest::clearValues()
{
    // Label5 goes back to green and the others to black, which undoes the red set by stopMarks.
    for (QLabel *label : {m_label5, m_label2, m_label6, m_label1}) {
        label->clear();
        setTextColour(label, label == m_label5 ? QColor(Qt::green) : QColor(Qt::black));
    }
}

void TFormComTest::values(const RunValues &v)
{
    m_label5->setText(QString::number(v.y, 'f', 4));
    m_label1->setText(QString::number(v.pointNo));
    m_label2->setText(QString::number(v.elapsedSeconds));
    if (m_useCom2)
        m_label7->setText(QString::number(v.y2, 'f', 4));
    // With a time axis, X shows the elapsed seconds. Otherwise it shows x to three decimals only
    // when showX is set, and keeps its old text when it is not.
    if (v.timeAxis)
        m_label6->setText(QString::number(v.elapsedSeconds));
    else if (v.showX)
        m_label6->setText(QString::number(v.x, 'f', 3));
}

void TFormComTest::cycle(long long cycleNo, long long cycleCount)
{
    m_label3->setText(QStringLiteral("%1 / %2").arg(cycleNo).arg(cycleCount));
}

void TFormComTest::stopMarks(const RunStopMarks &marks)
{
    // Each reached stop condition turns its value red until clearValues.
    if (marks.x) setTextColour(m_label6, Qt::red);
    if (marks.y) setTextColour(m_label5, Qt::red);
    if (marks.time) setTextColour(m_label2, Qt::red);
    if (marks.count) setTextColour(m_label1, Qt::red);
}

void TFormComTest::message(std::optional<TextSlot> text, const QString &detail)
{
    QString shown = text ? uiText(*text) : QString();
    // A text plus a detail are shown on two lines, and either one alone is shown by itself.
    if (!detail.isEmpty())
        shown = shown.isEmpty() ? detail : shown + QLatin1Char('\n') + detail;
    showWarning(shown);
}

bool TFormComTest::askYesNo(TextSlot question)
{
    return ::askYesNo(uiText(question));
}

void TFormComTest::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        stopRun();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormComTest::closeEvent(QCloseEvent *event)
{
    // A run in progress keeps its window; Stop ends the run first.
    if (m_running) {
        event->ignore();
        return;
    }
    saveGeometry();
    event->accept();
}

bool TFormComTest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_staticText7 && event->type() == QEvent::MouseButtonRelease) {
        StaticText7Click();
        // The release is consumed, so the label sees no click of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Only the position is stored, and it is always marked as not maximised.
void TFormComTest::saveGeometry() const
{
    userforms::Geometry g;
    g.left = x();
    g.top = y();
    userforms::writeGeometry(userforms::Window::CT, g, false);
}
