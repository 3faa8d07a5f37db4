#pragma once

#include <QString>
#include <QWidget>

// A picture of a mark's barcode (a sample code drawn in its symbology), shown
// where the cashier is told which code to scan. It takes the room it is left
// and asks for none, so the prompt's buttons keep their place on a small screen.
class TMarkPicture : public QWidget {
public:
    TMarkPicture(const QString &type, const QString &sample, QWidget *parent);

    QString Type() const { return m_type; }
    QSize sizeHint() const override { return QSize(220, 120); }
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_type;
    QString m_sample;
};
