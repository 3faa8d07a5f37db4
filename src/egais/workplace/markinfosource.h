#pragma once

#include "crpt/crptmark.h"

#include <QString>

#include <functional>

// Where the mark window asks about one code, off the GUI thread: the marking
// client's service while its start page holds one (`MarkService`), else the
// answer "Сервис маркировки не подключен". True with the code's data; False
// with the reason in error; may raise. Tests put their own in.
using TMarkInfoSource = std::function<bool(const QString &code, TCRPTMark &mark, QString &error)>;
TMarkInfoSource &MarkInfoSource();
