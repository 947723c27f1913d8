// userforms.ini: one table row per window (section, default geometry, whether a
// maximised window keeps its last normal geometry), and one reader and writer per group
// of keys. Each call loads the whole file and a writer saves it whole, so sections and
// keys written by others survive.
#include "userformssettings.h"

#include "toldfaults.h"

#include "globals.h"
#include "inifile.h"
#include "userdialogs.h"

#include <QDir>

namespace userforms {

// The one writer of the values read from the settings file.
struct SettingsFileReader {
    static globals::SettingsFileValues &values() { return globals::settingsFile.write(); }
};

namespace {

struct WindowRow {
    Window window;
    const char *section;
    Geometry defaults;
    bool keepWhenMaximised = false;
};

const WindowRow windowRows[] = {
    {.window = Window::Mes, .section = "Mes", .defaults = {.height = 531, .top = 53, .width = 480, .left = 164}},
    // The data windows of the first start sit beside each other at their smallest sizes on a
    // 1280x800 screen, left of the main window's tool bar and right of its menu: sample
    // header over measurement list, graph over sample list.
    {.window = Window::Ma, .section = "Ma", .defaults = {.height = 400, .top = 21, .width = 450, .left = 760},
     .keepWhenMaximised = true},
    {.window = Window::MAS, .section = "MAS", .defaults = {.height = 220, .top = 378, .width = 585, .left = 11}},
    {.window = Window::ST, .section = "ST", .defaults = {.height = 370, .top = 21, .width = 630, .left = 120}},
    {.window = Window::AF, .section = "AF", .defaults = {.height = 340, .top = 449, .width = 450, .left = 760},
     .keepWhenMaximised = true},
    {.window = Window::CT, .section = "CT", .defaults = {.height = std::nullopt, .top = 75, .width = std::nullopt, .left = 100}},
    {.window = Window::TW, .section = "TW", .defaults = {.height = 444, .top = 75, .width = 366, .left = 111}},
    {.window = Window::TL, .section = "TL", .defaults = {.height = 444, .top = 75, .width = 366, .left = 111}},
    {.window = Window::TG, .section = "TG", .defaults = {.height = 444, .top = 75, .width = 366, .left = 111}},
    {.window = Window::CH, .section = "CH", .defaults = {.height = 646, .top = 75, .width = 366, .left = 648}},
    {.window = Window::AM, .section = "AM", .defaults = {.height = 372, .top = 419, .width = 630, .left = 120},
     .keepWhenMaximised = true},
    {.window = Window::MC, .section = "MC", .defaults = {.height = 400, .top = 1, .width = 366, .left = 1}},
    {.window = Window::DV, .section = "DV", .defaults = {.height = 400, .top = 1, .width = 366, .left = 1}},
    {.window = Window::SL, .section = "SL", .defaults = {.height = 646, .top = 75, .width = 366, .left = 648}},
    // The step window's copy of the step-list geometry: written as the list closes, read by nothing.
    {.window = Window::SP, .section = "SP", .defaults = {.height = 646, .top = 75, .width = 366, .left = 648}},
};

const WindowRow &rowOf(Window window)
{
    for (const WindowRow &row : windowRows) {
        if (row.window == window)
            return row;
    }
    Q_UNREACHABLE();
}

const QString LastDir = QStringLiteral("LastDir");
const QString SettingsSection = QStringLiteral("Settings");
const QString MCType = QStringLiteral("MCType");
const QString AM = QStringLiteral("AM");
const QString Ma = QStringLiteral("Ma");

IniFile loaded()
{
    IniFile ini;
    ini.load(iniPath());
    return ini;
}

// A closing program writes the file once per group of keys; a full disk is told once,
// not once per group, until a write of that file succeeds again, and not at all when the
// user was told already that this disk is full (the database beside it could not grow).
QString failureShownFor;

// Whether a failed save is told at once, or left to the next save that tells (the close).
enum class Failure { Told, LeftToTheNextSave };

// Loads the file, lets `change` write into it and saves it whole; a failed save keeps the
// old file and is reported to the user.
template <typename Change>
bool update(Change change, Failure failed = Failure::Told)
{
    IniFile ini;
    const QString path = iniPath();
    if (!ini.load(path))
        return false;
    change(ini);
    QString failure;
    bool diskFull = false;
    if (ini.save(path, &failure, &diskFull)) {
        failureShownFor.clear();
        toldfaults::noteDiskHasRoom(path);
        return true;
    }
    if (failed == Failure::LeftToTheNextSave)
        return false;
    if (failureShownFor != path && !(diskFull && toldfaults::diskFullTold(path)))
        showError(failure);
    failureShownFor = path;
    return false;
}

} // namespace

QString iniPath()
{
    SettingsFileReader::values().UserFormsIniPath = QDir(globals::AppDir).filePath(QStringLiteral("userforms.ini"));
    return globals::UserFormsIniPath;
}

QString sectionName(Window window)
{
    return QString::fromLatin1(rowOf(window).section);
}

Geometry defaultGeometry(Window window)
{
    return rowOf(window).defaults;
}

bool keepsGeometryWhenMaximised(Window window)
{
    return rowOf(window).keepWhenMaximised;
}

Geometry readGeometry(Window window)
{
    if (window == Window::SL)
        globals::AppDir = QDir::currentPath();
    const IniFile ini = loaded();
    const QString section = sectionName(window);
    Geometry geometry = defaultGeometry(window);
    if (geometry.height)
        geometry.height = ini.readInt(section, QStringLiteral("Height"), *geometry.height);
    geometry.top = ini.readInt(section, QStringLiteral("Top"), geometry.top);
    if (geometry.width)
        geometry.width = ini.readInt(section, QStringLiteral("Width"), *geometry.width);
    geometry.left = ini.readInt(section, QStringLiteral("Left"), geometry.left);
    return geometry;
}

bool writeGeometry(Window window, const Geometry &geometry, bool maximised)
{
    if (maximised && keepsGeometryWhenMaximised(window))
        return true;
    const bool sized = defaultGeometry(window).height.has_value();
    return update([&](IniFile &ini) {
        const QString section = sectionName(window);
        if (sized && geometry.height)
            ini.writeInt(section, QStringLiteral("Height"), *geometry.height);
        ini.writeInt(section, QStringLiteral("Top"), geometry.top);
        if (sized && geometry.width)
            ini.writeInt(section, QStringLiteral("Width"), *geometry.width);
        ini.writeInt(section, QStringLiteral("Left"), geometry.left);
    });
}

PanelHeights readPanelHeights()
{
    const IniFile ini = loaded();
    const PanelHeights defaults;
    return {.label = ini.readInt(AM, QStringLiteral("Label"), defaults.label),
            .label2 = ini.readInt(AM, QStringLiteral("Label2"), defaults.label2),
            .label3 = ini.readInt(AM, QStringLiteral("Label3"), defaults.label3)};
}

bool writePanelHeights(const PanelHeights &heights)
{
    return update([&](IniFile &ini) {
        ini.writeInt(AM, QStringLiteral("Label"), heights.label);
        ini.writeInt(AM, QStringLiteral("Label2"), heights.label2);
        ini.writeInt(AM, QStringLiteral("Label3"), heights.label3);
    });
}

bool writeAxisSources()
{
    return update([](IniFile &ini) {
        ini.writeInt(Ma, QStringLiteral("X"), globals::SavedXAxisSource);
        ini.writeInt(Ma, QStringLiteral("Y1"), globals::SavedY1AxisSource);
        ini.writeInt(Ma, QStringLiteral("Y2"), globals::SavedY2AxisSource);
    });
}

void readExportDir()
{
    globals::ExportDir = loaded().readString(LastDir, QStringLiteral("Dir1"));
}

bool writeExportDir()
{
    // Written while an export begins: a disk too full for the settings is told by the export
    // itself when it is the export's disk too, else by the close.
    return update([](IniFile &ini) { ini.writeString(LastDir, QStringLiteral("Dir1"), globals::ExportDir); },
                  Failure::LeftToTheNextSave);
}

void readDatabaseFile()
{
    globals::DatabaseFile = loaded().readString(LastDir, QStringLiteral("DataDir"));
    if (globals::DatabaseFile.isEmpty())
        globals::DatabaseFile = QDir(globals::AppDir).filePath(QStringLiteral("Data/standard.abs"));
}

bool writeDatabaseFile()
{
    return update([](IniFile &ini) { ini.writeString(LastDir, QStringLiteral("DataDir"), globals::DatabaseFile); });
}

void readProjectName()
{
    SettingsFileReader::values().ProjectName = loaded().readString(LastDir, QStringLiteral("projektname"));
}

void readArchiveDir()
{
    SettingsFileReader::values().ArchiveDir = loaded().readString(LastDir, QStringLiteral("ZipDir"));
}

void readLanguage()
{
    const IniFile ini = loaded();
    // Only German has its own code; any other value would leave the UI without texts.
    const bool german = globals::isGerman(ini.readInt(LastDir, QStringLiteral("Language"), globals::LangGerman));
    globals::LangNo = german ? globals::LangGerman : globals::LangEnglish;
    globals::LangLetter = german ? QStringLiteral("d") : QStringLiteral("e");
    SettingsFileReader::values().LastLangNo = ini.readInt(LastDir, QStringLiteral("LastLanguage"), globals::LangGerman);
}

bool writeLanguage()
{
    return update([](IniFile &ini) {
        ini.writeInt(LastDir, QStringLiteral("Language"), globals::LangNo);
        ini.writeInt(LastDir, QStringLiteral("LastLanguage"), globals::LangNo);
    });
}

void readSettings()
{
    const IniFile ini = loaded();
    SettingsFileReader::values().PortTraceOn = globals::toFlag(ini.readBool(SettingsSection, QStringLiteral("LogFile"), false));
    SettingsFileReader::values().KorrAllowed = globals::toFlag(ini.readBool(SettingsSection, QStringLiteral("Korr"), false));
}

bool writeSettings()
{
    return update([](IniFile &ini) {
        ini.writeBool(SettingsSection, QStringLiteral("LogFile"), globals::isSet(globals::PortTraceOn));
        ini.writeBool(SettingsSection, QStringLiteral("Korr"), globals::isSet(globals::KorrAllowed));
    });
}

void readMotorCap()
{
    const IniFile ini = loaded();
    SettingsFileReader::values().MotorCapType = ini.readInt(MCType, QStringLiteral("Type"), 2);
    SettingsFileReader::values().MotorCapPlusGrad = ini.readInt(MCType, QStringLiteral("MCPlusGrad"), 2);
}

bool writeMotorCap()
{
    return update([](IniFile &ini) {
        ini.writeInt(MCType, QStringLiteral("Type"), globals::MotorCapType);
        ini.writeInt(MCType, QStringLiteral("MCPlusGrad"), globals::MotorCapPlusGrad);
    });
}

} // namespace userforms
