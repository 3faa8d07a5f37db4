#pragma once

class TJsonTextWriter;
class TProductInfo;

// The product object: one TProductInfo as the list file, the stock document
// upload and the sales files carry it. Members in field order, the lists as
// arrays of strings, updateDate as the stored wall time marked "Z".
class TProductObjectWriter {
public:
    static void Write(TJsonTextWriter &out, const TProductInfo &info);
};
