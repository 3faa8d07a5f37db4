#pragma once

#include "fiscal/drivers/fptr10api.h"

#include <QByteArray>
#include <algorithm>
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

// A load or entry point failure of the ATOL driver library.
class EAtollLibrary : public std::runtime_error {
public:
    explicit EAtollLibrary(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The library's zero-terminated 32-bit strings and ours.
std::wstring ToLibText(const QString &text);
// The text before the first zero within size characters; code points
// outside Unicode come back as the replacement character.
QString FromLibText(const wchar_t *buffer, int size);
// Text results: a buffer of 1024 characters first, then one of the size the
// library asks for. call(buffer, size) returns the size the value needs.
template <class Call>
QString ReadLibText(Call call);

// The binding of libfptr10.so: resolves every entry point once at load and
// returns the library's results unchanged; judging them is the caller's.
class TAtollLibraryV10 {
public:
    TAtollLibraryV10();
    virtual ~TAtollLibraryV10();
    TAtollLibraryV10(const TAtollLibraryV10 &) = delete;
    TAtollLibraryV10 &operator=(const TAtollLibraryV10 &) = delete;

    QString LibraryName;

    void LoadAtollLibrary();
    virtual void Unload();
    bool Loaded() const { return FAtollLib != nullptr; }

    int CreateHandle(libfptr_handle &handle);
    void DestroyHandle(libfptr_handle &handle);
    QString ErrorDescription(libfptr_handle handle);
    QString GetVersionString();

#define MV_FPTR_METHOD(kind, name, method) MV_FPTR_METHOD_##kind(name, method)
#define MV_FPTR_METHOD_H(name, method) int method(libfptr_handle handle) { return callHandle(e_##name, handle); }
#define MV_FPTR_METHOD_S(name, method)
    MV_FPTR_REQUIRED(MV_FPTR_METHOD)
    MV_FPTR_OPTIONAL(MV_FPTR_METHOD)
#undef MV_FPTR_METHOD_S
#undef MV_FPTR_METHOD_H
#undef MV_FPTR_METHOD

    bool GetParamBool(libfptr_handle handle, int param);
    unsigned int GetParamInt(libfptr_handle handle, int param);
    double GetParamDouble(libfptr_handle handle, int param);
    QString GetParamStr(libfptr_handle handle, int param);
    QDateTime GetParamDateTime(libfptr_handle handle, int param);
    QByteArray GetParamByteArray(libfptr_handle handle, int param);
    QString GetSettings(libfptr_handle handle);
    QString GetSingleSetting(libfptr_handle handle, const QString &key);

    // Plain, non-printable and user parameters.
    enum ParamKind { Plain, NonPrintable, User };
    void SetParamBool(libfptr_handle handle, int param, bool value, ParamKind kind = Plain);
    void SetParamInt(libfptr_handle handle, int param, int value, ParamKind kind = Plain);
    void SetParamDouble(libfptr_handle handle, int param, double value, ParamKind kind = Plain);
    // An empty value goes as one blank, so an empty line still prints.
    void SetParamStr(libfptr_handle handle, int param, const QString &value, ParamKind kind = Plain);
    // Milliseconds are dropped.
    void SetParamDateTime(libfptr_handle handle, int param, const QDateTime &value, ParamKind kind = Plain);
    void SetParamByteArray(libfptr_handle handle, int param, const QByteArray &value, ParamKind kind = Plain);
    void SetNonPrintableParamByteArray(libfptr_handle handle, int param, const QByteArray &value)
    {
        SetParamByteArray(handle, param, value, NonPrintable);
    }
    void SetParam(libfptr_handle h, int param, bool value) { SetParamBool(h, param, value); }
    void SetParam(libfptr_handle h, int param, int value) { SetParamInt(h, param, value); }
    void SetParam(libfptr_handle h, int param, double value) { SetParamDouble(h, param, value); }
    void SetParam(libfptr_handle h, int param, const QString &value) { SetParamStr(h, param, value); }
    void SetParam(libfptr_handle h, int param, const QDateTime &value) { SetParamDateTime(h, param, value); }

    void SetSingleSetting(libfptr_handle handle, const QString &key, const QString &value);
    int SetSettings(libfptr_handle handle, const QString &settings);
    int ShowProperties(libfptr_handle handle, int parentType, void *parent);
    int LogWrite(const QString &Tag, int Level, const QString &Message);
    void ResetError(libfptr_handle handle);

private:
    enum Entry {
#define MV_FPTR_ENTRY(kind, name, method) e_##name,
        MV_FPTR_REQUIRED(MV_FPTR_ENTRY) e_firstOptional,
        e_optionalStart = e_firstOptional - 1,
        MV_FPTR_OPTIONAL(MV_FPTR_ENTRY) e_count
#undef MV_FPTR_ENTRY
    };

    void *entry(Entry e) const;
    template <class F>
    F fn(Entry e) const { return reinterpret_cast<F>(entry(e)); }
    int callHandle(Entry e, libfptr_handle handle) const { return fn<int (*)(libfptr_handle)>(e)(handle); }

    void *FAtollLib = nullptr;
    std::vector<void *> FEntries;
};

template <class Call>
QString ReadLibText(Call call)
{
    // A size past this is not a text but a broken answer; what fits is kept.
    constexpr int maxSize = 1 << 22;
    std::vector<wchar_t> buffer(1024, L'\0');
    int need = call(buffer.data(), int(buffer.size()));
    if (need > int(buffer.size())) {
        buffer.assign(size_t(std::min(need, maxSize)), L'\0');
        call(buffer.data(), int(buffer.size()));
    }
    return FromLibText(buffer.data(), int(buffer.size()));
}
