/*
 * Shows the restaurant tables as a grid of square buttons and passes the one picked by tap or
 * digit key to the sale. Show() rebuilds the buttons and the TTable records from the table count
 * in the options, then FillTables() reads the sums and writes them on the buttons. The table
 * number ties the two sets together: it is the key in TablesList and the tag property of the
 * button. TTablesFlow only places the buttons, and does so again on each resize.
 */
#include "sale/ui/kassaformtablesframe.h"

#include "catalog/check.h"
#include "catalog/dbkassadatamodule.h"
#include "core/keymap.h"
#include "core/settings/options.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "sale/salecontroller.h"
#include "sale/ui/kassaform.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int ButtonSize = 200;
constexpr int ButtonMargin = 10;
// The step of the grid: a button with a margin on both sides, 200 + 2 * 10 = 220.
constexpr int Cell = ButtonSize + 2 * ButtonMargin;

// The button's font size, smaller only when a long sum would not fit.
void fitText(QPushButton *button)
{
    QFont font = button->font();
    // Each call starts again from 25 pixels, so a button shrunk for a long sum regains its size
    // when the sum gets shorter.
    font.setPixelSize(25);
    const QStringList lines = button->text().split(QLatin1Char('\n'));
    auto widest = [&] {
        const QFontMetrics metrics(font);
        int w = 0;
        for (const QString &l : lines)
            w = std::max(w, metrics.horizontalAdvance(l));
        return w;
    };
    // Steps down a pixel at a time until the widest line fits in 184 pixels (200 less 16). At 12
    // it stops, even if a line is still wider.
    while (font.pixelSize() > 12 && widest() > ButtonSize - 16)
        font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
}

} // namespace

// Buttons left to right in lines centred across the width.
class TTablesFlow : public QWidget {
public:
    explicit TTablesFlow(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("TablesFlowLayout")); }

    // At least 1: a widget narrower than one cell would give 0, and the divisions by it would
    // fail.
    int perLine() const { return std::max(1, width() / Cell); }
    int neededHeight() const
    {
        const int n = int(buttons.size());
        // Rounds up: 7 buttons at 3 per line need (7 + 2) / 3 = 3 lines, so 680 pixels with the
        // extra 20.
        const int lines = (n + perLine() - 1) / perLine();
        return lines * Cell + 20;
    }
    void relayout()
    {
        const int per = perLine();
        const int n = int(buttons.size());
        for (int i = 0; i < n; ++i) {
            const int line = i / per;
            // A short last line is centred by its own count. With a width of 700 and 7 buttons,
            // the full lines of 3 start at 20 and the last, with one button, at 240.
            const int inLine = std::min(per, n - line * per);
            const int left = (width() - inLine * Cell) / 2;
            buttons[i]->setGeometry(left + (i % per) * Cell + ButtonMargin, line * Cell + ButtonMargin, ButtonSize,
                                    ButtonSize);
        }
        // The scroll area respects this minimum, so it scrolls once the lines outgrow the
        // viewport.
        setMinimumHeight(neededHeight());
    }

    QList<QPushButton *> buttons;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        relayout();
    }
};

TKassaFormTablesFrame::TKassaFormTablesFrame(TKassaForm &form, QWidget *parent) : TKassaFormBaseFrame(form, parent)
{
    setObjectName(QStringLiteral("KassaFormTablesFrame"));
    auto *layout = new QVBoxLayout(this);
    TablesLabel = new QLabel(QStringLiteral("Выбор стола для обслуживания"), this);
    TablesLabel->setObjectName(QStringLiteral("TablesLabel"));
    TablesLabel->setAlignment(Qt::AlignCenter);
    SetTextRole(TablesLabel, TTextRole::Title, true);
    VertScrollBox2 = new QScrollArea(this);
    VertScrollBox2->setObjectName(QStringLiteral("VertScrollBox2"));
    VertScrollBox2->setWidgetResizable(true);
    VertScrollBox2->setFrameShape(QFrame::NoFrame);
    TablesFlowLayout = new TTablesFlow(VertScrollBox2);
    VertScrollBox2->setWidget(TablesFlowLayout);
    layout->addWidget(TablesLabel);
    layout->addWidget(VertScrollBox2, 1);
}

TKassaFormTablesFrame::~TKassaFormTablesFrame()
{
    // The records are held by raw pointers in TablesList and must be deleted here; the buttons go
    // with their parent widget.
    clearTables();
}

void TKassaFormTablesFrame::clearTables()
{
    qDeleteAll(TablesList);
    TablesList.clear();
}

void TKassaFormTablesFrame::Show()
{
    CreateTableButtons();
    FillTables();
}

void TKassaFormTablesFrame::CreateTableButtons()
{
    // The old records go first: insert() under the same number would replace the pointer and lose
    // the record.
    clearTables();
    qDeleteAll(TablesFlowLayout->buttons);
    TablesFlowLayout->buttons.clear();
    for (int n = 1; n <= Options->TablesCount(); ++n) {
        auto *table = new TTable;
        table->TableNumber = n;
        TablesList.insert(n, table);
        auto *button = new QPushButton(TablesFlowLayout);
        button->setObjectName(QStringLiteral("TableButton%1").arg(n));
        button->setProperty("tag", n);
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setPixelSize(25);
        button->setFont(font);
        button->setFixedSize(ButtonSize, ButtonSize);
        connect(button, &QPushButton::clicked, this, [this, button] { TableButtonClick(button); });
        button->show();
        TablesFlowLayout->buttons << button;
    }
    // A rebuild brings no resize event of its own, so the new buttons are placed here.
    VertScrollBox2Resize();
}

void TKassaFormTablesFrame::VertScrollBox2Resize()
{
    TablesFlowLayout->relayout();
}

void TKassaFormTablesFrame::FillTables()
{
    KassaForm.Sale().Kassa().FillTablesList(TablesList);
    for (QPushButton *button : TablesFlowLayout->buttons) {
        const int n = button->property("tag").toInt();
        const TTable *table = TablesList.value(n);
        if (!table)
            continue;
        // A line break on the button stands for the CR LF of the text.
        button->setText(QStringLiteral("Стол № ") + QString::number(n) + QStringLiteral("\n\nСумма: ")
                        + table->Summa.toString(2));
        // Busy tables in red; no side padding, so the sum fits.
        button->setStyleSheet(QStringLiteral("padding: 0;"));
        SetTextTone(button, table->Summa > Currency() ? TTextTone::Refusal : TTextTone::Plain);
        fitText(button);
    }
}

void TKassaFormTablesFrame::TableButtonClick(QPushButton *Sender)
{
    // Only a button of the current set is accepted.
    if (!Sender || !TablesFlowLayout->buttons.contains(Sender))
        return;
    const int n = Sender->property("tag").toInt();
    if (const TTable *table = TablesList.value(n))
        KassaForm.Sale().SetTable(table->TableNumber);
}

QList<QPushButton *> TKassaFormTablesFrame::TableButtons() const
{
    return TablesFlowLayout->buttons;
}

void TKassaFormTablesFrame::FrameKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers)
{
    if (Key == vk::Escape || Key == vk::HardwareBack) {
        KassaForm.CloseScreen();
        return;
    }
    if (!KeyChar.isDigit())
        return;
    // A digit reaches tables 1 to 9; 0 and numbers beyond the last button do nothing.
    const int n = KeyChar.digitValue();
    if (n < 1 || TablesFlowLayout->buttons.size() < n)
        return;
    for (QPushButton *button : TablesFlowLayout->buttons)
        if (button->property("tag").toInt() == n) {
            // The loop ends right after the click, so nothing of this frame is touched once
            // SetTable() has run.
            TableButtonClick(button);
            return;
        }
}
