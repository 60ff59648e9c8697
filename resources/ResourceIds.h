#pragma once

// The IDs of the wizard's resources, written once: its dialog templates (in
// resources/templates/), the pages and dialogs that bind the controls, and the
// string table all use these names. A control ID is unique within its dialog
// only, so the controls of each dialog have a namespace of their own.

#include "platform/WinTypes.h"

// Dialogs.
inline constexpr UINT IDD_CONNECTION_INFO = 130;
inline constexpr UINT IDD_CONNECTION_TYPE = 131;
inline constexpr UINT IDD_HOST_SETTINGS = 132;
inline constexpr UINT IDD_HOST_PRINT_TRANSFORM = 135;
inline constexpr UINT IDD_SERIAL_SETTINGS = 136;
inline constexpr UINT IDD_PRINTER_SETTINGS = 137;
inline constexpr UINT IDD_TRANSLATION_TABLE = 138;
inline constexpr UINT IDD_KEYBOARD_SETTINGS = 139;
inline constexpr UINT IDD_PRINTER_COMMAND_MODIFIED = 147;
inline constexpr UINT IDD_WIZARD_FRAME = 148;
inline constexpr UINT IDD_LPD_SETTINGS = 149;
inline constexpr UINT IDD_COM_PORT = 150;

// The picture on the left of the wizard frame.
inline constexpr UINT IDB_TERMINAL = 129;

// Strings: the texts of the wizard's messages.
inline constexpr UINT IDS_NAME_REQUIRED = 7;
inline constexpr UINT IDS_NAME_DUPLICATE = 8;
inline constexpr UINT IDS_HOST_REQUIRED = 9;
inline constexpr UINT IDS_IP_ADDRESS_INVALID = 10;
inline constexpr UINT IDS_PORT_REQUIRED = 11;
inline constexpr UINT IDS_PORT_INVALID = 12;
inline constexpr UINT IDS_NAME_INVALID = 13;

// The controls of IDD_CONNECTION_INFO.
namespace ConnectionInfoIds {
enum : int {
    IDC_PROMPT = 1081,
    IDC_NAME_LABEL = 1023,
    IDC_NAME = 1013,
    IDC_SESSION_TYPE_LABEL = 1022,
    IDC_SESSION_TYPE = 1021,
    IDC_DISPLAY = 1017,
    IDC_PRINTER = 1018,
    IDC_MODEL_LABEL = 1020,
    IDC_5250_DISPLAY = 1019,
    IDC_3270_DISPLAY = 1026,
    IDC_5250_PRINTER = 1027,
    IDC_3270_PRINTER = 1028,
    IDC_ASCII_DISPLAY = 1029,
    IDC_LANGUAGE_LABEL = 1079,
    IDC_LANGUAGE = 1080,
    IDC_ASSOCIATED_PRINTER = 1009,
    IDC_NUMERIC_LOCK = 1107,
    IDC_FULL_SCREEN = 1108,
    IDC_DEFAULT = 1086,
    IDC_ADVANCED = 1098,
    IDC_KEYBOARD_TYPE_LABEL = 1037,
    IDC_KEYBOARD_TYPE = 1010,
};
} // namespace ConnectionInfoIds

// The controls of IDD_CONNECTION_TYPE.
namespace ConnectionTypeIds {
enum : int {
    IDC_CONNECT_TYPE_GROUP = 1039,
    IDC_TCP_IP = 1017,
    IDC_SERIAL = 1018,
    IDC_CONNECTION_TO_LABEL = 1040,
    IDC_PORT = 1010,
    IDC_DEFAULT = 1087,
};
} // namespace ConnectionTypeIds

// The controls of IDD_HOST_SETTINGS.
namespace HostSettingsIds {
enum : int {
    IDC_HOST_LABEL = 1030,
    IDC_HOST = 1012,
    IDC_PORT_LABEL = 1031,
    IDC_PORT = 1014,
    IDC_DEVICE_NAME_LABEL = 1032,
    IDC_TERMINAL_ID_LABEL = 1034,
    IDC_DEVICE_NAME = 1033,
    IDC_MESSAGE_QUEUE_LABEL = 1041,
    IDC_MESSAGE_QUEUE = 1013,
    IDC_LIBRARY_LABEL = 1042,
    IDC_LIBRARY = 1046,
    IDC_FONT_LABEL = 1043,
    IDC_FONT = 1048,
    IDC_FORM_FEED_LABEL = 1044,
    IDC_FORM_FEED = 1010,
    IDC_ECHO = 1009,
    IDC_HOST_PRINT_TRANSFORM = 1045,
    IDC_DEFAULT = 1088,
};
} // namespace HostSettingsIds

// The controls of IDD_HOST_PRINT_TRANSFORM.
namespace HostPrintTransformIds {
enum : int {
    IDC_PRINTER_MODEL_LABEL = 1062,
    IDC_PRINTER_MODEL = 1069,
    IDC_PAPER_SOURCE_1_LABEL = 1063,
    IDC_PAPER_SOURCE_1 = 1068,
    IDC_PAPER_SOURCE_2_LABEL = 1064,
    IDC_PAPER_SOURCE_2 = 1019,
    IDC_ENVELOPE_HOPPER_LABEL = 1065,
    IDC_ENVELOPE_HOPPER = 1010,
    IDC_CUSTOM_OBJECT_LABEL = 1066,
    IDC_CUSTOM_OBJECT = 1013,
    IDC_CUSTOM_LIBRARY_LABEL = 1067,
    IDC_CUSTOM_LIBRARY = 1012,
    IDC_CODEPAGE_899 = 1009,
    IDC_DEFAULT = 1089,
};
} // namespace HostPrintTransformIds

// The controls of IDD_SERIAL_SETTINGS.
namespace SerialSettingsIds {
enum : int {
    IDC_BAUD_RATE_GROUP = 1050,
    IDC_BAUD_RATE = 1057,
    IDC_PARITY_GROUP = 1051,
    IDC_PARITY = 1058,
    IDC_FLOW_CONTROL_GROUP = 1052,
    IDC_FLOW_CONTROL = 1059,
    IDC_DATA_BITS_GROUP = 1053,
    IDC_DATA_BITS = 1056,
    IDC_STOP_BITS_GROUP = 1054,
    IDC_STOP_BITS = 1019,
    IDC_TRANSMIT_LIMIT_GROUP = 1055,
    IDC_TRANSMIT_LIMIT = 1010,
    IDC_LOCAL_ECHO = 1009,
    IDC_DEFAULT = 1091,
};
} // namespace SerialSettingsIds

// The controls of IDD_PRINTER_SETTINGS.
namespace PrinterSettingsIds {
enum : int {
    IDC_PRINTER_PORT_LABEL = 1031,
    IDC_PRINTER_PORT = 1010,
    IDC_PRINTER_TYPE_LABEL = 1060,
    IDC_PRINTER_TYPE = 1011,
    IDC_PRINTER_CODE_PAGE_LABEL = 1061,
    IDC_PRINTER_CODE_PAGE = 1012,
    IDC_TRANSPARENT_CODES = 1072,
    IDC_LEAD_CODE_1_LABEL = 1071,
    IDC_LEAD_CODE_1 = 1013,
    IDC_LEAD_CODE_2_LABEL = 1073,
    IDC_LEAD_CODE_2 = 1078,
    IDC_END_CODE_1_LABEL = 1074,
    IDC_END_CODE_1 = 1076,
    IDC_END_CODE_2_LABEL = 1075,
    IDC_END_CODE_2 = 1077,
    IDC_FORM_FEED_AFTER_COPY = 1009,
    IDC_DEFAULT = 1092,
    IDC_ADVANCED = 1099,
    IDC_PORT_SETTING = 1104,
};
} // namespace PrinterSettingsIds

// The controls of IDD_TRANSLATION_TABLE.
namespace TranslationTableIds {
enum : int {
    IDC_TRANSLATION_GRID = 1094,
    IDC_TRANSLATION_SYMBOL = 1095,
    IDC_TRANSLATION_CODE = 1096,
};
} // namespace TranslationTableIds

// The controls of IDD_KEYBOARD_SETTINGS.
namespace KeyboardSettingsIds {
enum : int {
    IDC_KEYBOARD_TYPE_LABEL = 1037,
    IDC_KEYBOARD_TYPE = 1010,
    IDC_ADVANCED = 1097,
};
} // namespace KeyboardSettingsIds

// The controls of IDD_WIZARD_FRAME.
namespace WizardFrameIds {
enum : int {
    IDC_BACK = 1077,
    IDC_NEXT = 1078,
    IDC_FINISH = 1081,
    IDC_PAGE_AREA = 1093,
};
} // namespace WizardFrameIds

// The controls of IDD_LPD_SETTINGS.
namespace LpdSettingsIds {
enum : int {
    IDC_LPD_HOST_ADDRESS = 1104,
    IDC_LPD_PRINTER_NAME = 1105,
};
} // namespace LpdSettingsIds

// The controls of IDD_COM_PORT.
namespace ComPortIds {
enum : int {
    IDC_BAUD_RATE = 1057,
    IDC_PARITY = 1058,
    IDC_DATA_BITS = 1056,
    IDC_STOP_BITS = 1019,
    IDC_FLOW_CONTROL = 1059,
    IDC_BAUD_RATE_LABEL = 1001,
    IDC_PARITY_LABEL = 1002,
    IDC_DATA_BITS_LABEL = 1003,
    IDC_STOP_BITS_LABEL = 1004,
    IDC_FLOW_CONTROL_LABEL = 1005,
    IDC_SETTINGS_GROUP = 1006,
};
} // namespace ComPortIds
