#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// A value of a settings page that does not convert: the page names the field
// so the form can show it and stay open on its tab.
class TBadSettingValue : public std::runtime_error {
public:
    TBadSettingValue(const QString &label, QWidget *control);
    QString Label;
    QWidget *Control;
};

// The labelled rows of a settings page inside a kinetic scroll area. Each
// control sits in a row of its own, so a page hides and shows whole rows.
class TSettingsRows {
public:
    explicit TSettingsRows(QWidget *page);

    QVBoxLayout *Layout() const { return m_layout; }
    QScrollArea *Scroll() const { return m_scroll; }

    QLabel *Header(const QString &text, const char *name = "");
    QLabel *Note(const QString &text, const char *name = "");
    QCheckBox *Switch(const char *name, const QString &label);
    QLineEdit *Edit(const char *name, const QString &label, bool masked = false);
    QComboBox *Combo(const char *name, const QString &label, const QStringList &items);
    // An editable list of numbers (or other choices) with free text.
    QComboBox *ComboEdit(const char *name, const QString &label, const QStringList &items);
    QPlainTextEdit *Memo(const char *name, const QString &label);
    QPushButton *Button(const char *name, const QString &text);
    // A web link of the deployment (section LINKS, key linkKey) shown as a
    // flat button: a tap opens it in the system browser (OpenLink).
    QPushButton *Link(const char *name, const QString &text, const QString &linkKey);
    // An edit with a "..." button at its right, in one row.
    QLineEdit *EditWithButton(const char *name, const QString &label, const char *buttonName, QPushButton **button);
    // Places any control in a row with the label (empty: no label).
    QWidget *Row(QWidget *control, const QString &label);
    void Stretch();

    static QStringList Numbers(int from, int to);

private:
    QVBoxLayout *m_layout = nullptr;
    QScrollArea *m_scroll = nullptr;
};

// Opens the deployment's link linkKey in the browser; an address the
// deployment lacks, or one the desktop does not open, is told to the user.
bool OpenLink(QWidget *owner, const QString &linkKey);

// The row of a control placed by TSettingsRows (the control itself otherwise).
QWidget *SettingsRowOf(QWidget *control);
void SetRowVisible(QWidget *control, bool visible);
bool RowShown(QWidget *control);
// The label text of a control's row.
QString RowLabel(QWidget *control);

// Text of a line or combo edit.
QString ControlText(QWidget *control);
// A whole number or the bad-value error naming the control's label.
int StrictInt(QWidget *control);
// The whole number the text begins with (blanks skipped), 0 without one.
int LeadingInt(const QString &text);
// Sets the index only when it is in range; -1 otherwise.
void SelectIndex(QComboBox *combo, int index);
