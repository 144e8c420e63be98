// What KZVQTCorePlugin registers, in its interface's order: QTUserDataKZV, the movie
// extension, QTMovieRateChangedKZV and QTSoundOutputKZV. "REALenterMovies" comes first.
#include <qt/start.h>
#include <rb/records.h>

#include "qt_core.h"

namespace {

REALproperty gUserDataProperties[] = {
    StoredProperty("Release", "Boolean", offsetof(UserDataFields, release)),
    StoredProperty("Lasterror", "Integer", offsetof(UserDataFields, lastError)),
    StoredProperty("Handle", "Integer", offsetof(UserDataFields, list)),
};

REALmethodDefinition gUserDataMethods[] = {
    GetSetMethod(UserDataBinary, SetUserDataBinary, "BinaryData as string"),
    Method(RemoveText, "RemoveText(type as string, index as integer, region as integer)"),
    Method(GetText, "GetText(type as string, index as integer, region as integer) as string"),
    Method(AddText, "AddText(type as string, index as integer, region as integer, text as string)"),
    Method(GetNextType, "GetNextType(type as string) as string"),
    Method(CountType, "CountType(type as string) as integer"),
    Method(RemoveData, "RemoveData(type as string, index as integer)"),
    Method(GetData, "GetData(type as string, index as integer) as string"),
    Method(AddData, "AddData(type as string, data as string)"),
    Method(UserDataClose, "Close"),
};

REALmethodDefinition gMovieMethods[] = {
    Method(MovieUserData, "UserDataKZV as QTUserDataKZV"),
    Method(RegisterAccessKey,
           "RegisterAccessKeyKZV(keytype as string, SystemWide as boolean, AccessKey as string) as integer"),
    Method(UnregisterAccessKey,
           "UnregisterAccessKeyKZV(keytype as string, SystemWide as boolean, AccessKey as string) as integer"),
};

REALclassDefinition gMovieExtension = ExtensionRecord("movie", gMovieMethods);

REALproperty gRateChangedProperties[] = {
    StoredProperty("Lasterror", "Integer", offsetof(RateChangedFields, lastError)),
};

REALmethodDefinition gRateChangedMethods[] = {
    Method(WatchRate, "QTMovieRateChangedKZV(mov as movie, flags as integer, rate as double)"),
    Method(WatchNothing, "QTMovieRateChangedKZV"),
    Method(RateChangedReset, "Reset"),
    Method(RateChangedClose, "Close"),
};

REALevent gRateChangedEvents[] = {
    {"Action", 0},
};

// A read-only property whose getter answers the property's own code as a string.
REALproperty FormatConstant(const char* name, uint32_t code) {
  return {nullptr, name, "String", 0, FunctionWord(SoundFormatConstant), nullptr, code, 0, 0, nullptr};
}

REALproperty gSoundOutputProperties[] = {
    StoredProperty("Handle", "Integer", offsetof(SoundOutputFields, channel)),
    StoredProperty("Lasterror", "Integer", offsetof(SoundOutputFields, lastError)),
    StoredProperty("ChannelCount", "Integer", offsetof(SoundOutputFields, channelCount)),
    StoredProperty("SampleRate", "Integer", offsetof(SoundOutputFields, sampleRate)),
    StoredProperty("Format", "String", offsetof(SoundOutputFields, format)),
    FormatConstant("kFloat32Format", 0x666C3332),                // 'fl32'
    FormatConstant("kFloat64Format", 0x666C3634),                // 'fl64'
    FormatConstant("kInteger32BigEndianFormat", 0x696E3332),     // 'in32'
    FormatConstant("kInteger32LittleEndianFormat", 0x32336E69),  // '23ni'
    FormatConstant("kInteger16BigEndianFormat", 0x74776F73),     // 'twos'
    FormatConstant("kInteger16LittleEndianFormat", 0x736F7774),  // 'sowt'
};

REALmethodDefinition gSoundOutputMethods[] = {
    Method(SoundOutputClose, "Close"),
    Method(SoundSetVolume, "SetVolume(left as integer, right as integer)"),
    Method(SoundGetVolume, "GetVolume(byref left as integer, byref right as integer)"),
    Method(SoundWait, "Wait(Seconds as double)"),
    Method(SoundPause, "Pause"),
    Method(SoundResume, "Resume"),
    Method(SoundQuiet, "Quiet"),
    Method(SoundFlush, "Flush"),
    Method(SoundPlay, "Play(buf as memoryblock, size as integer)"),
};

ClassTables RateChangedTables() {
  ClassTables tables = Tables(gRateChangedProperties, gRateChangedMethods);
  tables.events = gRateChangedEvents;
  tables.eventCount = sizeof gRateChangedEvents / sizeof gRateChangedEvents[0];
  return tables;
}

}  // namespace

REALclassDefinition gUserDataClass =
    ClassRecord("QTUserDataKZV", nullptr, sizeof(UserDataFields), FunctionWord(UserDataConstructor),
                FunctionWord(UserDataClose), Tables(gUserDataProperties, gUserDataMethods));
REALclassDefinition gRateChangedClass = ClassRecord("QTMovieRateChangedKZV", nullptr, sizeof(RateChangedFields),
                                                    nullptr, FunctionWord(RateChangedClose), RateChangedTables());
REALclassDefinition gSoundOutputClass =
    ClassRecord("QTSoundOutputKZV", nullptr, sizeof(SoundOutputFields), FunctionWord(SoundOutputConstructor),
                FunctionWord(SoundOutputClose), Tables(gSoundOutputProperties, gSoundOutputMethods));

uint32_t RateChangedActionWord() { return gRateChangedEvents[0].hostWord; }

void PluginEntry() {
  EnterMoviesAtStart();
  RegisterClassDefinition(&gUserDataClass);
  RegisterClassExtension(&gMovieExtension);
  RegisterClassDefinition(&gRateChangedClass);
  RegisterClassDefinition(&gSoundOutputClass);
}
