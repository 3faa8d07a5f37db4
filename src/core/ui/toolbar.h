#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The tool bar at the top of the forms and frames: finger-sized buttons at
// its left and right ends and the title centred on the bar, whatever stands
// beside it (off centre only when it would not fit otherwise). A title that
// does not fit between the buttons takes a line of its own under them, so it
// is never cut and never widens the window.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The title stands between the buttons at this width (else under them).
    bool TitleBesideButtons(int width) const;

    QLabel *HeaderLabel = nullptr;

    static constexpr int ButtonHeight = 48;
    static constexpr int Margin = 6;
    static constexpr int Spacing = 6;
    // The width of the touch screens the windows open on.
    static constexpr int TouchScreenWidth = 1024;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    int sideWidth(const QWidget *box) const;
    int rowHeight() const;
    int titleWidth() const;   // the title on one line

    QWidget *m_leftBox = nullptr;
    QWidget *m_rightBox = nullptr;
    QHBoxLayout *m_left = nullptr;
    QHBoxLayout *m_right = nullptr;
};
