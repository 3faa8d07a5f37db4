#include "fiscal/ui/foodscanerframe.h"

#include "core/log.h"
#include "core/ui/touchfont.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScroller>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

const QString Tag = QStringLiteral("TFoodScaner");

QString ScoreText(double score)
{
    QString s = QString::number(score, 'f', 2);
    s.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    if (s.isEmpty() || s == QLatin1String("-"))
        s = QStringLiteral("0");
    return s;
}

} // namespace

TFoodScanerFrame::TFoodScanerFrame(QWidget *AOwner) : TMyBaseFrame(AOwner), FS(std::make_shared<TFoodScaner>())
{
    setObjectName(QStringLiteral("FoodScanerFrame"));
    // The cashier waits with the goods on the scales: a silent service is
    // given up after this, not after the transport's minute.
    FS->SetTimeoutMs(RecognitionTimeoutMs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    LogoLabel = new QLabel(QStringLiteral("Выберите товар из предложенных:"), this);
    SetTextRole(LogoLabel, TTextRole::Body, true);
    top->addWidget(LogoLabel, 1);
    AniIndicator1 = new QProgressBar(this);
    AniIndicator1->setObjectName(QStringLiteral("AniIndicator1"));
    AniIndicator1->setRange(0, 0);   // turns while busy
    AniIndicator1->setTextVisible(false);
    AniIndicator1->setFixedWidth(120);
    AniIndicator1->hide();
    top->addWidget(AniIndicator1);
    layout->addLayout(top);
    ProductsListView = new QListWidget(this);
    ProductsListView->setObjectName(QStringLiteral("ProductsListView"));
    ProductsListView->setFocusPolicy(Qt::NoFocus);
    ProductsListView->setUniformItemSizes(true);
    ProductsListView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(ProductsListView->viewport(), QScroller::LeftMouseButtonGesture);
    layout->addWidget(ProductsListView, 1);
}

TFoodScanerFrame::~TFoodScanerFrame() = default;

void TFoodScanerFrame::UpdateProductList()
{
    if (m_busy)
        return;   // one recognition at a time
    ShowBusy();

    // The task owns what it fills; the frame takes it only if it still exists.
    QPointer<TFoodScanerFrame> self(this);
    std::shared_ptr<TFoodScaner> fs = FS;
    QThreadPool::globalInstance()->start([self, fs] {
        auto list = std::make_shared<TProductList>();
        bool scanned = false;
        QString error;
        try {
            scanned = fs->Scan(*list);
            error = fs->LastError();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, list, scanned, error] {
                if (self)
                    self->Fill(std::move(*list), scanned, error);
            },
            Qt::QueuedConnection);
    });
}

void TFoodScanerFrame::ShowBusy()
{
    ProductsListView->clear();
    ProductList.clear();
    m_busy = true;
    AniIndicator1->show();
}

void TFoodScanerFrame::Fill(TProductList &&List, bool Scanned, const QString &Error)
{
    if (!Error.isEmpty())
        Log().Error(Error, Tag);
    ProductList = Scanned ? std::move(List) : TProductList();
    ProductsListView->clear();
    for (const auto &p : ProductList) {
        auto *item = new QListWidgetItem(ProductsListView);
        item->setSizeHint(QSize(0, 80));
        auto *w = new QWidget;
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(12, 4, 12, 4);
        auto *nameText = new QLabel(p->Name(), w);
        nameText->setObjectName(QStringLiteral("NameText"));
        SetTextRole(nameText, TTextRole::Body, true);
        auto *priceText = new QLabel(p->Price.toString(2), w);
        priceText->setObjectName(QStringLiteral("PriceText"));
        SetTextRole(priceText, TTextRole::Body);
        auto *scoreText = new QLabel(QStringLiteral("Вероятность: ") + ScoreText(p->Score) + QStringLiteral(" %"), w);
        scoreText->setObjectName(QStringLiteral("ScoreText"));
        SetTextRole(scoreText, TTextRole::Caption);
        row->addWidget(nameText, 1);
        row->addWidget(scoreText);
        row->addWidget(priceText);
        ProductsListView->setItemWidget(item, w);
    }
    if (ProductsListView->count() > 0)
        Select(0);
    m_busy = false;
    AniIndicator1->hide();
    emit ProductListUpdated();
}

void TFoodScanerFrame::Select(int Row)
{
    ProductsListView->setCurrentRow(Row);
    if (QListWidgetItem *item = ProductsListView->item(Row))
        ProductsListView->scrollToItem(item);
}

int TFoodScanerFrame::GetSelectedProductCod() const
{
    const int row = ProductsListView->currentRow();
    if (row < 0 || row >= int(ProductList.size()) || !ProductsListView->currentItem()
        || !ProductsListView->currentItem()->isSelected())
        return -1;
    return ProductList[size_t(row)]->Cod;
}

void TFoodScanerFrame::FrameKeyDown(int &Key)
{
    const int n = ProductsListView->count();
    const int cur = ProductsListView->currentRow();
    switch (Key) {
    case 38:   // Up
        if (n > 0)
            Select(cur <= 0 ? n - 1 : cur - 1);
        break;
    case 40:   // Down
        if (n > 0)
            Select(cur < 0 ? 0 : (cur + 1 < n ? cur + 1 : (n >= 2 ? 0 : cur)));
        break;
    case 36:   // Home
        if (n >= 2)
            Select(0);
        break;
    case 35:   // End
        if (n >= 2)
            Select(n - 1);
        break;
    default:
        return;
    }
    Key = 0;
}
