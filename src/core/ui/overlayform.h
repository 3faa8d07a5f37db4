#pragma once

#include <QRectF>
#include <QWidget>

class QFrame;
class TParentCover;

// The base of the overlays (dialogs, the wait message): a child widget over
// the whole covered form that dims it, swallows its mouse and keys, and shows
// a panel (r1) placed by PanelRect, centred by default. Without a form to
// cover it is a borderless, see-through window over the screen. Main thread only.
class TOverlayForm : public QWidget {
    Q_OBJECT
public:
    explicit TOverlayForm(QWidget *form);

    QWidget *aParentForm = nullptr;
    QFrame *r1 = nullptr;

    // A covered window too small for the panel's layout (a small stored or
    // inherited size) grows until the panel shows whole, within the free area
    // (the screen's when empty); a maximised or full-screen one stays.
    void FitOwnerToPanel(const QRect &freeArea = QRect());

protected:
    // Covers the form (another one when re-targeted) and places the panel.
    void CoverForm(QWidget *form);
    // The panel's place in the client area; 70% of it, centred, by default.
    virtual QRectF PanelRect() const;
    void LayoutPanel();

    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TParentCover *m_cover = nullptr;
};
