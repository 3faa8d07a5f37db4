#include "program/ui/interfaceoptionsframe.h"

#include "core/settings/options.h"
#include "core/ui/touchfont.h"
#include "program/maindatamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QCheckBox *switchRow(QVBoxLayout *list, const QString &caption)
{
    auto *s = new QCheckBox(caption);
    s->setMinimumHeight(48);
    list->addWidget(s);
    return s;
}

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(("'" + text + "' не является целым числом").toStdString());
    return n;
}

} // namespace

TInterfaceOptionsFrame::TInterfaceOptionsFrame(QWidget *parent) : TMyBaseFrame(parent)
{
    setObjectName(QStringLiteral("InterfaceOptionsFrame"));
    auto *list = new QVBoxLayout(this);
    auto *group = new QLabel(QStringLiteral("Интерфейс"), this);
    SetTextRole(group, TTextRole::Title, true);
    list->addWidget(group);
    AutoStartSwitch = switchRow(list, QStringLiteral("Автозагрузка программы"));
    ClassicStyleSwitch = switchRow(list, QStringLiteral("Светлый интерфейс"));
    TouchSwitch = switchRow(list, QStringLiteral("Разворачивать на весь экран"));
    StartOneCopySwitch = switchRow(list, QStringLiteral("Разрешить запуск только одного экземпляра программы"));
    VirtualKBSwitch = switchRow(list, QStringLiteral("Отображать виртуальную клавиатуру"));
    KassaButtonsPanelVisibleSwitch = switchRow(list, QStringLiteral("Отображать цифровые кнопки в режиме Касса"));
    auto *numbers = new QFormLayout;
    FontSizeEdit = new QLineEdit(this);
    FontSizeEdit->setMinimumHeight(48);
    numbers->addRow(QStringLiteral("Размер шрифта в списках"), FontSizeEdit);
    ColumnSizeComboEdit = new QComboBox(this);
    ColumnSizeComboEdit->setEditable(true);
    ColumnSizeComboEdit->setMinimumHeight(48);
    ColumnSizeComboEdit->addItems({QStringLiteral("200"), QStringLiteral("250"), QStringLiteral("300"),
                                   QStringLiteral("350"), QStringLiteral("400")});
    numbers->addRow(QStringLiteral("Размер плитки в справочнике товаров"), ColumnSizeComboEdit);
    list->addLayout(numbers);
    BeepOnPressSwitch = switchRow(list, QStringLiteral("Звук клавиш при нажатии"));
    DontClearCheckSwitch = switchRow(list, QStringLiteral("Оставлять данные последнего чека на экране"));
    RequestQuantityForWeightSwitch =
        switchRow(list, QStringLiteral("Автоматически запрашивать ввод веса для весового товара"));
    SelectNewCheckRowSwitch = switchRow(list, QStringLiteral("Активировать последнюю добавленную строку в чек"));
    list->addStretch(1);
}

void TInterfaceOptionsFrame::LoadOptions()
{
    AutoStartSwitch->setChecked(Options->AutoStart());
    ClassicStyleSwitch->setChecked(Options->KassaClassicStyle());
    TouchSwitch->setChecked(Options->FullScreen());
    StartOneCopySwitch->setChecked(Options->StartOneCopy());
    VirtualKBSwitch->setChecked(Options->VirtualKB());
    KassaButtonsPanelVisibleSwitch->setChecked(Options->KassaButtonsPanelVisible());
    FontSizeEdit->setText(QString::number(Options->ListTextFontSize()));
    ColumnSizeComboEdit->setCurrentText(QString::number(Options->ProductListColumnWidth()));
    BeepOnPressSwitch->setChecked(Options->BeepOnPress());
    DontClearCheckSwitch->setChecked(!Options->ClearCheck());
    RequestQuantityForWeightSwitch->setChecked(Options->RequestQuantityForWeight());
    SelectNewCheckRowSwitch->setChecked(Options->SelectNewCheckRow());
}

void TInterfaceOptionsFrame::SaveOptions()
{
    Options->SetKassaClassicStyle(ClassicStyleSwitch->isChecked());
    if (Options->FullScreen() != TouchSwitch->isChecked())
        Options->SetFullScreen(TouchSwitch->isChecked());
    Options->SetStartOneCopy(StartOneCopySwitch->isChecked());
    Options->SetRequestQuantityForWeight(RequestQuantityForWeightSwitch->isChecked());
    Options->SetBeepOnPress(BeepOnPressSwitch->isChecked());
    Options->SetListTextFontSize(wholeNumber(FontSizeEdit->text()));
    Options->SetProductListColumnWidth(wholeNumber(ColumnSizeComboEdit->currentText()));
    Options->SetSelectNewCheckRow(SelectNewCheckRowSwitch->isChecked());
    Options->SetVirtualKB(VirtualKBSwitch->isChecked());
    Options->SetKassaButtonsPanelVisible(KassaButtonsPanelVisibleSwitch->isChecked());
    Options->SetAutoStart(AutoStartSwitch->isChecked());
    TMainDataModule::SetAutorun();
    Options->SetClearCheck(!DontClearCheckSwitch->isChecked());
}
