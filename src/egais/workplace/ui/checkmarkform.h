#pragma once

#include "core/ui/baseform.h"

class QLabel;
class QLineEdit;
class QWidget;

// The mark information window: a scanned or typed code, its kind, and what
// the marking service says about it.
class TCheckMarkForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TCheckMarkForm(QWidget *parent = nullptr);

    void onReceiveData(const QString &Data);
    void FillMarkInfo(const QString &Code);

    QLabel *TopLabel = nullptr;
    QLineEdit *InputEdit = nullptr;
    QWidget *InfoListBox = nullptr;
    QLabel *MarkTypeLabel = nullptr;
    QLineEdit *BarcodeEdit = nullptr;
    QLineEdit *NameEdit = nullptr;
    QLineEdit *ProducerEdit = nullptr;
    QLineEdit *StatusEdit = nullptr;
    QLineEdit *PGEdit = nullptr;
    QLabel *InfoLabel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift) override;
};
