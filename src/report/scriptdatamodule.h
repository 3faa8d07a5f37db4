#pragma once

#include <QObject>
#include <QString>

class TCheck;

// Texts of non-fiscal printouts (receipt copy, kitchen order, pre-receipt)
// from the shop's editable scripts in SCRIPT: JavaScript defining
// GetCheckText(width). Scripts run with no engine extensions (no files,
// processes, network or modules), see only Check, PayList, a read-only
// Options without secrets and the helper functions, and are time-limited.
class TScriptDataModule : public QObject {
    Q_OBJECT
public:
    explicit TScriptDataModule(QObject *owner = nullptr);

    // Kinds 0 and 1: Cheque.txt, 2: Kitchen.txt, 3: PreCheque.txt; others "".
    // "" and an Error line (tag "SCRIPT") when the script does not compile;
    // a run-time error of the script raises std::runtime_error.
    QString GetChequeText(const TCheck &check, int kind, int width);

    // The script file for a kind, "" when there is none.
    static QString ScriptFile(int kind);
    void SetTimeLimitMs(int ms) { m_timeLimitMs = ms; }

private:
    int m_timeLimitMs = 5000;
};

extern TScriptDataModule *ScriptDataModule;
