#include "ui/screenchecks/shownwindowchecks.h"

#include "core/ui/mainuiservices.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/screenchecks/screenchecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// The windows a person works in: not the pop-ups of a control (a drop-down's
// list, a tool tip), which close with it.
bool checkedWindow(const QWidget *w)
{
    if (!w || !w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop
           && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

// The name the window's settings go by (its object name, else its class's).
QString windowName(const QWidget *w)
{
    return FormSectionName(w);
}

// One line of a record: no tab or line break of a title splits it.
QString field(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a finger can tap in the window, where it shows on the screen: its
// buttons, tabs and the texts of its list rows in view, one "x y w h<TAB>kind<TAB>text"
// a line (kind: button, tab or row).
QStringList tapTargets(QWidget *window)
{
    QStringList lines;
    auto shownAt = [window](QWidget *w, const QRect &local) {
        const QRect visible = w->visibleRegion().boundingRect().intersected(local);
        return visible.isEmpty() ? QRect() : QRect(w->mapToGlobal(visible.topLeft()), visible.size());
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisible())
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty()) {
            // A check or radio box takes a tap on its mark and caption only.
            QRect area = w->rect();
            const bool radio = qobject_cast<QRadioButton *>(w) != nullptr;
            if (radio || qobject_cast<QCheckBox *>(w)) {
                QStyleOptionButton opt;
                opt.initFrom(w);
                opt.text = button->text();
                area = w->style()->subElementRect(radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect,
                                                  &opt, w);
            }
            if (const QRect r = shownAt(w, area); !r.isEmpty())
                lines << rectText(r) + QStringLiteral("\tbutton\t") + field(button->text());
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (const QRect r = shownAt(w, tabs->tabRect(i)); !r.isEmpty() && tabs->isTabVisible(i))
                    lines << rectText(r) + QStringLiteral("\ttab\t") + field(tabs->tabText(i));
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
            // A plain list's rows: their text, or the texts of a row a widget draws.
            const QAbstractItemModel *model = view->model();
            for (int i = 0; i < model->rowCount(view->rootIndex()) && i < 200; ++i) {
                const QModelIndex index = model->index(i, 0, view->rootIndex());
                const QRect r = shownAt(view->viewport(), view->visualRect(index));
                if (r.isEmpty())
                    continue;
                for (const int role : {int(Qt::DisplayRole), int(Qt::UserRole), int(Qt::UserRole) + 1})
                    if (const QString text = index.data(role).toString(); !text.isEmpty())
                        lines << rectText(r) + QStringLiteral("\trow\t") + field(text);
            }
        } else if (auto *list = qobject_cast<TListView *>(w)) {
            QWidget *view = list->viewport();
            for (int i = 0; i < list->ItemCount(); ++i) {
                const QRect item = list->GetItemRect(i).toAlignedRect();
                if (!item.intersects(view->rect()))
                    continue;
                const TListViewItem *row = list->Items().Item(i);
                for (int d = 0; d < row->Count(); ++d) {
                    const auto *text = dynamic_cast<const TListItemText *>(row->Object(d));
                    if (!text || !text->Visible || text->Text.isEmpty())
                        continue;
                    if (const QRect r = shownAt(view, text->PlaceIn(item).toAlignedRect().intersected(item)); !r.isEmpty())
                        lines << rectText(r) + QStringLiteral("\trow\t") + field(text->Text);
                }
            }
        }
    }
    return lines;
}

} // namespace

struct TShownWindowChecks::Pending {
    QTimer timer;
    QElapsedTimer since;   // the first change not yet checked
};

std::unique_ptr<TShownWindowChecks> TShownWindowChecks::FromEnvironment(std::function<bool()> darkStyle)
{
    const QString folder = qEnvironmentVariable(FolderVariable);
    if (folder.isEmpty())
        return nullptr;
    return std::make_unique<TShownWindowChecks>(folder, std::move(darkStyle));
}

TShownWindowChecks::TShownWindowChecks(const QString &folder, std::function<bool()> darkStyle)
    : m_folder(folder), m_darkStyle(std::move(darkStyle))
{
    QDir().mkpath(m_folder);
    // Numbered on from the records already there: a second start in the same folder adds to them.
    QFile index(QDir(m_folder).filePath(QStringLiteral("index.txt")));
    if (index.open(QIODevice::ReadOnly))
        m_next += int(index.readAll().count('\n'));
    qApp->installEventFilter(this);
}

TShownWindowChecks::~TShownWindowChecks()
{
    if (qApp)
        qApp->removeEventFilter(this);
    qDeleteAll(m_pending);
}

bool TShownWindowChecks::eventFilter(QObject *watched, QEvent *event)
{
    if (m_checking || !watched->isWidgetType())
        return false;   // the grab of a check lays out and paints: no change of the window's own
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::WindowActivate:
        // A window shown or changed by a frame opening in it, by a step of
        // the user or by a layout that came to need another size; or given
        // the keyboard again when the window over it closed.
        if (QWidget *window = w->window(); checkedWindow(window) && !(w == window && event->type() == QEvent::Hide))
            schedule(window);
        break;
    default:
        break;
    }
    return false;
}

void TShownWindowChecks::schedule(QWidget *window)
{
    Pending *&p = m_pending[window];
    if (!p) {
        p = new Pending;
        p->timer.setSingleShot(true);
        QObject::connect(&p->timer, &QTimer::timeout, this, [this, window] { check(window); });
        // Gone before it stood still: nothing to check.
        QObject::connect(window, &QObject::destroyed, this, [this, window] {
            delete m_pending.take(window);
            m_lastShot.remove(window);
        });
    }
    if (!p->timer.isActive())
        p->since.start();
    // A window that never stands still (an animation) is checked all the same.
    if (p->since.elapsed() < 10 * StillMs)
        p->timer.start(StillMs);
}

void TShownWindowChecks::check(QWidget *window)
{
    if (!window->isVisible() || window->isMinimized())
        return;
    const int n = m_next;
    const QString number = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    const QString name = windowName(window);
    const QString title = field(window->windowTitle());
    m_checking = true;
    const QImage shot = window->grab().toImage();
    m_checking = false;
    const qint64 key = qint64(qHashBits(shot.constBits(), size_t(shot.sizeInBytes()))) ^ (qint64(shot.width()) << 40)
                       ^ (qint64(shot.height()) << 20);
    if (m_lastShot.value(window, 0) == key) {
        if (record(QStringLiteral("%1\t%2\t%3\tsame").arg(number, name, title)))
            ++m_next;
        return;
    }
    m_lastShot[window] = key;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    ScreenChecks::Target target;
    target.size = area.size();
    target.touchSize = area.size() == QSize(1024, 768);
    target.darkStyle = m_darkStyle && m_darkStyle();
    target.opened = true;
    target.screen = area;
    const QRect frame = window->frameGeometry();
    const QString place =
        QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(window->width()).arg(window->height());
    const QString screenName = QStringLiteral("%1 «%2» %3 на экране %4x%5")
                                   .arg(name, title, place)
                                   .arg(area.width())
                                   .arg(area.height());
    m_checking = true;
    const QStringList findings = ScreenChecks::Check(screenName, window, shot, target);
    m_checking = false;
    const QDir dir(m_folder);
    shot.save(dir.filePath(number + QStringLiteral(".png")), "PNG");
    QFile text(dir.filePath(number + QStringLiteral(".txt")));
    if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
        text.write((QStringList{screenName} + findings).join(QLatin1Char('\n')).toUtf8() + '\n');
    text.close();
    QFile taps(dir.filePath(number + QStringLiteral(".taps")));
    if (taps.open(QIODevice::WriteOnly | QIODevice::Truncate))
        taps.write(tapTargets(window).join(QLatin1Char('\n')).toUtf8() + '\n');
    taps.close();
    if (record(QStringLiteral("%1\t%2\t%3\t%4\t%5").arg(number, name, title, place).arg(findings.size())))
        ++m_next;
}

bool TShownWindowChecks::record(const QString &line)
{
    QFile index(QDir(m_folder).filePath(QStringLiteral("index.txt")));
    if (!index.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return index.write(line.toUtf8() + '\n') > 0;
}
