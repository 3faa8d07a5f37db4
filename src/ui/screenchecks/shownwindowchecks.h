#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

// The screen checks on the program's own windows, as a fresh installation
// opens them: each window that is shown, and again after a step of the user
// or a frame that opened in it changed it, is checked once it has stood
// still, with the render tool's checks. Each check is a record in the folder:
// NNNN.png (the window as drawn), NNNN.txt (its first line the window, then
// one finding a line), NNNN.taps (what a finger can tap in it, "x y w h<TAB>
// kind<TAB>text" on the screen: button, tab, or a list row's text), and a line
// "NNNN<TAB>window<TAB>title<TAB>x,y WxH<TAB>findings" appended to index.txt
// once they are written; a check that finds the window as its last record
// left it adds "NNNN<TAB>window<TAB>title<TAB>same" only. Main thread only.
class TShownWindowChecks : public QObject {
public:
    // The environment variable naming the folder; unset: no checks.
    static constexpr const char *FolderVariable = "MIRVALT_SCREEN_CHECKS";
    // The checks when the environment asks for them, else none. darkStyle
    // tells the style the windows are drawn in.
    static std::unique_ptr<TShownWindowChecks> FromEnvironment(std::function<bool()> darkStyle);

    TShownWindowChecks(const QString &folder, std::function<bool()> darkStyle);
    ~TShownWindowChecks() override;

    // How long a window stands still before it is checked.
    static constexpr int StillMs = 300;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending;
    void schedule(QWidget *window);
    void check(QWidget *window);
    bool record(const QString &line);

    QString m_folder;
    std::function<bool()> m_darkStyle;
    int m_next = 1;
    bool m_checking = false;
    QHash<QWidget *, Pending *> m_pending;
    QHash<QWidget *, qint64> m_lastShot;   // the picture's key of each window's last record
};
