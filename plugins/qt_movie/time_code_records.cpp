// The records of the time code classes: their properties and methods in their
// interface's order.
#include <rb/records.h>

#include "time_code_classes.h"

namespace {

REALproperty gParametersProperties[] = {
    StoredProperty("Height", "Integer", offsetof(TimeCodeParametersFields, height)),
    StoredProperty("UseTimeCode", "Boolean", offsetof(TimeCodeParametersFields, useTimeCode)),
    StoredProperty("DropFrames", "Boolean", offsetof(TimeCodeParametersFields, dropFrames)),
    StoredProperty("IsNeg", "Boolean", offsetof(TimeCodeParametersFields, isNeg)),
    StoredProperty("Use24Hours", "Boolean", offsetof(TimeCodeParametersFields, use24Hours)),
    StoredProperty("FrameDuration", "Integer", offsetof(TimeCodeParametersFields, frameDuration)),
    StoredProperty("NumberOfFrames", "Integer", offsetof(TimeCodeParametersFields, numberOfFrames)),
    StoredProperty("Hours", "Integer", offsetof(TimeCodeParametersFields, hours)),
    StoredProperty("Minutes", "Integer", offsetof(TimeCodeParametersFields, minutes)),
    StoredProperty("Seconds", "Integer", offsetof(TimeCodeParametersFields, seconds)),
    StoredProperty("TimeScale", "Integer", offsetof(TimeCodeParametersFields, timeScale)),
    StoredProperty("Frames", "Integer", offsetof(TimeCodeParametersFields, frames)),
    StoredProperty("CounterStartValue", "Integer", offsetof(TimeCodeParametersFields, counterStartValue)),
    StoredProperty("DisplayBelowVideo", "Boolean", offsetof(TimeCodeParametersFields, displayBelowVideo)),
    StoredProperty("SourceName", "String", offsetof(TimeCodeParametersFields, sourceName)),
    StoredProperty("FontName", "String", offsetof(TimeCodeParametersFields, fontName)),
    StoredProperty("DisplayTimeCode", "Boolean", offsetof(TimeCodeParametersFields, displayTimeCode)),
    StoredProperty("FontFace", "Integer", offsetof(TimeCodeParametersFields, fontFace)),
    StoredProperty("FontSize", "Integer", offsetof(TimeCodeParametersFields, fontSize)),
    StoredProperty("FontForeColor", "Color", offsetof(TimeCodeParametersFields, fontForeColor)),
    StoredProperty("FontBackColor", "Color", offsetof(TimeCodeParametersFields, fontBackColor)),
};

REALmethodDefinition gParametersMethods[] = {
    Method(TimeCodeParametersClose, "Close"),
};

template <TimeCodeFlag Flag>
REALproperty FlagProperty(const char* name) {
  return AccessorProperty(name, "Boolean", GetTimeCodeFlag<Flag>, SetTimeCodeFlag<Flag>);
}

template <TimeCodeField Field>
REALproperty FieldProperty(const char* name) {
  return AccessorProperty(name, "Integer", GetTimeCodeField<Field>, SetTimeCodeField<Field>);
}

REALproperty gTimeCodeProperties[] = {
    FlagProperty<TimeCodeFlag::UseTimeCode>("UseTimeCode"),
    FlagProperty<TimeCodeFlag::DropFrames>("DropFrames"),
    FlagProperty<TimeCodeFlag::IsNeg>("IsNeg"),
    FlagProperty<TimeCodeFlag::Use24Hours>("Use24Hours"),
    FieldProperty<TimeCodeField::NumberOfFrames>("NumberOfFrames"),
    FieldProperty<TimeCodeField::Flags>("Flags"),
    FieldProperty<TimeCodeField::TimeScale>("TimeScale"),
    FieldProperty<TimeCodeField::FrameDuration>("FrameDuration"),
    FieldProperty<TimeCodeField::Counter>("Counter"),
    FieldProperty<TimeCodeField::Hours>("Hours"),
    FieldProperty<TimeCodeField::Minutes>("Minutes"),
    FieldProperty<TimeCodeField::Seconds>("Seconds"),
    FieldProperty<TimeCodeField::Frames>("Frames"),
    StoredProperty("SourceName", "String", offsetof(TimeCodeFields, sourceName)),
    StoredProperty("FrameNumber", "Integer", offsetof(TimeCodeFields, frameNumber)),
};

REALmethodDefinition gTimeCodeMethods[] = {
    Method(TimeCodeClose, "Close"),
};

}  // namespace

REALclassDefinition gTimeCodeParametersClass =
    ClassRecord("QTTimeCodeCreationParametersKZV", nullptr, sizeof(TimeCodeParametersFields),
                FunctionWord(TimeCodeParametersConstruct), FunctionWord(TimeCodeParametersClose),
                Tables(gParametersProperties, gParametersMethods));

REALclassDefinition gTimeCodeClass = ClassRecord("QTTimeCodeKZV", nullptr, sizeof(TimeCodeFields), nullptr,
                                                 FunctionWord(TimeCodeClose),
                                                 Tables(gTimeCodeProperties, gTimeCodeMethods));
