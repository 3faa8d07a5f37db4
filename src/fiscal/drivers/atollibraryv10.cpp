/*
 * Loads the vendor library at run time and wraps its C functions in Qt types. LoadAtollLibrary
 * resolves the names in EntryNames into FEntries, and the wrappers fetch their function from there
 * by its Entry index, so loading has to come before other calls. Loading problems and absent
 * functions raise EAtollLibrary, whereas the device's result codes are handed back for the caller
 * to check. Text crosses the border as 32-bit wide strings through ToLibText and FromLibText.
 */
#include "fiscal/drivers/atollibraryv10.h"

#include <dlfcn.h>

namespace {

// The position matters: an Entry value is used as an index here and in FEntries, and indexes below
// e_firstOptional are treated as required. The required list therefore has to come first, in the
// order of the enum.
const char *const EntryNames[] = {
#define MV_FPTR_NAME(kind, name, method) "libfptr_" #name,
    MV_FPTR_REQUIRED(MV_FPTR_NAME) MV_FPTR_OPTIONAL(MV_FPTR_NAME)
#undef MV_FPTR_NAME
};

QString missing(const char *name)
{
    return QStringLiteral("Can't load procedure \"%1\"").arg(QLatin1String(name));
}

} // namespace

std::wstring ToLibText(const QString &text)
{
    // With 32-bit wchar_t a character outside the basic plane is one element instead of a
    // surrogate pair. The build stops on a platform where that does not hold.
    static_assert(sizeof(wchar_t) == 4, "the library's characters are 32-bit");
    return text.toStdWString();
}

// Reads up to the first zero or up to size, whichever comes first, so a buffer filled to the end
// without a terminator is not overrun. A null buffer or a size of zero or less gives an empty
// string.
QString FromLibText(const wchar_t *buffer, int size)
{
    if (!buffer || size <= 0)
        return QString();
    int n = 0;
    while (n < size && buffer[n] != 0)
        ++n;
    QString out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const char32_t c = char32_t(buffer[i]);
        // Surrogates and values past the Unicode range are not characters, so each becomes the
        // replacement character. A negative wchar_t turns into a huge char32_t and is caught here
        // as well.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            out += QChar(QChar::ReplacementCharacter);
        else
            out += QStringView(QChar::fromUcs4(c));
    }
    return out;
}

// Nothing is loaded yet. The null entries make entry() raise with the function's name if a call
// comes too early.
TAtollLibraryV10::TAtollLibraryV10()
    : LibraryName(QStringLiteral("libfptr10.so"))
    , FEntries(e_count, nullptr)
{
}

TAtollLibraryV10::~TAtollLibraryV10()
{
    Unload();
}

// Can be called again: a library already loaded is released first. When a required function is
// absent, FAtollLib stays set as the exception leaves, so the destructor or the next load still
// closes it.
void TAtollLibraryV10::LoadAtollLibrary()
{
    if (FAtollLib)
        Unload();
    // RTLD_NOW resolves the library's undefined functions at once, so a broken dependency shows up
    // here and not in the middle of a receipt. RTLD_LOCAL keeps its symbols from serving libraries
    // loaded later.
    FAtollLib = dlopen(LibraryName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FAtollLib) {
        // The loader's own words tell a missing file from a missing dependency
        // or a library built for another machine.
        const char *cause = dlerror();
        // dlerror forgets its message once read, so it is called a single time and its text kept;
        // it may also be null.
        throw EAtollLibrary(QStringLiteral("Не подключена библиотека работы с ФР ") + LibraryName +
                            (cause ? QStringLiteral(": ") + QString::fromLocal8Bit(cause) : QString()));
    }
    for (int i = 0; i < e_count; ++i) {
        FEntries[size_t(i)] = dlsym(FAtollLib, EntryNames[i]);
        // An optional function may be absent: its entry stays null, and entry() raises only if it
        // is requested.
        if (!FEntries[size_t(i)] && i < e_firstOptional)
            throw EAtollLibrary(missing(EntryNames[i]));
    }
}

// The addresses are cleared along with the library, since they would point into code that is no
// longer mapped. Calling it twice does no harm.
void TAtollLibraryV10::Unload()
{
    if (FAtollLib)
        dlclose(FAtollLib);
    FAtollLib = nullptr;
    std::fill(FEntries.begin(), FEntries.end(), nullptr);
}

void *TAtollLibraryV10::entry(Entry e) const
{
    void *p = FEntries[size_t(e)];
    if (!p)
        throw EAtollLibrary(missing(EntryNames[e]));
    return p;
}

int TAtollLibraryV10::CreateHandle(libfptr_handle &handle)
{
    return fn<decltype(&libfptr_create)>(e_create)(&handle);
}

// The pointer is nulled so that the caller cannot go on using a destroyed handle.
void TAtollLibraryV10::DestroyHandle(libfptr_handle &handle)
{
    fn<decltype(&libfptr_destroy)>(e_destroy)(&handle);
    handle = nullptr;
}

// ReadLibText supplies the buffer and its size to the lambda, which only adds the handle and
// passes on the size the library returns.
QString TAtollLibraryV10::ErrorDescription(libfptr_handle handle)
{
    auto f = fn<decltype(&libfptr_error_description)>(e_error_description);
    return ReadLibText([&](wchar_t *b, int n) { return f(handle, b, n); });
}

// Unlike the other texts this one comes as a narrow string; null gives an empty result.
QString TAtollLibraryV10::GetVersionString()
{
    const char *v = fn<decltype(&libfptr_get_version_string)>(e_get_version_string)();
    return v ? QString::fromUtf8(v) : QString();
}

bool TAtollLibraryV10::GetParamBool(libfptr_handle handle, int param)
{
    return fn<decltype(&libfptr_get_param_bool)>(e_get_param_bool)(handle, param) != 0;
}

unsigned int TAtollLibraryV10::GetParamInt(libfptr_handle handle, int param)
{
    return fn<decltype(&libfptr_get_param_int)>(e_get_param_int)(handle, param);
}

double TAtollLibraryV10::GetParamDouble(libfptr_handle handle, int param)
{
    return fn<decltype(&libfptr_get_param_double)>(e_get_param_double)(handle, param);
}

QString TAtollLibraryV10::GetParamStr(libfptr_handle handle, int param)
{
    auto f = fn<decltype(&libfptr_get_param_str)>(e_get_param_str);
    return ReadLibText([&](wchar_t *b, int n) { return f(handle, param, b, n); });
}

// If the library leaves the outputs at zero, the result is an invalid QDateTime, because year,
// month and day 0 form no valid date.
QDateTime TAtollLibraryV10::GetParamDateTime(libfptr_handle handle, int param)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    fn<decltype(&libfptr_get_param_datetime)>(e_get_param_datetime)(handle, param, &y, &mo, &d, &h, &mi, &s);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The library returns the size it needs. A first call offers 1024 bytes, and if 3000 are needed, a
// second call offers exactly 3000. The second buffer is capped at 16 MiB, and the final clamp
// keeps the length within the buffer and turns a negative answer into an empty array.
QByteArray TAtollLibraryV10::GetParamByteArray(libfptr_handle handle, int param)
{
    constexpr int maxSize = 1 << 24;
    auto f = fn<decltype(&libfptr_get_param_bytearray)>(e_get_param_bytearray);
    QByteArray buffer(1024, '\0');
    int need = f(handle, param, reinterpret_cast<unsigned char *>(buffer.data()), int(buffer.size()));
    if (need > buffer.size()) {
        buffer = QByteArray(std::min(need, maxSize), '\0');
        need = f(handle, param, reinterpret_cast<unsigned char *>(buffer.data()), int(buffer.size()));
    }
    buffer.truncate(std::clamp<qsizetype>(need, 0, buffer.size()));
    return buffer;
}

QString TAtollLibraryV10::GetSettings(libfptr_handle handle)
{
    auto f = fn<decltype(&libfptr_get_settings)>(e_get_settings);
    return ReadLibText([&](wchar_t *b, int n) { return f(handle, b, n); });
}

QString TAtollLibraryV10::GetSingleSetting(libfptr_handle handle, const QString &key)
{
    auto f = fn<decltype(&libfptr_get_single_setting)>(e_get_single_setting);
    // Kept in a named variable because the lambda passes its pointer on and may be called more
    // than once.
    const std::wstring k = ToLibText(key);
    return ReadLibText([&](wchar_t *b, int n) { return f(handle, k.c_str(), b, n); });
}

// One setter of each family by the parameter kind.
#define MV_FPTR_PICK(kind, suffix)                                                                            \
    ((kind) == NonPrintable ? fn<decltype(&libfptr_set_non_printable_param_##suffix)>(                        \
                                  e_set_non_printable_param_##suffix)                                          \
     : (kind) == User       ? fn<decltype(&libfptr_set_user_param_##suffix)>(e_set_user_param_##suffix)        \
                            : fn<decltype(&libfptr_set_param_##suffix)>(e_set_param_##suffix))

// MV_FPTR_PICK evaluates only the branch for the given kind, so a function of another family is
// not looked up.
void TAtollLibraryV10::SetParamBool(libfptr_handle handle, int param, bool value, ParamKind kind)
{
    MV_FPTR_PICK(kind, bool)(handle, param, value ? 1 : 0);
}

void TAtollLibraryV10::SetParamInt(libfptr_handle handle, int param, int value, ParamKind kind)
{
    MV_FPTR_PICK(kind, int)(handle, param, value);
}

void TAtollLibraryV10::SetParamDouble(libfptr_handle handle, int param, double value, ParamKind kind)
{
    MV_FPTR_PICK(kind, double)(handle, param, value);
}

// An empty value is sent as a single space. A caller that wants to leave a tag out must therefore
// skip the call, as PrintCheck does for an empty buyer name.
void TAtollLibraryV10::SetParamStr(libfptr_handle handle, int param, const QString &value, ParamKind kind)
{
    const std::wstring v = ToLibText(value.isEmpty() ? QStringLiteral(" ") : value);
    MV_FPTR_PICK(kind, str)(handle, param, v.c_str());
}

// Sends the date and time as they read in the value's own time zone; milliseconds and the zone
// itself are dropped.
void TAtollLibraryV10::SetParamDateTime(libfptr_handle handle, int param, const QDateTime &value, ParamKind kind)
{
    const QDate d = value.date();
    const QTime t = value.time();
    MV_FPTR_PICK(kind, datetime)(handle, param, d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// The length is passed explicitly, so zero bytes inside the data do not cut it short.
void TAtollLibraryV10::SetParamByteArray(libfptr_handle handle, int param, const QByteArray &value, ParamKind kind)
{
    MV_FPTR_PICK(kind, bytearray)(handle, param, reinterpret_cast<const unsigned char *>(value.constData()),
                                  int(value.size()));
}

#undef MV_FPTR_PICK

// Gives no result back, unlike SetSettings, which returns the library's code.
void TAtollLibraryV10::SetSingleSetting(libfptr_handle handle, const QString &key, const QString &value)
{
    const std::wstring k = ToLibText(key), v = ToLibText(value);
    fn<decltype(&libfptr_set_single_setting)>(e_set_single_setting)(handle, k.c_str(), v.c_str());
}

int TAtollLibraryV10::SetSettings(libfptr_handle handle, const QString &settings)
{
    const std::wstring s = ToLibText(settings);
    return fn<decltype(&libfptr_set_settings)>(e_set_settings)(handle, s.c_str());
}

int TAtollLibraryV10::ShowProperties(libfptr_handle handle, int parentType, void *parent)
{
    return fn<decltype(&libfptr_show_properties)>(e_show_properties)(handle, parentType, parent);
}

// Takes no handle, so it can write to the log before CreateHandle, provided the library is loaded.
int TAtollLibraryV10::LogWrite(const QString &Tag, int Level, const QString &Message)
{
    const std::wstring t = ToLibText(Tag), m = ToLibText(Message);
    return fn<decltype(&libfptr_log_write)>(e_log_write)(t.c_str(), Level, m.c_str());
}

void TAtollLibraryV10::ResetError(libfptr_handle handle)
{
    fn<decltype(&libfptr_reset_error)>(e_reset_error)(handle);
}
