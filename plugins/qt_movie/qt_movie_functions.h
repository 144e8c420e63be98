// KZVQTMoviePlugin: the methods it adds to the host's movie, each working on the QuickTime
// movie inside the host object ("getMovieMovie") and answering its failure value when
// there is none. Every function is a registered function of the plug-in (registration.cpp
// lists them as the interface does). The declarations need only the host's types, so that
// the registration tables see none of QuickTime's.
#pragma once

#include <rb/plugin.h>

// Times and the time scale.
int32_t LoadState(REALmovie movie);
int32_t TimeScaleOf(REALmovie movie);
double DurationSeconds(REALmovie movie);
double DurationFrames(REALmovie movie);
int32_t CurrentTime(REALmovie movie);
void SetCurrentTime(REALmovie movie, int32_t time);
int32_t PosterTime(REALmovie movie);
void SetPosterTime(REALmovie movie, int32_t time);
RBBoolean NextInterestingVideoTime(REALmovie movie, int32_t* time, int32_t* duration);
RBBoolean NextInterestingVideoTimeAtRate(REALmovie movie, int32_t* time, int32_t* duration, double rate);
int32_t LoadIntoRamFrames(REALmovie movie, double start, double duration, int32_t flags);
int32_t LoadIntoRamSeconds(REALmovie movie, double start, double duration, int32_t flags);

// The active segment.
void SetActiveSegmentFrames(REALmovie movie, int32_t start, int32_t duration);
void GetActiveSegmentFrames(REALmovie movie, int32_t* start, int32_t* duration);
void SetActiveSegmentSeconds(REALmovie movie, double start, double duration);
void GetActiveSegmentSeconds(REALmovie movie, double* start, double* duration);

// Rates, volumes and play hints.
int32_t Rate(REALmovie movie);
void SetRate(REALmovie movie, int32_t rate);
int32_t PreferredRate(REALmovie movie);
void SetPreferredRate(REALmovie movie, int32_t rate);
int32_t Volume(REALmovie movie);
void SetVolume(REALmovie movie, int32_t volume);
int32_t PreferredVolume(REALmovie movie);
void SetPreferredVolume(REALmovie movie, int32_t volume);
void SetHighQuality(REALmovie movie, RBBoolean on);
void SetSingleField(REALmovie movie, RBBoolean on);
void SetDeinterlaceFields(REALmovie movie, RBBoolean on);
void SetAllowBlacklining(REALmovie movie, RBBoolean on);
void SetAllowInterlace(REALmovie movie, RBBoolean on);
void SetPlayingEveryFrame(REALmovie movie, RBBoolean on);

// Playing.
RBBoolean Active(REALmovie movie);
void SetActive(REALmovie movie, RBBoolean active);
void Play(REALmovie movie);
void Stop(REALmovie movie);
void GoToBeginning(REALmovie movie);
void GoToEnd(REALmovie movie);
RBBoolean IsDone(REALmovie movie);

// The selection, its edits and the changed mark.
double SelectionStartSeconds(REALmovie movie);
void SetSelectionStartSeconds(REALmovie movie, double start);
double SelectionLengthSeconds(REALmovie movie);
void SetSelectionLengthSeconds(REALmovie movie, double length);
int32_t SelectionStartFrames(REALmovie movie);
void SetSelectionStartFrames(REALmovie movie, int32_t start);
int32_t SelectionLengthFrames(REALmovie movie);
void SetSelectionLengthFrames(REALmovie movie, int32_t length);
int32_t DeleteSelection(REALmovie movie);
int32_t AddSelectionOf(REALmovie movie, REALmovie source);
RBBoolean HasChanged(REALmovie movie);
void ClearChanged(REALmovie movie);

// Tracks and the chapter track.
int32_t TrackCount(REALmovie movie);
REALobject TrackAtIndex(REALmovie movie, int32_t index);
REALobject TrackWithID(REALmovie movie, int32_t id);
REALobject MovieChapterTrack(REALmovie movie);
RBBoolean MovieHasChapterTrack(REALmovie movie);

// Drawing and the movie box.
int32_t Update(REALmovie movie);
int32_t DrawIntoWorld(REALmovie movie, int32_t world);
int32_t DrawIntoWorldRect(REALmovie movie, int32_t world, int32_t left, int32_t top, int32_t width, int32_t height);
int32_t ShowInWorld(REALmovie movie, int32_t world);
int32_t ShowInWorldRect(REALmovie movie, int32_t world, int32_t left, int32_t top, int32_t width, int32_t height);
int32_t BoxWidth(REALmovie movie);
void SetBoxWidth(REALmovie movie, int32_t width);
int32_t BoxHeight(REALmovie movie);
void SetBoxHeight(REALmovie movie, int32_t height);

// Pictures.
REALpicture PosterPicture(REALmovie movie);
REALpicture PictureAtSeconds(REALmovie movie, double position);
REALpicture PictureAtFrames(REALmovie movie, double position);

// Saving and flattening.
int32_t Save(REALmovie movie, REALfolderItem file, RBBoolean flatten, RBBoolean activeTracksOnly);
int32_t Flatten(REALmovie movie, REALfolderItem file, REALstring creatorCode, RBBoolean replace,
                REALstring resourceName);
