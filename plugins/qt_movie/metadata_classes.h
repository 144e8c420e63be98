// The metadata classes: QTMetaDataKZV, holding one count of a movie's or track's metadata
// reference and the item a walk of it stands on, and QTMetaDataItemKZV, one item found
// through it, holding a count of its own and a lock on the metadata object. The
// declarations need only the host's types.
#pragma once

#include <rb/plugin.h>

#include <cstddef>

typedef struct OpaqueQTMetaDataRef* QTMetaDataRef;

// Four-byte packing: the 64-bit item identifiers lie at offset 8 and the item's reference
// right after, as on the i386 the layouts come from.
#pragma pack(push, 4)
struct MetaDataFields {
  int32_t lastError;      // 0
  QTMetaDataRef handle;   // 4
  uint64_t current;       // 8: the item the walk stands on, 0 at its start
};
#pragma pack(pop)
static_assert(sizeof(MetaDataFields) == 16, "QTMetaDataKZV instance data");
static_assert(offsetof(MetaDataFields, handle) == 4, "metadata reference");

#pragma pack(push, 4)
struct MetaDataItemFields {
  int32_t lastError;      // 0
  REALobject owner;       // 4
  uint64_t item;          // 8
  QTMetaDataRef metadata; // 16
};
#pragma pack(pop)
static_assert(sizeof(MetaDataItemFields) == 20, "QTMetaDataItemKZV instance data");
static_assert(offsetof(MetaDataItemFields, item) == 8, "item");

extern REALclassDefinition gMetaDataClass;
extern REALclassDefinition gMetaDataItemClass;

// QTMetaDataKZV.
void MetaDataClose(REALobject object);
void MetaDataSetPropertyString(REALobject object, REALstring what, REALstring data);
void MetaDataSetPropertyMemory(REALobject object, REALstring what, REALmemoryBlock data, int32_t offset,
                               int32_t size);
REALstring MetaDataGetPropertyString(REALobject object, REALstring what);
REALmemoryBlock MetaDataGetPropertyMemory(REALobject object, REALstring what);
int32_t MetaDataCountItems(REALobject object);
REALobject MetaDataFirstItem(REALobject object);
REALobject MetaDataNextItem(REALobject object);
void MetaDataRemoveItem(REALobject object, REALobject item);
void MetaDataRemoveItemsWithKey(REALobject object, REALstring storage, REALstring keyFormat, REALstring key);
int32_t MetaDataCountItemsWithKey(REALobject object, REALstring storage, REALstring keyFormat, REALstring key);
REALobject MetaDataAddItem(REALobject object, REALstring storage, REALstring keyFormat, REALstring key,
                           REALstring value, int32_t dataType);

// QTMetaDataItemKZV.
void MetaDataItemClose(REALobject object);
void MetaDataItemSetString(REALobject object, REALstring data, int32_t dataType);
void MetaDataItemSetMemory(REALobject object, REALmemoryBlock data, int32_t offset, int32_t size, int32_t dataType);
void MetaDataItemSetPropertyString(REALobject object, REALstring what, REALstring data);
void MetaDataItemSetPropertyMemory(REALobject object, REALstring what, REALmemoryBlock data, int32_t offset,
                                   int32_t size);
REALstring MetaDataItemGetPropertyString(REALobject object, REALstring what);
REALmemoryBlock MetaDataItemGetPropertyMemory(REALobject object, REALstring what);
REALstring MetaDataItemGetString(REALobject object);
REALmemoryBlock MetaDataItemGetMemory(REALobject object);
