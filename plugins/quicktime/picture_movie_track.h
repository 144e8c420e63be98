// QTPictureMovieTrackKZV: a video track built in an existing movie from host pictures.
// CreateTrack adds the track, its media and an offscreen graphics world with a buffer for
// one compressed frame; each AddPicture draws a picture into the offscreen, compresses it
// and appends it to the media as one frame; CloseTrack inserts the media into the track.
#pragma once

#include <rb/plugin.h>

#include <cstddef>

// The instance data, 80 bytes; the program reads and writes the properties in place.
struct PictureMovieTrackFields {
  int32_t quality;
  int32_t depth;  // of the offscreen and of the compression
  int32_t timeScale;
  REALstring codec;  // a four-character code; nil stands for 'rle '
  REALmovie movie;   // locked while held
  int32_t track;
  int32_t media;
  int32_t lastError;
  RBBoolean releaseGWorld;  // the offscreen is disposed of on clean-up
  uint8_t unused1[3];
  int32_t width;
  int32_t height;
  RBBoolean editing;  // media edits begun and not ended
  uint8_t unused2[3];
  void* pixMap;            // the offscreen's
  void* compressedData;    // a locked handle for one compressed frame
  void* imageDescription;  // a handle, QuickTime's description of the last frame compressed
  int32_t unused3;
  double frameDuration;  // seconds
  int32_t gWorld;        // the offscreen
  int32_t unused4;
};
static_assert(sizeof(PictureMovieTrackFields) == 80, "the instance data is 80 bytes");
static_assert(offsetof(PictureMovieTrackFields, releaseGWorld) == 32 && offsetof(PictureMovieTrackFields, height) == 40);
static_assert(offsetof(PictureMovieTrackFields, frameDuration) == 64 && offsetof(PictureMovieTrackFields, gWorld) == 72);

extern REALclassDefinition gPictureMovieTrackClass;

void PictureMovieTrackConstruct(REALobject object);
void PictureMovieTrackClose(REALobject object);
RBBoolean CreatePictureTrack(REALobject object, REALmovie target, int32_t width, int32_t height);
void AddPictureFrame(REALobject object, REALpicture picture);
void ClosePictureTrack(REALobject object);
double GetFrameDuration(REALobject object, int32_t);
void SetFrameDuration(REALobject object, int32_t, double seconds);
