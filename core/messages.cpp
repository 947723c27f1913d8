// The two-language table of the program's own texts, one row per message in the order of
// the enum; the language picks the column.
#include "messages.h"

#include "globals.h"

#include <iterator>

namespace {

// One message of the table. `id` is the enum value the row belongs to, and the two pointers are
// its German and English texts, with %1, %2 and so on left in for QString::arg. The lookup at run
// time goes by the row's position in Rows, not by `id`. The field exists only so the compile-time
// check below can catch a row that sits out of place.
struct Row {
    Msg id;
    const char *german;
    const char *english;
};

// clang-format off
constexpr Row Rows[] = {
    // --- Start-up and the database file
    {Msg::NoDatabase,
     "Daten nicht gefunden. Öffnen Sie bitte die richtige Datenbank.",
     "No database found. Open some database please."},
    {Msg::NoDatabaseChosen,
     "Keine Datenbank gefunden.\n\nDas Meßprogramm wird jetzt beendet. Starten Sie bitte neu.",
     "No database found.\n\nProgram will be closed now. Please restart."},
    {Msg::CopyOntoItself,
     "Eine Datenbank kann nicht auf sich selbst kopiert werden.",
     "A database cannot be copied onto itself."},
    {Msg::DatabaseFileName,
     "Datenbank",
     "Database"},

    // --- Database and file errors told as sentences: what happened, which file, what to do
    {Msg::DatabaseFileMissing,
     "Die Datenbankdatei \"%1\" gibt es nicht. Bitte wählen Sie die richtige Datenbank.",
     "The database file \"%1\" does not exist. Please choose the right database."},
    {Msg::DatabaseIsFolder,
     "\"%1\" ist ein Ordner und keine Datenbankdatei. Bitte wählen Sie eine Datenbankdatei.",
     "\"%1\" is a folder, not a database file. Please choose a database file."},
    {Msg::DatabaseNotRegularFile,
     "\"%1\" ist keine gewöhnliche Datei und kann nicht als Datenbank dienen. Bitte wählen Sie eine Datenbankdatei.",
     "\"%1\" is not a regular file and cannot serve as a database. Please choose a database file."},
    {Msg::DatabaseFileReadOnly,
     "Die Datenbank \"%1\" ist schreibgeschützt; das Programm darf sie nicht ändern. Bitte heben Sie den Schreibschutz auf oder arbeiten Sie mit einer Kopie.",
     "The database \"%1\" is write-protected; the program must not change it. Please remove the write protection or work on a copy."},
    {Msg::DatabaseInUse,
     "Die Datenbank \"%1\" wird von einem anderen Programm benutzt. Bitte beenden Sie das andere Programm und versuchen Sie es erneut.",
     "The database \"%1\" is in use by another program. Please close the other program and try again."},
    {Msg::DatabaseFolderNotWritable,
     "Die Datenbank \"%1\" kann nicht für dieses Programm reserviert werden, weil ihr Ordner schreibgeschützt ist. Bitte geben Sie den Ordner zum Schreiben frei.",
     "The database \"%1\" cannot be reserved for this program because its folder is write-protected. Please allow writing in the folder."},
    {Msg::DatabaseNotOpen,
     "Es ist keine Datenbank geöffnet. Bitte öffnen Sie eine Datenbank.",
     "No database is open. Please open a database."},
    {Msg::DatabaseBusyWithChange,
     "Eine andere Änderung der Datenbank läuft noch. Bitte warten Sie, bis sie fertig ist, und versuchen Sie es erneut.",
     "Another change of the database is still running. Please wait until it has finished and try again."},
    {Msg::DatabaseLocked,
     "Die Datenbank \"%1\" wird von einem anderen Programm benutzt und ist gesperrt. Bitte beenden Sie das andere Programm und versuchen Sie es erneut.",
     "The database \"%1\" is in use by another program and is locked. Please close the other program and try again."},
    {Msg::DatabaseDiskFull,
     "Die Datenbank \"%1\" kann nicht weiter wachsen: Der Datenträger ist voll. Bitte schaffen Sie Platz auf dem Datenträger und versuchen Sie es erneut.",
     "The database \"%1\" cannot grow any further: the disk is full. Please free space on the disk and try again."},
    {Msg::DatabaseReadOnly,
     "In die Datenbank \"%1\" kann nicht geschrieben werden: Die Datei ist schreibgeschützt oder wurde verschoben. Bitte prüfen Sie die Schreibrechte und starten Sie das Programm neu.",
     "The database \"%1\" cannot be written: the file is write-protected or has been moved. Please check the write permission and restart the program."},
    {Msg::DatabaseNotADatabase,
     "Die Datei \"%1\" ist keine Datenbank dieses Programms oder ist verschlüsselt. Bitte wählen Sie die richtige Datenbank.",
     "The file \"%1\" is not a database of this program or is encrypted. Please choose the right database."},
    {Msg::DatabaseIoError,
     "Beim Lesen oder Schreiben der Datenbank \"%1\" hat der Datenträger einen Fehler gemeldet. Bitte prüfen Sie den Datenträger und die Verbindung zu ihm; danach starten Sie das Programm neu.",
     "The disk reported an error while reading or writing the database \"%1\". Please check the disk and its connection, then restart the program."},
    {Msg::DatabaseDamaged,
     "Die Datenbank \"%1\" ist beschädigt. Bitte arbeiten Sie mit einer Sicherungskopie weiter oder lassen Sie die Datenbank prüfen.",
     "The database \"%1\" is damaged. Please continue with a backup copy or have the database checked."},
    {Msg::DatabaseCannotOpen,
     "Die Datenbank \"%1\" kann nicht geöffnet werden. Bitte prüfen Sie, ob die Datei und ihr Ordner erreichbar sind.",
     "The database \"%1\" cannot be opened. Please check that the file and its folder can be reached."},
    {Msg::DatabaseOtherError,
     "Die Datenbank \"%1\" hat einen Fehler gemeldet; die letzte Änderung wurde nicht gespeichert. Bitte versuchen Sie es erneut.",
     "The database \"%1\" reported an error; the last change was not stored. Please try again."},
    {Msg::DatabaseCopyFailed,
     "Die Kopie nach \"%1\" ist fehlgeschlagen; es wurde keine Datei angelegt.",
     "The copy to \"%1\" failed; no file was created."},
    {Msg::DatabaseCopyNotStored,
     "Die Kopie konnte nicht als \"%1\" abgelegt werden. Bitte prüfen Sie die Schreibrechte des Ordners.",
     "The copy could not be stored as \"%1\". Please check the write permission of the folder."},
    {Msg::DatabaseDoesNotMatch,
     "Die Datenbank \"%1\" passt nicht zu diesem Programm:",
     "The database \"%1\" does not match this program:"},
    {Msg::DatabaseTableMissing,
     "Die Tabelle \"%1\" fehlt.",
     "The table \"%1\" is missing."},
    {Msg::DatabaseCannotCreateTable,
     "Die Tabelle \"%1\" kann nicht angelegt werden.",
     "The table \"%1\" cannot be created."},
    {Msg::DatabaseCannotCreate,
     "Die Datenbank \"%1\" kann nicht angelegt werden.",
     "The database \"%1\" cannot be created."},
    {Msg::DatabaseAlreadyExists,
     "Die Datei \"%1\" gibt es schon.",
     "The file \"%1\" already exists."},
    {Msg::EngineDetail,
     "Meldung der Datenbank: %1",
     "Database engine: %1"},
    {Msg::FileNotWritten,
     "Die Datei \"%1\" konnte nicht geschrieben werden (%2). Die bisherige Datei bleibt unverändert. Bitte schaffen Sie Platz auf dem Datenträger oder prüfen Sie die Schreibrechte des Ordners.",
     "The file \"%1\" could not be written (%2). The previous file is kept unchanged. Please free disk space or check the write permission of the folder."},

    // --- Main window
    {Msg::LogOnHint,
     "Anmelden: anderen Prüfer wählen",
     "Log on: choose another tester"},
    {Msg::InfoHint,
     "Info über das Programm",
     "About the program"},
    {Msg::EditDictionaryMenu,
     "Wörterbuch bearbeiten",
     "Edit dictionary"},

    // --- Options window
    {Msg::InvertXOption,
     "X-Achse invertieren (Max links)",
     "Invert the X axis (max. on the left)"},
    {Msg::CorrectionOption,
     "Korrektur",
     "Correction"},

    // --- Measured-values editor and measurement list
    {Msg::CorrectionCaption,
     "Korrektur",
     "Correction"},
    {Msg::CorrectionHint,
     "Korrigiert X mit dem Korrekturfaktor",
     "Corrects X by the correction factor"},
    {Msg::UndoCorrectionCaption,
     "Korrektur rückgänging",
     "Undo correction"},
    {Msg::UndoCorrectionHint,
     "Nimmt die Korrektur von X zurück",
     "Takes the correction of X back"},
    {Msg::MeasurementMissing,
     "Die Messung %1 gibt es nicht mehr.",
     "The measurement %1 no longer exists."},
    {Msg::ExportMeasurementsHint,
     "Messreihen der Probe als Excel-Tabelle exportieren",
     "Export the sample's measurements as a spreadsheet"},
    {Msg::ListExportCaption,
     "Liste",
     "List"},
    {Msg::ListExportHint,
     "Liste der Messreihen als Textdatei exportieren",
     "Export the list of measurements as a text file"},
    {Msg::BatchViewCaption,
     "Charge",
     "Batch"},
    {Msg::BatchViewHint,
     "Chargenansicht mit Trend und Histogramm",
     "Batch view with trend and histogram"},
    {Msg::OverlayCaption,
     "Kurven",
     "Curves"},
    {Msg::OverlayHint,
     "Mehrere Kurven übereinander zeigen",
     "Show several curves overlaid"},
    {Msg::CurveAnalysisCaption,
     "Analyse",
     "Analysis"},
    {Msg::CurveAnalysisHint,
     "Einzelkurve auswerten",
     "Analyse a single curve"},

    // --- Graph window tool bar
    {Msg::PrintGraphCaption,
     "Graph drucken",
     "Print graph"},
    {Msg::TicksCaption,
     "Striche ein/aus",
     "Ticks on/off"},
    {Msg::ToleranceCaption,
     "Toleranz",
     "Tolerance"},
    {Msg::MeasuredValuesCaption,
     "Messwerte",
     "Values"},
    {Msg::LimitDepthCaption,
     "EHT",
     "EHT"},
    {Msg::AxisFormatHint,
     "X/Y Format",
     "X/Y format"},

    // --- Manual motor window
    {Msg::ConnectMotorHint,
     "Verbindet die Motorsteuerung",
     "Connects the motor controller"},
    {Msg::CloseMotorHint,
     "Hält den Motor an und schließt das Fenster",
     "Stops the motor and closes the window"},
    {Msg::LimitSwitchOpenerCaption,
     "Endschalter O",
     "Limit switch NC"},
    {Msg::LimitSwitchOpenerHint,
     "Endschalter als Öffner",
     "Limit switches normally closed"},
    {Msg::LimitSwitchCloserCaption,
     "Endschalter S",
     "Limit switch NO"},
    {Msg::LimitSwitchCloserHint,
     "Endschalter als Schließer",
     "Limit switches normally open"},
    {Msg::TowardMotor,
     "zum Motor",
     "toward the motor"},
    {Msg::AwayFromMotor,
     "vom Motor",
     "away from the motor"},
    {Msg::SaveAsOpticsPosition,
     "als Optikposition speichern",
     "save as optics position"},
    {Msg::SaveAsHeadPosition,
     "als Kopfposition speichern",
     "save as head position"},
    {Msg::MotorPortChangeHint,
     "Zum Ändern der Schnittstelle für die Motorsteuerung \nmüssen Sie das Messprogramm beenden.\nNach dem Start wählen Sie direkt die Motorfunktionen an.",
     "To change the port of the motor controller\nyou must close the program.\nAfter the start, choose the motor functions first."},
    {Msg::AllSwitchesClosed,
     "alle Schalter zu",
     "all switches closed"},
    {Msg::Switches13Closed,
     "Schalter 1+3 zu",
     "switches 1+3 closed"},
    {Msg::Switches23Closed,
     "Schalter 2+3 zu",
     "switches 2+3 closed"},
    {Msg::Switch3Closed,
     "Schalter 3 zu",
     "switch 3 closed"},
    {Msg::Switches12Closed,
     "Schalter 1+2 zu",
     "switches 1+2 closed"},
    {Msg::Switch1Closed,
     "Schalter 1 zu",
     "switch 1 closed"},
    {Msg::Switch2Closed,
     "Schalter 2 zu",
     "switch 2 closed"},
    {Msg::NoSwitchClosed,
     "kein Schalter zu",
     "no switch closed"},

    // --- Instruments and serial ports
    {Msg::DeviceWithoutLineSettings,
     "Für das Gerät %1 gibt es keine Schnittstelleneinstellungen; es kann nicht gelesen werden. Bitte ein anderes Gerät wählen.",
     "The device %1 has no line settings; it cannot be read. Please choose another device."},
    {Msg::NotAnInteger,
     "'%1' ist keine gültige ganze Zahl.",
     "'%1' is not a valid integer value."},
    {Msg::NotANumber,
     "'%1' ist keine gültige Zahl.",
     "'%1' is not a valid floating point value."},
};
// clang-format on

constexpr bool inEnumOrder()
{
    // Walks every row and requires the row at position i to carry the enumerator whose value is i.
    // This works because Msg gives no explicit values, so its values run 0, 1, 2 … in declaration
    // order. Rows[0] must therefore be NoDatabase and Rows[3] must be DatabaseFileName. Being
    // constexpr, the loop runs inside the static_assert below, so a mismatch stops the build
    // instead of showing the wrong text at run time.
    for (std::size_t i = 0; i < std::size(Rows); ++i)
        if (Rows[i].id != Msg(i))
            return false;
    // Reached only when no position disagreed. An empty table would also end here, but the size
    // check next to it rules that out, since Msg::Count is far above zero.
    return true;
}
// Msg::Count is declared last, so its value is the number of enumerators before it, and the table
// must have exactly that many rows. Together with the order check, a build succeeds only with one
// row per message at the index equal to its value, none missing and none repeated. An enumerator
// added without its row at the same place, or a row added without its enumerator, fails
// compilation.
static_assert(std::size(Rows) == std::size_t(MsgCount), "every message has one row");
// Runs the loop above at compile time. The quoted text is what the compiler reports when a row
// sits at the wrong place.
static_assert(inEnumOrder(), "the rows follow the order of the enum");

} // namespace

// Looks the text up by the numeric value of `id` and takes the German or the English column
// according to `langNo`. Placeholders stay in the returned text for the caller to fill. For
// example, msgText(Msg::DatabaseFileMissing, n).arg(path) puts the path in place of %1 in
// whichever language came back, so the placeholders must match between both columns.
QString msgText(Msg id, qint32 langNo)
{
    // Indexes directly, without a range check, so `id` must be one of the messages proper, below
    // Msg::Count, which has no row of its own. The order checks are what make position
    // std::size_t(id) the row of `id`. For DatabaseFileName, value 3, this is the fourth row,
    // giving "Datenbank" or "Database".
    const Row &row = Rows[std::size_t(id)];
    // The choice of column is left to globals::isGerman, so both overloads follow the same rule.
    // The narrow literals are decoded as UTF-8, which the German column needs for its umlauts and
    // ß. Each call builds a new QString from the row.
    return QString::fromUtf8(globals::isGerman(langNo) ? row.german : row.english);
}

// Covers the usual case, where the language is the program-wide setting rather than one passed in.
QString msgText(Msg id)
{
    // globals::LangNo is read at each call, so a language switch affects only texts fetched
    // afterwards. A string fetched earlier, such as a caption already set on a control, keeps the
    // old language until it is fetched again.
    return msgText(id, globals::LangNo);
}
