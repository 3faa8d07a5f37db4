// The weighing dialog with its recognition frame: busy, and with a list.
#include "screenregistry.h"

#include "core/settings/options.h"
#include "core/ui/baseform.h"
#include "fiscal/scales.h"
#include "fiscal/ui/foodscanerframe.h"
#include "fiscal/ui/scalesform.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Builds a host form with the weighing dialog on it, then puts the recognition frame into one of
// two states: a product list when filled is true, otherwise busy. The host is returned, not the
// dialog.
QWidget *recognition(QSize size, bool filled)
{
    // No service here: the one recognition fails at once, then the frame
    // is put in the state to draw.
    Options->SetUseFoodScaner(true);
    Options->SetFoodScanerAdres(QStringLiteral("http://127.0.0.1:1"));
    auto *form = new TBaseForm;
    form->setObjectName(QStringLiteral("RecognitionHost"));
    form->show();
    form->resize(size);
    auto *dialog = new TScalesForm(QStringLiteral("Взвесьте товар: Яблоки Голден, кг"), form, TProc());
    // The scales object is assigned before the dialog is shown, and the weight is then fed in by
    // hand, as no device is there to report it.
    dialog->Scales = std::make_unique<TScales>(TScalesParams());
    dialog->ShowDialog(true);
    dialog->onGetWeight(1.234, 0.05, true);
    TFoodScanerFrame *frame = dialog->FoodScanerFrame;
    QElapsedTimer t;
    t.start();
    // Waits for the failed recognition to finish, so that its late reply cannot overwrite the
    // state set below. The wait ends after about five seconds at most, and is skipped when there
    // is no frame.
    while (frame && frame->Busy() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (frame && filled) {
        TProductList list;
        const struct {
            const char *name;
            const char *price;
            double score;
        } goods[] = {{"Яблоки Голден", "129.90", 0.93}, {"Яблоки Гренни Смит", "149.00", 0.71},
                     {"Груши Конференция", "189.50", 0.12}};
        // Codes run 1 to 3, so each product has its own. The goods are listed from the highest
        // score to the lowest: 0.93, 0.71, 0.12.
        int cod = 1;
        for (const auto &g : goods) {
            auto p = std::make_unique<TProduct>();
            p->Cod = cod++;
            p->ShortName = p->FullName = QString::fromUtf8(g.name);
            p->Price = Currency::fromString(QString::fromLatin1(g.price));
            p->Score = g.score;
            list.push_back(std::move(p));
        }
        // The list holds unique_ptr items and cannot be copied, so ownership moves to the call.
        frame->ShowProducts(std::move(list));
    } else if (frame) {
        frame->ShowBusy();
    }
    settle();
    return form;
}

} // namespace

MIRVALT_SCREENS(recognition)
{
    add(QStringLiteral("scales_recognition_busy"), [](QSize s) { return recognition(s, false); });
    add(QStringLiteral("scales_recognition_list"), [](QSize s) { return recognition(s, true); });
    return nullptr;
}
