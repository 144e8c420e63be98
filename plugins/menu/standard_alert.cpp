/*
 * Shows an alert object as a system message box and releases the strings the object holds. Run
 * joins two strings into one text, turns four properties into style bits through small lookup
 * tables, and writes the outcome back into the object. Close goes through a list of the string
 * fields, so a string field added to the struct must be added there too.
 */
#include "standard_alert.h"

#include <windows.h>

#include <rb/global_buffer.h>

#include <cstring>

namespace {

// A value of a property and the style bits it stands for; a value not listed adds none.
struct StyleOfValue {
  int32_t value;
  UINT style;
};

const StyleOfValue kIcons[] = {{0, MB_ICONHAND}, {1, MB_ICONEXCLAMATION}, {2, MB_ICONASTERISK}};
const StyleOfValue kButtons[] = {
    {1, MB_OKCANCEL}, {2, MB_RETRYCANCEL}, {3, MB_YESNO}, {4, MB_YESNOCANCEL}, {5, MB_ABORTRETRYIGNORE},
};
const StyleOfValue kDefaultButtons[] = {{2, MB_DEFBUTTON2}, {3, MB_DEFBUTTON3}, {4, MB_DEFBUTTON4}};

// Falling back to 0 gives MB_OK for an unlisted button set and the first button as default.
template <size_t N>
UINT StyleFor(const StyleOfValue (&table)[N], int32_t value) {
  for (const StyleOfValue& row : table) {
    if (row.value == value) return row.style;
  }
  return 0;
}

UINT MessageBoxStyle(const StandardAlertFields& alert) {
  return StyleFor(kIcons, alert.type) | StyleFor(kButtons, alert.windowsButtons) |
         StyleFor(kDefaultButtons, alert.whichIsDefaultButton) | (alert.helpButton != 0 ? MB_HELP : 0);
}

REALstring StandardAlertFields::* const kStrings[] = {
    &StandardAlertFields::error,
    &StandardAlertFields::explanation,
    &StandardAlertFields::defaultButtonCaption,
    &StandardAlertFields::cancelButtonCaption,
    &StandardAlertFields::otherButtonCaption,
    &StandardAlertFields::windowsTitle,
};

}  // namespace

// The text is the error, a line break, then the explanation.
void StandardAlertRun(REALobject object) {
  StandardAlertFields* alert = StandardAlertData(object);
  // Both results are reset first, so a failed allocation leaves 0 and -1, not those of an earlier
  // Run.
  alert->resultButton = 0;
  alert->resultError = -1;
  const uint32_t errorLength = StringLength(alert->error);
  const uint32_t explanationLength = StringLength(alert->explanation);
  GlobalBuffer text(static_cast<size_t>(errorLength) + explanationLength + 5);
  if (!text) return;
  char* end = text.chars();
  std::memcpy(end, StringChars(alert->error), errorLength);
  end += errorLength;
  *end++ = '\r';
  *end++ = '\n';
  std::memcpy(end, StringChars(alert->explanation), explanationLength);
  const char* caption = alert->windowsTitle != nullptr ? StringChars(alert->windowsTitle) : nullptr;
  alert->resultButton = MessageBoxA(nullptr, text.chars(), caption, MessageBoxStyle(*alert));
  // This is set even if MessageBoxA fails, which shows only as a ResultButton of 0.
  alert->resultError = 0;
}

void StandardAlertClose(REALobject object) {
  StandardAlertFields* alert = StandardAlertData(object);
  for (REALstring StandardAlertFields::* field : kStrings) {
    if (alert->*field == nullptr) continue;
    REALUnlockString(alert->*field);
    // Clearing the field keeps a second Close from unlocking the string again.
    alert->*field = nullptr;
  }
}
