// The registered functions of QTTrackKZV and QTChapterTrackKZV (registration.cpp lists
// them as the interface does). Their declarations need only the host's types.
#pragma once

#include <rb/plugin.h>

void TrackDestructor(REALobject track);

// Chapter tracks.
RBBoolean HasChapterTrack(REALobject track);
RBBoolean IsChapterTrack(REALobject track);
REALobject ChapterTrack(REALobject track);
REALstring ChapterText(REALobject chapterTrack, int32_t time);

// Times, settings and cloning.
RBBoolean TrackNextInterestingTime(REALobject track, int32_t* time, int32_t* duration);
RBBoolean TrackNextInterestingTimeAtRate(REALobject track, int32_t* time, int32_t* duration, double rate);
int32_t TrackDuration(REALobject track);
int32_t TrackTimeOffset(REALobject track);
void SetTrackTimeOffset(REALobject track, int32_t offset);
int32_t TrackLayer(REALobject track);
void SetTrackLayerTo(REALobject track, int32_t layer);
REALobject AddClonedTrack(REALobject track, REALmovie destination, int32_t flags);
int32_t TrackCreationTime(REALobject track);
int32_t TrackModificationTime(REALobject track);
RBBoolean TrackEnabled(REALobject track);
void SetTrackEnabledTo(REALobject track, RBBoolean enabled);
void SetTrackSize(REALobject track, int32_t width, int32_t height);
int32_t TrackIDOf(REALobject track);
int32_t TrackVolume(REALobject track);
void SetTrackVolumeTo(REALobject track, int32_t volume);
int32_t TrackWidth(REALobject track);
int32_t TrackHeight(REALobject track);
void SetTrackBox(REALobject track, int32_t x, int32_t y, int32_t width, int32_t height);
REALpicture TrackClipMask(REALobject track);
void SetTrackClipMask(REALobject track, REALpicture mask);

// The media and its handler.
REALstring TrackMediaType(REALobject track);
int32_t TrackMediaHandlerHandle(REALobject track);
int32_t TrackMediaHandle(REALobject track);
int32_t TrackFileCount(REALobject track);
REALfolderItem TrackFile(REALobject track, int32_t index);
int32_t TrackSampleDescriptionCount(REALobject track);
void MediaSetGraphicsModeTo(REALobject track, int32_t mode, int32_t color);
void MediaGetGraphicsModeOf(REALobject track, int32_t* mode, int32_t color);

// The sound media handler.
int32_t SoundSetEqualizerBands(REALobject track, int32_t count, REALmemoryBlock values);
int32_t SoundSetDefaultEqualizerBands(REALobject track);
REALmemoryBlock SoundGetEqualizerBandLevels(REALobject track, int32_t count);
int32_t SoundBalance(REALobject track);
void SetSoundBalance(REALobject track, int32_t balance);
int32_t SoundOutputComponentHandle(REALobject track);
void SetSoundOutputComponentHandle(REALobject track, int32_t component);
int32_t SoundEffectiveBalance(REALobject track);
void SoundLevelMeterInfo(REALobject track, int32_t* channels, int32_t* left, int32_t* right);
RBBoolean SoundLevelMeteringEnabled(REALobject track);
void SetSoundLevelMeteringEnabled(REALobject track, RBBoolean enabled);
int32_t SoundEffectiveVolume(REALobject track);
int32_t SoundTreble(REALobject track);
void SetSoundTreble(REALobject track, int32_t treble);
int32_t SoundBass(REALobject track);
void SetSoundBass(REALobject track, int32_t bass);

// The media's sample descriptions (sample_descriptions.cpp).
REALobject MediaVideoSampleDescription(REALobject track, int32_t index);
REALobject MediaSoundSampleDescription(REALobject track, int32_t index);
REALobject MediaSpriteSampleDescription(REALobject track, int32_t index);
REALobject MediaTextSampleDescription(REALobject track, int32_t index);
REALobject MediaMusicSampleDescription(REALobject track, int32_t index);
REALobject MediaThreeDeeSampleDescription(REALobject track, int32_t index);
REALobject MediaFlashSampleDescription(REALobject track, int32_t index);
REALobject MediaSampleDescription(REALobject track, int32_t index);
