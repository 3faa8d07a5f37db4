/*
 * Reads the goods query row by row and turns the rows into list lines or tiles, only as many as
 * the view needs. FillList opens the query and stands on its first row; painting then calls
 * ProductsListViewPainting, which adds items through AddNextProduct or AddNextProductWithColumns,
 * and each of these moves the query on with QueryNext. The open query, its page counters and the
 * m_onRow flag are shared state that CloseQuery resets together. In row mode an item's Tag is the
 * product code, in tile mode the number of tiles in that row, so code using Tag must know the
 * mode.
 */
#include "catalog/ui/kassaspravform.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/ui/goodslistfill.h"
#include "core/ui/kassaimages.h"
#include "catalog/ui/kassaspravformparts.h"
#include "catalog/ui/producteditframe.h"
#include "catalog/userrights.h"
#include "core/barcodeutils.h"
#include "core/critical.h"
#include "core/keymap.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "core/ui/flowlayout.h"
#include "core/ui/modalloop.h"
#include "core/ui/texttone.h"
#include "core/ui/touchfont.h"
#include "core/ui/uiutils.h"
#include "core/ui/widgetuserinteraction.h"
#include "core/ui/winstylesdatamodule.h"
#include "core/userinteraction.h"
#include "egais/egais.h"
#include "egais/egaisproduct.h"
#include "egais/egaisservice.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listitemappearance.h"
#include "ui/listview/listitemimage.h"
#include "ui/listview/listitemtext.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// The goods list: its rows read as the view needs them, their looks and their pictures.

namespace {

constexpr double FillReserve = 10;   // rows are read until the last one reaches this far below the view
constexpr int RowHeight = 95;
// The size of one database page. QueryNext compares the rows read with it to tell a full page from
// the last one, and FillList restores an old position only within this many rows.
constexpr int FetchRows = 20;

// The colours of the catalogue's texts: the tones' shades of the list's style.
struct TCatalogColours {
    QColor group, detail, price, rest, restOut, akciz, marked;
};

// The values are listed in the order of the struct's fields, so a new or moved field needs the
// same change here. The struct is returned by value; callers bind it to a const reference, which
// keeps the temporary alive to the end of their scope.
TCatalogColours Colours()
{
    const TToneSurface surface = kassasprav::lightStyle() ? TToneSurface::Light : TToneSurface::Dark;
    auto tone = [surface](TTextTone t) { return TextToneColour(t, surface); };
    return {tone(TTextTone::Muted),       tone(TTextTone::Muted),   tone(TTextTone::Information),
            tone(TTextTone::Information), tone(TTextTone::Refusal), tone(TTextTone::Success),
            tone(TTextTone::Attention)};
}

// Formats a quantity with up to three decimals and no trailing zeros: 1.5 gives "1.500" and then
// "1.5", 100 gives "100.000" and then "100". The zeros of a whole number survive because the
// trimming stops at the point.
QString restText(double rest)
{
    QString s = QString::number(rest, 'f', 3);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A tiny negative rest such as -0.0001 is rounded to "-0.000" and trimmed to "-0", which is
    // shown as plain zero.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

QString joinCodes(const QString &list)
{
    // The database's list is comma-separated without blanks.
    return list.split(u',', Qt::SkipEmptyParts).join(QStringLiteral(", "));
}

} // namespace

// Dropping m_makePage together with the query matters: it holds the filters of the old fill, and
// QueryNext would otherwise be able to go on with pages of a list that is no longer shown.
void TKassaSpravForm::CloseQuery()
{
    m_query.reset();
    m_onRow = false;
    m_makePage = nullptr;
    m_pageOffset = 0;
    m_pageRead = 0;
}

// Moves to the next row and opens the next page when the current one runs out, so callers see one
// continuous result.
void TKassaSpravForm::QueryNext()
{
    if (!m_query)
        return;
    m_onRow = m_query->next();
    // Only a full page can have a successor. With 45 products the pages hold 20, 20 and 5 rows,
    // and the 5 ends the reading; with exactly 40 a third, empty page is opened and its first
    // next() fails. Without paging m_makePage is empty and the single query is read to its end.
    if (!m_onRow && m_makePage && m_pageRead == FetchRows) {
        m_pageOffset += FetchRows;
        m_query.emplace(m_makePage(m_pageOffset));
        m_pageRead = 0;
        m_onRow = m_query->next();
    }
    if (m_onRow)
        ++m_pageRead;
}

void TKassaSpravForm::SetListLook()
{
    // The screen's work: it opens with room for five rows, or a row of tiles.
    ProductsListView->SetOpenRows(InColumns() ? 1 : 5);
    if (InColumns()) {
        // Tiles carry their own drawables, added to every row by AddNextProductWithColumns, so the
        // shared row template has to be empty in this mode.
        ProductsListView->ItemAppearance().Clear();
        ProductsListView->SetAutoColumns(true);
        ProductsListView->SetColumnWidth(Options->ProductListColumnWidth());
        // The row height is the configured column width, which makes the tiles about square.
        ProductsListView->ItemAppearance().SetItemHeight(Options->ProductListColumnWidth());
    } else {
        ProductsListView->SetAutoColumns(false);
        SetRowAppearance();
    }
}

// Defines the template of a one-product row. The names given here are the keys by which
// AddNextProduct, UpdateListItem and ProductsListViewUpdateObjects reach the drawables, so they
// must be changed together.
void TKassaSpravForm::SetRowAppearance()
{
    TListItemAppearance &a = ProductsListView->ItemAppearance();
    a.Clear();
    const QFont base = ProductsListView->font();
    const TCatalogColours &c = Colours();
    // A trailing drawable is placed from the right edge, hence the negative x offsets; these stay
    // right when the view is resized. An invalid colour leaves the list's own text colour in
    // place, as for NameText.
    auto text = [&](const char *name, double w, double h, double x, double y, int px, QColor colour, bool trailing) {
        TListItemText *t = a.AddText(QString::fromLatin1(name));
        t->Width = w;
        t->Height = h;
        t->PlaceOffset = QPointF(x, y);
        t->Align = trailing ? TListItemAlign::Trailing : TListItemAlign::Leading;
        t->Font = kassasprav::pixelFont(base, px);
        if (colour.isValid())
            t->TextColor = colour;
        t->Trimming = TTextTrimming::Character;
        return t;
    };
    auto image = [&](const char *name, double w, double h, double x, double y) {
        TListItemImage *i = a.AddImage(QString::fromLatin1(name));
        i->Width = w;
        i->Height = h;
        i->PlaceOffset = QPointF(x, y);
        i->Align = TListItemAlign::Trailing;
        return i;
    };
    // The widths of the three left-hand texts are only starting values;
    // ProductsListViewUpdateObjects fits them to the actual view.
    text("NameText", 865, 49, 6, 0, Options->ListTextFontSize(), QColor(), false);
    text("CodText", 420, 21, 27, 49, 15, c.detail, false);
    text("BarcodeText", 541, 21, 26, 69, 15, c.detail, false);
    TListItemText *price = text("PriceText", 206, 53, -4, 40, 35, c.price, true);
    price->TextAlign = TListItemAlign::Trailing;
    price->SelectedTextColor = c.price;
    text("DopDataText", 121, 22, -208, 72, 13, c.detail, true);
    text("RestsText", 150, 20, -333, 74, 15, c.rest, true)->TextAlign = TListItemAlign::Trailing;
    image("AlcImage", 30, 25, -208, 48);
    image("FavoriteImage", 30, 25, -238, 48);
    image("WeightImage", 33, 25, -270, 48);
    text("AkcizText", 22, 25, -215, 48, 18, c.akciz, true);
    text("MarkedText", 26, 25, -304, 48, 18, c.marked, true);
    image("EditGroupImage", 70, 65, -3, 16);
    a.SetItemHeight(RowHeight);
}

void TKassaSpravForm::FillList(int GroupCod, const QString &SearchText, Currency aPriceFilter)
{
    try {
        CloseQuery();
        // The index must be read before the next line clears the selection; it is needed below to
        // return to the old place.
        const int oldIndex = ProductsListView->ItemIndex();
        ProductsListView->SetItemIndex(-1);
        ColumnsButton->setChecked(InColumns());
        GroupedButton->setChecked(Grouped());

        const bool tiles = InColumns();
        SetListLook();

        fGroupCod = GroupCod;
        GroupFilterNameLabel->setVisible(GroupCod > 0);
        GroupUpButton->setVisible(GroupCod > 0);
        GroupFilterNameLabel->setText(DBKassaDataModule->GetGroupName(GroupCod));

        // A search text or a price filter looks through the whole catalogue: the group passed to
        // the query becomes 0 and the top-level restriction is off, although fGroupCod and the
        // group label keep the current group.
        const bool wholeCatalogue = !SearchText.isEmpty() || aPriceFilter > Currency();
        const int group = wholeCatalogue ? 0 : GroupCod;
        const bool topLevel = !wholeCatalogue && GroupCod <= 0 && Grouped();
        // The search text reaches the query only as its bound, escaped pattern.
        const bool paged = DBKassaDataModule->KassaDatabase.isPostgres();
        const bool withRests = ShowRestsAllowed();
        const bool onRests = OnRestsButton->isVisible() && OnRestsButton->isChecked();
        // The lambda outlives this call in m_makePage, so it copies the search text, the price and
        // the form's filter fields. Later pages thus use the filters of the first one, even if the
        // fields have changed since.
        auto page = [=, favorites = onlyFavorites, plu = PluListCod, filter = extFilter](int offset) {
            return DBKassaDataModule->GetProductQuery(true, withRests, favorites, onRests, plu, topLevel, group, false,
                                                      SearchText, filter, aPriceFilter, paged ? FetchRows : 0, offset);
        };
        m_query.emplace(page(0));
        if (paged)
            m_makePage = page;
        // The old rows are removed only after the new query has been created, so an exception from
        // creating it leaves the previous list on screen.
        ProductsListView->ItemsClearTrue();
        // Stands on the first row. The adding methods read the current row and advance afterwards,
        // so they rely on this step.
        QueryNext();
        m_lastWidth = width();

        // Back at the same place after a reload of the first fetched rows.
        ProductsListView->SetScrollViewPos(0);
        // Index 0 needs no restoring after the scroll to the top. For an old index of 7, items are
        // added until there are eight, and the list scrolls there without selecting the row again.
        // In tile mode the index counts rows of tiles, not products.
        if (oldIndex > 0 && GroupCod <= 0 && oldIndex < FetchRows) {
            ProductsListView->BeginUpdate();
            while (!QueryEof() && ProductsListView->ItemCount() <= oldIndex) {
                if (tiles)
                    AddNextProductWithColumns();
                else
                    AddNextProduct();
            }
            ProductsListView->EndUpdate();
            if (oldIndex < ProductsListView->ItemCount())
                ProductsListView->ScrollTo(oldIndex);
        }
        ProductsListView->viewport()->update();
        if (OnListPage() && isVisible())
            ProductsListView->setFocus();
    } catch (const std::exception &e) {
        CloseQuery();
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("FillList"));
        UserInteraction(this).Message(QStringLiteral("Ошибка при получении списка товаров:") + text);
    }
}

void TKassaSpravForm::ProductsListViewPainting()
{
    // Adding rows can cause another paint while the filling still runs; the flag keeps the nested
    // call from reading the same query.
    if (m_filling || QueryEof())
        return;
    m_filling = true;
    try {
        FillGoodsListToView(ProductsListView, FillReserve, [this] { return QueryEof(); }, [this] {
            if (InColumns())
                AddNextProductWithColumns();
            else
                AddNextProduct();
        });
    } catch (const std::exception &e) {
        // Closing the query keeps the next paint from running into the same error and repeating
        // the message.
        CloseQuery();
        const QString text = QString::fromUtf8(e.what());
        Log().Error(text, QStringLiteral("FillList"));
        // The message waits for the event loop, since a dialog must not be opened from within
        // painting. The form is the timer's context object, so nothing is shown if it is destroyed
        // first.
        QTimer::singleShot(0, this, [this, text] {
            UserInteraction(this).Message(QStringLiteral("Ошибка при получении списка товаров:") + text);
        });
    }
    m_filling = false;
}

// Turns the current query row into one list row and moves the query on. Signs that do not apply
// are simply not set, which is enough for a newly created row.
void TKassaSpravForm::AddNextProduct()
{
    if (QueryEof())
        return;
    db::Query &q = *m_query;
    const TCatalogColours &c = Colours();
    TListViewItem *item = ProductsListView->Items().Add();
    item->Tag = q["Cod"].toInt();
    const QString shortName = q["ShortName"].toString();
    const bool group = q["itsGroup"].toBool();
    item->SetData(QStringLiteral("NameText"), shortName.isEmpty() ? q["FullName"].toString() : shortName);
    item->SetData(QStringLiteral("itsGroup"), group);
    auto *rests = item->Find<TListItemText>(QStringLiteral("RestsText"));
    if (group) {
        item->SetData(QStringLiteral("CodText"), QStringLiteral("Группа товаров"));
        item->SetData(QStringLiteral("AlcImage"), 6);
        // While the form serves as a picker, groups get no edit picture.
        if (!InChoise)
            item->SetData(QStringLiteral("EditGroupImage"), 12);
        if (rests)
            rests->Visible = false;
        if (auto *name = item->Find<TListItemText>(QStringLiteral("NameText")))
            name->TextColor = c.group;
    } else {
        item->SetData(QStringLiteral("PriceText"), q["Price"].toCurrency().toString(2));
        QStringList codes;
        // Empty codes keep their place between the slashes: with only ExtCod "12" and ExchangeCod
        // "7" the line reads "12 /  / 7 / ".
        codes << q["ExtCod"].toString() << q["Article"].toString() << q["ExchangeCod"].toString()
              << joinCodes(q["AlcCodesList"].toString());
        item->SetData(QStringLiteral("CodText"), codes.join(QStringLiteral(" / ")));
        const int nalog = q["Nalog"].toInt();
        // The tax value is an index into NDSList; outside its range the name is left empty instead
        // of reading past the list.
        QString dop = nalog >= 0 && nalog < int(Options->NDSList.size()) ? Options->NDSList[size_t(nalog)].fName : QString();
        int department = q["Department"].toInt();
        if (department == 0)
            department = Options->DefaultDepartment();
        dop += QStringLiteral(" / Отд: ") + QString::number(department);
        if (!q["ExchangeCod"].toString().isEmpty())
            dop += QStringLiteral(" / имп");
        item->SetData(QStringLiteral("DopDataText"), dop);
        const bool showRest = ShowRestsAllowed() && !q["DontCheckRests"].toBool();
        if (rests) {
            rests->Visible = showRest;
            if (showRest) {
                const double rest = q["Quantity"].toDouble();
                rests->Text = QStringLiteral("Остаток: ") + restText(rest);
                rests->TextColor = rest <= 0 ? c.restOut : c.rest;
            }
        }
        if (q["Hot"].toBool())
            item->SetData(QStringLiteral("FavoriteImage"), 4);
        if (q["Weight"].toBool())
            item->SetData(QStringLiteral("WeightImage"), 10);
        const bool notAlc = q["NotAlc"].toBool();
        // Alcoholic goods show one of two pictures, chosen by NoAM; the letters for item type 2
        // and for marking appear on other goods only.
        if (notAlc) {
            if (q["ItemType"].toInt() == 2)
                item->SetData(QStringLiteral("AkcizText"), QStringLiteral("A"));
            if (q["MarkedType"].toInt() != int(mtNotMarked))
                item->SetData(QStringLiteral("MarkedText"), QStringLiteral("M"));
        } else {
            item->SetData(QStringLiteral("AlcImage"), q["NoAM"].toBool() ? 1 : 0);
        }
        item->SetData(QStringLiteral("BarcodeText"), joinCodes(q["BarcodesList"].toString()));
    }
    ProductsListViewUpdateObjects(item);
    // This comes last because it may replace the query with the next page's; every value of the
    // current row has to be read before it.
    QueryNext();
}

// Builds one list row from as many products as there are columns. Drawables and data of each tile
// carry its number as a suffix, starting at 1, such as NameText2 or ProductCod2.
void TKassaSpravForm::AddNextProductWithColumns()
{
    if (QueryEof())
        return;
    const TCatalogColours &c = Colours();
    TListViewItem *row = ProductsListView->Items().Add();
    const double w = ProductsListView->ColumnWidth();
    const double h = ProductsListView->ItemAppearance().ItemHeight();
    const int fontSize = Options->ListTextFontSize();
    const QFont base = ProductsListView->font();
    int tiles = 0;
    for (int i = 1; i <= ProductsListView->Columns() && !QueryEof(); ++i) {
        db::Query &q = *m_query;
        const QString n = QString::number(i);
        // With a column width of 200 and an offset of 10 the tiles start at 0, 210 and 420.
        const double x = (i - 1) * w + i * ProductsListView->ColumnOffset() - 10;
        const bool group = q["itsGroup"].toBool();
        const QString shortName = q["ShortName"].toString();

        TListItemImage *cell = row->AddImage(QStringLiteral("Cell") + n);
        cell->Width = w;
        cell->Height = h - 5;
        cell->PlaceOffset = QPointF(x, 0);
        cell->ScalingMode = TImageScalingMode::Stretch;
        cell->ImageIndex = 7;
        TListItemText *name = row->AddText(QStringLiteral("NameText") + n);
        name->Width = w - 15;
        // A group's name gets less height because its picture takes the lower half of the tile;
        // for goods the bottom strip is left to the price and the signs.
        name->Height = group ? h - 68 : 0.7 * h;
        name->PlaceOffset = QPointF(x + 5, 8);
        name->TextAlign = TListItemAlign::Center;
        name->TextVertAlign = TListItemAlign::Leading;
        name->WordWrap = true;
        name->Font = kassasprav::pixelFont(base, fontSize, group);
        if (group) {
            name->TextColor = c.group;
            TListItemImage *image = row->AddImage(QStringLiteral("GroupImage") + n);
            image->Width = w;
            image->Height = h / 2;
            image->PlaceOffset = QPointF(x, h / 2 - 5);
            image->ImageIndex = 6;
            row->SetData(QStringLiteral("itsGroup") + n, true);
        } else {
            TListItemText *price = row->AddText(QStringLiteral("PriceText") + n);
            price->Width = w - 15;
            price->Height = 0.2 * h;
            // Aligned to the bottom of the row, so the negative y offset lifts the price and the
            // signs beside it by 10.
            price->VertAlign = TListItemAlign::Trailing;
            price->PlaceOffset = QPointF(x, -10);
            price->TextAlign = TListItemAlign::Trailing;
            price->TextColor = c.price;
            price->SelectedTextColor = c.price;
            price->Font = kassasprav::pixelFont(base, fontSize, true);
            price->Text = q["Price"].toCurrency().toString(2);
            if (q["Hot"].toBool()) {
                TListItemImage *fav = row->AddImage(QStringLiteral("FavoriteImage") + n);
                fav->Width = 40;
                fav->Height = 0.15 * h;
                fav->VertAlign = TListItemAlign::Trailing;
                fav->PlaceOffset = QPointF(x + 50, -10);
                fav->ImageIndex = 4;
            }
            if (!q["NotAlc"].toBool()) {
                TListItemImage *alc = row->AddImage(QStringLiteral("AlcImage") + n);
                alc->Width = 40;
                alc->Height = 0.15 * h;
                alc->VertAlign = TListItemAlign::Trailing;
                alc->PlaceOffset = QPointF(x + 10, -10);
                alc->ImageIndex = q["NoAM"].toBool() ? 1 : 0;
            }
        }
        row->SetData(QStringLiteral("NameText") + n, shortName.isEmpty() ? q["FullName"].toString() : shortName);
        row->SetData(QStringLiteral("ProductCod") + n, q["Cod"].toInt());
        ++tiles;
        QueryNext();
    }
    // The last row may be incomplete: ten products in four columns give the tags 4, 4 and 2.
    // UpdateListItem looks through just this many tiles.
    row->Tag = tiles;
}

// Fits a row's texts to the current view width and the font size from the options. Tiles are
// skipped because they get their sizes when built.
void TKassaSpravForm::ProductsListViewUpdateObjects(TListViewItem *item)
{
    if (!item || InColumns())
        return;
    const double w = ProductsListView->LocalRect().width();
    auto width = [item](const char *name, double value) {
        // In a view 1000 wide the name gets 980, the codes 630 and the barcodes 480. In one 400
        // wide the codes would get 30 and are held at 40, so a narrow view does not lead to
        // negative widths.
        if (auto *d = item->FindDrawable(QString::fromLatin1(name)))
            d->Width = std::max(40.0, value);
    };
    // The code lines end before the marks and the rest at the right.
    width("NameText", w - 20);
    width("CodText", w - 370);
    width("BarcodeText", w - 520);
    if (auto *name = item->Find<TListItemText>(QStringLiteral("NameText"))) {
        const int size = Options->ListTextFontSize();
        name->Font = kassasprav::pixelFont(name->Font, size);
        // Small fonts leave room for a second line of the name; from 20 pixels up it stays on one.
        name->WordWrap = size < 20;
        if (item->Data(QStringLiteral("itsGroup")).toBool())
            name->TextColor = Colours().group;
    }
}

// Shows a changed product in its existing row without querying the database in row mode; in tile
// mode the whole list is filled again.
void TKassaSpravForm::UpdateListItem(TListViewItem *item, const TProduct &p)
{
    if (!item)
        return;
    if (InColumns()) {
        // The tile of that code, rebuilt as a new tile would be: the row is read again.
        for (int i = 1; i <= item->Tag; ++i)
            if (item->Data(QStringLiteral("ProductCod") + QString::number(i)).toInt() == p.Cod) {
                // FillList clears the items, so item must not be used afterwards; returning at
                // once also keeps the loop from reading its Tag again.
                FillList(fGroupCod, SearchEdit->text(), PriceFilter);
                return;
            }
        return;
    }
    const TCatalogColours &c = Colours();
    item->Tag = p.Cod;
    item->SetData(QStringLiteral("NameText"), p.ShortName.isEmpty() ? p.FullName : p.ShortName);
    item->SetData(QStringLiteral("itsGroup"), p.itsGroup);
    if (p.itsGroup) {
        item->SetData(QStringLiteral("CodText"), QStringLiteral("Группа товаров"));
        item->SetData(QStringLiteral("AlcImage"), 6);
        if (auto *name = item->Find<TListItemText>(QStringLiteral("NameText")))
            name->TextColor = c.group;
    } else {
        item->SetData(QStringLiteral("PriceText"), p.Price.toString(2));
        item->SetData(QStringLiteral("CodText"), p.ExtCod + QStringLiteral(" / ") + p.ExchangeCod +
                                                     QStringLiteral(" / ") + p.AlcCodes.join(QStringLiteral(", ")));
        const QString vat = p.Nalog >= 0 && p.Nalog < int(Options->NDSList.size()) ? Options->NDSList[size_t(p.Nalog)].fName
                                                                                  : QString();
        item->SetData(QStringLiteral("DopDataText"), vat + QStringLiteral(" / Отдел: ") + QString::number(p.Department));
        // The row may still carry signs from before the change, so those that no longer apply are
        // overwritten with -1 or an empty text, where AddNextProduct can leave them out.
        item->SetData(QStringLiteral("FavoriteImage"), p.Hot ? 4 : -1);
        item->SetData(QStringLiteral("WeightImage"), p.Weight ? 10 : -1);
        if (p.itsAlc())
            item->SetData(QStringLiteral("AlcImage"), p.fNoAM ? 1 : 0);
        else
            item->SetData(QStringLiteral("AlcImage"), -1);
        item->SetData(QStringLiteral("AkcizText"), !p.itsAlc() && p.ItemType() == 2 ? QStringLiteral("A") : QString());
        item->SetData(QStringLiteral("BarcodeText"), p.Barcodes.join(QStringLiteral(", ")));
        // A redrawn row shows no rest and no marking sign until the next reload.
        item->SetData(QStringLiteral("MarkedText"), QString());
        if (auto *rests = item->Find<TListItemText>(QStringLiteral("RestsText")))
            rests->Visible = false;
    }
    item->Invalidate();
}
