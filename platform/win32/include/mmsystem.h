// The multimedia subset (WINMM): the audio mixer's devices, lines, controls and control
// values; the wave output device and the blocks of samples it plays.
#pragma once

#include <stddef.h>

#include "win32/types.h"

#define WINMMAPI WINBASEAPI

typedef UINT MMRESULT;
typedef UINT MMVERSION;

WIN32_DECLARE_HANDLE(HWND);
WIN32_DECLARE_HANDLE(HMIXEROBJ);
WIN32_DECLARE_HANDLE(HMIXER);
typedef HMIXER* LPHMIXER;
WIN32_DECLARE_HANDLE(HWAVEOUT);
typedef HWAVEOUT* LPHWAVEOUT;

// Results
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BADFORMAT 32
#define WAVERR_STILLPLAYING 33
#define WAVERR_UNPREPARED 34
#define WAVERR_SYNC 35
#define MIXERR_INVALLINE 1024
#define MIXERR_INVALCONTROL 1025
#define MIXERR_INVALVALUE 1026

#define MAXPNAMELEN 32
#define MIXER_SHORT_NAME_CHARS 16
#define MIXER_LONG_NAME_CHARS 64

// What the mixer object argument is (the top bits of the flags of every mixer call). With
// MIXER_OBJECTF_MIXER, the default, it is a mixer device number, or an open mixer's handle.
#define MIXER_OBJECTF_HANDLE 0x80000000ul
#define MIXER_OBJECTF_MIXER 0x00000000ul
#define MIXER_OBJECTF_HMIXER (MIXER_OBJECTF_HANDLE | MIXER_OBJECTF_MIXER)
#define MIXER_OBJECTF_TYPEMASK 0xF0000000ul

// Lines
typedef struct tagMIXERLINEA {
  DWORD cbStruct;
  DWORD dwDestination;
  DWORD dwSource;
  DWORD dwLineID;
  DWORD fdwLine;
  DWORD_PTR dwUser;
  DWORD dwComponentType;
  DWORD cChannels;
  DWORD cConnections;
  DWORD cControls;
  CHAR szShortName[MIXER_SHORT_NAME_CHARS];
  CHAR szName[MIXER_LONG_NAME_CHARS];
  struct {
    DWORD dwType;
    DWORD dwDeviceID;
    WORD wMid;
    WORD wPid;
    MMVERSION vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
  } Target;
} MIXERLINEA, *PMIXERLINEA, *LPMIXERLINEA;

static_assert(sizeof(MIXERLINEA) == 168, "MIXERLINEA is 168 bytes");
static_assert(offsetof(MIXERLINEA, dwComponentType) == 24, "MIXERLINEA layout");
static_assert(offsetof(MIXERLINEA, szShortName) == 40, "MIXERLINEA layout");
static_assert(offsetof(MIXERLINEA, Target) == 120, "MIXERLINEA layout");

#define MIXERLINE_LINEF_ACTIVE 0x00000001ul
#define MIXERLINE_LINEF_SOURCE 0x80000000ul

#define MIXERLINE_COMPONENTTYPE_DST_UNDEFINED 0ul
#define MIXERLINE_COMPONENTTYPE_DST_DIGITAL 1ul
#define MIXERLINE_COMPONENTTYPE_DST_LINE 2ul
#define MIXERLINE_COMPONENTTYPE_DST_MONITOR 3ul
#define MIXERLINE_COMPONENTTYPE_DST_SPEAKERS 4ul
#define MIXERLINE_COMPONENTTYPE_DST_HEADPHONES 5ul
#define MIXERLINE_COMPONENTTYPE_DST_TELEPHONE 6ul
#define MIXERLINE_COMPONENTTYPE_DST_WAVEIN 7ul
#define MIXERLINE_COMPONENTTYPE_DST_VOICEIN 8ul

#define MIXERLINE_TARGETTYPE_UNDEFINED 0
#define MIXERLINE_TARGETTYPE_WAVEOUT 1
#define MIXERLINE_TARGETTYPE_WAVEIN 2

// mixerGetLineInfoA: which line the record names.
#define MIXER_GETLINEINFOF_DESTINATION 0x00000000ul
#define MIXER_GETLINEINFOF_SOURCE 0x00000001ul
#define MIXER_GETLINEINFOF_LINEID 0x00000002ul
#define MIXER_GETLINEINFOF_COMPONENTTYPE 0x00000003ul
#define MIXER_GETLINEINFOF_TARGETTYPE 0x00000004ul
#define MIXER_GETLINEINFOF_QUERYMASK 0x0000000Ful

// Controls
typedef struct tagMIXERCONTROLA {
  DWORD cbStruct;
  DWORD dwControlID;
  DWORD dwControlType;
  DWORD fdwControl;
  DWORD cMultipleItems;
  CHAR szShortName[MIXER_SHORT_NAME_CHARS];
  CHAR szName[MIXER_LONG_NAME_CHARS];
  union {
    struct {
      LONG lMinimum;
      LONG lMaximum;
    };
    struct {
      DWORD dwMinimum;
      DWORD dwMaximum;
    };
    DWORD dwReserved[6];
  } Bounds;
  union {
    DWORD cSteps;
    DWORD cbCustomData;
    DWORD dwReserved[6];
  } Metrics;
} MIXERCONTROLA, *PMIXERCONTROLA, *LPMIXERCONTROLA;

static_assert(sizeof(MIXERCONTROLA) == 148, "MIXERCONTROLA is 148 bytes");
static_assert(offsetof(MIXERCONTROLA, Bounds) == 100, "MIXERCONTROLA layout");
static_assert(offsetof(MIXERCONTROLA, Metrics) == 124, "MIXERCONTROLA layout");

#define MIXERCONTROL_CONTROLF_UNIFORM 0x00000001ul
#define MIXERCONTROL_CONTROLF_MULTIPLE 0x00000002ul
#define MIXERCONTROL_CONTROLF_DISABLED 0x80000000ul

#define MIXERCONTROL_CONTROLTYPE_MUTE 0x20010002ul
#define MIXERCONTROL_CONTROLTYPE_VOLUME 0x50030001ul

typedef struct tagMIXERLINECONTROLSA {
  DWORD cbStruct;
  DWORD dwLineID;
  union {
    DWORD dwControlID;
    DWORD dwControlType;
  };
  DWORD cControls;
  DWORD cbmxctrl;
  LPMIXERCONTROLA pamxctrl;
} MIXERLINECONTROLSA, *PMIXERLINECONTROLSA, *LPMIXERLINECONTROLSA;

static_assert(sizeof(MIXERLINECONTROLSA) == 24, "MIXERLINECONTROLSA is 24 bytes");

// mixerGetLineControlsA: every control of the line, or one by its ID or its type.
#define MIXER_GETLINECONTROLSF_ALL 0x00000000ul
#define MIXER_GETLINECONTROLSF_ONEBYID 0x00000001ul
#define MIXER_GETLINECONTROLSF_ONEBYTYPE 0x00000002ul
#define MIXER_GETLINECONTROLSF_QUERYMASK 0x0000000Ful

// Control values
typedef struct tMIXERCONTROLDETAILS {
  DWORD cbStruct;
  DWORD dwControlID;
  DWORD cChannels;
  union {
    HWND hwndOwner;
    DWORD cMultipleItems;
  };
  DWORD cbDetails;
  LPVOID paDetails;
} MIXERCONTROLDETAILS, *PMIXERCONTROLDETAILS, *LPMIXERCONTROLDETAILS;

typedef struct tMIXERCONTROLDETAILS_UNSIGNED {
  DWORD dwValue;
} MIXERCONTROLDETAILS_UNSIGNED, *PMIXERCONTROLDETAILS_UNSIGNED, *LPMIXERCONTROLDETAILS_UNSIGNED;

typedef struct tMIXERCONTROLDETAILS_BOOLEAN {
  LONG fValue;
} MIXERCONTROLDETAILS_BOOLEAN, *PMIXERCONTROLDETAILS_BOOLEAN, *LPMIXERCONTROLDETAILS_BOOLEAN;

static_assert(sizeof(MIXERCONTROLDETAILS) == 24, "MIXERCONTROLDETAILS is 24 bytes");

#define MIXER_GETCONTROLDETAILSF_VALUE 0x00000000ul
#define MIXER_GETCONTROLDETAILSF_LISTTEXT 0x00000001ul
#define MIXER_GETCONTROLDETAILSF_QUERYMASK 0x0000000Ful
#define MIXER_SETCONTROLDETAILSF_VALUE 0x00000000ul
#define MIXER_SETCONTROLDETAILSF_CUSTOM 0x00000001ul
#define MIXER_SETCONTROLDETAILSF_QUERYMASK 0x0000000Ful

// Wave output: the device (WAVE_MAPPER or number 0) opened for a format, blocks of samples
// prepared, written to its queue and played in turn, each marked done once played.
#define WAVE_MAPPER ((UINT)-1)
#define WAVE_FORMAT_QUERY 0x0001
#define WAVE_FORMAT_PCM 1
#define WAVE_FORMAT_IEEE_FLOAT 3
#define CALLBACK_TYPEMASK 0x00070000ul
#define CALLBACK_NULL 0x00000000ul

#pragma pack(push, 1)
typedef struct tWAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
} WAVEFORMATEX, *LPWAVEFORMATEX;
#pragma pack(pop)
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

typedef struct wavehdr_tag {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  struct wavehdr_tag* lpNext;
  DWORD_PTR reserved;
} WAVEHDR, *LPWAVEHDR;

#define WHDR_DONE 0x00000001ul
#define WHDR_PREPARED 0x00000002ul
#define WHDR_BEGINLOOP 0x00000004ul
#define WHDR_ENDLOOP 0x00000008ul
#define WHDR_INQUEUE 0x00000010ul

// A position: in milliseconds, samples or bytes (the kinds the device answers in).
#define TIME_MS 0x0001
#define TIME_SAMPLES 0x0002
#define TIME_BYTES 0x0004
typedef struct mmtime_tag {
  UINT wType;
  union {
    DWORD ms;
    DWORD sample;
    DWORD cb;
    DWORD ticks;
    struct {
      BYTE hour;
      BYTE min;
      BYTE sec;
      BYTE frame;
      BYTE fps;
      BYTE dummy;
      BYTE pad[2];
    } smpte;
    struct {
      DWORD songptrpos;
    } midi;
  } u;
} MMTIME, *LPMMTIME;

extern "C" {

WINMMAPI UINT WINAPI mixerGetNumDevs(void);
WINMMAPI MMRESULT WINAPI mixerOpen(LPHMIXER phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                                   DWORD fdwOpen);
WINMMAPI MMRESULT WINAPI mixerClose(HMIXER hmx);
WINMMAPI MMRESULT WINAPI mixerGetLineInfoA(HMIXEROBJ hmxobj, LPMIXERLINEA pmxl, DWORD fdwInfo);
WINMMAPI MMRESULT WINAPI mixerGetLineControlsA(HMIXEROBJ hmxobj, LPMIXERLINECONTROLSA pmxlc, DWORD fdwControls);
WINMMAPI MMRESULT WINAPI mixerGetControlDetailsA(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS pmxcd, DWORD fdwDetails);
WINMMAPI MMRESULT WINAPI mixerSetControlDetails(HMIXEROBJ hmxobj, LPMIXERCONTROLDETAILS pmxcd, DWORD fdwDetails);

WINMMAPI UINT WINAPI waveOutGetNumDevs(void);
WINMMAPI MMRESULT WINAPI waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, LPCWAVEFORMATEX pwfx, DWORD_PTR dwCallback,
                                     DWORD_PTR dwInstance, DWORD fdwOpen);
WINMMAPI MMRESULT WINAPI waveOutClose(HWAVEOUT hwo);
WINMMAPI MMRESULT WINAPI waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
WINMMAPI MMRESULT WINAPI waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
WINMMAPI MMRESULT WINAPI waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
WINMMAPI MMRESULT WINAPI waveOutPause(HWAVEOUT hwo);
WINMMAPI MMRESULT WINAPI waveOutRestart(HWAVEOUT hwo);
WINMMAPI MMRESULT WINAPI waveOutReset(HWAVEOUT hwo);
WINMMAPI MMRESULT WINAPI waveOutGetPosition(HWAVEOUT hwo, LPMMTIME pmmt, UINT cbmmt);
WINMMAPI MMRESULT WINAPI waveOutGetVolume(HWAVEOUT hwo, LPDWORD pdwVolume);
WINMMAPI MMRESULT WINAPI waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume);

}  // extern "C"
