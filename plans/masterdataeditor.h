// The frame every master-data editor shares: captioned edits bound to fields of one table,
// a data navigator, a grid of chosen columns and a back button, coloured and captioned in
// the current language each time it shows. Closing (back button, Esc, the window's close
// button) posts a pending edit first; when that fails the message is shown and the window
// stays open. Subclasses add their own buttons and what their window does on close.
#pragma once

#include "bididbnavigator.h"
#include "messages.h"
#include "tablegrid.h"

#include <QDialog>

#include <optional>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TDM;
class Table;

class MasterDataEditor : public QDialog
{
    Q_OBJECT
public:
    // A caption from the program's texts (with `arg` for its %1), or the display label of
    // a field ("table.field").
    struct Caption {
        std::optional<TextRef> text = {};
        const char *labelOf = nullptr;
        const char *arg = nullptr;

        QString resolve(const TDM &dm) const;
    };

    enum class Control { Line, Check };

    // One captioned control bound to a field of the editor's table.
    struct Edit {
        const char *name = nullptr;
        const char *field = nullptr;
        Caption caption = {};
        const char *label = nullptr;        // objectName of the caption label
        Control control = Control::Line;
        std::optional<TextRef> unit = {};   // shown after the control
    };

    // A caption of its own above the edits.
    struct Note {
        const char *name = nullptr;
        Caption caption = {};
    };

    struct Design {
        const char *objectName = nullptr;
        Caption title = {};
        std::vector<Note> notes = {};
        std::vector<Edit> edits = {};
        std::vector<TableGrid::Column> columns = {};     // empty: no grid
        bool gridEditable = true;
        std::vector<TBiDiDBNavigator::Button> buttons = {};  // the navigator's shown buttons
        bool staysOnTop = false;
    };

    // An editor over `table` of `dm` (both must outlive it).
    MasterDataEditor(TDM &dm, Table &table, Design design, QWidget *parent = nullptr);

    Table &table() const { return m_table; }
    // The control bound to `field`; nullptr when the editor has none.
    QWidget *control(const QString &field) const;

    TBiDiDBNavigator *DBNavigator;
    TableGrid *DBGrid1 = nullptr;
    QPushButton *BtBack;

protected:
    // Runs after the frame is captioned and coloured, at every showing.
    virtual void formShow() {}
    // Before the window closes: false keeps it open. The frame's own posts the pending edit.
    virtual bool formCloseQuery();
    // After the window has closed.
    virtual void formClose() {}

    TDM &dm() const { return m_dm; }
    // A row of buttons above the back button, for the subclass's own.
    QHBoxLayout *buttonRow() const { return m_buttons; }
    // The rows of captioned edits, for a subclass's own rows.
    QFormLayout *editRows() const { return m_edits; }

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    TDM &m_dm;
    Table &m_table;
    Design m_design;
    QFormLayout *m_edits;
    QHBoxLayout *m_buttons;
    std::vector<std::pair<QWidget *, Caption>> m_captions;  // labels and switches
    std::vector<QWidget *> m_controls;
};
