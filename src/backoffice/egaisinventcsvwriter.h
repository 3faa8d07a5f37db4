#pragma once

#include <QByteArray>

class TEGAISInvent;

// An EGAIS inventory as two ";"-separated sections: the counted rows by
// alcohol code, an empty line, then every mark.
class TEGAISInventCSVWriter {
public:
    static QByteArray Build(const TEGAISInvent &Invent);
};
