#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class TEGAIS;
class TEGAISRests;

// Stand-ins of the workplace's other screens until they are built: each
// records the call it got in WorkplaceStandInCalls() and shows nothing, so
// the main window's commands can be followed.
QStringList &WorkplaceStandInCalls();

class TEGAISTTNFrame : public QWidget {
    Q_OBJECT
public:
    explicit TEGAISTTNFrame(QWidget *parent = nullptr);
    void ShowTTNInfo(int TTNCod, std::function<void()> onCloseFrame);
    void onReceiveData(const QString &Code);
    std::function<void()> fonCloseFrame;
};

struct TEGAISInventForm {
    static void Show(TEGAIS &aEGAIS, QWidget *Owner);
};
struct TEGAISRestsAddForm {
    // The editor on a new document with its kind page; True after a send.
    static bool CreateDocument(TEGAIS &aEGAIS, TEGAISRests *aDoc, bool StartPage, QWidget *Owner);
    // A copy of the document the last call got (none for a new one), and
    // what the call returns.
    static std::unique_ptr<TEGAISRests> &LastDocument();
    static bool &Result();
};
