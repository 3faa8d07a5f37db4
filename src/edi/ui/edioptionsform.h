#pragma once

#include "core/ui/baseform.h"

#include <QDateTime>

class QDateEdit;

// "Настройки ЭДО": the start dates of the next exchange pass for one
// organisation; closing the form (any way) stores what it shows.
class TEDIOptionsForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TEDIOptionsForm(QWidget *parent = nullptr);

    QString INN;
    QDateEdit *IncomingDateEdit = nullptr;
    QDateEdit *OutgoingDateEdit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool FormClose() override;

private:
    QDateTime m_incoming, m_outgoing;
    bool m_loaded = false;
};
