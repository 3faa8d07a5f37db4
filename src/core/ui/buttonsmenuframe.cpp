/*
 * Turns MenuButtonsList into tiles and keeps them fitted to the frame in both orientations. A
 * single panel holds the tiles and moves between two parents, the scroll box in portrait and
 * MainButtonsPanel in landscape. A resize of the frame sets the orientation and the panel's size;
 * from these come the tile size and the caption fonts, and the flow layout then places the tiles.
 * Tiles find their records by index, so CreateButtons has to run again after the list is
 * reordered.
 */
#include "core/ui/buttonsmenuframe.h"

#include "core/uigeometry.h"
#include "core/ui/cornerbutton.h"
#include "core/ui/flowlayout.h"
#include "core/ui/uiutils.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScroller>

TButtonsMenuFrame::TButtonsMenuFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ButtonsMenuFrame"));
    MainButtonsPanel = new QWidget(this);
    MainButtonsPanel->setObjectName(QStringLiteral("MainButtonsPanel"));
    VertScrollBox1 = new QScrollArea(this);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    // The scroll box leaves the panel's size alone; MainButtonsPanelResized sets it, and a panel
    // taller than the viewport scrolls.
    VertScrollBox1->setWidgetResizable(false);
    VertScrollBox1->setFrameShape(QFrame::NoFrame);
    VertScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(VertScrollBox1->viewport(), QScroller::LeftMouseButtonGesture);
    VertScrollBox1->hide();

    StartButtonsPanelLayout = new QWidget(MainButtonsPanel);
    StartButtonsPanelLayout->setObjectName(QStringLiteral("StartButtonsPanelLayout"));
    m_flow = new TFlowLayout(StartButtonsPanelLayout, 20);
    // Tile sizes depend on the panel's size, so its resizes are caught in eventFilter.
    StartButtonsPanelLayout->installEventFilter(this);
}

TButtonsMenuFrame::~TButtonsMenuFrame() = default;

void TButtonsMenuFrame::CreateButtons()
{
    // Old tiles go first, so a repeated call replaces the menu instead of adding to it. Deleting a
    // tile also takes it out of m_flow.
    while (!m_tiles.isEmpty())
        delete m_tiles.takeLast();
    for (int i = 0; i < MenuButtonsList.size(); ++i) {
        const TMenuButton &record = MenuButtonsList[i];
        auto *tile = new TCornerButton(StartButtonsPanelLayout);
        tile->setObjectName(QStringLiteral("MenuButton") + QString::number(i));
        tile->SetCaption(record.Text);
        tile->SetCaptionColor(QColor::fromRgba(record.Color));
        QFont font = tile->font();
        font.setBold(true);
        tile->SetCaptionFont(font);
        // The index leads back to the record when the fonts are fitted.
        tile->Tag = i;
        tile->setEnabled(!record.Disabled);
        if (record.OnClick) {
            // The lambda keeps its own copy of the callback, so a later change to the list does
            // not affect a tile already made.
            auto onClick = record.OnClick;
            connect(tile, &QPushButton::clicked, this, [onClick, tile] { onClick(tile); });
        }
        m_flow->addWidget(tile);
        m_tiles.append(tile);
        // A new child widget starts hidden, and m_flow gives hidden items no place.
        tile->show();
    }
    // Sizes come first, because m_flow places tiles by their size hints; activate then lays them
    // out at once.
    MainButtonsPanelResized();
    m_flow->activate();
}

void TButtonsMenuFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    MainButtonsPanelResized();
}

bool TButtonsMenuFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StartButtonsPanelLayout && event->type() == QEvent::Resize)
        StartButtonsPanelLayoutResized();
    return QWidget::eventFilter(watched, event);
}

void TButtonsMenuFrame::MainButtonsPanelResized()
{
    m_portrait = UiGeometry::IsPortrait(size());
    MainButtonsPanel->setGeometry(rect());
    VertScrollBox1->setGeometry(rect());
    if (m_portrait) {
        // setWidget makes the panel a child of the scroll box, so it is needed only on the change
        // to portrait.
        if (VertScrollBox1->widget() != StartButtonsPanelLayout)
            VertScrollBox1->setWidget(StartButtonsPanelLayout);
        const int width = VertScrollBox1->viewport()->width();
        const int height = int(UiGeometry::MenuLayoutHeight(true, width, 0));
        StartButtonsPanelLayout->resize(width, std::max(0, height));
        MainButtonsPanel->hide();
        VertScrollBox1->show();
    } else {
        if (VertScrollBox1->widget() == StartButtonsPanelLayout) {
            // The scroll box must give the panel up before it gets another parent. setParent hides
            // a widget, hence the show that follows.
            VertScrollBox1->takeWidget();
            StartButtonsPanelLayout->setParent(MainButtonsPanel);
            StartButtonsPanelLayout->show();
        }
        const int panelHeight = MainButtonsPanel->height();
        const int height = int(UiGeometry::MenuLayoutHeight(false, 0, panelHeight));
        // Centres the panel vertically: a height of 400 in 600 starts at 100.
        StartButtonsPanelLayout->setGeometry(0, (panelHeight - height) / 2, MainButtonsPanel->width(), height);
        VertScrollBox1->hide();
        MainButtonsPanel->show();
    }
    // Called directly as well, since a panel whose size did not change sends no resize event, yet
    // tiles just created still need their size and font.
    StartButtonsPanelLayoutResized();
}

namespace {

// A caption with its own font fills the tile over several lines, as the
// label wraps it, instead of shrinking to a single line across the tile.
int fitWrapped(const TCornerButton *tile, const QFont &font, const QSizeF &box)
{
    const QMargins m = tile->layout() ? tile->layout()->contentsMargins() : QMargins();
    const qreal width = box.width();
    const qreal height = box.height() - m.top() - m.bottom();
    const QString text = tile->Caption();
    // The text is measured wrapped at the box's width, with 10000 as ample height for its lines.
    // Wrapping happens only between words, so one overlong word shows up as extra width.
    return FitFontSize(
        [&](int size) {
            QFont f = font;
            f.setPointSize(std::max(1, size));
            return QFontMetricsF(f)
                .boundingRect(QRectF(0, 0, width, 10000), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text)
                .size();
        },
        width, height, 200);
}

} // namespace

void TButtonsMenuFrame::StartButtonsPanelLayoutResized()
{
    if (m_tiles.isEmpty())
        return;
    const QSizeF tile = UiGeometry::MenuTileSize(m_portrait, StartButtonsPanelLayout->size());
    if (tile.width() <= 0 || tile.height() <= 0)
        return;
    const QSizeF box = UiGeometry::MenuTileTextBox(tile);
    QFont font = m_tiles.first()->CaptionLabel()->font();
    // Tiles without FitText share one size, measured on SizeText or else on the caption with the
    // most characters. Among equals the first wins: "Sale", "Stock", "Goods" picks "Stock".
    QString sizeText = MenuButtonsList.SizeText;
    if (sizeText.isEmpty())
        for (const TMenuButton &record : MenuButtonsList)
            if (record.Text.size() > sizeText.size())
                sizeText = record.Text;
    const int shared = FitFontSize(sizeText, font, box.width(), box.height(), 200);
    for (TCornerButton *t : m_tiles) {
        t->setFixedSize(int(tile.width()), int(tile.height()));
        // The index is checked because the list may have become shorter since the tiles were made.
        const bool fit = t->Tag < MenuButtonsList.size() && MenuButtonsList[t->Tag].FitText;
        QFont f = t->CaptionLabel()->font();
        // A point size must be above 0, so a failed fit ends as 1.
        f.setPointSize(std::max(1, fit ? fitWrapped(t, f, box) : shared));
        t->SetCaptionFont(f);
    }
    // The tiles have new fixed sizes, so the layout has to drop what it worked out from the old
    // ones.
    m_flow->invalidate();
}
