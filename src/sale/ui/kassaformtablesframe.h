#pragma once

#include "sale/ui/kassaformbaseframe.h"

#include <QMap>

class QLabel;
class QPushButton;
class QScrollArea;
class TTable;
class TTablesFlow;

// The restaurant table choice: one large button per table with the sum of
// its open orders; a table opens its order on the sale screen.
class TKassaFormTablesFrame : public TKassaFormBaseFrame {
    Q_OBJECT
public:
    TKassaFormTablesFrame(TKassaForm &form, QWidget *parent);
    ~TKassaFormTablesFrame() override;

    void Show() override;
    void FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
    void CreateTableButtons();
    void FillTables();
    void TableButtonClick(QPushButton *Sender);
    void VertScrollBox2Resize();
    QList<QPushButton *> TableButtons() const;

    QMap<int, TTable *> TablesList;
    QLabel *TablesLabel = nullptr;
    QScrollArea *VertScrollBox2 = nullptr;
    TTablesFlow *TablesFlowLayout = nullptr;

private:
    void clearTables();
};
