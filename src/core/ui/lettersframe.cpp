/*
 * Builds a touch keyboard on one grid: fill() lays out the character keys of the current layout,
 * and the constructor makes the bottom row of layout, space and backspace keys once. Clicks on
 * characters, space and backspace end in send(), which passes them to fonClick and drops them
 * while no handler is set. Switching the layout replaces the character keys and leaves the bottom
 * row in place.
 */
#include "core/ui/lettersframe.h"

#include "core/ui/uiutils.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// Both tables need the same number of rows, as the loop in fill() and the place of the bottom row
// take it from RussianRows. No row may be longer than Columns.
const char *const RussianRows[] = {"1234567890", "йцукенгшщзхъ", "фывапролджэ", "ячсмитьбю.-_"};
const char *const LatinRows[] = {"1234567890", "qwertyuiop", "asdfghjkl:", "zxcvbnm.-_/"};
constexpr int Columns = 12;

QPushButton *key(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // A click must not take the focus away from the field being typed into.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(48, 48);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setStyleSheet(QStringLiteral("padding: 0;"));   // a letter fills its key
    return b;
}

} // namespace

TLettersFrame::TLettersFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LettersFrame"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 4, 4, 4);
    m_grid->setSpacing(6);
    LayoutButton = key(QStringLiteral("Lat"), this);
    LayoutButton->setObjectName(QStringLiteral("LayoutButton"));
    SpaceButton = key(QStringLiteral("Пробел"), this);
    SpaceButton->setObjectName(QStringLiteral("SpaceButton"));
    BackspaceButton = key(QStringLiteral("<"), this);
    BackspaceButton->setObjectName(QStringLiteral("BackspaceButton"));
    connect(LayoutButton, &QPushButton::clicked, this, [this] { SetLatin(!m_latin); });
    connect(SpaceButton, &QPushButton::clicked, this, [this] { send(0, QChar(' ')); });
    connect(BackspaceButton, &QPushButton::clicked, this, [this] { send(8, QChar()); });
    const int last = int(std::size(RussianRows));
    m_grid->addWidget(LayoutButton, last, 0, 1, 2);
    // The side keys take 2 of the 12 columns each, so the space key spans 8, columns 2 to 9.
    m_grid->addWidget(SpaceButton, last, 2, 1, Columns - 4);
    m_grid->addWidget(BackspaceButton, last, Columns - 2, 1, 2);
    fill();
}

void TLettersFrame::SetLatin(bool latin)
{
    if (m_latin == latin)
        return;
    m_latin = latin;
    fill();
}

void TLettersFrame::fill()
{
    for (QPushButton *b : m_keys) {
        // deleteLater() waits for the event loop, so the old key is hidden at once, or it would
        // still show in the cell its successor takes.
        b->hide();
        b->deleteLater();
    }
    m_keys.clear();
    const char *const *rows = m_latin ? LatinRows : RussianRows;
    for (int r = 0; r < int(std::size(RussianRows)); ++r) {
        const QString row = QString::fromUtf8(rows[r]);
        for (int c = 0; c < row.size(); ++c) {
            const QChar ch = row[c];
            QPushButton *b = key(QString(ch), this);
            connect(b, &QPushButton::clicked, this, [this, ch] { send(0, ch); });
            m_grid->addWidget(b, r, c);
            b->setVisible(isVisible() || !isHidden());
            m_keys.append(b);
        }
    }
    LayoutButton->setText(m_latin ? QStringLiteral("Рус") : QStringLiteral("Lat"));
}

void TLettersFrame::send(int key, QChar keyChar)
{
    if (!fonClick)
        return;
    Qt::KeyboardModifiers none;
    fonClick(this, key, keyChar, none);
}
