// The classes of tracks and sample descriptions as KZVQTMoviePlugin registers them: their
// properties and methods in their interface's order.
#include "track_registration.h"

#include <rb/records.h>

#include <initializer_list>

#include "sample_descriptions.h"
#include "track_functions.h"
#include "track_fields.h"

namespace {

using Self = REALobject;

// A description field with its getter and setter.
template <REALstring DescriptionFields::*Field>
REALproperty StringField(const char* name) {
  return AccessorProperty(name, "String", GetDescriptionString<Field>, SetDescriptionString<Field>);
}

template <typename T, T DescriptionFields::*Field>
REALproperty ValueField(const char* name, const char* type) {
  return AccessorProperty(name, type, GetDescriptionValue<T, Field>, SetDescriptionValue<T, Field>);
}

template <int32_t DescriptionFields::*Field>
REALproperty IntegerField(const char* name) {
  return ValueField<int32_t, Field>(name, "Integer");
}

template <int32_t DescriptionFields::*Field>
REALproperty ColorField(const char* name) {
  return ValueField<int32_t, Field>(name, "Color");
}

template <double DescriptionFields::*Field>
REALproperty DoubleField(const char* name) {
  return ValueField<double, Field>(name, "Double");
}

template <RBBoolean DescriptionFields::*Field>
REALproperty BooleanField(const char* name) {
  return ValueField<RBBoolean, Field>(name, "Boolean");
}

using F = DescriptionFields;

REALproperty gDescriptionProperties[] = {StoredProperty("CodecType", "String", offsetof(F, codecType))};

REALproperty gVideoProperties[] = {
    StringField<&F::codecVendor>("CodecVendor"),
    IntegerField<&F::temporalQuality>("TemporalQuality"),
    IntegerField<&F::spatialQuality>("SpatialQuality"),
    IntegerField<&F::width>("Width"),
    IntegerField<&F::height>("Height"),
    IntegerField<&F::size>("Size"),
    IntegerField<&F::frameCount>("FrameCount"),
    StringField<&F::codecName>("CodecName"),
    IntegerField<&F::depth>("Depth"),
    DoubleField<&F::horizontalResolution>("HorizontalResolution"),
    DoubleField<&F::verticalResolution>("VerticalResolution"),
};

REALproperty gSoundProperties[] = {
    StringField<&F::codecVendor>("CodecVendor"),
    IntegerField<&F::channelCount>("ChannelCount"),
    IntegerField<&F::sampleSize>("SampleSize"),
    DoubleField<&F::sampleRate>("SampleRate"),
};

REALproperty gTextProperties[] = {
    StringField<&F::defaultFontName>("DefaultFontName"),
    IntegerField<&F::displayFlags>("DisplayFlags"),
    IntegerField<&F::textJustification>("TextJustification"),
    ColorField<&F::backgroundColor>("BackgroundColor"),
    IntegerField<&F::left>("Left"),
    IntegerField<&F::top>("Top"),
    IntegerField<&F::width>("Width"),
    IntegerField<&F::height>("Height"),
    IntegerField<&F::textHeight>("TextHeight"),
    IntegerField<&F::textAscent>("TextAscent"),
    IntegerField<&F::textFontID>("TextFontID"),
    IntegerField<&F::textSize>("TextSize"),
    ColorField<&F::textColor>("TextColor"),
    IntegerField<&F::textFace>("TextFace"),
    BooleanField<&F::bold>("Bold"),
    BooleanField<&F::italic>("Italic"),
    BooleanField<&F::underline>("Underline"),
    BooleanField<&F::outline>("Outline"),
    BooleanField<&F::shadow>("Shadow"),
    BooleanField<&F::condense>("Condense"),
    BooleanField<&F::extend>("Extend"),
};

REALproperty gThreeDeeProperties[] = {
    StringField<&F::rendererType>("RendererType"),
    StringField<&F::decompressorType>("DecompressorType"),
};

REALproperty gFlashProperties[] = {StringField<&F::decompressorType>("DecompressorType")};
REALproperty gSpriteProperties[] = {StringField<&F::decompressorType>("DecompressorType")};

REALproperty gTrackProperties[] = {
    StoredProperty("Movie", "Movie", offsetof(TrackFields, movie)),
    StoredProperty("TrackHandle", "Integer", offsetof(TrackFields, trackHandle)),
    StoredProperty("Lasterror", "Integer", offsetof(TrackFields, lastError)),
};

REALmethodDefinition gTrackMethods[] = {
    Method(HasChapterTrack, "HasChapterTrack as boolean"),
    Method(IsChapterTrack, "IsChapterTrack as boolean"),
    Method(ChapterTrack, "ChapterTrack as QTChapterTrackKZV"),
    Method(TrackNextInterestingTime,
           "NextInterestingTimeKZV(byref time as integer, byref duration as integer) as boolean"),
    Method(TrackNextInterestingTimeAtRate,
           "NextInterestingTimeKZV(byref time as integer, byref duration as integer, rate as double) as boolean"),
    Method(TrackDuration, "Duration as integer"),
    GetSetMethod(TrackTimeOffset, SetTrackTimeOffset, "TimeOffset as integer"),
    GetSetMethod(TrackLayer, SetTrackLayerTo, "Layer as integer"),
    Method(AddClonedTrack, "AddClonedTrackToMovie(dest as movie, flags as integer) as QTTrackKZV"),
    Method(TrackCreationTime, "TrackCreationTime as integer"),
    Method(TrackModificationTime, "TrackModificationTime as integer"),
    GetSetMethod(TrackEnabled, SetTrackEnabledTo, "TrackEnabled as boolean"),
    Method(SetTrackSize, "SetTrackDimensions(width as integer, height as integer)"),
    Method(TrackIDOf, "TrackID as integer"),
    GetSetMethod(TrackVolume, SetTrackVolumeTo, "TrackVolume as integer"),
    Method(TrackWidth, "Width as integer"),
    Method(TrackHeight, "Height as integer"),
    Method(TrackMediaType, "MediaType as string"),
    Method(TrackMediaHandlerHandle, "MediaHandlerHandle as integer"),
    Method(TrackMediaHandle, "MediaHandle as integer"),
    Method(SoundSetEqualizerBands, "SoundSetEqualizerBands(count as integer, values as memoryblock) as integer"),
    Method(SoundSetDefaultEqualizerBands, "SoundSetDefaultEqualizerBands as integer"),
    Method(SoundGetEqualizerBandLevels, "SoundGetEqualizerBandLevels(count as integer) as memoryblock"),
    GetSetMethod(SoundBalance, SetSoundBalance, "SoundBalance as integer"),
    GetSetMethod(SoundOutputComponentHandle, SetSoundOutputComponentHandle, "SoundOutputComponentHandle as integer"),
    Method(SoundEffectiveBalance, "SoundGetEffectiveBalance as integer"),
    Method(SoundLevelMeterInfo,
           "SoundLevelMeterInfo(byref numChannels as integer, byref leftMeter as integer, byref rightMeter as "
           "integer)"),
    GetSetMethod(SoundLevelMeteringEnabled, SetSoundLevelMeteringEnabled, "SoundLevelMeteringEnabled as boolean"),
    Method(SoundEffectiveVolume, "SoundGetEffectiveVolume as integer"),
    Method(TrackFileCount, "FileCount as integer"),
    Method(TrackFile, "File(index as integer) as folderitem"),
    Method(TrackSampleDescriptionCount, "MediaSampleDescriptionCount as integer"),
    Method(MediaVideoSampleDescription, "MediaVideoSampleDescription(index as integer) as QTVideoSampleDescriptionKZV"),
    Method(MediaSoundSampleDescription, "MediaSoundSampleDescription(index as integer) as QTSoundSampleDescriptionKZV"),
    Method(MediaSpriteSampleDescription,
           "MediaSpriteSampleDescription(index as integer) as QTSpriteSampleDescriptionKZV"),
    Method(MediaTextSampleDescription, "MediaTextSampleDescription(index as integer) as QTTextSampleDescriptionKZV"),
    Method(MediaMusicSampleDescription, "MediaMusicSampleDescription(index as integer) as QTMusicSampleDescriptionKZV"),
    Method(MediaThreeDeeSampleDescription,
           "MediaThreeDeeSampleDescription(index as integer) as QTThreeDeeSampleDescriptionKZV"),
    Method(MediaFlashSampleDescription, "MediaFlashSampleDescription(index as integer) as QTFlashSampleDescriptionKZV"),
    Method(MediaSampleDescription, "MediaSampleDescription(index as integer) as QTSampleDescriptionKZV"),
    Method(SetTrackBox, "SetTrackMatrix(x as integer, y as integer, w as integer, h as integer)"),
    GetSetMethod(TrackClipMask, SetTrackClipMask, "TrackClipMask as picture"),
    // Time codes come with their classes; until then, none.
    Method(Fixed<REALobject, Self, int32_t>, "TimeCodeAtTime(MediaTime as integer) as QTTimeCodeKZV"),
    Method(Fixed<REALobject, Self>, "CurrentTimeCode as QTTimeCodeKZV"),
    Method(Fixed<void, Self, REALobject>, "FrameNumberToTimeCode(timecode as QTTimeCodeKZV)"),
    Method(Fixed<void, Self, REALobject>, "TimeCodeToFrameNumber(timecode as QTTimeCodeKZV)"),
    Method(Fixed<REALstring, Self, REALobject>, "TimeCodeToString(timecode as QTTimeCodeKZV) as string"),
    GetSetMethod(SoundTreble, SetSoundTreble, "SoundTreble as integer"),
    GetSetMethod(SoundBass, SetSoundBass, "SoundBass as integer"),
    Method(MediaSetGraphicsModeTo, "MediaSetGraphicsMode(Mode as integer, TheColor as color)"),
    Method(MediaGetGraphicsModeOf, "MediaGetGraphicsMode(byref Mode as integer, TheColor as color)"),
    // Metadata comes with its classes; until then, none.
    Method(Fixed<REALobject, Self>, "MetaDataKZV as QTMetaDataKZV"),
};

static_assert(sizeof gTrackMethods / sizeof gTrackMethods[0] == 52, "the track's 52 methods");

REALmethodDefinition gChapterTrackMethods[] = {
    Method(ChapterText, "ChapterText(Time as integer) as string"),
};

// A subclass of the sample description: the base's data and destructor serve it.
template <uint32_t P>
REALclassDefinition DescriptionSubclass(const char* name, REALproperty (&properties)[P]) {
  return ClassRecord(name, "QTSampleDescriptionKZV", 0, nullptr, nullptr, Tables(properties));
}

REALclassDefinition gVideoDescriptionClass = DescriptionSubclass("QTVideoSampleDescriptionKZV", gVideoProperties);
REALclassDefinition gSoundDescriptionClass = DescriptionSubclass("QTSoundSampleDescriptionKZV", gSoundProperties);
REALclassDefinition gSpriteDescriptionClass = DescriptionSubclass("QTSpriteSampleDescriptionKZV", gSpriteProperties);
REALclassDefinition gMusicDescriptionClass =
    ClassRecord("QTMusicSampleDescriptionKZV", "QTSampleDescriptionKZV", 0, nullptr, nullptr, ClassTables{});
REALclassDefinition gThreeDeeDescriptionClass =
    DescriptionSubclass("QTThreeDeeSampleDescriptionKZV", gThreeDeeProperties);
REALclassDefinition gFlashDescriptionClass = DescriptionSubclass("QTFlashSampleDescriptionKZV", gFlashProperties);
REALclassDefinition gTextDescriptionClass = DescriptionSubclass("QTTextSampleDescriptionKZV", gTextProperties);

}  // namespace

REALclassDefinition gSampleDescriptionClass =
    ClassRecord("QTSampleDescriptionKZV", nullptr, sizeof(DescriptionFields), nullptr,
                FunctionWord(SampleDescriptionDestructor), Tables(gDescriptionProperties));

REALclassDefinition gTrackClass = ClassRecord("QTTrackKZV", nullptr, sizeof(TrackFields), nullptr,
                                              FunctionWord(TrackDestructor), Tables(gTrackProperties, gTrackMethods));

REALclassDefinition gChapterTrackClass =
    ClassRecord("QTChapterTrackKZV", "QTTrackKZV", 0, nullptr, nullptr, Tables(gChapterTrackMethods));

void RegisterTrackClasses() {
  for (REALclassDefinition* definition :
       {&gSampleDescriptionClass, &gVideoDescriptionClass, &gSoundDescriptionClass, &gSpriteDescriptionClass,
        &gMusicDescriptionClass, &gThreeDeeDescriptionClass, &gFlashDescriptionClass, &gTextDescriptionClass,
        &gTrackClass, &gChapterTrackClass}) {
    RegisterClassDefinition(definition);
  }
}
