#pragma once

#include "core/ui/mybaseframe.h"
#include "fiscal/foodscaner.h"

#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;

// The recognised goods under the weight in the weighing dialog: one
// recognition in the background when asked, then the products of the
// register's catalogue for the cashier to pick.
class TFoodScanerFrame : public TMyBaseFrame {
    Q_OBJECT
public:
    explicit TFoodScanerFrame(QWidget *AOwner);
    static constexpr int RecognitionTimeoutMs = 10000;
    ~TFoodScanerFrame() override;

    void UpdateProductList();
    // Cod of the selected product, -1 when none is selected.
    int GetSelectedProductCod() const;
    // Up, Down, Home and End move through the list; other keys are left.
    void FrameKeyDown(int &Key);
    bool Busy() const { return m_busy; }
    // The two states of the frame as a recognition leaves them.
    void ShowBusy();
    void ShowProducts(TProductList &&List) { Fill(std::move(List), true, QString()); }

    QLabel *LogoLabel = nullptr;
    QListWidget *ProductsListView = nullptr;
    QProgressBar *AniIndicator1 = nullptr;
    std::shared_ptr<TFoodScaner> FS;
    TProductList ProductList;

signals:
    void ProductListUpdated();

private:
    void Fill(TProductList &&List, bool Scanned, const QString &Error);
    void Select(int Row);

    bool m_busy = false;
};
