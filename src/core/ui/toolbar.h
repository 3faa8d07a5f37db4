#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The tool bar at the top of the forms and frames: finger-sized buttons at
// its left and right ends and the title between them.
class TToolBar : public QWidget {
    Q_OBJECT
public:
    enum class TSide { Left, Right };

    explicit TToolBar(QWidget *parent);

    // A button that never takes the focus, in the touch font.
    QPushButton *AddButton(const QString &text, TSide side, const QString &name = QString());
    // Any control; a button gets the tool-bar look. index -1 appends.
    void Add(QWidget *control, TSide side, int index = -1);
    QHBoxLayout *SideLayout(TSide side) const { return side == TSide::Left ? m_left : m_right; }

    QLabel *HeaderLabel = nullptr;

    static constexpr int ButtonHeight = 48;

private:
    QHBoxLayout *m_left = nullptr;
    QHBoxLayout *m_right = nullptr;
};
