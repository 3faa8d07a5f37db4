#include "program/ui/servicelist.h"

#include "core/ui/touchfont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace servicelist {

QLabel *Group(QVBoxLayout *list, const QString &text)
{
    auto *l = new QLabel(text);
    SetTextRole(l, TTextRole::Title, true);
    list->addWidget(l);
    return l;
}

QPushButton *Item(QVBoxLayout *list, const QString &text, const QString &detail, QLabel **value)
{
    auto *b = new QPushButton;
    b->setFlat(true);
    b->setMinimumHeight(detail.isEmpty() ? 56 : 80);
    auto *row = new QHBoxLayout(b);
    row->setContentsMargins(12, 2, 12, 2);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *caption = new QLabel(text, b);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(caption);
    if (!detail.isEmpty()) {
        auto *d = new QLabel(detail, b);
        d->setAttribute(Qt::WA_TransparentForMouseEvents);
        SetTextRole(d, TTextRole::Caption);
        texts->addWidget(d);
    }
    row->addLayout(texts, 1);
    if (value) {
        *value = new QLabel(b);
        (*value)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(*value);
    }
    list->addWidget(b);
    return b;
}

} // namespace servicelist
