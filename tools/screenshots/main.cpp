// Renders each main screen in the light and dark style at the touch screens'
// sizes and checks what a person would (finger-sized controls, readable and
// whole texts, nothing outside the window): mirvalt_screenshots OUTPUT_DIR
// writes the PNGs too, mirvalt_screenshots --check only checks. Exits with 1
// on a finding, one line per finding.

#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/contragentslistform.h"
#include "catalog/ui/kassaspravform.h"
#include "catalog/ui/productcreatemasterform.h"
#include "catalog/ui/producteditframe.h"
#include "core/critical.h"
#include "core/db/connection.h"
#include "core/db/connectiondefs.h"
#include "core/db/connectiondef.h"
#include "core/settings/options.h"
#include "core/ui/application.h"
#include "core/ui/baseform.h"
#include "core/ui/baselistform.h"
#include "core/ui/basedialogform.h"
#include "core/ui/buttonsframe.h"
#include "core/ui/buttonsmenuframe.h"
#include "core/ui/mainuiservices.h"
#include "core/ui/messagedialogform.h"
#include "core/ui/mychoicefromlistquery.h"
#include "core/ui/myinputquery.h"
#include "core/ui/myperiodquery.h"
#include "core/ui/waitframe.h"
#include "core/ui/winstylesdatamodule.h"
#include "fiscal/ui/scalesform.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"
#include "ui/listview/listviewstyle.h"
#include "reportscreens.h"
#include "catalogscreens.h"
#include "ui/screenchecks/screenchecks.h"
#include "screenregistry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this variable; runPerSize passes it on so that the
// child runs get the same environment.
extern char **environ;

namespace {

// ScreenChecks gets a flag that is true at this size alone, so changing the value moves the checks
// tied to that flag to another screen size.
const QSize TouchCheckSize(1024, 768);
// The register menu's window on a fresh installation (not full screen), as
// the program opens it: the window every screen of the register opens from.
const QSize FreshMenuSize(640, 500);

// Progress and failures go to stderr, while what ScreenChecks finds is printed to stdout, so the
// two can be redirected separately.
void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// Lets layouts, deferred deletes and queued work run.
void settle()
{
    // Deferred deletes are sent explicitly because processEvents() does not run them outside an
    // event loop. Three passes give work posted by an earlier pass, such as a layout request, a
    // chance to run as well.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// The form comes back sized but not shown, so a builder can add its content first and then call
// present(). The object name matters beyond tests, as code that looks a form up by name sees this
// one.
TBaseForm *newForm(const QString &name, const QString &header, QSize size)
{
    auto *form = new TBaseForm;
    form->setObjectName(name);
    form->HeaderLabel->setText(header);
    form->resize(size);
    return form;
}

// Shown at the size, whatever geometry the style services picked.
void present(QWidget *form, QSize size)
{
    // The order matters: a resize made before show() could be overridden while the form is being
    // shown.
    form->show();
    form->resize(size);
    settle();
}

// A goods list over a table of a temporary SQLite file; the item tab holds
// the editors of the chosen product.
class GoodsListForm : public TBaseListForm {
public:
    // The connection is borrowed and has to outlive the form. The query is only described here;
    // the rows are read later, one for each call of AddListItem.
    GoodsListForm(db::Connection *connection, bool empty)
    {
        setObjectName(QStringLiteral("GoodsListForm"));
        HeaderLabel->setText(QStringLiteral("Товары"));
        ListQuery.SetConnection(connection);
        // The empty variant keeps the same two columns but its condition is false for all rows, so
        // the form goes through its normal loading path and simply gets nothing.
        ListQuery.SetSQL(empty ? QStringLiteral("select Cod, Name from Products where 0")
                               : QStringLiteral("select Cod, Name from Products order by Cod"));
    }

    // Gives the renderer a public way to the protected EditItem.
    void OpenItem(int cod) { EditItem(cod); }

protected:
    // Turns the query's current row into a list item. It does not test for the end of the data, so
    // it has to be called while the query stands on a row.
    bool AddListItem() override
    {
        TListViewItem *item = ItemsListView->Items().Add();
        item->Tag = ListQuery.FieldByName("Cod").toInt();
        item->SetText(ListQuery.FieldByName("Name").toString());
        // Moving on comes last, after both fields are read; without it the next call would add the
        // same row again.
        ListQuery.Next();
        return true;
    }

    // Fills the item tab on the first call and then lets the base class open the item. The editors
    // show the same fixed values whatever code is passed.
    void EditItem(int itemCod) override
    {
        // The form may open an item more than once; the flag keeps a second set of editors from
        // being added.
        if (!m_editors) {
            m_editors = true;
            const std::pair<QString, QString> fields[] = {
                {QStringLiteral("Наименование"), QStringLiteral("Пиво светлое «Жигулёвское» 0,5 л")},
                {QStringLiteral("Штрихкод"), QStringLiteral("4607001234567")},
                {QStringLiteral("Цена"), QStringLiteral("89.90")},
                {QStringLiteral("Остаток"), QStringLiteral("24")},
            };
            // Inserting before the last layout entry keeps the stretch at the bottom. If the
            // stretch is the sole entry, at starts at 0, the four label and editor pairs take
            // places 0 to 7, and the stretch ends up at 8.
            int at = ItemListBoxLayout()->count() - 1;   // before the closing stretch
            for (const auto &[prompt, value] : fields) {
                ItemListBoxLayout()->insertWidget(at++, new QLabel(prompt));
                auto *edit = new QLineEdit(value);
                edit->setMinimumHeight(TouchButtonHeight);
                ItemListBoxLayout()->insertWidget(at++, edit);
            }
        }
        // Called after the editors exist, so the tab already has its content when the base class
        // opens it.
        TBaseListForm::EditItem(itemCod);
    }

private:
    bool m_editors = false;
};

// Holds the builders of the common screens and render(), which takes any builder, sets the window
// up, checks it, saves it and closes it. A builder returns the widget to be photographed, which
// for a dialog is usually the form beneath it. Findings add up over all screens drawn by the
// object.
class ScreenRenderer {
public:
    // An empty output folder means that no pictures are written. The goods connection is not owned
    // and must stay open as long as list screens are built.
    ScreenRenderer(QString outDir, db::Connection *goods) : m_outDir(std::move(outDir)), m_goods(goods) {}

    // Where each screen drawn as opened is told with its size (--sizes):
    // "name<TAB>window<TAB>WxH" a line, to be held to the real program's.
    void SetSizesFile(const QString &file) { m_sizesFile = file; }

    // Builds the screen at the size, checks it, saves it (unless only
    // checking) and closes it. opened: at the size the program opens it on a
    // screen of that size from a fresh installation's register menu, which
    // the screen's window starts from.
    bool render(const QString &name, QSize size, bool dark, const std::function<QWidget *(QSize)> &build,
                bool opened = false)
    {
        // Opened: built in the menu's window, as the program starts it there.
        QPointer<QWidget> form = build(opened ? FreshMenuSize : size);
        // A screen that was not built is not counted as a finding; the false result reaches the
        // exit code through the caller's ok.
        if (!form) {
            say(QStringLiteral("%1: экран не построен").arg(name));
            return false;
        }
        settle();
        QSize expected = size;
        // Embedded widgets and maximized windows keep the size they have; the opening geometry is
        // worked out for free-standing windows alone.
        if (opened && form->isWindow() && !form->isMaximized()) {
            // The geometry is computed from a menu window of 640x500 at the origin and a screen of
            // the requested size, so the result does not depend on the window that was shown
            // before.
            const UiGeometry::TFormGeometry g =
                OpeningGeometry(form, {0, 0, FreshMenuSize.width(), FreshMenuSize.height(), false},
                                QRect(QPoint(0, 0), size));
            // The computed position is not applied, since the picture and the checks are of the
            // window itself.
            form->resize(g.Width, g.Height);
            settle();
            // The dialog is shown again over the window at that size, as the
            // program shows it over the window it has opened.
            for (TBaseDialogForm *dialog : form->findChildren<TBaseDialogForm *>())
                if (dialog->isVisible())
                    dialog->Show();
            settle();
            // Measured after settling, because a layout's minimum size can push the window past
            // the size just asked for. On a 1024x768 screen a window 1030 pixels wide is reported
            // here.
            if (form->width() > size.width() || form->height() > size.height()) {
                say(QStringLiteral("%1 %2x%3: окно выросло до %4x%5, больше экрана")
                        .arg(name)
                        .arg(size.width())
                        .arg(size.height())
                        .arg(form->width())
                        .arg(form->height()));
                ++m_findings;
            }
            // What the window really became is the size to compare and report from here on, not
            // the one that was requested.
            expected = form->size();   // a layout whose height follows its width may take a pixel more
        }
        // Has to come before the growth step and the picture: rows read during painting can change
        // the content and its height.
        form->repaint();   // the lazily filled lists read their rows while painting
        settle();
        if (opened && form->isWindow() && !form->isMaximized()) {
            // Laid out and painted at that size, its rows that wrap know their
            // height: it grows to them as the program grows the window once it
            // has started.
            (void)form->grab();   // lays out what was never shown
            // Taken after the grab, so that a change of size seen below comes from GrowToOpening
            // and not from a late layout.
            const QSize before = form->size();
            GrowToOpening(form, QRect(QPoint(0, 0), size));
            // An unchanged window needs no second round. A grown one is laid out and painted
            // again, and its new size replaces the expected one.
            if (form->size() != before) {
                settle();
                form->repaint();
                settle();
                expected = form->size();
            }
        }
        // The picture is taken once, and the checks and the PNG both use it, so a finding can be
        // looked up in the saved file.
        const QPixmap shot = form->grab();
        const QString screen = opened ? QStringLiteral("%1 открыт %2x%3 на экране %4x%5")
                                            .arg(name)
                                            .arg(expected.width())
                                            .arg(expected.height())
                                            .arg(size.width())
                                            .arg(size.height())
                                      : QStringLiteral("%1 %2x%3").arg(name).arg(size.width()).arg(size.height());
        // Lines are appended because the runs for the separate screen sizes can share one file.
        // The name is cut at the first space, so "baseform fresh light" and "baseform fresh dark"
        // are both written as "baseform". A file that cannot be opened is passed over.
        if (opened && !m_sizesFile.isEmpty()) {
            QFile sizes(m_sizesFile);
            if (sizes.open(QIODevice::WriteOnly | QIODevice::Append))
                sizes.write(QStringLiteral("%1\t%2\t%3x%4\n")
                                .arg(name.section(QLatin1Char(' '), 0, 0), FormSectionName(form))
                                .arg(expected.width())
                                .arg(expected.height())
                                .toUtf8());
        }
        // In the ordinary mode the picture must have exactly the requested size, which shows that
        // the content did not force the window larger. In the opened mode the window chooses its
        // size, so there is nothing to compare.
        bool ok = opened || shot.size() == expected;
        if (!ok)
            say(QStringLiteral("%1: снимок %2x%3").arg(screen).arg(shot.width()).arg(shot.height()));
        // The second field of the target turns on what is checked at 1024x768 alone. The widget is
        // passed along with the image, so it must still be alive and in the state that was
        // photographed.
        const QStringList findings =
            ScreenChecks::Check(screen, form, shot.toImage(), ScreenChecks::Target{size, size == TouchCheckSize, dark, opened, QRect()});
        for (const QString &f : findings)
            std::printf("%s\n", f.toUtf8().constData());
        m_findings += int(findings.size());
        // The mode and the size are part of the name, so pictures of one screen do not overwrite
        // each other: "baseform fresh light" at 1024x768 gives baseform_fresh_light_1024x768.png,
        // and baseform_fresh_light_opened_1024x768.png when opened.
        if (!m_outDir.isEmpty()) {   // a wrong-sized shot too: it shows what went wrong
            const QString file = QDir(m_outDir).filePath(
                QStringLiteral("%1%2_%3x%4.png")
                    .arg(QString(name).replace(' ', '_'), opened ? QStringLiteral("_opened") : QString())
                    .arg(size.width())
                    .arg(size.height()));
            // Saving is done before it is combined with ok, so an earlier failure does not prevent
            // the picture from being written.
            const bool saved = shot.save(file, "PNG");
            ok = saved && ok;
            if (!saved)
                say(QStringLiteral("%1: не записан").arg(file));
        }
        // The wait dialog is reached through free functions rather than through the form, so it is
        // closed here for whichever screen showed it and cannot carry over to the next one.
        CloseWaitDialog();
        // The QPointer turns null if the widget has been destroyed meanwhile, which makes this
        // test meaningful.
        if (form)
            form->close();
        // Runs the deletions that closing has scheduled, so that the next screen does not start
        // with leftovers of this one.
        settle();
        return ok;
    }

    // Covers what this object counted; main() adds the findings that the registered screens
    // reported themselves.
    int findings() const { return m_findings; }

    QWidget *baseForm(QSize size)
    {
        TBaseForm *form = newForm(QStringLiteral("BaseForm"), QStringLiteral("Настройки кассы"), size);
        form->AddToolBarButton(new QPushButton(QStringLiteral("Печать")));
        auto *label = new QLabel(QStringLiteral("Рабочая область формы"));
        label->setAlignment(Qt::AlignCenter);
        form->ClientLayout()->addWidget(label, 1);
        present(form, size);
        return form;
    }

    // Rows and Item use the full table, Empty uses a query without rows, and NotFound searches the
    // full table for a word that is in none of its names.
    enum class List { Rows, Item, Empty, NotFound };

    // The controls a settings screen is made of, so each keeps to the rules in both styles.
    QWidget *controlsForm(QSize size)
    {
        TBaseForm *form = newForm(QStringLiteral("ControlsForm"), QStringLiteral("Настройки кассы"), size);
        auto *grid = new QGridLayout;
        grid->setContentsMargins(10, 10, 10, 10);
        grid->setVerticalSpacing(10);
        grid->setHorizontalSpacing(16);
        auto *printer = new QComboBox;
        printer->addItems({QStringLiteral("АТОЛ 30Ф"), QStringLiteral("Штрих-М ФР-01Ф")});
        auto *shift = new QDateEdit(QDate(2026, 12, 27));
        shift->setCalendarPopup(true);
        shift->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        auto *rows = new QLineEdit(QStringLiteral("150"));
        auto *fullScreen = new QCheckBox(QStringLiteral("Во весь экран"));
        fullScreen->setChecked(true);
        auto *classic = new QCheckBox(QStringLiteral("Светлое оформление"));
        const std::pair<QString, QWidget *> fields[] = {
            {QStringLiteral("Касса"), printer},
            {QStringLiteral("Дата смены"), shift},
            {QStringLiteral("Строк в чеке"), rows},
        };
        // The counter grows with the second widget of a pair, so label and control share a row.
        // The three fields take rows 0 to 2, the check boxes 3 and 4, and the button 5.
        int row = 0;
        for (const auto &[caption, control] : fields) {
            grid->addWidget(new QLabel(caption), row, 0);
            grid->addWidget(control, row++, 1);
        }
        grid->addWidget(fullScreen, row++, 1);
        grid->addWidget(classic, row++, 1);
        auto *disabled = new QPushButton(QStringLiteral("Снять Z-отчёт"));
        // Disabled on purpose, so that the style's disabled colours are drawn and checked too.
        disabled->setEnabled(false);
        grid->addWidget(disabled, row++, 1);
        // Row 6 is empty and takes all spare height; without it the rows above would be spread
        // over the window.
        grid->setRowStretch(row, 1);
        grid->setColumnStretch(1, 1);
        form->ClientLayout()->addLayout(grid, 1);
        present(form, size);
        return form;
    }

    QWidget *listForm(QSize size, List kind)
    {
        // Only Empty affects how the form is built. The other kinds start from the same full list
        // and are told apart after it is shown.
        auto *form = new GoodsListForm(m_goods, kind == List::Empty);
        form->resize(size);
        present(form, size);
        // Code 2 exists in the table made by fillGoods, whose codes run from 1 to 500.
        if (kind == List::Item)
            form->OpenItem(2);
        if (kind == List::NotFound)
            form->SearchEdit->setText(QStringLiteral("Шампанское"));
        settle();
        // The search and the item tab change what the list shows, so it is painted once more for
        // its rows to be read before render() looks at it.
        form->repaint();
        settle();
        return form;
    }

    QWidget *tileMenu(QSize size)
    {
        TBaseForm *form = newForm(QStringLiteral("TileMenuForm"), QStringLiteral("Главное меню"), size);
        auto *menu = new TButtonsMenuFrame;
        const QString captions[] = {
            QStringLiteral("Продажа"), QStringLiteral("Возврат"), QStringLiteral("Отчёты"),
            QStringLiteral("Товары"), QStringLiteral("Приёмка ЕГАИС"), QStringLiteral("Обмен"),
            QStringLiteral("Настройки"), QStringLiteral("Закрытие смены и инкассация"),
        };
        // The codes run from 100 to 107. Single tiles get a different flag or colour by index, so
        // one picture holds the variants side by side. The loop bound has to match the number of
        // captions.
        for (int i = 0; i < 8; ++i)
            menu->MenuButtonsList.append({100 + i, captions[i], i == 5, i == 0 ? 0xFFF08A24 : 0xFFF0F0F0, i == 7,
                                          nullptr});
        menu->MenuButtonsList.SizeText = QStringLiteral("Настройки");   // the longest one-word caption
        form->ClientLayout()->addWidget(menu, 1);
        present(form, size);
        // The buttons are made after the form is shown, when the menu already has its real size;
        // render() then settles their layout.
        menu->CreateButtons();
        return form;
    }

    QWidget *keypad(QSize size)
    {
        TBaseForm *form = newForm(QStringLiteral("KeypadForm"), QStringLiteral("Клавиатура"), size);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(10, 10, 10, 10);
        // The stretches of 3, 4 and 3 give the keypad about four tenths of the row, roughly 400
        // pixels on a form 1024 wide, unless its own minimum asks for more.
        row->addStretch(3);
        row->addWidget(new TButtonsFrame, 4);
        row->addStretch(3);
        form->ClientLayout()->addLayout(row, 1);
        present(form, size);
        return form;
    }

    // Short is a question, Long a text of many lines, and Error a message shown through ShowError
    // with its own title.
    enum class Message { Short, Long, Error };

    // Returns the covered form and not the dialog, so the picture shows both. render() finds the
    // dialog among the form's children when it has to be shown again at another size.
    QWidget *message(QSize size, Message kind)
    {
        TBaseForm *form = coveredForm(size);
        switch (kind) {
        case Message::Short:
            (new TMessageDialogForm(QStringLiteral("Закрыть смену и напечатать Z-отчёт?"), true, form, TProc()))
                ->Show();
            break;
        case Message::Long: {
            QStringList lines{QStringLiteral("Обмен с сервером завершён с замечаниями:")};
            // The first arg() replaces both places of %1, so the number stands in front and in the
            // name. For i = 3 the line gets number 3, code 1003 and a rest of 9. With the heading
            // the text has 13 lines.
            for (int i = 1; i <= 12; ++i)
                lines << QStringLiteral("%1. Товар «Водка особая %1» (код %2): цена не изменилась, остаток %3 шт.")
                             .arg(i)
                             .arg(1000 + i)
                             .arg(i * 3);
            (new TMessageDialogForm(lines.join('\n'), false, form, TProc()))->Show();
            break;
        }
        case Message::Error:
            (new TMessageDialogForm(
                 QStringLiteral("ККТ не отвечает на порту /dev/ttyACM0.\nПроверьте кабель и питание "
                                "кассового аппарата, затем повторите печать чека.\nКод ошибки: -3 "
                                "(Нет связи)."),
                 false, form, TProc()))
                ->ShowError(QStringLiteral("Ошибка печати чека"));
            break;
        }
        return form;
    }

    QWidget *wait(QSize size, bool cancelable)
    {
        TBaseForm *form = coveredForm(size);
        ShowWaitDialog(QStringLiteral("Загрузка справочника товаров"), true, form);
        // The percentage is passed separately from the text and has to agree with it by hand: 4200
        // of 10000 is 42 percent.
        UpdateWaitMessage(QStringLiteral("Загружено 4 200 из 10 000 товаров"), 42);
        // The handler does nothing; it is there so that the dialog is drawn in its cancelable
        // form.
        if (cancelable)
            SetWaitCancel([] {});
        return form;
    }

    // A question with named answers, as logic asks it through the port.
    QWidget *question(QSize size)
    {
        TBaseForm *form = coveredForm(size);
        (new TMessageDialogForm(QStringLiteral("Чек не напечатан. Что сделать с чеком № 15 на 459.00 руб?"),
                                {QStringLiteral("Повторить печать"), QStringLiteral("Отложить"),
                                 QStringLiteral("Аннулировать")},
                                form))
            ->Show();
        return form;
    }

    QWidget *input(QSize size)
    {
        TBaseForm *form = coveredForm(size);
        // One prompt goes with one starting value. The empty TProc means that the answer is not
        // handled, as no one gives one here.
        auto *dialog = new TMyInputQuery({QStringLiteral("Количество")}, {QStringLiteral("1")}, form, TProc());
        // Set before the dialog is shown, so the buttons are part of its first layout.
        dialog->SetShowQuantityButtons(true);
        dialog->ShowDialog();
        return form;
    }

    // The weighing dialog: a stable or an unstable weight, or the manual entry over it.
    enum class Weighing { Stable, Unstable, Manual };
    QWidget *scales(QSize size, Weighing mode)
    {
        TBaseForm *form = coveredForm(size);
        auto *dialog = new TScalesForm(QStringLiteral("Взвесьте товар: Яблоки Голден, кг"), form, TProc());
        // Built from default parameters; the weights shown do not come from it but are handed to
        // the dialog below.
        dialog->Scales = std::make_unique<TScales>(TScalesParams());
        dialog->ShowDialog();
        // Calling the handler directly gives the same picture on each run. Manual takes the
        // unstable branch as well, so the manual entry opens over a weight that is not yet
        // settled.
        if (mode == Weighing::Stable)
            dialog->onGetWeight(1.234, 0.05, true);
        else
            dialog->onGetWeight(0.987, 0.05, false);
        // Clicking the real button follows the path a cashier takes, so the entry is opened by the
        // dialog's own code.
        if (mode == Weighing::Manual)
            dialog->SetQuantityButton->click();
        return form;
    }

    QWidget *choice(QSize size)
    {
        TBaseForm *form = coveredForm(size);
        auto *dialog = new TMyChoiceFromListQuery(QStringLiteral("Выберите способ оплаты"), form, TProc());
        dialog->AddItem(0, QStringLiteral("Наличные"));
        dialog->AddItem(1, QStringLiteral("Банковская карта"));
        dialog->AddItem(2, QStringLiteral("Оплата по QR-коду (СБП)"));
        dialog->AddItem(3, QStringLiteral("Подарочный сертификат"));
        // The list is complete before the dialog is shown, so it can be sized for all four
        // entries.
        dialog->ShowDialog();
        return form;
    }

    QWidget *period(QSize size)
    {
        TBaseForm *form = coveredForm(size);
        (new TMyPeriodQuery(QStringLiteral("Период отчёта о продажах"), false, QDate(), QDate(), form, TProc()))
            ->ShowMe();
        return form;
    }

    // A goods catalogue in tiles: each row's Tag counts its tiles.
    QWidget *columnList(QSize size)
    {
        TBaseForm *form = newForm(QStringLiteral("CatalogForm"), QStringLiteral("Каталог товаров"), size);
        auto *list = new TListView;
        form->ClientLayout()->addWidget(list, 1);
        // Shown before the list is set up, because the number and width of automatic columns are
        // read below and depend on the width the list really has.
        present(form, size);

        // Tiles in the window's style: an item box lies on the style's box background.
        const bool classic = Options && Options->KassaClassicStyle();
        // The style is changed in a local value and applied afterwards; the box background is
        // added under the name "boxlight" with colours for the look in use.
        TListViewStyle style = TWinStylesDataModule::ListStyle(classic);
        style.Objects.insert(QStringLiteral("boxlight"),
                             classic ? TListViewStyleObject{QColor(0xFF, 0xFF, 0xFF), QColor(0xC8, 0xC8, 0xC8), 10}
                                     : TListViewStyleObject{QColor(0x3B, 0x3F, 0x44), QColor(0x5A, 0x5E, 0x64), 10});
        list->ApplyStyle(style);
        list->SetAutoColumns(true);
        list->SetColumnWidth(280);
        list->SetItemBottomOffset(10);
        list->ItemAppearance().SetItemHeight(220);
        list->ItemAppearance().Clear();

        // Groups have an empty price, and the flag decides how the name is written and whether the
        // tile is marked as a group.
        struct Product {
            QString name;
            QString price;
            bool group;
        };
        const Product products[] = {
            {QStringLiteral("Водка"), QString(), true},
            {QStringLiteral("Пиво"), QString(), true},
            {QStringLiteral("Вино красное сухое 0,75 л"), QStringLiteral("649.00"), false},
            {QStringLiteral("Коньяк пятилетний 0,5 л"), QStringLiteral("1 290.00"), false},
            {QStringLiteral("Сок яблочный 1 л"), QStringLiteral("119.90"), false},
            {QStringLiteral("Хлеб бородинский"), QStringLiteral("54.00"), false},
            {QStringLiteral("Молоко 3,2% 0,9 л"), QStringLiteral("92.50"), false},
            {QStringLiteral("Сыр российский, кг"), QStringLiteral("799.00"), false},
            {QStringLiteral("Чай чёрный листовой"), QStringLiteral("210.00"), false},
            {QStringLiteral("Сигареты (пачка)"), QStringLiteral("185.00"), false},
            {QStringLiteral("Шоколад горький"), QStringLiteral("99.90"), false},
            {QStringLiteral("Минеральная вода 1,5 л"), QStringLiteral("64.00"), false},
            {QStringLiteral("Квас живой 1 л"), QStringLiteral("79.00"), false},
            {QStringLiteral("Пельмени домашние"), QStringLiteral("349.00"), false},
        };
        // Read back from the list after the settings above, so the tile positions follow the
        // column width in effect and not the 280 that was asked for.
        const double w = list->ColumnWidth();
        const double h = list->ItemAppearance().ItemHeight();
        QFont nameFont = list->font();
        nameFont.setPointSize(16);
        nameFont.setBold(true);
        QFont priceFont = list->font();
        priceFont.setPointSize(18);
        // Held until all rows are added, so the list does not have to update itself after each
        // one.
        list->BeginUpdate();
        int next = 0;
        int cod = 1;
        // next runs over the products and i over the columns of a row. With three columns the 14
        // products make rows of 3, 3, 3, 3 and 2. The outer loop advances through the inner one
        // alone, so it relies on at least one column.
        while (next < int(std::size(products))) {
            TListViewItem *row = list->Items().Add();
            int tiles = 0;
            for (int i = 1; i <= list->Columns() && next < int(std::size(products)); ++i, ++next) {
                const Product &p = products[next];
                // The column number is added to the names, since all tiles of a row belong to one
                // list item and its texts need distinct names.
                const QString n = QString::number(i);
                // The left edge counts the columns and gaps before the tile. With a width of 280
                // and an offset of 10, column 1 starts at 0 and column 2 at 290. The texts begin
                // 10 further in and are 20 narrower, which leaves 10 free on both sides.
                const double x = (i - 1) * w + i * list->ColumnOffset() - 10;
                TListItemText *name = row->AddText(QStringLiteral("NameText") + n);
                name->Width = w - 20;
                // The shares keep the two texts apart: for a height of 220 the name covers 10 to
                // 142, and the price starts at 143 and ends at 198.
                name->Height = 0.6 * h;
                name->PlaceOffset = QPointF(x + 10, 10);
                name->Font = nameFont;
                name->WordWrap = true;
                name->TextAlign = TListItemAlign::Center;
                TListItemText *price = row->AddText(QStringLiteral("PriceText") + n);
                price->Width = w - 20;
                price->Height = 0.25 * h;
                price->PlaceOffset = QPointF(x + 10, 0.65 * h);
                price->Font = priceFont;
                price->TextAlign = TListItemAlign::Center;
                price->TextColor = classic ? QColor(0xC0, 0x5A, 0x00) : QColor(0xF0, 0x8A, 0x24);
                // The key must equal the name given to AddText above, or the value has no text to
                // appear in. Groups are shown in square brackets.
                row->SetData(QStringLiteral("NameText") + n, p.group ? QStringLiteral("[%1]").arg(p.name) : p.name);
                row->SetData(QStringLiteral("PriceText") + n, p.price);
                row->SetData(QStringLiteral("ProductCod") + n, cod++);
                // The key is set for groups alone, so for goods its absence means no.
                if (p.group)
                    row->SetData(QStringLiteral("itsGroup") + n, true);
                ++tiles;
            }
            // The last row can hold fewer tiles than there are columns, so the real number is
            // stored rather than the number of columns.
            row->Tag = tiles;
        }
        list->EndUpdate();
        return form;
    }

    // Rows is the flat list, Tiles is grouped and in columns, Grouped is grouped without columns,
    // and Groups is the flat setup with the list of groups opened on top.
    enum class Sprav { Rows, Tiles, Groups, Grouped };

    // The register's goods catalogue over the fixture of fillKassa.
    QWidget *kassaSprav(QSize size, Sprav kind)
    {
        // Both options are set before the form is built and go back to false once it is painted.
        // In the Variants profile all screens share one store, so a value left behind would change
        // later screens.
        Options->SetProductListInColumns(kind == Sprav::Tiles);
        Options->SetProductListGrouped(kind == Sprav::Grouped || kind == Sprav::Tiles);
        auto *form = new TKassaSpravForm;
        form->resize(size);
        present(form, size);
        // Called on the shown form, since this view is opened by an action and not by a setting.
        if (kind == Sprav::Groups)
            form->ShowGroups();
        settle();
        form->repaint();
        settle();
        Options->SetProductListInColumns(false);
        Options->SetProductListGrouped(false);
        return form;
    }

    // The card of the fixture's first goods on one of its tabs, or of a group.
    QWidget *productCard(QSize size, int tab)
    {
        auto *form = new TKassaSpravForm;
        form->resize(size);
        present(form, size);
        // A negative tab asks for a group's card. The code is looked up rather than fixed, because
        // it is given out by the database when the fixture is saved.
        db::Query q = DBKassaDataModule->CreateQuery(
            tab < 0 ? QStringLiteral("select min(Cod) from Products where itsGroup = CAST(1 as BOOL)")
                    : QStringLiteral("select min(Cod) from Products where itsGroup <> CAST(1 as BOOL)"));
        const int cod = q.scalar().toInt();
        form->OpenCard(cod);
        if (tab >= 0) {
            // The order is the meaning of the tab numbers used in main()'s table: 0 parameters, 1
            // price, 2 further prices, 3 barcodes, 4 EGAIS, 5 composition. A number above 5 would
            // read past the array.
            QWidget *tabs[] = {form->ProductEditFrame->ParamsTabItem, form->ProductEditFrame->PriceTabItem,
                               form->ProductEditFrame->DopPricesTabItem, form->ProductEditFrame->BarcodesTabItem,
                               form->ProductEditFrame->EGAISTabItem, form->ProductEditFrame->CompositionTabItem};
            form->ProductEditFrame->ShowTab(tabs[tab]);
        }
        settle();
        form->repaint();
        settle();
        return form;
    }

    // A register that marks goods and keeps no EGAIS: the marking kind stands
    // beside the kind buttons.
    QWidget *productCardWithMarking(QSize size)
    {
        // Both values are read before either is changed and put back after the card is painted, so
        // the shared store is left as it was found.
        const bool marking = Options->UseMarkir(), egais = Options->UseEGAIS();
        Options->SetUseMarkir(true);
        Options->SetUseEGAIS(false);
        QWidget *form = productCard(size, 0);
        Options->SetUseMarkir(marking);
        Options->SetUseEGAIS(egais);
        return form;
    }

    QWidget *wizard(QSize size, bool step2)
    {
        auto *form = new TProductCreateMasterForm;
        form->resize(size);
        present(form, size);
        // The two branches use different ways forward: step 2 is reached through the scanner's
        // handler, while step 1 stays open because its code is unknown.
        if (step2) {
            form->onReceiveData(QString());   // on without a code
            form->FullNameEdit->setText(QStringLiteral("Пирог с капустой домашний"));
            form->PriceEdit->setText(QStringLiteral("154.00"));
        } else {
            form->BarcodeEdit->setText(QStringLiteral("12345"));
            form->GotoStep2Button->click();   // an unknown code: the step-1 line tells it
        }
        settle();
        return form;
    }

    QWidget *contragents(QSize size, bool card)
    {
        auto *form = new TContragentsListForm;
        form->resize(size);
        present(form, size);
        // Opens the first partner by the code kept in the row's Tag. With an empty list -1 is
        // passed instead, so the row is not read where there is none.
        if (card)
            form->EditItem(form->ItemsListView->ItemCount() > 0 ? form->ItemsListView->Items().Item(0)->Tag : -1);
        settle();
        form->repaint();
        settle();
        return form;
    }

private:
    // The form a dialog or overlay covers.
public:
    // The file dialog as SelectFile shows it, over the screen that asks, for
    // a backup named without a folder.
    QWidget *fileDialog(QSize size, bool save)
    {
        // The covered form is the dialog's parent, but the dialog is what gets returned, measured
        // and photographed.
        TBaseForm *form = coveredForm(size);
        auto *dialog = new QFileDialog(form);
        // Closing the dialog has to destroy it, as the form beneath is closed by its destroyed
        // signal below.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // A native dialog would not be made of Qt widgets, so it could be neither grabbed nor
        // checked.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog->setNameFilters({QStringLiteral("*.zip")});
        const QString name = QStringLiteral("backup.zip");
        // The folder is set before the name is selected, so that the name is looked for in that
        // folder.
        dialog->setDirectory(FileDialogFolder(name));
        dialog->selectFile(name);
        // The dialog's own small tool buttons are for the mouse.
        for (QWidget *w : dialog->findChildren<QWidget *>())
            if (qobject_cast<QToolButton *>(w))
                w->setProperty("touchTarget", false);
        // render() closes just the widget it was given. This passes the closing on to the form,
        // which would otherwise stay open behind the next screen.
        QObject::connect(dialog, &QObject::destroyed, form, &QWidget::close);
        dialog->show();
        dialog->resize(size);
        settle();
        const QString folder = QDir(dialog->directory()).absolutePath();
        // Starting in the program's working folder is a finding, unless that is also the home
        // folder: then the two cannot be told apart. It is printed and counted here because it
        // concerns the folder and not the look.
        if (folder == QDir::currentPath() && folder != QDir::homePath()) {
            std::printf("filedialog %dx%d: открыт в рабочей папке программы %s\n", size.width(), size.height(),
                        folder.toUtf8().constData());
            ++m_findings;
        }
        return dialog;
    }

private:
    // Shown and laid out before it is returned, so a dialog placed over it finds a visible form of
    // the right size.
    TBaseForm *coveredForm(QSize size)
    {
        TBaseForm *form = newForm(QStringLiteral("SaleForm"), QStringLiteral("Продажа"), size);
        auto *label = new QLabel(QStringLiteral("Чек № 15\nВодка особая 0,5 л — 1 шт. × 459.00\nИтого: 459.00"));
        label->setAlignment(Qt::AlignCenter);
        form->ClientLayout()->addWidget(label, 1);
        present(form, size);
        return form;
    }

    // Empty when only checking; then no PNG is written.
    QString m_outDir;
    QString m_sizesFile;
    // Borrowed from main(), which closes it after the last screen.
    db::Connection *m_goods;
    int m_findings = 0;
};

void fillGoods(db::Connection &conn)
{
    // There is no check for an existing table, so the database has to be new; main() creates it in
    // a temporary folder.
    conn.execScript(QStringLiteral("create table Products (Cod integer primary key, Name text not null)"));
    // The recursive part counts from 1 to :Rows, and x % 4 picks the name. Row 7 leaves 3 and
    // becomes a juice ending in 7; row 500 leaves 0 and becomes a beer ending in 500.
    conn.exec(QStringLiteral(
                  "insert into Products (Cod, Name) "
                  "with recursive c(x) as (select 1 union all select x + 1 from c where x < :Rows) "
                  "select x, case x % 4 when 0 then 'Пиво светлое нефильтрованное 0,5 л №' "
                  "when 1 then 'Вино красное полусладкое 0,75 л №' when 2 then 'Водка особая 0,5 л №' "
                  "else 'Сок яблочный осветлённый 1 л №' end || x from c"),
              {{QStringLiteral("Rows"), 500}});
}

// Groups and goods of every kind, with codes and rests, in the register database.
void fillKassa(TDBKassaDataModule &kassa)
{
    // The product is taken by value, so saving works on a copy and the caller's object can be
    // filled again, as is done with g for the two groups.
    auto save = [&](TProduct p) { return kassa.SaveProduct(p, false); };
    TProduct g;
    g.itsGroup = true;
    g.ShortName = QStringLiteral("Пиво разливное");
    // The groups are saved ahead of the goods, because the table below needs their codes in its
    // group column.
    const int beer = save(g);
    g.ShortName = QStringLiteral("Молочные продукты");
    const int milk = save(g);
    // One row of the table below, in the order of the fields. A group of 0 puts the goods outside
    // both groups, and rest is the quantity written to KassaRests.
    struct Goods {
        const char *name, *price, *barcode, *ext;
        bool notAlc, noAm, weight, hot;
        int group;
        int itemType;
        double rest;
    };
    // The rests cover a whole, a fractional, a zero and a negative quantity, so each way of
    // showing one appears in the catalogue.
    const Goods goods[] = {
        {"Водка особая 0,5 л", "459.00", "4600000000011", "101", false, false, false, true, 0, 1, 24},
        {"Пиво светлое нефильтрованное", "129.90", "4600000000028", "102", false, true, true, false, beer, 1, 35.5},
        {"Пиво тёмное 0,5 л", "119.00", "4600000000035", "103", false, true, false, false, 0, 1, 0},
        {"Молоко 3,2% 0,9 л", "92.50", "4600000000042", "104", true, false, false, true, milk, 1, 12},
        {"Сыр российский, кг", "799.00", "2000000000572", "105", true, false, true, false, milk, 1, 3.25},
        {"Сигареты (пачка)", "185.00", "4600000000059", "106", true, false, false, false, 0, 2, -2},
        {"Хлеб бородинский", "54.00", "4600000000066", "107", true, false, false, false, 0, 1, 8},
        {"Сок яблочный осветлённый 1 л", "119.90", "4600000000073", "108", true, false, false, false, 0, 1, 40},
        {"Вино красное сухое 0,75 л", "649.00", "4600000000080", "109", false, false, false, false, 0, 1, 6},
        {"Шоколад горький 72%", "99.90", "4600000000097", "110", true, false, false, true, 0, 1, 15},
    };
    for (const Goods &x : goods) {
        TProduct p;
        p.ShortName = QString::fromUtf8(x.name);
        p.Price = Currency::fromString(QString::fromLatin1(x.price));
        p.AddBarcode(QString::fromLatin1(x.barcode));
        p.ExtCod = QString::fromLatin1(x.ext);
        p.fNotAlc = x.notAlc;
        p.fNoAM = x.noAm;
        p.Weight = x.weight;
        p.Hot = x.hot;
        p.GroupCod = x.group;
        p.fItemType = x.itemType;
        // Applies to goods that are alcohol and not exempt through noAm. Of the ten rows these are
        // the vodka and the red wine, and both get the same code.
        if (!x.notAlc && !x.noAm)
            p.AddAlcCode(QStringLiteral("0000000000012345678"));
        const int cod = save(p);
        // Written straight to the table with the code just returned, so the product has to be
        // saved before it.
        kassa.KassaDatabase.exec(QStringLiteral("insert into KassaRests (ProductCod, Quantity) values (:Cod, :Q)"),
                                 {{QStringLiteral("Cod"), cod}, {QStringLiteral("Q"), x.rest}});
    }
    // The columns are short name, INN, KPP, phone, e-mail and address, read by position below.
    // Some are left empty so that incomplete cards are drawn as well.
    const char *const partners[][6] = {
        {"ООО «Северная пивоварня»", "7701234567", "770101001", "+7 495 123-45-67", "order@sever-pivo.ru",
         "г. Москва, ул. Лесная, д. 5"},
        {"ИП Смирнова Анна Викторовна", "502912345678", "", "+7 916 555-01-02", "", "г. Химки, пр. Мира, 12"},
        {"АО «Молочный комбинат»", "5003012345", "500301001", "", "", "Московская обл., г. Видное"},
    };
    for (const auto &p : partners) {
        TContragent c;
        c.ShortName = QString::fromUtf8(p[0]);
        c.FullName = c.ShortName;
        c.INN = QString::fromUtf8(p[1]);
        c.KPP = QString::fromUtf8(p[2]);
        c.Phone = QString::fromUtf8(p[3]);
        c.email = QString::fromUtf8(p[4]);
        c.Adres = QString::fromUtf8(p[5]);
        c.DealName = QStringLiteral("Договор поставки");
        c.DealNumber = QStringLiteral("П-17/2026");
        kassa.SaveContragent(c);
    }
}

// Selects the settings store a screen is drawn with: Fresh makes a new one for each drawing,
// Variants keeps a single one.
enum class Profile { Fresh, Variants };

// The settings of a new installation on a register, as the program starts
// with them: the defaults of the catalogue (the virtual register, no
// fiscal one, and its banner), and no logins (a new installation's
// administrator may do all; the login screens are drawn on their own).
std::unique_ptr<TOptions> freshOptions(const QString &dataDir, int n, const QByteArray &key)
{
    QDir(dataDir).mkpath(QStringLiteral("fresh"));
    // The number keeps the stores apart: call 1 uses EgaisOptions1.db, and a repeated number would
    // reopen a store that already holds changed settings.
    const QString file = QDir(dataDir).filePath(QStringLiteral("fresh/EgaisOptions%1.db").arg(n));
    auto options = std::make_unique<TOptions>(file, key);
    // The data folder is shared by all stores; just the settings are new.
    options->BaseDir = dataDir;
    options->SetUseUsers(false);
    return options;
}

} // namespace

// The offscreen screen (800x600 by default) at the size drawn: a window
// grows within the screen's free area, as on the shop's screen.
std::string offscreenConfig(QSize size)
{
    // The process number is part of the name, so runs going on at the same time do not overwrite
    // each other's screen description.
    const std::string file = QDir::temp().filePath(QStringLiteral("mirvalt_screenshots_screen_%1.json")
                                                       .arg(QCoreApplication::applicationPid()))
                                 .toStdString();
    if (FILE *f = std::fopen(file.c_str(), "w")) {
        // A pixel ratio of 1 makes a picture's pixels equal to the window's size, which render()
        // relies on when it compares the two.
        std::fprintf(f, "{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, \"width\": %d, "
                        "\"height\": %d, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
                     size.width(), size.height());
        std::fclose(f);
    }
    return file;
}

// Without --size: one run of this program per size, each on a screen of its own size.
int runPerSize(int argc, char *argv[])
{
    int rc = 0;
    // The child processes run one after another, each with one of these sizes added at the end of
    // the original arguments.
    for (const char *size : {"1024x768", "1280x1024", "1920x1080"}) {
        std::vector<char *> args(argv, argv + argc);
        args.push_back(const_cast<char *>("--size"));
        args.push_back(const_cast<char *>(size));
        // The argument list has to end with a null pointer for posix_spawn.
        args.push_back(nullptr);
        pid_t pid = 0;
        int status = 0;
        // On Linux this path is the running program itself, so it is found whatever name or folder
        // it was started from. If the child cannot be started or waited for, the whole run ends
        // with 1.
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0
            || waitpid(pid, &status, 0) != pid)
            return 1;
        // A child ended by a signal has no exit code of its own and is counted as 1, so a crash
        // cannot pass for success.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        // Code 2 means wrong arguments. The other sizes would fail in the same way, so the usage
        // text is printed once.
        if (code == 2)
            return 2;
        // Findings at one size do not stop the others; the worst code is kept.
        rc = std::max(rc, code);
    }
    return rc;
}

int main(int argc, char *argv[])
{
    // A default QSize is invalid, which below stands for no usable --size. A malformed value also
    // leads to runPerSize, but it stays among the child's arguments and ends there with the usage
    // text and code 2.
    QSize screen;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &screen.rwidth(), &screen.rheight()) == 2)
            break;
    if (!screen.isValid())
        return runPerSize(argc, argv);
    // The platform is chosen while the application object is constructed, so this has to be
    // settled before it. A value other than plain "offscreen" is left alone, which allows a run on
    // another platform.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    const std::string screenFile = offscreenConfig(screen);
    if (!platform || std::strcmp(platform, "offscreen") == 0)
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenFile).c_str(), 1);
    TApplication app(argc, argv);
    // The description is needed while the platform starts up, so the file can go as soon as the
    // application exists.
    std::remove(screenFile.c_str());
    // One style, size or settings only: the test run checks each on its own
    // so that no single run comes near its time-out.
    QStringList args = app.arguments().mid(1);
    // The values mean light, so false stands for the dark style; render() takes the opposite flag.
    QList<bool> styles{false, true};   // light
    QList<QSize> sizes{QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)};
    QList<Profile> profiles{Profile::Fresh, Profile::Variants};
    bool longValues = false;   // the pass of the longest real values
    QString sizesFile;
    // Recognised pairs are removed from the list and the index stays, as the next argument moves
    // into its place. What is left at the end must be the folder or --check.
    for (int i = 0; i + 1 < args.size();) {
        const QString opt = args[i], value = args[i + 1];
        if (opt == QLatin1String("--look") && (value == QLatin1String("dark") || value == QLatin1String("light"))) {
            styles = {value == QLatin1String("light")};
        } else if (opt == QLatin1String("--size") && QRegularExpression(QStringLiteral("^\\d+x\\d+$")).match(value).hasMatch()) {
            sizes = {QSize(value.section('x', 0, 0).toInt(), value.section('x', 1, 1).toInt())};
        } else if (opt == QLatin1String("--settings") && (value == QLatin1String("fresh") || value == QLatin1String("variants"))) {
            profiles = {value == QLatin1String("fresh") ? Profile::Fresh : Profile::Variants};
        } else if (opt == QLatin1String("--values") && (value == QLatin1String("long") || value == QLatin1String("usual"))) {
            longValues = value == QLatin1String("long");
        } else if (opt == QLatin1String("--sizes")) {
            sizesFile = value;
        } else {
            // Anything unknown, including an option with a wrong value, is stepped over and kept,
            // so the check below turns it down.
            ++i;
            continue;
        }
        args.remove(i, 2);
    }
    const bool checkOnly = args.size() == 1 && args[0] == QLatin1String("--check");
    // Exactly one argument may remain, and it may start with "--" only if it is --check. For
    // "--chek" the two sides differ and the usage is shown. The length is tested first, so an
    // empty list is not indexed.
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")) != checkOnly) {
        say(QStringLiteral("Использование: mirvalt_screenshots ПАПКА | --check [--look dark|light] "
                           "[--size ШxВ] [--settings fresh|variants] [--values long|usual] [--sizes ФАЙЛ]"));
        return 2;
    }
    const QString outDir = checkOnly ? QString() : args[0];
    if (!outDir.isEmpty() && !QDir().mkpath(outDir)) {
        say(QStringLiteral("Не удалось создать папку %1").arg(outDir));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();

    QLocale::setDefault(QLocale::c());   // as the program: '.' as the decimal separator
    // Collects failures that are not counted as findings, such as a missing translation, a screen
    // not built or a picture not saved. Work goes on after them, but the exit code becomes 1.
    bool ok = true;
    QTranslator qtTexts;
    // Qt's own texts, for example in the file dialog, come from this translation. Without it the
    // screens are still drawn, in Qt's built-in language.
    if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&qtTexts);
    } else {
        say(QStringLiteral("ОШИБКА: нет перевода qtbase_ru в %1 (пакет qt6-translations-l10n)")
                .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        ok = false;
    }
    // QFontInfo gives the font really used, which can differ from the one asked for, so the test
    // covers what will be drawn.
    const QString family = QFontInfo(app.font()).family();
    if (!QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic)) {
        say(QStringLiteral("ОШИБКА: шрифт «%1» без кириллицы (пакет fonts-dejavu-core)").arg(family));
        ok = false;
    }

    // A throwaway settings store: fresh defaults, nothing of the user's touched.
    QTemporaryDir data;
    // The folder and all that is in it are removed when main() returns. It is declared before the
    // stores and databases, so it is destroyed after them.
    if (!data.isValid()) {
        say(QStringLiteral("Не удалось создать временную папку"));
        return 1;
    }
    // The bytes start out uninitialized and are all overwritten by generate(). The same key goes
    // to the settings stores of the whole run, and none of them outlives it.
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(key.begin(), key.end());
    auto options = std::make_unique<TOptions>(data.filePath(QStringLiteral("EgaisOptions.db")), key);
    // The global pointer is borrowed; ownership stays with the local object. The loop below points
    // it at other stores and back.
    Options = options.get();

    // A database apart from the register's, holding just the table for the generic list screens.
    db::Connection goods(db::ConnectionDef::sqlite(data.filePath(QStringLiteral("KassaDB.db"))));
    fillGoods(goods);

    TCritical critical;
    Critical = &critical;
    Options->BaseDir = data.path();
    Options->SetUseUsers(false);
    Options->SetRestsControlType(1);
    // Registered before the data module connects, because the module itself is given neither a
    // path nor a definition.
    db::ConnectionDefs::instance().add(QStringLiteral("MIRVALT-KASSA"),
                                       db::ConnectionDef::sqlite(data.filePath(QStringLiteral("KassaRegister.db"))));
    auto kassa = std::make_unique<TDBKassaDataModule>();
    // Connecting comes before filling, as fillKassa writes through the module to tables that must
    // already be there.
    kassa->ConnectDB(true);
    fillKassa(*kassa);
    // The builders reach the register through this global, so it is set before the first screen is
    // built.
    DBKassaDataModule = kassa.get();

    ScreenRenderer r(outDir, &goods);
    r.SetSizesFile(sizesFile);
    CatalogScreens catalog(data.path());
    using U = CatalogScreens::Users;
    using D = CatalogScreens::Discount;
    using S = ScreenRenderer::Sprav;
    using M = ScreenRenderer::Message;
    using L = ScreenRenderer::List;
    // Names and builders in the order of drawing. The lambdas refer to r and catalog by reference,
    // so the table must not be used after them. Names have no spaces, because render() cuts the
    // name at the first one for the sizes file.
    std::vector<std::pair<QString, std::function<QWidget *(QSize)>>> screens = {
        {QStringLiteral("baseform"), [&](QSize s) { return r.baseForm(s); }},
        {QStringLiteral("controls"), [&](QSize s) { return r.controlsForm(s); }},
        {QStringLiteral("listform_list"), [&](QSize s) { return r.listForm(s, L::Rows); }},
        {QStringLiteral("listform_item"), [&](QSize s) { return r.listForm(s, L::Item); }},
        {QStringLiteral("listform_empty"), [&](QSize s) { return r.listForm(s, L::Empty); }},
        {QStringLiteral("listform_notfound"), [&](QSize s) { return r.listForm(s, L::NotFound); }},
        {QStringLiteral("tilemenu"), [&](QSize s) { return r.tileMenu(s); }},
        {QStringLiteral("keypad"), [&](QSize s) { return r.keypad(s); }},
        {QStringLiteral("message_short"), [&](QSize s) { return r.message(s, M::Short); }},
        {QStringLiteral("message_long"), [&](QSize s) { return r.message(s, M::Long); }},
        {QStringLiteral("message_error"), [&](QSize s) { return r.message(s, M::Error); }},
        {QStringLiteral("message_question"), [&](QSize s) { return r.question(s); }},
        {QStringLiteral("wait"), [&](QSize s) { return r.wait(s, false); }},
        {QStringLiteral("wait_cancel"), [&](QSize s) { return r.wait(s, true); }},
        {QStringLiteral("input"), [&](QSize s) { return r.input(s); }},
        {QStringLiteral("choice"), [&](QSize s) { return r.choice(s); }},
        {QStringLiteral("scales_stable"), [&](QSize s) { return r.scales(s, ScreenRenderer::Weighing::Stable); }},
        {QStringLiteral("scales_unstable"), [&](QSize s) { return r.scales(s, ScreenRenderer::Weighing::Unstable); }},
        {QStringLiteral("scales_manual"), [&](QSize s) { return r.scales(s, ScreenRenderer::Weighing::Manual); }},
        {QStringLiteral("period"), [&](QSize s) { return r.period(s); }},
        {QStringLiteral("filedialog_save"), [&](QSize s) { return r.fileDialog(s, true); }},
        {QStringLiteral("filedialog_open"), [&](QSize s) { return r.fileDialog(s, false); }},
        {QStringLiteral("columnlist"), [&](QSize s) { return r.columnList(s); }},
        {QStringLiteral("reports"), [](QSize s) { return reportscreens::reportsFrame(s); }},
        {QStringLiteral("report_params"), [](QSize s) { return reportscreens::reportParams(s); }},
        {QStringLiteral("report_preview"), [](QSize s) { return reportscreens::reportPreview(s); }},
        {QStringLiteral("report_designer"), [](QSize s) { return reportscreens::reportDesigner(s); }},
        {QStringLiteral("labels_rows"), [](QSize s) { return reportscreens::labelRows(s); }},
        {QStringLiteral("labels_print"), [](QSize s) { return reportscreens::labelPrint(s); }},
        {QStringLiteral("users_login"), [&](QSize s) { return catalog.usersFrame(s, U::Login); }},
        {QStringLiteral("users_password"), [&](QSize s) { return catalog.usersFrame(s, U::Password); }},
        {QStringLiteral("users_admin"), [&](QSize s) { return catalog.usersFrame(s, U::Admin); }},
        {QStringLiteral("users_editor"), [&](QSize s) { return catalog.usersFrame(s, U::Editor); }},
        {QStringLiteral("discount_cards"), [&](QSize s) { return catalog.discountForm(s, D::Cards); }},
        {QStringLiteral("discount_card"), [&](QSize s) { return catalog.discountForm(s, D::Card); }},
        {QStringLiteral("discount_typechoice"), [&](QSize s) { return catalog.discountForm(s, D::TypeChoice); }},
        {QStringLiteral("discount_types"), [&](QSize s) { return catalog.discountForm(s, D::Types); }},
        {QStringLiteral("discount_type"), [&](QSize s) { return catalog.discountForm(s, D::Type); }},
        {QStringLiteral("cardslist_list"), [&](QSize s) { return catalog.cardsList(s, false); }},
        {QStringLiteral("cardslist_item"), [&](QSize s) { return catalog.cardsList(s, true); }},
        {QStringLiteral("productlists_list"), [&](QSize s) { return catalog.productLists(s, false); }},
        {QStringLiteral("productlists_item"), [&](QSize s) { return catalog.productLists(s, true); }},
        {QStringLiteral("restrictdates_list"), [&](QSize s) { return catalog.restrictDates(s, false); }},
        {QStringLiteral("restrictdates_item"), [&](QSize s) { return catalog.restrictDates(s, true); }},
        {QStringLiteral("kassasprav_rows"), [&](QSize s) { return r.kassaSprav(s, S::Rows); }},
        {QStringLiteral("kassasprav_grouped"), [&](QSize s) { return r.kassaSprav(s, S::Grouped); }},
        {QStringLiteral("kassasprav_tiles"), [&](QSize s) { return r.kassaSprav(s, S::Tiles); }},
        {QStringLiteral("kassasprav_groups"), [&](QSize s) { return r.kassaSprav(s, S::Groups); }},
        {QStringLiteral("productcard_params"), [&](QSize s) { return r.productCard(s, 0); }},
        {QStringLiteral("productcard_params_marking"), [&](QSize s) { return r.productCardWithMarking(s); }},
        {QStringLiteral("productcard_prices"), [&](QSize s) { return r.productCard(s, 1); }},
        {QStringLiteral("productcard_details"), [&](QSize s) { return r.productCard(s, 2); }},
        {QStringLiteral("productcard_barcodes"), [&](QSize s) { return r.productCard(s, 3); }},
        {QStringLiteral("productcard_egais"), [&](QSize s) { return r.productCard(s, 4); }},
        {QStringLiteral("productcard_composition"), [&](QSize s) { return r.productCard(s, 5); }},
        {QStringLiteral("productcard_group"), [&](QSize s) { return r.productCard(s, -1); }},
        {QStringLiteral("wizard_step1"), [&](QSize s) { return r.wizard(s, false); }},
        {QStringLiteral("wizard_step2"), [&](QSize s) { return r.wizard(s, true); }},
        {QStringLiteral("contragents_list"), [&](QSize s) { return r.contragents(s, false); }},
        {QStringLiteral("contragents_card"), [&](QSize s) { return r.contragents(s, true); }},
    };
    // The screens of the subsystems' own files (screenregistry.h).
    std::vector<std::shared_ptr<void>> groups = screenregistry::collect(
        {data.path()}, [&](const QString &name, screenregistry::Build build) { screens.emplace_back(name, build); });
    // Variants: one store that the screens' own settings build up, as they
    // stand in a register that has been set up. Fresh: each screen starts
    // from the settings a new installation has (EGAIS on, a register with its
    // serial number), plus only what the screen itself sets.
    int drawn = 0;
    // A few screens only, while one is being worked on.
    const QRegularExpression only(qEnvironmentVariable("MIRVALT_SCREENS_ONLY"));
    // The order is profile, style, size and then screen. In the Variants profile the store carries
    // over, so this order also decides which settings a screen finds.
    for (const Profile profile : profiles)
        for (const bool light : styles) {
            const QString style = light ? QStringLiteral("light") : QStringLiteral("dark");
            // Keeps the pictures of the two profiles apart: "baseform fresh light" against
            // "baseform light".
            const QString suffix = profile == Profile::Fresh ? QStringLiteral(" fresh") : QString();
            screenregistry::SetFreshInstallation(profile == Profile::Fresh);
            for (const QSize size : sizes)
                for (const auto &[name, build] : screens) {
                    // An empty pattern would match all names anyway, and the first test spares
                    // that work. The second keeps the long-value screens and the usual ones in
                    // separate passes: each run draws one sort.
                    if ((!only.pattern().isEmpty() && !only.match(name).hasMatch())
                        || screenregistry::LongValuesScreen(name) != longValues)
                        continue;
                    // Lives for one turn of the loop, and Options is pointed back at the shared
                    // store before it is destroyed.
                    std::unique_ptr<TOptions> fresh;
                    if (profile == Profile::Fresh) {
                        // The running number of the drawing also names the store, so each drawing
                        // gets a file of its own.
                        fresh = freshOptions(data.path(), ++drawn, key);
                        Options = fresh.get();
                    } else {
                        Options = options.get();
                        ++drawn;
                    }
                    // Set again for each drawing, because the look is kept in the store and the
                    // store has just been chosen.
                    Options->SetKassaClassicStyle(light);
                    // render() stands on the left of &&, so it runs even after an earlier failure.
                    ok = r.render(name + suffix + ' ' + style, size, !light, build) && ok;
                    // The start screens are the first window, opened at their own size before any
                    // menu; a portrait screen is one of a portrait monitor, not of the menu's window.
                    if (profile == Profile::Fresh && !name.startsWith(QLatin1String("start_"))
                        && !name.contains(QLatin1String("portrait"))) {
                        // Again as the program opens it: from the menu's window.
                        fresh = freshOptions(data.path(), ++drawn, key);
                        // The assignment above has destroyed the store Options pointed to, so the
                        // pointer is renewed before anything reads it.
                        Options = fresh.get();
                        Options->SetKassaClassicStyle(light);
                        ok = r.render(name + suffix + ' ' + style, size, !light, build, true) && ok;
                    }
                    // Done before the end of the turn, when the fresh store is destroyed, so the
                    // pointer does not dangle.
                    Options = options.get();
                }
        }
    screenregistry::SetFreshInstallation(false);

    // The builders go first, as they can share the state held by the groups. Clearing both here
    // releases objects made over the register module while that module still exists.
    screens.clear();
    groups.clear();
    reportscreens::cleanup();
    goods.close();
    // The global is cleared before the module is destroyed, so code run by the destructor finds no
    // half-destroyed module through it.
    DBKassaDataModule = nullptr;
    kassa.reset();
    Critical = nullptr;
    Options = nullptr;
    // stdout may be buffered when redirected; flushing puts the findings ahead of the summary,
    // which goes to stderr.
    std::fflush(stdout);
    // The first number counts drawings and not names: a Fresh screen that is also drawn as opened
    // counts twice.
    say(QStringLiteral("Экранов: %1, замечаний: %2, %3 мс")
            .arg(drawn)
            .arg(r.findings() + screenregistry::Findings())
            .arg(clock.elapsed()));
    // Success needs both: no failure recorded in ok, and no finding from the renderer or from the
    // registered screens.
    return ok && r.findings() + screenregistry::Findings() == 0 ? 0 : 1;
}
