// What KZVQuickTimePlugin registers, in its interface's order: the folderitem, picture
// and movie extensions, then the twelve global methods. "REALenterMovies" comes first.
#include <qt/start.h>
#include <rb/records.h>

#include "quicktime_functions.h"

namespace {

// The visual settings of a movie have no Windows counterpart: they read 0.0 and take any
// value without effect.
float NoVisualSetting(REALmovie) { return 0.0f; }
void IgnoreVisualSetting(REALmovie, float) {}

// Each entry ties a function to the declaration that scripts see. The function's first parameter
// is the extended object, which the declaration leaves out; the rest must match it in order and
// type. So OpenAsMovieWithProperties(item, preservePitch, async) is declared with just the two
// booleans, and swapping them in one place only would swap their meaning without an error.
REALmethodDefinition gFolderItemMethods[] = {
    Method(IsMovieFile, "IsMovieFileKZV as boolean"),
    Method(IsPictureFile, "IsPictureFileKZV as boolean"),
    Method(FileThumbnail, "MakeThumbnailPictureKZV as picture"),
    Method(OpenAsMovie, "OpenAsMovieKZV as movie"),
    Method(OpenAsEditableMovie, "OpenAsEditableMovieKZV as movie"),
    Method(OpenAsMovieWithProperties,
           "OpenAsMovieWithPropertiesKZV(RateChangesPreservePitch as boolean, Async as boolean) as movie"),
    Method(OpenAsMovieWithFlags, "OpenAsMovieWithFlagsKZV(flags as integer) as movie"),
    Method(OpenAsEditableMovieWithFlags, "OpenAsEditableMovieWithFlagsKZV(flags as integer) as movie"),
};

// The script name is the same as FileThumbnail's in the table above; the class that each table
// extends tells the two apart.
REALmethodDefinition gPictureMethods[] = {
    Method(PictureThumbnail, "MakeThumbnailPictureKZV as picture"),
};

// The four visual settings share one getter and setter pair, so a script that assigns 0.5 still
// reads 0.0 afterwards. The two SoundRawDataKZV entries are overloads: the template arguments of
// Fixed give the answer's type, then the movie, then the declared parameters, and must change
// together with the declaration.
REALmethodDefinition gMovieMethods[] = {
    Method(IsQTVRMovie, "IsQTVRmovieKZV as boolean"),
    Method(IsStreamedMovie, "IsStreamedMovieKZV as boolean"),
    Method(IsAutoPlayMovie, "IsAutoPlayMovieKZV as boolean"),
    Method(IsMediaTypeInMovie, "IsMediaTypeInMovieKZV(mediatype as string) as boolean"),
    Method(MovieHasTimeCodeTrack, "MovieHasTimeCodeTrackKZV as boolean"),
    Method(MovieHasSoundTrack, "MovieHasSoundTrackKZV as boolean"),
    GetSetMethod(NoVisualSetting, IgnoreVisualSetting, "MovieVisualHueKZV as single"),
    GetSetMethod(NoVisualSetting, IgnoreVisualSetting, "MovieVisualSaturationKZV as single"),
    GetSetMethod(NoVisualSetting, IgnoreVisualSetting, "MovieVisualBrightnessKZV as single"),
    GetSetMethod(NoVisualSetting, IgnoreVisualSetting, "MovieVisualContrastKZV as single"),
    Method(MoviePoll, "MoviePollKZV"),
    // The sound track's raw samples come with the sound extraction; until then, nil.
    Method(Fixed<REALmemoryBlock, REALmovie>, "SoundRawDataKZV as memoryblock"),
    Method(Fixed<REALmemoryBlock, REALmovie, double, double>,
           "SoundRawDataKZV(starttime as double, length as double) as memoryblock"),
};

REALclassDefinition gFolderItemExtension = ExtensionRecord("folderitem", gFolderItemMethods);
REALclassDefinition gPictureExtension = ExtensionRecord("picture", gPictureMethods);
REALclassDefinition gMovieExtension = ExtensionRecord("movie", gMovieMethods);

// These functions take no object, so the declared parameters start at the function's first one. A
// byref integer arrives as a pointer, which GestaltQuery writes through. OpenMovieHandle and
// OpenEditableMovieHandle both return REALmovie in C++; it is the declared return type that tells
// scripts which class they get.
REALmethodDefinition gGlobalMethods[] = {
    Method(LastQuickTimeError, "LastQuickTimeErrorKZV as integer"),
    Method(GetUsersConnectionSpeed, "QuickTimeGetUsersConnectionSpeedKZV as integer"),
    Method(SetUsersConnectionSpeed, "QuickTimeSetUsersConnectionSpeedKZV(newspeed as integer) as boolean"),
    Method(QuickTimePoll, "QuickTimePollKZV"),
    Method(OpenMovieFromMemoryBlock,
           "OpenMovieFromMemoryBlockKZV(mem as memoryblock, offset as integer, size as integer, name as string, "
           "mime as string) as movie"),
    Method(OpenMovieFromString, "OpenMovieFromStringKZV(data as string, name as string, mime as string) as movie"),
    Method(OpenMovieHandle, "OpenMovieHandleKZV(moviehandle as integer) as Movie"),
    Method(OpenEditableMovieHandle, "OpenEditableMovieHandleKZV(moviehandle as integer) as EditableMovie"),
    Method(GestaltQuery, "GestaltKZV(code as string, byref result as integer) as Boolean"),
    Method(OpenMovieURL, "OpenMovieURLKZV(url as string, flags as integer) as movie"),
    Method(RegisterAccessKey,
           "QTRegisterAccessKeyKZV(accessKeyType as string, flags as integer, accessKey as string) as integer"),
    Method(UnregisterAccessKey,
           "QTUnregisterAccessKeyKZV(accessKeyType as string, flags as integer, accessKey as string) as integer"),
};

}  // namespace

// The outcome of entering the movie toolbox is not looked at here, so all the methods are
// registered even when QuickTime is absent, and each call then answers with its own failure value.
void PluginEntry() {
  EnterMoviesAtStart();
  RegisterClassExtension(&gFolderItemExtension);
  RegisterClassExtension(&gPictureExtension);
  RegisterClassExtension(&gMovieExtension);
  RegisterMethods(gGlobalMethods);
}
