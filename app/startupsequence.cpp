// The start-up as one straight sequence: each object in the order the program has always
// created them, held as a named reference that the later objects and the ties between them take.
#include "startupsequence.h"

#include "amplifierbinding.h"
#include "buffercommands.h"
#include "channelcommands.h"
#include "datamoduledatabase.h"
#include "dialognewtolkurven.h"
#include "dialogsteps.h"
#include "datamodulerunevaluation.h"
#include "fdbprojekt.h"
#include "fauflistmessungen.h"
#include "fchargen.h"
#include "fdict.h"
#include "fheadtext.h"
#include "finfo.h"
#include "fmartskal.h"
#include "fmessart.h"
#include "formauflistfenster.h"
#include "formauswahl.h"
#include "formcomdev.h"
#include "formcomtest.h"
#include "formdataview.h"
#include "formdialognew.h"
#include "formstepslist.h"
#include "formtolgraph.h"
#include "formtollist.h"
#include "formtolwerte.h"
#include "formhtmlhelp.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "formmotor.h"
#include "formpruef.h"
#include "formreadings.h"
#include "formstart.h"
#include "formtaster5.h"
#include "getaddress.h"
#include "graphcommands.h"
#include "heidenhain6.h"
#include "listeall.h"
#include "lookupeditors.h"
#include "masterdatacommands.h"
#include "motor1.h"
#include "motorservice.h"
#include "multicurve.h"
#include "overloadcheck.h"
#include "okrightdlg.h"
#include "passworddlg.h"
#include "plandisplayformat.h"
#include "plansnapshot.h"
#include "printdialog.h"
#include "protocolprintcommand.h"
#include "qralllist.h"
#include "qrhistogram.h"
#include "qrlistform.h"
#include "qrmulti.h"
#include "pendingwindows.h"
#include "runrecovery.h"
#include "runstation.h"
#include "session.h"
#include "referenceeditors.h"
#include "reserveoptions.h"
#include "rotarydrive.h"
#include "storedevaluation.h"
#include "table.h"
#include "tdm.h"

#include <QShortcut>
#include <QtGlobal>

#include <utility>

namespace {

MotorConnection motorConnection(TDM &dm)
{
    MotorConnection connection;
    if (Table *setup = dm.TabSetUp; setup && setup->isOpen()) {
        connection.com = setup->asInt(QStringLiteral("MotorCom"));
        connection.motorTyp = setup->asInt(QStringLiteral("MotorTyp"));
    }
    if (Table *motors = dm.TMotlist; motors && motors->isOpen()) {
        connection.stepsPerMM = motors->asDouble(QStringLiteral("StepPerMy"));
        connection.handlingSpeed = quint16(motors->asInt(QStringLiteral("HandlingSpeed")));
    }
    return connection;
}

} // namespace

// What the ties between the objects take, filled once the creation is done; a member left
// out does not compile.
struct StartupSequence::Parts {
    TDM &dm;
    TFormStart &mainWindow;
    TGetAddress &options;
    TFMessArt &planEditor;
    TFormMesswerte &valuesEditor;
    TFormMain &graph;
    TFormComDev &deviceSetup;
    TFMArtSkal &planScales;
    TFormTolList &curveList;
    TFormDialogNew &newSample;
    TFormAuswahl &archiveSelection;
    TQRMulti &multiProtocol;
    RunStation &station;
    TListeAll &archiveList;
    TFAuflistMessungen &measurementList;
    TMultiCurve &multiCurve;
    TFChargen &batch;
    TFormDataView &curveAnalysis;
    TFormAuflistfenster &sampleList;
    TQRMultiStat &multiStatistics;
    TOKRightDlg &question;
    TFormSensor &sensors;
    TFormHTMLHelp &help;
    TFSchrauben &screws;
    TFFestigkeit &strengths;
    TFzoom &zoom;
    TFormStepsList &stepsList;
    TFDBProjekt &projects;
    TFDict &dictionary;
    TQRAllList &seriesStatistics;
    TFQRMultistatBemerk &multiRemarks;
    TFHeadText &sampleHeader;
};

StartupSequence::StartupSequence() = default;

StartupSequence::~StartupSequence()
{
    m_objects.clear();
    m_masterData.reset();
    m_working.reset();
    m_protocolPrint.reset();
    m_graphCommands.reset();
    m_batchCharts.reset();
    m_session.reset();
    m_valuesEvaluation.reset();
    m_drive.reset();
    m_overload.reset();
    m_readings.reset();
    m_commands.reset();
    m_channels.reset();
    m_amplifier.reset();
    m_motorWindow.reset();
    m_motorService.reset();
    m_ahead.clear();
    m_motor.reset();
    m_dataModule.reset();
}

template <typename T, typename... Args>
T &StartupSequence::make(ProgramWide<T> &instance, const char *name, Args &&...args)
{
    T &made = m_objects.keep(instance, std::make_unique<T>(std::forward<Args>(args)...));
    record(name);
    return made;
}

void StartupSequence::record(const char *name)
{
    m_created.append(QLatin1String(name));
}

void StartupSequence::createAll()
{
    m_dataModule = std::make_unique<TDM>();
    TDM &dm = *m_dataModule;
    m_ahead.bind(DM, dm);
    m_motor = std::make_unique<TMotor1>();
    TMotor1 &motor = *m_motor;
    m_ahead.bind(Motor1, motor);
    m_amplifier = std::make_unique<AmplifierBinding>();
    if (!m_amplifier->load(AmplifierBinding::defaultLibraryName()))
        qWarning("Amplifier library not loaded: %s", qPrintable(m_amplifier->errorString()));
    else if (!m_amplifier->missing().isEmpty())
        // An older or foreign library: the channels' calls of these functions will fail.
        qWarning("Amplifier library lacks: %s", qPrintable(m_amplifier->missing().join(QLatin1String(", "))));
    m_channels = std::make_unique<TFormTaster5>();
    TFormTaster5 &channels = *m_channels;
    channels.setAmplifier(m_amplifier.get());
    m_commands = std::make_unique<ChannelCommands>(channels, *m_amplifier);
    m_readings = std::make_unique<FormReadings>(channels, *m_amplifier);
    m_readings->setCommands(*m_commands);
    m_drive = std::make_unique<RotaryDrive>(channels);
    m_overload = std::make_unique<OverloadCheck>();
    m_session = std::make_unique<Session>(dm);
    m_valuesEvaluation = std::make_unique<StoredEvaluation>([&session = *m_session] { return session.plan(); });
    m_motorService = std::make_unique<MotorService>(motor);
    m_motorService->setConnectionSource([&dm] { return motorConnection(dm); });
    m_motorWindow = std::make_unique<TFormMotor>(*m_motorService);
    TFormMotor &motorWindow = *m_motorWindow;

    TFormStart &mainWindow = make(FormStart, "TFormStart", *m_session);
    // The motor option the main window applies reaches the driver from the first options on.
    mainWindow.setMotorService(*m_motorService);
    TGetAddress &options = make(GetAddress, "TGetAddress");
    TFMessArt &planEditor = make(FMessArt, "TFMessArt");
    TFormMesswerte &valuesEditor = make(FormMesswerte, "TFormMesswerte", dm, *m_session, *m_valuesEvaluation);
    TFormMain &graph = make(FormMain, "TFormMain");
    TFormComDev &deviceSetup = make(FormComDev, "TFormComDev",
                                    TFormComDev::Parts{.channels = channels, .commands = *m_commands,
                                                       .readings = *m_readings, .overload = *m_overload,
                                                       .drive = m_drive.get(), .motor = &motor},
                                    m_motorService.get());
    TFMArtSkal &planScales = make(FMArtSkal, "TFMArtSkal");
    make(FInfo, "TFInfo");
    TFormTolList &curveList = make(FormTolList, "TFormTolList", dm);
    // The point editor and the graph are child windows of the curve list.
    TFormTolWerte &curvePoints = make(FormTolWerte, "TFormTolWerte", curveList, dm);
    TFormDialogNew &newSample = make(FormDialogNew, "TFormDialogNew", dm);
    make(FormTolGraph, "TFormTolGraph", curveList, curvePoints, dm);
    TFormAuswahl &archiveSelection = make(FormAuswahl, "TFormAuswahl", dm, *m_session);
    TQRMulti &multiProtocol = make(QRMulti, "TQRMulti", dm);
    // The data module's creation opens the database.
    m_beforeDatabase = int(m_created.size());
    dm.DataModuleCreate();
    record("TDM");
    // The run works on the channels through the device set-up window.
    RunStation &station = make(
        FormComTestStation, "TFormComTest",
        RunStation::Parts{
            .dm = dm,
            .session = *m_session,
            .instruments = {.setup = deviceSetup, .readings = *m_readings, .commands = *m_commands,
                            .channels = channels, .plan = *dm.TabMessArt, .sensors = *dm.TabSensor, .setUp = *dm.TabSetUp},
            .drive = *m_drive,
            .motor = motor,
            .overload = *m_overload,
        },
        m_motorService.get());
    m_objects.bind(FormComTest, station.window());
    make(FormPruef, "TFormPruef");
    // The motor window, built with the motor commands, becomes the
    // program's here and gets the plan editor's parts.
    motorWindow.setHooks({
        .preparePlanEditor = [&planEditor] { planEditor.Prepare(); },
        .directionTexts = [&planEditor] { return planEditor.directionTexts(); },
    });
    m_objects.bind(FormMotor, motorWindow);
    record("TFormMotor");
    TListeAll &archiveList = make(ListeAll, "TListeAll", dm);
    TFAuflistMessungen &measurementList = make(FAuflistMessungen, "TFAuflistMessungen");
    motor.FormCreate();
    record("TMotor1");
    TMultiCurve &multiCurve = make(MultiCurve, "TMultiCurve", TMultiCurve::Parts{.dm = dm, .graph = graph});
    m_batchCharts = std::make_unique<BatchCharts>();
    TFChargen &batch = make(FChargen, "TFChargen", dm, graph, *m_batchCharts);
    TQRListForm &batchReport = make(QRListForm, "TQRListForm", dm, *m_batchCharts);
    TFormDataView &curveAnalysis =
        make(FormDataView, "TFormDataView",
             TFormDataView::Parts{.dm = dm, .graph = graph, .list = measurementList,
                                  .saveDatabase = [&mainWindow] { mainWindow.SaveDataBaseFast(); }});
    TFormAuflistfenster &sampleList = make(FormAuflistfenster, "TFormAuflistfenster", *m_session);
    TQRMultiStat &multiStatistics = make(QRMultiStat, "TQRMultiStat", dm);
    make(FDialogNewTolKurven, "TFDialogNewTolKurven", curveList, dm);
    make(QRListForm1, "TQRListForm1");
    TQRHistogram &histogram = make(QRHistogram, "TQRHistogram", dm, *m_batchCharts);
    make(PasswordDlg, "TPasswordDlg");
    TOKRightDlg &question = make(OKRightDlg, "TOKRightDlg");
    make(FAudit, "TFAudit");
    // Closing the sensor editor makes its sensor the set-up's channel-1 sensor.
    TFormSensor &sensors = make(FormSensor, "TFormSensor", dm,
                                [&deviceSetup](int channel) { deviceSetup.WriteSensor(channel); });
    TFormHTMLHelp &help = make(FormHTMLHelp, "TFormHTMLHelp");
    TFSchrauben &screws = make(FSchrauben, "TFSchrauben", dm);
    TFFestigkeit &strengths = make(FFestigkeit, "TFFestigkeit", dm);
    TFzoom &zoom = make(Fzoom, "TFzoom", dm);
    // The step-list window reads its geometry on creation, which moves AppDir to the
    // current directory.
    TFormStepsList &stepsList = make(FormStepsList, "TFormStepsList", dm);
    make(FDialogSteps, "TFDialogSteps", stepsList, dm);
    make(FormSteps, "TFormSteps");
    TFDBProjekt &projects = make(FDBProjekt, "TFDBProjekt");
    TFDict &dictionary = make(FDict, "TFDict");
    // The channel window, built ahead for the device set-up and the run, becomes the
    // program's here.
    m_objects.bind(FormTaster5, channels);
    record("TFormTaster5");
    make(QRMultiStatFrict, "TQRMultiStatFrict");
    TQRAllList &seriesStatistics = make(QRAllList, "TQRAllList", dm);
    make(QRArbeitProt, "TQRArbeitProt");
    make(ArbeitStat, "TArbeitStat");
    make(FBezeichnung, "TFBezeichnung", dm);
    // The report jobs print without preview: the batch window's two reports as the menu
    // has prepared it, and the multi-curve statistics from the current measurement.
    make(PrintDialog, "TPrintDialog",
         TPrintDialog::Parts{.dm = dm, .graph = graph, .batch = batch, .measurementList = measurementList,
                             .jobs = {
                                 .batchList = [&batchReport] { batchReport.run(ReportRun::Print); },
                                 .histogram = [&histogram] { histogram.run(ReportRun::Print); },
                                 .multiCurveStatistics = [&multiCurve] { multiCurve.printStatistics(); },
                             }});
    make(FQRFrictionProt, "TFQRFrictionProt");
    make(QRTestBild, "TQRTestBild");
    make(QRFrictionOneChan, "TQRFrictionOneChan");
    make(PendrixRep, "TPendrixRep");
    TFQRMultistatBemerk &multiRemarks = make(FQRMultistatBemerk, "TFQRMultistatBemerk", dm);
    TFHeadText &sampleHeader = make(FHeadText, "TFHeadText");
    make(FAllMessages, "TFAllMessages");

    wire({.dm = dm, .mainWindow = mainWindow, .options = options, .planEditor = planEditor,
          .valuesEditor = valuesEditor, .graph = graph, .deviceSetup = deviceSetup, .planScales = planScales,
          .curveList = curveList, .newSample = newSample, .archiveSelection = archiveSelection,
          .multiProtocol = multiProtocol, .station = station, .archiveList = archiveList,
          .measurementList = measurementList, .multiCurve = multiCurve, .batch = batch,
          .curveAnalysis = curveAnalysis, .sampleList = sampleList, .multiStatistics = multiStatistics,
          .question = question, .sensors = sensors, .help = help, .screws = screws, .strengths = strengths,
          .zoom = zoom, .stepsList = stepsList, .projects = projects, .dictionary = dictionary,
          .seriesStatistics = seriesStatistics, .multiRemarks = multiRemarks, .sampleHeader = sampleHeader});
}

void StartupSequence::wire(const Parts &parts)
{
    wireDatabase(parts);
    wireMeasurementList(parts);
    // A run that a crash interrupted left its measurement marked: finish or remove it now.
    DataModuleRunEvaluation interruptedRunEvaluation(parts.dm, *m_session);
    runrecovery::finishInterruptedRun(parts.dm, *m_session, interruptedRunEvaluation);
    wireDeviceActivity(parts);
    wireMasterData(parts);
    // F1 over the graph window opens the page on the graph.
    QObject::connect(new QShortcut(QKeySequence::HelpContents, &parts.graph), &QShortcut::activated, &parts.help,
                     [] { openHelpPage(GraphHelpPage); });
}

void StartupSequence::wireDatabase(const Parts &parts)
{
    TDM &dm = parts.dm;
    m_working = std::make_unique<DataModuleDatabase>(dm);
    parts.mainWindow.setWorkingDatabase(m_working.get());
    parts.projects.setWorkingDatabase(m_working.get());
    parts.dictionary.setDatabase(&dm.a5);
    QObject::connect(&parts.projects, &TFDBProjekt::databaseChanged, &parts.mainWindow, &TFormStart::ChangeCaption);
    QObject::connect(&parts.dictionary, &TFDict::tablesLanguageChanged, &dm, [&dm, &session = *m_session] {
        for (Table *list : {dm.TabKanalX, dm.TabAlauf, dm.TabKanalY, dm.TabTypeX, dm.TabTypeY, dm.TabScaleX,
                            dm.TabUrteilTxT, dm.TGeraet, dm.TMotlist})
            if (list && list->isOpen())
                list->refresh();
        // Their rows show the verdict, device and motor names through lookups.
        for (Table *shown : {dm.Table1, dm.TStatMat, dm.TabSetUp})
            if (shown && shown->isOpen())
                shown->refresh();
        if (Table *plans = dm.TabMessArt; plans && plans->isOpen()) {
            if (!plans->close()) {
                // A pending edit the database refuses keeps the plans open as they are.
                tellRefusedWrite(*plans);
                return;
            }
            plans->open();
            // Reopened, the plan row stands on the first plan: the session puts it back.
            session.followCurrentSample();
        }
    });
}

void StartupSequence::wireMeasurementList(const Parts &parts)
{
    TFAuflistMessungen &list = parts.measurementList;
    // The options window is built: the options it stores apply as they are from now on.
    m_session->setOptionsWindowBuilt();
    // Closed options apply at once: the hints, and the measurement list shown anew by them.
    QObject::connect(&parts.options, &TGetAddress::optionsClosed, &parts.mainWindow,
                     [&mainWindow = parts.mainWindow, &list] {
                         mainWindow.SwitchHints();
                         list.close();
                         list.show();
                     });
    // The sample list's "ID löschen" is the archive selection's deletion of the current sample.
    parts.sampleList.setDeleteSampleCommand([&archive = parts.archiveSelection] { archive.ToolButton6Click(); });
    parts.archiveSelection.setArchiveList(&parts.archiveList);
    // The run command behind the measurement list's START, which the graph follows, and the
    // graph's values command.
    m_graphCommands = std::make_unique<GraphCommands>(GraphCommands::Parts{
        .dm = parts.dm, .graph = parts.graph, .station = parts.station, .editor = parts.valuesEditor, .list = list});
    // The session knows from the run command whether a run goes on; the graph, then the list,
    // follow the plan of the current sample that the session takes.
    m_session->follow(m_graphCommands->runCommand());
    parts.graph.follow(*m_session);
    list.follow(*m_session);
    list.setMotorService(*m_motorService);
    list.setBatchViewCommand([&batch = parts.batch] { batch.showModal(); });
    list.setQuestionDialog(
        [&dialog = parts.question](const QString &question) { return dialog.ask(question) == TOKRightDlg::ResultYes; });
    // The curve views of the measurement list; the overlay holds the analysis' refresh.
    parts.multiCurve.setAnalysisView(&parts.curveAnalysis);
    list.setOverlayCommand([&multiCurve = parts.multiCurve] { multiCurve.showFromList(); });
    parts.multiCurve.setReports(
        {.protocol = parts.multiProtocol, .statistics = parts.multiStatistics, .remarks = parts.multiRemarks});
    list.setCurveAnalysisCommand([&analysis = parts.curveAnalysis] {
        analysis.show();
        analysis.raise();
        analysis.activateWindow();
    });
    list.setSeriesStatisticsCommand(
        [&statistics = parts.seriesStatistics, &list] { statistics.run(ReportRun::Preview, &list); });
    // The protocol preview of the graph window and the measured-values editor.
    m_protocolPrint = std::make_unique<ProtocolPrintCommand>(ProtocolPrintCommand::Parts{
        .dm = parts.dm, .session = *m_session, .graph = parts.graph, .editor = parts.valuesEditor,
        .listWindows = {&parts.sampleList, &parts.planScales, &parts.valuesEditor, &list},
        .sampleHeader = parts.sampleHeader});
}

void StartupSequence::wireDeviceActivity(const Parts &parts)
{
    // Busy drivers and a running value loop disable the main window's commands that would
    // enter them or close their tables; the channels' watchdog brakes through the driver.
    TMotor1 *motor = m_motor.get();
    TFormTaster5 *channels = m_channels.get();
    TFormStart *mainWindow = &parts.mainWindow;
    TFormComDev *deviceSetup = &parts.deviceSetup;
    const auto deviceActivity = [motor, channels, mainWindow, deviceSetup] {
        const bool motorBusy = motor->isBusy();
        const bool readings = channels->isBusy() || channels->Heidenhain1->isBusy() || channels->Heidenhain2->isBusy()
            || deviceSetup->valueLoopRunning();
        mainWindow->setDeviceActivity(motorBusy, motorBusy || readings);
    };
    QObject::connect(motor, &TMotor1::busyChanged, mainWindow, deviceActivity);
    QObject::connect(channels, &TFormTaster5::busyChanged, mainWindow, deviceActivity);
    QObject::connect(channels->Heidenhain1, &THeidenhain6::busyChanged, mainWindow, deviceActivity);
    QObject::connect(channels->Heidenhain2, &THeidenhain6::busyChanged, mainWindow, deviceActivity);
    QObject::connect(deviceSetup, &TFormComDev::valueLoopRunningChanged, mainWindow, deviceActivity);
    QObject::connect(channels, &TFormTaster5::motorBrakeRequested, motor, &TMotor1::brakeFromWatchdog);
}

void StartupSequence::wireMasterData(const Parts &parts)
{
    TDM &dm = parts.dm;
    parts.curveList.setHooks({
        .measurementIntoCurve = [&dm] { return measurementIntoToleranceCurve(dm); },
        .redrawMainGraph =
            [&graph = parts.graph] {
                if (graph.isVisible())
                    graph.ShowGraph();
            },
    });
    // The plan editor's pop-up menus, and the values editor's unit commands, which then
    // apply the plan's display formats and the plan again.
    m_masterData = std::make_unique<MasterDataCommands>(
        dm, MasterDataCommands::Editors{.curves = parts.curveList, .sensors = parts.sensors, .screws = parts.screws,
                                        .strengths = parts.strengths, .zoom = parts.zoom, .steps = parts.stepsList});
    QObject::connect(&parts.planEditor, &TFMessArt::editorRequested, m_masterData.get(), &MasterDataCommands::open);
    QObject::connect(&parts.planEditor, &TFMessArt::helpRequested, &parts.help, &openHelpPage);
    QObject::connect(&parts.valuesEditor, &TFormMesswerte::unitEditorRequested, m_masterData.get(),
                     [commands = m_masterData.get(), &dm, &planEditor = parts.planEditor,
                      &mainWindow = parts.mainWindow](const QString &item) {
                         commands->open(item);
                         const bool useCom2 = ReserveOptions::read(dm.TabSetUp->asText(QStringLiteral("Reserve"))).useCom2;
                         PlanDisplayFormat::ChangeDispFormat(planEditor, dm, useCom2);
                         mainWindow.EditSkalaIDChange();
                     });
    // The sample's limits dialog: a plan chosen or a tolerance changed there is applied as the
    // main window applies a sample change, and its pop-up menu opens the plan editor as the
    // main window's command does.
    QObject::connect(&parts.planScales, &TFMArtSkal::sampleChanged, &parts.mainWindow, &TFormStart::EditSkalaIDChange);
    QObject::connect(&parts.planScales, &TFMArtSkal::planEditorRequested, &parts.mainWindow,
                     &TFormStart::GerteingebenClick);
    // A new sample: the main window has the session show it; a complete copy closes the
    // data windows while it runs.
    QObject::connect(&parts.newSample, &TFormDialogNew::sampleCreated, &parts.mainWindow, &TFormStart::newSampleMade);
    QObject::connect(&parts.newSample, &TFormDialogNew::dataWindowsClosing, &parts.mainWindow,
                     [&list = parts.measurementList, &graph = parts.graph] {
                         list.close();
                         graph.close();
                     });
    QObject::connect(&parts.newSample, &TFormDialogNew::dataWindowsBack, &parts.mainWindow,
                     [&list = parts.measurementList, &graph = parts.graph] {
                         list.show();
                         graph.show();
                         graph.ShowGraph();
                     });
}
