// The audio mixer over the simulated mixer device (winmm/mixer_device.h). Values written
// outside a control's bounds are set to the nearest bound.
#include <algorithm>
#include <cstring>
#include <optional>

#include "common/errors.h"
#include "common/fault_points.h"
#include "common/system_library.h"
#include "winmm/mixer_device.h"

namespace {

using win32::winmm::ControlSpec;
using win32::winmm::kControls;
using win32::winmm::kLines;
using win32::winmm::LineSpec;
using win32::Failable;
using win32::winmm::MixerDevice;
using win32::winmm::mixerDevice;

// The device count of the machine: one mixer, or none.
UINT deviceCount(const MixerDevice& device) { return device.present ? 1 : 0; }

// The handle is only looked up as a number in the set that mixerOpen fills and mixerClose empties,
// never followed as a pointer, so a closed or made-up value is simply not found.
bool isOpenMixer(const MixerDevice& device, const void* handle) {
  return device.openMixers.count(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

// Checks the mixer a call names: with MIXER_OBJECTF_MIXER a device number or an open
// mixer's handle, with MIXER_OBJECTF_HMIXER an open mixer's handle.
MMRESULT checkMixerObject(const MixerDevice& device, HMIXEROBJ object, DWORD flags) {
  switch (flags & MIXER_OBJECTF_TYPEMASK) {
    case MIXER_OBJECTF_MIXER:
      // A device number arrives in the pointer itself. With the mixer present only 0 is below the
      // count; with it absent no number passes, but a handle opened earlier still does. Handles
      // start far above 0, so the two cannot be confused.
      if (reinterpret_cast<std::uintptr_t>(object) < deviceCount(device) || isOpenMixer(device, object)) {
        return MMSYSERR_NOERROR;
      }
      return MMSYSERR_BADDEVICEID;
    case MIXER_OBJECTF_HMIXER:
      return isOpenMixer(device, object) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
    default:
      return MMSYSERR_INVALFLAG;
  }
}

// N is deduced from the target array, so each field brings its own limit. strncpy leaves no
// terminator when the name fills the field, hence the last byte is set by hand: a 16-byte field
// keeps at most 15 characters.
template <std::size_t N>
void copyName(CHAR (&target)[N], const char* name) {
  std::strncpy(target, name, N - 1);
  target[N - 1] = '\0';
}

// The first match in table order wins. The returned pointer points into kLines itself, which
// describeLine needs to work out the line's index.
const LineSpec* lineWhere(bool (*matches)(const LineSpec&, const MIXERLINEA&), const MIXERLINEA& asked) {
  for (const LineSpec& line : kLines) {
    if (matches(line, asked)) return &line;
  }
  return nullptr;
}

// The line a mixerGetLineInfoA query names.
std::optional<const LineSpec*> lineForQuery(DWORD query, const MIXERLINEA& asked) {
  // Two kinds of absence are kept apart: an empty optional means the query flag is unknown, and
  // mixerGetLineInfoA answers MMSYSERR_INVALFLAG; an optional holding null means a valid query
  // that matches no line, answered with MIXERR_INVALLINE.
  switch (query) {
    case MIXER_GETLINEINFOF_DESTINATION:
      return asked.dwDestination < kLines.size() ? &kLines[asked.dwDestination] : nullptr;
    case MIXER_GETLINEINFOF_SOURCE:
      return nullptr;  // no line has sources
    case MIXER_GETLINEINFOF_LINEID:
      return lineWhere([](const LineSpec& line, const MIXERLINEA& a) { return line.id == a.dwLineID; }, asked);
    case MIXER_GETLINEINFOF_COMPONENTTYPE:
      return lineWhere(
          [](const LineSpec& line, const MIXERLINEA& a) { return line.componentType == a.dwComponentType; }, asked);
    // Only the target's type is compared; the other fields the caller put into Target play no part
    // in the match.
    case MIXER_GETLINEINFOF_TARGETTYPE:
      return lineWhere([](const LineSpec& line, const MIXERLINEA& a) { return line.targetType == a.Target.dwType; },
                       asked);
    default:
      return std::nullopt;
  }
}

// Controls refer to their line by its index in kLines, not by its ID. The speakers line, index 0,
// has volume and mute and so counts 2; the recording line counts 1.
DWORD controlsOf(std::size_t lineIndex) {
  return static_cast<DWORD>(std::count_if(kControls.begin(), kControls.end(),
                                          [&](const ControlSpec& control) { return control.line == lineIndex; }));
}

// `line` must be an element of kLines, not a copy, because its index comes from pointer
// subtraction. The caller's cbStruct is left as it was given.
void describeLine(const LineSpec& line, MIXERLINEA& record) {
  const std::size_t index = static_cast<std::size_t>(&line - kLines.data());
  record.dwDestination = static_cast<DWORD>(index);
  record.dwSource = 0;
  record.dwLineID = line.id;
  record.fdwLine = MIXERLINE_LINEF_ACTIVE;
  record.dwUser = 0;
  record.dwComponentType = line.componentType;
  record.cChannels = line.channels;
  // No connections, in step with lineForQuery, which finds no source for any line.
  record.cConnections = 0;
  record.cControls = controlsOf(index);
  copyName(record.szShortName, line.shortName);
  copyName(record.szName, line.name);
  record.Target.dwType = line.targetType;
  record.Target.dwDeviceID = 0;
  record.Target.wMid = 1;
  record.Target.wPid = 104;
  record.Target.vDriverVersion = 0x0100;
  copyName(record.Target.szPname, "Simulated Mixer");
}

// Clearing the whole record first leaves no stale caller bytes in the reserved and union parts,
// which also wipes cbStruct, so it is set again. The caller must have room for a full
// MIXERCONTROLA.
void describeControl(const ControlSpec& control, MIXERCONTROLA& record) {
  std::memset(&record, 0, sizeof record);
  record.cbStruct = sizeof record;
  record.dwControlID = control.id;
  record.dwControlType = control.type;
  record.fdwControl = control.flags;
  record.cMultipleItems = 0;
  copyName(record.szShortName, control.shortName);
  copyName(record.szName, control.name);
  // These are the same limits mixerSetControlDetails clamps to, so a caller is told the range that
  // is really kept.
  record.Bounds.dwMinimum = control.minimum;
  record.Bounds.dwMaximum = control.maximum;
  record.Metrics.cSteps = control.steps;
}

const ControlSpec* controlWithId(DWORD id) {
  for (const ControlSpec& control : kControls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// The result points into kLines, so describeControls can subtract the table's start from it to get
// the index that controls refer to.
const LineSpec* lineWithId(DWORD id) {
  for (const LineSpec& line : kLines) {
    if (line.id == id) return &line;
  }
  return nullptr;
}

// Records are spaced by the caller's cbmxctrl, not by our own sizeof, so a caller with larger
// records still finds each one: with a cbmxctrl of 160, record 1 starts 160 bytes in.
MIXERCONTROLA* controlRecord(const MIXERLINECONTROLSA& asked, DWORD i) {
  return reinterpret_cast<MIXERCONTROLA*>(reinterpret_cast<char*>(asked.pamxctrl) + i * asked.cbmxctrl);
}

// Expects `asked` as mixerGetLineControlsA has checked it: an array that is not null, records
// large enough for a MIXERCONTROLA, and a count of at least one.
MMRESULT describeControls(MIXERLINECONTROLSA& asked, DWORD query) {
  switch (query) {
    case MIXER_GETLINECONTROLSF_ALL: {
      const LineSpec* line = lineWithId(asked.dwLineID);
      if (line == nullptr) return MIXERR_INVALLINE;
      const std::size_t index = static_cast<std::size_t>(line - kLines.data());
      // The count must match exactly. This is also what bounds the loop below, which writes one
      // record per control of the line and never looks at cControls again.
      if (asked.cControls != controlsOf(index)) return MMSYSERR_INVALPARAM;
      DWORD filled = 0;
      for (const ControlSpec& control : kControls) {
        // `filled` moves on only for controls of this line, so the records are packed in table
        // order: for the speakers, volume goes into record 0 and mute into record 1.
        if (control.line == index) describeControl(control, *controlRecord(asked, filled++));
      }
      return MMSYSERR_NOERROR;
    }
    // The line ID is an output here: whatever the caller passed is ignored and replaced by the ID
    // of the control's line. Control 3 sits on line index 1 and so reports 0xFFFF0001.
    case MIXER_GETLINECONTROLSF_ONEBYID: {
      const ControlSpec* control = controlWithId(asked.dwControlID);
      if (control == nullptr) return MIXERR_INVALCONTROL;
      describeControl(*control, *controlRecord(asked, 0));
      asked.dwLineID = kLines[control->line].id;
      return MMSYSERR_NOERROR;
    }
    case MIXER_GETLINECONTROLSF_ONEBYTYPE: {
      const LineSpec* line = lineWithId(asked.dwLineID);
      if (line == nullptr) return MIXERR_INVALLINE;
      const std::size_t index = static_cast<std::size_t>(line - kLines.data());
      // Both line and type must match, so asking the recording line for a mute control gives
      // MIXERR_INVALCONTROL although the speakers have one.
      for (const ControlSpec& control : kControls) {
        if (control.line == index && control.type == asked.dwControlType) {
          describeControl(control, *controlRecord(asked, 0));
          return MMSYSERR_NOERROR;
        }
      }
      return MIXERR_INVALCONTROL;
    }
    default:
      return MMSYSERR_INVALFLAG;
  }
}

// The control a details record names and whether its channel count and value buffer
// fit: one channel (all channels as one) or as many as the control's line has.
MMRESULT checkDetails(const MIXERCONTROLDETAILS* details, const ControlSpec*& control) {
  // The size is checked before any other field is read. `control` is meant for use only when the
  // result is MMSYSERR_NOERROR, since a later check can fail after it has been set.
  if (details == nullptr || details->cbStruct < sizeof(MIXERCONTROLDETAILS)) return MMSYSERR_INVALPARAM;
  control = controlWithId(details->dwControlID);
  if (control == nullptr) return MIXERR_INVALCONTROL;
  const DWORD channels = details->cChannels;
  // For the speakers, 1 or 2 channels pass and 3 is refused; for the recording line, with its
  // single channel, only 1 passes.
  if (channels != 1 && channels != kLines[control->line].channels) return MMSYSERR_INVALPARAM;
  if (details->cMultipleItems != 0) return MMSYSERR_INVALPARAM;
  // cbDetails is the size of one channel's entry, not of the whole buffer; detailValue uses it as
  // the step from channel to channel.
  if (details->paDetails == nullptr || details->cbDetails < sizeof(MIXERCONTROLDETAILS_UNSIGNED)) {
    return MMSYSERR_INVALPARAM;
  }
  return MMSYSERR_NOERROR;
}

// `channel` must be below the cChannels that checkDetails accepted. With a cbDetails of 4, channel
// 1 is read or written 4 bytes into the buffer.
DWORD* detailValue(const MIXERCONTROLDETAILS& details, DWORD channel) {
  return reinterpret_cast<DWORD*>(static_cast<char*>(details.paDetails) + channel * details.cbDetails);
}

// The work of a mixer call that names a mixer: the device locked, the call counted for
// armed failures, the mixer checked.
template <typename Body>
MMRESULT mixerCall(Failable call, HMIXEROBJ object, DWORD flags, Body&& body) {
  return win32::guarded(static_cast<MMRESULT>(MMSYSERR_NOMEM), [&]() -> MMRESULT {
    const auto device = mixerDevice.lock();
    if (const auto failure = win32::failureOf(call)) return static_cast<MMRESULT>(failure->error);
    const MMRESULT named = checkMixerObject(*device, object, flags);
    if (named != MMSYSERR_NOERROR) return named;
    return body(*device);
  });
}

// A call on a control's values: its value flag checked, then the control and its values
// as `body` reads or writes them (the values it keeps, one per channel or one for all).
// Reading and writing name their value form alike.
static_assert(MIXER_GETCONTROLDETAILSF_VALUE == MIXER_SETCONTROLDETAILSF_VALUE &&
              MIXER_GETCONTROLDETAILSF_QUERYMASK == MIXER_SETCONTROLDETAILSF_QUERYMASK);
template <typename Body>
MMRESULT valueCall(Failable call, HMIXEROBJ object, LPMIXERCONTROLDETAILS details, DWORD flags, Body&& body) {
  return mixerCall(call, object, flags, [&](MixerDevice& device) -> MMRESULT {
    if ((flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) != MIXER_GETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
    const ControlSpec* control = nullptr;
    const MMRESULT checked = checkDetails(details, control);
    if (checked != MMSYSERR_NOERROR) return checked;
    body(*control, device.values[control->id], win32::winmm::valueCount(*control));
    return MMSYSERR_NOERROR;
  });
}

}  // namespace

extern "C" {

UINT WINAPI mixerGetNumDevs(void) {
  return win32::guarded(UINT(0), [] {
    const auto device = mixerDevice.lock();
    return deviceCount(*device);
  });
}

MMRESULT WINAPI mixerOpen(LPHMIXER phmx, UINT uMxId, DWORD_PTR, DWORD_PTR, DWORD fdwOpen) {
  return win32::guarded(static_cast<MMRESULT>(MMSYSERR_NOMEM), [&]() -> MMRESULT {
    if (phmx == nullptr) return MMSYSERR_INVALPARAM;
    *phmx = nullptr;
    const auto device = mixerDevice.lock();
    if (const auto failure = win32::failureOf(Failable::mixerOpen)) return static_cast<MMRESULT>(failure->error);
    if ((fdwOpen & MIXER_OBJECTF_TYPEMASK) != MIXER_OBJECTF_MIXER) return MMSYSERR_INVALFLAG;
    if (uMxId >= deviceCount(*device)) return MMSYSERR_BADDEVICEID;
    std::uintptr_t handle = device->nextHandle;
    while (device->openMixers.count(handle) != 0) handle += 4;
    device->openMixers.insert(handle);
    device->nextHandle = handle + 4;
    *phmx = reinterpret_cast<HMIXER>(handle);
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI mixerClose(HMIXER hmx) {
  return win32::guarded(static_cast<MMRESULT>(MMSYSERR_NOMEM), [&]() -> MMRESULT {
    const auto device = mixerDevice.lock();
    return device->openMixers.erase(reinterpret_cast<std::uintptr_t>(hmx)) != 0 ? MMSYSERR_NOERROR
                                                                                : MMSYSERR_INVALHANDLE;
  });
}

MMRESULT WINAPI mixerGetLineInfoA(HMIXEROBJ hmxobj, LPMIXERLINEA pmxl, DWORD fdwInfo) {
  return mixerCall(Failable::mixerGetLineInfoA, hmxobj, fdwInfo, [&](MixerDevice&) -> MMRESULT {
    if (pmxl == nullptr || pmxl->cbStruct < sizeof(MIXERLINEA)) return MMSYSERR_INVALPARAM;
    const std::optional<const LineSpec*> line = lineForQuery(fdwInfo & MIXER_GETLINEINFOF_QUERYMASK, *pmxl);
    if (!line) return MMSYSERR_INVALFLAG;
    if (*line == nullptr) return MIXERR_INVALLINE;
    describeLine(**line, *pmxl);
    return MMSYSERR_NOERROR;
  });
}

MMRESULT WINAPI mixerGetLineControlsA(HMIXEROBJ hmxobj, LPMIXERLINECONTROLSA pmxlc, DWORD fdwControls) {
  return mixerCall(Failable::mixerGetLineControlsA, hmxobj, fdwControls, [&](MixerDevice&) -> MMRESULT {
    if (pmxlc == nullptr || pmxlc->cbStruct < sizeof(MIXERLINECONTROLSA)) return MMSYSERR_INVALPARAM;
    if (pmxlc->pamxctrl == nullptr || pmxlc->cbmxctrl < sizeof(MIXERCONTROLA) || pmxlc->cControls == 0) {
      return MMSYSERR_INVALPARAM;
    }
    return describeControls(*pmxlc, fdwControls & MIXER_GETLINECONTROLSF_QUERYMASK);
  });
}

MMRESULT WINAPI mixerGetControlDetailsA(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS pmxcd, DWORD fdwDetails) {
  return valueCall(Failable::mixerGetControlDetailsA, hmxobj, pmxcd, fdwDetails,
                   [&](const ControlSpec&, std::array<DWORD, 2>& values, DWORD kept) {
                     if (pmxcd->cChannels == 1) {
                       // All channels read as one: the loudest.
                       *detailValue(*pmxcd, 0) = *std::max_element(values.begin(), values.begin() + kept);
                       return;
                     }
                     for (DWORD channel = 0; channel < pmxcd->cChannels; ++channel) {
                       *detailValue(*pmxcd, channel) = values[kept == 1 ? 0 : channel];
                     }
                   });
}

MMRESULT WINAPI mixerSetControlDetails(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS pmxcd, DWORD fdwDetails) {
  return valueCall(Failable::mixerSetControlDetails, hmxobj, pmxcd, fdwDetails,
                   [&](const ControlSpec& control, std::array<DWORD, 2>& values, DWORD kept) {
                     for (DWORD channel = 0; channel < kept; ++channel) {
                       const DWORD given = *detailValue(*pmxcd, pmxcd->cChannels == 1 ? 0 : channel);
                       values[channel] = std::clamp(given, control.minimum, control.maximum);
                     }
                   });
}

}  // extern "C"

namespace {

const win32::SystemLibrary winmmMixer("WINMM", {
    WIN32_EXPORT(mixerGetNumDevs),
    WIN32_EXPORT(mixerOpen),
    WIN32_EXPORT(mixerClose),
    WIN32_EXPORT(mixerGetLineInfoA),
    WIN32_EXPORT(mixerGetLineControlsA),
    WIN32_EXPORT(mixerGetControlDetailsA),
    WIN32_EXPORT(mixerSetControlDetails),
});

}  // namespace
