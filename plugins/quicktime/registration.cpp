// What KZVQuickTimePlugin registers, in its interface's order: its classes, the folderitem,
// picture, movie and Movieplayer extensions, then the twelve global methods.
// "REALenterMovies" comes first.
#include <qt/start.h>
#include <rb/records.h>

#include <cstddef>

#include "action_filters.h"
#include "component_information.h"
#include "picture_movie_track.h"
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
    Method(SoundRawData, "SoundRawDataKZV as memoryblock"),
    Method(SoundRawDataStretch, "SoundRawDataKZV(starttime as double, length as double) as memoryblock"),
};

REALmethodDefinition gMoviePlayerMethods[] = {
    Method(PlayerStep, "StepKZV(value as integer)"),
    Method(PlayerSelectAll, "SelectAllKZV"),
    Method(PlayerSelectNone, "SelectNoneKZV"),
    Method(Fixed<void, REALobject>, "RedrawKZV"),
    Method(PlayerControlbarHeight, "ControlbarHeightKZV as integer"),
    Method(PlayerPaste, "PasteKZV(source as movie) as integer"),
    Method(PlayerMovieChanged, "MovieChangedKZV(themovie as movie) as integer"),
    // Cutting and copying would hand the program a movie the scrap owns: they give none.
    Method(Fixed<REALmovie, REALobject>, "CutKZV as movie"),
    Method(Fixed<REALmovie, REALobject>, "CopyKZV as movie"),
    Method(PlayerClear, "ClearKZV as integer"),
    Method(PlayerUndo, "UndoKZV as integer"),
    Method(PlayerOwnMovieChanged, "MovieChangedKZV as integer"),
    GetSetMethod(PlayerEditable, PlayerSetEditable, "EditableKZV as boolean"),
    GetSetMethod(PlayerVolume, PlayerSetVolume, "VolumeKZV as integer"),
    Method(PlayerShowStatusMessage, "ShowStatusMessage(message as string) as integer"),
    GetSetMethod(PlayerPlaySelection, PlayerSetPlaySelection, "PlaySelectionKZV as boolean"),
    GetSetMethod(PlayerPlayEveryFrame, PlayerSetPlayEveryFrame, "PlayEveryFrameKZV as boolean"),
    GetSetMethod(PlayerKeysEnabled, PlayerSetKeysEnabled, "KeysEnabledKZV as boolean"),
};

REALproperty gPictureMovieTrackProperties[] = {
    StoredProperty("Quality", "Integer", offsetof(PictureMovieTrackFields, quality)),
    StoredProperty("Depth", "Integer", offsetof(PictureMovieTrackFields, depth)),
    StoredProperty("TimeScale", "Integer", offsetof(PictureMovieTrackFields, timeScale)),
    StoredProperty("CompressionCodec", "String", offsetof(PictureMovieTrackFields, codec)),
    StoredProperty("Movie", "Movie", offsetof(PictureMovieTrackFields, movie)),
    StoredProperty("TrackHandle", "Integer", offsetof(PictureMovieTrackFields, track)),
    StoredProperty("MediaHandle", "Integer", offsetof(PictureMovieTrackFields, media)),
    StoredProperty("Lasterror", "Integer", offsetof(PictureMovieTrackFields, lastError)),
    StoredProperty("ReleaseGWorld", "Boolean", offsetof(PictureMovieTrackFields, releaseGWorld)),
    StoredProperty("Width", "Integer", offsetof(PictureMovieTrackFields, width)),
    StoredProperty("Height", "Integer", offsetof(PictureMovieTrackFields, height)),
    AccessorProperty("FrameDuration", "Double", GetFrameDuration, SetFrameDuration),
    StoredProperty("GWorld", "Integer", offsetof(PictureMovieTrackFields, gWorld)),
};
REALmethodDefinition gPictureMovieTrackMethods[] = {
    Method(CreatePictureTrack,
           "CreateTrack(TargetMovie as movie, width as integer, height as integer) as boolean"),
    Method(ClosePictureTrack, "CloseTrack"),
    Method(AddPictureFrame, "AddPicture(p as picture)"),
    Method(PictureMovieTrackClose, "Close"),
};

REALproperty gStatusFilterProperties[] = {
    StoredProperty("Player", "MoviePlayer", 0),
};
REALmethodDefinition gStatusFilterMethods[] = {
    Method(StatusFilterAttach, "Attach(mplayer as movieplayer) as integer"),
    Method(StatusFilterClose, "Close"),
};
REALevent gStatusFilterEvents[] = {
    {"Action(message as string, flags as integer) as boolean", 0},
};

REALproperty gActionFilterProperties[] = {
    StoredProperty("Player", "MoviePlayer", 0),
};
REALmethodDefinition gActionFilterMethods[] = {
    Method(ActionFilterAttach, "Attach(mplayer as movieplayer) as integer"),
    Method(ActionFilterClose, "Close"),
};
REALevent gActionFilterEvents[] = {
    {"Action(action as integer, parameter as memoryblock) as boolean", 0},
};

REALproperty gComponentInformationProperties[] = {
    DirectProperty("Name", "String", offsetof(ComponentInformationFields, name), Write::ReadOnly),
    DirectProperty("Info", "String", offsetof(ComponentInformationFields, info), Write::ReadOnly),
    DirectProperty("Type", "String", offsetof(ComponentInformationFields, type), Write::ReadOnly),
    DirectProperty("SubType", "String", offsetof(ComponentInformationFields, subType), Write::ReadOnly),
    DirectProperty("Manufacturer", "String", offsetof(ComponentInformationFields, manufacturer), Write::ReadOnly),
    DirectProperty("ID", "Integer", offsetof(ComponentInformationFields, id), Write::ReadOnly),
};
REALmethodDefinition gComponentInformationMethods[] = {
    Method(NextComponent, "NextComponent as boolean"),
    Method(NextComponentOfType, "NextComponentOfType(type as string) as boolean"),
    Method(CountAllComponents, "CountComponents as integer"),
    Method(CountComponentsOfType, "CountComponentsOfType(type as string) as integer"),
    Method(ComponentInformationClose, "Close"),
};

template <uint32_t P, uint32_t M, uint32_t E>
ClassTables TablesWithEvents(REALproperty (&properties)[P], REALmethodDefinition (&methods)[M],
                             REALevent (&events)[E]) {
  return {properties, P, methods, M, events, E};
}

REALclassDefinition gMoviePlayerExtension = ExtensionRecord("Movieplayer", gMoviePlayerMethods);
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

REALclassDefinition gPictureMovieTrackClass =
    ClassRecord("QTPictureMovieTrackKZV", nullptr, sizeof(PictureMovieTrackFields),
                FunctionWord(PictureMovieTrackConstruct), FunctionWord(PictureMovieTrackClose),
                Tables(gPictureMovieTrackProperties, gPictureMovieTrackMethods));
REALclassDefinition gStatusFilterClass =
    ClassRecord("QTStatusFilterKZV", nullptr, sizeof(FilterFields), nullptr, FunctionWord(StatusFilterClose),
                TablesWithEvents(gStatusFilterProperties, gStatusFilterMethods, gStatusFilterEvents));
REALclassDefinition gActionFilterClass =
    ClassRecord("MoviePlayerActionFilterKZV", nullptr, sizeof(FilterFields), nullptr, FunctionWord(ActionFilterClose),
                TablesWithEvents(gActionFilterProperties, gActionFilterMethods, gActionFilterEvents));

REALclassDefinition gComponentInformationClass =
    ClassRecord("QTComponentInformationKZV", nullptr, sizeof(ComponentInformationFields),
                FunctionWord(ComponentInformationConstruct), FunctionWord(ComponentInformationClose),
                Tables(gComponentInformationProperties, gComponentInformationMethods));

void PluginEntry() {
  EnterMoviesAtStart();
  RegisterClassDefinition(&gPictureMovieTrackClass);
  RegisterClassDefinition(&gStatusFilterClass);
  RegisterClassDefinition(&gActionFilterClass);
  RegisterClassDefinition(&gComponentInformationClass);
  RegisterClassExtension(&gFolderItemExtension);
  RegisterClassExtension(&gPictureExtension);
  RegisterClassExtension(&gMovieExtension);
  RegisterClassExtension(&gMoviePlayerExtension);
  RegisterMethods(gGlobalMethods);
}
