// The data navigator of the data windows: ten buttons (first, prior, next, last, insert,
// delete, edit, post, cancel, refresh) over a Table. In right-to-left mode the buttons
// are mirrored: the first visible button stands on the right.
#pragma once

#include <QIcon>
#include <QVector>
#include <QWidget>

#include <array>

class QToolButton;
class Table;

class TBiDiDBNavigator : public QWidget
{
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int ButtonCount = 10;

    explicit TBiDiDBNavigator(QWidget *parent = nullptr);

    // The table the buttons act on (not owned; nullptr detaches).
    void setDataSource(Table *table);
    Table *dataSource() const { return m_table; }

    // The picture of one button (GlyphFirst ... GlyphRefresh).
    QIcon glyph(Button button) const;
    void setGlyph(Button button, const QIcon &icon);
    // Shows or hides one button; the visible ones share the width.
    void setButtonVisible(Button button, bool visible);
    // Hints of the ten buttons in Button order.
    void setHints(const QStringList &hints);

    QToolButton *button(Button button) const { return m_buttons[std::size_t(button)]; }
    // True when the last visible button lies left of the first visible one.
    bool isMirrored() const;

    // The Left positions after mirroring: swapped pairwise from the outside in.
    static QVector<int> mirroredLefts(const QVector<int> &lefts);

signals:
    // A button was pressed; its action on the table follows.
    void beforeAction(TBiDiDBNavigator::Button button);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void arrange();
    void mirror();
    void click(Button button);
    void updateButtons();
    QVector<QToolButton *> visibleButtons() const;

    std::array<QToolButton *, ButtonCount> m_buttons{};
    Table *m_table = nullptr;
};
