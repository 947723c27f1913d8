// The shared frame of the master-data editors.
#include "masterdataeditor.h"

#include "editorcontrols.h"
#include "fieldbinding.h"
#include "formcolours.h"
#include "navigatorhints.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A minimum size for the dialog. GridHeight applies only when a grid exists; otherwise the height
// minimum is 0.
constexpr int EditorMinimumWidth = 480;
constexpr int GridHeight = 480;

} // namespace

// `text` wins over `labelOf`, and `arg` only fills the %1 of a text. "skalen.Bezeichnung" asks
// table "skalen" for the label of field "Bezeichnung". Without a dot, left(-1) and mid(0) both
// yield the whole string, which then serves as table and field name. An unknown table gives an
// empty caption.
QString MasterDataEditor::Caption::resolve(const TDM &dm) const
{
    if (text)
        return arg ? text->text().arg(QLatin1String(arg)) : text->text();
    if (!labelOf)
        return QString();
    const QString target = QString::fromLatin1(labelOf);
    const int dot = target.indexOf(u'.');
    const Table *t = dm.table(target.left(dot));
    return t ? t->label(target.mid(dot + 1)) : QString();
}

MasterDataEditor::MasterDataEditor(TDM &dm, Table &table, Design design, QWidget *parent)
    : QDialog(parent)
    , DBNavigator(new TBiDiDBNavigator(this))
    , BtBack(namedButton("BtBack", this))
    , m_dm(dm)
    , m_table(table)
    , m_design(std::move(design))
    , m_edits(new QFormLayout)
    , m_buttons(new QHBoxLayout)
{
    setObjectName(QLatin1String(m_design.objectName));
    if (m_design.staysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint);
    // Notes are added before any edit, so they stay above the edits. They are kept in m_captions
    // for captioning but not in m_controls.
    for (const Note &n : m_design.notes) {
        auto *note = new QLabel(this);
        note->setObjectName(QLatin1String(n.name));
        note->setWordWrap(true);
        m_captions.emplace_back(note, n.caption);
        m_edits->addRow(note);
    }
    for (const Edit &e : m_design.edits) {
        if (e.control == Control::Check) {
            // A switch carries its caption itself.
            auto *box = new QCheckBox(this);
            box->setObjectName(QLatin1String(e.name));
            new FieldBinding(table, QLatin1String(e.field), box);
            m_controls.push_back(box);
            m_captions.emplace_back(box, e.caption);
            m_edits->addRow(box);
            continue;
        }
        // Pushed in the order of m_design.edits, for switches as well. control() relies on
        // m_controls[i] belonging to edits[i].
        QWidget *control = boundEdit(table, e.name, e.field, this);
        m_controls.push_back(control);
        auto *caption = new QLabel(this);
        if (e.label)
            caption->setObjectName(QLatin1String(e.label));
        m_captions.emplace_back(caption, e.caption);
        // The control gets stretch 1, so the unit label keeps its own width at the right of the
        // row.
        if (e.unit) {
            auto *row = new QHBoxLayout;
            auto *unit = new QLabel(this);
            m_captions.emplace_back(unit, Caption{.text = *e.unit});
            row->addWidget(control, 1);
            row->addWidget(unit);
            m_edits->addRow(caption, row);
        } else {
            m_edits->addRow(caption, control);
        }
    }
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    DBNavigator->setDataSource(&table);
    showOnly(*DBNavigator, m_design.buttons);
    // An empty button list hides the navigator completely rather than showing an empty bar.
    DBNavigator->setVisible(!m_design.buttons.empty());
    connect(BtBack, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_edits);
    layout->addWidget(DBNavigator);
    // Without columns, DBGrid1 stays nullptr; showEvent and the final resize both check for that.
    if (!m_design.columns.empty()) {
        DBGrid1 = new TableGrid(table, m_design.columns, m_design.gridEditable, this);
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        layout->addWidget(DBGrid1, 1);
    }
    m_buttons->addStretch();
    m_buttons->addWidget(BtBack);
    layout->addLayout(m_buttons);
    // Wide enough for the captions and a grid of a few columns.
    resize(sizeHint().expandedTo(QSize(EditorMinimumWidth, DBGrid1 ? GridHeight : 0)));
}

// A linear search by field name that returns the first match. The name is compared exactly against
// each Edit's `field`.
QWidget *MasterDataEditor::control(const QString &field) const
{
    for (std::size_t i = 0; i < m_design.edits.size(); ++i)
        if (field == QLatin1String(m_design.edits[i].field))
            return m_controls[i];
    return nullptr;
}

void MasterDataEditor::showEvent(QShowEvent *event)
{
    // Some lists (zoom factors, the second Y units) are opened by the window that uses them.
    if (!m_table.isOpen())
        m_table.open();
    setWindowTitle(m_design.title.resolve(m_dm));
    BtBack->setText(uiText(TextSlot::BackButton));
    // Captions are resolved at every showing, so a change of language shows on the next open.
    // Check boxes are QAbstractButtons, so switches get their text here too.
    for (const auto &[control, caption] : m_captions) {
        if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(caption.resolve(m_dm));
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setText(caption.resolve(m_dm));
    }
    formcolours::applyForm(*this);
    for (QWidget *control : m_controls)
        formcolours::applyField(*control);
    if (DBGrid1) {
        formcolours::applyGrid(*DBGrid1);
        DBGrid1->retitle();
    }
    SetNavigatorHints(*DBNavigator);
    // formShow runs last, so a subclass can override the frame's colours and texts.
    formShow();
    QDialog::showEvent(event);
}

bool MasterDataEditor::formCloseQuery()
{
    // A closed table has nothing to post. A failed post shows the database's last error and keeps
    // the window open.
    if (m_table.isOpen() && !m_table.post()) {
        showError(m_dm.a5.lastError());
        return false;
    }
    return true;
}

// accept() and reject() both end here, so every way of closing passes through formCloseQuery.
// formClose runs after QDialog::done, when the window is already closed.
void MasterDataEditor::done(int result)
{
    if (!formCloseQuery())
        return;
    QDialog::done(result);
    formClose();
}
