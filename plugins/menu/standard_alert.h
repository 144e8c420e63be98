// StandardAlertKZV: an alert the program describes in properties the host reads and
// writes directly, shown by Run as the system message box.
#pragma once

#include <rb/plugin.h>

#include <cstddef>

// The order and types here are a contract with the host, which reaches the fields by the offsets
// in gStandardAlertProperties. The four-byte members after the Booleans are aligned, so each flag
// fills a four-byte slot.
struct StandardAlertFields {
  REALstring error;                           // 0
  RBBoolean moveable;                         // 4
  int32_t type;                               // 8
  REALstring explanation;                     // 12
  RBBoolean helpButton;                       // 16
  REALstring defaultButtonCaption;            // 20
  RBBoolean useDefaultDefaultButtonCaption;   // 24
  REALstring cancelButtonCaption;             // 28
  RBBoolean useDefaultCancelButtonCaption;    // 32
  REALstring otherButtonCaption;              // 36
  RBBoolean useDefaultOtherButtonCaption;     // 40
  int32_t whichIsDefaultButton;               // 44
  int32_t whichIsCancelButton;                // 48
  int32_t position;                           // 52
  // Holds the button number MessageBoxA returns, such as 2 for Cancel, or 0 when no box was shown.
  int32_t resultButton;                       // 56
  // Run leaves -1 when it gets no buffer for the text, otherwise 0.
  int32_t resultError;                        // 60
  int32_t windowsButtons;                     // 64
  REALstring windowsTitle;                    // 68
};
// The sum 68 + 4 holds only where a REALstring is four bytes wide, so a 64-bit build stops here.
static_assert(sizeof(StandardAlertFields) == 72, "StandardAlertKZV instance data");
static_assert(offsetof(StandardAlertFields, moveable) == 4, "read by the host");
static_assert(offsetof(StandardAlertFields, helpButton) == 16, "read by the host");
static_assert(offsetof(StandardAlertFields, useDefaultOtherButtonCaption) == 40, "read by the host");
static_assert(offsetof(StandardAlertFields, whichIsDefaultButton) == 44, "read by the host");
static_assert(offsetof(StandardAlertFields, resultButton) == 56, "read by the host");
static_assert(offsetof(StandardAlertFields, windowsTitle) == 68, "read by the host");

extern REALclassDefinition gStandardAlertClass;

inline StandardAlertFields* StandardAlertData(REALobject object) {
  return ClassData<StandardAlertFields>(object, gStandardAlertClass);
}

// Registered functions.
void StandardAlertRun(REALobject alert);
// Must stay harmless on an object already closed, because it also runs when the object is
// destroyed.
void StandardAlertClose(REALobject alert);
