/*
 * Fills a database with a reproducible set of groups, goods and barcodes for the benchmarks to
 * search. generate creates the tables and then writes barcodes, groups and goods in one
 * transaction, tied together by product codes computed from the loop index: groups come first,
 * goods follow directly after. Names, prices and flags are drawn from a seeded generator, so the
 * order of the draws is part of the result. The barcodes are also kept in memory, and can be read
 * only once generate has run.
 */
#pragma once

// A register database on disk for the benchmarks: 100,000 goods (or as many
// as asked) in 200 one-level groups with Cyrillic names (kind, brand,
// attribute, size) and one and a half valid EAN-13 barcodes a product, the
// same for every run (fixed seed).
//
//   KassaDBGenerator gen;            // KassaDBGenerator gen(300000);
//   gen.generate(connection);        // the schema and the goods
//   gen.barcodes()                   // every stored barcode

#include "catalog/kassatables.h"
#include "core/barcodeutils.h"
#include "core/db/batch.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <random>
#include <vector>

class KassaDBGenerator {
public:
    static constexpr int Goods = 100000;
    static constexpr int Groups = 200;
    static constexpr int Barcodes = 150000;

    // The argument's type picks the constructor: a plain int such as 300000 is a number of goods,
    // while a seed alone must be passed as uint32_t.
    explicit KassaDBGenerator(uint32_t seed = 20240601) : m_rng(seed) {}
    // Integer division comes first: 100000 goods give 150000 barcodes, and 5 goods give 2 * 3 = 6.
    explicit KassaDBGenerator(int goods, uint32_t seed = 20240601)
        : m_rng(seed), m_goods(goods), m_barcodeCount(goods / 2 * 3)
    {
    }

    int goods() const { return m_goods; }
    int barcodeCount() const { return m_barcodeCount; }

    // Call it once per object: a second call would append to the stored barcodes and continue the
    // random sequence instead of repeating it.
    void generate(db::Connection &c)
    {
        CreateKassaTables(c);
        static const QStringList kinds = {
            "Молоко", "Кефир", "Паста", "Водка", "Сок", "Хлеб", "Сыр", "Масло", "Чай", "Кофе", "Пиво", "Вино",
            "Шоколад", "Печенье", "Колбаса", "Йогурт", "Макароны", "Рис", "Гречка", "Сахар", "Соль", "Мука",
            "Конфеты", "Вода", "Лимонад", "Сметана", "Творог", "Майонез", "Кетчуп", "Горчица", "Пельмени",
            "Сосиски", "Ветчина", "Батон", "Торт", "Мороженое", "Шампунь", "Мыло", "Зубная паста", "Салфетки"};
        static const QStringList brands = {
            "Луговое", "Северное", "Заря", "Родник", "Славянка", "Берёзка", "Полесье", "Дубрава", "Ока",
            "Волжское", "Уральское", "Алтайское", "Кубань", "Приокское", "Ладога", "Онега", "Сибирь", "Тайга",
            "Рассвет", "Зорька", "Весна", "Надежда", "Отрада", "Радуга", "Снежок", "Колос", "Нива", "Поле",
            "Садко", "Бурёнка", "Милава", "Вкусняшка", "Хозяюшка", "Добрыня", "Богатырь", "Медведь", "Лиса",
            "Журавль", "Иволга", "Сокол", "Стриж", "Гранит", "Янтарь", "Малахит", "Жемчуг", "Рубин", "Сапфир",
            "Топаз", "Аметист", "Агат"};
        static const QStringList attributes = {
            "пастеризованное", "ультрапастеризованное", "пшеничная", "ржаная", "томатная", "сливочное",
            "классический", "отборный", "домашний", "фермерский", "деревенский", "особый", "нежный", "мягкий",
            "твёрдый", "светлое", "тёмное", "нефильтрованное", "сухое", "полусладкое", "молочный", "горький",
            "ванильный", "клубничный", "апельсиновый", "яблочный", "вишнёвый", "копчёная", "варёная", "свежий"};
        static const QStringList sizes = {"0.33 л", "0.5 л", "0.7 л", "1 л", "1.5 л", "250 г", "400 г",
                                          "500 г", "900 г", "1 кг", "100 г", "200 мл", "900 мл", "3 кг"};

        // A single transaction spares a commit for each batch, and a failure on the way leaves no
        // half-filled catalogue.
        db::Transaction tx(c);
        // Barcodes first: the search index of a new row then reads them once.
        db::Batch codes{"Cod", "ProductCod"};
        codes.reserve(m_barcodeCount);
        m_barcodes.reserve(m_barcodeCount);
        for (int i = 0; i < m_barcodeCount; ++i) {
            // Codes 1 to 200 belong to the groups, so the goods start at 201. Barcode 0 goes to
            // product 201 and barcode 99999 to 100200, one for each of the goods; the remaining
            // 50000 fall on random goods, some of which get several.
            const int product = Groups + 1 + (i < m_goods ? i : int(next() % m_goods));
            // The step of 37 makes every number different: index 0 gives 1000000, index 149999
            // gives 6549963.
            const QString barcode = MakeEAN13(460, 1000000 + int64_t(i) * 37);
            codes.add({barcode, product});
            m_barcodes.push_back(barcode);
        }
        db::Query(c, "insert into Barcodes(Cod, ProductCod) values(:Cod, :ProductCod)").executeBatch(codes);

        // There are 40 kinds for 200 groups, so the kinds repeat and the number keeps the names
        // distinct: group 1 is "Молоко 1", group 41 "Молоко 41".
        db::Batch groups{"Cod", "ShortName"};
        for (int g = 1; g <= Groups; ++g)
            groups.add({g, QStringLiteral("%1 %2").arg(kinds[(g - 1) % kinds.size()]).arg(g)});
        // ShortName is bound once and fills both name columns. The casts are there because
        // PostgreSQL does not turn an integer into a boolean by itself. GroupCod 0 is not the code
        // of any group, since those start at 1.
        db::Query(c, "insert into Products(Cod, ShortName, FullName, itsGroup, Deleted, GroupCod) "
                     "values(:Cod, :ShortName, :ShortName, CAST(1 as BOOL), CAST(0 as BOOL), 0)")
            .executeBatch(groups);

        db::Batch goods{"Cod", "ShortName", "ExtCod", "Price", "GroupCod", "Deleted", "NotAlc", "NoAM"};
        goods.reserve(m_goods);
        for (int i = 0; i < m_goods; ++i) {
            // One draw after the other: the same names whatever the compiler.
            const int kind = int(next() % kinds.size());
            // Adding, removing or moving a draw changes every later product and with it the data
            // the benchmarks compare.
            const int brand = int(next() % brands.size());
            const int attribute = int(next() % attributes.size());
            const int size = int(next() % sizes.size());
            // From 10.00 to 1009.99 in steps of 0.01: a draw of 12345 gives 133.45.
            const double price = 10.0 + double(next() % 100000) / 100;
            const int group = 1 + int(next() % Groups);
            // About one product in a hundred is marked deleted, while its barcodes stay in the
            // table.
            const bool deleted = next() % 100 == 0;
            const QString name = kinds[kind] + ' ' + brands[brand] + ' ' + attributes[attribute] + ' ' + sizes[size];
            // Only these two kinds count as alcohol, and the flag is stored inverted as NotAlc.
            // Beer gets NotAlc true and is the one kind with NoAM set.
            const bool alcohol = kinds[kind] == "Водка" || kinds[kind] == "Вино";
            goods.add({Groups + 1 + i, name, QString::number(i + 1), price, group, deleted, !alcohol,
                       kinds[kind] == "Пиво"});
        }
        // The columns after NoAM take the same constants for all goods.
        db::Query(c, "insert into Products(Cod, ShortName, FullName, ExtCod, Price, GroupCod, Deleted, NotAlc, NoAM, "
                     "Department, Nalog, ItemType, SNO, MarkedType) values(:Cod, :ShortName, :ShortName, :ExtCod, "
                     ":Price, :GroupCod, :Deleted, :NotAlc, :NoAM, 1, 3, 1, 0, 0)")
            .executeBatch(goods);
        tx.commit();
    }

    // In order of insertion, so an index names the same barcode on every run; empty before
    // generate.
    const std::vector<QString> &barcodes() const { return m_barcodes; }
    // A stored barcode, in the same order on every run.
    const QString &randomBarcode() { return m_barcodes[next() % m_barcodes.size()]; }

private:
    // randomBarcode draws from this same sequence, so its results depend on how many draws
    // generate made before it. It needs a non-empty list, as the list's size is its divisor.
    uint32_t next() { return m_rng(); }

    std::mt19937 m_rng;   // the same numbers on every platform
    int m_goods = Goods;
    int m_barcodeCount = Barcodes;
    std::vector<QString> m_barcodes;
};
