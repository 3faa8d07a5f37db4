/*
 * Judges whether an operator's answer can stand as a document's content, either by its declared
 * type or by its text. Waybills and receipts are parsed to the end as XML; other kinds are only
 * checked for the opening of a web page.
 */
#include "edi/edicontent.h"

#include <QXmlStreamReader>

namespace {

bool looksLikePage(const QString &text)
{
    // The trim comes after the cut, so leading blanks use up part of the 512 characters.
    const QString head = text.left(512).trimmed();
    return head.startsWith(QLatin1String("<!DOCTYPE html"), Qt::CaseInsensitive)
           || head.startsWith(QLatin1String("<html"), Qt::CaseInsensitive);
}

} // namespace

bool EDIAnswerIsPage(const QString &contentType)
{
    return contentType.trimmed().startsWith(QLatin1String("text/html"), Qt::CaseInsensitive);
}

bool EDIContentReadsAs(TEDIDocType kind, const QString &text, QString &why)
{
    if (text.trimmed().isEmpty()) {
        why = QStringLiteral("пустой ответ");
        return false;
    }
    if (!EDIDocTypeIsWaybill(kind) && !EDIDocTypeIsReceipt(kind)) {
        if (!looksLikePage(text))
            return true;
        why = QStringLiteral("получена веб-страница, а не документ");
        return false;
    }
    QXmlStreamReader xml(text);
    bool rooted = false;
    // The loop goes on after the root is found, because a file cut short shows its error only
    // where the closing tags are missing.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && !rooted) {
            if (xml.name() != u"Файл") {
                why = QStringLiteral("получен не файл документа (") + xml.name().toString() + u')';
                return false;
            }
            rooted = true;
        }
    }
    if (xml.hasError() || !rooted) {
        why = QStringLiteral("файл документа не читается: ") +
              (xml.hasError() ? xml.errorString() : QStringLiteral("нет корневого элемента"));
        return false;
    }
    return true;
}
