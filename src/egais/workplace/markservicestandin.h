#pragma once

#include <QString>

// Stand-in of the marking client's service until it lands: the mark window
// asks it about one code. The marking client replaces these names.
struct TCRPTMark {
    QString fgtin;
    QString fproductName;
    QString fownerName;
    QString fproductGroup;
    QString fstatus;
    QString StatusName() const { return fstatus; }
};

class TMarkService {
public:
    virtual ~TMarkService() = default;
    // True with the mark's data; False with LastErrorMessage; may raise.
    // Called off the GUI thread.
    virtual bool GetMarkInfo(const QString &Code, TCRPTMark &Mark)
    {
        (void)Code;
        (void)Mark;
        LastErrorMessage = QStringLiteral("Сервис маркировки не подключен");
        return false;
    }
    QString LastErrorMessage;
};

// The program's service; tests put their own in.
inline TMarkService *&MarkService()
{
    static TMarkService none;
    static TMarkService *current = &none;
    return current;
}
