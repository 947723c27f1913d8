// The workstation's settings file userforms.ini in AppDir: window geometry per window
// (a section named by its short code), last folders and database path, language, two
// switches and the rotary controller's values. Every routine opens the file, reads or
// writes its group and closes it; readers fill the variables of globals.h, writers store
// them. Missing files, sections, keys and values that are not numbers give the defaults.
// A writer that cannot save the file (full disk, no write permission) keeps the old file
// and tells the user which file failed and what to do; a run of such failures is told once.
#pragma once

#include <QString>
#include <optional>

namespace userforms {

// The windows whose geometry the file keeps; the section is the short code.
enum class Window { Mes, Ma, MAS, ST, AF, CT, TW, TL, TG, CH, AM, MC, DV, SL, SP };

// Position and size in pixels. The run window (CT) keeps only Top and Left.
struct Geometry {
    std::optional<int> height;
    int top = 0;
    std::optional<int> width;
    int left = 0;

    friend bool operator==(const Geometry &, const Geometry &) = default;
};

// Heights of the three panels of the measurement list window (AM: Label, Label2, Label3).
struct PanelHeights {
    int label = 40;
    int label2 = 40;
    int label3 = 40;

    friend bool operator==(const PanelHeights &, const PanelHeights &) = default;
};

// The file's name: sets globals::UserFormsIniPath from globals::AppDir and returns it.
QString iniPath();

// The section name of a window ("Ma", "AM", ...).
QString sectionName(Window window);
// The geometry used when the file has none.
Geometry defaultGeometry(Window window);
// True for the windows whose geometry is not written while they are maximised (Ma, AF, AM).
bool keepsGeometryWhenMaximised(Window window);

// Reads a window's geometry; a missing key gives its default. Reading SL first sets
// globals::AppDir to the process's current directory.
Geometry readGeometry(Window window);
// Writes a window's geometry, unless the window is maximised and keepsGeometryWhenMaximised;
// false only when the file cannot be written.
bool writeGeometry(Window window, const Geometry &geometry, bool maximised);

// AM: Label, Label2, Label3 (default 40 each).
PanelHeights readPanelHeights();
bool writePanelHeights(const PanelHeights &heights);

// Ma: X, Y1, Y2 <- globals::SavedXAxisSource, SavedY1AxisSource, SavedY2AxisSource. Only
// written: the program never applies the saved copies, so reading them back has no effect.
bool writeAxisSources();

// LastDir/Dir1 <-> globals::ExportDir. The write tells no failure of its own: the export it
// belongs to, or the close, tells a disk that is full.
void readExportDir();
bool writeExportDir();

// LastDir/DataDir -> globals::DatabaseFile; empty gives AppDir joined with "Data/standard.abs".
void readDatabaseFile();
// globals::DatabaseFile -> LastDir/DataDir.
bool writeDatabaseFile();

// LastDir/projektname -> globals::ProjectName.
void readProjectName();
// LastDir/ZipDir -> globals::ArchiveDir.
void readArchiveDir();

// LastDir/Language (default 1) -> globals::LangNo and LangLetter, LastLanguage (default 1)
// -> globals::LastLangNo. Any Language other than 1 reads as English (LangNo 2, "e").
void readLanguage();
// globals::LangNo -> LastDir/Language and LastDir/LastLanguage.
bool writeLanguage();

// Settings/LogFile, Settings/Korr (default false) <-> globals::PortTraceOn, KorrAllowed.
void readSettings();
bool writeSettings();

// MCType/Type, MCType/MCPlusGrad (default 2) <-> globals::MotorCapType, MotorCapPlusGrad.
void readMotorCap();
bool writeMotorCap();

} // namespace userforms
