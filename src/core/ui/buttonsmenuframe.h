#pragma once

#include "core/ui/menubuttonslist.h"

#include <QList>
#include <QWidget>

class QScrollArea;
class TCornerButton;
class TFlowLayout;

// The tile menu of the start pages. Landscape: four columns and two rows in
// the middle of the frame; portrait: two columns in a kinetic scroll box.
// Fill MenuButtonsList, then CreateButtons.
class TButtonsMenuFrame : public QWidget {
    Q_OBJECT
public:
    explicit TButtonsMenuFrame(QWidget *parent = nullptr);
    ~TButtonsMenuFrame() override;

    void CreateButtons();

    QWidget *MainButtonsPanel = nullptr;
    QScrollArea *VertScrollBox1 = nullptr;
    QWidget *StartButtonsPanelLayout = nullptr;
    TMenuButtonsList MenuButtonsList;

    const QList<TCornerButton *> &Tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MainButtonsPanelResized();
    void StartButtonsPanelLayoutResized();

    TFlowLayout *m_flow = nullptr;
    QList<TCornerButton *> m_tiles;
    bool m_portrait = false;
};
