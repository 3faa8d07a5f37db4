/* A stand-in of the ATOL driver library for the tests: every entry point the
   binding resolves, under its name. It journals each call and each parameter
   in order, answers from a script set through the stub_ functions, and keeps
   a small receipt state (open, closed, counter). Like the real driver, it
   refuses a second receipt while one is open and a close with none open,
   its error codes are never negative, and after a failed call its getters
   answer nothing scripted (zero, false, empty). Built three times: full,
   without the optional marking entry points (FPTR_STUB_NO_MARKING) and
   without libfptr_continue_print (FPTR_STUB_NO_CONTINUE_PRINT). With a
   shift file (stub_shift_file) the shift lives in that file, as on a
   device: a Z closes it, open_shift opens the next, and a process started
   after one that was killed reads the state that one left. */

#ifdef FPTR_STUB_NO_CONTINUE_PRINT
#define libfptr_continue_print stub_hidden_continue_print
#endif

#include "fiscal/drivers/fptr10api.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { K_BOOL, K_INT, K_DOUBLE, K_STR, K_DATETIME, K_BYTES };

typedef struct {
    int id;
    int kind;
    char *text; /* UTF-8 (strings), or the value as text */
    unsigned char *bytes;
    int len;
} param_t;

typedef struct {
    char context[64];
    int id;
    char **values;
    int count;
    int pos;
} answer_t;

typedef struct {
    char call[64];
    int code;
    char *description;
    int times;
    int effect;
} fail_t;

static struct {
    char *journal;
    size_t jlen, jcap;
    param_t pending[256];
    int npending;
    answer_t *answers;
    int nanswers;
    fail_t fails[32];
    int nfails;
    int errCode;
    char *errDesc;
    int handles;
    int receiptOpen, receiptType, closed, docClosed;
    unsigned char tlv[4096];
    int tlvLen;
    char context[64];
    int lastFailed; /* the last call failed: getters read nothing */
    char shiftFile[1024];
} S;

/* ---- the shift kept in its file: "open number closes" */

typedef struct {
    int open, number, closes;
} shift_t;

static const char *answer(int id);

static shift_t readShift(void)
{
    shift_t st = {1, 0, 0};
    const char *base = answer(65599);
    st.number = base ? atoi(base) : 1;
    FILE *f = fopen(S.shiftFile, "r");
    if (f) {
        shift_t r;
        if (fscanf(f, "%d %d %d", &r.open, &r.number, &r.closes) == 3)
            st = r;
        fclose(f);
    }
    return st;
}

static void writeShift(shift_t st)
{
    char temp[1100];
    snprintf(temp, sizeof temp, "%s.tmp", S.shiftFile);
    FILE *f = fopen(temp, "w");
    if (!f)
        return;
    fprintf(f, "%d %d %d\n", st.open, st.number, st.closes);
    fclose(f); /* a process killed after this finds it written */
    rename(temp, S.shiftFile);
}

/* Refusals of the receipt state, as the real driver gives them. */
enum { ERR_NO_HANDLE = 1, ERR_RECEIPT_OPEN = 68, ERR_NO_RECEIPT = 69 };

/* ---- small helpers */

static char *dup(const char *s)
{
    size_t n = strlen(s ? s : "");
    char *c = malloc(n + 1);
    memcpy(c, s ? s : "", n + 1);
    return c;
}

static void journal(const char *fmt, ...)
{
    char line[8192];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    if (n < 0)
        return;
    if ((size_t)n >= sizeof line)
        n = sizeof line - 1;
    if (S.jlen + (size_t)n + 2 > S.jcap) {
        S.jcap = (S.jlen + (size_t)n + 2) * 2;
        S.journal = realloc(S.journal, S.jcap);
    }
    memcpy(S.journal + S.jlen, line, (size_t)n);
    S.jlen += (size_t)n;
    S.journal[S.jlen++] = '\n';
    S.journal[S.jlen] = 0;
}

/* UCS-4 to UTF-8, into a new string. */
static char *toUtf8(const wchar_t *w)
{
    size_t n = w ? wcslen(w) : 0;
    char *out = malloc(n * 4 + 1), *p = out;
    for (size_t i = 0; i < n; ++i) {
        unsigned c = (unsigned)w[i];
        if (c < 0x80) {
            *p++ = (char)c;
        } else if (c < 0x800) {
            *p++ = (char)(0xC0 | (c >> 6));
            *p++ = (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = (char)(0xE0 | (c >> 12));
            *p++ = (char)(0x80 | ((c >> 6) & 0x3F));
            *p++ = (char)(0x80 | (c & 0x3F));
        } else {
            *p++ = (char)(0xF0 | (c >> 18));
            *p++ = (char)(0x80 | ((c >> 12) & 0x3F));
            *p++ = (char)(0x80 | ((c >> 6) & 0x3F));
            *p++ = (char)(0x80 | (c & 0x3F));
        }
    }
    *p = 0;
    return out;
}

/* UTF-8 into a caller's UCS-4 buffer; returns the size the whole text needs. */
static int fromUtf8(const char *s, wchar_t *buffer, int size)
{
    int n = 0;
    const unsigned char *p = (const unsigned char *)(s ? s : "");
    while (*p) {
        unsigned c = *p++;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (more)
            c &= (0x3F >> more);
        while (more-- > 0 && *p)
            c = (c << 6) | (*p++ & 0x3F);
        if (buffer && n < size - 1)
            buffer[n] = (wchar_t)c;
        ++n;
    }
    if (buffer && size > 0)
        buffer[n < size - 1 ? n : size - 1] = 0;
    return n + 1;
}

static param_t *pending(int id)
{
    for (int i = S.npending - 1; i >= 0; --i)
        if (S.pending[i].id == id)
            return &S.pending[i];
    return NULL;
}

static void clearPending(void)
{
    for (int i = 0; i < S.npending; ++i) {
        free(S.pending[i].text);
        free(S.pending[i].bytes);
    }
    S.npending = 0;
}

static void addPending(int id, int kind, const char *text, const unsigned char *bytes, int len)
{
    if (S.npending >= 256)
        return;
    param_t *p = &S.pending[S.npending++];
    p->id = id;
    p->kind = kind;
    p->text = dup(text);
    p->bytes = NULL;
    p->len = len;
    if (bytes && len > 0) {
        p->bytes = malloc((size_t)len);
        memcpy(p->bytes, bytes, (size_t)len);
    }
}

static answer_t *findAnswer(const char *context, int id)
{
    for (int i = 0; i < S.nanswers; ++i)
        if (S.answers[i].id == id && strcmp(S.answers[i].context, context) == 0)
            return &S.answers[i];
    return NULL;
}

/* The scripted text of a parameter in the current context, or NULL. */
static const char *answer(int id)
{
    answer_t *a = findAnswer(S.context, id);
    if (!a)
        a = findAnswer("*", id);
    if (!a || a->count == 0)
        return NULL;
    return a->values[a->pos < 0 ? 0 : a->pos];
}

static void advance(const char *context)
{
    for (int i = 0; i < S.nanswers; ++i)
        if (strcmp(S.answers[i].context, context) == 0 && S.answers[i].pos < S.answers[i].count - 1)
            ++S.answers[i].pos;
}

static void setError(int code, const char *description)
{
    S.errCode = code;
    free(S.errDesc);
    S.errDesc = dup(description);
}

static void formTLV(void)
{
    S.tlvLen = 0;
    for (int i = 0; i < S.npending; ++i) {
        const param_t *p = &S.pending[i];
        if (p->id >= 65536)
            continue;
        const unsigned char *v = p->kind == K_BYTES ? p->bytes : (const unsigned char *)p->text;
        int n = p->kind == K_BYTES ? p->len : (int)strlen(p->text);
        if (S.tlvLen + 4 + n > (int)sizeof S.tlv)
            break;
        S.tlv[S.tlvLen++] = (unsigned char)(p->id & 0xFF);
        S.tlv[S.tlvLen++] = (unsigned char)(p->id >> 8);
        S.tlv[S.tlvLen++] = (unsigned char)(n & 0xFF);
        S.tlv[S.tlvLen++] = (unsigned char)(n >> 8);
        if (n > 0)
            memcpy(S.tlv + S.tlvLen, v, (size_t)n);
        S.tlvLen += n;
    }
}

static void effect(const char *name)
{
    if (strcmp(name, "open_receipt") == 0) {
        const param_t *t = pending(65545);
        S.receiptOpen = 1;
        S.receiptType = t ? atoi(t->text) : 1;
        S.docClosed = 0;
    } else if (strcmp(name, "close_receipt") == 0) {
        if (S.receiptOpen)
            ++S.closed;
        S.receiptOpen = 0;
        S.docClosed = 1;
    } else if (strcmp(name, "cancel_receipt") == 0) {
        S.receiptOpen = 0;
        S.docClosed = 1;
    } else if (strcmp(name, "util_form_tlv") == 0) {
        formTLV();
    } else if (S.shiftFile[0] && strcmp(name, "report") == 0) {
        const param_t *t = pending(65546);
        if (t && atoi(t->text) == 0) { /* the shift's close */
            shift_t st = readShift();
            st.open = 0;
            ++st.closes;
            writeShift(st);
        }
    } else if (S.shiftFile[0] && strcmp(name, "open_shift") == 0) {
        shift_t st = readShift();
        st.open = 1;
        ++st.number;
        writeShift(st);
    }
}

static int stub_call(libfptr_handle handle, const char *name)
{
    /* Reading the error is no call of its own: it neither journals nor clears. */
    if (strcmp(name, "error_code") == 0)
        return S.errCode;
    journal("%s", name);
    if (!handle) {
        setError(ERR_NO_HANDLE, "нет дескриптора");
        clearPending();
        S.lastFailed = 1;
        return -1;
    }
    if (strcmp(name, "query_data") == 0 || strcmp(name, "fn_query_data") == 0) {
        const param_t *t = pending(name[0] == 'q' ? 65587 : 65622);
        snprintf(S.context, sizeof S.context, "%s:%s", name, t ? t->text : "0");
    } else {
        snprintf(S.context, sizeof S.context, "%s", name);
    }
    for (int i = 0; i < S.nfails; ++i) {
        fail_t *f = &S.fails[i];
        if (f->times != 0 && strcmp(f->call, name) == 0) {
            if (f->times > 0)
                --f->times;
            if (f->effect)
                effect(name);
            setError(f->code < 0 ? -f->code : f->code, f->description);
            clearPending();
            S.lastFailed = 1;
            return -1;
        }
    }
    if (strcmp(name, "open_receipt") == 0 && S.receiptOpen) {
        setError(ERR_RECEIPT_OPEN, "Операция невозможна: чек уже открыт");
        clearPending();
        S.lastFailed = 1;
        return -1;
    }
    if (strcmp(name, "close_receipt") == 0 && !S.receiptOpen) {
        setError(ERR_NO_RECEIPT, "Операция невозможна: чек не открыт");
        clearPending();
        S.lastFailed = 1;
        return -1;
    }
    effect(name);
    advance(S.context);
    setError(0, "Ошибок нет");
    clearPending();
    S.lastFailed = 0;
    return 0;
}

/* ---- the entry points */

#define STUB_ENTRY(kind, name, method) STUB_ENTRY_##kind(name)
#define STUB_ENTRY_H(name) \
    int libfptr_##name(libfptr_handle handle) { return stub_call(handle, #name); }
#define STUB_ENTRY_S(name)
MV_FPTR_REQUIRED(STUB_ENTRY)
#ifndef FPTR_STUB_NO_MARKING
MV_FPTR_OPTIONAL(STUB_ENTRY)
#endif

int libfptr_create(libfptr_handle *handle)
{
    journal("create");
    for (int i = 0; i < S.nfails; ++i)
        if (S.fails[i].times != 0 && strcmp(S.fails[i].call, "create") == 0) {
            if (S.fails[i].times > 0)
                --S.fails[i].times;
            *handle = NULL;
            return -1;
        }
    *handle = malloc(1);
    ++S.handles;
    return 0;
}

void libfptr_destroy(libfptr_handle *handle)
{
    journal("destroy");
    if (handle && *handle) {
        free(*handle);
        *handle = NULL;
        --S.handles;
    }
}

int libfptr_error_description(libfptr_handle handle, wchar_t *value, int size)
{
    return fromUtf8(S.errDesc, value, size);
}

const char *libfptr_get_version_string(void)
{
    return "10.0-stub";
}

int libfptr_get_settings(libfptr_handle handle, wchar_t *value, int size)
{
    return fromUtf8("{}", value, size);
}

int libfptr_get_single_setting(libfptr_handle handle, const wchar_t *key, wchar_t *value, int size)
{
    return fromUtf8("", value, size);
}

int libfptr_set_settings(libfptr_handle handle, const wchar_t *settings)
{
    journal("set_settings");
    return 0;
}

void libfptr_set_single_setting(libfptr_handle handle, const wchar_t *key, const wchar_t *value)
{
    char *k = toUtf8(key), *v = toUtf8(value);
    journal("setting %s=%s", k, v);
    free(k);
    free(v);
}

static int dynamicInt(int id, int *out)
{
    if (strncmp(S.context, "query_data:", 11) == 0 && id == 65597) {
        const char *base = answer(65597);
        *out = (base ? atoi(base) : 1) + S.closed;
        return 1;
    }
    if (strncmp(S.context, "query_data:", 11) == 0 && id == 65545) {
        *out = S.receiptOpen ? S.receiptType : 0;
        return 1;
    }
    if (S.shiftFile[0] && (strcmp(S.context, "query_data:0") == 0 || strcmp(S.context, "query_data:14") == 0)
        && (id == 65592 || id == 65599)) {
        const shift_t st = readShift();
        *out = id == 65592 ? st.open : st.number;
        return 1;
    }
    if (strcmp(S.context, "check_document_closed") == 0 && id == 65644 && !findAnswer(S.context, id)) {
        *out = S.docClosed;
        return 1;
    }
    return 0;
}

int libfptr_get_param_bool(libfptr_handle handle, int param)
{
    int v;
    if (S.lastFailed)
        return 0;
    if (dynamicInt(param, &v))
        return v != 0;
    const char *a = answer(param);
    if (!a)
        return param == 65709 || param == 65850 || param == 65594 || param == 65707 || param == 65591;
    return strcmp(a, "true") == 0 || atoi(a) != 0;
}

unsigned int libfptr_get_param_int(libfptr_handle handle, int param)
{
    int v;
    if (S.lastFailed)
        return 0;
    if (dynamicInt(param, &v))
        return (unsigned int)v;
    const char *a = answer(param);
    if (!a)
        return (param == 65592 || param == 65599) ? 1 : 0;
    /* A 32-bit unsigned value reads back whole. */
    return (unsigned int)strtoull(a, NULL, 10);
}

double libfptr_get_param_double(libfptr_handle handle, int param)
{
    if (S.lastFailed)
        return 0.0;
    const char *a = answer(param);
    return a ? strtod(a, NULL) : 0.0;
}

int libfptr_get_param_str(libfptr_handle handle, int param, wchar_t *value, int size)
{
    return fromUtf8(S.lastFailed ? NULL : answer(param), value, size);
}

void libfptr_get_param_datetime(libfptr_handle handle, int param, int *year, int *month, int *day, int *hour,
                                int *minute, int *second)
{
    const char *a = S.lastFailed ? NULL : answer(param);
    *year = *month = *day = *hour = *minute = *second = 0;
    if (a)
        sscanf(a, "%d-%d-%d %d:%d:%d", year, month, day, hour, minute, second);
}

int libfptr_get_param_bytearray(libfptr_handle handle, int param, unsigned char *value, int size)
{
    if (S.lastFailed)
        return 0;
    if (param == 65624 && strcmp(S.context, "util_form_tlv") == 0) {
        memcpy(value, S.tlv, (size_t)(S.tlvLen < size ? S.tlvLen : size));
        return S.tlvLen;
    }
    return 0;
}

/* Setters: journal "id=value" with a family prefix, keep as pending input. */
static void setParam(const char *prefix, int id, int kind, const char *text, const unsigned char *bytes, int len)
{
    if (kind == K_BYTES) {
        char *hex = malloc((size_t)len * 2 + 2), *p = hex;
        *p++ = '#';
        for (int i = 0; i < len; ++i)
            p += sprintf(p, "%02X", bytes[i]);
        *p = 0;
        journal("%s%d=%s", prefix, id, hex);
        addPending(id, kind, hex, bytes, len);
        free(hex);
    } else {
        journal("%s%d=%s", prefix, id, text);
        addPending(id, kind, text, NULL, 0);
    }
}

#define STUB_SETTERS(family, prefix) \
    void libfptr_##family##_bool(libfptr_handle h, int param, int value) \
    { \
        setParam(prefix, param, K_BOOL, value ? "true" : "false", NULL, 0); \
    } \
    void libfptr_##family##_int(libfptr_handle h, int param, int value) \
    { \
        char t[32]; \
        snprintf(t, sizeof t, "%d", value); \
        setParam(prefix, param, K_INT, t, NULL, 0); \
    } \
    void libfptr_##family##_double(libfptr_handle h, int param, double value) \
    { \
        char t[64]; \
        snprintf(t, sizeof t, "%.10g", value); \
        setParam(prefix, param, K_DOUBLE, t, NULL, 0); \
    } \
    void libfptr_##family##_str(libfptr_handle h, int param, const wchar_t *value) \
    { \
        char *t = toUtf8(value); \
        setParam(prefix, param, K_STR, t, NULL, 0); \
        free(t); \
    } \
    void libfptr_##family##_datetime(libfptr_handle h, int param, int year, int month, int day, int hour, \
                                     int minute, int second) \
    { \
        char t[64]; \
        snprintf(t, sizeof t, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second); \
        setParam(prefix, param, K_DATETIME, t, NULL, 0); \
    } \
    void libfptr_##family##_bytearray(libfptr_handle h, int param, const unsigned char *value, int size) \
    { \
        setParam(prefix, param, K_BYTES, NULL, value, size); \
    }
STUB_SETTERS(set_param, "")
STUB_SETTERS(set_non_printable_param, "np ")
STUB_SETTERS(set_user_param, "user ")

int libfptr_log_write(const wchar_t *tag, int level, const wchar_t *message)
{
    return 0;
}

int libfptr_show_properties(libfptr_handle handle, int parentType, void *parent)
{
    return stub_call(handle, "show_properties");
}

void libfptr_reset_error(libfptr_handle handle)
{
    setError(0, "Ошибок нет");
}

/* ---- the script, reached by the tests through dlsym */

void stub_reset(void)
{
    clearPending();
    for (int i = 0; i < S.nanswers; ++i) {
        for (int j = 0; j < S.answers[i].count; ++j)
            free(S.answers[i].values[j]);
        free(S.answers[i].values);
    }
    free(S.answers);
    for (int i = 0; i < S.nfails; ++i)
        free(S.fails[i].description);
    free(S.journal);
    free(S.errDesc);
    memset(&S, 0, sizeof S);
}

/* The journal, one entry a line; returns the size it needs with its zero. */
int stub_journal(char *buffer, int size)
{
    const char *j = S.journal ? S.journal : "";
    int n = (int)strlen(j);
    if (buffer && size > 0) {
        int c = n < size - 1 ? n : size - 1;
        memcpy(buffer, j, (size_t)c);
        buffer[c] = 0;
    }
    return n + 1;
}

/* Appends a value to the answers of a parameter after calls of a context
   ("query_data:0", "fn_query_data:1", a call name, or "*" for any call).
   Each call of the context moves to the next value; the last one stays. */
void stub_answer(const char *context, int param, const char *value)
{
    answer_t *a = findAnswer(context, param);
    if (!a) {
        S.answers = realloc(S.answers, sizeof(answer_t) * (size_t)(S.nanswers + 1));
        a = &S.answers[S.nanswers++];
        memset(a, 0, sizeof *a);
        snprintf(a->context, sizeof a->context, "%s", context);
        a->id = param;
        a->pos = -1;
    }
    a->values = realloc(a->values, sizeof(char *) * (size_t)(a->count + 1));
    a->values[a->count++] = dup(value);
}

/* The next `times` calls of `call` (-1: all) fail with the code and text;
   with `effect` the call does its work first (a link lost after the act). */
void stub_fail(const char *call, int code, const char *description, int times, int effect)
{
    if (S.nfails >= 32)
        return;
    fail_t *f = &S.fails[S.nfails++];
    snprintf(f->call, sizeof f->call, "%s", call);
    f->code = code;
    f->description = dup(description);
    f->times = times;
    f->effect = effect;
}

void stub_set_error(int code, const char *description)
{
    setError(code < 0 ? -code : code, description);
}

/* Keeps the shift in the file from now on (an empty path: scripted again). */
void stub_shift_file(const char *path)
{
    snprintf(S.shiftFile, sizeof S.shiftFile, "%s", path ? path : "");
}

/* The shift's state as the file holds it: open, number, closes so far. */
void stub_shift(int *open, int *number, int *closes)
{
    const shift_t st = readShift();
    *open = st.open;
    *number = st.number;
    *closes = st.closes;
}

int stub_receipts_closed(void)
{
    return S.closed;
}

int stub_receipt_open(void)
{
    return S.receiptOpen;
}

int stub_open_handles(void)
{
    return S.handles;
}

/* The script and journal go with the library: a test that unloads it leaves
   nothing allocated behind. */
__attribute__((destructor)) static void stub_unload(void)
{
    stub_reset();
}
