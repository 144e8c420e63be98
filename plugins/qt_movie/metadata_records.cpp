// The records of the metadata classes: their properties and methods in their interface's
// order.
#include <rb/records.h>

#include "metadata_classes.h"

namespace {

REALproperty gMetaDataProperties[] = {
    StoredProperty("Handle", "Integer", offsetof(MetaDataFields, handle)),
    StoredProperty("Lasterror", "Integer", offsetof(MetaDataFields, lastError)),
};

REALmethodDefinition gMetaDataMethods[] = {
    Method(MetaDataSetPropertyString, "SetPropertyString(what as string, data as string)"),
    Method(MetaDataSetPropertyMemory,
           "SetPropertyMemory(what as string, data as memoryblock, offset as integer, size as integer)"),
    Method(MetaDataGetPropertyString, "GetPropertyString(what as string) as string"),
    Method(MetaDataGetPropertyMemory, "GetPropertyMemory(what as string) as memoryblock"),
    Method(MetaDataClose, "Close"),
    Method(MetaDataCountItems, "CountItems as integer"),
    Method(MetaDataFirstItem, "FirstItem as QTMetaDataItemKZV"),
    Method(MetaDataNextItem, "NextItem as QTMetaDataItemKZV"),
    Method(MetaDataRemoveItem, "RemoveItem(item as QTMetaDataItemKZV)"),
    Method(MetaDataRemoveItemsWithKey,
           "RemoveItemsWithKey(StorageFormat as string, KeyFormat as string, Key as string)"),
    Method(MetaDataCountItemsWithKey,
           "CountItemsWithKey(StorageFormat as string, KeyFormat as string, Key as string) as integer"),
    Method(MetaDataAddItem,
           "AddItem(StorageFormat as string, KeyFormat as string, Key as string, Value as String, DataType as integer) "
           "as QTMetaDataItemKZV"),
};

REALproperty gItemProperties[] = {
    StoredProperty("Lasterror", "Integer", offsetof(MetaDataItemFields, lastError)),
};

REALmethodDefinition gItemMethods[] = {
    Method(MetaDataItemClose, "Close"),
    Method(MetaDataItemSetString, "SetString(data as string, datatype as integer)"),
    Method(MetaDataItemSetMemory,
           "SetMemory(data as memoryblock, offset as integer, size as integer, datatype as integer)"),
    Method(MetaDataItemSetPropertyString, "SetPropertyString(what as string, data as string)"),
    Method(MetaDataItemSetPropertyMemory,
           "SetPropertyMemory(what as string, data as memoryblock, offset as integer, size as integer)"),
    Method(MetaDataItemGetPropertyString, "GetPropertyString(what as string) as string"),
    Method(MetaDataItemGetPropertyMemory, "GetPropertyMemory(what as string) as memoryblock"),
    Method(MetaDataItemGetString, "GetString as string"),
    Method(MetaDataItemGetMemory, "GetMemory as memoryblock"),
};

}  // namespace

REALclassDefinition gMetaDataClass = ClassRecord("QTMetaDataKZV", nullptr, sizeof(MetaDataFields), nullptr,
                                                 FunctionWord(MetaDataClose),
                                                 Tables(gMetaDataProperties, gMetaDataMethods));

REALclassDefinition gMetaDataItemClass = ClassRecord("QTMetaDataItemKZV", nullptr, sizeof(MetaDataItemFields),
                                                     nullptr, FunctionWord(MetaDataItemClose),
                                                     Tables(gItemProperties, gItemMethods));
