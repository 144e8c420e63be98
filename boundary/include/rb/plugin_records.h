// Registration records a plug-in hands to the host: little-endian arrays of 32-bit words
// whose addresses the host keeps for the life of the process.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rb/host_types.h"

// A property whose getter or setter word holds this value is read or written by the host
// itself, at the byte offset in the parameter word.
#define REALDirectAccess ((void*)-1)

struct REALmethodDefinition {
  void* function;           // the method, or the getter of a get/set pair
  void* setter;             // null, or the function called on assignment
  const char* declaration;  // REALbasic source text
  uint32_t flags;
};

// The older 12-byte method record, handed to hosts below 5.9.
struct REALmethodDefinitionOld {
  void* function;
  void* setter;
  const char* declaration;
};

struct REALproperty {
  const char* group;
  const char* name;
  const char* type;
  uint32_t flags;
  void* getter;             // function or REALDirectAccess
  void* setter;             // function, REALDirectAccess, or null for read-only
  uint32_t param;           // field offset for direct access, else passed to accessors
  uint32_t reserved;
  uint32_t enumCount;
  const char** enumNames;
};

struct REALevent {
  const char* declaration;
  uint32_t hostWord;        // written by the host at registration
};

struct REALclassDefinition {
  uint32_t version;
  const char* name;
  const char* superName;
  uint32_t dataSize;
  uint32_t dataOffset;      // written by the host at registration
  void* constructor;
  void* destructor;
  REALproperty* properties;
  uint32_t propertyCount;
  REALmethodDefinition* methods;
  uint32_t methodCount;
  REALevent* events;
  uint32_t eventCount;
  uint32_t reserved1[7];
  uint32_t flags;
  uint32_t reserved2[4];
};

struct REALcontrol {
  uint32_t version;
  const char* name;
  uint32_t dataSize;
  uint32_t flags;
  uint32_t toolbarPicture;
  uint32_t toolbarDownPicture;
  uint32_t defaultWidth;
  uint32_t defaultHeight;
  REALproperty* properties;
  uint32_t propertyCount;
  REALmethodDefinitionOld* methods;
  uint32_t methodCount;
  REALevent* events;
  uint32_t eventCount;
  void* behaviour;          // table of kControlBehaviourPositions function words
  uint32_t dataOffset;      // written by the host at registration
  uint32_t reserved[7];
};

// The host calls a control through a table of this many function words.
constexpr int kControlBehaviourPositions = 25;

enum : uint32_t {
  kREALClassRecordVersion = 9,
  kREALControlRecordVersion = 6,
};

static_assert(sizeof(REALmethodDefinition) == 16, "method record");
static_assert(sizeof(REALmethodDefinitionOld) == 12, "old method record");
static_assert(sizeof(REALproperty) == 40, "property record");
static_assert(sizeof(REALevent) == 8, "event record");
static_assert(sizeof(REALclassDefinition) == 100, "class record");
static_assert(sizeof(REALcontrol) == 92, "control record");
static_assert(offsetof(REALclassDefinition, dataOffset) == 16, "class data offset word");
static_assert(offsetof(REALclassDefinition, flags) == 80, "class flags word");
static_assert(offsetof(REALproperty, param) == 24, "property parameter word");
static_assert(offsetof(REALcontrol, behaviour) == 56, "control behaviour word");
static_assert(offsetof(REALcontrol, dataOffset) == 60, "control data offset word");
