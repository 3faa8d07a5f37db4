/*
 * Fills a register database with sample users, discount cards, goods and sale restrictions, then
 * builds the forms that show them. The constructor does all the storing and keeps the codes of a
 * few records; the form methods use those codes to find what to open. The forms also rely on the
 * global data module pointers, which are set in the constructor and cleared in the destructor, so
 * the object has to outlive their use. Each form method shows its form, lets events run, brings it
 * to the wanted state and lets events run again before returning it.
 */
#include "catalogscreens.h"

#include "catalog/dbkassadatamodule.h"
#include "catalog/dbusersdatamodule.h"
#include "catalog/ui/cardinfopanel.h"
#include "catalog/ui/discountcardslistform.h"
#include "catalog/ui/discountform.h"
#include "catalog/ui/productlistsform.h"
#include "catalog/ui/restrictdateslistform.h"
#include "catalog/cloudrecords.h"
#include "catalog/product.h"
#include "catalog/productplulist.h"
#include "catalog/ui/usersframe.h"
#include "core/db/connectiondef.h"
#include "core/db/connectiondefs.h"
#include "core/ui/baseform.h"
#include "core/ui/myinputquery.h"
#include "ui/listview/appearancelistviewitems.h"
#include "ui/listview/listview.h"
#include "ui/listview/listviewitem.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Sends deferred deletions explicitly because processEvents() skips them, and repeats because
// handled events can post new ones.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

} // namespace

// The order matters: connections come before the modules that open them, card types before the
// cards that refer to them, and products before the list entries that hold their codes.
CatalogScreens::CatalogScreens(const QString &dataDir)
{
    db::ConnectionDefs &defs = db::ConnectionDefs::instance();
    // A definition that already exists is kept, with whatever file it names; only a missing one is
    // pointed at the data folder, for example MIRVALT-KASSA.db.
    for (const char *name : {"MIRVALT-KASSA", "MIRVALT-EGAIS"})
        if (!defs.contains(QLatin1String(name)))
            defs.add(QLatin1String(name),
                     db::ConnectionDef::sqlite(QDir(dataDir).filePath(QLatin1String(name) + QStringLiteral(".db"))));
    m_users = std::make_unique<TDBUsersDataModule>();
    m_users->ConnnectDB(true);
    // The global only borrows the module; m_users owns it.
    DBUsersDataModule = m_users.get();
    struct Person {
        const char *name;
        const char *password;
        bool admin;
    };
    // The first entry has to be an administrator, because the front of the loaded list becomes the
    // current user below.
    const Person people[] = {
        {"Администратор", "", true},
        {"Иванова Мария Петровна", "2580", false},
        {"Петров Сергей", "", false},
        {"Сидорова Анна Викторовна (старший кассир)", "7412", true},
    };
    for (const Person &p : people) {
        TUser u;
        u.SetAllRights(p.admin);
        // Set after SetAllRights() so that it holds for all four users, including the two given no
        // administrator rights.
        u.XReport = true;
        u.name = QString::fromUtf8(p.name);
        u.SetPassword(QString::fromUtf8(p.password));
        m_users->SaveUser(u);
    }
    TUserList list;
    m_users->LoadUsersList(list);
    // front() needs a list that is not empty; the users saved just above provide for that.
    m_users->SetUser(*list.front());   // the administrator, for the administrator mode

    m_kassa = std::make_unique<TDBKassaDataModule>();
    m_kassa->ConnectDB(false);
    DBKassaDataModule = m_kassa.get();
    struct Type {
        const char *name;
        int kind;
        double percent;
        int price;
    };
    // Codes of the saved card types, in the order of cardTypes, for the cards to refer to.
    int types[3] = {};
    // The first two types differ in percent, 5 and 10.5; the third has the other kind, no percent
    // and price number 3.
    const Type cardTypes[] = {{"Серебряная", 0, 5, 1}, {"Золотая", 0, 10.5, 1}, {"Оптовая", 1, 0, 3}};
    for (int i = 0; i < 3; ++i) {
        TCardType t;
        t.Name = QString::fromUtf8(cardTypes[i].name);
        t.DiscountType = cardTypes[i].kind;
        t.DiscountProc = cardTypes[i].percent;
        t.PriceNum = cardTypes[i].price;
        t.Notes = i == 2 ? QStringLiteral("для юридических лиц") : QString();
        m_kassa->SaveCardType(t);
        types[i] = t.Cod;
    }
    // The type page opens the second type, the one with 10.5 percent.
    m_typeCod = types[1];
    const char *owners[] = {"Иванов Иван Иванович", "Петрова Ольга", "ООО «Ромашка»", "Смирнов Алексей Петрович",
                            "Кузнецова Мария"};
    // Numbers are 100 apart. Every fourth card, from i = 0, covers a range that ends 99 higher,
    // just short of the next card: i = 4 gives 2000000500 to 2000000599 and i = 5 starts at
    // 2000000600. The largest value, 2000003099, still fits a 32-bit int.
    for (int i = 0; i < 30; ++i) {
        TCard c;
        c.Number = QString::number(2000000100 + i * 100);
        if (i % 4 == 0)
            c.NumberTo = QString::number(2000000100 + i * 100 + 99);
        c.Owner = QString::fromUtf8(owners[i % 5]);
        c.Phone = QStringLiteral("+7 900 123-45-%1").arg(10 + i);
        c.email = QStringLiteral("client%1@mail.ru").arg(i);
        c.CardType.Cod = types[i % 3];
        m_kassa->SaveCard(c);
        // This card shows the most on its page: it has a number range, the fifth owner and the
        // 10.5 percent type, since 4 % 3 is 1.
        if (i == 4)
            m_cardCod = c.Cod;
    }

    const char *goods[] = {"Яблоки Голден, кг", "Бананы, кг", "Картофель молодой, кг", "Морковь мытая, кг",
                           "Огурцы гладкие, кг", "Помидоры розовые, кг", "Сыр российский, кг",
                           "Колбаса докторская, кг", "Конфеты «Мишка на севере», кг", "Печенье овсяное, кг",
                           "Орехи грецкие очищенные, кг", "Лук репчатый, кг"};
    TProductPLUList plu;
    plu.Name = QStringLiteral("Весы овощного отдела");
    plu.ShowInKassa = true;
    int n = 0;
    for (const char *g : goods) {
        TProduct p;
        p.ShortName = QString::fromUtf8(g);
        p.Weight = true;
        // Weight code and price use n before it is raised below, while PLU uses it after: the
        // first product gets 100, 89 and PLU 1, the twelfth gets 111, 276 and PLU 12.
        p.WeightCod = 100 + n;
        p.Price = Currency::fromUnits(89 + n * 17);
        m_kassa->SaveProduct(p, false);
        TProductPLU *entry = plu.Add();
        entry->PLU = ++n;
        // The entry refers to the product by code alone, so the product has to be saved first.
        entry->Product.Cod = p.Cod;
    }
    // Saved once, after the loop, so that all twelve entries go with it; the code is read back
    // afterwards.
    m_kassa->SaveProductPLUList(plu);
    m_pluListCod = plu.Cod;
    // These lists have a name and no products; they only give the overview more than one line.
    for (const char *name : {"Весы мясного отдела", "Кондитерские товары", "Быстрые кнопки кассы"}) {
        TProductPLUList other;
        other.Name = QString::fromUtf8(name);
        m_kassa->SaveProductPLUList(other);
    }

    struct Period {
        QDate from;
        QDate to;
        const char *types;
        const char *alcCode;
        const char *message;
    };
    const Period periods[] = {
        {QDate(2026, 5, 9), QDate(2026, 5, 9), "110", "", "День Победы: продажа алкоголя запрещена"},
        {QDate(2026, 6, 1), QDate(2026, 6, 1), "110", "", "День защиты детей"},
        {QDate(2026, 9, 1), QDate(2026, 9, 1), "111", "", "День знаний: ограничение по решению администрации"},
        {QDate(2026, 3, 1), QDate(2026, 12, 31), "000", "0150320000001234567", "Продукция отозвана производителем"},
    };
    for (const Period &p : periods) {
        TCloudSaleRestrictDate d;
        // The times turn dates into whole days. With equal dates, as on 9 May, the period runs
        // from 00:00 to 23:59 instead of being empty.
        d.fFromDate = QDateTime(p.from, QTime(0, 0));
        d.fToDate = QDateTime(p.to, QTime(23, 59));
        d.fProductTypes = QString::fromLatin1(p.types);
        d.falcCode = QString::fromLatin1(p.alcCode);
        d.fMessage = QString::fromUtf8(p.message);
        m_kassa->SaveSaleRestrictDate(d);
        // Keeps the first code only, so the item page opens the 9 May restriction.
        if (!m_restrictCod)
            m_restrictCod = d.Cod;
    }
}

// The body runs before the members are destroyed, so the globals are null by the time the modules
// they pointed to go away.
CatalogScreens::~CatalogScreens()
{
    DBUsersDataModule = nullptr;
    DBKassaDataModule = nullptr;
}

// The form is shown and settled first, so the steps below act on a form that has finished starting
// up.
QWidget *CatalogScreens::discountForm(QSize size, Discount kind)
{
    auto *form = new TDiscountForm;
    form->show();
    form->resize(size);
    settle();
    switch (kind) {
    case Discount::Cards:
        break;
    case Discount::Card:
        form->FillCardInfo(m_cardCod);
        break;
    case Discount::Types:
        form->CardTypesButtonClick();
        break;
    case Discount::Type:
        // The type page is reached through the list of types, as a user would get there.
        form->CardTypesButtonClick();
        form->FillCardTypeInfo(m_typeCod);
        break;
    case Discount::TypeChoice:
        // The button belongs to the card panel, so a card is opened before it is clicked.
        form->FillCardInfo(m_cardCod);
        form->CardInfo->ChoiseCardTypeButton->click();
        break;
    }
    settle();
    return form;
}

QWidget *CatalogScreens::productLists(QSize size, bool item)
{
    auto *form = new TProductListsForm;
    form->show();
    form->resize(size);
    settle();
    // repaint() paints at once instead of posting a request; the settle() after it handles
    // whatever the painting posted.
    form->repaint();
    settle();
    if (item) {
        // Items are found by the code in Tag, not by position, so the order of the list does not
        // matter. Without a match the selection stays as it was.
        for (int i = 0; i < form->ItemsListView->ItemCount(); ++i)
            if (form->ItemsListView->Items().Item(i)->Tag == m_pluListCod)
                form->ItemsListView->SetItemIndex(i);
        // The handler is called directly with no item, so the selection has to be made before it.
        form->ItemsListView->OnItemClick(form->ItemsListView, nullptr);
        form->ProductsListView->SetItemIndex(2);
        settle();
        form->repaint();
    }
    settle();
    return form;
}

QWidget *CatalogScreens::restrictDates(QSize size, bool item)
{
    auto *form = new TRestrictDatesListForm;
    form->show();
    form->resize(size);
    settle();
    form->repaint();
    settle();
    // The same steps as in productLists(): select by stored code, then call the click handler.
    if (item) {
        for (int i = 0; i < form->ItemsListView->ItemCount(); ++i)
            if (form->ItemsListView->Items().Item(i)->Tag == m_restrictCod)
                form->ItemsListView->SetItemIndex(i);
        form->ItemsListView->OnItemClick(form->ItemsListView, nullptr);
    }
    settle();
    return form;
}

QWidget *CatalogScreens::cardsList(QSize size, bool item)
{
    auto *form = new TDiscountCardsListForm;
    form->show();
    form->resize(size);
    settle();
    form->repaint();
    settle();
    if (item) {
        // Starts a new card. The fields are typed after the click, so nothing it puts into them
        // can replace the text, and the card is not saved here.
        form->NewButton->click();
        form->CardInfo->NumberEdit->setText(QStringLiteral("2000000500"));
        form->CardInfo->OwnerEdit->setText(QStringLiteral("Кузнецова Мария"));
    }
    settle();
    return form;
}

QWidget *CatalogScreens::usersFrame(QSize size, Users kind)
{
    // Stands in for the register menu that hosts the frame.
    auto *form = new TBaseForm;
    form->setObjectName(QStringLiteral("KassaStartForm"));
    form->HeaderLabel->setText(QStringLiteral("Касса"));
    // The client area is the parent, so the frame is deleted together with the form.
    auto *frame = new TUsersFrame(form->ClientArea());
    form->ClientLayout()->addWidget(frame, 1);
    form->show();
    form->resize(size);
    // Only the administrator and editor screens ask for the list with true; the login and password
    // screens pass false.
    frame->FillUsersList(kind == Users::Admin || kind == Users::Editor);
    settle();
    if (kind == Users::Editor) {
        frame->EditUser(*frame->UsersList[1]);
        frame->UserPassEdit->setText(QStringLiteral("secret"));
    }
    if (kind == Users::Password) {
        // One prompt with one empty value, and an empty callback because nobody answers the dialog
        // here.
        auto *dialog = new TMyInputQuery({QStringLiteral("Введите пароль пользователя ") + frame->UsersList[1]->name +
                                          u':'},
                                         {QString()}, form, TProc());
        // The echo mode is set before the text, so the password never appears in the clear.
        dialog->Edits[0]->setEchoMode(QLineEdit::Password);
        dialog->Edits[0]->setText(QStringLiteral("2580"));
        dialog->ShowDialog();
    }
    settle();
    return form;
}
