/*
 * Turns tax system and marked type numbers into display names through two tables whose order is
 * the numbering, so a new name must take the place its number demands.
 */
#include "catalog/productnames.h"

namespace {

const char *const snoNames[] = {
    "По умолчанию",
    "Общая (ОСН)",
    "Упрощенная Доход (УСН доход)",
    "Упрощенная Доход минус Расход (УСН доход - расход)",
    "Единый налог на вмененный доход (ЕНВД)",
    "Единый сельскохозяйственный налог (ЕСН)",
    "Патентная система налогообложения (Патент)",
};

const char *const markedTypeNames[] = {
    "Не маркированный", "Табак", "Обувь", "Лекарства", "Легкая промышленность", "Духи", "Фото-аппараты", "Шины",
    "Шубы", "Молочная продукция", "Кресла-коляски", "Велосипеды", "Вода бутылированная", "Пиво",
    "Альтернативный табак",
};

} // namespace

QString SNODisplayName(int SNO)
{
    // The table starts at SNO -1, so 0 reads index 1. Values outside -1..5 give an empty string.
    const int i = SNO + 1;
    if (i < 0 || i >= int(std::size(snoNames)))
        return QString();
    return QString::fromUtf8(snoNames[i]);
}

void FillSNOList(QStringList &List)
{
    List.clear();
    for (const char *name : snoNames)
        List.append(QString::fromUtf8(name));
}

void FillMarkedTypeList(QStringList &List)
{
    // Cleared first, so that list positions match the ordinals.
    List.clear();
    for (const char *name : markedTypeNames)
        List.append(QString::fromUtf8(name));
}
