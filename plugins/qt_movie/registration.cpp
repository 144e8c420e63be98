// What KZVQTMoviePlugin registers, in its interface's order: the classes of tracks, sample
// descriptions, time codes and metadata, then the 65 methods of the movie extension.
// "REALenterMovies" comes first.
#include <qt/start.h>
#include <rb/records.h>

#include "qt_movie_functions.h"
#include "track_registration.h"

namespace {

REALmethodDefinition gMovieMethods[] = {
    Method(LoadState, "LoadStateKZV as integer"),
    Method(Update, "UpdateKZV as integer"),
    Method(Save, "SaveKZV(file as folderitem, Flatten as boolean, FlattenActiveTracksOnly as boolean) as integer"),
    Method(MovieChapterTrack, "ChapterTrackKZV as QTChapterTrackKZV"),
    Method(MovieHasChapterTrack, "HasQTChapterTrackKZV as Boolean"),
    Method(SetActiveSegmentFrames, "SetActiveSegmentFramesKZV(StartFrame as integer, DurationFrame as integer)"),
    Method(GetActiveSegmentFrames,
           "GetActiveSegmentFramesKZV(byref StartFrame as integer, byref DurationFrame as integer)"),
    Method(SetActiveSegmentSeconds, "SetActiveSegmentKZV(StartFrame as double, DurationFrame as double)"),
    Method(GetActiveSegmentSeconds, "GetActiveSegmentKZV(byref StartFrame as double, byref DurationFrame as double)"),
    Method(TrackCount, "TrackCountKZV as integer"),
    Method(TrackAtIndex, "GetTrackIndexKZV(index as integer) as QTTrackKZV"),
    Method(TrackWithID, "GetTrackIDKZV(id as integer) as QTTrackKZV"),
    Method(Flatten,
           "FlattenMovieKZV(file as folderitem, creatorcode as string, ReplaceFile as boolean, ResourceName as string) "
           "as integer"),
    GetSetMethod(CurrentTime, SetCurrentTime, "TimeKZV as integer"),
    GetSetMethod(PosterTime, SetPosterTime, "PosterTimeKZV as integer"),
    Method(NextInterestingVideoTime,
           "NextInterestingVideoTimeKZV(byref time as integer, byref duration as integer) as boolean"),
    Method(NextInterestingVideoTimeAtRate,
           "NextInterestingVideoTimeKZV(byref time as integer, byref duration as integer, rate as double) as boolean"),
    GetSetMethod(Volume, SetVolume, "VolumeKZV as integer"),
    GetSetMethod(PreferredVolume, SetPreferredVolume, "PreferredVolumeKZV as integer"),
    GetSetMethod(Rate, SetRate, "RateKZV as integer"),
    GetSetMethod(PreferredRate, SetPreferredRate, "PreferredRateKZV as integer"),
    Method(SetHighQuality, "SetHighQualityKZV(value as boolean)"),
    Method(SetSingleField, "SetHintsSingleFieldKZV(value as boolean)"),
    Method(SetDeinterlaceFields, "SetHintsDeinterlaceFieldsKZV(value as boolean)"),
    Method(SetAllowBlacklining, "SetAllowBlackliningKZV(active as boolean)"),
    Method(SetAllowInterlace, "SetAllowInterlaceKZV(active as boolean)"),
    Method(SetPlayingEveryFrame, "SetPlayingEveryFrameKZV(active as boolean)"),
    // A host graphics has no QuickTime port on Windows: the graphics forms draw nothing.
    Method(FixedAnswer<int32_t, -1, REALmovie, REALgraphics>, "DrawMovieKZV(g as graphics) as integer"),
    Method(FixedAnswer<int32_t, -1, REALmovie, REALgraphics, int32_t, int32_t, int32_t, int32_t>,
           "DrawMovieIntoRectKZV(g as graphics, left as integer, top as integer, width as integer, height as integer) "
           "as integer"),
    Method(DrawIntoWorld, "DrawMovieGWorldKZV(GWorldHandle as integer) as integer"),
    Method(DrawIntoWorldRect,
           "DrawMovieGWorldIntoRectKZV(GWorldHandle as integer, left as integer, top as integer, width as integer, "
           "height as integer) as integer"),
    Method(DurationSeconds, "DurationKZV as double"),
    Method(PosterPicture, "PosterPictureKZV as picture"),
    Method(PictureAtSeconds, "MoviePictureKZV(position as double) as picture"),
    Method(DurationFrames, "DurationFramesKZV as double"),
    Method(TimeScaleOf, "TimeScaleKZV as integer"),
    Method(PictureAtFrames, "MoviePictureFramesKZV(frameposition as double) as picture"),
    Method(LoadIntoRamFrames,
           "LoadIntoRamFramesKZV(FrameStart as double, FrameDuration as double, flags as integer) as integer"),
    Method(LoadIntoRamSeconds, "LoadIntoRamKZV(Start as double, Duration as double, flags as integer) as integer"),
    GetSetMethod(Active, SetActive, "ActiveKZV as boolean"),
    Method(Play, "PlayKZV"),
    Method(AddSelectionOf, "AddMovieSelectionKZV(sourcemovie as movie) as integer"),
    Method(DeleteSelection, "DeleteMovieSelectionKZV as integer"),
    Method(Stop, "StopKZV"),
    Method(GoToBeginning, "GoToBeginningKZV"),
    Method(GoToEnd, "GoToEndKZV"),
    Method(IsDone, "IsMovieDoneKZV as boolean"),
    Method(FixedAnswer<int32_t, -1, REALmovie, REALgraphics>, "ShowMovieKZV(g as graphics) as integer"),
    Method(FixedAnswer<int32_t, -1, REALmovie, REALgraphics, int32_t, int32_t, int32_t, int32_t>,
           "ShowMovieIntoRectKZV(g as graphics, left as integer, top as integer, width as integer, height as integer) "
           "as integer"),
    Method(ShowInWorld, "ShowMovieGWorldKZV(GWorldHandle as integer) as integer"),
    Method(ShowInWorldRect,
           "ShowMovieGWorldIntoRectKZV(GWorldHandle as integer, left as integer, top as integer, width as integer, "
           "height as integer) as integer"),
    Method(HasChanged, "HasMovieChangedKZV as boolean"),
    Method(ClearChanged, "ClearMovieChangedKZV"),
    GetSetMethod(SelectionLengthSeconds, SetSelectionLengthSeconds, "SelectionLengthKZV as double"),
    GetSetMethod(SelectionStartSeconds, SetSelectionStartSeconds, "SelectionStartKZV as double"),
    GetSetMethod(SelectionLengthFrames, SetSelectionLengthFrames, "SelectionLengthFramesKZV as integer"),
    GetSetMethod(SelectionStartFrames, SetSelectionStartFrames, "SelectionStartFramesKZV as integer"),
    GetSetMethod(BoxWidth, SetBoxWidth, "MovieWidthKZV as integer"),
    GetSetMethod(BoxHeight, SetBoxHeight, "MovieHeightKZV as integer"),
    // Time codes and metadata come with their classes; until then, none.
    Method(Fixed<void, REALmovie>, "DeleteTimeCodeTracksKZV"),
    Method(Fixed<RBBoolean, REALmovie>, "HasTimeCodeTrackKZV as boolean"),
    Method(Fixed<REALstring, REALmovie>, "CurrentTimeCodeStringKZV as string"),
    Method(Fixed<int32_t, REALmovie, REALobject>,
           "AddTimeCodeToMovieKZV(parameters as QTTimeCodeCreationParametersKZV) as integer"),
    GetSetMethod(Fixed<RBBoolean, REALmovie>, Fixed<void, REALmovie, RBBoolean>, "TimeCodeDisplayedKZV as boolean"),
    Method(Fixed<REALobject, REALmovie>, "MetaDataKZV as QTMetaDataKZV"),
};

REALclassDefinition gMovieExtension = ExtensionRecord("movie", gMovieMethods);

static_assert(sizeof gMovieMethods / sizeof gMovieMethods[0] == 65, "the movie extension's 65 methods");

}  // namespace

// The classes are registered before the extension, a base before its subclasses, each in
// its place as it is built: QTTimeCodeCreationParametersKZV, the sample descriptions,
// tracks and chapter tracks, QTTimeCodeKZV, QTMetaDataKZV, QTMetaDataItemKZV.
void PluginEntry() {
  EnterMoviesAtStart();
  RegisterTrackClasses();
  RegisterClassExtension(&gMovieExtension);
}
