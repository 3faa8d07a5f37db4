#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in a row and wraps what does not fit to the next line,
// so that a row of status items never asks for more width than the widest
// item. On each line the room left over goes to the items that expand
// horizontally (a name label), or else lies before a right-aligned item;
// the others keep their size hint; items are centred in their line's height.
// Its height follows its width (heightForWidth), and so does its minimum:
// the height of all its lines at the width it was last given.
class TWrapRowLayout : public QLayout {
public:
    explicit TWrapRowLayout(QWidget *parent = nullptr, int hSpacing = 6, int vSpacing = 4);
    ~TWrapRowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // The lines the items take at the layout's present width.
    int lineCount() const { return m_lines; }

private:
    int doLayout(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
    mutable int m_lines = 1;
    int m_width = 0;
    int m_laidLines = 0;
    int m_laidHeight = 0;
    bool m_relayoutPosted = false;
};
