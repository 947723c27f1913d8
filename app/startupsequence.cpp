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

// The objects created ahead of the windows that need them.
struct Prerequisites {
    TFormTaster5 *channels = nullptr;
    ChannelCommands *commands = nullptr;
    FormReadings *readings = nullptr;
    RotaryDrive *drive = nullptr;
    OverloadCheck *overload = nullptr;
    StoredEvaluation *valuesEvaluation = nullptr;
};
Prerequisites prerequisites;

struct StartupRow {
    const char *name;
    QObject *(*create)();   // runs the object's creation; returns it when this sequence owns it
    void (*clear)();        // resets its global instance when it is freed
};

// A window owned by the sequence, kept in the global `instance`.
template <typename Window, Window *&instance>
StartupRow windowRow(const char *name)
{
    return {
        .name = name,
        .create = []() -> QObject * { return instance = new Window; },
        .clear = [] { instance = nullptr; },
    };
}

// A window over the data module, kept in the global `instance`.
template <typename Window, Window *&instance>
StartupRow dataWindowRow(const char *name)
{
    return {
        .name = name,
        .create = []() -> QObject * { return instance = new Window(*DM); },
        .clear = [] { instance = nullptr; },
    };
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
         .create = []() -> QObject * { return FormMesswerte = new TFormMesswerte(*DM, *prerequisites.valuesEvaluation); },
         .clear = [] { FormMesswerte = nullptr; }},
        windowRow<TFormMain, FormMain>("TFormMain"),
        {.name = "TFormComDev",
         .create = []() -> QObject * {
             return new TFormComDev({.channels = *prerequisites.channels, .commands = *prerequisites.commands,
                                     .readings = *prerequisites.readings, .overload = *prerequisites.overload,
                                     .drive = prerequisites.drive,
                                     .motor = Motor1, .motorWindow = nullptr});
         },
         .clear = [] { FormComDev = nullptr; }},
        windowRow<TFMArtSkal, FMArtSkal>("TFMArtSkal"),
        windowRow<TFInfo, FInfo>("TFInfo"),
        {.name = "TFormTolList",
         .create = []() -> QObject * { return FormTolList = new TFormTolList(*DM); },
         .clear = [] { FormTolList = nullptr; }},
        // The point editor and the graph are child windows of the curve list.
        {.name = "TFormTolWerte",
         .create = []() -> QObject * { return FormTolWerte = new TFormTolWerte(*FormTolList, *DM); },
         .clear = [] { FormTolWerte = nullptr; }},
        {.name = "TFormDialogNew",
         .create = []() -> QObject * { return FormDialogNew = new TFormDialogNew(*DM); },
         .clear = [] { FormDialogNew = nullptr; }},
        {.name = "TFormTolGraph",
         .create = []() -> QObject * { return FormTolGraph = new TFormTolGraph(*FormTolList, *FormTolWerte, *DM); },
         .clear = [] { FormTolGraph = nullptr; }},
        {.name = "TFormAuswahl",
         .create = []() -> QObject * { return FormAuswahl = new TFormAuswahl(*DM); },
         .clear = [] { FormAuswahl = nullptr; }},
        dataWindowRow<TQRMulti, QRMulti>("TQRMulti"),
        {.name = "TDM", .create = []() -> QObject * { DM->DataModuleCreate(); return nullptr; }, .clear = nullptr},
        {.name = "TFormComTest",
         .create = []() -> QObject * {
             // The run works on the channels through the device set-up window created above.
             FormComTestStation = new RunStation({
                 .dm = *DM,
                 .instruments = {.setup = *FormComDev, .readings = *prerequisites.readings,
                                 .commands = *prerequisites.commands, .channels = *prerequisites.channels,
                                 .plan = *DM->TabMessArt, .sensors = *DM->TabSensor},
                 .drive = *prerequisites.drive,
                 .motor = *Motor1,
                 .overload = *prerequisites.overload,
             });
             return FormComTestStation;
         },
         .clear = [] { FormComTestStation = nullptr; }},
        windowRow<TFormPruef, FormPruef>("TFormPruef"),
        {.name = "TFormMotor",
         .create = []() -> QObject * {
             FormMotor = new TFormMotor(*Motor1);
             FormMotor->setHooks({
                 .preparePlanEditor = [] { FMessArt->Prepare(); },
                 .directionTexts = [] { return FMessArt->directionTexts(); },
                 .connection = motorConnection,
             });
             if (FormComDev)
                 FormComDev->setMotorWindow(FormMotor);
             if (FormComTestStation)
                 FormComTestStation->setMotorWindow(FormMotor);
             return FormMotor;
         },
         .clear = [] { FormMotor = nullptr; }},
        {.name = "TListeAll",
         .create = []() -> QObject * { return ListeAll = new TListeAll(*DM); },
         .clear = [] { ListeAll = nullptr; }},
        windowRow<TFAuflistMessungen, FAuflistMessungen>("TFAuflistMessungen"),
        {.name = "TMotor1", .create = []() -> QObject * { Motor1->FormCreate(); return nullptr; }, .clear = nullptr},
        {.name = "TMultiCurve",
         .create = []() -> QObject * { return new TMultiCurve({.dm = *DM, .graph = *FormMain}); },
         .clear = [] { MultiCurve = nullptr; }},
        {.name = "TFChargen",
         .create = []() -> QObject * { return FChargen = new TFChargen(*DM, *FormMain); },
         .clear = [] { FChargen = nullptr; }},
        {.name = "TQRListForm",
         .create = []() -> QObject * { return QRListForm = new TQRListForm(*DM, *FChargen); },
         .clear = [] { QRListForm = nullptr; }},
        {.name = "TFormDataView",
         .create = []() -> QObject * {
             return new TFormDataView({.dm = *DM, .graph = *FormMain, .list = *FAuflistMessungen,
                                       .saveDatabase = [] { FormStart->SaveDataBaseFast(); }});
         },
         .clear = [] { FormDataView = nullptr; }},
        windowRow<TFormAuflistfenster, FormAuflistfenster>("TFormAuflistfenster"),
        dataWindowRow<TQRMultiStat, QRMultiStat>("TQRMultiStat"),
        {.name = "TFDialogNewTolKurven",
         .create = []() -> QObject * { return FDialogNewTolKurven = new TFDialogNewTolKurven(*FormTolList, *DM); },
         .clear = [] { FDialogNewTolKurven = nullptr; }},
        windowRow<TQRListForm1, QRListForm1>("TQRListForm1"),
        {.name = "TQRHistogram",
         .create = []() -> QObject * { return QRHistogram = new TQRHistogram(*DM, *FChargen); },
         .clear = [] { QRHistogram = nullptr; }},
        windowRow<TPasswordDlg, PasswordDlg>("TPasswordDlg"),
        windowRow<TOKRightDlg, OKRightDlg>("TOKRightDlg"),
        windowRow<TFAudit, FAudit>("TFAudit"),
        {.name = "TFormSensor",
         .create = []() -> QObject * {
             // Closing the sensor editor makes its sensor the set-up's channel-1 sensor.
             return FormSensor = new TFormSensor(*DM, [](int channel) { FormComDev->WriteSensor(channel); });
         },
         .clear = [] { FormSensor = nullptr; }},
        windowRow<TFormHTMLHelp, FormHTMLHelp>("TFormHTMLHelp"),
        dataWindowRow<TFSchrauben, FSchrauben>("TFSchrauben"),
        dataWindowRow<TFFestigkeit, FFestigkeit>("TFFestigkeit"),
        dataWindowRow<TFzoom, Fzoom>("TFzoom"),
        // The step-list window reads its geometry on creation, which moves AppDir to the
        // current directory.
        dataWindowRow<TFormStepsList, FormStepsList>("TFormStepsList"),
        {.name = "TFDialogSteps",
         .create = []() -> QObject * { return FDialogSteps = new TFDialogSteps(*FormStepsList, *DM); },
         .clear = [] { FDialogSteps = nullptr; }},
        windowRow<TFormSteps, FormSteps>("TFormSteps"),
        windowRow<TFDBProjekt, FDBProjekt>("TFDBProjekt"),
        windowRow<TFDict, FDict>("TFDict"),
        {.name = "TFormTaster5", .create = []() -> QObject * { return nullptr; }, .clear = nullptr},
        windowRow<TQRMultiStatFrict, QRMultiStatFrict>("TQRMultiStatFrict"),
        {.name = "TQRAllList",
         .create = []() -> QObject * { return QRAllList = new TQRAllList(*DM); },
         .clear = [] { QRAllList = nullptr; }},
        windowRow<TQRArbeitProt, QRArbeitProt>("TQRArbeitProt"),
        windowRow<TArbeitStat, ArbeitStat>("TArbeitStat"),
        dataWindowRow<TFBezeichnung, FBezeichnung>("TFBezeichnung"),
        // The report jobs print without preview: the batch window's two reports as the menu
        // has prepared it, and the multi-curve statistics from the current measurement.
        {.name = "TPrintDialog",
         .create = []() -> QObject * {
             const TPrintDialog::Jobs jobs{
                 .batchList = [] { QRListForm->run(ReportRun::Print); },
                 .histogram = [] { QRHistogram->run(ReportRun::Print); },
                 .multiCurveStatistics = [] { MultiCurve->printStatistics(); },
             };
             return PrintDialog = new TPrintDialog({.dm = *DM, .graph = *FormMain, .batch = *FChargen,
                                                    .measurementList = *FAuflistMessungen, .jobs = jobs});
         },
         .clear = [] { PrintDialog = nullptr; }},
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
    for (std::size_t i = m_objects.size(); i-- > 0;) {
        m_objects[i].reset();
        if (m_clearGlobals[i])
            m_clearGlobals[i]();
    }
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
    FormTaster5 = nullptr;
    m_amplifier.reset();
    m_motor.reset();
    Motor1 = nullptr;
    prerequisites = {};
    m_dataModule.reset();
}

void StartupSequence::createAll()
{
    m_dataModule = std::make_unique<TDM>();
    m_motor = std::make_unique<TMotor1>();
    Motor1 = m_motor.get();
    m_amplifier = std::make_unique<AmplifierBinding>();
    if (!m_amplifier->load(AmplifierBinding::defaultLibraryName()))
        qWarning("Amplifier library not loaded: %s", qPrintable(m_amplifier->errorString()));
    m_channels = std::make_unique<TFormTaster5>();
    FormTaster5 = m_channels.get();
    m_channels->setAmplifier(m_amplifier.get());
    m_commands = std::make_unique<ChannelCommands>(*m_channels, *m_amplifier);
    m_readings = std::make_unique<FormReadings>(*m_channels, *m_amplifier);
    m_readings->setCommands(*m_commands);
    m_drive = std::make_unique<RotaryDrive>(*m_channels);
    m_overload = std::make_unique<OverloadCheck>();
    m_valuesEvaluation = std::make_unique<StoredEvaluation>(currentPlanSnapshot);
    prerequisites = {.channels = m_channels.get(), .commands = m_commands.get(), .readings = m_readings.get(),
                     .drive = m_drive.get(), .overload = m_overload.get(),
                     .valuesEvaluation = m_valuesEvaluation.get()};
    for (const StartupRow &row : startupRows()) {
        if (qstrcmp(row.name, "TDM") == 0)
            m_beforeDatabase = int(m_created.size());
        m_objects.emplace_back(row.create());
        m_clearGlobals.push_back(row.clear);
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
    const auto deviceActivity = [] {
        const bool motorBusy = Motor1->isBusy();
        const bool readings = FormTaster5->isBusy() || Heidenhain1->isBusy() || Heidenhain2->isBusy()
            || FormComDev->valueLoopRunning();
        FormStart->setDeviceActivity(motorBusy, motorBusy || readings);
    };
    QObject::connect(Motor1, &TMotor1::busyChanged, FormStart, deviceActivity);
    QObject::connect(FormTaster5, &TFormTaster5::busyChanged, FormStart, deviceActivity);
    QObject::connect(Heidenhain1, &THeidenhain6::busyChanged, FormStart, deviceActivity);
    QObject::connect(Heidenhain2, &THeidenhain6::busyChanged, FormStart, deviceActivity);
    QObject::connect(FormComDev, &TFormComDev::valueLoopRunningChanged, FormStart, deviceActivity);
    QObject::connect(FormTaster5, &TFormTaster5::motorBrakeRequested, Motor1, &TMotor1::brakeFromWatchdog);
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
