/*
 * Takes a mark code from typing, a scan or the clipboard and shows what the information source
 * answers about it. Every input route ends in onReceiveData, which empties the edit, cleans the
 * code and hands it to FillMarkInfo. That method names the kind of code locally, then queries the
 * source on a worker thread while a nested event loop keeps the window alive. The result area and
 * the message label take turns: an answer shows the first, a prompt or an error the second.
 */
#include "egais/workplace/ui/checkmarkform.h"

#include "core/barcodeutils.h"
#include "core/keymap.h"
#include "core/ui/texttone.h"
#include "core/ui/uiutils.h"
#include "core/ui/waitframe.h"
#include "egais/workplace/markinfosource.h"
#include "egais/workplace/ttnmarkcheck.h"

#include <QEventLoop>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Builds one read-only result field; the name passed in becomes its object name, by which it can
// be found from outside.
QLineEdit *field(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setMinimumHeight(48);
    return e;
}

} // namespace

TCheckMarkForm::TCheckMarkForm(QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("CheckMarkForm"));
    setWindowTitle(QStringLiteral("Проверка марок"));
    HeaderLabel->setText(QStringLiteral("Проверка марки"));
    QVBoxLayout *v = ClientLayout();
    TopLabel = new QLabel(QStringLiteral("Сервис проверки валидности марки. Считывайте марку сканером. Программа отправит запрос в "
                                         "ЦРПТ для получения информации о товаре"),
                          ClientArea());
    TopLabel->setWordWrap(true);
    v->addWidget(TopLabel);
    InputEdit = new QLineEdit(ClientArea());
    InputEdit->setObjectName(QStringLiteral("InputEdit"));
    InputEdit->setMinimumHeight(48);
    v->addWidget(InputEdit);
    InfoListBox = new QWidget(ClientArea());
    InfoListBox->setObjectName(QStringLiteral("InfoListBox"));
    auto *form = new QFormLayout(InfoListBox);
    auto *head = new QLabel(QStringLiteral("Информация о марке"), InfoListBox);
    head->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addRow(head);
    MarkTypeLabel = new QLabel(InfoListBox);
    MarkTypeLabel->setObjectName(QStringLiteral("MarkTypeLabel"));
    BarcodeEdit = field(InfoListBox, "BarcodeEdit");
    NameEdit = field(InfoListBox, "NameEdit");
    ProducerEdit = field(InfoListBox, "ProducerEdit");
    StatusEdit = field(InfoListBox, "StatusEdit");
    PGEdit = field(InfoListBox, "PGEdit");
    form->addRow(QStringLiteral("Тип марки"), MarkTypeLabel);
    form->addRow(QStringLiteral("Штрихкод"), BarcodeEdit);
    form->addRow(QStringLiteral("Наименование"), NameEdit);
    form->addRow(QStringLiteral("Производитель"), ProducerEdit);
    form->addRow(QStringLiteral("Статус"), StatusEdit);
    form->addRow(QStringLiteral("Группа"), PGEdit);
    v->addWidget(InfoListBox);
    InfoLabel = new QLabel(ClientArea());
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setWordWrap(true);
    // Crimson, a shade that reads on either style.
    SetTextTone(InfoLabel, TTextTone::Refusal);
    InfoLabel->hide();
    v->addWidget(InfoLabel);
    v->addStretch(1);
    // Enter in the edit goes the form's way.
    connect(InputEdit, &QLineEdit::returnPressed, this, [this] {
        if (!InputEdit->text().isEmpty())
            onReceiveData(InputEdit->text());
    });
}

// Puts the prompt back and hides the previous mark's details whenever the form is shown, so an old
// answer is not taken for a new one.
void TCheckMarkForm::showEvent(QShowEvent *event)
{
    TBaseForm::showEvent(event);
    InfoLabel->setText(QStringLiteral("Считайте или введите марку и нажмите ENTER"));
    InfoLabel->show();
    InfoListBox->hide();
}

void TCheckMarkForm::FormKeyDown(int &Key, QChar &KeyChar, Qt::KeyboardModifiers Shift)
{
    // The base form goes first and may consume the key; zero in both Key and KeyChar means there
    // is nothing left to handle.
    TBaseForm::FormKeyDown(Key, KeyChar, Shift);
    if (Key == 0 && KeyChar.isNull())
        return;
    // The Cyrillic letter sits on the V key of the Russian layout, so Ctrl+V works in either
    // layout. This test has to precede the printable branch below, which would otherwise type the
    // letter into the edit.
    const bool paste = (Shift == Qt::ShiftModifier && Key == 45) ||
                       (Shift == Qt::ControlModifier && (KeyChar == u'v' || KeyChar == u'м' || KeyChar == u'V' ||
                                                          KeyChar == QChar(0x16)));
    if (Key == vk::Return) {
        if (!InputEdit->text().isEmpty())
            onReceiveData(InputEdit->text());
    } else if (paste) {
        // Pasted text is looked up at once, without Enter; anything typed so far is dropped,
        // because onReceiveData clears the edit.
        onReceiveData(GetClipboardText());
    } else if (Key == 46) {
        InputEdit->clear();
    } else if (!KeyChar.isNull() && KeyChar.isPrint()) {
        // Characters are appended at the end of the text, wherever the cursor stands.
        InputEdit->setText(InputEdit->text() + KeyChar);
    } else {
        // An unhandled key leaves with its values untouched, so the caller can still act on it;
        // handled ones are zeroed below.
        return;
    }
    Key = 0;
    KeyChar = QChar();
}

void TCheckMarkForm::onReceiveData(const QString &Data)
{
    InputEdit->clear();
    FillMarkInfo(TTTNMarkCheck::CleanCode(Data));
}

// Blocks its caller until the source answers, yet keeps the GUI responsive. The wait dialog opened
// at the top is closed on the last line, so an early return added in between would leave it on
// screen.
void TCheckMarkForm::FillMarkInfo(const QString &Code)
{
    ShowWaitDialog(QStringLiteral("Получение информации"), false, this);
    QString code = Code;
    // The kind is worked out locally before the query, but it sits inside InfoListBox and so is
    // hidden if the query fails.
    switch (GetBarcodeType(code)) {
    case btEAN: MarkTypeLabel->setText(QStringLiteral("Штрихкод EAN13")); break;
    case btAM: MarkTypeLabel->setText(QStringLiteral("Алкоголь")); break;
    case btTobaco: MarkTypeLabel->setText(QStringLiteral("Табак")); break;
    case btMark: MarkTypeLabel->setText(QStringLiteral("Код маркировки")); break;
    default: MarkTypeLabel->setText(QStringLiteral("Не определен")); break;
    }
    // The service is asked off the GUI thread; the window keeps painting.
    struct Outcome {
        TCRPTMark mark;
        bool ok = false;
        QString error;
        std::atomic<bool> done{false};
    };
    // Shared between this function and the worker. Only done is atomic; the other fields are read
    // after join, which guarantees that the worker's writes are visible.
    auto outcome = std::make_shared<Outcome>();
    TMarkInfoSource source = MarkInfoSource();
    QEventLoop loop;
    std::thread worker([outcome, source, code, &loop] {
        try {
            outcome->ok = source(code, outcome->mark, outcome->error);
        } catch (const std::exception &e) {
            // An exception must not leave the thread function, as that would terminate the
            // program. Here it becomes the error text, and ok stays false.
            outcome->error = QString::fromUtf8(e.what());
        }
        outcome->done = true;
        // The quit is queued to the loop's own thread. If it is posted between the test of done
        // and exec, it waits in the event queue and ends the loop as soon as it starts.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    if (!outcome->done)
        loop.exec();
    // Joining before the function ends also keeps loop alive for the worker, which holds it by
    // reference.
    worker.join();
    if (outcome->ok) {
        InfoListBox->show();
        BarcodeEdit->setText(outcome->mark.fgtin);
        NameEdit->setText(outcome->mark.fproductName);
        ProducerEdit->setText(outcome->mark.fownerName);
        PGEdit->setText(outcome->mark.fproductGroup);
        StatusEdit->setText(outcome->mark.StatusName());
        InfoLabel->hide();
    } else {
        InfoListBox->hide();
        InfoLabel->setText(QStringLiteral("Ошибка получения информации о марке: ") + Code + QStringLiteral("\r\r") + outcome->error);
        InfoLabel->show();
    }
    CloseWaitDialog();
}
