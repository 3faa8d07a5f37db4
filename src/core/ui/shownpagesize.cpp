/*
 * Gives the stack's current page its own size policy and all others an ignored one, again at each
 * page change.
 */
#include "core/ui/shownpagesize.h"

#include <QStackedWidget>
#include <QVariant>

namespace {

const char *const ShownPolicy = "shownPagePolicy";

void apply(QStackedWidget *stack)
{
    for (int i = 0; i < stack->count(); ++i) {
        QWidget *page = stack->widget(i);
        // Saved on the first pass only: later the page may already carry the ignored policy, which
        // would overwrite its own.
        if (!page->property(ShownPolicy).isValid())
            page->setProperty(ShownPolicy, QVariant::fromValue(page->sizePolicy()));
        const QSizePolicy own = page->property(ShownPolicy).value<QSizePolicy>();
        // An ignored page asks the stack for no room at all.
        page->setSizePolicy(i == stack->currentIndex() ? own : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
    }
    stack->updateGeometry();
}

} // namespace

void SizeByShownPage(QStackedWidget *stack)
{
    apply(stack);
    // With the stack as context, the connection ends when it is destroyed.
    QObject::connect(stack, &QStackedWidget::currentChanged, stack, [stack] { apply(stack); });
}
