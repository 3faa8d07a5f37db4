/*
 * Declares the C entry points of a fiscal register library from two tables of names, so that a
 * binding and a stub built on the header share one set of signatures. Each table row gives a kind,
 * the C name without its prefix and a method name, and is handed to whatever macro the includer
 * passes as X. Here the tables are expanded once to declare the H rows, while the S rows are
 * written out by hand below them. The two must agree: an S row with no handwritten prototype still
 * compiles here and fails only where the function is first named.
 */
#ifndef MIRVALT_FPTR10API_H
#define MIRVALT_FPTR10API_H

/* Our own C declarations of the ATOL driver library v10 entry points, as the
   register driver uses them; shared by the binding and the test stub. Strings
   are zero-terminated 32-bit wchar_t arrays; a getter takes a buffer and its
   size and returns the size the whole value needs. */

#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The handle is a plain void pointer, so the compiler accepts a pointer to any object in its
   place. It gives no help against passing the wrong one. */
typedef void *libfptr_handle;

/* Every entry point, in the order the binding resolves them. H: takes the
   handle only and returns the library's result; S: a signature of its own,
   declared below. */
#define MV_FPTR_REQUIRED(X) \
    X(S, create, Create) \
    X(S, destroy, Destroy) \
    X(H, error_code, ErrorCode) \
    X(S, error_description, ErrorDescription) \
    X(H, open_drawer, OpenDrawer) \
    X(H, open, Open) \
    X(H, close, Close) \
    X(H, is_opened, IsOpened) \
    X(H, beep, Beep) \
    X(S, get_version_string, GetVersionString) \
    X(H, run_command, RunCommand) \
    X(H, cut, Cut) \
    X(H, device_poweroff, DevicePoweroff) \
    X(H, device_reboot, DeviceReboot) \
    X(H, open_shift, OpenShift) \
    X(H, reset_summary, ResetSummary) \
    X(H, init_device, InitDevice) \
    X(H, query_data, QueryData) \
    X(H, cash_income, CashIncome) \
    X(H, cash_outcome, CashOutcome) \
    X(H, open_receipt, OpenReceipt) \
    X(H, cancel_receipt, CancelReceipt) \
    X(H, close_receipt, CloseReceipt) \
    X(H, check_document_closed, CheckDocumentClosed) \
    X(H, receipt_total, ReceiptTotal) \
    X(H, receipt_tax, ReceiptTax) \
    X(H, registration, Registration) \
    X(H, payment, Payment) \
    X(H, report, Report) \
    X(H, print_text, PrintText) \
    X(H, print_cliche, PrintCliche) \
    X(H, begin_nonfiscal_document, BeginNonfiscalDocument) \
    X(H, end_nonfiscal_document, EndNonfiscalDocument) \
    X(H, print_barcode, PrintBarcode) \
    X(H, print_picture, PrintPicture) \
    X(H, print_picture_by_number, PrintPictureByNumber) \
    X(H, upload_picture_from_file, UploadPictureFromFile) \
    X(H, clear_pictures, ClearPictures) \
    X(H, write_device_setting_raw, WriteDeviceSettingRaw) \
    X(H, read_device_setting_raw, ReadDeviceSettingRaw) \
    X(H, commit_settings, CommitSettings) \
    X(H, init_settings, InitSettings) \
    X(H, reset_settings, ResetSettings) \
    X(H, write_date_time, WriteDateTime) \
    X(H, fn_operation, fnOperation) \
    X(H, fn_query_data, fnQueryData) \
    X(H, fn_write_attributes, fnWriteAttributes) \
    X(H, external_device_power_on, ExternalDevicePowerOn) \
    X(H, external_device_power_off, ExternalDevicePowerOff) \
    X(H, external_device_write_data, ExternalDeviceWriteData) \
    X(H, external_device_read_data, ExternalDeviceReadData) \
    X(H, operator_login, OperatorLogin) \
    X(H, process_json, ProcessJSON) \
    X(H, read_device_setting, ReadDeviceSetting) \
    X(H, write_device_setting, WriteDeviceSetting) \
    X(H, begin_read_records, BeginReadRecords) \
    X(H, read_next_record, ReadNextRecord) \
    X(H, end_read_records, EndReadRecords) \
    X(H, user_memory_operation, UserMemoryOperation) \
    X(H, continue_print, ContinuePrint) \
    X(H, init_mgm, InitMGM) \
    X(H, util_form_tlv, UtilFormTLV) \
    X(H, util_mapping, UtilMapping) \
    X(H, util_form_nomenclature, UtilFormNomenclature) \
    X(S, get_settings, GetSettings) \
    X(S, get_single_setting, GetSingleSetting) \
    X(S, get_param_bool, GetParamBool) \
    X(S, get_param_int, GetParamInt) \
    X(S, get_param_double, GetParamDouble) \
    X(S, get_param_str, GetParamStr) \
    X(S, get_param_datetime, GetParamDatetime) \
    X(S, get_param_bytearray, GetParamBytearray) \
    X(S, set_single_setting, SetSingleSetting) \
    X(H, apply_single_settings, ApplySingleSettings) \
    X(S, set_settings, SetSettings) \
    X(H, reset_params, ResetParams) \
    X(S, set_param_bool, SetParamBool) \
    X(S, set_param_int, SetParamInt) \
    X(S, set_param_double, SetParamDouble) \
    X(S, set_param_str, SetParamStr) \
    X(S, set_param_datetime, SetParamDatetime) \
    X(S, set_param_bytearray, SetParamBytearray) \
    X(S, log_write, LogWrite) \
    X(S, show_properties, ShowProperties) \
    X(H, read_model_flags, ReadModelFlags) \
    X(H, line_feed, LineFeed) \
    X(H, flash_firmware, FlashFirmware) \
    X(S, set_non_printable_param_bool, SetNonPrintableParamBool) \
    X(S, set_non_printable_param_int, SetNonPrintableParamInt) \
    X(S, set_non_printable_param_double, SetNonPrintableParamDouble) \
    X(S, set_non_printable_param_str, SetNonPrintableParamStr) \
    X(S, set_non_printable_param_datetime, SetNonPrintableParamDatetime) \
    X(S, set_non_printable_param_bytearray, SetNonPrintableParamBytearray) \
    X(H, util_calc_tax, UtilCalcTax) \
    X(S, reset_error, ResetError) \
    X(H, download_picture, DownloadPicture) \
    X(H, util_tag_info, UtilTagInfo) \
    X(H, bluetooth_remove_paired_devices, BluetoothRemovePairedDevices) \
    X(H, util_container_versions, UtilContainerVersions) \
    X(S, set_user_param_bool, SetUserParamBool) \
    X(S, set_user_param_int, SetUserParamInt) \
    X(S, set_user_param_double, SetUserParamDouble) \
    X(S, set_user_param_str, SetUserParamStr) \
    X(S, set_user_param_datetime, SetUserParamDatetime) \
    X(S, set_user_param_bytearray, SetUserParamBytearray) \
    X(H, upload_pixel_buffer, UploadPixelBuffer) \
    X(H, download_pixel_buffer, DownloadPixelBuffer) \
    X(H, print_pixel_buffer, PrintPixelBuffer) \
    X(H, util_convert_tag_value, UtilConvertTagValue) \
    X(H, parse_marking_code, ParseMarkingCode) \
    X(H, call_script, CallScript) \
    X(H, set_header_lines, SetHeaderLines) \
    X(H, set_footer_lines, SetFooterLines) \
    X(H, upload_picture_cliche, UploadPictureCliche) \
    X(H, upload_picture_memory, UploadPictureMemory) \
    X(H, upload_pixel_buffer_cliche, UploadPixelBufferCliche) \
    X(H, upload_pixel_buffer_memory, UploadPixelBufferMemory) \
    X(H, exec_driver_script, ExecDriverScript) \
    X(H, upload_driver_script, UploadDriverScript) \
    X(H, exec_driver_script_by_id, ExecDriverScriptById) \
    X(H, write_universal_counters_settings, WriteUniversalCountersSettings) \
    X(H, read_universal_counters_settings, ReadUniversalCountersSettings) \
    X(H, query_universal_counters_state, QueryUniversalCountersState) \
    X(H, reset_universal_counters, ResetUniversalCounters) \
    X(H, cache_universal_counters, CacheUniversalCounters) \
    X(H, read_universal_counter_sum, ReadUniversalCounterSum) \
    X(H, read_universal_counter_quantity, ReadUniversalCounterQuantity) \
    X(H, clear_universal_counters_cache, ClearUniversalCountersCache) \
    X(H, disable_ofd_channel, DisableOFDChannel) \
    X(H, enable_ofd_channel, EnableOFDChannel)

/* A second table with the same row shape, kept apart so that a user can expand it with other rules
   than the required one; in this header both are declared alike. All its rows are H, so none needs
   a handwritten prototype. In either table each row but the last must end in a backslash, and a
   new last row means adding one to the row before it. A // comment inside would swallow the rows
   after it, since lines are joined before comments are removed. */
#define MV_FPTR_OPTIONAL(X) \
    X(H, begin_marking_code_validation, BeginMarkingCodeValidation) \
    X(H, cancel_marking_code_validation, CancelMarkingCodeValidation) \
    X(H, get_marking_code_validation_status, GetMarkingCodeValidationStatus) \
    X(H, accept_marking_code, AcceptMarkingCode) \
    X(H, decline_marking_code, DeclineMarkingCode) \
    X(H, update_fnm_keys, UpdateFNMKeys) \
    X(H, write_sales_notice, WriteSalesNotice) \
    X(H, check_marking_code_validations_ready, CheckMarkingCodeValidationsReady) \
    X(H, clear_marking_code_validation_result, ClearMarkingCodeValidationResult) \
    X(H, ping_marking_server, PingMarkingServer) \
    X(H, get_marking_server_status, GetMarkingServerStatus) \
    X(H, get_last_document_journal, GetLastDocumentJournal)

/* Picks the declaring macro by pasting the kind, so H leads to MV_FPTR_DECLARE_H and S to
   MV_FPTR_DECLARE_S. The method name is dropped, as a prototype needs only the C name. The C name
   is macro-expanded before it is passed on, so an object-like macro called open or close, defined
   before this header, would change the function declared. */
#define MV_FPTR_DECLARE(kind, name, method) MV_FPTR_DECLARE_##kind(name)
/* Turns the row (H, open_shift, OpenShift) into int libfptr_open_shift(libfptr_handle handle). The
   semicolon belongs to this macro because the table puts nothing between its rows. */
#define MV_FPTR_DECLARE_H(name) int libfptr_##name(libfptr_handle handle);
/* Expands to nothing on purpose: the S rows differ in arguments or in return type, so no single
   pattern fits them. */
#define MV_FPTR_DECLARE_S(name)
/* Neither expansion takes a semicolon after it, as each row has brought its own. */
MV_FPTR_REQUIRED(MV_FPTR_DECLARE)
MV_FPTR_OPTIONAL(MV_FPTR_DECLARE)

int libfptr_create(libfptr_handle *handle);
/* Takes the address of the handle, as create does, while the other calls take the handle itself.
   In C a handle passed by value would compile without an error, because void * converts to void
   **; C++ rejects it. */
void libfptr_destroy(libfptr_handle *handle);
/* The returned size lets a caller notice a short buffer: with room for 128 and a result of 300,
   the text did not fit and the call has to be repeated with at least 300. */
int libfptr_error_description(libfptr_handle handle, wchar_t *value, int size);
/* Takes no handle, and returns a narrow string where the other text getters fill a wchar_t buffer.
   Both differences make it an S row. */
const char *libfptr_get_version_string(void);
/* Uses the same buffer rule as the error text, here for all settings as one string. */
int libfptr_get_settings(libfptr_handle handle, wchar_t *value, int size);
/* Reads the one setting named by key, under the same size rule, so the result is a length and not
   the setting's value. */
int libfptr_get_single_setting(libfptr_handle handle, const wchar_t *key, wchar_t *value, int size);
/* Takes all settings as one string and returns a result, unlike the setter for a single setting. */
int libfptr_set_settings(libfptr_handle handle, const wchar_t *settings);
/* Returns nothing, so a caller learns nothing about success from this call. The result to check is
   that of apply_single_settings, an H row in the required table. */
void libfptr_set_single_setting(libfptr_handle handle, const wchar_t *key, const wchar_t *value);
/* The value is the return itself, with int standing for a boolean. There is no separate failure
   result, so a zero alone does not tell false from a value that was not there. */
int libfptr_get_param_bool(libfptr_handle handle, int param);
/* Unsigned, while the matching setter takes a signed int. A value above 2147483647 does not fit an
   int, so keep it unsigned or widen it to 64 bits. */
unsigned int libfptr_get_param_int(libfptr_handle handle, int param);
/* Returns the value directly as well, with no size and no result code. */
double libfptr_get_param_double(libfptr_handle handle, int param);
/* Combines a parameter number with the buffer rule: the value goes into the buffer and the needed
   size comes back. */
int libfptr_get_param_str(libfptr_handle handle, int param, wchar_t *value, int size);
/* Hands the moment back in six separate integers through pointers and returns nothing. */
void libfptr_get_param_datetime(libfptr_handle handle, int param, int *year, int *month, int *day, int *hour,
                                int *minute, int *second);
/* Bytes may include zeros and carry no terminator, so the returned size is the only way to know
   where the data ends. */
int libfptr_get_param_bytearray(libfptr_handle handle, int param, unsigned char *value, int size);

/* Three families of setters share one shape each: plain, non-printable, user. */
#define MV_FPTR_SETTERS(prefix) \
    void libfptr_##prefix##_bool(libfptr_handle handle, int param, int value); \
    void libfptr_##prefix##_int(libfptr_handle handle, int param, int value); \
    void libfptr_##prefix##_double(libfptr_handle handle, int param, double value); \
    void libfptr_##prefix##_str(libfptr_handle handle, int param, const wchar_t *value); \
    void libfptr_##prefix##_datetime(libfptr_handle handle, int param, int year, int month, int day, int hour, \
                                     int minute, int second); \
    void libfptr_##prefix##_bytearray(libfptr_handle handle, int param, const unsigned char *value, int size);
/* Three uses of one macro give 18 prototypes, six value types for each prefix. The prefixes must
   match the S rows of the required table: set_param with _bool gives libfptr_set_param_bool for
   the row set_param_bool. All of them return void, which is why the rows are S. */
MV_FPTR_SETTERS(set_param)
MV_FPTR_SETTERS(set_non_printable_param)
MV_FPTR_SETTERS(set_user_param)

int libfptr_log_write(const wchar_t *tag, int level, const wchar_t *message);
/* The pointer is untyped, and parentType tells how it is to be read, so the two must be chosen
   together. */
int libfptr_show_properties(libfptr_handle handle, int parentType, void *parent);
/* Takes only the handle, yet is an S row, because H promises an int result and this returns none. */
void libfptr_reset_error(libfptr_handle handle);

#ifdef __cplusplus
}
#endif

#endif
