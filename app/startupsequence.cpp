// Start-up rows: one per object, in the order the program has always created them.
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
#include "measurementbookmarks.h"
#include "motor1.h"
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
#include "referenceeditors.h"
#include "reserveoptions.h"
#include "rotarydrive.h"
#include "storedevaluation.h"
#include "table.h"
#include "tdm.h"
#include "valuebuffer.h"

#include <QShortcut>
#include <QtGlobal>

namespace {

// What a row works with: the parts built ahead of the rows, and the place that keeps what the
// row makes as a program-wide instance. Windows made by earlier rows are read through their
// program-wide pointers.
struct StartupContext {
    TDM &dm;
    TMotor1 &motor;
    TFormTaster5 &channels;
    ChannelCommands &commands;
    FormReadings &readings;
    RotaryDrive &drive;
    OverloadCheck &overload;
    StoredEvaluation &valuesEvaluation;
    TFormMotor &motorWindow;
    StartupObjects &objects;
};

struct StartupRow {
    const char *name;
    // Makes the object and keeps it, or runs the creation step of one built ahead.
    void (*create)(StartupContext &);
};

// A window without collaborators, kept as `instance`.
template <typename Window, ProgramWide<Window> &instance>
StartupRow windowRow(const char *name)
{
    return {.name = name, .create = [](StartupContext &c) { c.objects.keep(instance, std::make_unique<Window>()); }};
}

// A window over the data module, kept as `instance`.
template <typename Window, ProgramWide<Window> &instance>
StartupRow dataWindowRow(const char *name)
{
    return {.name = name, .create = [](StartupContext &c) { c.objects.keep(instance, std::make_unique<Window>(c.dm)); }};
}

MotorConnection motorConnection()
{
    MotorConnection connection;
    if (Table *setup = DM->TabSetUp; setup && setup->isOpen()) {
        connection.com = setup->asInt(QStringLiteral("MotorCom"));
        connection.motorTyp = setup->asInt(QStringLiteral("MotorTyp"));
    }
    if (Table *motors = DM->TMotlist; motors && motors->isOpen()) {
        connection.stepsPerMM = motors->asDouble(QStringLiteral("StepPerMy"));
        connection.handlingSpeed = quint16(motors->asInt(QStringLiteral("HandlingSpeed")));
    }
    return connection;
}

std::vector<StartupRow> startupRows()
{
    return {
        windowRow<TFormStart, FormStart>("TFormStart"),
        windowRow<TGetAddress, GetAddress>("TGetAddress"),
        windowRow<TFMessArt, FMessArt>("TFMessArt"),
        {.name = "TFormMesswerte",
         .create = [](StartupContext &c) {
             c.objects.keep(FormMesswerte, std::make_unique<TFormMesswerte>(c.dm, c.valuesEvaluation));
         }},
        windowRow<TFormMain, FormMain>("TFormMain"),
        {.name = "TFormComDev",
         .create = [](StartupContext &c) {
             c.objects.keep(FormComDev, std::make_unique<TFormComDev>(
                                            TFormComDev::Parts{.channels = c.channels, .commands = c.commands,
                                                               .readings = c.readings, .overload = c.overload,
                                                               .drive = &c.drive, .motor = &c.motor},
                                            &c.motorWindow));
         }},
        windowRow<TFMArtSkal, FMArtSkal>("TFMArtSkal"),
        windowRow<TFInfo, FInfo>("TFInfo"),
        dataWindowRow<TFormTolList, FormTolList>("TFormTolList"),
        // The point editor and the graph are child windows of the curve list.
        {.name = "TFormTolWerte",
         .create = [](StartupContext &c) {
             c.objects.keep(FormTolWerte, std::make_unique<TFormTolWerte>(*FormTolList, c.dm));
         }},
        dataWindowRow<TFormDialogNew, FormDialogNew>("TFormDialogNew"),
        {.name = "TFormTolGraph",
         .create = [](StartupContext &c) {
             c.objects.keep(FormTolGraph, std::make_unique<TFormTolGraph>(*FormTolList, *FormTolWerte, c.dm));
         }},
        dataWindowRow<TFormAuswahl, FormAuswahl>("TFormAuswahl"),
        dataWindowRow<TQRMulti, QRMulti>("TQRMulti"),
        {.name = "TDM", .create = [](StartupContext &c) { c.dm.DataModuleCreate(); }},
        {.name = "TFormComTest",
         .create = [](StartupContext &c) {
             // The run works on the channels through the device set-up window created above.
             RunStation &station = c.objects.keep(
                 FormComTestStation,
                 std::make_unique<RunStation>(
                     RunStation::Parts{
                         .dm = c.dm,
                         .instruments = {.setup = *FormComDev, .readings = c.readings, .commands = c.commands,
                                         .channels = c.channels, .plan = *c.dm.TabMessArt, .sensors = *c.dm.TabSensor},
                         .drive = c.drive,
                         .motor = c.motor,
                         .overload = c.overload,
                     },
                     &c.motorWindow));
             c.objects.bind(FormComTest, station.window());
         }},
        windowRow<TFormPruef, FormPruef>("TFormPruef"),
        // The motor window, built ahead for the device set-up and the run, becomes the
        // program's here and gets the plan editor's parts.
        {.name = "TFormMotor",
         .create = [](StartupContext &c) {
             c.motorWindow.setHooks({
                 .preparePlanEditor = [] { FMessArt->Prepare(); },
                 .directionTexts = [] { return FMessArt->directionTexts(); },
                 .connection = motorConnection,
             });
             c.objects.bind(FormMotor, c.motorWindow);
         }},
        dataWindowRow<TListeAll, ListeAll>("TListeAll"),
        windowRow<TFAuflistMessungen, FAuflistMessungen>("TFAuflistMessungen"),
        {.name = "TMotor1", .create = [](StartupContext &c) { c.motor.FormCreate(); }},
        {.name = "TMultiCurve",
         .create = [](StartupContext &c) {
             c.objects.keep(MultiCurve, std::make_unique<TMultiCurve>(TMultiCurve::Parts{.dm = c.dm, .graph = *FormMain}));
         }},
        {.name = "TFChargen",
         .create = [](StartupContext &c) { c.objects.keep(FChargen, std::make_unique<TFChargen>(c.dm, *FormMain)); }},
        {.name = "TQRListForm",
         .create = [](StartupContext &c) { c.objects.keep(QRListForm, std::make_unique<TQRListForm>(c.dm, *FChargen)); }},
        {.name = "TFormDataView",
         .create = [](StartupContext &c) {
             c.objects.keep(FormDataView, std::make_unique<TFormDataView>(TFormDataView::Parts{
                                              .dm = c.dm, .graph = *FormMain, .list = *FAuflistMessungen,
                                              .saveDatabase = [] { FormStart->SaveDataBaseFast(); }}));
         }},
        windowRow<TFormAuflistfenster, FormAuflistfenster>("TFormAuflistfenster"),
        dataWindowRow<TQRMultiStat, QRMultiStat>("TQRMultiStat"),
        {.name = "TFDialogNewTolKurven",
         .create = [](StartupContext &c) {
             c.objects.keep(FDialogNewTolKurven, std::make_unique<TFDialogNewTolKurven>(*FormTolList, c.dm));
         }},
        windowRow<TQRListForm1, QRListForm1>("TQRListForm1"),
        {.name = "TQRHistogram",
         .create = [](StartupContext &c) { c.objects.keep(QRHistogram, std::make_unique<TQRHistogram>(c.dm, *FChargen)); }},
        windowRow<TPasswordDlg, PasswordDlg>("TPasswordDlg"),
        windowRow<TOKRightDlg, OKRightDlg>("TOKRightDlg"),
        windowRow<TFAudit, FAudit>("TFAudit"),
        {.name = "TFormSensor",
         .create = [](StartupContext &c) {
             // Closing the sensor editor makes its sensor the set-up's channel-1 sensor.
             c.objects.keep(FormSensor,
                            std::make_unique<TFormSensor>(c.dm, [](int channel) { FormComDev->WriteSensor(channel); }));
         }},
        windowRow<TFormHTMLHelp, FormHTMLHelp>("TFormHTMLHelp"),
        dataWindowRow<TFSchrauben, FSchrauben>("TFSchrauben"),
        dataWindowRow<TFFestigkeit, FFestigkeit>("TFFestigkeit"),
        dataWindowRow<TFzoom, Fzoom>("TFzoom"),
        // The step-list window reads its geometry on creation, which moves AppDir to the
        // current directory.
        dataWindowRow<TFormStepsList, FormStepsList>("TFormStepsList"),
        {.name = "TFDialogSteps",
         .create = [](StartupContext &c) {
             c.objects.keep(FDialogSteps, std::make_unique<TFDialogSteps>(*FormStepsList, c.dm));
         }},
        windowRow<TFormSteps, FormSteps>("TFormSteps"),
        windowRow<TFDBProjekt, FDBProjekt>("TFDBProjekt"),
        windowRow<TFDict, FDict>("TFDict"),
        // The channel window, built ahead for the device set-up and the run, becomes the
        // program's here.
        {.name = "TFormTaster5", .create = [](StartupContext &c) { c.objects.bind(FormTaster5, c.channels); }},
        windowRow<TQRMultiStatFrict, QRMultiStatFrict>("TQRMultiStatFrict"),
        dataWindowRow<TQRAllList, QRAllList>("TQRAllList"),
        windowRow<TQRArbeitProt, QRArbeitProt>("TQRArbeitProt"),
        windowRow<TArbeitStat, ArbeitStat>("TArbeitStat"),
        dataWindowRow<TFBezeichnung, FBezeichnung>("TFBezeichnung"),
        // The report jobs print without preview: the batch window's two reports as the menu
        // has prepared it, and the multi-curve statistics from the current measurement.
        {.name = "TPrintDialog",
         .create = [](StartupContext &c) {
             const TPrintDialog::Jobs jobs{
                 .batchList = [] { QRListForm->run(ReportRun::Print); },
                 .histogram = [] { QRHistogram->run(ReportRun::Print); },
                 .multiCurveStatistics = [] { MultiCurve->printStatistics(); },
             };
             c.objects.keep(PrintDialog, std::make_unique<TPrintDialog>(TPrintDialog::Parts{
                                             .dm = c.dm, .graph = *FormMain, .batch = *FChargen,
                                             .measurementList = *FAuflistMessungen, .jobs = jobs}));
         }},
        windowRow<TFQRFrictionProt, FQRFrictionProt>("TFQRFrictionProt"),
        windowRow<TQRTestBild, QRTestBild>("TQRTestBild"),
        windowRow<TQRFrictionOneChan, QRFrictionOneChan>("TQRFrictionOneChan"),
        windowRow<TPendrixRep, PendrixRep>("TPendrixRep"),
        dataWindowRow<TFQRMultistatBemerk, FQRMultistatBemerk>("TFQRMultistatBemerk"),
        windowRow<TFHeadText, FHeadText>("TFHeadText"),
        windowRow<TFAllMessages, FAllMessages>("TFAllMessages"),
    };
}

} // namespace

StartupSequence::StartupSequence() = default;

StartupSequence::~StartupSequence()
{
    m_objects.clear();
    m_masterData.reset();
    m_working.reset();
    m_protocolPrint.reset();
    m_graphCommands.reset();
    m_valuesEvaluation.reset();
    m_drive.reset();
    m_overload.reset();
    m_readings.reset();
    m_commands.reset();
    m_channels.reset();
    m_amplifier.reset();
    m_motorWindow.reset();
    m_ahead.clear();
    m_motor.reset();
    m_dataModule.reset();
}

void StartupSequence::createAll()
{
    m_dataModule = std::make_unique<TDM>();
    m_ahead.bind(DM, *m_dataModule);
    m_motor = std::make_unique<TMotor1>();
    m_ahead.bind(Motor1, *m_motor);
    m_amplifier = std::make_unique<AmplifierBinding>();
    if (!m_amplifier->load(AmplifierBinding::defaultLibraryName()))
        qWarning("Amplifier library not loaded: %s", qPrintable(m_amplifier->errorString()));
    m_channels = std::make_unique<TFormTaster5>();
    m_channels->setAmplifier(m_amplifier.get());
    m_commands = std::make_unique<ChannelCommands>(*m_channels, *m_amplifier);
    m_readings = std::make_unique<FormReadings>(*m_channels, *m_amplifier);
    m_readings->setCommands(*m_commands);
    m_drive = std::make_unique<RotaryDrive>(*m_channels);
    m_overload = std::make_unique<OverloadCheck>();
    m_valuesEvaluation = std::make_unique<StoredEvaluation>(currentPlanSnapshot);
    m_motorWindow = std::make_unique<TFormMotor>(*m_motor);
    StartupContext context{.dm = *m_dataModule, .motor = *m_motor, .channels = *m_channels, .commands = *m_commands,
                           .readings = *m_readings, .drive = *m_drive, .overload = *m_overload,
                           .valuesEvaluation = *m_valuesEvaluation, .motorWindow = *m_motorWindow,
                           .objects = m_objects};
    for (const StartupRow &row : startupRows()) {
        if (qstrcmp(row.name, "TDM") == 0)
            m_beforeDatabase = int(m_created.size());
        row.create(context);
        m_created.append(QLatin1String(row.name));
    }
    wire();
}

void StartupSequence::wire()
{
    m_working = std::make_unique<DataModuleDatabase>(*DM);
    FormStart->setWorkingDatabase(m_working.get());
    FDBProjekt->setWorkingDatabase(m_working.get());
    FDict->setDatabase(&DM->a5);
    QObject::connect(FDBProjekt, &TFDBProjekt::databaseChanged, FormStart, &TFormStart::ChangeCaption);
    // Closed options apply at once: the hints, and the measurement list shown anew by them.
    QObject::connect(GetAddress, &TGetAddress::optionsClosed, FormStart, [] {
        FormStart->SwitchHints();
        FAuflistMessungen->close();
        FAuflistMessungen->show();
    });
    // The sample list's "ID löschen" is the archive selection's deletion of the current sample.
    FormAuflistfenster->setDeleteSampleCommand([] { FormAuswahl->ToolButton6Click(); });
    FormAuswahl->setArchiveList(ListeAll);
    // START of the graph window and the measurement list, and the values command.
    m_graphCommands = std::make_unique<GraphCommands>(GraphCommands::Parts{
        .dm = *DM, .graph = *FormMain, .station = *FormComTestStation, .editor = *FormMesswerte, .list = *FAuflistMessungen});
    FAuflistMessungen->setBatchViewCommand([] { FChargen->showModal(); });
    FAuflistMessungen->setQuestionDialog([](const QString &question) { return OKRightDlg->ask(question) == TOKRightDlg::ResultYes; });
    // The curve views of the measurement list; the overlay holds the analysis' refresh.
    MultiCurve->setAnalysisView(FormDataView);
    FAuflistMessungen->setOverlayCommand([] { MultiCurve->showFromList(); });
    MultiCurve->setReports({.protocol = *QRMulti, .statistics = *QRMultiStat, .remarks = *FQRMultistatBemerk});
    FAuflistMessungen->setCurveAnalysisCommand([] {
        FormDataView->show();
        FormDataView->raise();
        FormDataView->activateWindow();
    });
    FAuflistMessungen->setSeriesStatisticsCommand([] { QRAllList->run(ReportRun::Preview, FAuflistMessungen); });
    // The protocol preview of the graph window and the measured-values editor.
    m_protocolPrint = std::make_unique<ProtocolPrintCommand>(ProtocolPrintCommand::Parts{
        .dm = *DM, .graph = *FormMain, .editor = *FormMesswerte,
        .listWindows = {FormAuflistfenster, FMArtSkal, FormMesswerte, FAuflistMessungen}, .sampleHeader = *FHeadText});
    // A run that a crash interrupted left its measurement marked: finish or remove it now.
    DataModuleRunEvaluation interruptedRunEvaluation(*DM);
    runrecovery::finishInterruptedRun(*DM, interruptedRunEvaluation);
    QObject::connect(FDict, &TFDict::tablesLanguageChanged, DM, [] {
        for (Table *list : {DM->TabKanalX, DM->TabAlauf, DM->TabKanalY, DM->TabTypeX, DM->TabTypeY, DM->TabScaleX,
                            DM->TabUrteilTxT, DM->TGeraet, DM->TMotlist})
            if (list && list->isOpen())
                list->refresh();
        // Their rows show the verdict, device and motor names through lookups.
        for (Table *shown : {DM->Table1, DM->TStatMat, DM->TabSetUp})
            if (shown && shown->isOpen())
                shown->refresh();
        if (Table *plans = DM->TabMessArt; plans && plans->isOpen()) {
            plans->close();
            plans->open();
        }
    });
    // Busy drivers and a running value loop disable the main window's commands that would
    // enter them or close their tables; the channels' watchdog brakes through the driver.
    TMotor1 *motor = m_motor.get();
    TFormTaster5 *channels = m_channels.get();
    const auto deviceActivity = [motor, channels] {
        const bool motorBusy = motor->isBusy();
        const bool readings = channels->isBusy() || channels->Heidenhain1->isBusy() || channels->Heidenhain2->isBusy()
            || FormComDev->valueLoopRunning();
        FormStart->setDeviceActivity(motorBusy, motorBusy || readings);
    };
    QObject::connect(motor, &TMotor1::busyChanged, FormStart, deviceActivity);
    QObject::connect(channels, &TFormTaster5::busyChanged, FormStart, deviceActivity);
    QObject::connect(channels->Heidenhain1, &THeidenhain6::busyChanged, FormStart, deviceActivity);
    QObject::connect(channels->Heidenhain2, &THeidenhain6::busyChanged, FormStart, deviceActivity);
    QObject::connect(FormComDev, &TFormComDev::valueLoopRunningChanged, FormStart, deviceActivity);
    QObject::connect(channels, &TFormTaster5::motorBrakeRequested, motor, &TMotor1::brakeFromWatchdog);
    wireMasterData();
    // F1 over the graph window opens the page on the graph.
    QObject::connect(new QShortcut(QKeySequence::HelpContents, FormMain), &QShortcut::activated, FormHTMLHelp,
                     [] { openHelpPage(GraphHelpPage); });
}

void StartupSequence::wireMasterData()
{
    FormTolList->setHooks({
        .measurementIntoCurve =
            [] {
                MeasurementBookmarks::ReadMyMessNrTStatMat(*DM->TStatMat);
                Button1KopierenClick(*DM);
                // An empty measurement leaves the curve empty, which is no failure.
                const bool nothingToTake = ValueBuffer.BufCount == 0;
                return EinfugenGrenzKurven(*DM) || nothingToTake;
            },
        .redrawMainGraph =
            [] {
                if (FormMain->isVisible())
                    FormMain->ShowGraph();
            },
    });
    // The plan editor's pop-up menus, and the values editor's unit commands, which then
    // apply the plan's display formats and the plan again.
    m_masterData = std::make_unique<MasterDataCommands>(
        *DM, MasterDataCommands::Editors{.curves = *FormTolList, .sensors = *FormSensor, .screws = *FSchrauben,
                                         .strengths = *FFestigkeit, .zoom = *Fzoom, .steps = *FormStepsList});
    QObject::connect(FMessArt, &TFMessArt::editorRequested, m_masterData.get(), &MasterDataCommands::open);
    QObject::connect(FMessArt, &TFMessArt::helpRequested, FormHTMLHelp, &openHelpPage);
    QObject::connect(FormMesswerte, &TFormMesswerte::unitEditorRequested, m_masterData.get(),
                     [commands = m_masterData.get()](const QString &item) {
                         commands->open(item);
                         const bool useCom2 = ReserveOptions::read(DM->TabSetUp->asText(QStringLiteral("Reserve"))).useCom2;
                         PlanDisplayFormat::ChangeDispFormat(*FMessArt, *DM, useCom2);
                         FormStart->EditSkalaIDChange();
                     });
    // A new sample: the main window applies its plan; a complete copy closes the data
    // windows while it runs.
    QObject::connect(FormDialogNew, &TFormDialogNew::sampleCreated, FormStart, &TFormStart::newSampleMade);
    QObject::connect(FormDialogNew, &TFormDialogNew::dataWindowsClosing, FormStart, [] {
        FAuflistMessungen->close();
        FormMain->close();
    });
    QObject::connect(FormDialogNew, &TFormDialogNew::dataWindowsBack, FormStart, [] {
        FAuflistMessungen->show();
        FormMain->show();
        FormMain->ShowGraph();
    });
}
