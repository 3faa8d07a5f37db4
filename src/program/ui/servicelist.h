#pragma once

#include <QPushButton>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

// A touch list of the service screens: group headers and entries with a
// caption, a detail line and an optional value label.
namespace servicelist {

QLabel *Group(QVBoxLayout *list, const QString &text);
QPushButton *Item(QVBoxLayout *list, const QString &text, const QString &detail = QString(),
                  QLabel **value = nullptr);

} // namespace servicelist
