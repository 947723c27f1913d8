// Start-up rows: one per object, in the order the program has always created them.
#include "startupsequence.h"

#include "amplifierbinding.h"
#include "channelcommands.h"
#include "datamoduledatabase.h"
#include "datamodulerunevaluation.h"
#include "fdbprojekt.h"
#include "fauflistmessungen.h"
#include "fdict.h"
#include "fheadtext.h"
#include "finfo.h"
#include "fmartskal.h"
#include "fmessart.h"
#include "formauflistfenster.h"
#include "formcomdev.h"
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
#include "motor1.h"
#include "overloadcheck.h"
#include "okrightdlg.h"
#include "passworddlg.h"
#include "plansnapshot.h"
#include "pendingwindows.h"
#include "runrecovery.h"
#include "runstation.h"
#include "rotarydrive.h"
#include "storedevaluation.h"
#include "table.h"
#include "tdm.h"
#include "userformssettings.h"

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
        windowRow<TFormTolList, FormTolList>("TFormTolList"),
        windowRow<TFormTolWerte, FormTolWerte>("TFormTolWerte"),
        windowRow<TFormDialogNew, FormDialogNew>("TFormDialogNew"),
        windowRow<TFormTolGraph, FormTolGraph>("TFormTolGraph"),
        windowRow<TFormAuswahl, FormAuswahl>("TFormAuswahl"),
        windowRow<TQRMulti, QRMulti>("TQRMulti"),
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
        windowRow<TListeAll, ListeAll>("TListeAll"),
        windowRow<TFAuflistMessungen, FAuflistMessungen>("TFAuflistMessungen"),
        {.name = "TMotor1", .create = []() -> QObject * { Motor1->FormCreate(); return nullptr; }, .clear = nullptr},
        windowRow<TMultiCurve, MultiCurve>("TMultiCurve"),
        windowRow<TFChargen, FChargen>("TFChargen"),
        windowRow<TQRListForm, QRListForm>("TQRListForm"),
        windowRow<TFormDataView, FormDataView>("TFormDataView"),
        windowRow<TFormAuflistfenster, FormAuflistfenster>("TFormAuflistfenster"),
        windowRow<TQRMultiStat, QRMultiStat>("TQRMultiStat"),
        windowRow<TFDialogNewTolKurven, FDialogNewTolKurven>("TFDialogNewTolKurven"),
        windowRow<TQRListForm1, QRListForm1>("TQRListForm1"),
        windowRow<TQRHistogram, QRHistogram>("TQRHistogram"),
        windowRow<TPasswordDlg, PasswordDlg>("TPasswordDlg"),
        windowRow<TOKRightDlg, OKRightDlg>("TOKRightDlg"),
        windowRow<TFAudit, FAudit>("TFAudit"),
        windowRow<TFormSensor, FormSensor>("TFormSensor"),
        windowRow<TFormHTMLHelp, FormHTMLHelp>("TFormHTMLHelp"),
        windowRow<TFSchrauben, FSchrauben>("TFSchrauben"),
        windowRow<TFFestigkeit, FFestigkeit>("TFFestigkeit"),
        windowRow<TFzoom, Fzoom>("TFzoom"),
        {.name = "TFormStepsList",
         .create = []() -> QObject * {
             FormStepsList = new TFormStepsList;
             // The step-list window reads its geometry on creation, which moves AppDir
             // to the current directory.
             userforms::readGeometry(userforms::Window::SL);
             return FormStepsList;
         },
         .clear = [] { FormStepsList = nullptr; }},
        windowRow<TFDialogSteps, FDialogSteps>("TFDialogSteps"),
        windowRow<TFormSteps, FormSteps>("TFormSteps"),
        windowRow<TFDBProjekt, FDBProjekt>("TFDBProjekt"),
        windowRow<TFDict, FDict>("TFDict"),
        {.name = "TFormTaster5", .create = []() -> QObject * { return nullptr; }, .clear = nullptr},
        windowRow<TQRMultiStatFrict, QRMultiStatFrict>("TQRMultiStatFrict"),
        windowRow<TQRAllList, QRAllList>("TQRAllList"),
        windowRow<TQRArbeitProt, QRArbeitProt>("TQRArbeitProt"),
        windowRow<TArbeitStat, ArbeitStat>("TArbeitStat"),
        windowRow<TFBezeichnung, FBezeichnung>("TFBezeichnung"),
        windowRow<TPrintDialog, PrintDialog>("TPrintDialog"),
        windowRow<TFQRFrictionProt, FQRFrictionProt>("TFQRFrictionProt"),
        windowRow<TQRTestBild, QRTestBild>("TQRTestBild"),
        windowRow<TQRFrictionOneChan, QRFrictionOneChan>("TQRFrictionOneChan"),
        windowRow<TPendrixRep, PendrixRep>("TPendrixRep"),
        windowRow<TFQRMultistatBemerk, FQRMultistatBemerk>("TFQRMultistatBemerk"),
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
    m_working.reset();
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

QStringList StartupSequence::classNames()
{
    QStringList names;
    for (const StartupRow &row : startupRows())
        names.append(QLatin1String(row.name));
    return names;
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
    // START of the graph window and the measurement list, and the values command.
    m_graphCommands = std::make_unique<GraphCommands>(GraphCommands::Parts{
        .dm = *DM, .graph = *FormMain, .station = *FormComTestStation, .editor = *FormMesswerte, .list = *FAuflistMessungen});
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
}
