// KZVQuickTimePlugin: QuickTime's global functions and movie opening, and the folderitem,
// picture and movie methods around them. Every function is a registered function of the
// plug-in (registration.cpp lists them as the interface does). The declarations need
// only the host's types, so that the registration tables see none of QuickTime's (whose
// Fixed is another thing than the records' fixed answers).
#pragma once

#include <rb/plugin.h>

// Global methods.
int32_t LastQuickTimeError();
int32_t GetUsersConnectionSpeed();
RBBoolean SetUsersConnectionSpeed(int32_t speed);
void QuickTimePoll();
REALmovie OpenMovieFromMemoryBlock(REALmemoryBlock block, int32_t offset, int32_t size, REALstring name,
                                   REALstring mime);
REALmovie OpenMovieFromString(REALstring data, REALstring name, REALstring mime);
REALmovie OpenMovieHandle(int32_t movie);
REALmovie OpenEditableMovieHandle(int32_t movie);
RBBoolean GestaltQuery(REALstring code, int32_t* result);
REALmovie OpenMovieURL(REALstring url, int32_t flags);
int32_t RegisterAccessKey(REALstring type, int32_t flags, REALstring key);
int32_t UnregisterAccessKey(REALstring type, int32_t flags, REALstring key);

// Folderitem methods.
RBBoolean IsMovieFile(REALfolderItem item);
RBBoolean IsPictureFile(REALfolderItem item);
REALpicture FileThumbnail(REALfolderItem item);
REALmovie OpenAsMovie(REALfolderItem item);
REALmovie OpenAsEditableMovie(REALfolderItem item);
REALmovie OpenAsMovieWithProperties(REALfolderItem item, RBBoolean preservePitch, RBBoolean async);
REALmovie OpenAsMovieWithFlags(REALfolderItem item, int32_t flags);
REALmovie OpenAsEditableMovieWithFlags(REALfolderItem item, int32_t flags);

// Picture method.
REALpicture PictureThumbnail(REALpicture picture);

// Movie methods.
RBBoolean IsQTVRMovie(REALmovie movie);
RBBoolean IsStreamedMovie(REALmovie movie);
RBBoolean IsAutoPlayMovie(REALmovie movie);
RBBoolean IsMediaTypeInMovie(REALmovie movie, REALstring mediaType);
RBBoolean MovieHasTimeCodeTrack(REALmovie movie);
RBBoolean MovieHasSoundTrack(REALmovie movie);
void MoviePoll(REALmovie movie);
REALmemoryBlock SoundRawData(REALmovie movie);
REALmemoryBlock SoundRawDataStretch(REALmovie movie, double startTime, double length);

// Movieplayer methods.
void PlayerStep(REALobject player, int32_t steps);
void PlayerSelectAll(REALobject player);
void PlayerSelectNone(REALobject player);
int32_t PlayerControlbarHeight(REALobject player);
int32_t PlayerPaste(REALobject player, REALmovie source);
int32_t PlayerMovieChanged(REALobject player, REALmovie changed);
int32_t PlayerOwnMovieChanged(REALobject player);
int32_t PlayerClear(REALobject player);
int32_t PlayerUndo(REALobject player);
RBBoolean PlayerEditable(REALobject player);
void PlayerSetEditable(REALobject player, RBBoolean editable);
int32_t PlayerVolume(REALobject player);
void PlayerSetVolume(REALobject player, int32_t volume);
int32_t PlayerShowStatusMessage(REALobject player, REALstring message);
RBBoolean PlayerPlaySelection(REALobject player);
void PlayerSetPlaySelection(REALobject player, RBBoolean value);
RBBoolean PlayerPlayEveryFrame(REALobject player);
void PlayerSetPlayEveryFrame(REALobject player, RBBoolean value);
RBBoolean PlayerKeysEnabled(REALobject player);
void PlayerSetKeysEnabled(REALobject player, RBBoolean value);
